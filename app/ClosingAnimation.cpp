// The quit commands and the closing animation: the interface is emptied, the
// typing line slides out, the drawer closes, the main window and then the wall
// fade out, and a second terminate request ends the program.  During a rebuild
// (restartFlag) the animation ends in restart: instead of quitting.

#include "app/Controller.h"

#include "views/AboutWindow.h"
#include "app/Globals.h"
#include "app/MyApplication.h"
#include "app/MyParentWindow.h"
#include "app/MyTextField.h"
#include "app/MyTextView.h"
#include "views/MyWindow.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/StyledTextField.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "platform/NotificationCenter.h"
#include "widgets/TopLevelWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>

namespace {

void askToTerminate(Controller *controller)
{
    if (MyApplication *application = MyApplication::instance())
        application->terminate(controller);
}

}

// ---- the quit commands -------------------------------------------------------------

void Controller::term(QObject *)
{
    globals::quitFromDock = false;
    askToTerminate(this);
}

void Controller::qui(QObject *)
{
    globals::quitFromDock = false;
    askToTerminate(this);
}

void Controller::changeMode(QObject *) { editButton->click(); }

// ---- the start: the interface is emptied ----------------------------------------

void Controller::animated(const Notification &)
{
    // 1. Panels close.
    if (theAboutWindow && theAboutWindow->isVisible())
        theAboutWindow->hide();
    if (prefsPanel->isVisible() && theColorPanel && theColorPanel->isVisible()) {
        theColorPanel->hide();
        for (ColorWell *well : {windowColorWell, screenColorWell, terminatorColorWell})
            well->deactivate();
    }
    if (prefsPanel->isVisible())
        prefsPanel->hide();

    // 2. Another busy phase runs.
    if (globals::waiT && !restartFlag)
        return;

    // A confirmed restore of the default settings shows the default sounds and toolbar again.
    if (restoreDefaultSettingsFlag) {
        restoreDefaultSounds(this);
        resetToolbarToDefaultSet();
    }

    // 3. Busy.
    for (QWidget *w : std::initializer_list<QWidget *>{speedField, speedBox, timing1, timing2})
        w->hide();
    globals::waiT = true;
    theProgressIndicator->setRange(0, 0);   // an indicator without a value spins
    theProgressIndicator->show();

    // 4. The working controls.
    for (QWidget *w : std::initializer_list<QWidget *>{levelMenu, editButton, drawerButton, priorityMenu, theSwitch,
                                                       metronomeInput, metronomeStepper})
        w->setEnabled(false);
    if (manageClock) {
        // The line is abandoned: finished lines keep their time, this one gives its time back.
        abandonTypingLine();
        manageClock = false;
        Matrix::setEnabled(metronome, false);
        menuMetronomeOff->setEnabled(false);
    }

    // 5. The menus.
    for (QAction *item : {menuSource, modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel,
                          menuAbout, menuHandling, modeMenuI, modeMenuII, windowMenu, menuMini, menuMisc, menuSelect,
                          menuCopy, menuPaste, menuRestore, menuDrawer})
        item->setEnabled(false);
    showSourceButton->setEnabled(false);

    // 6. The toolbar goes.
    for (QToolBar *toolbar : window->findChildren<QToolBar *>()) {
        if (toolbar->isHidden())
            continue;
        isWeb = false;
        window->setWindowTitle(layoutTitle);
        toolbar->hide();
        resetToolbar = true;
    }

    // 7. The source text closes and the window takes its normal height again.
    menuSource->setEnabled(false);
    menuSource->setChecked(false);
    if (!showSourceButton->isHidden()) {
        showSourceButton->hide();
        showSourceTitle->hide();
        closeSourceText(ToolbarDuringResize::Kept);
    }

    // 8. Customise mode has no line to slide out.
    if (globals::customize) {
        closeDrawerII(this);
        return;
    }

    // 9. The keyboard shows only the finger numbers.
    if (!rightToLeft)
        for (QLabel *pointer : {pointerBot, pointerTop, pointerBotSolid, pointerTopSolid})
            pointer->hide();
    for (int k = 0; k < 70 && k < globals::buttons.size(); ++k)
        globals::buttons[k]->setTitle(QString());
    if (globals::theCapsLock)
        globals::theCapsLock->hide();
    for (const KeyboardGeometry::RestingLabel &label : KeyboardGeometry::restingLabels) {
        if (label.button >= globals::buttons.size())
            continue;
        KeyButton *button = globals::buttons[label.button];
        button->setTitleSize(KeyboardGeometry::smallTitleSize);
        button->setTitle(QString::fromLatin1(label.title));
    }

    // 10. A rebuild has stopped the housekeeping timer already.
    if (!restartFlag && layouter)
        layouter->invalidate();

    // 11. The slide-out: 2 pixels a tick.
    i = 60;
    n = 116.0f;
    timer = Timer::scheduled(0.5 * sec / n, [this](Timer *t) { closeDrawerI(t); }, true, this);
}

// ---- the line slides out ---------------------------------------------------------

void Controller::closeDrawerI(Timer *sender)
{
    i += 2;
    // A finished line waits in the second field.
    StyledTextField *field = viewScroll;
    if (!(pOs < toP || rightToLeft)) {
        field = viewScrollPlus;
        viewScroll->clear();
    }
    // The field rises i - 60 pixels above its place in the line.
    QRect frame = field->geometry();
    frame.moveTop(viewString->height() - frame.height() - (i - 60));
    field->setGeometry(frame);

    if (float(i) > n) {
        string.clear();
        stringL.clear();
        stringR.clear();
        viewScroll->clear();
        viewScrollPlus->clear();
        sender->invalidate();
        closeDrawerII(this);
    } else {
        viewString->update();
    }
}

// ---- the drawer closes -------------------------------------------------------------

void Controller::closeDrawerII(QObject *)
{
    if (!drawerOpen && !globals::customize) {
        NotificationCenter::defaultCenter().post(QStringLiteral("closeDrawerIII"), this);
        return;
    }
    // drawerDidClose: posts "closeDrawerIII" once the drawer is shut.
    oneShot.openDrawer = true;
    drawer->toggle();
}

// ---- the window fades out -------------------------------------------------------

void Controller::closeDrawerIII(const Notification &)
{
    if (globals::customize) {
        globals::customize = false;
        drawerButton->show();
        menuDrawer->setEnabled(true);
    }
    i = 1;
    n = 30.0f;
    timer = Timer::scheduled(sec / n, [this](Timer *t) { closeDrawerIV(t); }, true, this);
}

void Controller::closeDrawerIV(Timer *sender)
{
    TopLevelWindows::setAlphaValue(window, (n - float(i)) / n);
    ++i;
    if (float(i) <= n)
        return;
    sender->invalidate();

    if (globals::screenFull && !restartFlag) {
        // The wall fades out next.
        i = 1;
        n = 30.0f;
        timer = Timer::scheduled(sec / n, [this](Timer *t) { closeDrawerV(t); }, true, this);
    } else if (!restartFlag) {
        terminateAfterAnimation();
    } else {
        // A rebuild: the wall stays, the keyboard and the line start again.
        view->show();
        viewI->hide();
        displayString->setText(QString());
        displayString->hide();
        viewString->show();
        memoRTF = globals::fileName;
        viewScrollPlus->clear();
        viewScroll->clear();
        restart(this);
    }
}

// ---- the wall fades out ----------------------------------------------------------

void Controller::closeDrawerV(Timer *sender)
{
    const double full = screenColorWell->color().alphaF();
    TopLevelWindows::setAlphaValue(wall, full * (n - float(i)) / n);
    ++i;
    if (float(i) <= n)
        return;
    sender->invalidate();
    terminateAfterAnimation();
}

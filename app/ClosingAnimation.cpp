// The quit commands and the closing animation: the interface is emptied, the
// typing line slides out, the drawer closes, the main window and then the wall
// fade out, and a second terminate request ends the program.  During a rebuild
// (a restart pending) the animation ends in restart: instead of quitting.

#include "app/Controller.h"
#include "app/Toolbar.h"
#include "app/typing/TypingSession.h"

#include "views/AboutWindow.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "engine/TypingEngine.h"
#include "views/Wall.h"
#include "widgets/Alert.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/StyledTextField.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/TickAnimation.h"
#include "platform/Compositor.h"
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

namespace {

// The line slides up 2 pixels a tick, 58 in all.
constexpr int slideOutTicks = 29;
constexpr double slideOutInterval = 0.5 / 116.0;
// The main window and then the wall fade out over a second each, in 30 ticks.
constexpr int fadeTicks = 30;
constexpr float fadeInterval = 1.0f / 30.0f;

void askToTerminate(Controller *controller)
{
    if (Application *application = Application::instance())
        application->terminate(controller);
}

}

// ---- the quit commands -------------------------------------------------------------

void Controller::term(QObject *)
{
    programState().setQuitFromOutside(false);
    askToTerminate(this);
}

void Controller::qui(QObject *)
{
    programState().setQuitFromOutside(false);
    askToTerminate(this);
}

void Controller::changeMode(QObject *) { editButton->click(); }

// ---- the start: the interface is emptied ----------------------------------------

void Controller::startClosingAnimation()
{
    closePanelsForClosing();
    // Another busy phase runs: only its panels close.
    if (programState().busy() && !lifecycle().restartPending())
        return;

    // A confirmed restore of the default settings shows the default sounds and toolbar again.
    if (lifecycle().defaultsRestoredAtQuit()) {
        restoreDefaultSounds(this);
        toolbar().resetToDefaultSet();
    }
    emptyInterfaceForClosing();

    // Customise mode has no line to slide out.
    if (programState().customiseMode()) {
        closeDrawerII(this);
        return;
    }
    showFingerNumbersOnly();
    // A rebuild has stopped the housekeeping timer already.
    if (!lifecycle().restartPending())
        housekeeping().stop();

    TickAnimation *animation = lifecycle().startAnimation(slideOutInterval, slideOutTicks, [this](int tick) { closeDrawerI(tick); }, this);
    connect(animation, &TickAnimation::finished, this, &Controller::lineSlidOutForClosing, Qt::SingleShotConnection);
}

// The About window, the colour panel and the preferences close.
void Controller::closePanelsForClosing()
{
    if (theAboutWindow && theAboutWindow->isVisible())
        theAboutWindow->hide();
    if (prefsPanel->isVisible() && theColorPanel && theColorPanel->isVisible()) {
        theColorPanel->hide();
        for (ColorWell *well : {windowColorWell, screenColorWell, terminatorColorWell})
            well->deactivate();
    }
    if (prefsPanel->isVisible())
        prefsPanel->hide();
}

// The program goes busy: the working controls, the menus and the toolbar go,
// a line being typed is abandoned, and the source text closes so that the
// window takes its normal height again.
void Controller::emptyInterfaceForClosing()
{
    for (QWidget *w : std::initializer_list<QWidget *>{speedField, speedBox, timing1, timing2})
        w->hide();
    setBusy(true);
    if (engine().clockArmed()) {
        // The line is abandoned: finished lines keep their time, this one gives its time back.
        typingSession().abandonTypingLine();
        Matrix::setEnabled(metronome, false);
        menuMetronomeOff->setEnabled(false);
    }

    for (QAction *item : {modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel,
                          menuAbout, menuHandling, modeMenuI, modeMenuII, windowMenu, menuMini, menuMisc, menuSelect,
                          menuCopy, menuPaste, menuRestore, menuDrawer})
        item->setEnabled(false);

    if (toolbar().isShown()) {
        importedText().forgetClipboardOrigin();
        window->setWindowTitle(keyboardLayout().title());
        toolbar().hideWhileBusy();
    }

    menuSource->setEnabled(false);
    menuSource->setChecked(false);
    if (!showSourceButton->isHidden()) {
        showSourceButton->hide();
        showSourceTitle->hide();
        sourceTextPanel().closeSourceText(SourceTextPanel::ToolbarDuringResize::Kept);
    }
}

// The pointers go and the keyboard shows only the finger numbers.
void Controller::showFingerNumbersOnly()
{
    if (!keyboardLayout().map().rightToLeft)
        for (QLabel *pointer : {pointerBot, pointerTop, pointerBotSolid, pointerTopSolid})
            pointer->hide();
    for (int k = 0; k < 70 && k < programState().visualKeys().size(); ++k)
        programState().visualKeys()[k]->setTitle(QString());
    if (programState().capsLockOverlay())
        programState().capsLockOverlay()->hide();
    for (const KeyboardGeometry::RestingLabel &label : KeyboardGeometry::restingLabels) {
        if (label.button >= programState().visualKeys().size())
            continue;
        KeyButton *button = programState().visualKeys()[label.button];
        button->setTitleSize(KeyboardGeometry::smallTitleSize);
        button->setTitle(QString::fromLatin1(label.title));
    }
}

// ---- the line slides out ---------------------------------------------------------

void Controller::closeDrawerI(int tick)
{
    // A finished line waits in the second field.
    StyledTextField *field = viewScroll;
    if (engine().atLineEnd() && !keyboardLayout().map().rightToLeft) {
        field = viewScrollPlus;
        viewScroll->clear();
    }
    // The field rises 2 pixels a tick above its place in the line.
    QRect frame = field->geometry();
    frame.moveTop(viewString->height() - frame.height() - 2 * tick);
    field->setGeometry(frame);
    if (tick < slideOutTicks)
        viewString->update();
}

void Controller::lineSlidOutForClosing()
{
    engine().clearText();
    importedText().clearContext();
    viewScroll->clear();
    viewScrollPlus->clear();
    closeDrawerII(this);
}

// ---- the drawer closes -------------------------------------------------------------

void Controller::closeDrawerII(QObject *)
{
    if (!settings().drawerOpen && !programState().customiseMode()) {
        closeDrawerIII();
        return;
    }
    connect(drawer, &Drawer::closed, this, &Controller::closeDrawerIII, continuation);
    drawer->toggle();
}

// ---- the window fades out -------------------------------------------------------

void Controller::closeDrawerIII()
{
    if (programState().customiseMode()) {
        programState().setCustomiseMode(false);
        Alerts::endSheets(window, ProgramState::customiseModeAlerts());
        drawerButton->show();
        menuDrawer->setEnabled(true);
    }
    TickAnimation *animation = lifecycle().startAnimation(Compositor::fadeTickInterval(fadeInterval), fadeTicks, [this](int tick) { closeDrawerIV(tick); }, this);
    connect(animation, &TickAnimation::finished, this, &Controller::windowFadedOut, Qt::SingleShotConnection);
}

void Controller::closeDrawerIV(int tick)
{
    TopLevelWindows::setAlphaValue(window, (float(fadeTicks) - float(tick)) / float(fadeTicks));
}

// With the wall shown the wall fades out next; a rebuild starts again instead
// of quitting.
void Controller::windowFadedOut()
{
    if (programState().wallShown() && !lifecycle().restartPending()) {
        TickAnimation *animation = lifecycle().startAnimation(Compositor::fadeTickInterval(fadeInterval), fadeTicks, [this](int tick) { closeDrawerV(tick); }, this);
        connect(animation, &TickAnimation::finished, this, &Controller::terminateAfterAnimation,
                Qt::SingleShotConnection);
    } else if (!lifecycle().restartPending()) {
        terminateAfterAnimation();
    } else {
        rebuildAfterClosing();
    }
}

// A rebuild: the wall stays, the keyboard and the line start again.
void Controller::rebuildAfterClosing()
{
    view->show();
    viewI->hide();
    displayString->setText(QString());
    displayString->hide();
    viewString->show();
    settings().memoRTF = importedText().importedFileName();
    viewScrollPlus->clear();
    viewScroll->clear();
    restart(this);
}

// ---- the wall fades out ----------------------------------------------------------

void Controller::closeDrawerV(int tick)
{
    const double full = screenColorWell->color().alphaF();
    TopLevelWindows::setAlphaValue(wall, full * (float(fadeTicks) - float(tick)) / float(fadeTicks));
}

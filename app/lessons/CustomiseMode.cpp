// The customise mode: the edit button's customize: enters it (busy interface,
// resting labels, the line slides out, the prompt, the drawer swaps to the
// customisation keyboard) and leaves it again (font fit, the drawer swaps
// back, the training set from the key halves, the next line).  A level chosen
// or a text imported in typing mode passes through the mode in one call.

#include "app/Controller.h"

#include "app/Globals.h"
#include "app/MyParentWindow.h"
#include "app/MyTextField.h"
#include "app/MyTextView.h"
#include "engine/TypingEngine.h"
#include "exercises/LevelModel.h"
#include "widgets/KeyButton.h"
#include "platform/ActionDispatch.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "text/Localization.h"
#include "platform/NotificationCenter.h"
#include "widgets/StyledTextField.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace {

void post(const char *name, QObject *object)
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
}

void setEnabled(std::initializer_list<QAction *> items, bool on)
{
    for (QAction *item : items)
        if (item)
            item->setEnabled(on);
}

void setEnabled(std::initializer_list<QWidget *> controls, bool on)
{
    for (QWidget *control : controls)
        if (control)
            control->setEnabled(on);
}

void setMatrixEnabled(QButtonGroup *matrix, bool on)
{
    if (!matrix)
        return;
    for (QAbstractButton *cell : matrix->buttons())
        cell->setEnabled(on);
}

}

// ---- customize: -----------------------------------------------------------------------

void Controller::customize(QObject *)
{
    customisePrelude();
    if (globals::customize)
        leaveCustomiseMode();
    else
        enterCustomiseMode();
}

void Controller::customisePrelude()
{
    // 1. A level line has no source text: its panel closes.
    if (!drop && !lastString) {
        menuSource->setEnabled(false);
        menuSource->setChecked(false);
        showSourceButton->hide();
        showSourceTitle->hide();
        closeSourceText(ToolbarDuringResize::HiddenOutsideCustomiseMode);
    }

    // 2. The busy interface (the source text's apply button too: no new start
    // in the middle of the switch).
    globals::waiT = true;
    theProgressIndicator->show();
    setEnabled({levelMenu, drawerButton, editButton, priorityMenu, theSwitch, metronomeInput, metronomeStepper,
                theRoundButton},
               false);

    // 3. The shown line is given up: its clock stops and its time counts
    // nowhere; the time of the lines finished before stays for the summary.
    if (manageClock) {
        abandonTypingLine();
        manageClock = false;
        setMatrixEnabled(metronome, false);
        menuMetronomeOff->setEnabled(false);
    }

    // 4.
    showSourceButton->setEnabled(false);
    menuSource->setEnabled(false);

    // 5. A new text starts its counting afresh.
    if (inDock || isWeb) {
        contentIsHeaded = false;
        levelInc = 0;
        ruleInc = 0;
        incLevel = false;
    }

    // 6.
    for (QWidget *field : std::initializer_list<QWidget *>{speedField, speedBox, timing1, timing2})
        field->hide();

    // 7.
    setEnabled({modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout, menuHandling,
                modeMenuI, modeMenuII, windowMenu, menuMini, menuMisc, menuSelect, menuCopy, menuPaste, menuRestore,
                menuPasteboard},
               false);
}

void Controller::enterCustomiseMode()
{
    // 1.
    globals::customize = true;
    repeatContents.clear();
    spaceInserted = 0;

    // 2. The next run-log line writes a new header.
    if (!incLevel)
        contentIsHeaded = false;

    // 3. The exercise summary block closes the stretch of lines in the
    // session log; the counters are folded into the session's.
    if (!incLevel && createReport && statistics) {
        appendExerciseSummaryBlock();
        foldExerciseCounters(true);
    }

    // 4.
    modeMenuI->setChecked(false);
    modeMenuII->setChecked(true);

    // 5.
    if (!rightToLeft)
        for (QLabel *pointer : {pointerBot, pointerTop, pointerBotSolid, pointerTopSolid})
            pointer->hide();

    // 6.
    homeLabelling();

    // 7. The wrong-key weights start afresh with a new content.
    if (!incLevel) {
        stati.fill(0);
        if (typingEngine)
            typingEngine->keyStatistics.stati.fill(0);
    }

    // 8. A full entry: the line slides out, 2 pixels a tick.
    if (!inDock && !levelChanged && !isWeb) {
        if (layouter)
            layouter->invalidate();
        i = 60;
        n = 116.0f;
        timer = Timer::scheduled(0.5 * sec / n, [this](Timer *t) { customizeI(t); }, true, this);
        return;
    }

    // A pass-through: the line goes without a slide.
    if (pOs < toP) {
        viewScrollPlus->setGeometry(viewScroll->geometry());
        viewScrollPlus->setStyledText(viewScroll->styledText());
    }
    string.clear();
    stringL.clear();
    stringR.clear();
    if (inDock || isWeb) {
        // The text loader takes over and leaves the mode again.
        customizeE(TextOrigin::PassThrough);
        return;
    }
    leaveCustomiseMode();
}

// ---- the slide-out ---------------------------------------------------------------------

void Controller::customizeI(Timer *firing)
{
    i += 2;
    StyledTextField *field = pOs < toP || rightToLeft ? viewScroll : viewScrollPlus;
    LineLayout::Frame frame = lineFrame(field);
    frame.y = i - 60;
    setLineFrame(field, frame);

    if (float(i) > n) {
        firing->invalidate();
        if (layouter)
            layouter->invalidate();
        layouter = Timer::scheduled(
            layouterInc, [this](Timer *t) { ActionDispatch::sendAction("manageLayouter:", this, t); }, true, this);
        string.clear();
        stringL.clear();
        stringR.clear();
        viewScroll->clear();
        viewString->hide();
        displayString->setAlignment(Qt::AlignCenter);
        displayString->setText(QStringLiteral("%1\n%2\n%3")
                                   .arg(localized("To prepare your next exercise,"),
                                        localized("customize training levels clicking virtual keyboard keys below "
                                                  "or pressing real keys on your keyboard"),
                                        localized("or paste some copied (using Ctrl+C) text here (Ctrl+V) or drag some "
                                                  "RTF-file and drop it here")));
        displayString->show();
        menuDrawer->setEnabled(false);
        timer = Timer::scheduled(0.05, [this](Timer *t) { hideButton(t); }, false, this);
    } else {
        viewString->update();
    }
}

// ---- the drawer into the customise mode ---------------------------------------------------

void Controller::hideButton(Timer *)
{
    if (drawerOpen && drawer->state() != Drawer::Closed) {
        // drawerDidClose: posts "customizeII".
        oneShot.openDrawerII = true;
        drawer->toggle();
    } else {
        post("customizeII", this);
    }
}

void Controller::customizeII(const Notification &)
{
    view->hide();
    viewI->show();
    viewI->setToolTip(localized("Click buttons on the virtual keyboard or press keys on your real keyboard to "
                                "select/deselect corresponding keys"));
    // drawerDidOpen: posts "customizeIIa".
    oneShot.closeDrawerII = true;
    drawer->toggle();
}

void Controller::customizeIIa(const Notification &)
{
    setEnabled({modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout, menuHandling,
                modeMenuI, windowMenu, menuMini, menuMisc, menuSelect, menuCopy, menuRestore},
               true);
    menuPaste->setEnabled(pasteboardFull);
    globals::waiT = false;
    theProgressIndicator->hide();
    setEnabled({levelMenu, editButton, priorityMenu, theSwitch, metronomeInput, metronomeStepper}, true);
    if (!showSourceButton->isHidden()) {
        showSourceButton->setEnabled(true);
        menuSource->setEnabled(true);
        if (!findTextView->isHidden())
            menuSource->setChecked(true);
    }
}

// ---- leaving --------------------------------------------------------------------------

void Controller::leaveCustomiseMode()
{
    // 1. An imported text is typed at no level.
    if (drop) {
        theLevel = 0;
        PopUp::selectItemWithTag(levelMenu, 0);
    }

    // 2.
    if (factorChanged) {
        factorChanged = false;
        theFactor = PopUp::selectedTag(factor);
    }

    // 3.-6. The exercise font.
    fitExerciseFont();

    // 7. The copied level is forgotten.
    globals::customize = false;
    pasteboardFull = false;
    modeMenuI->setChecked(true);
    modeMenuII->setChecked(false);

    // 8.
    if (inDock || levelChanged) {
        inDock = false;
        levelChanged = false;
        post("closeSheet", this);
        return;
    }
    if (drawer->state() == Drawer::Closed) {
        // The drawer was left closed (an import entered from the pasteboard
        // text): there is nothing to close.
        post("customizeIII", this);
        return;
    }
    // drawerDidClose: posts "customizeIII".
    oneShot.openDrawerIII = true;
    drawer->toggle();
}

void Controller::fitExerciseFont()
{
    // The Thai layouts read best in a Thai face, the others in the program's own.
    const FontValue selected = FontPanel::selectedFont();
    FontValue chosen = selected.isValid() ? selected : theFont;
    const QString thaiFamily = QStringLiteral("Garuda");
    const QString lucida = QStringLiteral("Lucida Grande");
    const bool proportionalFace = theFont.family == lucida || theFont.family == Fonts::proportional;
    if (thai && proportionalFace && QFontDatabase::hasFamily(thaiFamily)) {
        theFont = FontValue{thaiFamily, 35.9};
        FontPanel::setSelectedFont(theFont);
        chosen = theFont;
    } else if (!thai && theFont.family == thaiFamily) {
        theFont = FontValue{lucida, 50.1};
        FontPanel::setSelectedFont(theFont);
        chosen = theFont;
    }

    takeChosenFont(chosen);
}

// ---- the drawer out of the customise mode ---------------------------------------------------

void Controller::customizeIII(const Notification &)
{
    view->show();
    viewI->hide();
    view->setToolTip(localized("This virtual keyboard is suited for visual orientation, each finger moves within "
                               "its own zone of buttons"));
    if (drawerOpen) {
        // drawerDidOpen: posts "customizeIV".
        oneShot.closeDrawerIII = true;
        drawer->toggle();
    } else {
        post("customizeIV", this);
    }
}

void Controller::customizeIV(const Notification &)
{
    drawerButton->setEnabled(true);
    menuDrawer->setEnabled(true);
    viewString->show();
    displayString->hide();

    // The training set: the selected plain keys, then the selected Shift keys.
    LevelModel::Buttons lit{};
    for (int b = 0; b < butTONS.size() && b < int(lit.size()); ++b)
        lit[size_t(b)] = butTONS[b]->isEnabledTo(butTONS[b]->parentWidget());
    const LevelModel::TrainingSet set = LevelModel::trainingSetFromButtons(lit, drop);
    select = set.select;
    top = set.top;

    viewScrollPlus->clear();
    post("closeSheet", this);
}

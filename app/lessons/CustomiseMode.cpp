// The customise mode: the edit button's customize: enters it (busy interface,
// resting labels, the line slides out, the prompt, the drawer swaps to the
// customisation keyboard) and leaves it again (font fit, the drawer swaps
// back, the training set from the key halves, the next line).  A level chosen
// or a text imported in typing mode passes through the mode in one call.

#include "app/Controller.h"
#include "app/record/SessionRecord.h"
#include "app/lessons/LevelBook.h"

#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "engine/TypingEngine.h"
#include "exercises/LevelModel.h"
#include "widgets/Alert.h"
#include "widgets/KeyButton.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "text/Localization.h"
#include "widgets/StyledTextField.h"
#include "widgets/TickAnimation.h"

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

// The line slides up 2 pixels a tick, 58 in all.
constexpr int slideOutTicks = 29;
constexpr double slideOutInterval = 0.5 / 116.0;

void setEnabled(std::initializer_list<QAction *> items, bool on)
{
    for (QAction *item : items)
        if (item)
            item->setEnabled(on);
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
    if (programState().customiseMode())
        leaveCustomiseMode();
    else
        enterCustomiseMode();
}

void Controller::customisePrelude()
{
    // A level line has no source text: its panel closes.
    if (!importedText().drop() && !importedText().lastString()) {
        menuSource->setEnabled(false);
        menuSource->setChecked(false);
        showSourceButton->hide();
        showSourceTitle->hide();
        closeSourceText(ToolbarDuringResize::HiddenOutsideCustomiseMode);
    }

    // The busy interface (the source text's apply button too: no new start
    // in the middle of the switch).
    setBusy(true, BusyControls::WorkingAndApplyButton);

    // The shown line is given up: its clock stops and its time counts
    // nowhere; the time of the lines finished before stays for the summary.
    if (engine().clockArmed()) {
        abandonTypingLine();
        setMatrixEnabled(metronome, false);
        menuMetronomeOff->setEnabled(false);
    }

    // A new text starts its counting afresh.
    if (importedText().inDock() || importedText().isWeb()) {
        sessionRecord().headNextContent();
        levelBook().restartCounting();
    }

    // The speed and the clock go, and the menus rest.
    for (QWidget *field : std::initializer_list<QWidget *>{speedField, speedBox, timing1, timing2})
        field->hide();

    setEnabled({modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout, menuHandling,
                modeMenuI, modeMenuII, windowMenu, menuMini, menuMisc, menuSelect, menuCopy, menuPaste, menuRestore,
                menuPasteboard},
               false);
}

void Controller::enterCustomiseMode()
{
    programState().setCustomiseMode(true);
    importedText().forgetMistypedWords();

    // The next run-log line writes a new header.
    if (!levelBook().incLevel())
        sessionRecord().headNextContent();

    // The exercise summary block closes the stretch of lines in the
    // session log; the counters are folded into the session's.
    if (!levelBook().incLevel() && settings().createReport && engine().counters().statistics) {
        sessionRecord().appendExerciseSummaryBlock();
        foldExerciseCounters(true);
    }

    // The menu shows the mode; the pointers go and the keyboard rests.
    modeMenuI->setChecked(false);
    modeMenuII->setChecked(true);
    if (!keyboardLayout().map().rightToLeft)
        for (QLabel *pointer : {pointerBot, pointerTop, pointerBotSolid, pointerTopSolid})
            pointer->hide();
    homeLabelling();

    // The wrong-key weights start afresh with a new content.
    if (!levelBook().incLevel())
        engine().clearWrongKeyWeights();

    // A full entry: the line slides out.
    if (!importedText().inDock() && !levelBook().levelChanged() && !importedText().isWeb()) {
        housekeeping().stop();
        TickAnimation *animation = lifecycle().startAnimation(slideOutInterval, slideOutTicks, [this](int tick) { customizeI(tick); }, this);
        connect(animation, &TickAnimation::finished, this, &Controller::showCustomisePrompt, Qt::SingleShotConnection);
        return;
    }

    // A pass-through: the line goes without a slide.
    if (!engine().atLineEnd()) {
        viewScrollPlus->setGeometry(viewScroll->geometry());
        viewScrollPlus->setStyledText(viewScroll->styledText());
    }
    engine().clearText();
    importedText().clearContext();
    if (importedText().inDock() || importedText().isWeb()) {
        // The text loader takes over and leaves the mode again.
        loadText(TextOrigin::PassThrough);
        return;
    }
    leaveCustomiseMode();
}

// ---- the slide-out ---------------------------------------------------------------------

void Controller::customizeI(int tick)
{
    StyledTextField *field = !engine().atLineEnd() || keyboardLayout().map().rightToLeft ? viewScroll : viewScrollPlus;
    LineLayout::Frame frame = lineFrame(field);
    frame.y = 2 * tick;
    setLineFrame(field, frame);
    if (tick < slideOutTicks)
        viewString->update();
}

// After the slide: the housekeeping timer runs again, the typing line gives
// way to the prompt, and a moment later the drawer swaps its keyboards.
void Controller::showCustomisePrompt()
{
    startHousekeeping();
    engine().clearText();
    importedText().clearContext();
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
    TickAnimation *animation = lifecycle().startAnimation(0.05, 1, {}, this);
    connect(animation, &TickAnimation::finished, this, &Controller::hideButton, Qt::SingleShotConnection);
}

// ---- the drawer into the customise mode ---------------------------------------------------

// An open drawer closes before it shows the customisation keyboard.
void Controller::hideButton()
{
    if (settings().drawerOpen && drawer->state() != Drawer::Closed) {
        connect(drawer, &Drawer::closed, this, &Controller::customizeII, continuation);
        drawer->toggle();
    } else {
        customizeII();
    }
}

void Controller::customizeII()
{
    view->hide();
    viewI->show();
    viewI->setToolTip(localized("Click buttons on the virtual keyboard or press keys on your real keyboard to "
                                "select/deselect corresponding keys"));
    connect(drawer, &Drawer::opened, this, &Controller::customizeIIa, continuation);
    drawer->toggle();
}

// The drawer is open with the customisation keyboard: the interface is at
// the user's disposal again.
void Controller::customizeIIa()
{
    setEnabled({modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout, menuHandling,
                modeMenuI, windowMenu, menuMini, menuMisc, menuSelect, menuCopy, menuRestore},
               true);
    menuPaste->setEnabled(levelBook().hasCopiedLevel());
    setBusy(false, BusyControls::WorkingButDrawerButton);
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
    // An imported text is typed at no level.
    if (importedText().drop()) {
        settings().level = 0;
        PopUp::selectItemWithTag(levelMenu, 0);
    }

    // A changed level factor takes effect now.
    if (factorChangePending_) {
        factorChangePending_ = false;
        settings().factor = PopUp::selectedTag(factor);
    }

    fitExerciseFont();

    // The copied level is forgotten, and the mode's alerts end with it.
    programState().setCustomiseMode(false);
    Alerts::endSheets(window, ProgramState::customiseModeAlerts());
    levelBook().forgetCopiedLevel();
    modeMenuI->setChecked(true);
    modeMenuII->setChecked(false);

    // A pass-through goes straight on to the next line; otherwise the drawer
    // closes to swap its keyboards back.
    if (importedText().inDock() || levelBook().levelChanged()) {
        importedText().passedThroughCustomiseMode();
        levelBook().clearLevelChanged();
        emit nextLineRequested();
        return;
    }
    if (drawer->state() == Drawer::Closed) {
        // The drawer was left closed (an import entered from the pasteboard
        // text): there is nothing to close.
        customizeIII();
        return;
    }
    connect(drawer, &Drawer::closed, this, &Controller::customizeIII, continuation);
    drawer->toggle();
}

void Controller::fitExerciseFont()
{
    // The Thai layouts read best in a Thai face, the others in the program's own.
    const FontValue selected = FontPanel::selectedFont();
    FontValue chosen = selected.isValid() ? selected : settings().font;
    const QString thaiFamily = QStringLiteral("Garuda");
    const QString lucida = QStringLiteral("Lucida Grande");
    const bool proportionalFace = settings().font.family == lucida || settings().font.family == Fonts::proportional;
    if (keyboardLayout().map().thai && proportionalFace && QFontDatabase::hasFamily(thaiFamily)) {
        settings().font = FontValue{thaiFamily, 35.9};
        FontPanel::setSelectedFont(settings().font);
        chosen = settings().font;
    } else if (!keyboardLayout().map().thai && settings().font.family == thaiFamily) {
        settings().font = FontValue{lucida, 50.1};
        FontPanel::setSelectedFont(settings().font);
        chosen = settings().font;
    }

    takeChosenFont(chosen);
}

// ---- the drawer out of the customise mode ---------------------------------------------------

void Controller::customizeIII()
{
    view->show();
    viewI->hide();
    view->setToolTip(localized("This virtual keyboard is suited for visual orientation, each finger moves within "
                               "its own zone of buttons"));
    if (settings().drawerOpen) {
        connect(drawer, &Drawer::opened, this, &Controller::customizeIV, continuation);
        drawer->toggle();
    } else {
        customizeIV();
    }
}

// The visual keyboard is back: the training set is taken from the selected
// key halves and the next line is asked for.
void Controller::customizeIV()
{
    drawerButton->setEnabled(true);
    menuDrawer->setEnabled(true);
    viewString->show();
    displayString->hide();

    // The training set: the selected plain keys, then the selected Shift keys.
    LevelModel::Buttons lit{};
    for (int b = 0; b < selectionKeys.size() && b < int(lit.size()); ++b)
        lit[size_t(b)] = selectionKeys[b]->isEnabledTo(selectionKeys[b]->parentWidget());
    const LevelModel::TrainingSet set = LevelModel::trainingSetFromButtons(lit, importedText().drop());
    levelBook().setTrainingSet(set);

    viewScrollPlus->clear();
    emit nextLineRequested();
}

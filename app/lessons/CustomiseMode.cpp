// The customise mode: the edit button's customize: enters it (busy interface,
// resting labels, the line slides out, the prompt, the drawer swaps to the
// customisation keyboard) and leaves it again (font fit, the drawer swaps
// back, the training set from the key halves, the next line).  A level chosen
// or a text imported in typing mode passes through the mode in one call.

#include "app/lessons/CustomiseMode.h"
#include "app/views/MainWindowView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/Views.h"

#include "app/views/DrawerView.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/lessons/LevelBook.h"
#include "app/record/SessionRecord.h"
#include "app/texts/ImportedText.h"
#include "app/texts/TextImporter.h"
#include "app/typing/Housekeeping.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "engine/TypingEngine.h"
#include "exercises/LevelModel.h"
#include "widgets/FontPanel.h"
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

using Command = MainWindowView::Command;
using LineField = MainWindowView::LineField;

}

CustomiseMode::CustomiseMode(SettingsChanges &settingsChanges, ProgramState &programState, LevelBook &levelBook,
                             ImportedText &importedText, SessionRecord &sessionRecord, TypingEngine &engine,
                             const KeyboardLayout &keyboardLayout, Housekeeping &housekeeping, Lifecycle &lifecycle,
                             const Views &views, QObject *parent)
    : QObject(parent), settings(settingsChanges.settings()), settingsChanges(settingsChanges), programState(programState), levelBook(levelBook),
      importedText(importedText), sessionRecord(sessionRecord), engine(engine), keyboardLayout(keyboardLayout),
      housekeeping(housekeeping), lifecycle(lifecycle), views(views)
{
}

// ---- customize: -----------------------------------------------------------------------

void CustomiseMode::customize()
{
    customisePrelude();
    if (programState.customiseMode())
        leaveCustomiseMode();
    else
        enterCustomiseMode();
}

void CustomiseMode::changeMode() { views.main->pressEditButton(); }

void CustomiseMode::customisePrelude()
{
    // A level line has no source text: its panel closes.
    if (!importedText.drop() && !importedText.lastString()) {
        views.main->sourceStrip().withdrawSourceTextButton();
        emit sourceTextCloseRequested();
    }

    // The busy interface (the source text's apply button too: no new start
    // in the middle of the switch).
    programState.beginBusySpell(BusyControls::WorkingAndApplyButton);

    // The shown line is given up: its clock stops and its time counts
    // nowhere; the time of the lines finished before stays for the summary.
    if (engine.clockArmed()) {
        emit typingLineAbandonRequested();
        views.main->setMetronomeOn(false);
        views.main->setCommandEnabled(Command::Metronome, false);
    }

    // A new text starts its counting afresh.
    if (importedText.inDock() || importedText.isWeb()) {
        sessionRecord.headNextContent();
        levelBook.restartCounting();
    }

    // The speed and the clock go, and the menus rest.
    views.main->hideSpeed();
    views.main->setClockShown(false);

    views.main->setMenusEnabled(false);
    views.main->setCommandsEnabled({Command::TypingMode, Command::CustomiseMode, Command::WindowMenu, Command::Minimise,
                                    Command::SelectAllKeys, Command::CopyLevel, Command::PasteLevel,
                                    Command::RestoreDefaultLevels, Command::PasteText},
                                   false);
}

void CustomiseMode::enterCustomiseMode()
{
    programState.enterCustomiseMode();
    importedText.forgetMistypedWords();

    // The next run-log line writes a new header.
    if (!levelBook.incLevel())
        sessionRecord.headNextContent();

    // The exercise summary block closes the stretch of lines in the
    // session log; the counters are folded into the session's.
    if (!levelBook.incLevel() && sessionRecord.closeStretch())
        emit exerciseCountersFoldRequested(true);

    // The pointers go and the keyboard rests (the menu's check marks follow
    // the mode).
    if (!keyboardLayout.map().rightToLeft)
        views.main->hidePointers();
    emit homeLabellingRequested();

    // The wrong-key weights start afresh with a new content.
    if (!levelBook.incLevel())
        engine.clearWrongKeyWeights();

    // A full entry: the line slides out.
    if (!importedText.inDock() && !levelBook.levelChanged() && !importedText.isWeb()) {
        housekeeping.stop();
        TickAnimation *animation = lifecycle.startAnimation(
            Lifecycle::lineSlideOutInterval, Lifecycle::lineSlideOutTicks, [this](int tick) { slideLineOut(tick); },
            this);
        connect(animation, &TickAnimation::finished, this, &CustomiseMode::showCustomisePrompt, Qt::SingleShotConnection);
        return;
    }

    // A pass-through: the line goes without a slide.
    if (!engine.atLineEnd())
        views.main->keepFinishedLine();
    engine.clearText();
    importedText.clearContext();
    if (importedText.inDock() || importedText.isWeb()) {
        // The text loader takes over and leaves the mode again.
        emit textLoadRequested(TextOrigin::PassThrough);
        return;
    }
    leaveCustomiseMode();
}

// ---- the slide-out ---------------------------------------------------------------------

void CustomiseMode::slideLineOut(int tick)
{
    const LineField field = !engine.atLineEnd() || keyboardLayout.map().rightToLeft ? LineField::Typing : LineField::Finished;
    views.main->raiseLineField(field, 2 * tick);
    if (tick < Lifecycle::lineSlideOutTicks)
        views.main->updateTypingStrip();
}

// After the slide: the housekeeping timer runs again, the typing line gives
// way to the prompt, and a moment later the drawer swaps its keyboards.
void CustomiseMode::showCustomisePrompt()
{
    housekeeping.start();
    engine.clearText();
    importedText.clearContext();
    views.main->clearLineField(LineField::Typing);
    views.main->showPrompt(QStringLiteral("%1\n%2\n%3")
                               .arg(localized("To prepare your next exercise,"),
                                    localized("customize training levels clicking virtual keyboard keys below "
                                              "or pressing real keys on your keyboard"),
                                    localized("or paste some copied (using Ctrl+C) text here (Ctrl+V) or drag some "
                                              "RTF-file and drop it here")));
    views.main->setCommandEnabled(Command::KeyboardDrawer, false);
    TickAnimation *animation = lifecycle.startAnimation(0.05, 1, {}, this);
    connect(animation, &TickAnimation::finished, this, &CustomiseMode::hideButton, Qt::SingleShotConnection);
}

// ---- the drawer into the customise mode ---------------------------------------------------

// An open drawer closes before it shows the customisation keyboard.
void CustomiseMode::hideButton()
{
    if (settings.drawerOpen && !views.drawer->isClosed()) {
        connect(views.drawer->window(), &Drawer::closed, this, &CustomiseMode::showCustomisationKeyboard, Lifecycle::continuation);
        views.drawer->toggle();
    } else {
        showCustomisationKeyboard();
    }
}

void CustomiseMode::showCustomisationKeyboard()
{
    using Keyboard = DrawerView::Keyboard;
    views.drawer->showKeyboard(Keyboard::Customisation);
    views.drawer->setKeyboardTip(Keyboard::Customisation,
                                 localized("Click buttons on the virtual keyboard or press keys on your real keyboard to "
                                           "select/deselect corresponding keys"));
    connect(views.drawer->window(), &Drawer::opened, this, &CustomiseMode::customisationKeyboardOpened, Lifecycle::continuation);
    views.drawer->toggle();
}

// The drawer is open with the customisation keyboard: the interface is at
// the user's disposal again.
void CustomiseMode::customisationKeyboardOpened()
{
    views.main->setMenusEnabled(true);
    views.main->setCommandsEnabled({Command::TypingMode, Command::WindowMenu, Command::Minimise, Command::SelectAllKeys,
                                    Command::CopyLevel, Command::RestoreDefaultLevels},
                                   true);
    views.main->setCommandEnabled(Command::PasteLevel, levelBook.hasCopiedLevel());
    programState.endBusySpell(BusyControls::WorkingButDrawerButton);
    views.main->sourceStrip().restoreSourceTextButton();
}

// ---- leaving --------------------------------------------------------------------------

void CustomiseMode::leaveCustomiseMode()
{
    // An imported text is typed at no level.
    if (importedText.drop()) {
        settingsChanges.set(Setting::level, 0);
        views.main->selectLevel(0);
    }

    // A changed level factor takes effect now.
    emit pendingFactorRequested();

    fitExerciseFont();

    // The copied level is forgotten; the mode's alerts end with it and the
    // menu's check marks follow it.
    programState.leaveCustomiseMode();
    levelBook.forgetCopiedLevel();

    // A pass-through goes straight on to the next line; otherwise the drawer
    // closes to swap its keyboards back.
    if (importedText.inDock() || levelBook.levelChanged()) {
        importedText.passedThroughCustomiseMode();
        levelBook.clearLevelChanged();
        emit nextLineRequested();
        return;
    }
    if (views.drawer->isClosed()) {
        // The drawer was left closed (an import entered from the pasteboard
        // text): there is nothing to close.
        showVisualKeyboard();
        return;
    }
    connect(views.drawer->window(), &Drawer::closed, this, &CustomiseMode::showVisualKeyboard, Lifecycle::continuation);
    views.drawer->toggle();
}

void CustomiseMode::fitExerciseFont()
{
    // The Thai layouts read best in a Thai face, the others in the program's own.
    const FontValue selected = FontPanel::selectedFont();
    FontValue chosen = selected.isValid() ? selected : settings.font;
    const QString thaiFamily = QStringLiteral("Garuda");
    const QString lucida = QStringLiteral("Lucida Grande");
    const bool proportionalFace = settings.font.family == lucida || settings.font.family == Fonts::proportional;
    if (keyboardLayout.map().thai && proportionalFace && QFontDatabase::hasFamily(thaiFamily)) {
        settingsChanges.set(Setting::font, FontValue{thaiFamily, 35.9});
        FontPanel::setSelectedFont(settings.font);
        chosen = settings.font;
    } else if (!keyboardLayout.map().thai && settings.font.family == thaiFamily) {
        settingsChanges.set(Setting::font, FontValue{lucida, 50.1});
        FontPanel::setSelectedFont(settings.font);
        chosen = settings.font;
    }

    emit exerciseFontChosen(chosen);
}

// ---- the drawer out of the customise mode ---------------------------------------------------

void CustomiseMode::showVisualKeyboard()
{
    using Keyboard = DrawerView::Keyboard;
    views.drawer->showKeyboard(Keyboard::Visual);
    views.drawer->setKeyboardTip(Keyboard::Visual,
                                 localized("This virtual keyboard is suited for visual orientation, each finger moves "
                                           "within its own zone of buttons"));
    if (settings.drawerOpen) {
        connect(views.drawer->window(), &Drawer::opened, this, &CustomiseMode::restoreTypingLine, Lifecycle::continuation);
        views.drawer->toggle();
    } else {
        restoreTypingLine();
    }
}

// The visual keyboard is back: the training set is taken from the selected
// key halves and the next line is asked for.
void CustomiseMode::restoreTypingLine()
{
    views.main->setDrawerButtonEnabled(true);
    views.main->setCommandEnabled(Command::KeyboardDrawer, true);
    views.main->showTypingLine();

    // The training set: the selected plain keys, then the selected Shift keys.
    LevelModel::Buttons lit{};
    for (int b = 0; b < views.drawer->customisationKeys().size() && b < int(lit.size()); ++b)
        lit[size_t(b)] = views.drawer->keySelected(b);
    const LevelModel::TrainingSet set = LevelModel::trainingSetFromButtons(lit, importedText.drop());
    levelBook.setTrainingSet(set);

    views.main->clearLineField(LineField::Finished);
    emit nextLineRequested();
}

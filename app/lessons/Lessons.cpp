// Level selection: the level pop-up and its titles, the level commands, copy
// and paste of a level in customise mode, the restore of the factory levels
// and the five level-advance rule pop-ups; the training set and the level
// edit on the customisation keyboard.  Key selection on the customisation
// keyboard: a key press becomes a click on its key half, a click toggles the
// half (the level's working copy), select all; and the two notices of the
// keyboards.

#include "app/lessons/Lessons.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"

#include "app/InterfaceControls.h"
#include "app/MainWindow.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/lessons/LevelBook.h"
#include "app/record/SessionRecord.h"
#include "app/texts/ImportedText.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "engine/KeyPress.h"
#include "keyboard/KeyboardGeometry.h"
#include "keyboard/KeyboardRebuild.h"
#include "platform/Timer.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "text/Localization.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/KeyButton.h"
#include "widgets/StyledTextPainter.h"

#include <QAction>
#include <QComboBox>

namespace {

constexpr double blinkSeconds = 0.1;

constexpr int keyCount = 51;      // key codes 0..50
constexpr int upperHalf = 70;     // the Shift half of key k is button k + 70
constexpr int spaceKey = 49;

bool lit(const KeyButton *button) { return button->isEnabledTo(button->parentWidget()); }

// Every key half of the customisation keyboard (0..50 and 70..120) goes dark.
void darkenCustomisationKeyboard(const QList<KeyButton *> &selectionKeys)
{
    for (int b = 0; b < selectionKeys.size(); ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            selectionKeys[b]->setEnabled(false);
}

// The key halves take the lit state given; the other buttons stay as they are.
void lightCustomisationKeyboard(const QList<KeyButton *> &selectionKeys, const LevelModel::Buttons &lit)
{
    for (int b = 0; b < selectionKeys.size() && b < int(lit.size()); ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            selectionKeys[b]->setEnabled(lit[size_t(b)]);
}

// The tag the sender pop-up selects, or the rule's own pop-up in the preferences.
int selectedRuleTag(QObject *sender, const PreferencesView &preferences, int rule)
{
    if (auto *popUp = qobject_cast<QComboBox *>(sender))
        return PopUp::selectedTag(popUp);
    return preferences.selectedRule(rule);
}

}

Lessons::Lessons(SettingsChanges &settingsChanges, LevelBook &levelBook, ImportedText &importedText,
                 SessionRecord &sessionRecord, Sounds &sounds, const ProgramState &programState,
                 const KeyboardLayout &keyboardLayout, const InterfaceControls &controls, const Views &views,
                 std::function<void()> customize, QObject *parent)
    : QObject(parent), settings(settingsChanges.settings()), settingsChanges(settingsChanges), levelBook(levelBook),
      importedText(importedText), sessionRecord(sessionRecord), sounds(sounds), programState(programState),
      keyboardLayout(keyboardLayout), controls(controls), views(views), customize(std::move(customize))
{
}

// ---- the level change ---------------------------------------------------------------

void Lessons::changeLevel(Origin origin)
{
    // An imported text is given up.
    importedText.giveUp();

    // A pick in the pop-up starts the level's counters afresh; the program's
    // own changes cleared what they need themselves.
    if (origin == Origin::Pick) {
        sessionRecord.headNextContent();
        levelBook.restartCounting();
    }

    // The level controls rest while the change is made.
    views.main->setLevelControlsEnabled(false);

    // The level is the one the pop-up shows.
    settingsChanges.set(Setting::level, views.main->selectedLevel());

    // Level "OFF" keeps the keyboard and the training set as they are.
    if (settings.level != 0) {
        const Level &level = settings.currentLevels.value(settings.level);
        lightCustomisationKeyboard(controls.selectionKeys, LevelModel::buttonsForLevelChange(level, settings.keyboardType));
        levelBook.setTrainingSet(LevelModel::trainingSetFromLevel(level));
    }

    // A pending pop-up opening after a restore silences the change.
    if (!levelBook.levelMenuOpenRequested())
        sounds.play(SoundSlot::On);

    if (programState.customiseMode()) {
        // In customise mode the exercise is not restarted; the housekeeping tick rebuilds the level.
        levelBook.markEdited();
        views.main->setLevelControlsEnabled(true);
        return;
    }

    // The stretch of exercise ends; the first line of the new level follows.
    controls.window->setWindowTitle(keyboardLayout.title());
    importedText.leaveForLevel();
    levelBook.markLevelChanged();
    customize();
}

// ---- the training set and the level edit ----------------------------------------------------

void Lessons::takeTrainingSet(const LevelModel::TrainingSet &set)
{
    darkenCustomisationKeyboard(controls.selectionKeys);
    const LevelModel::Buttons lit = LevelModel::buttonsOfTrainingSet(set);
    for (int b = 0; b < controls.selectionKeys.size() && b < int(lit.size()); ++b)
        if (lit[size_t(b)])
            controls.selectionKeys[b]->setEnabled(true);
    levelBook.setTrainingSet(set);
}

void Lessons::takeEditedLevel()
{
    if (!levelBook.startTakingEdit())
        return;
    // At level "OFF" the edit stays pending and every tick comes here: the
    // level controls are left alone unless something changes (disabling the
    // pop-up would close its open list at every tick).
    const bool changes = levelBook.levelTakesEdit() || levelBook.titlesOutdated();
    if (changes) {
        views.main->setLevelControlsEnabled(false);
        LevelModel::Buttons lit{};
        for (int b = 0; b < controls.selectionKeys.size() && b < int(lit.size()); ++b)
            lit[size_t(b)] = controls.selectionKeys[b]->isEnabledTo(controls.selectionKeys[b]->parentWidget());
        levelBook.takeEditedLevel(lit);
        // The titles are built again only when a level list changed.
        if (levelBook.titlesOutdated()) {
            updateLevelMenuTitles();
            levelBook.titlesShown();
        }
        views.main->setLevelControlsEnabled(true);
    }
    if (levelBook.finishTakingEdit())
        levelMenuOpen();
}

void Lessons::updateLevelMenuTitles()
{
    MainWindowView &window = *views.main;
    const QList<KeyboardRebuild::LevelMenuTitle> made = KeyboardRebuild::levelMenuTitles(
        window.levelTitles(), settings.currentLevels, levelBook.increments(), keyboardLayout.map());
    QList<StyledText> titles;
    for (const KeyboardRebuild::LevelMenuTitle &m : made)
        titles.append(m.title);
    window.showLevelTitles(titles);
}

// ---- the level commands --------------------------------------------------------------

void Lessons::runLevelCommand(LevelModel::LevelCommand command)
{
    views.main->setLevelControlsEnabled(false);
    levelBook.restartCounting();
    sessionRecord.setContentIsHeaded(false);
    const LevelModel::LevelCommandResult result = LevelModel::levelCommand(command, settings.level);
    if (result.refused) {
        views.main->setLevelControlsEnabled(true);
        if (result.wrongSound)
            sounds.playAfresh(SoundSlot::Wrong);
        return;
    }
    views.main->selectLevel(result.target);
    changeLevel(Origin::Program);
}

void Lessons::levelFirst(QObject *) { runLevelCommand(LevelModel::LevelCommand::First); }
void Lessons::levelLast(QObject *) { runLevelCommand(LevelModel::LevelCommand::Last); }
void Lessons::levelNext(QObject *) { runLevelCommand(LevelModel::LevelCommand::Next); }
void Lessons::levelPrevious(QObject *) { runLevelCommand(LevelModel::LevelCommand::Previous); }
void Lessons::levelOff(QObject *) { runLevelCommand(LevelModel::LevelCommand::Off); }

void Lessons::levelMenuOpen(QObject *)
{
    sounds.play(SoundSlot::On);
    // The user's pick then arrives as the pop-up's changeLevel:.
    views.main->openLevelMenu();
}

// ---- copy and paste of a level ------------------------------------------------------------

void Lessons::levelCopy(QObject *)
{
    levelBook.copyLevel();
    controls.menuPaste->setEnabled(true);
    darkenCustomisationKeyboard(controls.selectionKeys);
    sounds.play(SoundSlot::Begin);
    // Only the latest blink is kept; an earlier one still fires.
    levelBook.keepCopyBlink(Timer::scheduled(blinkSeconds, [this](Timer *) { blinkCopy(); }, false, this));
}

void Lessons::blinkCopy()
{
    // Every entry lights up again, Space included (unlike a level change).
    lightCustomisationKeyboard(controls.selectionKeys, LevelModel::buttonsOfLevel(settings.currentLevels.value(settings.level)));
}

void Lessons::levelPaste(QObject *)
{
    views.main->setLevelControlsEnabled(false);
    levelBook.pasteLevel();
    darkenCustomisationKeyboard(controls.selectionKeys);
    levelBook.keepCopyBlink(Timer::scheduled(blinkSeconds, [this](Timer *) { blinkPaste(); }, false, this));
}

void Lessons::blinkPaste()
{
    // Lights the pasted keys, rebuilds the training set, marks the level edited
    // and gives the level controls back.
    changeLevel(Origin::Program);
}

// ---- the factory levels -------------------------------------------------------------------

void Lessons::restoreDefaultLevels(QObject *)
{
    views.main->setLevelControlsEnabled(false);
    // The housekeeping tick opens the pop-up afterwards; the change stays silent.
    levelBook.restoreDefaultLevels([this](int slot) { return keyboardLayout.map().hasCharacter(slot); });
    changeLevel(Origin::Pick);
}

// ---- the level-advance rules -----------------------------------------------------------------

void Lessons::changeLinesBeforeMovingUp(QObject *sender)
{
    PreferencesView &preferences = *views.preferences;
    const PreferencesView::RuleFourItems items = preferences.ruleFourItems();
    const LevelModel::RuleFourPopup r = LevelModel::changeLinesBeforeMovingUp(selectedRuleTag(sender, preferences, 1),
                                                                    settings.rule1, settings.rule4, items.tags, items.enabled);
    if (!r.changed)
        return;
    settingsChanges.set(Setting::rule1, r.theRule_1);
    settingsChanges.set(Setting::rule4, r.theRule_4);
    preferences.showRuleFour(r);
}

void Lessons::changeMostMistakesInGoodLine(QObject *sender)
{
    settingsChanges.set(Setting::rule2, selectedRuleTag(sender, *views.preferences, 2));
}
void Lessons::changeGoodLinesToMoveUp(QObject *sender)
{
    settingsChanges.set(Setting::rule3, selectedRuleTag(sender, *views.preferences, 3));
}
void Lessons::changeLinesBeforeMovingDown(QObject *sender)
{
    settingsChanges.set(Setting::rule4, selectedRuleTag(sender, *views.preferences, 4));
}
void Lessons::changeSpeedToMoveUp(QObject *sender)
{
    settingsChanges.set(Setting::rule5, selectedRuleTag(sender, *views.preferences, 5));
}

// ---- key selection ---------------------------------------------------------------------------

// The pressed key's half is clicked, as the mouse would: Shift takes the upper half.
void Lessons::selectPressedKey(const KeyPress &key)
{
    const int index = key.keyval + (key.shift ? upperHalf : 0);
    if (index < 0 || index >= controls.selectionClickAreas.size())
        return;
    controls.selectionClickAreas[index]->click();
}

void Lessons::refuseUnselectableKey()
{
    thisKeyIsNotSelectable();
}

void Lessons::notice(const char *message, const QString &mode)
{
    sounds.play(SoundSlot::Wrong);
    AlertSpec alert;
    alert.mode = mode;
    alert.message = localized(message);
    alert.buttons = QStringList{localized("OK")};
    alert.critical = true;
    Alerts::beginSheet(controls.window, alert, [this](int, bool) { haveSeen(); });
}

void Lessons::thisKeyIsNotSelectable(QObject *)
{
    notice("This key is not selectable", ProgramState::customiseModeAlerts());
}

void Lessons::keyboardClicked(QObject *) { notice("This keyboard is suited for visual orientation", QString()); }

void Lessons::haveSeen(QObject *) { sounds.play(SoundSlot::Off); }

// ---- the toggles --------------------------------------------------------------------------

void Lessons::switchOnOff(QObject *sender)
{
    auto *click = qobject_cast<KeyButton *>(sender);
    if (!click)
        return;
    bool isNumber = false;
    const int index = click->title().toInt(&isNumber);
    if (!isNumber || index < 0 || index >= controls.selectionKeys.size())
        return;
    click->setEnabled(false);
    KeyButton *half = controls.selectionKeys[index];
    if (!lit(half)) {
        sounds.play(SoundSlot::On);
        half->setEnabled(true);
    } else {
        sounds.play(SoundSlot::Off);
        half->setEnabled(false);
    }
    click->setEnabled(true);
    // The housekeeping tick writes the toggles back into the level.
    if (views.main->selectedLevel() != 0)
        levelBook.markEdited();
}

void Lessons::selectAll(QObject *)
{
    for (QAction *item : {controls.menuSelect, controls.menuCopy, controls.menuPaste, controls.menuRestore})
        item->setEnabled(false);

    // Space is no key of a level's own (every line has it): neither of its
    // halves takes part.
    auto producible = [this](int k, int plane) {
        return k != spaceKey && keyboardLayout.map().letU[size_t(k + keyCount * plane)] != 0;
    };
    auto button = [this](int k, int plane) -> KeyButton * {
        const int index = k + upperHalf * plane;
        return index < controls.selectionKeys.size() ? controls.selectionKeys[index] : nullptr;
    };

    bool found = false;
    for (int plane = 0; plane < 2 && !found; ++plane)
        for (int k = 0; k < keyCount && !found; ++k)
            if (KeyButton *b = button(k, plane); b && producible(k, plane) && !lit(b))
                found = true;

    if (found) {
        for (int plane = 0; plane < 2; ++plane)
            for (int k = 0; k < keyCount; ++k)
                if (KeyButton *b = button(k, plane); b && producible(k, plane))
                    b->setEnabled(true);
        sounds.play(SoundSlot::On);
    } else {
        for (int plane = 0; plane < 2; ++plane)
            for (int k = 0; k < keyCount; ++k)
                if (KeyButton *b = button(k, plane))
                    b->setEnabled(false);
        sounds.play(SoundSlot::Off);
    }

    controls.menuSelect->setEnabled(true);
    controls.menuCopy->setEnabled(true);
    controls.menuRestore->setEnabled(true);
    controls.menuPaste->setEnabled(levelBook.hasCopiedLevel());
    if (views.main->selectedLevel() != 0)
        levelBook.markEdited();
}

// Level selection: the level pop-up and its titles, the level commands, copy
// and paste of a level in customise mode, the restore of the factory levels
// and the five level-advance rule pop-ups; the training set and the level
// edit on the customisation keyboard.  Key selection on the customisation
// keyboard: a key press becomes a click on its key half, a click toggles the
// half (the level's working copy), select all; and the two notices of the
// keyboards.

#include "app/lessons/Lessons.h"
#include "app/views/DrawerView.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"

#include "app/MainWindow.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/lessons/LevelBook.h"
#include "app/record/SessionRecord.h"
#include "app/texts/ImportedText.h"
#include "app/views/PreferencesView.h"
#include "engine/KeyPress.h"
#include "keyboard/KeyboardGeometry.h"
#include "keyboard/KeyboardRebuild.h"
#include "platform/Timer.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "text/Localization.h"
#include "widgets/Alert.h"

namespace {

constexpr double blinkSeconds = 0.1;

constexpr int keyCount = 51;      // key codes 0..50
constexpr int upperHalf = 70;     // the Shift half of key k is button k + 70
constexpr int spaceKey = 49;

// The key halves take the lit state given; the other keys stay as they are.
void lightCustomisationKeyboard(DrawerView &drawer, const LevelModel::Buttons &lit)
{
    for (int b = 0; b < drawer.customisationKeyCount() && b < int(lit.size()); ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            drawer.setKeySelected(b, lit[size_t(b)]);
}

}

Lessons::Lessons(SettingsChanges &settingsChanges, LevelBook &levelBook, ImportedText &importedText, SessionRecord &sessionRecord,
                 Sounds &sounds, const ProgramState &programState, const KeyboardLayout &keyboardLayout,
                 const Views &views, QObject *parent)
    : QObject(parent), settings(settingsChanges.settings()), settingsChanges(settingsChanges), levelBook(levelBook), importedText(importedText),
      sessionRecord(sessionRecord), sounds(sounds), programState(programState), keyboardLayout(keyboardLayout),
      views(views)
{
    // The settings' level "OFF" follows the level; the level book takes
    // level "OFF"'s keys from a load.
    connect(&settingsChanges, &SettingsChanges::changed, this, [this](const QString &key) {
        if (key == QLatin1String(Setting::level.key))
            this->levelBook.showLevelOff();
    });
    connect(&settingsChanges, &SettingsChanges::reloaded, this, [this] { this->levelBook.takeLoadedLevels(); });
}

// ---- the level change ---------------------------------------------------------------

void Lessons::takeLevelOfRules(int level)
{
    views.main->selectLevel(level);
    changeLevel(Origin::Program);
}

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
    if (settings.level != 0)
        showLevel();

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
    views.main->window()->setWindowTitle(keyboardLayout.title());
    importedText.leaveForLevel();
    levelBook.markLevelChanged();
    emit customizeRequested();
}

// The keys of the current level light on the customisation keyboard and
// become the training set; the keys the layout cannot type are left out of both.
void Lessons::showLevel()
{
    const Level level = LevelModel::typableLevel(levelBook.ownLevel(settings.level), typable());
    lightCustomisationKeyboard(*views.drawer, LevelModel::buttonsForLevelChange(level, settings.keyboardType));
    levelBook.setTrainingSet(LevelModel::trainingSetFromLevel(level));
}

// ---- the training set and the level edit ----------------------------------------------------

void Lessons::takeTrainingSet(const LevelModel::TrainingSet &set)
{
    views.drawer->darkenKeyHalves();
    const LevelModel::Buttons lit = LevelModel::buttonsOfTrainingSet(set);
    for (int b = 0; b < views.drawer->customisationKeyCount() && b < int(lit.size()); ++b)
        if (lit[size_t(b)])
            views.drawer->setKeySelected(b, true);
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
        for (int b = 0; b < views.drawer->customisationKeyCount() && b < int(lit.size()); ++b)
            lit[size_t(b)] = views.drawer->keySelected(b);
        // The keys the layout cannot type are not on the keyboard: the level keeps them.
        LevelModel::keepUntypableEntries(lit, levelBook.ownLevel(settings.level), typable());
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

void Lessons::levelFirst() { runLevelCommand(LevelModel::LevelCommand::First); }
void Lessons::levelLast() { runLevelCommand(LevelModel::LevelCommand::Last); }
void Lessons::levelNext() { runLevelCommand(LevelModel::LevelCommand::Next); }
void Lessons::levelPrevious() { runLevelCommand(LevelModel::LevelCommand::Previous); }
void Lessons::levelOff() { runLevelCommand(LevelModel::LevelCommand::Off); }

void Lessons::levelMenuOpen()
{
    sounds.play(SoundSlot::On);
    // The user's pick then arrives as the pop-up's level change.
    views.main->openLevelMenu();
}

// ---- copy and paste of a level ------------------------------------------------------------

void Lessons::levelCopy()
{
    levelBook.copyLevel();
    views.main->setCommandEnabled(MainWindowView::Command::PasteLevel, true);
    views.drawer->darkenKeyHalves();
    sounds.play(SoundSlot::Begin);
    // Only the latest blink is kept; an earlier one still fires.
    levelBook.keepCopyBlink(Timer::scheduled(blinkSeconds, [this](Timer *) { blinkCopy(); }, false, this));
}

void Lessons::blinkCopy()
{
    // Every entry lights up again, Space included (unlike a level change).
    lightCustomisationKeyboard(*views.drawer, LevelModel::buttonsOfLevel(levelBook.ownLevel(settings.level)));
}

void Lessons::levelPaste()
{
    views.main->setLevelControlsEnabled(false);
    levelBook.pasteLevel();
    views.drawer->darkenKeyHalves();
    levelBook.keepCopyBlink(Timer::scheduled(blinkSeconds, [this](Timer *) { blinkPaste(); }, false, this));
}

void Lessons::blinkPaste()
{
    // Lights the pasted keys, rebuilds the training set, marks the level edited
    // and gives the level controls back.  A level change leaves the keyboard
    // at level "OFF" as it is: there the pasted keys are lit first, so that
    // level "OFF" keeps them, as any other level does.
    if (settings.level == 0)
        showLevel();
    changeLevel(Origin::Program);
}

// ---- the factory levels -------------------------------------------------------------------

void Lessons::restoreDefaultLevels()
{
    views.main->setLevelControlsEnabled(false);
    // The housekeeping tick opens the pop-up afterwards; the change stays silent.
    levelBook.restoreDefaultLevels(typable());
    changeLevel(Origin::Pick);
}

void Lessons::takeFactoryLevels()
{
    levelBook.setLevels(levelBook.defaultLevels());
    levelBook.countIncrements();
    // At level "OFF" its factory keys (Space alone) are shown: no key lit.
    if (settings.level == 0)
        showLevel();
}

LevelModel::HasCharacter Lessons::typable() const
{
    return [this](int slot) { return keyboardLayout.map().hasCharacter(slot); };
}

// ---- the level-advance rules -----------------------------------------------------------------

void Lessons::changeLinesBeforeMovingUp(int tag)
{
    PreferencesView &preferences = *views.preferences;
    const PreferencesView::RuleFourItems items = preferences.ruleFourItems();
    const LevelModel::RuleFourPopup r =
        LevelModel::changeLinesBeforeMovingUp(tag, settings.rule1, settings.rule4, items.tags, items.enabled);
    if (!r.changed)
        return;
    settingsChanges.set(Setting::rule1, r.theRule_1);
    settingsChanges.set(Setting::rule4, r.theRule_4);
    preferences.showRuleFour(r);
}

void Lessons::changeMostMistakesInGoodLine(int tag) { settingsChanges.set(Setting::rule2, tag); }
void Lessons::changeGoodLinesToMoveUp(int tag) { settingsChanges.set(Setting::rule3, tag); }
void Lessons::changeLinesBeforeMovingDown(int tag) { settingsChanges.set(Setting::rule4, tag); }
void Lessons::changeSpeedToMoveUp(int tag) { settingsChanges.set(Setting::rule5, tag); }

// ---- key selection ---------------------------------------------------------------------------

// The pressed key's half is clicked, as the mouse would: Shift takes the upper half.
void Lessons::selectPressedKey(const KeyPress &key)
{
    views.drawer->clickKey(key.keyval + (key.shift ? upperHalf : 0));
}

void Lessons::refuseUnselectableKey()
{
    thisKeyIsNotSelectable();
}

void Lessons::notice(const char *message, const QString &mode)
{
    sounds.play(SoundSlot::Wrong);
    AlertContent alert;
    alert.mode = mode;
    alert.message = localized(message);
    alert.buttons = QStringList{localized("OK")};
    alert.critical = true;
    Alerts::beginSheet(views.main->window(), alert, [this](int, bool) { haveSeen(); });
}

void Lessons::thisKeyIsNotSelectable()
{
    notice("This key is not selectable", ProgramState::customiseModeAlerts());
}

void Lessons::keyboardClicked() { notice("This keyboard is suited for visual orientation", QString()); }

void Lessons::haveSeen() { sounds.play(SoundSlot::Off); }

// ---- the toggles --------------------------------------------------------------------------

void Lessons::switchOnOff(int key)
{
    if (key < 0 || key >= views.drawer->customisationKeyCount())
        return;
    views.drawer->setKeyClickable(key, false);
    if (!views.drawer->keySelected(key)) {
        sounds.play(SoundSlot::On);
        views.drawer->setKeySelected(key, true);
    } else {
        sounds.play(SoundSlot::Off);
        views.drawer->setKeySelected(key, false);
    }
    views.drawer->setKeyClickable(key, true);
    // The housekeeping tick writes the toggles back into the level.
    if (views.main->selectedLevel() != 0)
        levelBook.markEdited();
}

void Lessons::selectAll()
{
    using Command = MainWindowView::Command;
    MainWindowView &window = *views.main;
    window.setCommandsEnabled({Command::SelectAllKeys, Command::CopyLevel, Command::PasteLevel,
                               Command::RestoreDefaultLevels},
                              false);

    // Space is no key of a level's own (every line has it): neither of its
    // halves takes part.
    auto producible = [this](int k, int plane) {
        return k != spaceKey && keyboardLayout.map().letU[size_t(k + keyCount * plane)] != 0;
    };
    // The key of `k` in `plane`, or -1 when the keyboard has none.
    auto button = [this](int k, int plane) {
        const int index = k + upperHalf * plane;
        return index < views.drawer->customisationKeyCount() ? index : -1;
    };

    bool found = false;
    for (int plane = 0; plane < 2 && !found; ++plane)
        for (int k = 0; k < keyCount && !found; ++k)
            if (const int b = button(k, plane); b >= 0 && producible(k, plane) && !views.drawer->keySelected(b))
                found = true;

    if (found) {
        for (int plane = 0; plane < 2; ++plane)
            for (int k = 0; k < keyCount; ++k)
                if (const int b = button(k, plane); b >= 0 && producible(k, plane))
                    views.drawer->setKeySelected(b, true);
        sounds.play(SoundSlot::On);
    } else {
        for (int plane = 0; plane < 2; ++plane)
            for (int k = 0; k < keyCount; ++k)
                if (const int b = button(k, plane); b >= 0)
                    views.drawer->setKeySelected(b, false);
        sounds.play(SoundSlot::Off);
    }

    window.setCommandsEnabled({Command::SelectAllKeys, Command::CopyLevel, Command::RestoreDefaultLevels}, true);
    window.setCommandEnabled(Command::PasteLevel, levelBook.hasCopiedLevel());
    if (views.main->selectedLevel() != 0)
        levelBook.markEdited();
}

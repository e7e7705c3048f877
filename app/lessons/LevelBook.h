#pragma once
// The levels as the lessons keep them: the factory levels, what each level
// adds to the one below it, the copied level, the counters the level rules
// read and write, the edit made on the customisation keyboard that waits for
// the housekeeping tick, the levels the level pop-up's titles were made for,
// and the training set the lines are drawn from; and level "OFF", which is
// kept here alone.  The level list itself and the current level are
// settings, and the book is the one that writes the level list; the pop-ups
// are the main window's view's and the keyboards the visual keyboards'.

#include "engine/LevelRules.h"
#include "exercises/LevelModel.h"
#include "exercises/TrainingLevels.h"

#include <QPointer>
#include <functional>

struct Settings;
struct Views;
class SettingsChanges;
class Timer;

class LevelBook {
public:
    // Starts with the factory levels as the settings' level list and as the
    // levels a restore goes back to; nothing copied, no increments yet.
    // `views` is read as the interface fills it in (the customisation keyboard).
    LevelBook(SettingsChanges &settingsChanges, const Views &views);
    LevelBook(const LevelBook &) = delete;
    LevelBook &operator=(const LevelBook &) = delete;

    // ---- the factory levels and the increments ---------------------------------------
    // The levels a restore goes back to (and a damaged stored level is repaired from).
    const Levels &defaultLevels() const { return defaultLevels_; }
    // What each level adds to the one below it, as last counted.
    const Levels &increments() const { return increments_; }
    // The keys `level` introduces (none for an unknown level).
    Level newKeysOf(int level) const { return increments_.value(level); }
    // Counts the increments again from the current level list.
    void countIncrements();

    // ---- level "OFF" and the level list ---------------------------------------------------
    // Level "OFF"'s keys as loaded, restored, pasted into, cleaned by a
    // rebuild or saved: what reads level "OFF" as a level (a copy, the blink
    // after it, a paste, a restore, a rebuild, the pop-up's titles) reads
    // them.  The settings' level list holds at level "OFF" what the save
    // writes: while the level is "OFF" and the customisation keyboard is
    // built, the keys lit on that keyboard (Space first, then the lit plain
    // keys and the lit Shift keys in ascending order), else these keys.  So
    // what replaces level "OFF" while it is the level lights its keys there
    // (`Lessons` does: the paste, the factory levels at the quit; a rebuild
    // lights the level's training set), as a level change lights any other
    // level.  The restore of the factory levels in customise mode leaves the
    // keyboard as it is, as a change to level "OFF" does: there the keys lit
    // stay what the save writes.
    const Level &levelOff() const { return levelOff_; }
    // The level list becomes `levels`, level "OFF"'s keys being levels[0]
    // (the increments are not counted again).  Every change of the level
    // list goes through the book.
    void setLevels(const Levels &levels);
    // The settings were loaded: level "OFF"'s keys are the loaded ones.
    void takeLoadedLevels();
    // The settings were saved: level "OFF"'s keys are the ones saved for it.
    void takeSavedLevels();
    // The settings' level "OFF" follows the keys lit at level "OFF", as the
    // customisation keyboard tells them, and the level; the list is set only
    // when its level "OFF" changes.
    void showLevelOff();
    // The settings' level list with level "OFF"'s keys, and one level of it.
    Levels ownLevels() const;
    Level ownLevel(int level) const;
    // Every level back to its factory keys that the layout can type
    // (`typable`), the increments counted again, and the level pop-up asked to
    // open once the change is made.
    void restoreDefaultLevels(const std::function<bool(int)> &typable);

    // ---- copy and paste of a level ----------------------------------------------------
    // The current level is copied; paste is possible from now on.
    void copyLevel();
    // The copied level replaces the current one.
    void pasteLevel();
    bool hasCopiedLevel() const { return hasCopiedLevel_; }
    const Level &copiedLevel() const { return copiedLevel_; }
    // Paste is no longer offered (leaving the customise mode, another layout).
    void forgetCopiedLevel() { hasCopiedLevel_ = false; }
    // The blink of the customisation keyboard after a copy or a paste: the
    // latest one's timer is kept (an earlier one still fires) and stops when
    // the controller goes.
    void keepCopyBlink(Timer *timer) { copyBlinker_ = timer; }
    void stopCopyBlink();

    // ---- the level rules' counters -----------------------------------------------------
    // Lines finished at the current level, the good ones in a row, and whether
    // a line of this level has been finished.
    int levelInc() const { return levelInc_; }
    int ruleInc() const { return ruleInc_; }
    bool incLevel() const { return incLevel_; }
    // The counting starts afresh (a new level, a new text, a new session stretch).
    void restartCounting();
    // The counters as given (tests set up a stretch of finished lines this way).
    void setCounting(int levelInc, int ruleInc, bool incLevel);
    // The rules of the settings applied after a right terminator of a line
    // with `mistakes` mistakes at `speed`: the counters follow, and the
    // decision says whether the level changes.
    LevelRules::Decision applyRules(int mistakes, int speed);

    // ---- the level edit on the customisation keyboard -------------------------------
    // A key half was toggled (or the level changed) in customise mode: the
    // housekeeping tick takes the keyboard into the level.
    void markEdited() { edited_ = true; }
    bool edited() const { return edited_; }
    // No edit waits (tests start from this state).
    void forgetEdit() { edited_ = false; }
    // Begins taking the edit: false when none waits or one is being taken.
    bool startTakingEdit();
    // The lit key halves become the current level (not at level "OFF"); the
    // increments follow.
    void takeEditedLevel(const LevelModel::Buttons &lit);
    // Whether the current level takes the edit: level "OFF" keeps no list of
    // its own, its edit stays pending.
    bool levelTakesEdit() const;
    // Ends taking the edit; true when the level pop-up is to open now.
    bool finishTakingEdit();

    // ---- the level pop-up --------------------------------------------------------------
    // The pop-up's titles were made for another level list (or never).
    bool titlesOutdated() const;
    // The titles now show the current level list.
    void titlesShown();
    // The pop-up opens after the next edit is taken (the restore of the factory levels).
    void requestLevelMenuOpen() { levelMenuOpenRequested_ = true; }
    bool levelMenuOpenRequested() const { return levelMenuOpenRequested_; }

    // ---- a level change outside customise mode ----------------------------------------
    // The level was changed while typing: the customise mode is passed
    // through straight to the next line.
    void markLevelChanged() { levelChanged_ = true; }
    bool levelChanged() const { return levelChanged_; }
    void clearLevelChanged() { levelChanged_ = false; }

    // ---- the training set ---------------------------------------------------------------
    // The keys the lines are drawn from, Space first.
    const LevelModel::TrainingSet &trainingSet() const { return trainingSet_; }
    void setTrainingSet(const LevelModel::TrainingSet &set) { trainingSet_ = set; }
    // Space alone (a text adds its keys as it goes).
    void resetTrainingSet() { trainingSet_ = LevelModel::TrainingSet(); }

private:
    // Level "OFF" as the save is to write it (see levelOff()).
    Level levelOffToSave() const;

    const Settings &settings_;
    SettingsChanges &settingsChanges_;
    const Views &views_;
    Levels defaultLevels_;
    Level levelOff_;
    Levels increments_;
    Level copiedLevel_;
    bool hasCopiedLevel_ = false;
    QPointer<Timer> copyBlinker_;
    int levelInc_ = 0;
    int ruleInc_ = 0;
    bool incLevel_ = false;
    bool edited_ = false;
    bool takingEdit_ = false;
    bool levelMenuOpenRequested_ = false;
    bool levelChanged_ = false;
    Levels titledLevels_;
    bool titledLevelsKnown_ = false;
    LevelModel::TrainingSet trainingSet_;
};

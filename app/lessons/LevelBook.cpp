#include "app/lessons/LevelBook.h"

#include "platform/Timer.h"
#include "app/settings/SettingsChanges.h"

LevelBook::LevelBook(SettingsChanges &settingsChanges)
    : settings_(settingsChanges.settings()), settingsChanges_(settingsChanges), increments_(TrainingLevels::levelCount)
{
    settingsChanges_.set(Setting::currentLevels, TrainingLevels::factoryLevels());
    defaultLevels_ = settings_.currentLevels;   // QList copies on write: the two never share a change
    levelOff_ = settings_.currentLevels.value(0);
}

Levels LevelBook::ownLevels() const
{
    Levels levels = settings_.currentLevels;
    if (!levels.isEmpty())
        levels[0] = levelOff_;
    return levels;
}

Level LevelBook::ownLevel(int level) const
{
    return level == 0 ? levelOff_ : settings_.currentLevels.value(level);
}

void LevelBook::countIncrements()
{
    increments_ = LevelModel::increments(settings_.currentLevels);
}

void LevelBook::restoreDefaultLevels(const std::function<bool(int)> &typable)
{
    Levels levels = ownLevels();
    LevelModel::restoreDefaultLevels(levels, defaultLevels_, typable);
    settingsChanges_.set(Setting::currentLevels, levels);
    countIncrements();
    requestLevelMenuOpen();
}

void LevelBook::copyLevel()
{
    copiedLevel_ = LevelModel::levelCopy(ownLevels(), settings_.level);
    hasCopiedLevel_ = true;
}

void LevelBook::pasteLevel()
{
    Levels levels = ownLevels();
    LevelModel::levelPaste(levels, settings_.level, copiedLevel_);
    settingsChanges_.set(Setting::currentLevels, levels);
}

void LevelBook::restartCounting()
{
    setCounting(0, 0, false);
}

void LevelBook::setCounting(int levelInc, int ruleInc, bool incLevel)
{
    levelInc_ = levelInc;
    ruleInc_ = ruleInc;
    incLevel_ = incLevel;
}

LevelRules::Decision LevelBook::applyRules(int mistakes, int speed)
{
    LevelRules::LevelState state{settings_.level, levelInc_, ruleInc_, incLevel_};
    const LevelRules::Rules rules{settings_.rule1, settings_.rule2, settings_.rule3, settings_.rule4, settings_.rule5};
    const LevelRules::Decision decision = LevelRules::apply(state, rules, mistakes, speed);
    setCounting(state.levelInc, state.ruleInc, state.incLevel);
    return decision;
}

bool LevelBook::startTakingEdit()
{
    if (takingEdit_ || !edited_)
        return false;
    takingEdit_ = true;
    return true;
}

bool LevelBook::levelTakesEdit() const
{
    return settings_.level != 0 && settings_.level < settings_.currentLevels.size();
}

void LevelBook::takeEditedLevel(const LevelModel::Buttons &lit)
{
    if (!levelTakesEdit())
        return;
    edited_ = false;
    Levels levels = ownLevels();
    levels[settings_.level] = LevelModel::levelFromButtons(lit);
    settingsChanges_.set(Setting::currentLevels, levels);
    countIncrements();
}

bool LevelBook::finishTakingEdit()
{
    takingEdit_ = false;
    const bool open = levelMenuOpenRequested_;
    levelMenuOpenRequested_ = false;
    return open;
}

// Level "OFF" has no title: the keys lit at level "OFF" leave the titles as they are.
bool LevelBook::titlesOutdated() const
{
    return !titledLevelsKnown_ || titledLevels_ != ownLevels();
}

void LevelBook::titlesShown()
{
    titledLevels_ = ownLevels();
    titledLevelsKnown_ = true;
}

void LevelBook::stopCopyBlink()
{
    if (copyBlinker_)
        copyBlinker_->invalidate();
}

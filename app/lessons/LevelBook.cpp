#include "app/lessons/LevelBook.h"

#include "platform/Timer.h"
#include "settings/Settings.h"

LevelBook::LevelBook(Settings &settings)
    : settings_(settings),
      increments_(TrainingLevels::levelCount)
{
    settings_.currentLevels = TrainingLevels::factoryLevels();
    defaultLevels_ = settings_.currentLevels;   // QList copies on write: the two never share a change
}

void LevelBook::countIncrements()
{
    increments_ = LevelModel::increments(settings_.currentLevels);
}

void LevelBook::restoreDefaultLevels(const std::function<bool(int)> &typable)
{
    LevelModel::restoreDefaultLevels(settings_.currentLevels, defaultLevels_, typable);
    countIncrements();
    requestLevelMenuOpen();
}

void LevelBook::copyLevel()
{
    copiedLevel_ = LevelModel::levelCopy(settings_.currentLevels, settings_.level);
    hasCopiedLevel_ = true;
}

void LevelBook::pasteLevel()
{
    LevelModel::levelPaste(settings_.currentLevels, settings_.level, copiedLevel_);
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
    settings_.currentLevels[settings_.level] = LevelModel::levelFromButtons(lit);
    countIncrements();
}

bool LevelBook::finishTakingEdit()
{
    takingEdit_ = false;
    const bool open = levelMenuOpenRequested_;
    levelMenuOpenRequested_ = false;
    return open;
}

bool LevelBook::titlesOutdated() const
{
    return !titledLevelsKnown_ || titledLevels_ != settings_.currentLevels;
}

void LevelBook::titlesShown()
{
    titledLevels_ = settings_.currentLevels;
    titledLevelsKnown_ = true;
}

void LevelBook::stopCopyBlink()
{
    if (copyBlinker_)
        copyBlinker_->invalidate();
}

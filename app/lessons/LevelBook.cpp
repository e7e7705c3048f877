#include "app/lessons/LevelBook.h"

#include "platform/Timer.h"
#include "app/settings/SettingsChanges.h"
#include "app/views/DrawerView.h"
#include "app/views/Views.h"
#include "keyboard/KeyboardGeometry.h"

LevelBook::LevelBook(SettingsChanges &settingsChanges, const Views &views)
    : settings_(settingsChanges.settings()), settingsChanges_(settingsChanges), views_(views),
      increments_(TrainingLevels::levelCount)
{
    // QList copies on write: the factory levels and the settings' never share a change.
    defaultLevels_ = TrainingLevels::factoryLevels();
    setLevels(defaultLevels_);
}

void LevelBook::setLevels(const Levels &levels)
{
    levelOff_ = levels.value(0);
    Levels shown = levels;
    if (!shown.isEmpty())
        shown[0] = levelOffToSave();
    settingsChanges_.set(Setting::currentLevels, shown);
}

void LevelBook::takeLoadedLevels()
{
    levelOff_ = settings_.currentLevels.value(0);
    showLevelOff();
}

void LevelBook::takeSavedLevels()
{
    levelOff_ = settings_.currentLevels.value(0);
}

Level LevelBook::levelOffToSave() const
{
    const DrawerView *drawer = views_.drawer;
    if (settings_.level != 0 || !drawer || drawer->customisationKeyCount() != LevelModel::buttonCount)
        return levelOff_;
    LevelModel::Buttons lit{};
    for (int b = 0; b < LevelModel::buttonCount; ++b)
        lit[size_t(b)] = KeyboardGeometry::isKeyHalf(b) && drawer->keySelected(b);
    return LevelModel::levelFromButtons(lit);
}

void LevelBook::showLevelOff()
{
    if (settings_.currentLevels.isEmpty())
        return;
    const Level shown = levelOffToSave();
    // Lighting keys is frequent (every line of a text): the list is set only when it changes.
    if (settings_.currentLevels.front() == shown)
        return;
    Levels levels = settings_.currentLevels;
    levels[0] = shown;
    settingsChanges_.set(Setting::currentLevels, levels);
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
    setLevels(levels);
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
    setLevels(levels);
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
    setLevels(levels);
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

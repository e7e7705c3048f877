#include "exercises/LevelModel.h"

namespace LevelModel {

int keystrokeCode(int entry)
{
    return entry < shiftedEntryOffset ? entry : ((entry - shiftedEntryOffset) | shiftFlag);
}

int entryOfKeystrokeCode(int code)
{
    return (code & shiftFlag) ? (code & ~shiftFlag) + shiftedEntryOffset : code;
}

int slotOfEntry(int entry)
{
    // k + 70 → k + 51, the Shift plane.
    return entry < shiftedEntryOffset ? entry : entry - (shiftedEntryOffset - keyCount);
}

Level increment(const Level &level, const Level &below)
{
    const Level belowKeys = below.mid(1);
    Level added;
    for (qsizetype k = 1; k < level.size(); ++k)
        if (!belowKeys.contains(level[k]))
            added.append(level[k]);
    return added;
}

Levels increments(const Levels &levels)
{
    Levels result(levelCount);
    for (int L = 1; L < levelCount && L < levels.size(); ++L)
        result[L] = increment(levels[L], L == 1 ? Level{} : levels[L - 1]);
    return result;
}

void removeUntypableEntries(Levels &levels, const HasCharacter &hasCharacter)
{
    for (Level &level : levels)
        level = typableLevel(level, hasCharacter);
}

Level typableLevel(const Level &level, const HasCharacter &hasCharacter)
{
    Level kept = level;
    for (qsizetype k = kept.size() - 1; k >= 1; --k)
        if (!hasCharacter(slotOfEntry(kept[k])))
            kept.removeAt(k);
    return kept;
}

Level typableEntries(const Level &entries, const HasCharacter &hasCharacter)
{
    Level kept;
    for (int entry : entries)
        if (hasCharacter(slotOfEntry(entry)))
            kept.append(entry);
    return kept;
}

void keepUntypableEntries(Buttons &lit, const Level &level, const HasCharacter &hasCharacter)
{
    for (qsizetype k = 1; k < level.size(); ++k)
        if (level[k] >= 0 && level[k] < buttonCount && !hasCharacter(slotOfEntry(level[k])))
            lit[size_t(level[k])] = true;
}

void removeIsoKey(Levels &levels)
{
    for (Level &level : levels)
        for (qsizetype k = level.size() - 1; k >= 1; --k)
            if (level[k] == isoKey || level[k] == isoKey + shiftedEntryOffset)
                level.removeAt(k);
}

void cleanLevelsForKeyboard(Levels &levels, uint32_t keyboardType)
{
    if (keyboardType == KeyboardType::ansi)
        removeIsoKey(levels);
}

void restoreDefaultLevels(Levels &currentLevels, const Levels &defaultLevels,
                          const HasCharacter &hasCharacter)
{
    currentLevels.resize(levelCount);
    for (int L = 0; L < levelCount; ++L)
        currentLevels[L] = defaultLevels.value(L);
    removeUntypableEntries(currentLevels, hasCharacter);
}

Level levelCopy(const Levels &currentLevels, int theLevel)
{
    return currentLevels.value(theLevel);
}

bool levelPaste(Levels &currentLevels, int theLevel, const Level &pasteboard)
{
    if (theLevel < 0 || theLevel >= currentLevels.size() || pasteboard.isEmpty())
        return false;
    currentLevels[theLevel] = pasteboard;
    return true;
}

Buttons buttonsOfLevel(const Level &level)
{
    Buttons lit{};
    for (int entry : level)
        if (entry >= 0 && entry < buttonCount)
            lit[entry] = true;
    return lit;
}

Buttons buttonsForLevelChange(const Level &level, uint32_t keyboardType)
{
    Buttons lit = buttonsOfLevel(level);
    if (keyboardType == KeyboardType::ansi)
        lit[isoKey] = lit[isoKey + shiftedEntryOffset] = false;
    if (keyboardType == KeyboardType::ansi || keyboardType == KeyboardType::iso || keyboardType == KeyboardType::jis)
        for (int key : {returnKey, tabKey, spaceKey})
            lit[key] = lit[key + shiftedEntryOffset] = false;
    return lit;
}

Level levelFromButtons(const Buttons &lit)
{
    Level level{spaceKey};
    for (int k = 0; k < keyCount; ++k)
        if (lit[k] && k != spaceKey)
            level.append(k);
    for (int k = 0; k < keyCount; ++k)
        if (lit[k + shiftedEntryOffset] && k != spaceKey)
            level.append(k + shiftedEntryOffset);
    return level;
}

bool TrainingSet::append(int code)
{
    if (top < 1 || top >= capacity)
        return false;
    select[top] = int16_t(code);
    ++top;
    return true;
}

void TrainingSet::addKeyZeroIfOnlySpace()
{
    if (top == 1) {
        select[1] = 0;
        top = 2;
    }
}

bool TrainingSet::contains(int code) const
{
    for (int j = 0; j < top; ++j)
        if (select[j] == code)
            return true;
    return false;
}

QList<int> TrainingSet::codes() const
{
    QList<int> result;
    for (int j = 0; j < top; ++j)
        result.append(select[j]);
    return result;
}

TrainingSet trainingSetFromLevel(const Level &level)
{
    TrainingSet set;
    for (qsizetype j = 1; j < level.size(); ++j)
        if (level[j] != spaceKey)
            set.append(keystrokeCode(level[j]));
    return set;
}

TrainingSet trainingSetFromButtons(const Buttons &lit, bool drop)
{
    TrainingSet set;
    for (int k = 0; k < keyCount; ++k)
        if (lit[k] && k != spaceKey)
            set.append(k);
    for (int k = 0; k < keyCount; ++k)
        if (lit[k + shiftedEntryOffset] && k != spaceKey)
            set.append(k | shiftFlag);
    if (!drop)
        set.addKeyZeroIfOnlySpace();
    return set;
}

Buttons buttonsOfTrainingSet(const TrainingSet &set)
{
    Buttons lit{};
    for (int j = 1; j < set.top; ++j) {
        const int entry = entryOfKeystrokeCode(set.select[j]);
        if (entry >= 0 && entry < buttonCount)
            lit[entry] = true;
    }
    return lit;
}

LevelCommandResult levelCommand(LevelCommand command, int theLevel)
{
    LevelCommandResult result;
    switch (command) {
    case LevelCommand::First:
        result.target = 1;
        result.refused = theLevel == 1;
        break;
    case LevelCommand::Last:
        result.target = topLevel;
        result.refused = theLevel == topLevel;
        break;
    case LevelCommand::Next:
        result.target = theLevel + 1;
        result.refused = result.wrongSound = theLevel >= topLevel;
        break;
    case LevelCommand::Previous:
        result.target = theLevel - 1;
        result.refused = result.wrongSound = theLevel <= 1;
        break;
    case LevelCommand::Off:
        result.target = 0;
        result.refused = theLevel == 0;
        break;
    }
    if (result.refused)
        result.target = theLevel;
    return result;
}

RuleFourPopup applyRuleFourConstraint(int theRule_1, int theRule_4, const QList<int> &rule4Tags,
                                      const QList<bool> &rule4Enabled)
{
    RuleFourPopup popup;
    popup.theRule_1 = theRule_1;
    popup.theRule_4 = theRule_4;
    popup.enabled = rule4Enabled;
    popup.enabled.resize(rule4Tags.size(), true);
    popup.changed = true;

    qsizetype i = 0;
    while (i < rule4Tags.size() && rule4Tags[i] < theRule_1)
        popup.enabled[i++] = false;
    const qsizetype selected = rule4Tags.indexOf(theRule_4);
    if (i == rule4Tags.size()) {
        // No item reaches rule 1: rule 4 still may not stay below it.
        if (popup.theRule_4 < theRule_1)
            popup.theRule_4 = theRule_1;
        popup.selectedIndex = int(rule4Tags.indexOf(popup.theRule_4));
    } else if (i > selected) {
        // Rule 4 rises to the smallest value allowed.
        popup.theRule_4 = rule4Tags[i];
        popup.selectedIndex = int(i);
    } else {
        // Give back the items an earlier, higher rule 1 had disabled.
        for (qsizetype k = i; k < selected; ++k)
            popup.enabled[k] = true;
        popup.selectedIndex = int(selected);
    }
    return popup;
}

RuleFourPopup changeLinesBeforeMovingUp(int chosenTag, int theRule_1, int theRule_4,
                              const QList<int> &rule4Tags, const QList<bool> &rule4Enabled)
{
    if (chosenTag == theRule_1) {
        RuleFourPopup unchanged;
        unchanged.theRule_1 = theRule_1;
        unchanged.theRule_4 = theRule_4;
        unchanged.enabled = rule4Enabled;
        unchanged.selectedIndex = int(rule4Tags.indexOf(theRule_4));
        unchanged.changed = false;
        return unchanged;
    }
    return applyRuleFourConstraint(chosenTag, theRule_4, rule4Tags, rule4Enabled);
}

}

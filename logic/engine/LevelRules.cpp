#include "engine/LevelRules.h"

namespace LevelRules {

int terminatorOf(int returnTerminator)
{
    return returnTerminator == 1 || returnTerminator == 2 ? returnTerminator : 0;
}

int terminatorKey(int returnTerminator)
{
    switch (terminatorOf(returnTerminator)) {
    case 1:
        return returnKey;
    case 2:
        return tabKey;
    default:
        return spaceKey;
    }
}

bool isRightTerminator(int keyval, int returnTerminator)
{
    return keyval == terminatorKey(returnTerminator);
}

std::array<int16_t, 3> terminatorBlinkButtons(int returnTerminator)
{
    switch (terminatorOf(returnTerminator)) {
    case 1:
        return {54, 64, 65};
    case 2:
        return {55, 36, 36};
    default:
        return {68, 69, 53};
    }
}

Decision apply(LevelState &state, const Rules &rules, int32_t brownString, int32_t speed)
{
    Decision d;
    d.newLevel = state.theLevel;
    if (state.theLevel < 1 || state.theLevel > topLevel)
        return d;
    d.rulesApplied = true;
    state.incLevel = true;
    state.levelInc += 1;
    if (brownString <= rules.theRule_2)
        state.ruleInc += 1;
    else
        state.ruleInc = 0;

    if (state.levelInc >= rules.theRule_1 && state.ruleInc >= rules.theRule_3 && speed >= rules.theRule_5) {
        state.levelInc = 0;
        state.ruleInc = 0;
        if (state.theLevel == topLevel) {
            d.promotedAtTop = true;   // there is no level above: the next line at level 30
            return d;
        }
        d.change = LevelChange::Up;
        d.newLevel = state.theLevel + 1;
        return d;
    }
    if (state.theLevel != 1 && state.levelInc >= rules.theRule_4) {
        state.levelInc = 0;
        state.ruleInc = 0;
        d.change = LevelChange::Down;
        d.newLevel = state.theLevel - 1;
        return d;
    }
    return d;
}

}

#pragma once
// The end of a line: the line terminator and the five level-advance rules,
// as plain functions of the level state, the finished line and the rule
// settings.

#include <array>
#include <cstdint>

namespace LevelRules {

inline constexpr int spaceKey = 49;
inline constexpr int returnKey = 36;
inline constexpr int tabKey = 48;
inline constexpr int topLevel = 30;

// The terminator setting ("StringTerminator") as used: 0 Space, 1 Return,
// 2 Tab; any other stored value acts as 0.
int terminatorOf(int returnTerminator);
// The key code of the terminator: 49, 36 or 48.
int terminatorKey(int returnTerminator);
// Whether `keyval` closes the line.  Modifiers are not looked at: Shift with
// Space is a Space.
bool isRightTerminator(int keyval, int returnTerminator);
// The visual-keyboard buttons that blink on a wrong terminator: Space 68, 69,
// 53; Return 54, 64, 65; Tab 55, 36, 36 (36 fills unused slots).
std::array<int16_t, 3> terminatorBlinkButtons(int returnTerminator);

// The rule settings: "IncMin", "MistakeMax", "Rule_3", "Rule_4", "Rule_5".
struct Rules {
    int32_t theRule_1 = 5;    // least lines at a level before a promotion
    int32_t theRule_2 = 1;    // most mistakes of a good line
    int32_t theRule_3 = 3;    // good lines in a row for a promotion
    int32_t theRule_4 = 10;   // lines at a level after which the level goes down
    int32_t theRule_5 = 0;    // least speed (characters per minute) for a promotion
};

// The level state that the rules read and write.
struct LevelState {
    int32_t theLevel = 4;     // 0 "OFF", 1..30
    int32_t levelInc = 0;     // lines finished at this level
    int32_t ruleInc = 0;      // consecutive good lines at this level
    bool incLevel = false;    // a line of this level has been finished
};

enum class LevelChange {
    None,   // the next line at the same level ("startNextLine")
    Up,     // select newLevel (theLevel + 1) and send changeLevel:
    Down,   // select newLevel (theLevel − 1) and send changeLevel:
};

struct Decision {
    LevelChange change = LevelChange::None;
    int32_t newLevel = 0;          // the level to select (theLevel when None)
    bool rulesApplied = false;     // false at level 0 ("OFF"): nothing was touched
    bool promotedAtTop = false;    // a promotion at level 30: counters reset, level kept
    bool operator==(const Decision &) const = default;
};

// Applies the rules after the right terminator of a line that had
// `brownString` mistakes and the speed `speed`.  At level 0 (and outside
// 1..30) nothing changes.  Otherwise incLevel is set, levelInc grows, ruleInc
// grows for a good line (at most theRule_2 mistakes) or drops to 0; the
// promotion is tested first (levelInc ≥ rule 1, ruleInc ≥ rule 3, speed ≥
// rule 5), then the demotion (not at level 1, levelInc ≥ rule 4); either one
// resets levelInc and ruleInc.  A promotion at level 30 keeps level 30 and
// goes on with the next line.  theLevel itself is left to the level change.
Decision apply(LevelState &state, const Rules &rules, int32_t brownString, int32_t speed);

}

#pragma once
// The level model: what a level entry means as a keystroke, the keys each
// level adds to the one below, cleaning the levels of keys the current layout
// cannot type, restoring the factory levels, copying and pasting one level,
// the training set that level-mode lines are drawn from, the bounds of the
// level commands, and the constraint between the first and the fourth
// level-advance rule.  Plain data in, plain data out; no window involved.
//
// Level entry: k (0..50) for key k alone, k + 70 (70..120) for key k with
// Shift; it is also the index of the key's button on the customisation
// keyboard.  Keystroke code: k, or k | 0x200 with Shift.  Layout-map slot and
// mistake-weight index: k, or k + 51 with Shift.

#include "exercises/TrainingLevels.h"
#include "keyboard/KeyboardTypeCodes.h"

#include <QList>

#include <array>
#include <cstdint>
#include <functional>

namespace LevelModel {

constexpr int spaceKey = TrainingLevels::spaceKey;                  // 49
constexpr int returnKey = 36;
constexpr int tabKey = 48;
constexpr int isoKey = 10;
constexpr int shiftFlag = 0x200;
constexpr int shiftedEntryOffset = TrainingLevels::shiftedOffset;   // 70
constexpr int keyCount = 51;                                        // key codes 0..50
constexpr int slotCount = 102;                                      // plain and Shift planes
constexpr int buttonCount = 121;                                    // customisation keyboard 0..120
constexpr int levelCount = TrainingLevels::levelCount;              // 31, level 0 is "OFF"
constexpr int topLevel = levelCount - 1;                            // 30

// The lit (enabled) state of the customisation keyboard's display buttons.
using Buttons = std::array<bool, buttonCount>;

// ---- conversions ------------------------------------------------------------

// Level entry → keystroke code: entry < 70 → entry; else (entry − 70) | 0x200.
int keystrokeCode(int entry);
// Plain or Shift keystroke code → level entry (= customisation button index).
int entryOfKeystrokeCode(int code);
// Level entry → slot of the layout character map and index of the mistake weights.
int slotOfEntry(int entry);

// ---- levels -------------------------------------------------------------------

// The entries of `level` from index 1 on that are not among the entries of
// `below` from index 1 on, in `level`'s order.  For level 1 pass an empty
// `below` (all of level 1 from index 1 on is new).
Level increment(const Level &level, const Level &below);
// `increments` for a set of levels: index 0 empty, index L what level L adds to L − 1.
Levels increments(const Levels &levels);

// Answers whether the current layout gives a character at a layout-map slot
// (letU[slot] != 0).
using HasCharacter = std::function<bool(int slot)>;

// Removes, from every level and walking each from its last entry down to
// index 1, every entry whose slot has no character.  Index 0 (Space) stays.
void removeUntypableEntries(Levels &levels, const HasCharacter &hasCharacter);
// The level as the current layout practises it: without the entries from
// index 1 on whose slot has no character (the stored level keeps them, for
// the layout that types them).
Level typableLevel(const Level &level, const HasCharacter &hasCharacter);
// The entries whose slot has a character, all of them looked at (a list of
// new keys, say).
Level typableEntries(const Level &entries, const HasCharacter &hasCharacter);
// Lights the buttons of the entries of `level` (from index 1 on) whose slot
// has no character: the customisation keyboard cannot show them lit, and an
// edit of the level made on it keeps them.
void keepUntypableEntries(Buttons &lit, const Level &level, const HasCharacter &hasCharacter);
// Removes the ISO key (entries 10 and 80) from every level, from index 1 on
// (index 0, Space, stays as in removeUntypableEntries).
void removeIsoKey(Levels &levels);
// The cleaning of the levels for the keyboard in use: an ANSI keyboard lacks
// the ISO key (removeIsoKey); every other type keeps the levels as they are.
void cleanLevelsForKeyboard(Levels &levels, uint32_t keyboardType);
// `restoreDefaultLevels:` without its controls: every current level takes the
// contents of its factory level and is cleaned of untypable entries.  The
// caller rebuilds `increments` afterwards.
void restoreDefaultLevels(Levels &currentLevels, const Levels &defaultLevels,
                          const HasCharacter &hasCharacter);

// `levelCopy:`: the copy buffer's new contents.
Level levelCopy(const Levels &currentLevels, int theLevel);
// `levelPaste:`: the level takes the contents of the copy buffer.  Refused
// (false, nothing changed) for a level outside 0..30 or an empty buffer.
bool levelPaste(Levels &currentLevels, int theLevel, const Level &pasteboard);

// ---- customisation keyboard ----------------------------------------------------

// The buttons lit for every entry of a level, Space included (`blinkCopy:`).
Buttons buttonsOfLevel(const Level &level);
// The buttons `changeLevel:` lights for a level: those of its entries, less the
// ISO key on ANSI, less Return, Tab and Space and their Shift halves on ANSI,
// ISO and JIS keyboards.
Buttons buttonsForLevelChange(const Level &level, uint32_t keyboardType);
// The level written back from the customisation keyboard: Space, then one
// entry per lit button in ascending index; the Space halves (49 and 119) are
// never written, Space stays the level's first entry only.
Level levelFromButtons(const Buttons &lit);

// ---- training set --------------------------------------------------------------

// The keys level-mode lines are drawn from: select[0] = 49 (Space), then
// keystroke codes k or k | 0x200.  `top` counts the used entries, select[0]
// included; it is at least 1.
struct TrainingSet {
    static constexpr int capacity = 102;
    std::array<int16_t, capacity> select{};
    int16_t top = 1;

    TrainingSet() { select[0] = spaceKey; }

    // Appends a keystroke code; false (nothing done) when the set is full.
    bool append(int code);
    // A set of Space alone gets key code 0 as select[1] (top becomes 2).
    void addKeyZeroIfOnlySpace();
    bool contains(int code) const;
    QList<int> codes() const;   // select[0..top)
};

// From a level list: select[j] = keystroke code of entry j.  Space is taken in
// only as select[0]; a second Space in the list (possible after a level copy)
// is skipped, so that the draw never meets a set of Spaces only.
TrainingSet trainingSetFromLevel(const Level &level);
// From the customisation keyboard (as the customise mode leaves): the lit plain keys 0..50,
// then the lit Shift keys, both Space halves (buttons 49 and 119) skipped for
// the same reason; a set left with Space alone gets key 0 unless an imported
// text is in use (`drop`).
TrainingSet trainingSetFromButtons(const Buttons &lit, bool drop);
// The customisation buttons of select[1..top): the keys selected for drawing.
Buttons buttonsOfTrainingSet(const TrainingSet &set);

// ---- level commands ------------------------------------------------------------

enum class LevelCommand { First, Last, Next, Previous, Off };

struct LevelCommandResult {
    bool refused = false;     // nothing changes; the controls are given back
    bool wrongSound = false;  // a refused next or previous plays the wrong sound
    int target = 0;           // the level to select when not refused
};

LevelCommandResult levelCommand(LevelCommand command, int theLevel);

// ---- level-advance rules ------------------------------------------------------------

// The rule-4 pop-up after rule 1 changed: every item tagged below rule 1 is
// disabled and rule 4 is at least rule 1.
struct RuleFourPopup {
    int theRule_1 = 5;
    int theRule_4 = 10;
    QList<bool> enabled;     // one per item of the rule-4 pop-up
    int selectedIndex = -1;  // the item tagged theRule_4 (-1: none has that tag)
    bool changed = false;    // false: the chosen rule-1 value was the current one
};

// Applies the constraint for rule 1 = `theRule_1` to a rule-4 pop-up with the
// given item tags (ascending) and enabled states.  Used at start-up.
RuleFourPopup applyRuleFourConstraint(int theRule_1, int theRule_4, const QList<int> &rule4Tags,
                                      const QList<bool> &rule4Enabled);
// A change of the lines at a level before moving up (rule 1) to the item
// tagged `chosenTag`: nothing changes when it equals the current rule 1; else
// the constraint is applied.
RuleFourPopup changeLinesBeforeMovingUp(int chosenTag, int theRule_1, int theRule_4,
                                        const QList<int> &rule4Tags, const QList<bool> &rule4Enabled);

}

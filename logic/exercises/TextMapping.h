#pragma once
// How a character of an imported text is typed on the current layout: as a
// Space (blanks and control characters), by the plain or Shift key that
// produces it, by a dead key followed by a base key (an accented letter, found
// through its canonical decomposition), by an Option key, by a dead key on an
// Option plane, or, when the layout cannot produce it at all, by the joker
// key.  Typographic quotes may be typed as straight ones.
//
// The plain and Shift keys a text needs join the training set, so that the
// level lines after the text train them.  Plain data in, plain data out.

#include <QList>
#include <QString>

#include <cstdint>

#include "exercises/LevelModel.h"

class LayoutMap;

namespace TextMapping {

constexpr int shiftCode = 0x200;
constexpr int optionCode = 0x800;
constexpr int shiftOptionCode = 0xA00;

// The key that stands in for characters the layout cannot produce: chosen
// once per layout, at the first such character (the "?" key, else the
// Arabic question mark's, else the "-" key, else Space).
struct Joker {
    bool joker = false;      // chosen for the current layout
    int32_t jokerK = 49;     // its keystroke code
};

// The keystrokes of one character.
struct Keystrokes {
    int deadKey = 0;       // the dead-key stroke before `code` (a positive code); 0: none
    int code = 49;         // the keystroke that types the character (for a composition: its base key)
    QString shown;         // a composition shows the text's own character; empty otherwise
    bool lost = false;     // the layout cannot produce the character: `code` is the joker key

    bool composed() const { return deadKey != 0; }
    bool operator==(const Keystrokes &) const = default;
};

// The keystroke code of a layout-map slot 0..203: k, k + 0x200 (Shift),
// k + 0x800 (Option), k + 0xA00 (Shift with Option).
int codeOfSlot(int slot);

// The quote rule: with `resmart`, U+201C and U+201D become '"' and U+2019 '\''.
char16_t straightened(char16_t c, bool resmart);

// A blank: every character up to U+0020, U+2028 and U+00A0.  Typed as Space.
bool isBlank(char16_t c);

// The characters a dead key of the first combining mark of `decomposition`
// shows on its key (the decomposition of three units U+0308 U+0301 after its
// letter has its own).  Empty for any other decomposition.
QList<char16_t> deadKeyCandidates(const QString &decomposition);

// Maps one UTF-16 unit of the text.  New plain and Shift codes (and the
// joker key when it is chosen) join `set`.  A dead key on key code 0 without
// modifiers is never used for a composition: its stroke, stored negative,
// could not be told from the plain key.
Keystrokes map(char16_t c, const LayoutMap &layout, bool resmart, Joker &joker, LevelModel::TrainingSet &set);

}

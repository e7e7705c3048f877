#pragma once
// Key guidance on the visual keyboard, as data: which buttons show which
// finger digit for the keystroke to type, the marks on the modifier that the
// other hand presses, the buttons a wrong keystroke disables for a moment
// (`blinkButton`), and where the pointers above and below the typing line go.
//
// The labels of the 71 buttons live in a LabelState that the finger guide keeps
// and the widget layer copies onto the buttons.  A button whose physical key
// is held shows the bullet; a label meant for it waits in its alternate title
// and shows when the key is released (the held-key rule).

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "keyboard/KeyboardGeometry.h"

namespace KeyGuidance {

inline constexpr int buttonCount = KeyboardGeometry::buttonCount;   // 71
inline constexpr int smallSize = KeyboardGeometry::smallTitleSize;  // 14: resting digits
inline constexpr int largeSize = KeyboardGeometry::largeTitleSize;  // 30: the hint
inline constexpr int unusedBlink = KeyboardGeometry::alwaysHiddenButton;   // 36

inline constexpr int spaceCode = 0x31;
inline constexpr int deleteCode = 0x33;

// The label a held key's button shows.
QString bullet();

// One button's label: its title in "Lucida Grande Bold" at titleSize, the
// label waiting for the key's release, and whether that one is the large one
// (`buttonFont`).
struct ButtonLabel {
    QString title;
    QString alternateTitle;
    int titleSize = smallSize;
    bool buttonFont = false;

    bool held() const { return title == bullet(); }
    bool operator==(const ButtonLabel &) const = default;
};

using FingerTable = std::array<int16_t, KeyboardGeometry::keyCodeCount>;

struct LabelState {
    std::array<ButtonLabel, buttonCount> buttons;
    // [0] the key, [1] the modifier, [2] a second modifier; 36 where unused.
    std::array<int16_t, 3> blinkButton{unusedBlink, unusedBlink, unusedBlink};

    bool operator==(const LabelState &) const = default;
};

// The keyboard as built: the resting digits on the home keys and "1" on the
// thumb marks, all small; every other label empty.
LabelState restingState();

// The held-key rule: a button that is not held gets `text` as its title (in
// the large font when `large`); a held one gets it as its alternate title
// (and, when `large`, its buttonFont flag set).  A small label leaves the
// font as it is.
void setLabel(LabelState &state, int button, const QString &text, bool large = false);
// Clearing a label is setting the empty label.
inline void clearLabel(LabelState &state, int button) { setLabel(state, button, QString()); }

// The button(s) that show a key code while its key is held: Return 36 → 54,
// Tab 48 → 55, Delete 51 → 63, Space 49 → the thumb marks 68 and 69, other
// codes below 51 → their own button; none for other codes.
QList<int> buttonsOfKey(int keyCode);
// Key down while a line is typed (not with Command): the key's button keeps
// its label in the alternate title, records whether it was the large one, and
// shows the bullet.
void pressKey(LabelState &state, int keyCode);
// Key up: the button shows the label that waited, large when buttonFont is set.
void releaseKey(LabelState &state, int keyCode);

// The label reset after an advance: buttons 0..69 lose their labels (held
// keys: their waiting labels), then the home keys and thumb marks get their
// resting digits back, small (held keys: waiting, with buttonFont cleared).
void resetLabels(LabelState &state);

// The Delete hint after a wrong keystroke under Accuracy: the label reset
// without the ; key's digit, "5" on the Delete key (small label: its font
// stays) and blinkButton {63, 36, 36}.  Every label by the held-key rule.
void deleteHint(LabelState &state);
// The erase stroke: the Delete key's label goes (held-key rule).
void eraseDeleteHint(LabelState &state);

// `guideKeystroke:` for keystroke code `code` (its absolute value is taken: a
// dead-key stroke is guided as its dead key).  `lostCharacter`: the character
// to type has a red background, so it is guided as Space.  `F` is the finger
// table of the keyboard in use.
void guideKeystroke(LabelState &state, int code, bool lostCharacter, const FingerTable &F);

// `placePointers:`: the x of a pointer of width `pointerWidth` for the centre
// of the character to type (from LineLayout::placeLine), 2 further right on a
// text line.  No value with a right-to-left layout: the pointers stay put.
std::optional<double> pointerX(double centre, double pointerWidth, bool textLine, bool rightToLeft);

}

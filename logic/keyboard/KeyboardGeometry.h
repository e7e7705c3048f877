#pragma once
// The geometry of the two on-screen keyboards, as plain data.
//
// The tables hold the ISO keyboard; the ANSI and JIS keyboards are derived
// from them by visualKeyboard() and customisationKeyboard(), which say for
// every button its frame, whether it is shown, its pushed state, its resting
// label, its tooltip and its action.  The widget layer only places buttons.
//
// Coordinates are pixels in the keyboard view's own space: the view is
// 685 x 275, the origin is its BOTTOM-LEFT corner and y grows upwards.  A frame
// (x, y, width, height) therefore has its bottom edge at y.  widgetRect()
// turns such a frame into Qt's top-left-origin rectangle.
//
// Fingers: positive for the left hand, negative for the right; magnitude 1
// thumb, 2 index, 3 middle, 4 ring, 5 little finger; 0 no finger.

#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>

#include "keyboard/KeyboardTypeCodes.h"

namespace KeyboardGeometry {

// ---- Keyboard types (codes in keyboard/KeyboardTypeCodes.h) ---------------

enum class Geometry { ISO, ANSI, JIS };

// KeyboardType::ansi and ::jis give their geometry; anything else (normally
// ::iso) the ISO one.
constexpr Geometry geometryOf(uint32_t keyboardType)
{
    return keyboardType == KeyboardType::ansi ? Geometry::ANSI
         : keyboardType == KeyboardType::jis  ? Geometry::JIS
                                              : Geometry::ISO;
}

// The four characters of a type code ("ANSI", "ISO ", "JIS ", "????").
QString typeName(uint32_t keyboardType);

// ---- Sizes and index scheme -------------------------------------------------

inline constexpr int viewWidth = 685;
inline constexpr int viewHeight = 275;
inline constexpr int keyHeight = 44;
inline constexpr int halfKeyHeight = 22;
inline constexpr int keyPitch = 43;

inline constexpr int keyCodeCount = 51;               // key codes 0..50
inline constexpr int buttonCount = 71;                // visual keyboard, 0..70
inline constexpr int customisationButtonCount = 121;  // customisation keyboard, 0..120
inline constexpr int shiftedOffset = 70;              // upper half of key k is 70 + k

// Bottom edges of the five key rows, top row first.
inline constexpr std::array<int, 5> rowBottoms = {197, 152, 107, 62, 17};

// Key codes without a finger; their buttons exist and are always hidden.
inline constexpr int returnKeyCode = 36;
inline constexpr int tabKeyCode = 48;
inline constexpr int spaceKeyCode = 49;
inline constexpr int deleteKeyCode = 51;
// A button that is never shown: fills unused blink slots.
inline constexpr int alwaysHiddenButton = returnKeyCode;

// The visual keyboard's own buttons (51..70); 51..69 also name the
// customisation keyboard's non-character keys.
enum OwnButton : int {
    LeftShift = 51,
    RightShift = 52,
    SpaceBar = 53,          // body only, never lit; key code 49 lights the thumb marks
    ReturnKey = 54,         // shows key code 36
    TabKey = 55,            // shows key code 48
    CapsLock = 56,
    LeftControl = 57,
    LeftOption = 58,
    LeftCommand = 59,
    RightCommand = 60,
    RightOption = 61,
    RightControl = 62,
    DeleteKey = 63,         // shows key code 51
    ReturnUpperPiece = 64,  // with 65 gives Return its ISO L shape
    ReturnJoiningPiece = 65,
    Eisu = 66,              // JIS only
    Kana = 67,              // JIS only
    LeftThumbMark = 68,     // shows key code 49, labelled "1"
    RightThumbMark = 69,
    KeyboardOverlay = 70,   // transparent, over everything, takes every click
};

// ---- The tables (ISO geometry) ----------------------------------------------

// Left edge, bottom edge and width of button i; every button is made 44 high.
inline constexpr std::array<int16_t, buttonCount> X = {
     87, 130, 173, 216, 302, 259, 109, 152, 195, 238,   //  0..9
     12, 281,  77, 120, 163, 206, 292, 249,  55,  98,   // 10..19
    141, 184, 270, 227, 528, 399, 313, 485, 356, 442,   // 20..29
    550, 421, 335, 507, 378, 464,   0, 431, 345, 517,   // 30..39
    388, 474, 560, 410, 496, 324, 367, 453, 204, 426,   // 40..49
     66,  12, 539, 195, 603,  12,  12,  12,  77, 130,   // 50..59
    474, 539, 592, 571, 593, 594, 204, 426, 260, 302,   // 60..69
     12};                                               // 70
inline constexpr std::array<int16_t, buttonCount> Y = {
    107, 107, 107, 107, 107, 107,  62,  62,  62,  62,
    197,  62, 152, 152, 152, 152, 152, 152, 197, 197,
    197, 197, 197, 197, 197, 197, 197, 197, 197, 197,
    152, 152, 152, 152, 152, 152,   0, 107, 107, 107,
    107, 107, 107,  62,  62,  62,  62,  62,   0,   0,
     62,  62,  62,  17, 107, 152, 107,  17,  17,  17,
     17,  17,  17, 197, 152, 153,  17,  17,  18,  18,
     17};
inline constexpr std::array<int16_t, buttonCount> W = {
     42,  42,  42,  42,  42,  42,  42,  42,  42,  42,
     42,  42,  42,  42,  42,  42,  42,  42,  42,  42,
     42,  42,  42,  42,  42,  42,  42,  42,  42,  42,
     42,  42,  42,  42,  42,  42,  42,  42,  42,  42,
     42,  42,  42,  42,  42,  42,  42,  42,  42,  42,
     42,  53, 117, 278,  53,  64,  74,  64,  52,  64,
     64,  52,  64,  85,  11,  11,  54,  54,  42,  42,
    644};
// Initial pushed state: true exactly for the keys of the ring and index fingers.
inline constexpr std::array<bool, buttonCount> on = {
    0, 1, 0, 1, 1, 1, 0, 1, 0, 1,
    0, 1, 0, 1, 0, 1, 1, 1, 0, 0,
    1, 0, 1, 1, 0, 0, 1, 0, 1, 1,
    0, 1, 1, 0, 0, 0, 0, 1, 1, 0,
    0, 0, 0, 0, 0, 1, 1, 1, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0};

// The finger of each key code as built (ISO and ANSI).
inline constexpr std::array<int16_t, keyCodeCount> fingerTable = {
     5,  4,  3,  2, -2,  2,  5,  4,  3,  2,   //  0..9
     5,  2,  5,  4,  3,  2, -2,  2,  5,  5,   // 10..19
     4,  3,  2,  2, -5, -3, -2, -5, -2, -4,   // 20..29
    -5, -4, -2, -5, -3, -5,  0, -4, -2, -5,   // 30..39
    -3, -5, -5, -3, -5, -2, -2, -4,  0,  0,   // 40..49
     5};                                      // 50
// The finger of each key code for this run.  Only the keyboard construction
// writes it (setFingersForGeometry); everyone else reads it by key code.
inline std::array<int16_t, keyCodeCount> F = fingerTable;

// Home key of finger f at index f + 5.  The entries of f = -1, 0, 1 are 0 and
// must not be read (0 is also the key code of A).
inline constexpr std::array<int16_t, 11> fi = {41, 37, 40, 38, 0, 0, 0, 3, 2, 1, 0};

// The nine bars of the hand-separation line (ISO): left, bottom, width, height.
inline constexpr std::array<int16_t, 9> XR = {311, 290, 290, 290, 300, 300, 322, 300, 300};
inline constexpr std::array<int16_t, 9> YR = {195, 195, 150, 150, 105, 105, 60, 60, 15};
inline constexpr std::array<int16_t, 9> WR = {3, 24, 3, 13, 3, 25, 3, 25, 3};
inline constexpr std::array<int16_t, 9> HR = {48, 3, 48, 3, 48, 3, 48, 3, 48};

// The four bars of the Caps Lock frame (top, right, bottom, left), the same in
// every geometry.
inline constexpr std::array<int16_t, 4> Xcl = {10, 85, 10, 10};
inline constexpr std::array<int16_t, 4> Ycl = {150, 105, 105, 105};
inline constexpr std::array<int16_t, 4> Wcl = {78, 3, 78, 3};
inline constexpr std::array<int16_t, 4> Hcl = {3, 48, 3, 48};

// ---- Pure questions on the tables -------------------------------------------

// The finger of key code k (0..50) in a geometry: on JIS keys 10 (yen) and 50
// (underscore) belong to the right little finger.
constexpr int fingerOf(int keyCode, Geometry geometry)
{
    if (geometry == Geometry::JIS && (keyCode == 10 || keyCode == 50))
        return -5;
    return fingerTable[keyCode];
}

// The key code of the home key of finger f (f = 2..5 or -2..-5).
constexpr int homeKeyOf(int finger) { return fi[finger + 5]; }

// Makes F hold the fingers of this geometry: on JIS F[10] and F[50] become -5.
// The keyboard construction calls it once per run; any other geometry puts the
// table values back, so the call may be repeated.
void setFingersForGeometry(Geometry geometry);

// Customisation keyboard indices.
constexpr bool isKeyHalf(int index) { return (index >= 0 && index < keyCodeCount) || (index >= shiftedOffset && index < customisationButtonCount); }
constexpr bool isUpperHalf(int index) { return index >= shiftedOffset && index < customisationButtonCount; }
constexpr int keyCodeOfHalf(int index) { return isUpperHalf(index) ? index - shiftedOffset : index; }
constexpr int upperHalfOf(int keyCode) { return keyCode + shiftedOffset; }

// A frame of the keyboard view's bottom-left space as a top-left-origin
// rectangle of a 685 x 275 widget.
constexpr QRectF widgetRect(const QRectF &frame)
{
    return QRectF(frame.x(), viewHeight - frame.y() - frame.height(), frame.width(), frame.height());
}

// ---- Built keyboards ---------------------------------------------------------

// What a click on a button asks for (the visual keyboards hand it to the lessons).
enum class ButtonAction {
    None,
    KeyboardClicked,         // "keyboardClicked:" (the visual keyboard's overlay)
    ThisKeyIsNotSelectable,  // "thisKeyIsNotSelectable:"
};

inline constexpr int largeTitleSize = 30;  // points; labels of keys held down
inline constexpr int smallTitleSize = 14;  // points; finger digits, key caps

// Tooltips (English text, the key of their translation).
inline constexpr const char *visualKeyboardTooltip =
    "This virtual keyboard is suited for visual orientation, each finger moves within its own zone of buttons";
inline constexpr const char *selectableKeyTooltip =
    "Click this key to include the sign to (or to exclude it from) the training set on this level or press the corresponding key on your real keyboard";
inline constexpr const char *notSelectableKeyTooltip = "This key is not selectable";

// One button of the visual keyboard as built.
struct VisualButton {
    QRectF frame;                         // bottom-left space
    bool hidden = false;
    bool pushed = false;                  // state on
    bool bordered = true;
    bool transparent = false;             // the overlay draws nothing
    QString title;                        // resting label: "" or a finger digit
    int titleSize = largeTitleSize;       // point size of the label's font
    ButtonAction action = ButtonAction::None;
    int finger = 0;                       // fingerOf() for key codes 0..50, else 0
};

// All 71 buttons of the visual keyboard in a geometry, index = button index.
// Every button is enabled.
std::array<VisualButton, buttonCount> visualKeyboard(Geometry geometry);

// A resting label of the visual keyboard: finger digits on the home keys and
// "1" on the thumb marks, all at 14 points, every other title of 0..69 empty.
struct RestingLabel {
    int button;
    const char *title;
};
inline constexpr std::array<RestingLabel, 10> restingLabels = {{
    {0, "5"}, {1, "4"}, {2, "3"}, {41, "5"}, {37, "4"},
    {40, "3"}, {68, "1"}, {69, "1"}, {3, "2"}, {38, "2"}}};

// The nine bars of the hand-separation line in a geometry.  On JIS the number
// row's bar moves to x 300 and the bar joining it is 13 wide.
std::array<QRectF, 9> separationLine(Geometry geometry);
// The four red bars around Caps Lock (shown while Caps Lock is on).
std::array<QRectF, 4> capsLockFrame();
// The two bumps on F and J.
std::array<QRectF, 2> homeKeyBumps();
// The drawer's colour field behind the keyboards, 20 pixels beyond the view on
// every side.
QRectF drawerColourField();

// One index of the customisation keyboard: its display button (the key cap)
// and its click button (transparent, on top) share frame and hidden state.
struct CustomisationButton {
    QRectF frame;                         // bottom-left space
    bool hidden = false;
    // display button
    bool pushed = false;                  // state on: the finger zones
    bool bordered = true;
    bool displayEnabled = false;          // for a key half: its character is in the training set
    // click button
    QString clickTitle;                   // its own index in decimal
    QString tooltip;                      // English text
    ButtonAction clickAction = ButtonAction::None;  // key halves get theirs from the layout map
};

// All 121 indices of the customisation keyboard in a geometry, as built (every
// key half deselected).  Click buttons are all enabled.
std::array<CustomisationButton, customisationButtonCount> customisationKeyboard(Geometry geometry);

}

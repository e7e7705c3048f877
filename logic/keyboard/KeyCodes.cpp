#include "keyboard/KeyCodes.h"

namespace {

struct PhysicalKey {
    const char *name;    // XKB key name
    uint16_t scanCode;   // X11 keycode with the evdev key codes
    int16_t keyCode;     // program key code; -1 when it depends on the geometry
};

// The keys whose code does not depend on the geometry, and the four that do
// (TLDE, LSGT, AE13, AB11, marked -1 and resolved by geometryKey()).
constexpr PhysicalKey physicalKeys[] = {
    {"AC01", 38, 0},   {"AC02", 39, 1},   {"AC03", 40, 2},   {"AC04", 41, 3},
    {"AC06", 43, 4},   {"AC05", 42, 5},   {"AB01", 52, 6},   {"AB02", 53, 7},
    {"AB03", 54, 8},   {"AB04", 55, 9},   {"AB05", 56, 11},  {"AD01", 24, 12},
    {"AD02", 25, 13},  {"AD03", 26, 14},  {"AD04", 27, 15},  {"AD06", 29, 16},
    {"AD05", 28, 17},  {"AE01", 10, 18},  {"AE02", 11, 19},  {"AE03", 12, 20},
    {"AE04", 13, 21},  {"AE06", 15, 22},  {"AE05", 14, 23},  {"AE12", 21, 24},
    {"AE09", 18, 25},  {"AE07", 16, 26},  {"AE11", 20, 27},  {"AE08", 17, 28},
    {"AE10", 19, 29},  {"AD12", 35, 30},  {"AD09", 32, 31},  {"AD07", 30, 32},
    {"AD11", 34, 33},  {"AD08", 31, 34},  {"AD10", 33, 35},  {"RTRN", 36, 36},
    {"AC09", 46, 37},  {"AC07", 44, 38},  {"AC11", 48, 39},  {"AC08", 45, 40},
    {"AC10", 47, 41},  {"BKSL", 51, 42},  {"AB08", 59, 43},  {"AB10", 61, 44},
    {"AB06", 57, 45},  {"AB07", 58, 46},  {"AB09", 60, 47},  {"TAB", 23, 48},
    {"SPCE", 65, 49},
    {"TLDE", 49, -1},  {"LSGT", 94, -1},  {"AE13", 132, -1}, {"AB11", 97, -1},
    {"BKSP", 22, 51},  {"ESC", 9, 53},
    // Modifiers: Command = Ctrl, Option = Alt / AltGr, Control = Super.
    {"RCTL", 105, 54}, {"LCTL", 37, 55},  {"LFSH", 50, 56},  {"CAPS", 66, 57},
    {"LALT", 64, 58},  {"LWIN", 133, 59}, {"RTSH", 62, 60},  {"RALT", 108, 61},
    {"RWIN", 134, 62},
    // Arrows.
    {"LEFT", 113, 123}, {"RGHT", 114, 124}, {"DOWN", 116, 125}, {"UP", 111, 126},
    // Function keys.
    {"FK01", 67, 122}, {"FK02", 68, 120}, {"FK03", 69, 99},  {"FK04", 70, 118},
    {"FK05", 71, 96},  {"FK06", 72, 97},  {"FK07", 73, 98},  {"FK08", 74, 100},
    {"FK09", 75, 101}, {"FK10", 76, 109}, {"FK11", 95, 103}, {"FK12", 96, 111},
    // Editing keys (Insert stands where the Help key is).
    {"INS", 118, 114}, {"HOME", 110, 115}, {"PGUP", 112, 116}, {"DELE", 119, 117},
    {"END", 115, 119}, {"PGDN", 117, 121}, {"COMP", 135, 110},
    // Keypad (Num Lock stands where the Clear key is).
    {"KP0", 90, 82},   {"KP1", 87, 83},   {"KP2", 88, 84},   {"KP3", 89, 85},
    {"KP4", 83, 86},   {"KP5", 84, 87},   {"KP6", 85, 88},   {"KP7", 79, 89},
    {"KP8", 80, 91},   {"KP9", 81, 92},   {"KPDL", 91, 65},  {"KPMU", 63, 67},
    {"KPAD", 86, 69},  {"NMLK", 77, 71},  {"KPDV", 106, 75}, {"KPEN", 104, 76},
    {"KPSU", 82, 78},  {"KPEQ", 125, 81},
    // JIS: Eisu and Kana (Apple), Muhenkan and Henkan (PC) at the same places.
    {"HNGL", 130, 102}, {"HJCV", 131, 104}, {"MUHE", 102, 102}, {"HENK", 100, 104},
};

// TLDE, LSGT, AE13 and AB11 by geometry.
int geometryKey(const char *name, uint32_t keyboardType)
{
    const QLatin1String n(name);
    if (n == QLatin1String("AE13"))
        return KeyCodes::jisYen;
    if (n == QLatin1String("AB11"))
        return KeyCodes::jisUnderscore;
    if (keyboardType == KeyboardType::jis)
        return -1;   // the places of TLDE and LSGT hold no key of a JIS board
    if (n == QLatin1String("TLDE"))
        return keyboardType == KeyboardType::ansi ? KeyCodes::grave : KeyCodes::isoSection;
    // LSGT: only the ISO board has a key right of the left Shift.
    return keyboardType == KeyboardType::ansi ? -1 : KeyCodes::grave;
}

int keyCodeOf(const PhysicalKey &key, uint32_t keyboardType)
{
    return key.keyCode >= 0 ? key.keyCode : geometryKey(key.name, keyboardType);
}

}

namespace KeyCodes {

QString xkbKeyName(int keyCode, uint32_t keyboardType)
{
    if (keyCode == isoSection) {
        if (keyboardType == KeyboardType::ansi)
            return {};
        return keyboardType == KeyboardType::jis ? QStringLiteral("AE13") : QStringLiteral("TLDE");
    }
    if (keyCode == grave) {
        if (keyboardType == KeyboardType::ansi)
            return QStringLiteral("TLDE");
        return keyboardType == KeyboardType::jis ? QStringLiteral("AB11") : QStringLiteral("LSGT");
    }
    if (keyCode == jisYen)
        return QStringLiteral("AE13");
    if (keyCode == jisUnderscore)
        return QStringLiteral("AB11");
    if ((keyCode < 0 || keyCode > deleteKey) && keyCode != escape)
        return {};
    for (const PhysicalKey &key : physicalKeys)
        if (key.keyCode == keyCode)
            return QLatin1String(key.name);
    return {};
}

int fromScanCode(uint32_t scanCode, uint32_t keyboardType)
{
    for (const PhysicalKey &key : physicalKeys)
        if (key.scanCode == scanCode)
            return keyCodeOf(key, keyboardType);
    return -1;
}

int fromKeyName(const QString &keyName, uint32_t keyboardType)
{
    for (const PhysicalKey &key : physicalKeys)
        if (keyName == QLatin1String(key.name))
            return keyCodeOf(key, keyboardType);
    return -1;
}

}

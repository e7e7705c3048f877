#pragma once
// The answer to "which characters does key k type in modifier state m": the
// program's stand-in for the system's key translation, shared by the layout
// character map, the line generator and the typing engine.

#include <QString>
#include <cstdint>
#include <functional>

namespace ModifierState {
// The modifier state of a translation: the keystroke's modifier word shifted
// right by 8 bits (Shift 0x0200 gives 2, Option 0x0800 gives 8).
inline constexpr unsigned command = 0x01;   // Ctrl on Linux; types nothing different
inline constexpr unsigned shift = 0x02;
inline constexpr unsigned capsLock = 0x04;
inline constexpr unsigned option = 0x08;    // AltGr, the third shift level
inline constexpr unsigned control = 0x10;   // applied as Ctrl (control characters)
}

struct KeyTranslation {
    // What the key shows and types: usually one UTF-16 unit, sometimes two,
    // empty when it types nothing.  For a dead key: its accent.
    QString text;
    // The key is a dead key in this state: it starts a composition.
    bool deadKey = false;
    // Option was asked for but the key has no third or fourth level, so the
    // text is what it types on its first or second level (what a real AltGr
    // press of that key gives).
    bool levelFallback = false;

    bool operator==(const KeyTranslation &) const = default;
};

// Translates program key code `keyCode` in `modifierState` on a keyboard of
// geometry `keyboardType` ('ANSI', 'ISO ', 'JIS ').
using KeyTranslate = std::function<KeyTranslation(int keyCode, unsigned modifierState, uint32_t keyboardType)>;

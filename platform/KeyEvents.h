#pragma once
// A key event as the program sees it: the key code of the physical key (never
// the character it produced), the modifier flags and the modifier state.
//
// Modifier planes: Shift; Option is AltGr (the third level); Command is Ctrl;
// Control is Super.  Flags use the bit values the program has always stored.

#include <QtCore/qnamespace.h>
#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;

namespace ModifierFlags {
inline constexpr uint32_t capsLock = 0x10000;
inline constexpr uint32_t shift = 0x20000;
inline constexpr uint32_t control = 0x40000;
inline constexpr uint32_t option = 0x80000;
inline constexpr uint32_t command = 0x100000;
}

// The modifier state in bits 8..15 (the translation takes them >> 8).
namespace KeyModifiers {
inline constexpr uint32_t command = 0x100;
inline constexpr uint32_t shift = 0x200;
inline constexpr uint32_t capsLock = 0x400;
inline constexpr uint32_t option = 0x800;
inline constexpr uint32_t control = 0x1000;
}

struct KeyEventData {
    int keyCode = -1;             // the program's key code, -1 for a key it does not know
    uint32_t modifierFlags = 0;
    uint32_t keyModifiers = 0;
    bool autoRepeat = false;
};

namespace KeyEvents {
// X11 modifier masks that events carry in nativeModifiers().
inline constexpr uint32_t x11Shift = 0x1, x11Lock = 0x2, x11Control = 0x4, x11Mod4 = 0x40, x11Mod5 = 0x80;

// Reads a key event; `capsLockOn` is the Caps Lock state after the event.
KeyEventData read(const QKeyEvent *event, uint32_t keyboardType, bool capsLockOn);
// Caps Lock as the event tells it (the X11 lock bit of its native modifiers).
bool capsLockInEvent(const QKeyEvent *event);
// Caps Lock after the event: as the event tells it, but for the Caps Lock key
// itself (key code 57), whose event carries the state from before it: then
// `askServer` tells, when it can.  No key but that one costs a round trip.
bool capsLockAfter(const QKeyEvent *event, int keyCode, const std::function<std::optional<bool>()> &askServer);
// Modifier flags and state from flags alone.
uint32_t keyModifiersFromFlags(uint32_t modifierFlags);
// The modifier flags (not Caps Lock) of Qt's modifiers, as an event or the
// keyboard's present state gives them.
uint32_t modifierFlags(Qt::KeyboardModifiers modifiers);
}

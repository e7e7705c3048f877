#pragma once
// The program's key codes and how the physical keys of a Linux keyboard map
// onto them.
//
// The program numbers the keys of the main key block 0..50 in the Apple
// virtual-key order (A = 0, S = 1, ...); Shift adds 0x200 and Option 0x800 to
// a keystroke code.  On Linux a key is found by its XKB key name (a physical
// position such as "AC01") or by its X11 keycode, which is what the xcb
// platform reports as QKeyEvent::nativeScanCode().
//
// Keys 10 and 50 depend on the keyboard's geometry:
//   ISO:  10 = <TLDE> (left of 1),  50 = <LSGT> (right of left Shift)
//   ANSI: 50 = <TLDE>, there is no key 10
//   JIS:  10 = <AE13> (yen), 50 = <AB11> (underscore); their keys report 93
//         and 94, which the typing engine reads as 10 and 50.

#include <QString>
#include <cstdint>

#include "keyboard/KeyboardTypeCodes.h"

namespace KeyCodes {
inline constexpr int mainBlockKeys = 51;   // key codes 0..50
inline constexpr int isoSection = 10;
inline constexpr int grave = 50;
inline constexpr int returnKey = 36;
inline constexpr int tab = 48;
inline constexpr int space = 49;
inline constexpr int deleteKey = 51;
inline constexpr int escape = 53;
inline constexpr int jisYen = 93;
inline constexpr int jisUnderscore = 94;

// The XKB key name (without angle brackets) that types program key code
// `keyCode` on a keyboard of type `keyboardType`; empty when the geometry has
// no such key (key 10 on ANSI) or the code is not one of a character key
// (0..50, 93, 94), Delete (51) or Escape (53).
QString xkbKeyName(int keyCode, uint32_t keyboardType);

// The program key code of the physical key with X11 keycode `scanCode` (the
// evdev code + 8) on a keyboard of type `keyboardType`; -1 for a key the
// program does not know.  Besides 0..50, 93 and 94 this covers Delete (51),
// Escape (53), the modifiers (54 right Command = right Ctrl, 55 Command = left
// Ctrl, 56 Shift, 57 Caps Lock, 58 Option = left Alt, 59 Control = left Super,
// 60 right Shift, 61 right Option = right Alt/AltGr, 62 right Control = right
// Super), the arrows (123..126), function, editing and keypad keys, and the
// JIS Eisu (102) and Kana (104) keys.
int fromScanCode(uint32_t scanCode, uint32_t keyboardType);

// The same by XKB key name ("AC01"; aliases are not resolved).
int fromKeyName(const QString &keyName, uint32_t keyboardType);
}

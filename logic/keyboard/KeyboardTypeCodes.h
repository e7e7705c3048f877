#pragma once
// The keyboard types (geometries) as four-character codes compared as
// integers: the one definition that the key codes, the layouts, the on-screen
// keyboards and the level model share.  Detecting the type is
// platform/KeyboardType.h.

#include <cstdint>

namespace KeyboardType {

inline constexpr uint32_t ansi = 0x414E5349;          // 'ANSI'
inline constexpr uint32_t iso = 0x49534F20;           // 'ISO '
inline constexpr uint32_t jis = 0x4A495320;           // 'JIS '
inline constexpr uint32_t undetermined = 0x3F3F3F3F;  // '????': cannot tell, never a keyboard's type

}

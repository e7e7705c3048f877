#pragma once
// Whether the desktop shows the dark appearance: KLAVOLO_APPEARANCE ("dark" or
// "light") decides when set; else the freedesktop appearance portal's
// colour scheme; else the lightness of the desktop's window colour.
// widgets/Appearance.h gives the program the palette that goes with it.

#include <QPalette>

#include <functional>

namespace Appearance {
bool isDark();
// Makes sure that a change of isDark()'s answer reaches the program without a
// look: as an event of Qt's (a palette change), or through `changed`, called
// when the portal tells of a new colour scheme (the next isDark() then asks
// it again).  False when only looking can tell.
bool followChanges(std::function<void()> changed);
// The desktop's own palette: the application's, unless the program shows a
// palette of its own and has kept the desktop's (keepDesktopPalette).
QPalette desktopPalette();
// Keeps the desktop's palette while the program shows one of its own, and
// forgets it once the desktop's is the application's again.
void keepDesktopPalette(const QPalette &palette);
void forgetDesktopPalette();
}

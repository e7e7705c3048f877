#pragma once
// Whether the desktop shows the dark appearance: KLAVOLO_APPEARANCE ("dark" or
// "light") decides when set; else the freedesktop appearance portal's
// colour scheme, as its answer or its last notice gave it; else the lightness
// of the desktop's window colour.
// widgets/Appearance.h gives the program the palette that goes with it.

#include <QPalette>

#include <functional>

namespace Appearance {
// Never waits for the desktop: until the portal has answered (or where there
// is none) the desktop's palette tells.
bool isDark();
// Asks the portal for its colour scheme without waiting for the answer, and
// listens to its notices of a new one; a portal that comes onto the session's
// bus later is asked then.  Once; called as the program starts, so that the
// answer is usually there before the first window shows.
void askDesktop();
// `changed` is called when the portal's answer or notice gives a new colour
// scheme (isDark() then tells it).  A change of the desktop's palette comes as
// an event of Qt's.  Asks the desktop first where it was not asked yet.
void followChanges(std::function<void()> changed);
// The desktop's own palette: the application's, unless the program shows a
// palette of its own and has kept the desktop's (keepDesktopPalette).
QPalette desktopPalette();
// Keeps the desktop's palette while the program shows one of its own, and
// forgets it once the desktop's is the application's again.
void keepDesktopPalette(const QPalette &palette);
void forgetDesktopPalette();
}

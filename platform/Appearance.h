#pragma once
// Whether the desktop shows the dark appearance: KLAVOLO_APPEARANCE ("dark" or
// "light") decides when set; else the freedesktop appearance portal's
// colour scheme; else the lightness of the application's window colour.

namespace Appearance {
bool isDark();
}

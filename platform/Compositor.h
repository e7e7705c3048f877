#pragma once
// Whether a compositing manager draws the desktop: only then does a window's
// opacity show on the screen, and a fade is worth waiting for.

#include <optional>

namespace Compositor {

// On X11: some client owns the "_NET_WM_CM_S<screen>" selection (asked at
// every call: a compositor may start or stop while the program runs).
// Elsewhere (Wayland composes always; the offscreen platform draws nothing):
// true.
bool running();

// The interval of a fade's ticks: `interval` where a compositor shows the
// windows' opacity; elsewhere 0, so that the fade ends at its first tick with
// the window as the fade would leave it (nobody waits for a fade unseen).
inline double fadeTickInterval(double interval) { return running() ? interval : 0.0; }

// For tests: the answer `running()` gives from now on; nothing asks X again.
void assume(std::optional<bool> answer);

}

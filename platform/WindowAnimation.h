#pragma once
// An animated change of a window's frame that ends before the call returns
// (what a window's "set frame with animation" does on other desktops).
//
// The steps follow each other for `seconds`, each given to `apply` as the
// progress of the change (0 to 1, smoothly accelerated and slowed down),
// which puts the window in that state; the last step is 1.  Between the
// steps only the window system's own events are handled (painting, the window
// manager's answers): no user input (it waits in its queue and comes after
// the call, in its order), no timer and no socket of the program run, so that
// nothing of the program happens in the middle of the change.  On the manual
// timer clock of the tests the steps follow each other at once.

#include <functional>

namespace WindowAnimation {

// The value between `from` (progress 0) and `to` (progress 1), rounded.
int between(int from, int to, double progress);

// Runs the change over `seconds`: `apply` with the progress of every step, at
// most 60 a second, the last one 1.  With no time to take, `apply(1)` at once.
void run(double seconds, const std::function<void(double progress)> &apply);

}

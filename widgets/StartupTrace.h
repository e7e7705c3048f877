#pragma once
// The start-up trace (platform/StartupTrace.h) of a window's first paint.

#include "platform/StartupTrace.h"

class QWidget;

namespace StartupTrace {
// Prints `what` with both figures once `window` has first been painted (the
// first time it is asked for `what` in the run).
void watchFirstPaint(QWidget *window, const char *what);
}

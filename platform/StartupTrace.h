#pragma once
// What the start-up costs, as the program itself sees it: the logging
// category "klavolo.startup" (off unless QT_LOGGING_RULES turns it on, e.g.
// QT_LOGGING_RULES="klavolo.startup=true") prints, for each step marked, the
// milliseconds since the process started and the CPU it has used so far.
// widgets/StartupTrace.h adds the first paint of a window.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace StartupTrace {
// Milliseconds since the process started (the kernel keeps that time to a
// hundredth of a second).
double sinceProcessStart();
// Milliseconds of CPU the process has used (all its threads).
double cpuUsed();
// Prints `step` with both figures.
void mark(const char *step);
}

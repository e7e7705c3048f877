#pragma once
// Whether the program's last run ended in an orderly quit, told by a small
// file beside the settings file: "<settings file>.running" is written when a
// run starts and removed when it quits in order, so that a start that finds
// it follows a run that ended otherwise (a crash, a kill, a power cut).  An
// orderly quit whose settings could not be saved renames it to
// "<settings file>.unsaved" instead: that run did not crash, and the next
// start says that its settings were not saved.
//
// The quit only removes or renames the mark, which takes no room on the disk:
// a full disk, which stops the settings' save, does not turn an orderly quit
// into a crash.

#include <QString>

namespace CrashMark {

enum class LastRun {
    Orderly,       // no mark: the last run quit in order (or there was none)
    Crashed,       // the mark of a running program is still there
    QuitUnsaved,   // the last run quit in order, but its settings could not be saved
};

QString runningPath(const QString &settingsFile);
QString unsavedPath(const QString &settingsFile);

// How the last run ended, as the marks beside `settingsFile` tell.
LastRun lastRun(const QString &settingsFile);

// Marks this run as running, and clears the last run's mark of an unsaved
// quit.  False, with the reason in `error`, when the mark could not be
// written (a crash of this run then goes unnoticed).
bool markRunning(const QString &settingsFile, QString *error = nullptr);

// The orderly quit: the mark is removed when the settings were saved, and
// else kept as the mark of an unsaved quit.
void markQuit(const QString &settingsFile, bool settingsSaved);

}

#pragma once
// Whether the program's last run ended in an orderly quit, told by a small
// file beside the settings file: "<settings file>.running" is written when a
// run starts and removed when it quits in order, so that a start that finds
// it follows a run that ended otherwise (a crash, a kill, a power cut).  An
// orderly quit whose settings could not be saved renames it to
// "<settings file>.unsaved" instead: that run did not crash, and the next
// start says that its settings were not saved.  The folder is synced after
// the mark is removed or renamed, so that a power cut right after the quit
// does not bring the mark back.
//
// The quit only removes or renames the mark, which takes no room on the disk:
// a full disk, which stops the settings' save, does not turn an orderly quit
// into a crash.  A folder that turned read-only during the run (a home that
// the kernel remounted read-only, a network home whose ticket ran out) keeps
// the mark where it is: the quit then writes a note in the user's private
// runtime folder (beside the single-instance lock) that names the settings
// file and this very mark (its device, inode and modification time), and
// whether the settings were saved.  The next start reads such a mark as the
// orderly quit the note tells; a note of another mark (one that has been
// replaced since, or a later run's) covers nothing, and every start removes
// the last run's note once it has read it.  A runtime folder that was emptied
// in between (a reboot empties $XDG_RUNTIME_DIR) takes the note with it: the
// mark then counts as a crash.

#include <QString>

namespace CrashMark {

enum class LastRun {
    Orderly,       // no mark: the last run quit in order (or there was none)
    Crashed,       // the mark of a running program is still there
    QuitUnsaved,   // the last run quit in order, but its settings could not be saved
};

QString runningPath(const QString &settingsFile);
QString unsavedPath(const QString &settingsFile);

// How the last run ended, as the marks beside `settingsFile` tell, and for a
// mark that is still there, the note at `quitNote` (none when empty).
LastRun lastRun(const QString &settingsFile, const QString &quitNote = QString());

// Marks this run as running, and clears the last run's mark of an unsaved
// quit and its note at `quitNote`.  False, with the reason in `error`, when
// the mark could not be written (a crash of this run then goes unnoticed).
bool markRunning(const QString &settingsFile, const QString &quitNote = QString(), QString *error = nullptr);

// The orderly quit: the mark is removed when the settings were saved, and
// else kept as the mark of an unsaved quit.  A mark that can be neither
// removed nor renamed is covered by a note at `quitNote`.
void markQuit(const QString &settingsFile, bool settingsSaved, const QString &quitNote = QString());

}

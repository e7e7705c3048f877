#pragma once
// A lock file (QLockFile's) that a program left in one of the user's own
// folders.  Qt takes a lock over when the program that made it has ended, but
// only when it can open the file for writing first: a lock that another user
// left (a killed `sudo -E klavolo` leaves root's) stays in the way for good,
// and a wait for it never ends.

#include <QString>

namespace LeftLock {

// Takes the lock at `path` over when nobody holds it: a lock of the user's
// through QLockFile's own check (its program has ended, or it is empty and
// nobody holds it); a lock of another user's, or anything else at that name,
// by removing it when no running program holds it and the folder lets the
// user remove it.  The file is removed while this holds its lock, so that a
// program taking the lock at the same moment never loses it.  Returns an
// empty text when no lock is in the way (any more), else a sentence naming
// the lock's path and why it stays.
QString takeOver(const QString &path);

}

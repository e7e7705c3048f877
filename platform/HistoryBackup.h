#pragma once
// The statistics history put aside, rather than deleted, when the crash
// recovery, the factory restore or the clear-history command starts a new
// one: "statAccu" becomes "statAccu.bak".
//
// No backup that holds sessions is ever replaced: when the backup already
// holds sessions and so does the history, the backup first moves to a dated
// name beside it ("statAccu-2026-12-14-183005.bak", the time of its last
// change), and of those dated backups the newest `keptDatedBackups` stay.  A
// history without sessions is simply removed; a file that cannot be read
// counts as one that holds sessions.

#include <QString>
#include <QStringList>

namespace HistoryBackup {

constexpr int keptDatedBackups = 5;

// "statAccu.bak" beside the history at `historyPath`.
QString backupPath(const QString &historyPath);
// The dated backups beside the history, oldest first.
QStringList datedBackups(const QString &historyPath);
// The number of sessions in the history file at `path`: 0 when there is no
// file, -1 when it cannot be read as a history.
int sessionCount(const QString &path);

struct Result {
    bool keptAside = false;      // the history is now the backup
    bool removed = false;        // the history held no sessions and is gone
    QString datedBackup;         // where the former backup went, when it moved
    QString error;               // what failed, in a sentence; nothing is lost then
};

// Puts the history at `historyPath` aside as described above.  Nothing to do
// when there is no history.
Result keepAside(const QString &historyPath);

}

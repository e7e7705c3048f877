#pragma once
// The statistics history's file ("statAccu"): an XML property list whose root
// is the history's dictionary of six arrays (statistics/StatisticsHistory.h).
//
// A file that exists but cannot be read as such a dictionary is never
// overwritten: load() renames it to "statAccu.damaged" (or, when that name is
// taken, "statAccu.damaged-2", "-3", ...) and says so in `message`.

#include "statistics/StatisticsHistory.h"

#include <QByteArray>
#include <QString>

namespace HistoryFile {

// The XML property list (version 1.0) of `history`.
QByteArray toXml(const StatisticsHistory &history);
// Reads an XML or binary property list whose root is a dictionary; each of
// the six keys it holds must have an array.  Keys it lacks give empty
// arrays; other keys are ignored.  False for anything else.
bool fromPropertyList(const QByteArray &data, StatisticsHistory &history);

enum class Status {
    Missing,            // no file: an empty history
    Read,               // the stored history
    KeptAside,          // unreadable: renamed to `keptAsidePath`; an empty history
    CouldNotKeepAside,  // unreadable and could not be renamed: do not overwrite it
};
// What load() found.
struct Load {
    StatisticsHistory history;
    Status status = Status::Missing;
    QString keptAsidePath;
    QString message;    // for the user when status is KeptAside or CouldNotKeepAside
};
Load load(const QString &path);
// The name a damaged file at `path` is kept under: the first free one of
// path + ".damaged", ".damaged-2", ".damaged-3", ...
QString damagedPath(const QString &path);
// Writes the whole file atomically (a temporary file renamed over it);
// on failure the old file stays and `error` says why.
bool save(const StatisticsHistory &history, const QString &path, QString *error = nullptr);

}

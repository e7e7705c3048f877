#pragma once
// The statistics history's file ("statAccu"): an XML property list whose root
// is the history's dictionary of six arrays (statistics/StatisticsHistory.h).
//
// A file that exists but cannot be read as such a dictionary is never
// overwritten: load() renames it to "statAccu.damaged" (or, when that name is
// taken, "statAccu.damaged-2", "-3", ...) and says so in `message`.  It reads
// the file as a file from outside is read (platform/OutsideFile.h): only a
// regular file of at most largestSize bytes, opened without waiting; a larger
// file counts as damaged, and a named pipe, a device or a folder in its place
// is left where it is, unread and not replaced.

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

// Some 1.5 million sessions: no history of ten-minute sessions comes near it.
constexpr qint64 largestSize = qint64(256) * 1024 * 1024;

enum class Status {
    Missing,            // no file: an empty history
    Read,               // the stored history
    KeptAside,          // unreadable: renamed to `keptAsidePath`; an empty history
    CouldNotKeepAside,  // unreadable and could not be renamed: do not overwrite it
    NotAFile,           // a pipe, a device, a folder: left alone, not to be overwritten
};
// What load() found.
struct Load {
    StatisticsHistory history;
    Status status = Status::Missing;
    QString keptAsidePath;
    QString message;    // for the user when status is KeptAside, CouldNotKeepAside or NotAFile
};
Load load(const QString &path);
// Reads the history at `path` without setting anything aside: true with the
// history (empty when there is no file), false when it is no readable history
// (`problem` then says why, when given).
bool read(const QString &path, StatisticsHistory &history, QString *problem = nullptr);
// The name a damaged file at `path` is kept under: the first free one of
// path + ".damaged", ".damaged-2", ".damaged-3", ...
QString damagedPath(const QString &path);
// Writes the whole file atomically (a temporary file renamed over it);
// on failure the old file stays and `error` says why.
bool save(const StatisticsHistory &history, const QString &path, QString *error = nullptr);

}

#pragma once
// Files that come from outside the program (an imported text, a file handed
// over by a second start, a dropped file, a custom sound): whatever their name
// says, they are read only when they are regular files of a sensible size.
// A named pipe, a device (/dev/zero), a socket or a folder is refused, and so
// is a file larger than largestSize; the file is opened without waiting (a
// pipe with no writer does not stall the program) and its kind and size are
// checked on the opened file, not on its name, so that a file swapped under
// the name between the check and the read is caught as well.

#include <QByteArray>
#include <QString>

#include <optional>

namespace OutsideFile {

// No text to type and no sound of an event comes near it.
constexpr qint64 largestSize = qint64(64) * 1024 * 1024;
// The same, in words for a message and the README.
inline const QString largestSizeText = QStringLiteral("64 MB");

struct Problem {
    enum class Kind {
        None,
        Missing,      // no file of that name
        Unreadable,   // it could not be opened or read (permissions, ...)
        NotAFile,     // a named pipe, a device, a socket, a folder
        TooLarge,     // a regular file beyond the size limit
    };
    QString reason;         // a sentence naming the file; empty when there is none
    bool refused = false;   // the file is there but not one that is read (its kind or size)
    Kind kind = Kind::None;
};

// Opens the file at `path` for reading: a descriptor (the caller closes it)
// of a regular file of at most `limit` bytes, or -1 and why.
int open(const QString &path, Problem *problem, qint64 limit = largestSize);

// The whole file, read through open(); nothing and why when it cannot be read
// or is refused (also when it grew past `limit` while it was read).
std::optional<QByteArray> read(const QString &path, Problem *problem, qint64 limit = largestSize);

// At most the first `bytes` bytes of the file, read through open(); nothing
// for a file that cannot be read or is refused.
QByteArray beginning(const QString &path, qsizetype bytes);

}

#pragma once
// The one way the program writes a file that holds the user's data (history,
// saved documents, imported texts, reports, the run log): atomically, and only
// reporting success once every byte is on the disk.  A failed write leaves the
// previous file whole.

#include <QByteArray>
#include <QString>

namespace UserFile {

// Writes `data` to `path` through a temporary file beside it that replaces the
// old file only when the write, the flush and the sync all succeeded.  On
// failure returns false and, when `error` is given, a sentence naming the reason.
// A link at `path` is written through only when it is the user's own and lies
// in a folder of the user's; any other link (one that another user planted in
// a shared folder) is refused, and the file it names is left alone.
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

}

#pragma once
// The one way the program writes a file that holds the user's data (history,
// saved documents, imported texts, reports, the run log): atomically, and only
// reporting success once every byte is on the disk.  A failed write leaves the
// previous file whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace UserFile {

// Writes `data` to `path` through a temporary file beside it that replaces the
// old file only when the write, the flush and the sync all succeeded; the
// folder is synced after the rename, so that the new name is on the disk too.
// On failure returns false and, when `error` is given, a sentence naming the
// reason.
//
// The path is walked folder by folder without following links on the way, so
// that the file lands where the checks below saw it:
// - a link at `path` is written through only when it is the user's own and
//   lies in a folder of the user's; any other link (one that another user
//   planted in a shared folder) is refused, and the file it names is left alone;
// - a link in place of a folder of the path is followed only when the user or
//   the system (root) made it in a folder of the user's or the system's that
//   nobody else may write to (in a shared folder such as /tmp: only the user's
//   own link); any other is refused, whatever it leads to.  A folder that its
//   group may write to counts as one that nobody else may write to only when
//   that group is the user's own and no other user can be in it (see
//   GroupMembers); a group that users share (say "users") makes it shared.
//
// The file written is the user's, with the permissions of the file it replaces
// when that was the user's (never a set-id or sticky bit), else
// with the usual ones (everyone's reading and writing, less the umask).
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

// As write(), with the bytes written by `fill` into `fd`, the temporary file
// open for writing, as they are made: a long document need not be held whole
// first.  `fill` returns false, with the reason in `why`, when it could not
// write them all; the old file is then left as it was.
bool write(const QString &path, const std::function<bool(int fd, QString *why)> &fill, QString *error = nullptr);

// Puts the folder that holds `path` on the disk as it is now, so that a name
// removed or renamed there stays so after a power cut (write() does this
// for the file it writes).  False, with a sentence naming the reason in
// `error`, when it could not.
bool syncFolderOf(const QString &path, QString *error = nullptr);

// Writes all of `data` into `fd`, a short write (the disk filled up on the
// way) written on until the system says why it stops; false with the reason
// in `error` when not all could be written.
bool writeAll(int fd, const char *data, qsizetype size, QString *error = nullptr);

// The temporary file of a write of `name` is "<name>.klavolo-<letters>"
// beside it (up to six digits and lower-case letters); a program killed while
// it writes leaves it behind.
//
// Removes from `folder` the temporary files that writes of the files named
// `names` left behind (a program killed while it wrote them): regular files of
// the user's, untouched since before `before` (seconds since the epoch), so
// that no write going on now loses its file.  `earlierNames` are names whose
// temporaries an earlier version of the program left as "<name>.<letters>"
// (up to six digits and lower-case letters).  Returns how many it removed.
int removeLeftTemporaries(const QString &folder, const QStringList &names, const QStringList &earlierNames,
                          qint64 before);

// Removes what writes of the file at `path` left behind, as above: in the
// folder where write() would put it (the path walked the same way, so that a
// link it would not follow leads nowhere here either), the temporaries of
// that file's own name, and nothing else.  Returns how many it removed.
int removeLeftTemporariesOf(const QString &path, qint64 before);

// Who can be in a group, as the system's databases say: the names its group
// entry lists as members, and the users whose primary group it is.
struct GroupMembers {
    QList<QByteArray> listed;
    QList<uid_t> primaryOf;
};
// Looks up group `gid`; nothing when the group is not known.
using GroupLookup = std::function<std::optional<GroupMembers>(gid_t gid)>;
// The lookup that write() asks about a folder that its group may write to:
// the system's group and user databases, or `lookup` in their place (tests);
// an empty function puts the system's back.
void setGroupLookup(GroupLookup lookup);

}

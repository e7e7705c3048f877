#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFile {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

const char temporaryMark[] = ".klavolo-";

// Puts what was written to `fd` (a file, or a folder's names) on the disk; a
// file system that has nothing to sync (EINVAL) or cannot be written to at
// all (EROFS, nothing new on it) counts as done.  Else errno tells why not.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

// Closes a descriptor when it goes out of scope (or when another takes its place).
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int d) : fd(d) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor(Descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    ~Descriptor() { reset(); }
    void reset(int d = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = d;
    }
};

// The parts of `path` between its slashes ("." and empty parts left out).
std::deque<QByteArray> partsOf(const QByteArray &path)
{
    std::deque<QByteArray> parts;
    for (const QByteArray &part : path.split('/'))
        if (!part.isEmpty() && part != ".")
            parts.push_back(part);
    return parts;
}

// Where a write lands: a folder, open, and the name of the file in it.
struct Place {
    Descriptor folder;
    QByteArray name;
    QByteArray shown;   // the folder as walked, for messages
};

// The group and user databases as the C library reads them (files, LDAP, ...).
std::optional<GroupMembers> systemGroup(gid_t gid)
{
    // The user database is walked with one position for the whole process.
    static std::mutex walking;
    const std::lock_guard lock(walking);
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group *found = nullptr;
    int failed;
    while ((failed = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (failed != 0 || !found)
        return std::nullopt;
    GroupMembers members;
    for (char **name = found->gr_mem; name && *name; ++name)
        members.listed.append(QByteArray(*name));
    ::setpwent();
    struct passwd user {};
    struct passwd *next = nullptr;
    for (;;) {
        failed = ::getpwent_r(&user, buffer.data(), buffer.size(), &next);
        if (failed == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (failed != 0 || !next)
            break;
        if (next->pw_gid == gid)
            members.primaryOf.append(next->pw_uid);
    }
    ::endpwent();
    // A walk that broke off (ENOENT is its end) may have missed a user.
    if (failed != 0 && failed != ENOENT)
        return std::nullopt;
    return members;
}

GroupLookup &groupLookup()
{
    static GroupLookup lookup = systemGroup;
    return lookup;
}

QByteArray userName(uid_t uid)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd *found = nullptr;
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return found ? QByteArray(found->pw_name) : QByteArray();
}

// Whether a folder that its group may write to is the user's alone: its group
// is the user's own (effective) group and no other user can be in that group:
// the group database lists no member but the user, and the user database
// gives it to no other user as primary group.  A group that users share (a
// common primary group such as "users", or one with members listed) or that
// the databases do not know makes the folder one that others may write to.
bool groupIsTheUsersAlone(gid_t gid)
{
    if (gid != ::getegid())
        return false;
    const std::optional<GroupMembers> members = groupLookup()(gid);
    if (!members)
        return false;
    const uid_t user = ::geteuid();
    if (!std::all_of(members->primaryOf.begin(), members->primaryOf.end(), [user](uid_t u) { return u == user; }))
        return false;
    if (members->listed.isEmpty())
        return true;
    const QByteArray name = userName(user);
    return !name.isEmpty()
        && std::all_of(members->listed.begin(), members->listed.end(), [&name](const QByteArray &m) { return m == name; });
}

// Whether a link in place of a folder of the path may be followed: one that
// the user or the system made, in a folder of the user's or the system's that
// nobody else may write to, or in a shared (sticky) folder the user's own.
// Any other could have been laid there by somebody else.
bool mayFollowOnTheWay(const struct stat &link, const struct stat &folder)
{
    const uid_t user = ::geteuid();
    const bool linkTrusted = link.st_uid == user || link.st_uid == 0;
    const bool folderTrusted = folder.st_uid == user || folder.st_uid == 0;
    if (!linkTrusted || !folderTrusted)
        return false;
    if ((folder.st_mode & S_ISVTX) != 0 && link.st_uid == user)
        return true;   // a shared folder, but the user's own link
    const bool othersWrite = (folder.st_mode & S_IWOTH) != 0
        || ((folder.st_mode & S_IWGRP) != 0 && !groupIsTheUsersAlone(folder.st_gid));
    return !othersWrite;
}

QString shownName(const QByteArray &folder, const QByteArray &name)
{
    return QFile::decodeName(folder.endsWith('/') ? folder + name : folder + '/' + name);
}

// Walks `path` from its first folder to its file without following a link
// on the way: each link met is read and walked through only when it may be
// followed (mayFollowOnTheWay(); at the file itself, only the user's own link
// in a folder of the user's).
std::optional<Place> placeOf(const QByteArray &path, QString *error)
{
    const uid_t user = ::geteuid();
    Place place;
    const bool absolute = path.startsWith('/');
    place.folder.reset(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    place.shown = absolute ? QByteArrayLiteral("/") : QByteArrayLiteral(".");
    if (place.folder.fd < 0) {
        *error = errorText(errno);
        return std::nullopt;
    }
    std::deque<QByteArray> parts = partsOf(path);
    if (parts.empty() || path.endsWith('/')) {
        *error = errorText(EISDIR);
        return std::nullopt;
    }
    int links = 0;
    while (!parts.empty()) {
        const QByteArray part = parts.front();
        parts.pop_front();
        const bool last = parts.empty();
        struct stat entry {};
        const bool exists = ::fstatat(place.folder.fd, part.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && (errno != ENOENT || !last)) {
            *error = QStringLiteral("\"%1\": %2").arg(shownName(place.shown, part), errorText(errno));
            return std::nullopt;
        }
        if (exists && S_ISLNK(entry.st_mode)) {
            struct stat folder {};
            if (::fstat(place.folder.fd, &folder) != 0) {
                *error = errorText(errno);
                return std::nullopt;
            }
            const QString name = shownName(place.shown, part);
            if (last && entry.st_uid != user) {
                *error = QStringLiteral("\"%1\" is a link that another user made; Klavolo does not write through it.")
                             .arg(name);
                return std::nullopt;
            }
            if (last && folder.st_uid != user) {
                *error = QStringLiteral("\"%1\" is a link in a folder that is not yours; Klavolo does not write "
                                        "through it.")
                             .arg(name);
                return std::nullopt;
            }
            if (!last && !mayFollowOnTheWay(entry, folder)) {
                *error = QStringLiteral("\"%1\" is a link that another user could have laid in the way; Klavolo does "
                                        "not write through it.")
                             .arg(name);
                return std::nullopt;
            }
            if (++links > 40) {
                *error = errorText(ELOOP);
                return std::nullopt;
            }
            char target[PATH_MAX];
            const ssize_t length = ::readlinkat(place.folder.fd, part.constData(), target, sizeof target);
            if (length <= 0 || length >= ssize_t(sizeof target)) {
                *error = length < 0 ? errorText(errno) : QStringLiteral("\"%1\" is a link that leads nowhere.").arg(name);
                return std::nullopt;
            }
            const QByteArray next(target, length);
            std::deque<QByteArray> nextParts = partsOf(next);
            if (nextParts.empty() && last) {
                *error = errorText(EISDIR);
                return std::nullopt;
            }
            parts.insert(parts.begin(), nextParts.begin(), nextParts.end());
            if (next.startsWith('/')) {
                place.folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                place.shown = QByteArrayLiteral("/");
                if (place.folder.fd < 0) {
                    *error = errorText(errno);
                    return std::nullopt;
                }
            }
            continue;
        }
        if (last) {
            place.name = part;
            return place;
        }
        // A folder on the way, opened as it is: a link laid in its place since
        // it was looked at is not followed.
        const int next = ::openat(place.folder.fd, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            *error = QStringLiteral("\"%1\": %2").arg(shownName(place.shown, part), errorText(errno));
            return std::nullopt;
        }
        place.folder.reset(next);
        place.shown = QFile::encodeName(shownName(place.shown, part));
    }
    *error = errorText(EISDIR);
    return std::nullopt;
}

}

void setGroupLookup(GroupLookup lookup) { groupLookup() = lookup ? std::move(lookup) : GroupLookup(systemGroup); }

bool writeAll(int fd, const char *data, qsizetype size, QString *error)
{
    for (qsizetype done = 0; done < size;) {
        const ssize_t written = ::write(fd, data + done, size_t(size - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (error)
                *error = errorText(written < 0 ? errno : ENOSPC);
            return false;
        }
        done += written;
    }
    return true;
}

bool write(const QString &path, const QByteArray &data, QString *error)
{
    return write(
        path, [&data](int fd, QString *why) { return writeAll(fd, data.constData(), data.size(), why); }, error);
}

bool write(const QString &path, const std::function<bool(int fd, QString *why)> &fill, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QString why;
    const std::optional<Place> place = placeOf(QFile::encodeName(path), &why);
    if (!place)
        return fail(why);
    const int folder = place->folder.fd;
    const QByteArray &name = place->name;
    // The folder, open for the sync that puts the new name on the disk (the
    // walk's own descriptor only names it).
    const Descriptor folderOpened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderOpened.fd < 0)
        return fail(QStringLiteral("\"%1\": %2").arg(QFile::decodeName(place->shown), errorText(errno)));

    // A file of the user's that is replaced keeps its permissions (never a
    // set-id or sticky bit); anything else, a new file or another
    // user's, gets the usual ones (everyone's reading and writing, less the umask).
    struct stat old {};
    const bool keepsMode = ::fstatat(folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)
        && old.st_uid == ::geteuid();

    // A temporary file beside it, always a new one (never an existing file or a link).
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = name + temporaryMark + QByteArray::number(QRandomGenerator::global()->bounded(1u << 30), 36);
        fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      keepsMode ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            return fail(errorText(errno));
    }
    auto failWith = [&](const QString &reason) {
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(folder, temporary.constData(), 0);
        return fail(reason);
    };
    auto failWritten = [&](int errorNumber) { return failWith(errorText(errorNumber)); };

    QString notFilled;
    if (!fill(fd, &notFilled))
        return failWith(notFilled);
    // A file system that only finds out at the sync that the data has no room
    // (delayed allocation, quotas, network file systems) must not get the file
    // renamed over the old one.
    if (!synced(fd))
        return failWritten(errno);
    if (keepsMode && ::fchmod(fd, old.st_mode & 0777) != 0)
        return failWritten(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return failWritten(errno);
    // The rename replaces the name itself: should a link have been put there
    // in the meantime, the link is replaced, never the file it names.
    if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        return failWritten(errno);
    // Until the folder is on the disk too, a power cut can take the new name
    // (and with it the file) away again.
    if (!synced(folderOpened.fd))
        return fail(QStringLiteral("The new file is in place, but its folder \"%1\" could not be saved to the disk "
                                   "(%2).")
                        .arg(QFile::decodeName(place->shown), errorText(errno)));
    return true;
}

bool syncFolderOf(const QString &path, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    const Descriptor opened(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.fd >= 0 && synced(opened.fd))
        return true;
    if (error)
        *error = QStringLiteral("The folder \"%1\" could not be saved to the disk (%2).").arg(folder, errorText(errno));
    return false;
}

namespace {

// Whether `name` is one of `names` followed by `mark` and one to six digits or
// lower-case letters (the ending a write's temporary gets), and nothing else.
bool endsAsTemporaryOf(const QString &name, const QStringList &names, QLatin1StringView mark)
{
    for (const QString &of : names) {
        if (!name.startsWith(of) || !QStringView(name).sliced(of.size()).startsWith(mark))
            continue;
        const QStringView ending = QStringView(name).sliced(of.size() + mark.size());
        if (ending.isEmpty() || ending.size() > 6)
            continue;
        if (std::all_of(ending.begin(), ending.end(), [](QChar c) {
                return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
            }))
            return true;
    }
    return false;
}

}

namespace {

// removeLeftTemporaries() in the folder open as `folder` (for reading).
int removeLeftIn(int folder, const QStringList &names, const QStringList &earlierNames, qint64 before)
{
    // Compared as plain text: a regular expression of the names costs more to
    // make than the folder's few names take to compare.
    const QLatin1StringView mark(temporaryMark), earlierMark(".");

    const int listing = ::dup(folder);
    DIR *entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return 0;
    }
    QList<QByteArray> left;
    while (const dirent *entry = ::readdir(entries)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (endsAsTemporaryOf(name, names, mark) || endsAsTemporaryOf(name, earlierNames, earlierMark))
            left.append(QByteArray(entry->d_name));
    }
    ::closedir(entries);
    int removed = 0;
    for (const QByteArray &name : left) {
        struct stat info {};
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid() || info.st_mtime >= before)
            continue;
        if (::unlinkat(folder, name.constData(), 0) == 0)
            ++removed;
    }
    return removed;
}

}

int removeLeftTemporaries(const QString &folder, const QStringList &names, const QStringList &earlierNames,
                          qint64 before)
{
    const Descriptor opened(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opened.fd < 0 ? 0 : removeLeftIn(opened.fd, names, earlierNames, before);
}

int removeLeftTemporariesOf(const QString &path, qint64 before)
{
    QString unused;
    const std::optional<Place> place = placeOf(QFile::encodeName(path), &unused);
    if (!place)
        return 0;
    const Descriptor opened(::openat(place->folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opened.fd < 0 ? 0 : removeLeftIn(opened.fd, {QFile::decodeName(place->name)}, {}, before);
}

}

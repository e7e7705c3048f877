#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFile {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

const char temporaryMark[] = ".klavolo-";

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

// Whether a link in place of a folder of the path may be followed: one that
// the user or the system made, in a folder of the user's or the system's that
// nobody else may write to, or in a shared (sticky) folder the user's own.
// Any other could have been laid there by somebody else.
bool mayFollowOnTheWay(const struct stat &link, const struct stat &folder)
{
    const uid_t user = ::geteuid();
    const bool linkTrusted = link.st_uid == user || link.st_uid == 0;
    const bool folderTrusted = folder.st_uid == user || folder.st_uid == 0;
    // (A folder that its group may write to is the user's alone when the group
    // is the user's own.)
    const bool othersWrite = (folder.st_mode & S_IWOTH) != 0
        || ((folder.st_mode & S_IWGRP) != 0 && folder.st_gid != ::getegid());
    const bool sharedButTheUsers = (folder.st_mode & S_ISVTX) != 0 && link.st_uid == user;
    return linkTrusted && folderTrusted && (!othersWrite || sharedButTheUsers);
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
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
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
    return true;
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

int removeLeftTemporaries(const QString &folder, const QStringList &names, const QStringList &earlierNames,
                          qint64 before)
{
    // Compared as plain text: a regular expression of the names costs more to
    // make than the folder's few names take to compare.
    const QLatin1StringView mark(temporaryMark), earlierMark(".");

    const Descriptor opened(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.fd < 0)
        return 0;
    const int listing = ::dup(opened.fd);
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
        if (::fstatat(opened.fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid() || info.st_mtime >= before)
            continue;
        if (::unlinkat(opened.fd, name.constData(), 0) == 0)
            ++removed;
    }
    return removed;
}

}

#include "platform/UserFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFile {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Where a write to `path` lands: `path` itself, or the file that a link there
// leads to.  A link is followed only when it is the user's own and lies in a
// folder of the user's: a link that another user planted (in a shared folder
// such as /tmp) would make the write replace whatever file of the user's it
// names, and a link in somebody else's folder can be swapped for one by them.
std::optional<QByteArray> destination(const QByteArray &path, QString *error)
{
    const uid_t user = ::geteuid();
    QByteArray current = path;
    for (int links = 0; links < 40; ++links) {
        struct stat entry {};
        if (::lstat(current.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return current;   // a file, or none yet
        const QByteArray folder = folderOf(current);
        struct stat folderInfo {};
        const QString name = QFile::decodeName(current);
        if (entry.st_uid != user) {
            *error = QStringLiteral("\"%1\" is a link that another user made; Klavolo does not write through it.").arg(name);
            return std::nullopt;
        }
        if (::stat(folder.constData(), &folderInfo) != 0 || folderInfo.st_uid != user) {
            *error = QStringLiteral("\"%1\" is a link in a folder that is not yours; Klavolo does not write through it.")
                         .arg(name);
            return std::nullopt;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), target, sizeof target);
        if (length <= 0 || length >= ssize_t(sizeof target)) {
            *error = length < 0 ? errorText(errno) : QStringLiteral("\"%1\" is a link that leads nowhere.").arg(name);
            return std::nullopt;
        }
        const QByteArray next(target, length);
        current = next.startsWith('/') ? next : folder + '/' + next;
    }
    *error = errorText(ELOOP);
    return std::nullopt;
}

}

bool write(const QString &path, const QByteArray &data, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QString why;
    const std::optional<QByteArray> target = destination(QFile::encodeName(path), &why);
    if (!target)
        return fail(why);

    // The file replaced keeps its permissions; a new one gets the usual ones
    // (everyone's reading and writing, less the umask).
    struct stat old {};
    const bool replacing = ::stat(target->constData(), &old) == 0 && S_ISREG(old.st_mode);

    // A temporary file beside it, always a new one (never an existing file or a link).
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = *target + '.' + QByteArray::number(QRandomGenerator::global()->bounded(1u << 30), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            return fail(errorText(errno));
    }
    auto failWritten = [&](int errorNumber) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return fail(errorText(errorNumber));
    };

    // A short write (the disk filled up on the way) is written on, until the
    // system says why it stops.
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failWritten(written < 0 ? errno : ENOSPC);
        done += written;
    }
    // A file system that only finds out at the sync that the data has no room
    // (delayed allocation, quotas, network file systems) must not get the file
    // renamed over the old one.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return failWritten(errno);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        return failWritten(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return failWritten(errno);
    // The rename replaces the name itself: should a link have been put there
    // in the meantime, the link is replaced, never the file it names.
    if (::rename(temporary.constData(), target->constData()) != 0)
        return failWritten(errno);
    return true;
}

}

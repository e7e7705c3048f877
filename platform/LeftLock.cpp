#include "platform/LeftLock.h"

#include <QFile>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LeftLock {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Whether a running program holds the lock file at `path` (QLockFile holds
// an flock on the file for as long as it holds the lock).  A file that
// cannot be opened is taken as held by nobody.
bool isHeld(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}

QString takeOver(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return {};
    if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        // The user's own: QLockFile's check, with no age to wait for (an
        // empty lock, left by a program killed before it wrote into it, is
        // removed only when nobody holds it).
        QLockFile left(path);
        left.setStaleLockTime(1);
        if (left.tryLock(200))
            left.unlock();
        if (::lstat(name.constData(), &info) != 0)
            return {};
    }
    // Another user's lock, or one Qt could not open, or no lock file at all
    // (a link, a pipe): it is removed from the user's folder as long as no
    // running program holds it.
    if (S_ISREG(info.st_mode) && isHeld(name))
        return info.st_uid == ::geteuid()
            ? QStringLiteral("The lock \"%1\" is held by a running program.").arg(path)
            : QStringLiteral("The lock \"%1\" is held by a running program of another user.").arg(path);
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return {};
    const int error = errno;
    if (info.st_uid != ::geteuid())
        return QStringLiteral("The lock \"%1\" belongs to another user and cannot be removed (%2); remove it to go on.")
            .arg(path, errorText(error));
    return QStringLiteral("\"%1\" is in the way of a lock and cannot be removed (%2); remove it to go on.")
        .arg(path, errorText(error));
}

}

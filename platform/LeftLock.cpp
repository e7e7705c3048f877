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

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

QString heldText(const QString &path, const struct stat &info)
{
    return info.st_uid == ::geteuid()
        ? QStringLiteral("The lock \"%1\" is held by a running program.").arg(path)
        : QStringLiteral("The lock \"%1\" is held by a running program of another user.").arg(path);
}

QString stuckText(const QString &path, const struct stat &info, int error)
{
    if (info.st_uid != ::geteuid())
        return QStringLiteral("The lock \"%1\" belongs to another user and cannot be removed (%2); remove it to go on.")
            .arg(path, errorText(error));
    return QStringLiteral("\"%1\" is in the way of a lock and cannot be removed (%2); remove it to go on.")
        .arg(path, errorText(error));
}

enum class Removal { Removed, Held, Replaced, Stuck };

// Removes the lock file `info` describes, found at `name`, unless a running
// program holds it (QLockFile holds an flock on its file for as long as it
// holds the lock).  The file is locked first and removed while this holds it,
// as Qt removes a stale lock: a program that takes the lock meanwhile either
// holds it first (and it stays), or makes a new file, which is not the one
// removed.  A file that cannot be opened at all is taken as held by nobody.
Removal removeUnlessHeld(const QByteArray &name, const struct stat &info, int *error)
{
    // An exclusive lock needs the file open for writing where locks are
    // those of a network folder; a shared one tells a holder just as well.
    bool exclusive = true;
    int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        exclusive = false;
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    }
    if (fd >= 0) {
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !sameFile(opened, info)) {
            ::close(fd);
            return Removal::Replaced;
        }
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            *error = errno;
            ::close(fd);
            return *error == EWOULDBLOCK ? Removal::Held : Removal::Stuck;
        }
        struct stat named {};
        if (::lstat(name.constData(), &named) != 0 || !sameFile(named, info)) {
            ::close(fd);
            return Removal::Replaced;
        }
    }
    const bool removed = ::unlink(name.constData()) == 0 || errno == ENOENT;
    *error = errno;
    if (fd >= 0)
        ::close(fd);   // after the file has gone
    return removed ? Removal::Removed : Removal::Stuck;
}

}

QString takeOver(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A lock replaced while this looks at it is looked at again.
    for (int round = 0; round < 10; ++round) {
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
        // Another user's lock, or one Qt could not open, or no lock file at
        // all (a link, a pipe): it is removed from the user's folder as long
        // as no running program holds it.
        if (!S_ISREG(info.st_mode)) {
            if (::unlink(name.constData()) == 0 || errno == ENOENT)
                return {};
            return stuckText(path, info, errno);
        }
        int error = 0;
        switch (removeUnlessHeld(name, info, &error)) {
        case Removal::Removed:
            return {};
        case Removal::Held:
            return heldText(path, info);
        case Removal::Stuck:
            return stuckText(path, info, error);
        case Removal::Replaced:
            break;
        }
    }
    return QStringLiteral("The lock \"%1\" keeps being replaced.").arg(path);
}

}

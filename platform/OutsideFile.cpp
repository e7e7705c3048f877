#include "platform/OutsideFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutsideFile {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

int fail(Problem *problem, const QString &reason, Problem::Kind kind)
{
    if (problem) {
        problem->reason = reason;
        problem->kind = kind;
        problem->refused = kind == Problem::Kind::NotAFile || kind == Problem::Kind::TooLarge;
    }
    return -1;
}

// The limit in words: "64 MB".
QString sizeText(qint64 limit)
{
    return limit == largestSize ? largestSizeText : QStringLiteral("%1 MB").arg(limit / (1024 * 1024));
}

QString tooLarge(const QString &name, qint64 limit)
{
    return QStringLiteral("\"%1\" is larger than %2; Klavolo reads no file that large.").arg(name, sizeText(limit));
}

QString cannotBeRead(const QString &name, int error)
{
    return QStringLiteral("\"%1\" cannot be read: %2.").arg(name, QString::fromLocal8Bit(std::strerror(error)));
}

}

int open(const QString &path, Problem *problem, qint64 limit)
{
    if (problem)
        *problem = {};
    const QString name = QFileInfo(path).fileName();
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    // What is not a regular file by its name is not even opened (opening a
    // device can do more than read it).
    if (::stat(encoded.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(problem, QStringLiteral("\"%1\" is %2, not a file that can be read.").arg(name, kindOf(info.st_mode)),
                    Problem::Kind::NotAFile);
    // Without waiting: opening a pipe that nobody writes would block until
    // somebody does.  No controlling terminal from a terminal device either.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return fail(problem, cannotBeRead(name, error),
                    error == ENOENT ? Problem::Kind::Missing : Problem::Kind::Unreadable);
    }
    // The file opened may not be the one looked at: it is checked again.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(problem, cannotBeRead(name, error), Problem::Kind::Unreadable);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(problem, QStringLiteral("\"%1\" is %2, not a file that can be read.").arg(name, kindOf(info.st_mode)),
                    Problem::Kind::NotAFile);
    }
    if (info.st_size > limit) {
        ::close(fd);
        return fail(problem, tooLarge(name, limit), Problem::Kind::TooLarge);
    }
    // A regular file: reads block as usual from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<QByteArray> read(const QString &path, Problem *problem, qint64 limit)
{
    const int fd = open(path, problem, limit);
    if (fd < 0)
        return std::nullopt;
    // Read to the end, but never more than one byte past the largest size:
    // a file that grows while it is read is refused, not read on and on.
    QByteArray data;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        data.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const qint64 wanted = std::min<qint64>(qint64(sizeof buffer), limit + 1 - data.size());
        const ssize_t got = ::read(fd, buffer, size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            fail(problem, cannotBeRead(QFileInfo(path).fileName(), error), Problem::Kind::Unreadable);
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.append(buffer, got);
        if (data.size() > limit) {
            ::close(fd);
            fail(problem, tooLarge(QFileInfo(path).fileName(), limit), Problem::Kind::TooLarge);
            return std::nullopt;
        }
    }
    ::close(fd);
    return data;
}

QByteArray beginning(const QString &path, qsizetype bytes)
{
    const int fd = open(path, nullptr);
    if (fd < 0)
        return {};
    QByteArray head(std::max<qsizetype>(bytes, 0), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < head.size()) {
        const ssize_t got = ::read(fd, head.data() + done, size_t(head.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    ::close(fd);
    head.truncate(done);
    return head;
}

}

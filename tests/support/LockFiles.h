#pragma once
// What the lock tests share: an environment variable set for a while, and
// whether a program holds a lock file.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Sets an environment variable for as long as it lives (unset: `value` null).
struct Environment {
    QByteArray name, before;
    bool wasSet;
    Environment(const char *n, const QByteArray &value) : name(n), before(qgetenv(n)), wasSet(qEnvironmentVariableIsSet(n))
    {
        if (value.isNull())
            qunsetenv(n);
        else
            qputenv(n, value);
    }
    ~Environment()
    {
        if (wasSet)
            qputenv(name, before);
        else
            qunsetenv(name);
    }
};

// Whether a program holds the lock file at `path` (an flock on it).
inline bool isHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

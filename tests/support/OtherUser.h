#pragma once
// Another user of the machine, for tests about what another user can do to
// Klavolo's files, folders and sockets.  It is a user id that no account
// holds, chosen afresh for each test program (engineers and CI run suites side
// by side), so nothing has to be made or removed: files are given to it with
// chown, and a helper runs as it through setpriv.  Only root can do either:
// available() says whether this test can, and tests skip without it.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace OtherUser {

inline bool available() { return ::geteuid() == 0; }

// Its user id (and group id).
inline uid_t id()
{
    static const uid_t uid = [] {
        uid_t candidate = 40000 + uid_t(::getpid() % 20000);
        while (::getpwuid(candidate))
            ++candidate;
        return candidate;
    }();
    return uid;
}

// Gives the file or folder at `path` to the other user (a link itself, not
// what it names).
inline bool own(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), id(), id()) == 0;
}

// Whether programs can be run as the other user here.
inline bool canRun()
{
    return available() && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

// Starts `program` with `arguments` as the other user (no groups of root's).
inline void start(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=%1").arg(id()), QStringLiteral("--regid=%1").arg(id()),
                              QStringLiteral("--clear-groups"), program}
                      + arguments);
}

}

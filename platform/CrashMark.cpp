#include "platform/CrashMark.h"

#include "platform/UserFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace CrashMark {

namespace {

bool present(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void remove(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        std::fprintf(stderr, "klavolo: \"%s\" could not be removed: %s\n", qPrintable(path), std::strerror(errno));
}

}

QString runningPath(const QString &settingsFile) { return settingsFile + QStringLiteral(".running"); }

QString unsavedPath(const QString &settingsFile) { return settingsFile + QStringLiteral(".unsaved"); }

LastRun lastRun(const QString &settingsFile)
{
    if (present(runningPath(settingsFile)))
        return LastRun::Crashed;
    if (present(unsavedPath(settingsFile)))
        return LastRun::QuitUnsaved;
    return LastRun::Orderly;
}

bool markRunning(const QString &settingsFile, QString *error)
{
    // Written first: a run ended between the two steps is one that started.
    if (!UserFile::write(runningPath(settingsFile), QByteArray(), error))
        return false;
    remove(unsavedPath(settingsFile));
    return true;
}

void markQuit(const QString &settingsFile, bool settingsSaved)
{
    const QString running = runningPath(settingsFile);
    const QString unsaved = unsavedPath(settingsFile);
    if (settingsSaved) {
        remove(running);
        remove(unsaved);   // a save that failed earlier in this quit went through since
        return;
    }
    if (::rename(QFile::encodeName(running).constData(), QFile::encodeName(unsaved).constData()) == 0 || errno == ENOENT)
        return;
    // The quit is an orderly one all the same.
    std::fprintf(stderr, "klavolo: \"%s\" could not be renamed: %s\n", qPrintable(running), std::strerror(errno));
    remove(running);
}

}

#include "platform/CrashMark.h"

#include "platform/UserFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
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

// The folder holds the mark's new state on the disk.
void syncFolder(const QString &mark)
{
    QString why;
    if (!UserFile::syncFolderOf(mark, &why))
        std::fprintf(stderr, "klavolo: %s\n", qPrintable(why));
}

// Which mark a note is of: it is this mark only while the file keeps its
// device, inode and modification time (a new mark is a new file).
QString identityOf(const struct stat &mark)
{
    return QStringLiteral("%1 %2 %3.%4")
        .arg(quint64(mark.st_dev))
        .arg(quint64(mark.st_ino))
        .arg(qint64(mark.st_mtim.tv_sec))
        .arg(qint64(mark.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'));
}

const QString settingsKey = QStringLiteral("settings"), markKey = QStringLiteral("mark"),
              savedKey = QStringLiteral("saved");

// What the note at `quitNote` says of the mark `mark` of `settingsFile`: the
// run quit in order, its settings saved or not; nothing when the note is of
// another mark (or there is none).
std::optional<bool> notedQuit(const QString &quitNote, const QString &settingsFile, const struct stat &mark)
{
    if (quitNote.isEmpty())
        return std::nullopt;
    struct stat info {};
    if (::lstat(QFile::encodeName(quitNote).constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid() || info.st_size > 64 * 1024)
        return std::nullopt;
    QFile file(quitNote);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject note = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    if (note.value(settingsKey).toString() != settingsFile || note.value(markKey).toString() != identityOf(mark)
        || !note.value(savedKey).isBool())
        return std::nullopt;
    return note.value(savedKey).toBool();
}

}

QString runningPath(const QString &settingsFile) { return settingsFile + QStringLiteral(".running"); }

QString unsavedPath(const QString &settingsFile) { return settingsFile + QStringLiteral(".unsaved"); }

LastRun lastRun(const QString &settingsFile, const QString &quitNote)
{
    struct stat mark {};
    if (::lstat(QFile::encodeName(runningPath(settingsFile)).constData(), &mark) == 0) {
        const std::optional<bool> noted = notedQuit(quitNote, settingsFile, mark);
        if (!noted)
            return LastRun::Crashed;
        return *noted ? LastRun::Orderly : LastRun::QuitUnsaved;
    }
    if (present(unsavedPath(settingsFile)))
        return LastRun::QuitUnsaved;
    return LastRun::Orderly;
}

bool markRunning(const QString &settingsFile, const QString &quitNote, QString *error)
{
    // Written first: a run ended between the two steps is one that started.
    const bool marked = UserFile::write(runningPath(settingsFile), QByteArray(), error);
    // The last run's note is read: it goes, also when the mark stays the last
    // run's (its folder is still read-only), so that it never covers a crash
    // of this run.
    if (!quitNote.isEmpty())
        remove(quitNote);
    if (!marked)
        return false;
    remove(unsavedPath(settingsFile));
    return true;
}

void markQuit(const QString &settingsFile, bool settingsSaved, const QString &quitNote)
{
    const QString running = runningPath(settingsFile);
    const QByteArray runningName = QFile::encodeName(running);
    const QString unsaved = unsavedPath(settingsFile);
    const bool taken = settingsSaved ? ::unlink(runningName.constData()) == 0
                                     : ::rename(runningName.constData(), QFile::encodeName(unsaved).constData()) == 0;
    if (taken || errno == ENOENT) {
        if (settingsSaved)
            remove(unsaved);   // an older one, which a start could not remove
        if (taken)
            syncFolder(running);
        return;
    }
    // The mark stays where it is (the folder turned read-only): the quit is
    // an orderly one all the same, as the note tells the next start.
    const QString failure = QStringLiteral("\"%1\" could not be %2: %3")
                                .arg(running, settingsSaved ? QStringLiteral("removed") : QStringLiteral("renamed"),
                                     QString::fromLocal8Bit(std::strerror(errno)));
    struct stat mark {};
    QString why;
    if (!quitNote.isEmpty() && ::lstat(runningName.constData(), &mark) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!quitNote.isEmpty()) {
        const QJsonObject note{{settingsKey, settingsFile}, {markKey, identityOf(mark)}, {savedKey, settingsSaved}};
        if (UserFile::write(quitNote, QJsonDocument(note).toJson(QJsonDocument::Compact), &why)) {
            std::fprintf(stderr, "klavolo: %s; the orderly quit is noted in \"%s\".\n", qPrintable(failure),
                         qPrintable(quitNote));
            return;
        }
    }
    const QString notNoted = quitNote.isEmpty()
        ? QString()
        : QStringLiteral(", and the orderly quit could not be noted in \"%1\" (%2)").arg(quitNote, why);
    std::fprintf(stderr, "klavolo: %s%s.\n", qPrintable(failure), qPrintable(notNoted));
    // Without a note the mark goes where it can (a name in the way of the
    // renamed one): the quit is an orderly one all the same.
    if (!settingsSaved && ::unlink(runningName.constData()) == 0)
        syncFolder(running);
}

}

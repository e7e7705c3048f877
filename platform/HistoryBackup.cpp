#include "platform/HistoryBackup.h"

#include "platform/HistoryFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace HistoryBackup {

namespace {

// Renames `from` to `to`, replacing `to` when it exists (in one step).
bool replaceFile(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QStringLiteral("\"%1\" could not be renamed to \"%2\": %3.")
                 .arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

QString datedPrefix(const QString &historyPath) { return QFileInfo(historyPath).fileName() + QLatin1Char('-'); }

}

QString backupPath(const QString &historyPath) { return historyPath + QStringLiteral(".bak"); }

QStringList datedBackups(const QString &historyPath)
{
    const QFileInfo info(historyPath);
    // Only names of the dated form: "statAccu-" and a date, ".bak".
    QStringList names = info.dir().entryList({datedPrefix(historyPath) + QStringLiteral("[0-9][0-9][0-9][0-9]-*.bak")},
                                             QDir::Files | QDir::Hidden, QDir::Name);
    for (QString &name : names)
        name = info.dir().filePath(name);
    return names;
}

int sessionCount(const QString &path)
{
    // Read as the history is read: a pipe or a device in its place is not
    // waited on, nor a huge file read whole.
    StatisticsHistory history;
    if (!HistoryFile::read(path, history))
        return -1;
    return history.sessionCount();
}

Result keepAside(const QString &historyPath)
{
    Result result;
    if (!QFileInfo::exists(historyPath))
        return result;

    if (sessionCount(historyPath) == 0) {
        // Nothing to keep: an empty history (six empty arrays) goes.
        result.removed = QFile::remove(historyPath);
        if (!result.removed)
            result.error = QStringLiteral("\"%1\" could not be removed.").arg(historyPath);
        return result;
    }

    const QString backup = backupPath(historyPath);
    if (QFileInfo::exists(backup) && sessionCount(backup) != 0) {
        // Both hold sessions: the backup moves to a name of its own first.
        const QString stamp = QFileInfo(backup).lastModified().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
        const QString base = QFileInfo(historyPath).dir().filePath(datedPrefix(historyPath) + stamp);
        QString dated = base + QStringLiteral(".bak");
        for (int n = 2; QFileInfo::exists(dated); ++n)
            dated = base + QStringLiteral("-%1.bak").arg(n);
        if (!replaceFile(backup, dated, &result.error))
            return result;
        result.datedBackup = dated;
    }
    if (!replaceFile(historyPath, backup, &result.error))
        return result;
    result.keptAside = true;

    // The newest few dated backups stay.
    const QStringList dated = datedBackups(historyPath);
    for (qsizetype k = 0; k + keptDatedBackups < dated.size(); ++k)
        QFile::remove(dated[k]);
    return result;
}

}

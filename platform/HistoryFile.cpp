#include "platform/HistoryFile.h"

#include "platform/OutsideFile.h"
#include "platform/PropertyList.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>

namespace HistoryFile {

QByteArray toXml(const StatisticsHistory &history)
{
    return PropertyList::toXml(history.toDictionary());
}

bool fromPropertyList(const QByteArray &data, StatisticsHistory &history)
{
    const std::optional<QVariantMap> root = PropertyList::readDictionary(data, StatisticsHistory::keys());
    return root && StatisticsHistory::fromDictionary(*root, history);
}

QString damagedPath(const QString &path)
{
    QString candidate = path + QStringLiteral(".damaged");
    for (int n = 2; QFile::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = path + QStringLiteral(".damaged-%1").arg(n);
    return candidate;
}

namespace {

enum class Found { Missing, Read, Damaged, NotAFile };

Found readFile(const QString &path, StatisticsHistory &history, QString *problem)
{
    OutsideFile::Problem why;
    const std::optional<QByteArray> data = OutsideFile::read(path, &why, largestSize);
    if (!data) {
        if (problem)
            *problem = why.reason;
        switch (why.kind) {
        case OutsideFile::Problem::Kind::Missing:
            return Found::Missing;
        case OutsideFile::Problem::Kind::NotAFile:
            return Found::NotAFile;
        default:
            return Found::Damaged;
        }
    }
    if (fromPropertyList(*data, history))
        return Found::Read;
    history = StatisticsHistory();
    if (problem)
        *problem = QStringLiteral("\"%1\" holds no statistics history.").arg(QFileInfo(path).fileName());
    return Found::Damaged;
}

}

bool read(const QString &path, StatisticsHistory &history, QString *problem)
{
    const Found found = readFile(path, history, problem);
    return found == Found::Read || found == Found::Missing;
}

Load load(const QString &path)
{
    Load result;
    QString problem;
    switch (readFile(path, result.history, &problem)) {
    case Found::Missing:
        return result;
    case Found::Read:
        result.status = Status::Read;
        return result;
    case Found::NotAFile:
        result.status = Status::NotAFile;
        result.message = QStringLiteral("The statistics history \"%1\" could not be read: %2 It was left as it is "
                                        "and this session was not added to it.")
                             .arg(path, problem);
        return result;
    case Found::Damaged:
        break;
    }
    if (problem.endsWith(QLatin1Char('.')))
        problem.chop(1);   // it stands in parentheses below
    result.history = StatisticsHistory();
    const QString aside = damagedPath(path);
    if (QFile::rename(path, aside)) {
        result.status = Status::KeptAside;
        result.keptAsidePath = aside;
        result.message = QStringLiteral("The statistics history \"%1\" could not be read (%3). It was kept as \"%2\" "
                                        "and a new history was started.")
                             .arg(path, aside, problem);
    } else {
        result.status = Status::CouldNotKeepAside;
        result.message = QStringLiteral("The statistics history \"%1\" could not be read (%2) and could not be kept "
                                        "aside; it was left as it is and this session was not added to it.")
                             .arg(path, problem);
    }
    return result;
}

bool save(const StatisticsHistory &history, const QString &path, QString *error)
{
    return UserFile::write(path, toXml(history), error);
}

}

#include "platform/HistoryFile.h"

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

Load load(const QString &path)
{
    Load result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (file.open(QIODevice::ReadOnly) && fromPropertyList(file.readAll(), result.history)) {
        result.status = Status::Read;
        return result;
    }
    file.close();
    result.history = StatisticsHistory();
    const QString aside = damagedPath(path);
    if (QFile::rename(path, aside)) {
        result.status = Status::KeptAside;
        result.keptAsidePath = aside;
        result.message = QStringLiteral("The statistics history \"%1\" could not be read. It was kept as \"%2\" "
                                        "and a new history was started.")
                             .arg(path, aside);
    } else {
        result.status = Status::CouldNotKeepAside;
        result.message = QStringLiteral("The statistics history \"%1\" could not be read and could not be kept "
                                        "aside; it was left as it is and this session was not added to it.")
                             .arg(path);
    }
    return result;
}

bool save(const StatisticsHistory &history, const QString &path, QString *error)
{
    return UserFile::write(path, toXml(history), error);
}

}

#include "settings/SettingsFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <cmath>
#include <limits>

#include "text/Values.h"

namespace SettingsFormats {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double:
        return std::isfinite(value.toDouble());
    default:
        return false;
    }
}

qint64 toInteger(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::Double) {
        // Beyond the 64-bit range the conversion is undefined: such a value
        // saturates (and a range check then turns it down).
        const double d = value.toDouble();
        if (std::isnan(d))
            return 0;
        if (d >= 9223372036854775808.0)
            return std::numeric_limits<qint64>::max();
        if (d < -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? n : 0;
}

double toDouble(const QVariant &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

bool toBool(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString s = value.toString().trimmed().toLower();
        return s == QLatin1String("yes") || s == QLatin1String("true") || s.toLongLong() != 0;
    }
    default:
        return toInteger(value) != 0;
    }
}

QString toText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString || value.canConvert<QString>())
        return value.toString();
    return {};
}

QVariantList toArray(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    return {};
}

QColor toColor(const QVariant &value)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    return Colors::fromVariant(value);
}

QString dateText(const QDateTime &date)
{
    const int offset = date.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "))
        + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QDateTime parseDateText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 25 || (t[20] != QLatin1Char('+') && t[20] != QLatin1Char('-')))
        return {};
    const QDateTime local = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    bool okH = false, okM = false;
    const int hours = t.mid(21, 2).toInt(&okH);
    const int minutes = t.mid(23, 2).toInt(&okM);
    if (!local.isValid() || !okH || !okM || minutes > 59)
        return {};
    const int offset = (t[20] == QLatin1Char('-') ? -1 : 1) * (hours * 3600 + minutes * 60);
    return QDateTime(local.date(), local.time(), QTimeZone(offset));
}

QString normalisedRunLogPath(const QString &path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.indexOf(QLatin1Char('.'), slash + 1));
    return (dot >= 0 ? path.left(dot) : path) + QStringLiteral(".pdf");
}

bool isUsableRunLogPath(const QString &path) { return !path.isEmpty() && QDir::isAbsolutePath(path); }

bool isValidLevelEntry(qint64 entry) { return (entry >= 0 && entry <= 50) || (entry >= 70 && entry <= 120); }

bool takeStoredLevels(const QVariantList &stored, Levels &levels)
{
    if (stored.size() != TrainingLevels::levelCount || levels.size() != TrainingLevels::levelCount)
        return true;
    bool repaired = false;
    for (int i = 0; i < TrainingLevels::levelCount; ++i) {
        if (stored[i].typeId() != QMetaType::QVariantList && stored[i].typeId() != QMetaType::QStringList) {
            repaired = true;
            continue;
        }
        const QVariantList entries = stored[i].toList();
        if (entries.size() > maxLevelLength) {
            repaired = true;
            continue;
        }
        Level level;
        for (const QVariant &e : entries) {
            bool ok = false;
            const qint64 entry = e.toLongLong(&ok);
            if (ok && isValidLevelEntry(entry))
                level.append(int(entry));
            else
                repaired = true;
        }
        levels[i] = level;
    }
    return repaired;
}

}

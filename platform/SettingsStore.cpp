#include "platform/SettingsStore.h"

#include "platform/LeftLock.h"
#include "platform/OutsideFile.h"
#include "platform/UserFile.h"
#include "settings/SettingsFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QVariant fromJson(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &item : v.toArray())
            list.append(fromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    default:
        return {};
    }
}

QJsonValue toJson(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return double(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray a;
        for (const QVariant &item : v.toList())
            a.append(toJson(item));
        return a;
    }
    case QMetaType::QVariantMap: {
        QJsonObject o;
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            o.insert(it.key(), toJson(it.value()));
        return o;
    }
    case QMetaType::QColor:
        return toJson(Colors::toVariant(v.value<QColor>()));
    default:
        if (v.canConvert<QString>())
            return v.toString();
        return QJsonValue();
    }
}

// The names beside `path` of the copies of a damaged file, path.damaged,
// path.damaged-2, ...: those taken, and last the first that no file has yet.
QStringList asideNames(const QString &path)
{
    QStringList names{path + QStringLiteral(".damaged")};
    for (int k = 2; QFileInfo::exists(names.constLast()) || QFileInfo(names.constLast()).isSymLink(); ++k)
        names << path + QStringLiteral(".damaged-%1").arg(k);
    return names;
}

// A name beside `path` that no file has yet.
QString asideName(const QString &path) { return asideNames(path).constLast(); }

// Why nothing can be written beside `path`, asked of its folder with a file of
// its own (a lock that could not be made says no more than that).
QString whyNothingIsWritten(const QString &path)
{
    QTemporaryFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/.Klavolo-XXXXXX"));
    if (!probe.open() || probe.write(QByteArray(4096, ' ')) != 4096 || !probe.flush())
        return probe.errorString();
    return QStringLiteral("The lock \"%1.lock\" could not be made.").arg(path);
}

// The values of the settings file's bytes; false when they are no JSON
// object (`problem` then says why, after the file's path).
bool parse(const QByteArray &bytes, QVariantMap &values, QString *problem)
{
    if (bytes.trimmed().isEmpty())
        return true;   // an empty file is an empty store
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        *problem = QStringLiteral("is not valid JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset);
        return false;
    }
    if (!doc.isObject()) {
        *problem = QStringLiteral("does not hold a JSON object");
        return false;
    }
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it)
        values.insert(it.key(), fromJson(it.value()));
    return true;
}

std::unique_ptr<SettingsStore> &standardStore()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}

SettingsStore::SettingsStore(const QString &filePath) : path(filePath)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A lock that a killed program left is taken over now (an empty one would
    // otherwise stand in the first write's way); one that cannot be is told by
    // the first sync.
    LeftLock::takeOver(path + QStringLiteral(".lock"));
    OutsideFile::Problem problem;
    const std::optional<QByteArray> bytes = OutsideFile::read(path, &problem, largestSize);
    QString why;
    if (bytes && parse(*bytes, stored, &why))
        return;
    stored.clear();
    if (!bytes && problem.kind == OutsideFile::Problem::Kind::Missing)
        return;
    if (!bytes && problem.kind == OutsideFile::Problem::Kind::NotAFile) {
        // Not a file that a program of the user's left: not renamed, not replaced.
        notWritten = QStringLiteral("%1 It was left as it is; no setting is saved to it.").arg(problem.reason);
        damage = QStringLiteral("The settings file %1 could not be read: %2 It was left as it is; the factory settings "
                                "are used and no setting is saved to it.")
                     .arg(path, problem.reason);
        return;
    }
    if (!bytes)
        why = problem.kind == OutsideFile::Problem::Kind::TooLarge
            ? QStringLiteral("is larger than %1 MB").arg(largestSize / (1024 * 1024))
            : QStringLiteral("cannot be read (%1)").arg(problem.reason);
    const QString aside = asideName(path);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0) {
        damage = QStringLiteral("The settings file %1 %2; it was kept as %3 and the factory settings are used.")
                     .arg(path, why, aside);
        return;
    }
    // What cannot be kept aside is not lost either: nothing replaces it.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    notWritten = QStringLiteral("The settings file %1 %2 and could not be moved aside (%3). It was left as it is; no "
                                "setting is saved to it.")
                     .arg(path, why, reason);
    damage = QStringLiteral("The settings file %1 %2 and could not be moved aside (%3). It was left as it is; the "
                            "factory settings are used and no setting is saved to it.")
                 .arg(path, why, reason);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::keepDamagedCopy(QString *error)
{
    if (!notWritten.isEmpty()) {
        *error = notWritten;
        return {};
    }
    const QString aside = asideName(path);
    // A second name of the file (of the file a link names): it takes no room,
    // and the file that a sync puts in its place leaves it as it is.
    if (::linkat(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD, QFile::encodeName(aside).constData(),
                 AT_SYMLINK_FOLLOW)
        == 0)
        return aside;
    // (A file system without such names, or a link to another one.)
    OutsideFile::Problem problem;
    const std::optional<QByteArray> bytes = OutsideFile::read(path, &problem, largestSize);
    QString reason = problem.reason;
    if (bytes && UserFile::write(aside, *bytes, &reason))
        return aside;
    notWritten = QStringLiteral("No copy of the settings file %1 could be kept (%2). It was left as it is; no setting "
                                "is saved to it.")
                     .arg(path, reason);
    *error = notWritten;
    return {};
}

QStringList SettingsStore::pathsWritten() const { return QStringList{path} + asideNames(path); }

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Klavolo/Klavolo.json");
}

SettingsStore &SettingsStore::standard()
{
    auto &store = standardStore();
    if (!store)
        store = std::make_unique<SettingsStore>(defaultFilePath());
    return *store;
}

void SettingsStore::resetStandard() { standardStore().reset(); }

void SettingsStore::registerDefaults(const QVariantMap &factoryValues)
{
    for (auto it = factoryValues.begin(); it != factoryValues.end(); ++it)
        registration.insert(it.key(), it.value());
}

QVariant SettingsStore::storedValue(const QString &key) const { return stored.value(key); }

QVariant SettingsStore::registeredValue(const QString &key) const { return registration.value(key); }

bool SettingsStore::hasStoredValue(const QString &key) const { return stored.contains(key); }

QStringList SettingsStore::storedKeys() const { return stored.keys(); }

QVariant SettingsStore::objectForKey(const QString &key) const
{
    const auto it = stored.constFind(key);
    return it != stored.constEnd() ? *it : registration.value(key);
}

bool SettingsStore::isNumber(const QString &key) const { return SettingsFormats::isNumber(objectForKey(key)); }

qint64 SettingsStore::integerForKey(const QString &key) const { return SettingsFormats::toInteger(objectForKey(key)); }

double SettingsStore::doubleForKey(const QString &key) const { return SettingsFormats::toDouble(objectForKey(key)); }

bool SettingsStore::boolForKey(const QString &key) const { return SettingsFormats::toBool(objectForKey(key)); }

QString SettingsStore::stringForKey(const QString &key) const { return SettingsFormats::toText(objectForKey(key)); }

QVariantList SettingsStore::arrayForKey(const QString &key) const { return SettingsFormats::toArray(objectForKey(key)); }

QColor SettingsStore::colorForKey(const QString &key) const { return SettingsFormats::toColor(objectForKey(key)); }

FontValue SettingsStore::fontForKey(const QString &key) const { return FontValue::fromVariant(objectForKey(key)); }

void SettingsStore::setObject(const QString &key, const QVariant &value)
{
    unsaved = true;
    stored.insert(key, value);
}

void SettingsStore::setColor(const QString &key, const QColor &value)
{
    unsaved = true;
    stored.insert(key, Colors::toVariant(value));
}

void SettingsStore::setFont(const QString &key, const FontValue &value)
{
    unsaved = true;
    stored.insert(key, value.toVariant());
}

void SettingsStore::removeObject(const QString &key)
{
    unsaved = true;
    stored.remove(key);
}

bool SettingsStore::sync()
{
    if (!unsaved) {
        syncErrorText.clear();
        return true;
    }
    if (!notWritten.isEmpty()) {
        syncErrorText = notWritten;
        return false;
    }
    // Nothing that is no regular file is replaced (a named pipe, a device, a
    // folder, or a link to one).
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        syncErrorText = QStringLiteral("\"%1\" is not a regular file; no setting is saved to it.").arg(path);
        return false;
    }
    // A lock that a killed program left beside the file is taken over; the
    // lock is held while the file is replaced, as a program that writes it
    // through QSettings (an earlier version) holds it.
    const QString lockInTheWay = LeftLock::takeOver(path + QStringLiteral(".lock"));
    if (!lockInTheWay.isEmpty()) {
        syncErrorText = lockInTheWay;
        return false;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) {
        syncErrorText = lock.error() == QLockFile::LockFailedError
            ? QStringLiteral("\"%1.lock\" is held by another program.").arg(path)
            : whyNothingIsWritten(path);
        return false;
    }
    QJsonObject values;
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        values.insert(it.key(), toJson(*it));
    if (!UserFile::write(path, QJsonDocument(values).toJson(QJsonDocument::Indented), &syncErrorText))
        return false;
    unsaved = false;
    syncErrorText.clear();
    return true;
}

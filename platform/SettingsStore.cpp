#include "platform/SettingsStore.h"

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
#include <cstring>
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

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    QJsonParseError error{};
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty())
        return true;   // an empty file is an empty store
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it)
        map.insert(it.key(), fromJson(it.value()));
    return true;
}

// Why the last write of a settings file failed (empty when it did not), and
// how many writes have run to their end.
QString &lastWriteError()
{
    static QString reason;
    return reason;
}
int completedWrites = 0;

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it)
        o.insert(it.key(), toJson(it.value()));
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Indented);
    // QSettings hands over a buffered temporary file and renames it over the
    // settings file when this returns true, even when the flush inside that
    // commit fails (a full disk): flush and sync here, so that a failure
    // keeps the old file.
    auto *file = qobject_cast<QFileDevice *>(&device);
    auto failed = [&](const QString &reason) {
        lastWriteError() = reason;
        return false;
    };
    const qint64 written = device.write(bytes);
    if (written != bytes.size())
        return failed(written > 0 ? QStringLiteral("Only %1 of %2 bytes could be written; the disk may be full.")
                                        .arg(written)
                                        .arg(bytes.size())
                                  : device.errorString());
    if (file) {
        if (!file->flush())
            return failed(file->errorString());
        if (::fsync(file->handle()) != 0 && errno != EINVAL && errno != EROFS)
            return failed(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ++completedWrites;
    return true;
}

// Why the file at `path` cannot be read as a settings file, or empty when it can.
QString checkFile(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read (%1)").arg(f.errorString());
    const QByteArray bytes = f.readAll();
    if (bytes.trimmed().isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("is not valid JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset);
    if (!doc.isObject())
        return QStringLiteral("does not hold a JSON object");
    return {};
}

// A name beside `path` that no file has yet: path.damaged, path.damaged-2, ...
QString asideName(const QString &path)
{
    QString name = path + QStringLiteral(".damaged");
    for (int k = 2; QFileInfo::exists(name); ++k)
        name = path + QStringLiteral(".damaged-%1").arg(k);
    return name;
}

// QSettings locks the file while it writes it (a QLockFile beside it).  A
// program killed in the middle of a write leaves that lock behind; one killed
// before it had written its process id into the lock leaves an empty one,
// which QSettings takes for a live lock until it is half a minute old, and
// every write waits for it so long.  Only one program runs on a settings file
// (the single-instance lock sees to it), so a lock that nobody holds is taken
// over at once: QLockFile's stale check, with no age to wait for, removes it
// only when no process holds it (a live holder keeps it locked for as long as
// it holds it).
void takeOverLeftLock(const QString &lockPath)
{
    if (!QFileInfo::exists(lockPath))
        return;
    QLockFile left(lockPath);
    left.setStaleLockTime(1);
    if (left.tryLock(200))
        left.unlock();
}

std::unique_ptr<SettingsStore> &standardStore()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}

QSettings::Format SettingsStore::jsonFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

SettingsStore::SettingsStore(const QString &filePath) : path(filePath)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    takeOverLeftLock(path + QStringLiteral(".lock"));
    const QString problem = checkFile(path);
    if (!problem.isEmpty()) {
        const QString aside = asideName(path);
        const bool moved = QFile::rename(path, aside);
        damage = moved ? QStringLiteral("The settings file %1 %2; it was kept as %3 and the factory settings are used.")
                             .arg(path, problem, aside)
                       : QStringLiteral("The settings file %1 %2 and could not be moved aside; the factory settings are used.")
                             .arg(path, problem);
        if (!moved)
            QFile::remove(path);
    }
    settings = std::make_unique<QSettings>(path, jsonFormat());
    settings->setFallbacksEnabled(false);
}

SettingsStore::~SettingsStore() = default;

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

QVariant SettingsStore::storedValue(const QString &key) const
{
    return settings->contains(key) ? settings->value(key) : QVariant();
}

QVariant SettingsStore::registeredValue(const QString &key) const { return registration.value(key); }

bool SettingsStore::hasStoredValue(const QString &key) const { return settings->contains(key); }

QStringList SettingsStore::storedKeys() const { return settings->allKeys(); }

QVariant SettingsStore::objectForKey(const QString &key) const
{
    if (settings->contains(key))
        return settings->value(key);
    return registration.value(key);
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
    settings->setValue(key, value);
}

void SettingsStore::setColor(const QString &key, const QColor &value)
{
    unsaved = true;
    settings->setValue(key, Colors::toVariant(value));
}

void SettingsStore::setFont(const QString &key, const FontValue &value)
{
    unsaved = true;
    settings->setValue(key, value.toVariant());
}

void SettingsStore::removeObject(const QString &key)
{
    unsaved = true;
    settings->remove(key);
}

bool SettingsStore::sync()
{
    lastWriteError().clear();
    const int writesBefore = completedWrites;
    settings->sync();
    // QSettings keeps the first error it met for good (and keeps the values
    // it could not write for the next sync): after one failure, a later sync
    // has succeeded when the file was written to its end.
    const bool written = settings->status() == QSettings::NoError || !unsaved || completedWrites > writesBefore;
    if (written) {
        unsaved = false;
        syncErrorText.clear();
        return true;
    }
    syncErrorText = lastWriteError();
    if (syncErrorText.isEmpty()) {
        // QSettings failed before it wrote a byte (its temporary or its lock
        // file): ask the folder why with a file of its own.
        QTemporaryFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/.Klavolo-XXXXXX"));
        if (!probe.open() || probe.write(QByteArray(4096, ' ')) != 4096 || !probe.flush())
            syncErrorText = probe.errorString();
        else
            syncErrorText = QStringLiteral("The file could not be replaced.");
    }
    return false;
}

#include "platform/SettingsStore.h"

#include "platform/LeftLock.h"
#include "platform/OutsideFile.h"
#include "settings/SettingsFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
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

// A name beside `path` that no file has yet: path.damaged, path.damaged-2, ...
QString asideName(const QString &path)
{
    QString name = path + QStringLiteral(".damaged");
    for (int k = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++k)
        name = path + QStringLiteral(".damaged-%1").arg(k);
    return name;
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

QSettings::Format SettingsStore::jsonFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

SettingsStore::SettingsStore(const QString &filePath) : path(filePath)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A lock that a killed program left is taken over now (an empty one would
    // otherwise hold QSettings' first write for half a minute); one that
    // cannot be is told by the first sync.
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
    const bool moved = QFile::rename(path, aside);
    damage = moved ? QStringLiteral("The settings file %1 %2; it was kept as %3 and the factory settings are used.")
                         .arg(path, why, aside)
                   : QStringLiteral("The settings file %1 %2 and could not be moved aside; the factory settings are used.")
                         .arg(path, why);
    if (!moved)
        QFile::remove(path);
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
    // Nothing that is no regular file is handed to QSettings, which would
    // open it and wait (a named pipe) or write through it.
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        syncErrorText = QStringLiteral("\"%1\" is not a regular file; no setting is saved to it.").arg(path);
        return false;
    }
    // QSettings waits for its lock beside the file for as long as it is there.
    const QString lockInTheWay = LeftLock::takeOver(path + QStringLiteral(".lock"));
    if (!lockInTheWay.isEmpty()) {
        syncErrorText = lockInTheWay;
        return false;
    }

    lastWriteError().clear();
    const int writesBefore = completedWrites;
    QSettings::Status status = QSettings::NoError;
    {
        // Made for this write alone: a QSettings left open would write its
        // pending changes when it closes, whatever stands in its way then.
        QSettings settings(path, jsonFormat());
        settings.setFallbacksEnabled(false);
        for (const QString &key : settings.allKeys())
            if (!stored.contains(key))
                settings.remove(key);
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            settings.setValue(it.key(), *it);
        settings.sync();
        status = settings.status();
    }
    // A file that held no JSON when QSettings read it before the write is
    // still replaced whole: what counts is that the write ran to its end.
    const bool written = status == QSettings::NoError || (status == QSettings::FormatError && completedWrites > writesBefore);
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
        else if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); fd >= 0 || errno == ENOENT) {
            if (fd >= 0)
                ::close(fd);
            syncErrorText = QStringLiteral("The file could not be replaced.");
        } else {
            // (A link to a file that the user may not write, say another user's.)
            syncErrorText = QStringLiteral("\"%1\" cannot be written: %2.")
                                .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    return false;
}

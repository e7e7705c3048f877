// The statistics history and its property-list file (libplist's C API).

#include "statistics/StatisticsHistory.h"

#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

const QString kSessionStarted = QStringLiteral("SessionStarted");
const QString kSessionTerminated = QStringLiteral("SessionTerminated");
const QString kTypingDuration = QStringLiteral("TypingDuration");
const QString kCharactersTyped = QStringLiteral("CharactersTyped");
const QString kWronglyTyped = QStringLiteral("WronglyTyped");
const QString kAverageSpeed = QStringLiteral("AverageSpeed");

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
constexpr qint64 referenceDateOffset = 978307200;

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

QString takeString(char *text)
{
    const QString s = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return s;
}

QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        // By pointer and length: the copying getter aborts on a NUL character.
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        return text ? QString::fromUtf8(text, qsizetype(length)) : QString();
    }
    case PLIST_UINT: {
        // libplist keeps every integer as 64 bits; negative ones are their
        // two's complement.
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant::fromValue(qint64(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return bool(v);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        const qint64 ms = (qint64(sec) + referenceDateOffset) * 1000 + usec / 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    case PLIST_DATA: {
        char *bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        const QByteArray data(bytes, qsizetype(length));
        std::free(bytes);
        return data;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t k = 0; k < n; ++k)
            list.append(toVariant(plist_array_get_item(node, k)));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            map.insert(takeString(key), toVariant(value));
        }
        std::free(it);
        return map;
    }
    default:
        return {};
    }
}

plist_t fromVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return plist_new_string(v.toString().toUtf8().constData());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return plist_new_uint(uint64_t(v.toLongLong()));
    case QMetaType::ULongLong:
        return plist_new_uint(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(v.toDouble());
    case QMetaType::Bool:
        return plist_new_bool(v.toBool());
    case QMetaType::QDateTime: {
        const qint64 ms = v.toDateTime().toMSecsSinceEpoch();
        const qint64 sec = ms / 1000 - referenceDateOffset - (ms % 1000 < 0 ? 1 : 0);
        const qint64 usec = (ms - (sec + referenceDateOffset) * 1000) * 1000;
        return plist_new_date(int32_t(sec), int32_t(usec));
    }
    case QMetaType::QByteArray: {
        const QByteArray data = v.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant &item : v.toList())
            plist_array_append_item(array, fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), fromVariant(it.value()));
        return dict;
    }
    default:
        // Nothing else is ever stored; an empty string keeps the rows aligned.
        return plist_new_string("");
    }
}

}

const QStringList &StatisticsHistory::keys()
{
    static const QStringList k{kSessionStarted, kSessionTerminated, kTypingDuration,
                               kCharactersTyped, kWronglyTyped,   kAverageSpeed};
    return k;
}

QString StatisticsHistory::sessionStartedText(const QDateTime &date)
{
    return QLatin1Char(' ') + date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char(' ');
}

QString StatisticsHistory::sessionTerminatedText(const QDateTime &date)
{
    return QLatin1Char(' ') + date.toLocalTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ');
}

StatisticsHistory::Entry StatisticsHistory::makeEntry(const QDateTime &sessionStarted, const QDateTime &terminated,
                                                      int mins, qint64 charactersTyped, qint64 wronglyTyped,
                                                      int averageSpeed)
{
    Entry e;
    e.sessionStarted = sessionStartedText(sessionStarted);
    e.sessionTerminated = sessionTerminatedText(terminated);
    e.typingDuration = mins;
    e.charactersTyped = charactersTyped;
    e.wronglyTyped = wronglyTyped;
    e.averageSpeed = averageSpeed;
    return e;
}

StatisticsHistory::StatisticsHistory()
{
    for (const QString &key : keys())
        m_columns.insert(key, {});
}

int StatisticsHistory::sessionCount() const
{
    return int(m_columns.value(kSessionStarted).size());
}

StatisticsHistory::Entry StatisticsHistory::entry(int index) const
{
    auto at = [&](const QString &key) {
        const QVariantList &c = m_columns[key];
        return index >= 0 && index < c.size() ? c.at(index) : QVariant();
    };
    auto number = [&](const QString &key) {
        const QVariant v = at(key);
        bool ok = false;
        const qint64 n = v.typeId() == QMetaType::QString ? 0 : v.toLongLong(&ok);
        return ok ? n : 0;
    };
    auto text = [&](const QString &key) {
        const QVariant v = at(key);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    Entry e;
    e.sessionStarted = text(kSessionStarted);
    e.sessionTerminated = text(kSessionTerminated);
    e.typingDuration = number(kTypingDuration);
    e.charactersTyped = number(kCharactersTyped);
    e.wronglyTyped = number(kWronglyTyped);
    e.averageSpeed = number(kAverageSpeed);
    return e;
}

void StatisticsHistory::prepend(const Entry &e)
{
    m_columns[kSessionStarted].prepend(e.sessionStarted);
    m_columns[kSessionTerminated].prepend(e.sessionTerminated);
    m_columns[kTypingDuration].prepend(QVariant::fromValue(e.typingDuration));
    m_columns[kCharactersTyped].prepend(QVariant::fromValue(e.charactersTyped));
    m_columns[kWronglyTyped].prepend(QVariant::fromValue(e.wronglyTyped));
    m_columns[kAverageSpeed].prepend(QVariant::fromValue(e.averageSpeed));
}

void StatisticsHistory::appendAll(const StatisticsHistory &older)
{
    for (const QString &key : keys())
        m_columns[key].append(older.m_columns.value(key));
}

QByteArray StatisticsHistory::toXml() const
{
    PlistPtr root(plist_new_dict());
    for (const QString &key : keys()) {
        plist_t array = plist_new_array();
        for (const QVariant &v : m_columns.value(key))
            plist_array_append_item(array, fromVariant(v));
        plist_dict_set_item(root.get(), key.toUtf8().constData(), array);
    }
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    const QByteArray out(xml, qsizetype(length));
    std::free(xml);
    return out;
}

bool StatisticsHistory::fromPropertyList(const QByteArray &data, StatisticsHistory &history)
{
    if (data.isEmpty() || data.size() > std::numeric_limits<int32_t>::max())
        return false;
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &parsed);
    PlistPtr file(parsed);
    if (!file || plist_get_node_type(file.get()) != PLIST_DICT)
        return false;
    // The library's getters abort the program on a text or a key that holds
    // a NUL character, which a binary file (and a character reference in an
    // XML file) can give.  So the history is read from the library's own XML
    // form of it with the control characters taken out, which an XML
    // property list cannot hold anyway.
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(file.get(), &xml, &length);
    QByteArray text(xml, qsizetype(length));
    std::free(xml);
    text.removeIf([](char c) { return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; });
    parsed = nullptr;
    plist_from_xml(text.constData(), uint32_t(text.size()), &parsed);
    PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return false;
    StatisticsHistory read;
    for (const QString &key : keys()) {
        plist_t array = plist_dict_get_item(root.get(), key.toUtf8().constData());
        if (!array)
            continue;
        if (plist_get_node_type(array) != PLIST_ARRAY)
            return false;
        read.m_columns[key] = toVariant(array).toList();
    }
    history = read;
    return true;
}

QString StatisticsHistory::damagedPath(const QString &path)
{
    QString candidate = path + QStringLiteral(".damaged");
    for (int n = 2; QFile::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = path + QStringLiteral(".damaged-%1").arg(n);
    return candidate;
}

StatisticsHistory::Load StatisticsHistory::load(const QString &path)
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

bool StatisticsHistory::save(const QString &path, QString *error) const
{
    return UserFile::write(path, toXml(), error);
}

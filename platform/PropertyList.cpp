// Property lists through libplist's C API.

#include "platform/PropertyList.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace {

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
        // Nothing else is ever stored; an empty string keeps arrays aligned.
        return plist_new_string("");
    }
}

// Parses an XML or binary property list; null when it is neither or its root
// is no dictionary.
PlistPtr parseDictionary(const char *data, uint32_t size, bool xml)
{
    plist_t parsed = nullptr;
    if (xml)
        plist_from_xml(data, size, &parsed);
    else
        plist_from_memory(data, size, &parsed);
    PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return nullptr;
    return root;
}

// ---- the history's own form, without building a tree ----------------------------------
// A history of many sessions is a large file of a few arrays of strings and
// integers.  Those are read and written here directly, in the very form the
// library reads and writes them; anything else (another kind of value, a
// binary file, an XML form this reader does not know for sure how the library
// takes) goes the library's way.

// The XML the library writes for a root dictionary whose values are all arrays
// of strings and integers; nothing when another value stands in it.
std::optional<QByteArray> arraysToXml(const QList<std::pair<QString, QVariant>> &root)
{
    auto escaped = [](const QString &text, QByteArray &out) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Control characters are left to the library, whatever it does with them.
            if (u < 0x20 && u != u'\t' && u != u'\n')
                return false;
        }
        const QByteArray utf8 = text.toUtf8();
        for (const char b : utf8) {
            switch (b) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += b;
            }
        }
        return true;
    };
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n";
    QSet<QString> keys;
    for (const auto &[key, value] : root) {
        if (value.typeId() != QMetaType::QVariantList || keys.contains(key))
            return std::nullopt;
        keys.insert(key);
        out += "\t<key>";
        if (!escaped(key, out))
            return std::nullopt;
        out += "</key>\n";
        const QVariantList items = value.toList();
        if (items.isEmpty()) {
            out += "\t<array/>\n";
            continue;
        }
        out += "\t<array>\n";
        for (const QVariant &item : items) {
            switch (item.typeId()) {
            case QMetaType::QString:
                out += "\t\t<string>";
                if (!escaped(item.toString(), out))
                    return std::nullopt;
                out += "</string>\n";
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
                out += "\t\t<integer>";
                out += QByteArray::number(item.toLongLong());
                out += "</integer>\n";
                break;
            default:
                return std::nullopt;
            }
        }
        out += "\t</array>\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

// The opening arraysToXml() writes, up to the root dictionary's first key.
constexpr std::string_view writtenOpening =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n";

// Equal texts (the quit times) share their storage; the first 4096 are
// looked for.
void appendShared(QVariantList &items, QString content, QHash<QString, QString> &shared)
{
    if (shared.size() < 4096) {
        const auto found = shared.constFind(content);
        if (found != shared.cend())
            content = *found;
        else
            shared.insert(content, content);
    }
    content.squeeze();
    items.append(content);
}

// The values under `keys` of a file exactly as arraysToXml() writes it, with
// texts of printable ASCII characters that need no escaping and integers of
// up to 18 digits: read byte by byte, as a long history is mostly written.
// Nothing for anything else, at its first byte that differs from that form
// (arraysFromXml() then reads it).
std::optional<QVariantMap> writtenArraysFromXml(const QByteArray &data, const QStringList &keys)
{
    const char *at = data.constData();
    const char *const end = at + data.size();
    auto take = [&](std::string_view expected) {
        if (size_t(end - at) < expected.size() || std::memcmp(at, expected.data(), expected.size()) != 0)
            return false;
        at += expected.size();
        return true;
    };
    // Up to the next '<', all of it plain: printable ASCII, nothing XML
    // would read otherwise ('&' and '>' are written escaped; "]]>" is an error).
    auto plain = [&]() -> std::optional<std::string_view> {
        const char *const from = at;
        for (; at < end && *at != '<'; ++at)
            if (*at < 0x20 || *at > 0x7E || *at == '&' || *at == '>' || *at == ']')
                return std::nullopt;
        return std::string_view(from, size_t(at - from));
    };
    if (!take(writtenOpening))
        return std::nullopt;
    QVariantMap values;
    QHash<QString, QString> shared;
    while (!take("</dict>\n</plist>\n")) {
        if (!take("\t<key>"))
            return std::nullopt;
        const std::optional<std::string_view> name = plain();
        if (!name || !take("</key>\n"))
            return std::nullopt;
        const QString key = QString::fromLatin1(name->data(), qsizetype(name->size()));
        if (!keys.contains(key) || values.contains(key))
            return std::nullopt;
        QVariantList items;
        if (!take("\t<array/>\n")) {
            if (!take("\t<array>\n"))
                return std::nullopt;
            while (!take("\t</array>\n")) {
                if (take("\t\t<string>")) {
                    const std::optional<std::string_view> text = plain();
                    if (!text || !take("</string>\n"))
                        return std::nullopt;
                    appendShared(items, QString::fromLatin1(text->data(), qsizetype(text->size())), shared);
                } else if (take("\t\t<integer>")) {
                    // "0", or up to 18 digits not beginning with 0, perhaps after a minus.
                    const bool negative = at < end && *at == '-';
                    const char *const digits = at + (negative ? 1 : 0);
                    const char *last = digits;
                    while (last < end && *last >= '0' && *last <= '9')
                        ++last;
                    const qsizetype count = last - digits;
                    if (count == 0 || count > 18 || (*digits == '0' && (count > 1 || negative)))
                        return std::nullopt;
                    qint64 n = 0;
                    for (const char *d = digits; d < last; ++d)
                        n = n * 10 + (*d - '0');
                    at = last;
                    if (!take("</integer>\n"))
                        return std::nullopt;
                    items.append(QVariant::fromValue(negative ? -n : n));
                } else {
                    return std::nullopt;
                }
            }
        }
        items.squeeze();
        values.insert(key, items);
    }
    if (at != end)
        return std::nullopt;
    return values;
}

// The values under `keys` of an XML property list whose root dictionary holds
// those keys only, each with an array of strings and decimal integers; nothing
// for anything else.  Equal texts share their storage.
std::optional<QVariantMap> arraysFromXml(const QByteArray &data, const QStringList &keys)
{
    // What this reader takes exactly as the library does: UTF-8 without
    // carriage returns or CDATA sections.
    if (!data.startsWith("<?xml") || data.contains('\r') || data.contains("<![CDATA[")
        || !QByteArrayView(data).isValidUtf8())
        return std::nullopt;
    static const QRegularExpression decimal(QStringLiteral("^(0|-?[1-9][0-9]{0,18})$"));
    // Read through a device, the text is decoded a piece at a time, not whole.
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&device);
    auto nextElement = [&xml]() {
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement)
                return token;
            if (token == QXmlStreamReader::Characters && !xml.isWhitespace())
                return QXmlStreamReader::Invalid;
        }
        return QXmlStreamReader::Invalid;
    };
    auto starts = [&](const char *name) {
        return nextElement() == QXmlStreamReader::StartElement && xml.name() == QLatin1String(name);
    };
    if (!starts("plist") || !starts("dict"))
        return std::nullopt;
    const QString encoding = xml.documentEncoding().toString();
    if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return std::nullopt;

    QVariantMap values;
    QHash<QString, QString> shared;   // equal texts (the quit times) stored once
    for (;;) {
        const QXmlStreamReader::TokenType token = nextElement();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("dict"))
            break;
        if (token != QXmlStreamReader::StartElement || xml.name() != QLatin1String("key"))
            return std::nullopt;
        const QString key = xml.readElementText();
        if (xml.hasError() || !keys.contains(key) || values.contains(key) || !starts("array"))
            return std::nullopt;
        QVariantList items;
        for (;;) {
            const QXmlStreamReader::TokenType item = nextElement();
            if (item == QXmlStreamReader::EndElement && xml.name() == QLatin1String("array"))
                break;
            if (item != QXmlStreamReader::StartElement)
                return std::nullopt;
            const bool text = xml.name() == QLatin1String("string");
            if (!text && xml.name() != QLatin1String("integer"))
                return std::nullopt;
            QString content = xml.readElementText();
            if (xml.hasError())
                return std::nullopt;
            if (text) {
                appendShared(items, content, shared);
            } else {
                bool ok = false;
                const qint64 n = content.toLongLong(&ok);
                if (!ok || !decimal.match(content).hasMatch())
                    return std::nullopt;
                items.append(QVariant::fromValue(n));
            }
        }
        items.squeeze();
        values.insert(key, items);
    }
    if (nextElement() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("plist"))
        return std::nullopt;
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return std::nullopt;
    return values;
}

}

namespace PropertyList {

QByteArray toXml(const QList<std::pair<QString, QVariant>> &root)
{
    if (const std::optional<QByteArray> arrays = arraysToXml(root))
        return *arrays;
    return Library::toXml(root);
}

std::optional<QVariantMap> readDictionary(const QByteArray &data, const QStringList &keys)
{
    if (data.isEmpty() || data.size() > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    if (std::optional<QVariantMap> written = writtenArraysFromXml(data, keys))
        return written;
    if (std::optional<QVariantMap> arrays = arraysFromXml(data, keys))
        return arrays;
    return Library::readDictionary(data, keys);
}

namespace Library {

QByteArray toXml(const QList<std::pair<QString, QVariant>> &root)
{
    PlistPtr dict(plist_new_dict());
    for (const auto &[key, value] : root)
        plist_dict_set_item(dict.get(), key.toUtf8().constData(), fromVariant(value));
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict.get(), &xml, &length);
    const QByteArray out(xml, qsizetype(length));
    std::free(xml);
    return out;
}

std::optional<QVariantMap> readDictionary(const QByteArray &data, const QStringList &keys)
{
    if (data.isEmpty() || data.size() > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    const PlistPtr file = parseDictionary(data.constData(), uint32_t(data.size()), false);
    if (!file)
        return std::nullopt;
    // The library's getters abort the program on a text or a key that holds
    // a NUL character, which a binary file (and a character reference in an
    // XML file) can give.  So the dictionary is read from the library's own
    // XML form of it with the control characters taken out.
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(file.get(), &xml, &length);
    QByteArray text(xml, qsizetype(length));
    std::free(xml);
    text.removeIf([](char c) { return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; });
    const PlistPtr root = parseDictionary(text.constData(), uint32_t(text.size()), true);
    if (!root)
        return std::nullopt;
    QVariantMap values;
    for (const QString &key : keys)
        if (plist_t value = plist_dict_get_item(root.get(), key.toUtf8().constData()))
            values.insert(key, toVariant(value));
    return values;
}

}

}

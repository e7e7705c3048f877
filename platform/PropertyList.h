#pragma once
// Property lists (libplist): a root dictionary written as an XML property list
// (version 1.0), and the root dictionary of an XML or binary property list
// read back.  Values are QVariants: strings, integers (qint64; unsigned ones
// above its range as quint64), reals, booleans, dates (QDateTime, UTC), data
// (QByteArray), arrays (QVariantList) and dictionaries (QVariantMap).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace PropertyList {

// The XML property list of a root dictionary with these keys and values, the
// keys in the order given.  A value of any other type is written as an empty
// string.
QByteArray toXml(const QList<std::pair<QString, QVariant>> &root);

// The values that the root dictionary of `data` holds under `keys` (a key it
// lacks is not in the answer).  Nothing when `data` is no property list or its
// root is no dictionary.  Control characters other than tab and line breaks
// are taken out of every text and key: an XML property list cannot hold them.
std::optional<QVariantMap> readDictionary(const QByteArray &data, const QStringList &keys);

// A root dictionary of arrays of strings and integers (the statistics
// history, which can hold a hundred thousand sessions) is written and read
// directly, without the library's tree of every element, in the very form the
// library gives; anything else goes the library's way, here:
namespace Library {
QByteArray toXml(const QList<std::pair<QString, QVariant>> &root);
std::optional<QVariantMap> readDictionary(const QByteArray &data, const QStringList &keys);
}

}

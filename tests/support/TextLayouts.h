#pragma once
// Small keyboard layouts for the text-mode tests: US-like, German-like (dead
// keys on the plain, Shift and Option planes), Greek-like (tonos and
// dialytika-tonos dead keys), Thai-like (zero-width vowels and tone marks),
// Arabic-like, and one without any question mark or hyphen.  Each is a key
// translation and the layout map built from it.

#include <QList>
#include <QString>

#include "keyboard/LayoutMap.h"
#include "keyboard/KeyTranslation.h"
#include "keyboard/KeyboardTypeCodes.h"

namespace TextLayouts {

struct Key {
    int key;
    int plane;      // LayoutMap::Plain, Shift, Option, ShiftOption
    QString text;
    bool dead = false;
};

// Key codes of the letters a..z.
inline int letterKey(char letter)
{
    static const int codes[26] = {0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15, 1, 17, 32, 9, 13, 7, 16, 6};
    return codes[letter - 'a'];
}

inline QList<Key> latinLetters()
{
    QList<Key> keys;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        keys.append({letterKey(letter), LayoutMap::Plain, QString(QChar(letter))});
        keys.append({letterKey(letter), LayoutMap::Shift, QString(QChar(letter)).toUpper()});
    }
    keys.append({49, LayoutMap::Plain, QStringLiteral(" ")});
    keys.append({49, LayoutMap::Shift, QStringLiteral(" ")});
    return keys;
}

inline KeyTranslate translateOf(const QList<Key> &keys)
{
    return [keys](int code, unsigned state, uint32_t) -> KeyTranslation {
        const int plane = ((state & ModifierState::shift) ? LayoutMap::Shift : 0) |
                          ((state & ModifierState::option) ? LayoutMap::Option : 0);
        for (const Key &k : keys)
            if (k.key == code && k.plane == plane)
                return {k.text, k.dead};
        if (plane & LayoutMap::Option)
            return {QString(), false, true};   // no third level: AltGr types nothing of its own
        return {};
    };
}

inline QList<Key> usKeys()
{
    QList<Key> keys = latinLetters();
    keys += {{27, LayoutMap::Plain, QStringLiteral("-")}, {27, LayoutMap::Shift, QStringLiteral("_")},
             {39, LayoutMap::Plain, QStringLiteral("'")}, {39, LayoutMap::Shift, QStringLiteral("\"")},
             {44, LayoutMap::Plain, QStringLiteral("/")}, {44, LayoutMap::Shift, QStringLiteral("?")},
             {43, LayoutMap::Plain, QStringLiteral(",")}, {47, LayoutMap::Plain, QStringLiteral(".")},
             {0, LayoutMap::Option, QStringLiteral("å")},
             {14, LayoutMap::Option, QStringLiteral("´"), true},
             {0, LayoutMap::ShiftOption, QStringLiteral("á")}};
    return keys;
}

inline QList<Key> germanKeys()
{
    QList<Key> keys = latinLetters();
    keys += {{24, LayoutMap::Plain, QStringLiteral("´"), true}, {24, LayoutMap::Shift, QStringLiteral("`"), true},
             {10, LayoutMap::Plain, QStringLiteral("^"), true},
             {41, LayoutMap::Plain, QStringLiteral("ö")}, {39, LayoutMap::Plain, QStringLiteral("ä")},
             {33, LayoutMap::Plain, QStringLiteral("ü")}, {27, LayoutMap::Plain, QStringLiteral("ß")},
             {27, LayoutMap::Shift, QStringLiteral("?")}, {44, LayoutMap::Plain, QStringLiteral("-")},
             {43, LayoutMap::Plain, QStringLiteral(",")}, {47, LayoutMap::Plain, QStringLiteral(".")},
             {14, LayoutMap::Option, QStringLiteral("é")},
             {45, LayoutMap::Option, QStringLiteral("~"), true},
             {0, LayoutMap::Option, QStringLiteral("å")},
             {0, LayoutMap::ShiftOption, QStringLiteral("ã")}};
    return keys;
}

inline QList<Key> greekKeys()
{
    QList<Key> keys{{0, LayoutMap::Plain, QStringLiteral("α")}, {11, LayoutMap::Plain, QStringLiteral("β")},
                    {34, LayoutMap::Plain, QStringLiteral("ι")}, {31, LayoutMap::Plain, QStringLiteral("ο")},
                    {14, LayoutMap::Plain, QStringLiteral("ε")}, {0, LayoutMap::Shift, QStringLiteral("Α")},
                    {41, LayoutMap::Plain, QString(QChar(0x0384)), true},
                    {41, LayoutMap::Shift, QString(QChar(0x0385)), true},
                    {27, LayoutMap::Plain, QStringLiteral("-")},
                    {49, LayoutMap::Plain, QStringLiteral(" ")}};
    return keys;
}

// Thai: consonants, SARA AM, and the zero-width vowels and tone mark.
inline QList<Key> thaiKeys()
{
    QList<Key> keys{{0, LayoutMap::Plain, QString(QChar(0x0E1F))},    // fo fan
                    {1, LayoutMap::Plain, QString(QChar(0x0E2B))},    // ho hip
                    {2, LayoutMap::Plain, QString(QChar(0x0E01))},    // ko kai
                    {3, LayoutMap::Plain, QString(QChar(0x0E14))},    // do dek
                    {14, LayoutMap::Plain, QString(QChar(0x0E33))},   // sara am
                    {34, LayoutMap::Plain, QString(QChar(0x0E34))},   // sara i (zero-width)
                    {35, LayoutMap::Plain, QString(QChar(0x0E31))},   // mai han-akat (zero-width)
                    {38, LayoutMap::Plain, QString(QChar(0x0E48))},   // mai ek (zero-width)
                    {49, LayoutMap::Plain, QStringLiteral(" ")}};
    return keys;
}

inline QList<Key> arabicKeys()
{
    return {{0, LayoutMap::Plain, QString(QChar(0x0644))}, {1, LayoutMap::Plain, QString(QChar(0x0627))},
            {44, LayoutMap::Shift, QString(QChar(0x061F))}, {27, LayoutMap::Plain, QStringLiteral("-")},
            {49, LayoutMap::Plain, QStringLiteral(" ")}};
}

// Letters only: no question mark, no hyphen.
inline QList<Key> bareKeys() { return latinLetters(); }

inline QList<Key> keysOf(const QString &name)
{
    if (name == QLatin1String("us"))
        return usKeys();
    if (name == QLatin1String("de"))
        return germanKeys();
    if (name == QLatin1String("el"))
        return greekKeys();
    if (name == QLatin1String("th"))
        return thaiKeys();
    if (name == QLatin1String("ar"))
        return arabicKeys();
    return bareKeys();
}

inline KeyTranslate translateOf(const QString &name) { return translateOf(keysOf(name)); }

inline LayoutMap mapOf(const QString &name, uint32_t type = KeyboardType::iso)
{
    LayoutMap map;
    map.rebuild(translateOf(name), type);
    return map;
}

}

// The layout character map and the window-free parts of the keyboard rebuild,
// driven by fake translations and by real keymaps compiled with libxkbcommon.
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

#include "exercises/LevelModel.h"
#include "keyboard/KeyboardRebuild.h"
#include "keyboard/LayoutMap.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "platform/KeyboardLayouts.h"
#include "tests/support/TestMain.h"

namespace tst_layoutmap {

using Kind = LayoutMap::KeyHalf::Kind;

namespace {

// A translation from a table; every call is recorded.
struct FakeLayout {
    QHash<QPair<int, unsigned>, KeyTranslation> table;
    mutable QList<QPair<int, unsigned>> calls;

    void set(int key, unsigned state, const QString &text, bool dead = false, bool fallback = false)
    {
        table.insert({key, state}, KeyTranslation{text, dead, fallback});
    }
    KeyTranslate function() const
    {
        return [this](int key, unsigned state, uint32_t) {
            calls.append({key, state});
            return table.value({key, state});
        };
    }
};

LayoutMap realMap(const QString &layout, const QString &model, uint32_t type, const QString &variant = {})
{
    auto translator = KeyTranslator::fromNames({QStringLiteral("evdev"), model, layout, variant, QString()});
    LayoutMap map;
    if (translator)
        map.rebuild(translator->function(), type);
    return map;
}

QString slotText(const LayoutMap &map, int slot)
{
    return map.letU[size_t(slot)] ? QString(QChar(map.letU[size_t(slot)])) : QString();
}

// The text of a styled title without the characters drawn invisibly.
QString visibleText(const StyledText &t)
{
    QString out;
    for (int k = 0; k < t.length(); ++k)
        if (t.styleAt(k).foreground.alpha() != 0 || !t.styleAt(k).foreground.isValid())
            out += t.text.at(k);
    return out;
}

const FontValue tiny{QStringLiteral("Lucida Grande"), 1};
const FontValue monaco{QStringLiteral("Monaco"), 13.7};

}

class TestLayoutMap : public QObject {
    Q_OBJECT
private slots:
    // ---- the rules, with a fake layout ------------------------------------------
    void slotsTitlesAndSkippedKeys();
    void classification_data();
    void classification();
    void notProducibleCapsAndStyles();
    void deadAndZeroWidthCaps();
    void flagsOfThePreviousLayoutAreCleared();
    void halfBecomesSelectableAgain();
    void jisFixups();
    void scriptFlagsAndControls_data();
    void scriptFlagsAndControls();

    // ---- real keymaps -------------------------------------------------------------
    void realCharacters_data();
    void realCharacters();
    void realDeadKeyCaps_data();
    void realDeadKeyCaps();
    void realScripts_data();
    void realScripts();
    void thaiZeroWidthKey();
    void japaneseKeysOnJis();
    void rebuildFromUsToGermanChangesCaps();

    // ---- the rebuild's window-free parts -------------------------------------------
    void levelMenuTitleUs();
    void levelMenuTitleGermanLevel16();
    void levelMenuNotices();
    void fontFit_data();
    void fontFit();
    void fontFitIsTheFirstSizeThatExceeds_data();
    void fontFitIsTheFirstSizeThatExceeds();
    void fontFitMeasuresFewSizes();
    void lineWidthFactor();
};

void TestLayoutMap::slotsTitlesAndSkippedKeys()
{
    FakeLayout fake;
    for (int k = 0; k < 51; ++k)
        for (unsigned s : {0u, 2u, 8u, 10u})
            fake.set(k, s, QString(QChar(0x100 + k + 51 * int(s))));
    LayoutMap map;
    for (int round = 0; round < 2; ++round) {   // a second rebuild leaves the same list
        fake.calls.clear();
        map.rebuild(fake.function(), KeyboardType::ansi);
        QCOMPARE(map.titles.size(), 204);
    }
    // Return, Tab and (on ANSI) key 10 are never translated.
    for (const auto &call : std::as_const(fake.calls))
        QVERIFY(call.first != 36 && call.first != 48 && call.first != 10);
    QCOMPARE(fake.calls.size(), 4 * 48);
    // Order of the calls: plain, Option, Shift, Shift with Option.
    QCOMPARE(fake.calls.first(), qMakePair(0, 0u));
    QCOMPARE(fake.calls.at(48), qMakePair(0, 8u));
    QCOMPARE(fake.calls.at(96), qMakePair(0, 2u));
    QCOMPARE(fake.calls.at(144), qMakePair(0, 10u));
    for (int plane = 0; plane < 4; ++plane) {
        for (int k : {36, 48, 10}) {
            QCOMPARE(map.letU[size_t(LayoutMap::slot(k, plane))], uint16_t(0));
            QCOMPARE(map.titles.at(LayoutMap::titleIndex(k, plane)), QStringLiteral(" "));
        }
        const unsigned state = LayoutMap::modifierState(plane);
        QCOMPARE(map.titles.at(LayoutMap::titleIndex(7, plane)), QString(QChar(0x100 + 7 + 51 * int(state))));
        QCOMPARE(map.letU[size_t(LayoutMap::slot(7, plane))], uint16_t(0x100 + 7 + 51 * int(state)));
    }
    // Entry 51 + k is the Option cap, 102 + k the Shift cap.
    QCOMPARE(map.titles.at(51 + 7), QString(QChar(0x100 + 7 + 51 * 8)));
    QCOMPARE(map.titles.at(102 + 7), QString(QChar(0x100 + 7 + 51 * 2)));
    // Space holds a space whatever the layout gives.
    QCOMPARE(map.letU[49], uint16_t(0x20));
    // What the level model's cleaning asks of the map.
    QVERIFY(!map.hasCharacter(10) && !map.hasCharacter(LayoutMap::slot(36, LayoutMap::Shift)));
    QVERIFY(map.hasCharacter(7) && map.hasCharacter(LayoutMap::slot(7, LayoutMap::Shift)));
    QVERIFY(!map.hasCharacter(-1) && !map.hasCharacter(LayoutMap::slotCount));
    // On ISO key 10 is translated.
    map.rebuild(fake.function(), KeyboardType::iso);
    QCOMPARE(map.letU[10], uint16_t(0x100 + 10));
    QVERIFY(map.hasCharacter(10));
}

void TestLayoutMap::classification_data()
{
    QTest::addColumn<int>("plane");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dead");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<int>("letU");
    QTest::addColumn<bool>("deadFlag");
    QTest::addColumn<bool>("zeroWidthFlag");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<int>("kind");   // of the key half, plain and Shift planes only

    QTest::newRow("ordinary") << 0 << "a" << false << false << 0x61 << false << false << "a" << int(Kind::Ordinary);
    QTest::newRow("nothing") << 0 << "" << false << false << 0 << false << false << " " << int(Kind::NotProducible);
    QTest::newRow("two units") << 1 << "ab" << false << false << 0 << false << false << "ab" << int(Kind::NotKept);
    QTest::newRow("surrogate pair") << 0 << QString::fromUcs4(U"\U0001F600") << false << false << 0 << false
                                    << false << QString::fromUcs4(U"\U0001F600") << int(Kind::NotKept);
    QTest::newRow("end of text") << 0 << QString(QChar(3)) << false << false << 0 << false << false << " "
                                 << int(Kind::NotProducible);
    QTest::newRow("dead") << 0 << QString(QChar(0xB4)) << true << false << 0xB4 << true << false
                          << QString(QChar(0xB4)) << int(Kind::DeadKey);
    QTest::newRow("dead virama") << 1 << QString(QChar(0x0ACD)) << true << false << 0 << true << false << " "
                                 << int(Kind::NotKept);
    QTest::newRow("combining mark") << 0 << QString(QChar(0x0E49)) << false << false << 0x0E49 << false << true
                                    << QString(QChar(0x0E49)) << int(Kind::ZeroWidth);
    QTest::newRow("format character") << 1 << QString(QChar(0x200F)) << false << false << 0x200F << false << true
                                      << QString(QChar(0x200F)) << int(Kind::ZeroWidth);
    QTest::newRow("mark and letter") << 0 << QString(QChar(0x0301)) + "e" << false << false << 0x0301 << false
                                     << true << QString(QChar(0x0301)) << int(Kind::ZeroWidth);
    QTest::newRow("dead mark") << 1 << QString(QChar(0x0323)) << true << false << 0x0323 << true << false
                               << QString(QChar(0x0323)) << int(Kind::DeadKey);
    QTest::newRow("option mark") << 2 << QString(QChar(0x05B0)) << false << false << 0x05B0 << false << false
                                 << QString(QChar(0x05B0)) << -1;
    QTest::newRow("option fallback") << 2 << "q" << false << true << 0 << false << false << " " << -1;
    QTest::newRow("option real") << 2 << "@" << false << false << 0x40 << false << false << "@" << -1;
}

void TestLayoutMap::classification()
{
    QFETCH(int, plane);
    QFETCH(QString, text);
    QFETCH(bool, dead);
    QFETCH(bool, fallback);
    QFETCH(int, letU);
    QFETCH(bool, deadFlag);
    QFETCH(bool, zeroWidthFlag);
    QFETCH(QString, cap);
    QFETCH(int, kind);
    const int key = 12;
    FakeLayout fake;
    fake.set(key, LayoutMap::modifierState(plane), text, dead, fallback);
    LayoutMap map;
    map.rebuild(fake.function(), KeyboardType::iso);
    const int slot = LayoutMap::slot(key, plane);
    QCOMPARE(int(map.letU[size_t(slot)]), letU);
    QCOMPARE(bool(map.dead_keys[size_t(slot)]), deadFlag);
    QCOMPARE(bool(map.half_dead_keys[size_t(slot)]), zeroWidthFlag);
    QCOMPARE(map.titles.at(LayoutMap::titleIndex(key, plane)), cap);
    if (kind >= 0) {
        const LayoutMap::KeyHalf &half = map.halves[size_t(key + 70 * (plane & 1))];
        QCOMPARE(int(half.kind), kind);
        QCOMPARE(half.cap, cap);
        const bool selectable = kind == int(Kind::Ordinary) || kind == int(Kind::DeadKey) || kind == int(Kind::ZeroWidth);
        QCOMPARE(half.selectable, selectable);
        QCOMPARE(half.toolTip, selectable ? LayoutMap::selectableToolTip() : LayoutMap::notSelectableToolTip());
        QVERIFY(half.clickEnabled);
    }
}

void TestLayoutMap::notProducibleCapsAndStyles()
{
    FakeLayout fake;
    fake.set(5, 0, "xy");   // kept nowhere: magenta
    LayoutMap map;
    map.rebuild(fake.function(), KeyboardType::iso);
    const QString dots = QStringLiteral("..........   ..........");
    QCOMPARE(dots.size(), 23);
    for (int half : {4, 5}) {
        const StyledText &t = map.halves[size_t(half)].title;
        QCOMPARE(t.text, dots);
        QVERIFY(map.halves[size_t(half)].centred);
        const QColor background = half == 5 ? LayoutMap::notKeptColor() : LayoutMap::notProducibleColor();
        for (int k = 0; k < 23; ++k) {
            QCOMPARE(t.styleAt(k).background, background);
            QVERIFY(!t.styleAt(k).foreground.isValid());
            QCOMPARE(t.styleAt(k).font, (k >= 10 && k < 13) ? monaco : tiny);
        }
        QCOMPARE(t.runs.size(), 3);
        QCOMPARE(LayoutMap::displayedCharacter(t.text), QStringLiteral(" "));
    }
    QCOMPARE(map.halves[5].title.text, dots);
    QCOMPARE(map.titles.at(5), QStringLiteral("xy"));   // the list keeps both units
}

void TestLayoutMap::deadAndZeroWidthCaps()
{
    FakeLayout fake;
    fake.set(24, 0, QString(QChar(0xB4)), true);
    fake.set(16, 2, QString(QChar(0x0E31)));
    LayoutMap map;
    map.rebuild(fake.function(), KeyboardType::iso);

    const LayoutMap::KeyHalf &dead = map.halves[24];
    QCOMPARE(dead.title.text, QStringLiteral(".......... \u00B4 .........."));
    QCOMPARE(dead.title.length(), 23);
    for (int k = 0; k < 23; ++k) {
        QCOMPARE(dead.title.styleAt(k).foreground, QColor(255, 255, 255));
        QCOMPARE(dead.title.styleAt(k).background, LayoutMap::deadKeyColor());
        QCOMPARE(dead.title.styleAt(k).font, (k >= 10 && k < 13) ? monaco : tiny);
    }
    QCOMPARE(LayoutMap::displayedCharacter(dead.title.text), QString(QChar(0xB4)));

    const LayoutMap::KeyHalf &mark = map.halves[16 + 70];
    QCOMPARE(mark.kind, Kind::ZeroWidth);
    QCOMPARE(mark.title.text, QStringLiteral("..........  \u0E31  .........."));
    QCOMPARE(mark.title.length(), 25);
    for (int k = 0; k < 25; ++k) {
        QVERIFY(!mark.title.styleAt(k).foreground.isValid());
        QCOMPARE(mark.title.styleAt(k).background, LayoutMap::zeroWidthColor());
        QCOMPARE(mark.title.styleAt(k).font, (k >= 10 && k < 14) ? monaco : tiny);
    }
    QCOMPARE(LayoutMap::displayedCharacter(mark.title.text), QString(QChar(0x0E31)));
    QCOMPARE(map.half_dead_keys[size_t(LayoutMap::slot(16, 1))], uint8_t(1));
}

void TestLayoutMap::flagsOfThePreviousLayoutAreCleared()
{
    FakeLayout first;
    first.set(5, 0, QString(QChar(0xB4)), true);     // dead
    first.set(6, 2, QString(QChar(0x0301)));         // zero-width
    first.set(7, 0, QString(QChar(0x0301)), true);   // dead and zero-width
    LayoutMap map;
    map.rebuild(first.function(), KeyboardType::iso);
    QCOMPARE(map.dead_keys[5], uint8_t(1));
    QCOMPARE(map.half_dead_keys[size_t(LayoutMap::slot(6, 1))], uint8_t(1));

    FakeLayout second;
    second.set(5, 0, "ab");   // two units: the dead flag must not survive
    second.set(6, 2, "");     // nothing
    second.set(7, 0, "x", true);
    map.rebuild(second.function(), KeyboardType::iso);
    QCOMPARE(map.dead_keys[5], uint8_t(0));
    QCOMPARE(map.half_dead_keys[size_t(LayoutMap::slot(6, 1))], uint8_t(0));
    QCOMPARE(map.half_dead_keys[7], uint8_t(0));
    QCOMPARE(map.dead_keys[7], uint8_t(1));
}

void TestLayoutMap::halfBecomesSelectableAgain()
{
    FakeLayout empty, full;
    full.set(3, 0, "f");
    LayoutMap map;
    map.rebuild(empty.function(), KeyboardType::iso);
    QVERIFY(!map.halves[3].selectable);
    QCOMPARE(map.halves[3].toolTip, LayoutMap::notSelectableToolTip());
    map.rebuild(full.function(), KeyboardType::iso);
    QVERIFY(map.halves[3].selectable);
    QCOMPARE(map.halves[3].toolTip, LayoutMap::selectableToolTip());
    QCOMPARE(map.halves[3].title.text, QStringLiteral("f"));
    QVERIFY(map.halves[3].title.runs.isEmpty());
}

void TestLayoutMap::jisFixups()
{
    FakeLayout fake;
    fake.set(42, 0, "]");
    fake.set(42, 2, "}");
    fake.set(42, 8, "{");
    fake.set(43, 0, ",");
    fake.set(43, 2, "<");
    fake.set(43, 8, "'");
    fake.set(93, 0, "\\");
    fake.set(93, 2, "|");
    fake.set(94, 0, "_");
    fake.set(94, 2, "_");
    fake.set(10, 0, "\\");
    fake.set(10, 2, "|");
    fake.set(50, 0, "_");
    fake.set(50, 2, "_");
    fake.set(29, 0, "0");
    fake.set(29, 2, "0");
    fake.set(25, 2, ")");
    LayoutMap map;
    map.rebuild(fake.function(), KeyboardType::jis);
    // Keys 42 and 43 keep their own slots.
    QCOMPARE(map.letU[93], uint16_t('}'));
    QCOMPARE(map.letU[94], uint16_t('<'));
    QCOMPARE(map.letU[144], uint16_t('{'));
    QCOMPARE(map.letU[145], uint16_t('\''));
    // The JIS keys have storage of their own.
    QCOMPARE(map.jisCharacter(10, LayoutMap::Plain), uint16_t('\\'));
    QCOMPARE(map.jisCharacter(10, LayoutMap::Shift), uint16_t('|'));
    QCOMPARE(map.jisCharacter(50, LayoutMap::Plain), uint16_t('_'));
    QCOMPARE(map.jisCharacter(50, LayoutMap::Shift), uint16_t('_'));
    QCOMPARE(map.halves[10].title.text, QString(QChar(0x00A5)));
    QCOMPARE(map.halves[80].title.text, QStringLiteral("|"));
    QCOMPARE(map.halves[50].title.text, QStringLiteral("_"));
    QCOMPARE(map.halves[120].kind, Kind::Blank);
    QCOMPARE(map.halves[120].title.text, QStringLiteral(" "));
    QVERIFY(!map.halves[120].clickEnabled);
    // Halves 10 and 50 keep the action of their own translation.
    QVERIFY(map.halves[10].selectable);
    // "0" with Shift gives "0", and Shift+9 does not: the upper half is blank.
    QCOMPARE(map.halves[99].kind, Kind::Blank);
    QVERIFY(map.halves[29].clickEnabled);

    fake.set(25, 2, "0");   // now Shift+9 gives the same: the lower half goes
    fake.set(94, 2, "\\");
    fake.set(93, 0, "x");
    map.rebuild(fake.function(), KeyboardType::jis);
    QCOMPARE(map.halves[29].kind, Kind::Blank);
    QVERIFY(map.halves[99].clickEnabled);
    QCOMPARE(map.halves[120].title.text, QStringLiteral("\\"));
    QVERIFY(map.halves[120].clickEnabled);
    QCOMPARE(map.halves[10].title.text, QStringLiteral("x"));

    // Not JIS: no fix-ups and no JIS characters.
    map.rebuild(fake.function(), KeyboardType::iso);
    QCOMPARE(map.jisCharacter(10, LayoutMap::Plain), uint16_t(0));
    QCOMPARE(map.halves[99].kind, Kind::Ordinary);
}

void TestLayoutMap::scriptFlagsAndControls_data()
{
    QTest::addColumn<int>("character");
    QTest::addColumn<int>("plane");
    QTest::addColumn<bool>("hebrew");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<bool>("thai");
    QTest::newRow("shin") << 0x05E9 << 0 << true << false << false;
    QTest::newRow("lam") << 0x0644 << 0 << false << true << false;
    QTest::newRow("fo fan") << 0x0E1F << 0 << false << false << true;
    QTest::newRow("lam with Shift only") << 0x0644 << 1 << false << false << false;
    QTest::newRow("latin") << 0x61 << 0 << false << false << false;
}

void TestLayoutMap::scriptFlagsAndControls()
{
    QFETCH(int, character);
    QFETCH(int, plane);
    QFETCH(bool, hebrew);
    QFETCH(bool, arabic);
    QFETCH(bool, thai);
    FakeLayout fake;
    fake.set(20, LayoutMap::modifierState(plane), QString(QChar(character)));
    LayoutMap map;
    map.rebuild(fake.function(), KeyboardType::iso);
    QCOMPARE(map.hebrew, hebrew);
    QCOMPARE(map.arabic, arabic);
    QCOMPARE(map.thai, thai);
    QCOMPARE(map.rightToLeft, hebrew || arabic);
    bool scrolling = true, proportional = false;
    const LayoutMap::ScriptControls controls = map.applyScriptSettings(scrolling, proportional);
    QCOMPARE(scrolling, !(hebrew || arabic));
    QCOMPARE(controls.scrollingDirectionEnabled, !(hebrew || arabic));
    QCOMPARE(proportional, arabic);
    QCOMPARE(controls.mixedStringFontEnabled, !arabic);
    // Back on a Latin layout: the controls open again, scrolling stays off.
    FakeLayout latin;
    latin.set(0, 0, "a");
    map.rebuild(latin.function(), KeyboardType::iso);
    bool scrollingAfter = scrolling;
    const LayoutMap::ScriptControls after = map.applyScriptSettings(scrollingAfter, proportional);
    QVERIFY(after.scrollingDirectionEnabled && after.mixedStringFontEnabled);
    QCOMPARE(scrollingAfter, scrolling);
}

void TestLayoutMap::realCharacters_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("model");
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("planes");   // plain, Shift, Option, Shift+Option; "" = 0
    QTest::addColumn<QList<int>>("zeroWidth"); // zero-width flags, plain and Shift
    const uint ansi = KeyboardType::ansi, iso = KeyboardType::iso, jis = KeyboardType::jis;
    const QString de = QStringLiteral("de"), pc105 = QStringLiteral("pc105");
    QTest::newRow("us z") << "us" << "pc104" << ansi << 6 << QStringList{"z", "Z", "", ""} << QList<int>{0, 0};
    QTest::newRow("us grave") << "us" << "pc104" << ansi << 50 << QStringList{"`", "~", "", ""} << QList<int>{0, 0};
    QTest::newRow("us 10") << "us" << "pc104" << ansi << 10 << QStringList{"", "", "", ""} << QList<int>{0, 0};
    QTest::newRow("us space") << "us" << "pc104" << ansi << 49 << QStringList{" ", " ", "", ""} << QList<int>{0, 0};
    QTest::newRow("de y") << de << pc105 << iso << 6 << QStringList{"y", "Y", "»", "›"} << QList<int>{0, 0};
    QTest::newRow("de 10") << de << pc105 << iso << 10 << QStringList{"^", "°", "′", "″"} << QList<int>{0, 0};
    QTest::newRow("de sz") << de << pc105 << iso << 27 << QStringList{"ß", "?", "\\", "¿"} << QList<int>{0, 0};
    QTest::newRow("de q") << de << pc105 << iso << 12 << QStringList{"q", "Q", "@", "Ω"} << QList<int>{0, 0};
    QTest::newRow("de lsgt") << de << pc105 << iso << 50 << QStringList{"<", ">", "|", "ˍ"} << QList<int>{0, 0};
    QTest::newRow("fr a") << "fr" << pc105 << iso << 0 << QStringList{"q", "Q", "@", "Ω"} << QList<int>{0, 0};
    QTest::newRow("fr 1") << "fr" << pc105 << iso << 18 << QStringList{"&", "1", "¹", "¡"} << QList<int>{0, 0};
    QTest::newRow("fr 10") << "fr" << pc105 << iso << 10 << QStringList{"²", "~", "¬", "¬"} << QList<int>{0, 0};
    QTest::newRow("il a") << "il" << pc105 << iso << 0 << QStringList{"ש", "A", "\u05B0", ""} << QList<int>{0, 0};
    QTest::newRow("il 0") << "il" << pc105 << iso << 29 << QStringList{"0", "(", "\u200F", ""} << QList<int>{0, 0};
    QTest::newRow("ara 10") << "ara" << pc105 << iso << 10 << QStringList{"ذ", "\u0651", "٪", "؉"} << QList<int>{0, 1};
    QTest::newRow("ara quote") << "ara" << pc105 << iso << 39 << QStringList{"ط", "\"", "⟩", "\u200D"} << QList<int>{0, 0};
    QTest::newRow("th a") << "th" << pc105 << iso << 0 << QStringList{"ฟ", "ฤ", "", ""} << QList<int>{0, 0};
    QTest::newRow("th y") << "th" << pc105 << iso << 16 << QStringList{"\u0E31", "\u0E4D", "", ""} << QList<int>{1, 1};
    QTest::newRow("jp equal") << "jp" << "jp106" << jis << 24 << QStringList{"^", "~", "", ""} << QList<int>{0, 0};
    QTest::newRow("jp yen place") << "jp" << "jp106" << jis << 10 << QStringList{"\\", "|", "", ""} << QList<int>{0, 0};
    QTest::newRow("jp underscore place") << "jp" << "jp106" << jis << 50 << QStringList{"\\", "_", "", ""} << QList<int>{0, 0};
}

void TestLayoutMap::realCharacters()
{
    QFETCH(QString, layout);
    QFETCH(QString, model);
    QFETCH(uint, type);
    QFETCH(int, key);
    QFETCH(QStringList, planes);
    QFETCH(QList<int>, zeroWidth);
    const LayoutMap map = realMap(layout, model, type);
    for (int plane = 0; plane < 4; ++plane)
        QCOMPARE(slotText(map, LayoutMap::slot(key, plane)), planes.at(plane));
    for (int plane = 0; plane < 2; ++plane)
        QCOMPARE(int(map.half_dead_keys[size_t(LayoutMap::slot(key, plane))]), zeroWidth.at(plane));
    // The Option planes never carry the zero-width flag.
    for (int plane = 2; plane < 4; ++plane)
        QCOMPARE(int(map.half_dead_keys[size_t(LayoutMap::slot(key, plane))]), 0);
}

void TestLayoutMap::realDeadKeyCaps_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("plane");
    QTest::addColumn<QString>("accent");
    QTest::newRow("de acute") << "de" << 24 << 0 << "´";
    QTest::newRow("de grave") << "de" << 24 << 1 << "`";
    QTest::newRow("de cedilla") << "de" << 24 << 2 << "¸";
    QTest::newRow("de ogonek") << "de" << 24 << 3 << "˛";
    QTest::newRow("de circumflex") << "de" << 10 << 0 << "^";
    QTest::newRow("de diaeresis") << "de" << 33 << 2 << "¨";
    QTest::newRow("de caron") << "de" << 39 << 3 << "ˇ";
    QTest::newRow("fr circumflex") << "fr" << 33 << 0 << "^";
    QTest::newRow("fr diaeresis") << "fr" << 33 << 1 << "¨";
    QTest::newRow("fr grave") << "fr" << 42 << 2 << "`";
    // The ring shows the ring, not the degree sign the compose table gives.
    QTest::newRow("de ring") << "de" << 33 << 3 << "˚";
    // Accents no compose sequence spells out are kept as well.
    QTest::newRow("gr dasia") << "gr" << 39 << 3 << "῾";
    QTest::newRow("gr(polytonic) dasia") << "gr(polytonic)" << 39 << 1 << "῾";
    QTest::newRow("rs double grave") << "rs" << 28 << 2 << "˵";
}

void TestLayoutMap::realDeadKeyCaps()
{
    QFETCH(QString, layout);
    QFETCH(int, key);
    QFETCH(int, plane);
    QFETCH(QString, accent);
    // "gr(polytonic)": layout and variant.
    const QString variant = layout.section(QLatin1Char('('), 1).chopped(layout.contains(QLatin1Char('(')) ? 1 : 0);
    const LayoutMap map = realMap(layout.section(QLatin1Char('('), 0, 0), QStringLiteral("pc105"), KeyboardType::iso,
                                  variant);
    const int slot = LayoutMap::slot(key, plane);
    QCOMPARE(map.dead_keys[size_t(slot)], uint8_t(1));
    QCOMPARE(slotText(map, slot), accent);
    QCOMPARE(map.titles.at(LayoutMap::titleIndex(key, plane)), accent);
    if (plane < 2) {
        const LayoutMap::KeyHalf &half = map.halves[size_t(key + 70 * plane)];
        QCOMPARE(half.kind, Kind::DeadKey);
        QCOMPARE(half.title.text, QStringLiteral(".......... %1 ..........").arg(accent));
        QVERIFY(half.selectable);
    }
    // Ordinary neighbours are no dead keys.
    QCOMPARE(map.dead_keys[size_t(LayoutMap::slot(0, plane))], uint8_t(0));
}

void TestLayoutMap::realScripts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("hebrew");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<bool>("thai");
    QTest::newRow("de") << "de" << false << false << false;
    QTest::newRow("il") << "il" << true << false << false;
    QTest::newRow("ara") << "ara" << false << true << false;
    QTest::newRow("th") << "th" << false << false << true;
}

void TestLayoutMap::realScripts()
{
    QFETCH(QString, layout);
    QFETCH(bool, hebrew);
    QFETCH(bool, arabic);
    QFETCH(bool, thai);
    const LayoutMap map = realMap(layout, QStringLiteral("pc105"), KeyboardType::iso);
    QCOMPARE(map.hebrew, hebrew);
    QCOMPARE(map.arabic, arabic);
    QCOMPARE(map.thai, thai);
    QCOMPARE(map.rightToLeft, hebrew || arabic);
}

void TestLayoutMap::thaiZeroWidthKey()
{
    const LayoutMap map = realMap(QStringLiteral("th"), QStringLiteral("pc105"), KeyboardType::iso);
    // <AC06> types the tone mark mai tho, a combining mark.
    QCOMPARE(map.letU[4], uint16_t(0x0E49));
    QCOMPARE(map.half_dead_keys[4], uint8_t(1));
    QCOMPARE(map.dead_keys[4], uint8_t(0));
    const LayoutMap::KeyHalf &half = map.halves[4];
    QCOMPARE(half.kind, Kind::ZeroWidth);
    QCOMPARE(half.title.text, QStringLiteral("..........  \u0E49  .........."));
    QVERIFY(half.selectable);
    // The letter beside it is ordinary.
    QCOMPARE(map.halves[0].kind, Kind::Ordinary);
    QCOMPARE(map.halves[0].title.text, QStringLiteral("ฟ"));
}

void TestLayoutMap::japaneseKeysOnJis()
{
    const LayoutMap map = realMap(QStringLiteral("jp"), QStringLiteral("jp106"), KeyboardType::jis);
    QCOMPARE(map.jisCharacter(10, LayoutMap::Plain), uint16_t('\\'));
    QCOMPARE(map.jisCharacter(10, LayoutMap::Shift), uint16_t('|'));
    QCOMPARE(map.jisCharacter(50, LayoutMap::Plain), uint16_t('\\'));
    QCOMPARE(map.jisCharacter(50, LayoutMap::Shift), uint16_t('_'));
    QCOMPARE(map.halves[10].title.text, QString(QChar(0x00A5)));   // the yen key shows ¥
    QCOMPARE(map.halves[80].title.text, QStringLiteral("|"));
    QCOMPARE(map.halves[50].title.text, QStringLiteral("\\"));
    QCOMPARE(map.halves[120].title.text, QStringLiteral("_"));
    QVERIFY(map.halves[120].clickEnabled);
    // Keys 42 and 43 keep their own characters in slots 93, 94, 144 and 145.
    QCOMPARE(slotText(map, 93), QStringLiteral("}"));
    QCOMPARE(slotText(map, 94), QStringLiteral("<"));
    QCOMPARE(map.letU[144], uint16_t(0));
    QCOMPARE(map.letU[145], uint16_t(0));
    // Shift+0 gives "~" on jp, so neither half of "0" is blank.
    QCOMPARE(map.halves[29].kind, Kind::Ordinary);
    QCOMPARE(map.halves[99].kind, Kind::Ordinary);
}

void TestLayoutMap::rebuildFromUsToGermanChangesCaps()
{
    auto us = KeyTranslator::fromNames({"evdev", "pc105", "us", "", ""});
    auto de = KeyTranslator::fromNames({"evdev", "pc105", "de", "", ""});
    QVERIFY(us && de);
    LayoutMap map;
    map.rebuild(us->function(), KeyboardType::iso);
    QCOMPARE(map.halves[6].title.text, QStringLiteral("z"));
    QCOMPARE(map.halves[16].title.text, QStringLiteral("y"));
    QCOMPARE(map.halves[24].kind, Kind::Ordinary);
    QCOMPARE(map.halves[24 + 70].title.text, QStringLiteral("+"));
    map.rebuild(de->function(), KeyboardType::iso);
    QCOMPARE(map.halves[6].title.text, QStringLiteral("y"));
    QCOMPARE(map.halves[16].title.text, QStringLiteral("z"));
    QCOMPARE(map.halves[24].kind, Kind::DeadKey);
    QCOMPARE(map.halves[24 + 70].title.text, QStringLiteral(".......... ` .........."));
    QCOMPARE(map.titles.size(), 204);
}

void TestLayoutMap::levelMenuTitleUs()
{
    const LayoutMap map = realMap(QStringLiteral("us"), QStringLiteral("pc104"), KeyboardType::ansi);
    const Levels levels = TrainingLevels::factoryLevels();
    const Levels increments = LevelModel::increments(levels);
    QStringList items;
    for (int t = 0; t < 31; ++t)
        items << QStringLiteral("L%1 old title").arg(t, 2, 10, QLatin1Char('0'));
    const QList<KeyboardRebuild::LevelMenuTitle> titles =
        KeyboardRebuild::levelMenuTitles(items, levels, increments, map);
    QCOMPARE(titles.size(), 30);
    const StyledText &t = titles[0].title;
    QCOMPARE(t.text, QStringLiteral("L01   lfl jl "));
    QCOMPARE(visibleText(t), QStringLiteral("L01   f j "));
    QVERIFY(titles[0].truncateTail);
    // The label: white on gray; everything in the bold 12-point font but the separators.
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(t.styleAt(k).background, QColor(128, 128, 128));
        QCOMPARE(t.styleAt(k).foreground, QColor(255, 255, 255));
    }
    for (int k : {6, 8, 11}) {
        QCOMPARE(t.styleAt(k).font, (FontValue{QStringLiteral("Lucida Grande"), 1}));
        QCOMPARE(t.styleAt(k).foreground.alpha(), 0);
    }
    QCOMPARE(t.styleAt(7).font, (FontValue{QStringLiteral("Lucida Grande Bold"), 12}));
}

void TestLayoutMap::levelMenuTitleGermanLevel16()
{
    const LayoutMap map = realMap(QStringLiteral("de"), QStringLiteral("pc105"), KeyboardType::iso);
    const Levels levels = TrainingLevels::factoryLevels();
    const Levels increments = LevelModel::increments(levels);
    auto displayTitle = [&map](int half) { return map.halves[size_t(half)].title.text; };
    const StyledText t =
        KeyboardRebuild::levelMenuTitle(QStringLiteral("L16x"), levels[16], increments[16], displayTitle).title;
    QCOMPARE(visibleText(t), QStringLiteral("L16x  F J D K S L A Ö G H T Z R U E I W O Q P B N V M C ; X : Y _ "));
    QCOMPARE(t.text.size(), 7 + 3 * 30);
}

void TestLayoutMap::levelMenuNotices()
{
    auto displayTitle = [](int) { return QStringLiteral("a"); };
    const StyledText none =
        KeyboardRebuild::levelMenuTitle(QStringLiteral("L05"), Level{49}, Level{}, displayTitle).title;
    QCOMPARE(none.text, QStringLiteral("L05  ............ no characters selected "));
    const QColor red(255, 0, 0), white(255, 255, 255), yellow(255, 255, 0);
    QVERIFY(!none.styleAt(4).background.isValid());
    for (int k = 5; k < none.length(); ++k) {
        QCOMPARE(none.styleAt(k).background, red);
        QCOMPARE(none.styleAt(k).foreground, k < 18 ? red : white);
    }
    const StyledText same =
        KeyboardRebuild::levelMenuTitle(QStringLiteral("L06"), Level{49, 3}, Level{}, displayTitle).title;
    QCOMPARE(same.text, QStringLiteral("L06  ............ no characters introduced "));
    for (int k = 5; k < same.length(); ++k) {
        QCOMPARE(same.styleAt(k).background, yellow);
        if (k < 18)
            QCOMPARE(same.styleAt(k).foreground, yellow);
        else
            QVERIFY(!same.styleAt(k).foreground.isValid());
    }
    // A zero-width first key takes a space as the separator.
    auto zeroWidth = [](int) { return QStringLiteral("..........  \u0E31  .........."); };
    const StyledText mark =
        KeyboardRebuild::levelMenuTitle(QStringLiteral("L07x"), Level{49, 16}, Level{16}, zeroWidth).title;
    QCOMPARE(mark.text, QStringLiteral("L07x   \u0E31l "));
}

void TestLayoutMap::fontFit_data()
{
    QTest::addColumn<bool>("fitFont");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("factor");   // space height = factor × size
    QTest::addColumn<double>("expected");
    QTest::newRow("fit from small") << true << 8.0 << 1.25 << 48.1;
    QTest::newRow("fit from large") << true << 100.0 << 1.25 << 48.1;
    QTest::newRow("kept") << false << 20.0 << 1.25 << 20.0;
    QTest::newRow("kept at 12") << false << 9.6 << 1.25 << 9.6;
    QTest::newRow("small grows to 15") << false << 8.0 << 1.25 << 12.1;
    QTest::newRow("large shrinks to 60") << false << 100.0 << 1.25 << 48.1;
    QTest::newRow("never tall enough") << true << 12.0 << 0.0 << 200.0;
    QTest::newRow("unmeasurable") << true << 12.0 << std::numeric_limits<double>::quiet_NaN() << 200.0;
}

void TestLayoutMap::fontFit()
{
    QFETCH(bool, fitFont);
    QFETCH(double, size);
    QFETCH(double, factor);
    QFETCH(double, expected);
    int measurements = 0;
    auto height = [&](double s) {
        ++measurements;
        return factor * s;
    };
    const double fitted = KeyboardRebuild::fittedFontSize(fitFont, size, height);
    QVERIFY2(std::abs(fitted - expected) < 1e-9, qPrintable(QString::number(fitted)));
    QVERIFY(measurements < 220);
}

namespace {

// The fit as its contract says, size after size: the first whole size from
// 11 whose space is taller than the target, then the first tenth within the
// size before it; 200 when none is.
double fitBySteps(bool fitFont, double size, const std::function<double(double)> &height)
{
    const float h = float(height(size));
    if (!fitFont && h >= 12 && h <= 60)
        return size;
    const float target = (!fitFont && h < 15) ? 15.0f : 60.0f;
    for (int whole = 11; whole <= 200; ++whole) {
        if (float(height(whole)) <= target)
            continue;
        for (int tenth = 1; tenth < 10; ++tenth)
            if (float(height((whole - 1) + tenth / 10.0)) > target)
                return (whole - 1) + tenth / 10.0;
        return whole;
    }
    return 200;
}

// A font as the program loads it: at whole pixel sizes, its space a share of
// the size, rounded to whole pixels as the font's metrics are.
std::function<double(double)> pixelFont(double share)
{
    return [share](double s) { return std::round(share * double(std::lround(s))); };
}

}

void TestLayoutMap::fontFitIsTheFirstSizeThatExceeds_data()
{
    QTest::addColumn<bool>("fitFont");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("share");
    for (const bool fit : {true, false})
        for (const double share : {0.07, 0.3, 1.0, 1.164, 1.25, 2.0, 5.5, 7.0})
            for (const double size : {1.0, 8.0, 11.0, 12.6, 20.0, 50.1, 51.5, 60.0, 100.0, 150.0, 199.4, 250.0})
                QTest::addRow("%s, %g of %g", fit ? "fit" : "keep", share, size) << fit << size << share;
}

// Wherever the search for the first size that exceeds starts, it finds that size.
void TestLayoutMap::fontFitIsTheFirstSizeThatExceeds()
{
    QFETCH(bool, fitFont);
    QFETCH(double, size);
    QFETCH(double, share);
    const std::function<double(double)> height = pixelFont(share);
    QCOMPARE(KeyboardRebuild::fittedFontSize(fitFont, size, height), fitBySteps(fitFont, size, height));
    // A space that grows in steps of its own, not in proportion.
    const auto stepped = [share](double s) { return s < 40 ? share * s : share * s + 30; };
    QCOMPARE(KeyboardRebuild::fittedFontSize(fitFont, size, stepped), fitBySteps(fitFont, size, stepped));
}

// Each size measured loads the font at that size: a fit from a size near its
// end measures a few sizes only (the program's default font, its space 1.164
// of the size, fitted from 50.1).
void TestLayoutMap::fontFitMeasuresFewSizes()
{
    QSet<long> pixelSizes;
    const auto height = [&](double s) {
        pixelSizes.insert(std::lround(s));
        return std::round(1.164 * double(std::lround(s)));
    };
    const double fitted = KeyboardRebuild::fittedFontSize(true, 50.1, height);
    QVERIFY2(pixelSizes.size() <= 4, qPrintable(QString::number(pixelSizes.size())));
    QCOMPARE(fitted, fitBySteps(true, 50.1, pixelFont(1.164)));
}

void TestLayoutMap::lineWidthFactor()
{
    bool changed = false;
    QCOMPARE(KeyboardRebuild::lineWidthFactor(changed, 2, 5), 2);
    changed = true;
    QCOMPARE(KeyboardRebuild::lineWidthFactor(changed, 2, 5), 5);
    QVERIFY(!changed);
}

KLAVOLO_TEST_GUILESS_MAIN(TestLayoutMap)
} // namespace tst_layoutmap
#include "tst_layoutmap.moc"

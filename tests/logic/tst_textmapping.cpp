// How the characters of an imported text become keystrokes on US-, German-,
// Greek-, Thai- and Arabic-like layouts: quotes, blanks, plain and Shift keys,
// dead keys found through the decomposition, Option keys, Option dead keys,
// the joker key, and the keys that join the training set.
#include <QtTest>

#include "exercises/TextMapping.h"
#include "tests/support/TextLayouts.h"
#include "tests/support/TestMain.h"

namespace tst_textmapping {

using TextMapping::Keystrokes;

namespace {

constexpr int S = TextMapping::shiftCode;
constexpr int O = TextMapping::optionCode;
constexpr int SO = TextMapping::shiftOptionCode;

Keystrokes key(int code) { return Keystrokes{0, code, QString(), false}; }
Keystrokes composed(int dead, int base, const QString &shown) { return Keystrokes{dead, base, shown, false}; }
Keystrokes lost(int joker) { return Keystrokes{0, joker, QString(), true}; }

}

} // namespace tst_textmapping
Q_DECLARE_METATYPE(TextMapping::Keystrokes)
namespace tst_textmapping {

class TestTextMapping : public QObject {
    Q_OBJECT
private slots:
    void mapping_data();
    void mapping();
    void trainingSetAdditions_data();
    void trainingSetAdditions();
    void jokerChosenOncePerLayout_data();
    void jokerChosenOncePerLayout();
    void surrogatePairIsTwoJokers();
};

void TestTextMapping::mapping_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("resmart");
    QTest::addColumn<Keystrokes>("expected");

    const int e = TextLayouts::letterKey('e'), a = TextLayouts::letterKey('a'), n = TextLayouts::letterKey('n');
    // Plain and Shift keys.
    QTest::newRow("plain letter") << "us" << "e" << true << key(e);
    QTest::newRow("shifted letter") << "us" << "E" << true << key(S + e);
    QTest::newRow("a letter of its own key") << "de" << "ö" << true << key(41);
    QTest::newRow("a dead key's own character") << "de" << "´" << true << key(24);
    // Blanks.
    QTest::newRow("space") << "us" << " " << true << key(49);
    QTest::newRow("line break") << "us" << "\n" << true << key(49);
    QTest::newRow("tab") << "us" << "\t" << true << key(49);
    QTest::newRow("control character") << "us" << QString(QChar(0x01)) << true << key(49);
    QTest::newRow("no-break space") << "us" << QString(QChar(0x00A0)) << true << key(49);
    QTest::newRow("line separator") << "us" << QString(QChar(0x2028)) << true << key(49);
    // Quotes.
    QTest::newRow("left double quote, resmart") << "us" << QString(QChar(0x201C)) << true << key(S + 39);
    QTest::newRow("right double quote, resmart") << "us" << QString(QChar(0x201D)) << true << key(S + 39);
    QTest::newRow("right single quote, resmart") << "us" << QString(QChar(0x2019)) << true << key(39);
    QTest::newRow("left single quote stays") << "us" << QString(QChar(0x2018)) << true << lost(S + 44);
    QTest::newRow("right double quote, no resmart") << "us" << QString(QChar(0x201D)) << false << lost(S + 44);
    // Dead keys on the plain and Shift planes.
    QTest::newRow("acute by plain dead key") << "de" << "é" << true << composed(24, e, "é");
    QTest::newRow("capital acute") << "de" << "É" << true << composed(24, S + e, "É");
    QTest::newRow("grave by Shift dead key") << "de" << "è" << true << composed(S + 24, e, "è");
    QTest::newRow("circumflex on the ISO key") << "de" << "ê" << true << composed(10, e, "ê");
    QTest::newRow("Greek tonos") << "el" << "ά" << true << composed(41, 0, "ά");
    QTest::newRow("Greek iota with dialytika and tonos") << "el" << QString(QChar(0x0390)) << true
                                                         << composed(S + 41, 34, QString(QChar(0x0390)));
    QTest::newRow("Greek dialytika without its dead key") << "el" << QString(QChar(0x03CA)) << true << lost(27);
    // Option keys and Option dead keys.
    QTest::newRow("Option key") << "us" << "å" << true << key(O + a);
    QTest::newRow("Shift Option key") << "us" << "á" << true << key(SO + a);
    QTest::newRow("acute by Option dead key") << "us" << "é" << true << composed(O + e, e, "é");
    QTest::newRow("Option key before Option dead key") << "de" << "ã" << true << key(SO + a);
    QTest::newRow("tilde by Option dead key") << "de" << "ñ" << true << composed(O + n, n, "ñ");
    // Lost characters.
    QTest::newRow("breve has no dead key") << "de" << "ă" << true << lost(S + 27);
    QTest::newRow("euro on German") << "de" << "€" << true << lost(S + 27);
    QTest::newRow("joker is the Arabic question mark") << "ar" << "x" << true << lost(S + 44);
    QTest::newRow("joker is the hyphen") << "el" << "x" << true << lost(27);
    QTest::newRow("joker is Space") << "th" << "x" << true << lost(49);
}

void TestTextMapping::mapping()
{
    QFETCH(QString, layout);
    QFETCH(QString, character);
    QFETCH(bool, resmart);
    QFETCH(Keystrokes, expected);

    const LayoutMap map = TextLayouts::mapOf(layout);
    TextMapping::Joker joker;
    LevelModel::TrainingSet set;
    const Keystrokes got = TextMapping::map(character.at(0).unicode(), map, resmart, joker, set);
    QCOMPARE(got.deadKey, expected.deadKey);
    QCOMPARE(got.code, expected.code);
    QCOMPARE(got.shown, expected.shown);
    QCOMPARE(got.lost, expected.lost);
}

void TestTextMapping::trainingSetAdditions_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("set");

    const int e = TextLayouts::letterKey('e'), a = TextLayouts::letterKey('a'), b = TextLayouts::letterKey('b');
    QTest::newRow("each key once, Space stays first") << "us" << "abba e" << QList<int>{49, a, b, e};
    QTest::newRow("Shift keys join, Option keys do not") << "us" << "Aåá" << QList<int>{49, S + a};
    QTest::newRow("a composition brings its dead key and its base")
        << "de" << "éè" << QList<int>{49, 24, e, S + 24};
    QTest::newRow("an Option dead key brings only its base") << "us" << "é" << QList<int>{49, e};
    QTest::newRow("the joker joins when chosen") << "de" << "€€b" << QList<int>{49, S + 27, b};
    QTest::newRow("Space as joker does not join") << "th" << "xy" << QList<int>{49};
}

void TestTextMapping::trainingSetAdditions()
{
    QFETCH(QString, layout);
    QFETCH(QString, text);
    QFETCH(QList<int>, set);

    const LayoutMap map = TextLayouts::mapOf(layout);
    TextMapping::Joker joker;
    LevelModel::TrainingSet training;
    for (QChar c : text)
        TextMapping::map(c.unicode(), map, true, joker, training);
    QCOMPARE(training.codes(), set);
}

void TestTextMapping::jokerChosenOncePerLayout_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("jokerOfSecond");

    // The joker of the first layout stays until the layout is rebuilt (joker cleared).
    QTest::newRow("kept across layouts") << "de" << "el" << S + 27;
    QTest::newRow("kept from Space") << "th" << "us" << 49;
}

void TestTextMapping::jokerChosenOncePerLayout()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, jokerOfSecond);

    TextMapping::Joker joker;
    LevelModel::TrainingSet set;
    TextMapping::map(u'€', TextLayouts::mapOf(first), true, joker, set);
    QVERIFY(joker.joker);
    const Keystrokes k = TextMapping::map(u'€', TextLayouts::mapOf(second), true, joker, set);
    QCOMPARE(k.code, jokerOfSecond);
    QVERIFY(k.lost);

    // A rebuild clears the choice: the second layout's own joker.
    joker.joker = false;
    const Keystrokes fresh = TextMapping::map(u'€', TextLayouts::mapOf(second), true, joker, set);
    QVERIFY(fresh.code != jokerOfSecond || first == second);
}

void TestTextMapping::surrogatePairIsTwoJokers()
{
    const LayoutMap map = TextLayouts::mapOf(QStringLiteral("us"));
    TextMapping::Joker joker;
    LevelModel::TrainingSet set;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QCOMPARE(emoji.size(), 2);
    for (QChar unit : emoji)
        QCOMPARE(TextMapping::map(unit.unicode(), map, true, joker, set), lost(S + 44));
}

KLAVOLO_TEST_GUILESS_MAIN(TestTextMapping)
} // namespace tst_textmapping
#include "tst_textmapping.moc"

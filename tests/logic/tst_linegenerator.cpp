#include <QtTest>

#include "exercises/LineGenerator.h"
#include "text/Random.h"

#include <random>

#include "tests/support/TestMain.h"

namespace tst_linegenerator {

using LevelModel::TrainingSet;
using Situation = LevelLineGenerator::Situation;

namespace {

// Fingers of the key codes 0..50 on an ISO keyboard: positive left hand,
// negative right hand, 0 for Return, Tab and Space.
constexpr LevelLineGenerator::FingerTable isoFingers = {
    5,  4,  3,  2,  -2, 2,  5,  4,  3,  2,  5,  2,  5,  4,  3,  2,  -2, 2,  5,  5,  4,  3,  2,  2,  -5, -3,
    -2, -5, -2, -4, -5, -4, -2, -5, -3, -5, 0,  -4, -2, -5, -3, -5, -5, -3, -5, -2, -2, -4, 0,  0,  5};

constexpr int space = 49;
constexpr int lineWidth = 600;

LevelLineGenerator::RandomSource seeded(uint32_t seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return int32_t((*engine)() >> 1); };
}

int finger(int code)
{
    return isoFingers[code & ~0x200];
}

// Every character of a level line is `keyWidth` points wide.
LevelLineGenerator::AppendKey fixedWidths(int keyWidth)
{
    auto width = std::make_shared<int>(0);
    return [width, keyWidth](int) {
        *width += keyWidth;
        return *width < lineWidth;
    };
}

LevelLineGenerator::AppendKey unlimitedWidth()
{
    return [](int) { return true; };
}

struct LevelFixture {
    TrainingSet set;
    Situation situation;
};

LevelFixture levelFixture(int theLevel, int levelInc = 0)
{
    const Levels levels = TrainingLevels::factoryLevels();
    const Levels increments = LevelModel::increments(levels);
    LevelFixture fixture;
    fixture.set = LevelModel::trainingSetFromLevel(levels[theLevel]);
    fixture.situation.theLevel = theLevel;
    fixture.situation.levelInc = levelInc;
    fixture.situation.newKeys = increments[theLevel];
    fixture.situation.selectedButtons =
        LevelModel::buttonsForLevelChange(levels[theLevel], KeyboardType::iso);
    fixture.situation.F = isoFingers;
    return fixture;
}

QList<QList<int32_t>> manyLines(LevelFixture fixture, int count, uint32_t seed = 1,
                                int keyWidth = 15)
{
    LevelLineGenerator generator(seeded(seed));
    QList<QList<int32_t>> lines;
    for (int n = 0; n < count; ++n)
        lines.append(generator.buildLine(fixture.set, fixture.situation, fixedWidths(keyWidth)));
    return lines;
}

double share(const QList<QList<int32_t>> &lines, const std::function<bool(int)> &counted)
{
    int keys = 0, hits = 0;
    for (const auto &line : lines)
        for (int key : line)
            if (key != space) {
                ++keys;
                hits += counted(key) ? 1 : 0;
            }
    return keys ? double(hits) / keys : 0.0;
}

}

class TestLineGenerator : public QObject {
    Q_OBJECT
private slots:
    void lineShape_data();
    void lineShape();
    void levelOneAlternatesItsTwoKeys();
    void handsAlternateWithinWords();
    void newKeysLeadWhileTheLevelIsNew_data();
    void newKeysLeadWhileTheLevelIsNew();
    void noNewKeyDrawAtOffOrLater_data();
    void noNewKeyDrawAtOffOrLater();
    void mistakeInterval_data();
    void mistakeInterval();
    void mistypedKeyIsDrawnMoreOften_data();
    void mistypedKeyIsDrawnMoreOften();
    void unlitMistypedKeyIsNeverDrawn();
    void hugeWeightsCannotOverflow();
    void spaceAloneGetsKeyZero();
    void setWithoutAnotherKeyEnds();
    void oneHandedSetStillGivesLines();
    void refusedFirstKeysGiveKeyZero();
    void refusedKeyMayFollowLater();
    void cutBackDropsTheLastKeyAndASpace();
    void sameSeedSameLine();
};

void TestLineGenerator::lineShape_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("levelInc");
    QTest::addColumn<int>("keyWidth");
    QTest::addRow("level 1, new") << 1 << 0 << 15;
    QTest::addRow("level 4, second line") << 4 << 1 << 15;
    QTest::addRow("level 16, third line") << 16 << 2 << 15;
    QTest::addRow("level 30, later") << 30 << 5 << 15;
    QTest::addRow("level 30, narrow characters: 150 keys") << 30 << 0 << 1;
}

void TestLineGenerator::lineShape()
{
    QFETCH(int, level);
    QFETCH(int, levelInc);
    QFETCH(int, keyWidth);
    const LevelFixture fixture = levelFixture(level, levelInc);
    const QList<int> allowed = fixture.set.codes();
    const auto lines = manyLines(fixture, 300, 7, keyWidth);
    for (const auto &line : lines) {
        QVERIFY(!line.isEmpty());
        QVERIFY(line.size() <= 149);
        QVERIFY(line.size() * keyWidth < lineWidth);
        QVERIFY(line.first() != space);
        QVERIFY(line.last() != space);
        int word = 0;
        for (qsizetype k = 0; k < line.size(); ++k) {
            QVERIFY2(allowed.contains(line[k]), qPrintable(QString::number(line[k])));
            if (k > 0)
                QVERIFY(line[k] != line[k - 1]);   // no key follows itself, no two Spaces
            word = line[k] == space ? 0 : word + 1;
            QVERIFY(word <= 7);
        }
    }
}

void TestLineGenerator::levelOneAlternatesItsTwoKeys()
{
    const auto lines = manyLines(levelFixture(1), 300, 11);
    int spaces = 0;
    for (const auto &line : lines) {
        for (qsizetype k = 0; k < line.size(); ++k) {
            QVERIFY(line[k] == 3 || line[k] == 38 || line[k] == space);
            if (k > 0 && line[k] != space && line[k - 1] != space)
                QCOMPARE(line[k], line[k - 1] == 3 ? 38 : 3);
            spaces += line[k] == space;
        }
    }
    QVERIFY(spaces > 0);
}

void TestLineGenerator::handsAlternateWithinWords()
{
    for (int level : {4, 16}) {
        const auto lines = manyLines(levelFixture(level, 3), 300, 13);
        for (const auto &line : lines)
            for (qsizetype k = 1; k < line.size(); ++k)
                QVERIFY(finger(line[k]) * finger(line[k - 1]) <= 0);
    }
}

void TestLineGenerator::newKeysLeadWhileTheLevelIsNew_data()
{
    QTest::addColumn<int>("levelInc");
    QTest::addColumn<int>("period");
    QTest::addRow("first line at the level: keys 1, 4, 7, ...") << 0 << 3;
    QTest::addRow("second line: keys 1, 6, 11, ...") << 1 << 5;
    QTest::addRow("third line: keys 1, 8, 15, ...") << 2 << 7;
}

void TestLineGenerator::newKeysLeadWhileTheLevelIsNew()
{
    QFETCH(int, levelInc);
    QFETCH(int, period);
    // Level 5 adds G (left hand) and H (right hand).
    const LevelFixture fixture = levelFixture(5, levelInc);
    QCOMPARE(fixture.situation.newKeys, (Level{5, 4}));
    const auto isNew = [](int key) { return key == 5 || key == 4; };
    const auto lines = manyLines(fixture, 400, 17);
    int leading = 0, leadingNew = 0;
    for (const auto &line : lines) {
        for (qsizetype k = 0; k < line.size(); k += period) {
            // The new-key draw gives way only to the Space rule or to a new key
            // that would repeat the previous key.
            QVERIFY(isNew(line[k]) || line[k] == space || (k > 0 && isNew(line[k - 1])));
            ++leading;
            leadingNew += isNew(line[k]);
        }
    }
    QVERIFY2(leadingNew > leading * 6 / 10, qPrintable(QStringLiteral("%1 of %2").arg(leadingNew).arg(leading)));
    // Far more new keys overall than a uniform draw from eleven keys would give.
    QVERIFY(share(lines, isNew) > 1.5 * 2.0 / 10.0);
}

void TestLineGenerator::noNewKeyDrawAtOffOrLater_data()
{
    QTest::addColumn<int>("theLevel");
    QTest::addColumn<int>("levelInc");
    QTest::addRow("fourth line at the level") << 5 << 3;
    QTest::addRow("level OFF") << 0 << 0;
}

void TestLineGenerator::noNewKeyDrawAtOffOrLater()
{
    QFETCH(int, theLevel);
    QFETCH(int, levelInc);
    LevelFixture fixture = levelFixture(5, levelInc);
    fixture.situation.theLevel = theLevel;   // at OFF the new keys are not drawn even when given
    const auto isNew = [](int key) { return key == 5 || key == 4; };
    const LevelFixture fresh = levelFixture(5, 0);
    const double later = share(manyLines(fixture, 400, 19), isNew);
    const double first = share(manyLines(fresh, 400, 19), isNew);
    // Two of ten keys are new; uniform drawing keeps them near that share.
    QVERIFY2(later < 0.3, qPrintable(QString::number(later)));
    QVERIFY(first > later + 0.15);
}

void TestLineGenerator::mistakeInterval_data()
{
    QTest::addColumn<QList<int>>("weights");   // pairs of index and weight
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("interval");
    QTest::addRow("no mistakes") << QList<int>{} << 0 << 50;
    QTest::addRow("one mistake: every tenth key") << QList<int>{0, 3} << 3 << 10;
    QTest::addRow("sum 10") << QList<int>{0, 3, 51, 7} << 10 << 3;
    QTest::addRow("sum 16: every key") << QList<int>{5, 16} << 16 << 1;
    QTest::addRow("sum 31: every key") << QList<int>{5, 16, 101, 15} << 31 << 1;
    QTest::addRow("a key counts at most 1000") << QList<int>{5, 250000, 6, 4} << 1004 << 1;
    QTest::addRow("negative weights count as none") << QList<int>{5, -7, 6, 3} << 3 << 10;
}

void TestLineGenerator::mistakeInterval()
{
    QFETCH(QList<int>, weights);
    QFETCH(int, sum);
    QFETCH(int, interval);
    Situation situation = levelFixture(4).situation;
    for (qsizetype k = 0; k + 1 < weights.size(); k += 2)
        situation.stati[weights[k]] = weights[k + 1];
    LevelLineGenerator generator(seeded(1));
    generator.startLine(situation);
    QCOMPARE(generator.mistakeWeightSum(), sum);
    QCOMPARE(generator.mistakeInterval(), interval);
}

void TestLineGenerator::mistypedKeyIsDrawnMoreOften_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("weightIndex");
    QTest::addColumn<int>("key");
    QTest::addRow("A at level 4") << 4 << 0 << 0;
    QTest::addRow("K at level 4") << 4 << 40 << 40;
    QTest::addRow("Shift F at level 16") << 16 << 51 + 3 << 0x203;
}

void TestLineGenerator::mistypedKeyIsDrawnMoreOften()
{
    QFETCH(int, level);
    QFETCH(int, weightIndex);
    QFETCH(int, key);
    const LevelFixture plain = levelFixture(level, 4);
    LevelFixture mistyped = plain;
    mistyped.situation.stati[weightIndex] = 30;
    const auto isKey = [key](int k) { return k == key; };
    const double before = share(manyLines(plain, 300, 23), isKey);
    const double after = share(manyLines(mistyped, 300, 23), isKey);
    QVERIFY2(after > 3 * before && after > 0.3,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
}

void TestLineGenerator::unlitMistypedKeyIsNeverDrawn()
{
    // Q is mistyped but not among the keys of level 4: the draw falls through.
    LevelFixture fixture = levelFixture(4, 4);
    fixture.situation.stati[12] = 500;
    fixture.situation.stati[51 + 0] = 500;   // Shift A, not at level 4 either
    const auto lines = manyLines(fixture, 200, 29);
    for (const auto &line : lines)
        QVERIFY(!line.contains(12) && !line.contains(0x200));
}

void TestLineGenerator::hugeWeightsCannotOverflow()
{
    LevelFixture fixture = levelFixture(30, 4);
    fixture.situation.stati.fill(std::numeric_limits<int32_t>::max());
    LevelLineGenerator generator(seeded(31));
    generator.startLine(fixture.situation);
    QCOMPARE(generator.mistakeWeightSum(), 102 * LevelLineGenerator::maxMistakeWeight);
    QCOMPARE(generator.mistakeInterval(), 1);
    const QList<int> allowed = fixture.set.codes();
    for (int n = 0; n < 50; ++n) {
        const auto line = generator.buildLine(fixture.set, fixture.situation, fixedWidths(15));
        QVERIFY(!line.isEmpty());
        for (int key : line)
            QVERIFY(allowed.contains(key));
    }
}

void TestLineGenerator::spaceAloneGetsKeyZero()
{
    LevelFixture fixture = levelFixture(0);
    QCOMPARE(int(fixture.set.top), 1);
    LevelLineGenerator generator(seeded(37));
    const auto line = generator.buildLine(fixture.set, fixture.situation, fixedWidths(15));
    QCOMPARE(fixture.set.codes(), (QList<int>{space, 0}));
    QVERIFY(line.size() > 10);
    for (qsizetype k = 0; k < line.size(); ++k)
        QCOMPARE(line[k], k % 2 ? space : 0);
}

void TestLineGenerator::setWithoutAnotherKeyEnds()
{
    // Space taken in twice and nothing else: no entry differs from the first
    // previous key, Space.  The draw must not wait for one; it gives key 0.
    LevelFixture fixture = levelFixture(0);
    fixture.set.select[1] = space;
    fixture.set.top = 2;
    LevelLineGenerator generator(seeded(41));
    const auto line = generator.buildLine(fixture.set, fixture.situation, fixedWidths(15));
    QVERIFY(line.size() > 10);
    for (qsizetype k = 0; k < line.size(); ++k)
        QCOMPARE(line[k], k % 2 ? space : 0);
    QCOMPARE(int(fixture.set.top), 2);
}

void TestLineGenerator::oneHandedSetStillGivesLines()
{
    // Only left-hand keys: the hand alternation is waived after 100 attempts.
    LevelFixture fixture = levelFixture(0);
    for (int key : {0, 1, 2, 3})
        fixture.set.append(key);
    const auto lines = manyLines(fixture, 20, 43);
    for (const auto &line : lines) {
        QVERIFY(line.size() > 10);
        QVERIFY(line.first() != space);
    }
}

void TestLineGenerator::refusedFirstKeysGiveKeyZero()
{
    // The only key has no width of its own, so it cannot start a line: after
    // 101 refusals key 0 joins the training set and starts the line.  No Space
    // may start it meanwhile.
    LevelFixture fixture = levelFixture(0);
    fixture.set.append(5);
    const auto zeroWidth = [](int code) { return code == 5; };
    for (uint32_t seed : {47u, 53u, 59u}) {
        TrainingSet set = fixture.set;
        LevelLineGenerator generator(seeded(seed));
        const auto line = generator.buildLine(set, fixture.situation, fixedWidths(15), zeroWidth);
        QCOMPARE(line.value(0), 0);
        QVERIFY(set.top >= 3);
        QCOMPARE(int(set.select[2]), 0);
    }
}

void TestLineGenerator::refusedKeyMayFollowLater()
{
    LevelFixture fixture = levelFixture(1);
    const auto zeroWidth = [](int code) { return code == 38; };
    LevelLineGenerator generator(seeded(61));
    bool laterJ = false;
    for (int n = 0; n < 50; ++n) {
        const auto line = generator.buildLine(fixture.set, fixture.situation, fixedWidths(15), zeroWidth);
        QCOMPARE(line.first(), 3);
        laterJ = laterJ || line.contains(38);
    }
    QVERIFY(laterJ);
    QCOMPARE(int(fixture.set.top), 3);
}

void TestLineGenerator::cutBackDropsTheLastKeyAndASpace()
{
    LevelFixture fixture = levelFixture(4, 4);
    LevelLineGenerator generator(seeded(67));
    generator.startLine(fixture.situation);
    QList<int32_t> drawn;
    for (int n = 0; n < 40; ++n) {
        drawn.append(generator.nextKey(fixture.set));
        QCOMPARE(generator.keystrokeCount(), uint32_t(drawn.size()));
        QCOMPARE(generator.keyCounter(), int(drawn.size()));
        QCOMPARE(generator.previousKey(), drawn.last());
    }
    // Find the first Space after a few keys and end the line just behind it.
    const qsizetype spaceAt = drawn.indexOf(space, 2);
    QVERIFY(spaceAt > 0 && spaceAt + 1 < drawn.size());
    LevelLineGenerator again(seeded(67));
    again.startLine(fixture.situation);
    for (qsizetype k = 0; k <= spaceAt + 1; ++k)
        QCOMPARE(again.nextKey(fixture.set), drawn[k]);
    QCOMPARE(again.cutBack(), 2);
    QCOMPARE(again.line(), drawn.mid(0, spaceAt));

    // The whole loop: at most 150 draws, at most 149 keys kept.
    LevelLineGenerator full(seeded(71));
    const auto line = full.buildLine(fixture.set, fixture.situation, unlimitedWidth());
    QCOMPARE(full.keyCounter(), 150);
    QVERIFY(line.size() == 149 || (line.size() == 148 && full.keys()[148] == space));
    QCOMPARE(full.nextKey(fixture.set) >= 0, true);   // room again after the cut
}

void TestLineGenerator::sameSeedSameLine()
{
    const LevelFixture fixture = levelFixture(16, 1);
    TrainingSet set = fixture.set;
    QCOMPARE(manyLines(fixture, 5, 73), manyLines(fixture, 5, 73));
    QVERIFY(manyLines(fixture, 5, 73) != manyLines(fixture, 5, 79));
    // The default source is the process's random generator.
    LevelLineGenerator generator;
    Random::seed(83);
    const auto first = generator.buildLine(set, fixture.situation, fixedWidths(15));
    Random::seed(83);
    const auto second = generator.buildLine(set, fixture.situation, fixedWidths(15));
    QCOMPARE(first, second);
}

KLAVOLO_TEST_APPLESS_MAIN(TestLineGenerator)
} // namespace tst_linegenerator
#include "tst_linegenerator.moc"

#include <QtTest>

#include "exercises/TrainingLevels.h"
#include "tests/support/TestMain.h"

namespace tst_traininglevels {

class TestTrainingLevels : public QObject {
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void contents_data();
    void contents();
    void everyLevelExtendsThePrevious();
};

void TestTrainingLevels::sizes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("size");
    for (int k = 0; k <= 15; ++k)
        QTest::addRow("level %d", k) << k << 2 * k + 1;
    QTest::addRow("level 16") << 16 << 61;
    for (int k = 17; k <= 28; ++k)
        QTest::addRow("level %d", k) << k << 61 + 2 * (k - 16);
    QTest::addRow("level 29") << 29 << 90;
    QTest::addRow("level 30") << 30 << 95;
}

void TestTrainingLevels::sizes()
{
    QFETCH(int, level);
    QFETCH(int, size);
    const Levels levels = TrainingLevels::factoryLevels();
    QCOMPARE(levels.size(), 31);
    QCOMPARE(levels[level].size(), size);
}

void TestTrainingLevels::contents_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Level>("expected");
    QTest::addRow("OFF is the space bar alone") << 0 << Level{49};
    QTest::addRow("level 1: F J") << 1 << Level{49, 3, 38};
    QTest::addRow("level 4: the home row") << 4 << Level{49, 3, 38, 2, 40, 1, 37, 0, 41};
    QTest::addRow("level 15") << 15
                              << Level{49, 3, 38, 2, 40, 1, 37, 0, 41, 5, 4, 17, 16, 15, 32, 14,
                                       34, 13, 31, 12, 35, 11, 45, 9, 46, 8, 43, 7, 47, 6, 44};
}

void TestTrainingLevels::contents()
{
    QFETCH(int, level);
    QFETCH(Level, expected);
    QCOMPARE(TrainingLevels::factoryLevels()[level], expected);
}

void TestTrainingLevels::everyLevelExtendsThePrevious()
{
    const Levels levels = TrainingLevels::factoryLevels();
    for (int k = 1; k <= 30; ++k)
        QCOMPARE(levels[k].mid(0, levels[k - 1].size()), levels[k - 1]);
    // The additions of the shifted and upper levels.
    QCOMPARE(levels[16].mid(31, 4), (Level{73, 108, 72, 110}));
    QCOMPARE(levels[16].mid(57), (Level{77, 117, 76, 114}));
    QCOMPARE(levels[17].mid(61), (Level{22, 26}));
    QCOMPARE(levels[22].mid(71), (Level{18, 24}));
    QCOMPARE(levels[23].mid(73), (Level{92, 96}));
    QCOMPARE(levels[28].mid(83), (Level{88, 94}));
    QCOMPARE(levels[29].mid(85), (Level{30, 33, 39, 42, 50}));
    QCOMPARE(levels[30].mid(90), (Level{100, 103, 109, 112, 120}));
}

KLAVOLO_TEST_APPLESS_MAIN(TestTrainingLevels)
} // namespace tst_traininglevels
#include "tst_traininglevels.moc"

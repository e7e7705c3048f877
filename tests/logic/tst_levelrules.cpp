// The line terminator and the five level-advance rules.
#include <QtTest>

#include "engine/LevelRules.h"
#include "tests/support/TestMain.h"

namespace tst_levelrules {

using LevelRules::LevelChange;

} // namespace tst_levelrules
Q_DECLARE_METATYPE(LevelRules::LevelChange)
namespace tst_levelrules {

class TestLevelRules : public QObject {
    Q_OBJECT
private slots:
    void terminator_data();
    void terminator();
    void blinkButtons_data();
    void blinkButtons();
    void rules_data();
    void rules();
    void sequences_data();
    void sequences();
};

void TestLevelRules::terminator_data()
{
    QTest::addColumn<int>("keyval");
    QTest::addColumn<int>("returnTerminator");
    QTest::addColumn<bool>("right");
    QTest::newRow("Space, Space") << 49 << 0 << true;
    QTest::newRow("Return, Space") << 36 << 0 << false;
    QTest::newRow("Tab, Space") << 48 << 0 << false;
    QTest::newRow("Return, Return") << 36 << 1 << true;
    QTest::newRow("Space, Return") << 49 << 1 << false;
    QTest::newRow("Tab, Tab") << 48 << 2 << true;
    QTest::newRow("Space, Tab") << 49 << 2 << false;
    QTest::newRow("letter, Space") << 0 << 0 << false;
    QTest::newRow("stored 3 acts as Space") << 49 << 3 << true;
    QTest::newRow("stored 3, Return is wrong") << 36 << 3 << false;
    QTest::newRow("stored -1 acts as Space") << 49 << -1 << true;
}

void TestLevelRules::terminator()
{
    QFETCH(int, keyval);
    QFETCH(int, returnTerminator);
    QFETCH(bool, right);
    QCOMPARE(LevelRules::isRightTerminator(keyval, returnTerminator), right);
}

void TestLevelRules::blinkButtons_data()
{
    QTest::addColumn<int>("returnTerminator");
    QTest::addColumn<QList<int>>("buttons");
    QTest::newRow("Space") << 0 << QList<int>{68, 69, 53};
    QTest::newRow("Return") << 1 << QList<int>{54, 64, 65};
    QTest::newRow("Tab") << 2 << QList<int>{55, 36, 36};
    QTest::newRow("stored 9") << 9 << QList<int>{68, 69, 53};
}

void TestLevelRules::blinkButtons()
{
    QFETCH(int, returnTerminator);
    QFETCH(QList<int>, buttons);
    const auto b = LevelRules::terminatorBlinkButtons(returnTerminator);
    QCOMPARE((QList<int>{b[0], b[1], b[2]}), buttons);
}

void TestLevelRules::rules_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("levelInc");
    QTest::addColumn<int>("ruleInc");
    QTest::addColumn<int>("brownString");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QList<int>>("rules");   // theRule_1 .. theRule_5
    QTest::addColumn<LevelChange>("change");
    QTest::addColumn<int>("newLevel");
    QTest::addColumn<int>("levelIncAfter");
    QTest::addColumn<int>("ruleIncAfter");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("atTop");

    const QList<int> defaults{5, 1, 3, 10, 0};
    QTest::newRow("level OFF: nothing changes") << 0 << 3 << 2 << 0 << 300 << defaults << LevelChange::None << 0 << 3
                                                 << 2 << false << false;
    QTest::newRow("good line, too few lines") << 4 << 0 << 0 << 0 << 0 << defaults << LevelChange::None << 4 << 1
                                              << 1 << true << false;
    QTest::newRow("fifth line, third good in a row: up")
        << 4 << 4 << 2 << 1 << 0 << defaults << LevelChange::Up << 5 << 0 << 0 << true << false;
    QTest::newRow("two mistakes reset the run") << 4 << 4 << 2 << 2 << 0 << defaults << LevelChange::None << 4 << 5
                                                << 0 << true << false;
    QTest::newRow("speed below rule 5") << 4 << 4 << 2 << 0 << 99 << QList<int>{5, 1, 3, 10, 100}
                                        << LevelChange::None << 4 << 5 << 3 << true << false;
    QTest::newRow("speed equal to rule 5") << 4 << 4 << 2 << 0 << 100 << QList<int>{5, 1, 3, 10, 100}
                                           << LevelChange::Up << 5 << 0 << 0 << true << false;
    QTest::newRow("tenth line without promotion: down")
        << 4 << 9 << 0 << 3 << 0 << defaults << LevelChange::Down << 3 << 0 << 0 << true << false;
    QTest::newRow("level 1 is never lowered") << 1 << 9 << 0 << 3 << 0 << defaults << LevelChange::None << 1 << 10
                                              << 0 << true << false;
    QTest::newRow("level 2 is lowered to 1") << 2 << 9 << 0 << 3 << 0 << defaults << LevelChange::Down << 1 << 0
                                             << 0 << true << false;
    QTest::newRow("promotion and demotion at once: up")
        << 4 << 4 << 2 << 0 << 0 << QList<int>{5, 1, 3, 5, 0} << LevelChange::Up << 5 << 0 << 0 << true << false;
    QTest::newRow("promotion at level 30 keeps level 30")
        << 30 << 4 << 2 << 0 << 0 << defaults << LevelChange::None << 30 << 0 << 0 << true << true;
    QTest::newRow("demotion at level 30") << 30 << 9 << 0 << 2 << 0 << defaults << LevelChange::Down << 29 << 0 << 0
                                          << true << false;
    QTest::newRow("level 29 goes up to 30") << 29 << 4 << 2 << 0 << 0 << defaults << LevelChange::Up << 30 << 0 << 0
                                            << true << false;
}

void TestLevelRules::rules()
{
    QFETCH(int, level);
    QFETCH(int, levelInc);
    QFETCH(int, ruleInc);
    QFETCH(int, brownString);
    QFETCH(int, speed);
    QFETCH(QList<int>, rules);
    QFETCH(LevelChange, change);
    QFETCH(int, newLevel);
    QFETCH(int, levelIncAfter);
    QFETCH(int, ruleIncAfter);
    QFETCH(bool, applied);
    QFETCH(bool, atTop);

    LevelRules::LevelState state{level, levelInc, ruleInc, false};
    const LevelRules::Rules r{rules[0], rules[1], rules[2], rules[3], rules[4]};
    const LevelRules::Decision d = LevelRules::apply(state, r, brownString, speed);
    QCOMPARE(d.change, change);
    QCOMPARE(d.newLevel, newLevel);
    QCOMPARE(d.rulesApplied, applied);
    QCOMPARE(d.promotedAtTop, atTop);
    QCOMPARE(state.levelInc, levelIncAfter);
    QCOMPARE(state.ruleInc, ruleIncAfter);
    QCOMPARE(state.incLevel, applied);
    QCOMPARE(state.theLevel, level);   // the level itself moves through the level change
    QVERIFY(d.newLevel >= 0 && d.newLevel <= 30);
}

void TestLevelRules::sequences_data()
{
    QTest::addColumn<QList<int>>("mistakes");   // brownString of each line, default rules, level 4
    QTest::addColumn<int>("changeAtLine");      // 1-based; 0: none
    QTest::addColumn<LevelChange>("change");
    QTest::newRow("five faultless lines") << QList<int>{0, 0, 0, 0, 0} << 5 << LevelChange::Up;
    QTest::newRow("one mistake counts as good") << QList<int>{1, 1, 1, 1, 1} << 5 << LevelChange::Up;
    QTest::newRow("a bad third line delays the promotion") << QList<int>{0, 0, 2, 0, 0, 0} << 6 << LevelChange::Up;
    QTest::newRow("ten bad lines go down") << QList<int>(10, 2) << 10 << LevelChange::Down;
    QTest::newRow("nine bad lines stay") << QList<int>(9, 2) << 0 << LevelChange::None;
}

void TestLevelRules::sequences()
{
    QFETCH(QList<int>, mistakes);
    QFETCH(int, changeAtLine);
    QFETCH(LevelChange, change);
    LevelRules::LevelState state{4, 0, 0, false};
    const LevelRules::Rules rules;
    for (int line = 1; line <= mistakes.size(); ++line) {
        const LevelRules::Decision d = LevelRules::apply(state, rules, mistakes[line - 1], 0);
        if (line == changeAtLine) {
            QCOMPARE(d.change, change);
            return;
        }
        QCOMPARE(d.change, LevelChange::None);
    }
    QCOMPARE(changeAtLine, 0);
}

KLAVOLO_TEST_GUILESS_MAIN(TestLevelRules)
} // namespace tst_levelrules
#include "tst_levelrules.moc"

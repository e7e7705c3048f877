#include <QtTest>

#include "exercises/LevelModel.h"
#include "tests/support/TestMain.h"

namespace tst_levelmodel {

using namespace LevelModel;

namespace {

// The pairs that levels 1..15 and 17..22 introduce, as the factory table lists them.
const QList<Level> letterPairs = {{3, 38},  {2, 40},  {1, 37},  {0, 41},  {5, 4},
                                  {17, 16}, {15, 32}, {14, 34}, {13, 31}, {12, 35},
                                  {11, 45}, {9, 46},  {8, 43},  {7, 47},  {6, 44}};
const QList<Level> digitPairs = {{22, 26}, {23, 28}, {21, 25}, {20, 29}, {19, 27}, {18, 24}};

Level shifted(const Level &entries)
{
    Level result;
    for (int entry : entries)
        result.append(entry + 70);
    return result;
}

HasCharacter everyKeyTypes()
{
    return [](int) { return true; };
}

HasCharacter slotsMissing(QList<int> missing)
{
    return [missing](int slot) { return !missing.contains(slot); };
}

Buttons buttons(std::initializer_list<int> lit)
{
    Buttons result{};
    for (int index : lit)
        result[index] = true;
    return result;
}

QList<bool> enabledStates(const QString &pattern)
{
    QList<bool> states;
    for (QChar c : pattern)
        states.append(c == QLatin1Char('1'));
    return states;
}

QString pattern(const QList<bool> &states)
{
    QString result;
    for (bool state : states)
        result.append(state ? QLatin1Char('1') : QLatin1Char('0'));
    return result;
}

}

class TestLevelModel : public QObject {
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void factoryIncrements_data();
    void factoryIncrements();
    void incrementsIgnoreKeysAlreadyThere();
    void incrementsFirstEntryRule();
    void restoreGivesTheFactoryLevels();
    void restoreRemovesUntypableKeys();
    void isoKeyLeavesAnAnsiKeyboard();
    void cleaningForTheKeyboardKeepsIndexZero();
    void untypableEntriesFollowTheSlots();
    void theLayoutPractisesWhatItTypes();
    void copyAndPaste();
    void trainingSetFromLevel_data();
    void trainingSetFromLevel();
    void trainingSetIsBoundedAndSpaceAloneGetsKeyZero();
    void trainingSetButtonsOfALevel();
    void trainingSetFromButtons_data();
    void trainingSetFromButtons();
    void buttonsAndLevels();
    void levelCommands_data();
    void levelCommands();
    void ruleFour_data();
    void ruleFour();
    void ruleFourAtStartUp();
};

void TestLevelModel::conversions_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("slot");
    QTest::addRow("A") << 0 << 0 << 0;
    QTest::addRow("F") << 3 << 3 << 3;
    QTest::addRow("grave accent") << 50 << 50 << 50;
    QTest::addRow("Shift A") << 70 << 0x200 << 51;
    QTest::addRow("Shift F") << 73 << 0x203 << 54;
    QTest::addRow("Shift grave accent") << 120 << 0x232 << 101;
}

void TestLevelModel::conversions()
{
    QFETCH(int, entry);
    QFETCH(int, code);
    QFETCH(int, slot);
    QCOMPARE(keystrokeCode(entry), code);
    QCOMPARE(entryOfKeystrokeCode(code), entry);
    QCOMPARE(slotOfEntry(entry), slot);
}

void TestLevelModel::factoryIncrements_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Level>("added");
    QTest::addRow("OFF") << 0 << Level{};
    for (int L = 1; L <= 15; ++L)
        QTest::addRow("level %d", L) << L << letterPairs[L - 1];
    QTest::addRow("level 16") << 16
                              << Level{73, 108, 72, 110, 71, 107, 70, 111, 75, 74, 87, 86, 85, 102, 84,
                                       104, 83, 101, 82, 105, 81, 115, 79, 116, 78, 113, 77, 117, 76, 114};
    for (int L = 17; L <= 22; ++L)
        QTest::addRow("level %d", L) << L << digitPairs[L - 17];
    for (int L = 23; L <= 28; ++L)
        QTest::addRow("level %d", L) << L << shifted(digitPairs[L - 23]);
    QTest::addRow("level 29") << 29 << Level{30, 33, 39, 42, 50};
    QTest::addRow("level 30") << 30 << Level{100, 103, 109, 112, 120};
}

void TestLevelModel::factoryIncrements()
{
    QFETCH(int, level);
    QFETCH(Level, added);
    const Levels levels = TrainingLevels::factoryLevels();
    const Levels built = increments(levels);
    QCOMPARE(built.size(), 31);
    QCOMPARE(built[level], added);
    // No factory level holds the ISO key.
    QVERIFY(!levels[level].contains(10) && !levels[level].contains(80));
}

void TestLevelModel::incrementsIgnoreKeysAlreadyThere()
{
    // A level that reorders, repeats and drops keys of the one below adds only
    // the keys the level below lacks; Space at index 0 never counts.
    Levels levels(31, Level{49});
    levels[1] = {49, 3, 38};
    levels[2] = {49, 38, 2, 3, 40, 49};
    levels[3] = {49, 40};
    Levels built = increments(levels);
    QCOMPARE(built[1], (Level{3, 38}));
    QCOMPARE(built[2], (Level{2, 40, 49}));   // a second Space is a key the level below lacks
    QCOMPARE(built[3], Level{});
    QCOMPARE(built[0], Level{});
}

void TestLevelModel::incrementsFirstEntryRule()
{
    Levels levels(31);
    levels[0] = Level{49};
    levels[1] = Level{3, 49};        // Space is new in level 1 (not its first entry)
    levels[2] = Level{49, 3, 5};     // 3 known, 5 new; 49 as first entry is never counted
    levels[3] = Level{5, 3};         // 5 is first: only 3 examined, known
    levels[4] = Level{49, 5};        // level 3 holds 5 only as first entry: new here
    const Levels built = increments(levels);
    QCOMPARE(built[0], Level{});
    QCOMPARE(built[1], Level{49});
    QCOMPARE(built[2], (Level{3, 5}));
    QCOMPARE(built[3], Level{});
    QCOMPARE(built[4], Level{5});
    QCOMPARE(built[5], Level{});
}

void TestLevelModel::restoreGivesTheFactoryLevels()
{
    const Levels factory = TrainingLevels::factoryLevels();
    Levels current = factory;
    current[4] = {49, 12};
    current[0] = {49, 3, 38};
    restoreDefaultLevels(current, factory, everyKeyTypes());
    QCOMPARE(current, factory);
}

void TestLevelModel::restoreRemovesUntypableKeys()
{
    const Levels factory = TrainingLevels::factoryLevels();
    Levels current = factory;
    // The layout types neither F nor J, and nothing on Shift with D.
    restoreDefaultLevels(current, factory, slotsMissing({3, 38, 51 + 2}));
    QCOMPARE(current[0], Level{49});
    QCOMPARE(current[1], Level{49});
    QCOMPARE(current[2], (Level{49, 2, 40}));
    for (int L = 0; L <= 30; ++L) {
        QCOMPARE(current[L].value(0), 49);
        QVERIFY(!current[L].contains(3) && !current[L].contains(38) && !current[L].contains(72));
        QVERIFY(current[L].contains(73) == (L >= 16));   // Shift F still types
    }
    QCOMPARE(current[16].size(), 61 - 3);   // F, J and Shift D
    const Levels built = increments(current);
    QCOMPARE(built[1], Level{});   // both new keys of level 1 are gone
    QCOMPARE(built[2], (Level{2, 40}));
    QCOMPARE(built[16].mid(0, 4), (Level{73, 108, 110, 71}));
}

void TestLevelModel::isoKeyLeavesAnAnsiKeyboard()
{
    Levels levels = TrainingLevels::factoryLevels();
    levels[5].append({10, 80});
    levels[30].insert(3, 10);
    removeIsoKey(levels);
    QCOMPARE(levels, TrainingLevels::factoryLevels());
}

void TestLevelModel::cleaningForTheKeyboardKeepsIndexZero()
{
    const Levels original{Level{10, 1, 10, 80, 2, 80}, Level{}, Level{49}};
    Levels levels = original;
    cleanLevelsForKeyboard(levels, KeyboardType::iso);
    QCOMPARE(levels, original);
    cleanLevelsForKeyboard(levels, KeyboardType::jis);
    QCOMPARE(levels, original);
    cleanLevelsForKeyboard(levels, KeyboardType::ansi);
    QCOMPARE(levels, (Levels{Level{10, 1, 2}, Level{}, Level{49}}));
}

void TestLevelModel::untypableEntriesFollowTheSlots()
{
    // Only F, Space and Shift F type (slots 3, 49 and 51 + 3).
    Levels levels{Level{10, 3, 10, 73, 80, 49}};
    removeUntypableEntries(levels, [](int slot) { return slot == 3 || slot == 49 || slot == 51 + 3; });
    QCOMPARE(levels, (Levels{Level{10, 3, 73, 49}}));
}

// What a layout practises of a level, and what an edit on its customisation
// keyboard keeps: only F, Space and Shift F type (slots 3, 49 and 51 + 3).
void TestLevelModel::theLayoutPractisesWhatItTypes()
{
    const HasCharacter typable = [](int slot) { return slot == 3 || slot == 49 || slot == 51 + 3; };
    const Level level{10, 3, 10, 73, 80, 49};
    QCOMPARE(typableLevel(level, typable), (Level{10, 3, 73, 49}));
    QCOMPARE(typableLevel(Level{}, typable), Level{});
    // A list of new keys has no Space at its head: every entry is looked at.
    QCOMPARE(typableEntries(Level{10, 3, 80, 73}, typable), (Level{3, 73}));
    QCOMPARE(LevelModel::trainingSetFromLevel(typableLevel(level, typable)).codes(), (QList<int>{49, 3, 3 | shiftFlag}));

    // The keyboard shows F lit; the level written back keeps 10 and 80.
    Buttons lit{};
    lit[3] = true;
    keepUntypableEntries(lit, level, typable);
    QCOMPARE(levelFromButtons(lit), (Level{49, 3, 10, 80}));
    // Index 0 is no key of the level.
    Buttons none{};
    keepUntypableEntries(none, Level{10}, typable);
    QCOMPARE(levelFromButtons(none), Level{49});
}

void TestLevelModel::copyAndPaste()
{
    const Levels factory = TrainingLevels::factoryLevels();
    Levels levels = factory;

    // Copy followed by paste onto the same level leaves the list as it was.
    Level pasteboard = levelCopy(levels, 7);
    QVERIFY(levelPaste(levels, 7, pasteboard));
    QCOMPARE(levels, factory);

    // Copy level 3 onto level 9; the other levels stay.
    pasteboard = levelCopy(levels, 3);
    QVERIFY(levelPaste(levels, 9, pasteboard));
    QCOMPARE(levels[9], factory[3]);
    QCOMPARE(levels[8], factory[8]);
    QCOMPARE(levels[10], factory[10]);

    // Pasting at level 0 stores the list as level 0.
    QVERIFY(levelPaste(levels, 0, levelCopy(levels, 2)));
    QCOMPARE(levels[0], factory[2]);

    // Restoring brings back every level.
    restoreDefaultLevels(levels, factory, everyKeyTypes());
    QCOMPARE(levels, factory);

    // An empty buffer or a level out of range changes nothing.
    QVERIFY(!levelPaste(levels, 5, Level{}));
    QVERIFY(!levelPaste(levels, 31, factory[1]));
    QVERIFY(!levelPaste(levels, -1, factory[1]));
    QCOMPARE(levels, factory);
}

void TestLevelModel::trainingSetFromLevel_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<QList<int>>("select");
    QTest::addRow("OFF") << Level{49} << QList<int>{49};
    QTest::addRow("level 1") << Level{49, 3, 38} << QList<int>{49, 3, 38};
    QTest::addRow("Shift keys") << Level{49, 3, 73, 120} << QList<int>{49, 3, 0x203, 0x232};
    QTest::addRow("Space twice after a copy") << Level{49, 49, 3} << QList<int>{49, 3};
    QTest::addRow("Space only, twice") << Level{49, 49} << QList<int>{49};
}

void TestLevelModel::trainingSetFromLevel()
{
    QFETCH(Level, level);
    QFETCH(QList<int>, select);
    const TrainingSet set = LevelModel::trainingSetFromLevel(level);
    QCOMPARE(set.codes(), select);
    QCOMPARE(int(set.top), int(select.size()));
}

void TestLevelModel::trainingSetIsBoundedAndSpaceAloneGetsKeyZero()
{
    const Levels factory = TrainingLevels::factoryLevels();
    const TrainingSet level30 = LevelModel::trainingSetFromLevel(factory[30]);
    QCOMPARE(int(level30.top), 95);
    QCOMPARE(int(level30.select[0]), 49);
    QCOMPARE(int(level30.select[94]), 0x232);

    Level huge{49};
    for (int k = 0; k < 3; ++k)
        for (int entry = 0; entry <= 50; ++entry)
            huge.append(entry == 49 ? 0 : entry);
    TrainingSet set = LevelModel::trainingSetFromLevel(huge);
    QCOMPARE(int(set.top), TrainingSet::capacity);
    QVERIFY(!set.append(5));
    QCOMPARE(int(set.top), TrainingSet::capacity);

    TrainingSet spaceAlone = LevelModel::trainingSetFromLevel(Level{49});
    spaceAlone.addKeyZeroIfOnlySpace();
    QCOMPARE(spaceAlone.codes(), (QList<int>{49, 0}));
    spaceAlone.addKeyZeroIfOnlySpace();
    QCOMPARE(spaceAlone.codes(), (QList<int>{49, 0}));
}

void TestLevelModel::trainingSetButtonsOfALevel()
{
    const TrainingSet off = LevelModel::trainingSetFromLevel(Level{49});
    QCOMPARE(buttonsOfTrainingSet(off), buttons({}));
    const TrainingSet set = LevelModel::trainingSetFromLevel(Level{49, 3, 73, 120});
    QCOMPARE(buttonsOfTrainingSet(set), buttons({3, 73, 120}));
    // An over-long level fills `select` and stops there; an empty one is Space alone.
    QCOMPARE(int(LevelModel::trainingSetFromLevel(Level(150, 3)).top), TrainingSet::capacity);
    QCOMPARE(LevelModel::trainingSetFromLevel(Level{}).codes(), QList<int>{49});
}

void TestLevelModel::trainingSetFromButtons_data()
{
    QTest::addColumn<Buttons>("lit");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QList<int>>("select");
    QTest::addRow("plain keys first, then Shift keys")
        << buttons({73, 38, 3, 108}) << false << QList<int>{49, 3, 38, 0x203, 0x226};
    QTest::addRow("Space lit after a copy is not a selected key")
        << buttons({49, 3}) << false << QList<int>{49, 3};
    QTest::addRow("Shift+Space lit is not a selected key") << buttons({119, 3}) << false << QList<int>{49, 3};
    QTest::addRow("only the Space halves lit: key 0") << buttons({49, 119}) << false << QList<int>{49, 0};
    QTest::addRow("nothing lit: key 0") << buttons({}) << false << QList<int>{49, 0};
    QTest::addRow("only Space lit: key 0") << buttons({49}) << false << QList<int>{49, 0};
    QTest::addRow("nothing lit with a text: Space alone") << buttons({}) << true << QList<int>{49};
}

void TestLevelModel::trainingSetFromButtons()
{
    QFETCH(Buttons, lit);
    QFETCH(bool, drop);
    QFETCH(QList<int>, select);
    const TrainingSet set = LevelModel::trainingSetFromButtons(lit, drop);
    QCOMPARE(set.codes(), select);
    // The set's own buttons are the lit ones, Space left out.
    Buttons expected = lit;
    expected[49] = expected[119] = false;
    if (!drop && set.codes().contains(0))
        expected[0] = true;
    QCOMPARE(buttonsOfTrainingSet(set), expected);
}

void TestLevelModel::buttonsAndLevels()
{
    const Level level{49, 3, 38, 10, 80, 36, 106, 48, 118, 119, 73};
    const Buttons all = buttonsOfLevel(level);
    for (int entry : level)
        QVERIFY(all[entry]);
    QCOMPARE(int(std::count(all.begin(), all.end(), true)), int(level.size()));

    const Buttons iso = buttonsForLevelChange(level, KeyboardType::iso);
    QCOMPARE(iso, buttons({3, 38, 10, 80, 73}));
    QCOMPARE(buttonsForLevelChange(level, KeyboardType::jis), iso);
    QCOMPARE(buttonsForLevelChange(level, KeyboardType::ansi), buttons({3, 38, 73}));
    // An unknown keyboard type keeps Return, Tab and Space lit.
    QCOMPARE(buttonsForLevelChange(level, 0), all);

    // The write-back: Space first, then the lit halves; a lit Space half is
    // never written (Space is every level's first entry only).
    QCOMPARE(levelFromButtons(buttons({73, 38, 3})), (Level{49, 3, 38, 73}));
    QCOMPARE(levelFromButtons(buttons({49, 3})), (Level{49, 3}));
    QCOMPARE(levelFromButtons(buttons({119, 3, 49})), (Level{49, 3}));
    QCOMPARE(levelFromButtons(buttons({})), Level{49});
}

void TestLevelModel::levelCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("theLevel");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("wrongSound");
    QTest::addColumn<int>("target");
    const int first = int(LevelCommand::First), last = int(LevelCommand::Last),
              next = int(LevelCommand::Next), previous = int(LevelCommand::Previous),
              off = int(LevelCommand::Off);
    QTest::addRow("first from 7") << first << 7 << false << false << 1;
    QTest::addRow("first at 1") << first << 1 << true << false << 1;
    QTest::addRow("first from OFF") << first << 0 << false << false << 1;
    QTest::addRow("last from 7") << last << 7 << false << false << 30;
    QTest::addRow("last at 30") << last << 30 << true << false << 30;
    QTest::addRow("next from 7") << next << 7 << false << false << 8;
    QTest::addRow("next from OFF") << next << 0 << false << false << 1;
    QTest::addRow("next at 30") << next << 30 << true << true << 30;
    QTest::addRow("previous from 7") << previous << 7 << false << false << 6;
    QTest::addRow("previous at 1") << previous << 1 << true << true << 1;
    QTest::addRow("previous at OFF") << previous << 0 << true << true << 0;
    QTest::addRow("off from 7") << off << 7 << false << false << 0;
    QTest::addRow("off at OFF") << off << 0 << true << false << 0;
}

void TestLevelModel::levelCommands()
{
    QFETCH(int, command);
    QFETCH(int, theLevel);
    QFETCH(bool, refused);
    QFETCH(bool, wrongSound);
    QFETCH(int, target);
    const LevelCommandResult result = levelCommand(LevelCommand(command), theLevel);
    QCOMPARE(result.refused, refused);
    QCOMPARE(result.wrongSound, wrongSound);
    QCOMPARE(result.target, target);
}

// Rule-4 pop-up items in this table: tags 1 2 3 4 5 6 8 10 12 15 20.
static const QList<int> ruleFourTags = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20};

void TestLevelModel::ruleFour_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("rule1");
    QTest::addColumn<int>("rule4");
    QTest::addColumn<QString>("enabledBefore");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("newRule4");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("enabledAfter");

    QTest::addRow("rule 1 raised above rule 4: rule 4 follows")
        << 12 << 5 << 10 << "00001111111" << true << 12 << 8 << "00000000111";
    QTest::addRow("rule 1 raised between items: the next item up")
        << 7 << 5 << 6 << "00001111111" << true << 8 << 6 << "00000011111";
    QTest::addRow("rule 1 raised, still below rule 4")
        << 8 << 5 << 10 << "00001111111" << true << 10 << 7 << "00000011111";
    QTest::addRow("rule 1 raised to rule 4")
        << 10 << 5 << 10 << "00001111111" << true << 10 << 7 << "00000001111";
    QTest::addRow("rule 1 lowered: items below rule 4 come back")
        << 5 << 12 << 12 << "00000000111" << true << 12 << 8 << "00001111111";
    QTest::addRow("rule 1 lowered to the first item")
        << 1 << 12 << 15 << "00000000111" << true << 15 << 9 << "11111111111";
    QTest::addRow("lowering leaves items above rule 4 as they were")
        << 3 << 8 << 10 << "00000001010" << true << 10 << 7 << "00111111010";
    QTest::addRow("same value: nothing changes, not even the states")
        << 5 << 5 << 10 << "10101010101" << false << 10 << 7 << "10101010101";
    QTest::addRow("rule 4 not offered: the first allowed item")
        << 3 << 5 << 11 << "00001111111" << true << 3 << 2 << "00001111111";
    QTest::addRow("rule 1 above every item: rule 4 takes its value")
        << 25 << 5 << 10 << "00001111111" << true << 25 << -1 << "00000000000";
}

void TestLevelModel::ruleFour()
{
    QFETCH(int, chosen);
    QFETCH(int, rule1);
    QFETCH(int, rule4);
    QFETCH(QString, enabledBefore);
    QFETCH(bool, changed);
    QFETCH(int, newRule4);
    QFETCH(int, selected);
    QFETCH(QString, enabledAfter);
    const RuleFourPopup popup =
        changeLinesBeforeMovingUp(chosen, rule1, rule4, ruleFourTags, enabledStates(enabledBefore));
    QCOMPARE(popup.changed, changed);
    QCOMPARE(popup.theRule_1, chosen);
    QCOMPARE(popup.theRule_4, newRule4);
    QCOMPARE(popup.selectedIndex, selected);
    QCOMPARE(pattern(popup.enabled), enabledAfter);
    QVERIFY(popup.theRule_4 >= popup.theRule_1);
}

void TestLevelModel::ruleFourAtStartUp()
{
    // At start-up the constraint applies even though rule 1 did not change.
    const RuleFourPopup popup =
        applyRuleFourConstraint(5, 3, ruleFourTags, enabledStates("11111111111"));
    QCOMPARE(popup.theRule_4, 5);
    QCOMPARE(popup.selectedIndex, 4);
    QCOMPARE(pattern(popup.enabled), QStringLiteral("00001111111"));

    const RuleFourPopup factory =
        applyRuleFourConstraint(5, 10, ruleFourTags, enabledStates("11111111111"));
    QCOMPARE(factory.theRule_4, 10);
    QCOMPARE(factory.selectedIndex, 7);
    QCOMPARE(pattern(factory.enabled), QStringLiteral("00001111111"));
}

KLAVOLO_TEST_APPLESS_MAIN(TestLevelModel)
} // namespace tst_levelmodel
#include "tst_levelmodel.moc"

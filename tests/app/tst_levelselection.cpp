// Level selection through the controller: the level pop-up, the level
// commands and their menu items, copy and paste of a level with the blink,
// the restore of the factory levels and the rule pop-ups with the rule-4
// constraint.

#include "tests/support/ControllerFixture.h"
#include "app/lessons/Lessons.h"
#include "app/record/SessionRecord.h"
#include "app/lessons/LevelBook.h"

#include "app/MainWindow.h"

#include "exercises/LevelModel.h"
#include "exercises/TrainingLevels.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "widgets/StyledTextField.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>

#include "tests/support/TestMain.h"

namespace tst_levelselection {

namespace {

// The lit key halves of the customisation keyboard.
QList<int> litButtons(const Controller &c)
{
    QList<int> lit;
    for (int b = 0; b < widgets().selectionKeys.size(); ++b)
        if (KeyboardGeometry::isKeyHalf(b) && widgets().selectionKeys[b]->isEnabledTo(widgets().selectionKeys[b]->parentWidget()))
            lit.append(b);
    return lit;
}

QList<int> trainingSet(const Controller &c)
{
    QList<int> codes;
    for (int j = 0; j < c.levelBook().trainingSet().top; ++j)
        codes.append(c.levelBook().trainingSet().select[size_t(j)]);
    return codes;
}

void pick(Controller &c, int level)
{
    PopUp::selectItemWithTag(widgets().levelMenu, level);
    c.lessons().changeLevel(Lessons::Origin::Pick);
}

// A level command of the controller, as a data-table column.
struct LevelCommand {
    void (Lessons::*run)() = nullptr;
};

QList<int> disabledRuleFourTags(const Controller &c)
{
    QList<int> tags;
    for (int k = 0; k < widgets().rule_4->count(); ++k)
        if (!PopUp::isItemEnabled(widgets().rule_4, k))
            tags.append(PopUp::tagOfItem(widgets().rule_4, k));
    return tags;
}

}

} // namespace tst_levelselection
Q_DECLARE_METATYPE(tst_levelselection::LevelCommand)
namespace tst_levelselection {

class TestLevelSelection : public QObject {
    Q_OBJECT
private slots:
    void pickInThePopUpChangesTheLevel();
    void pickOutsideCustomiseModeStartsTheNewLevel();
    void levelOffKeepsKeyboardAndTrainingSet();
    void ansiKeepsTheIsoKeyDark();
    void levelCommands_data();
    void levelCommands();
    void menuItemsSendTheCommands_data();
    void menuItemsSendTheCommands();
    void levelMenuOpenPopsTheMenuOpen();
    void copyThenPasteWithTheBlink();
    void copyAndPasteOntoTheSameLevelKeepsIt();
    void pasteAtLevelOffLightsThePastedKeys();
    void restoreDefaultLevels();
    void ruleOneConstrainsRuleFour_data();
    void ruleOneConstrainsRuleFour();
    void otherRulesTakeTheirTags();
};

void TestLevelSelection::pickInThePopUpChangesTheLevel()
{
    ControllerFixture f;
    Controller &c = *f.c;
    programState().enterCustomiseMode();
    c.levelBook().setCounting(3, 2, true);
    c.sessionRecord().setContentIsHeaded(true);
    c.importedText().setUpState([&](TextSource::State &st) { st.drop = true; });
    c.importedText().setUpState([&](TextSource::State &st) { st.fileContents = "some text"; });
    f.newSounds();

    pick(c, 7);
    QCOMPARE(c.settings().level, 7);
    QCOMPARE(c.levelBook().levelInc(), 0);
    QCOMPARE(c.levelBook().ruleInc(), 0);
    QVERIFY(!c.levelBook().incLevel());
    QVERIFY(!c.sessionRecord().contentIsHeaded());
    QVERIFY(!c.importedText().drop());
    QVERIFY(c.importedText().fileContents().isEmpty());
    // The level's keys light up, Space (and Return, Tab) stay dark.
    const Level &level = c.settings().currentLevels[7];
    QList<int> expected = level.mid(1);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(litButtons(c), expected);
    QCOMPARE(trainingSet(c), LevelModel::trainingSetFromLevel(level).codes());
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    // In customise mode the level is marked edited and the controls come back.
    QVERIFY(c.levelBook().edited());
    QVERIFY(widgets().levelMenu->isEnabled());
    QVERIFY(widgets().menuLevel->isEnabled());
    QVERIFY(c.typingLine().renderedLine().keys.isEmpty());

    // The controller as sender keeps the counters.
    c.levelBook().setCounting(2, c.levelBook().ruleInc(), c.levelBook().incLevel());
    PopUp::selectItemWithTag(widgets().levelMenu, 8);
    c.lessons().changeLevel(Lessons::Origin::Program);
    QCOMPARE(c.settings().level, 8);
    QCOMPARE(c.levelBook().levelInc(), 2);
    programState().leaveCustomiseMode();
}

void TestLevelSelection::pickOutsideCustomiseModeStartsTheNewLevel()
{
    ControllerFixture f;
    Controller &c = *f.c;
    c.keyboardLayout().setTitle("Language/Layout: English (US)");
    importedText().setUpState([&](TextSource::State &st) { st.memoPos = 12; });
    importedText().setUpState([&](TextSource::State &st) { st.fileName = "/tmp/some.rtf"; });
    c.importedText().setUpState([&](TextSource::State &st) { st.isWeb = true; });
    pick(c, 3);
    QCOMPARE(c.settings().level, 3);
    QCOMPARE(importedText().textLineStart(), 0);
    QVERIFY(importedText().importedFileName().isEmpty());
    QVERIFY(!c.importedText().isWeb());
    QCOMPARE(widgets().window->windowTitle(), c.keyboardLayout().title());
    QVERIFY(!c.levelBook().edited());
    // The level controls stay off until the new level's first line starts.
    QVERIFY(!widgets().levelMenu->isEnabled());
    QVERIFY(c.typingLine().renderedLine().keystrokeCount() > 0);
    for (int32_t code : c.typingLine().renderedLine().keys)
        QVERIFY2(code == 49 || c.settings().currentLevels[3].contains(LevelModel::entryOfKeystrokeCode(code)),
                 qPrintable(QString::number(code)));
    TimerDriver::runUntilIdle(1);
    QVERIFY(widgets().levelMenu->isEnabled());
    QVERIFY(!programState().busy());
}

void TestLevelSelection::levelOffKeepsKeyboardAndTrainingSet()
{
    ControllerFixture f;
    Controller &c = *f.c;
    programState().enterCustomiseMode();
    pick(c, 5);
    const QList<int> lit = litButtons(c);
    const QList<int> set = trainingSet(c);
    pick(c, 0);
    QCOMPARE(c.settings().level, 0);
    QCOMPARE(litButtons(c), lit);
    QCOMPARE(trainingSet(c), set);
    programState().leaveCustomiseMode();
}

void TestLevelSelection::ansiKeepsTheIsoKeyDark()
{
    ControllerFixture f("de", KeyboardType::ansi);
    Controller &c = *f.c;
    programState().enterCustomiseMode();
    c.settingsToArrange().currentLevels[2].append(10);
    c.settingsToArrange().currentLevels[2].append(80);
    pick(c, 2);
    QVERIFY(!litButtons(c).contains(10));
    QVERIFY(!litButtons(c).contains(80));
    QVERIFY(litButtons(c).contains(3));
    programState().leaveCustomiseMode();
}

void TestLevelSelection::levelCommands_data()
{
    QTest::addColumn<LevelCommand>("command");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("wrongSound");
    QTest::newRow("first") << LevelCommand{&Lessons::levelFirst} << 9 << 1 << false;
    QTest::newRow("first at first") << LevelCommand{&Lessons::levelFirst} << 1 << 1 << false;
    QTest::newRow("last") << LevelCommand{&Lessons::levelLast} << 9 << 30 << false;
    QTest::newRow("last at last") << LevelCommand{&Lessons::levelLast} << 30 << 30 << false;
    QTest::newRow("next") << LevelCommand{&Lessons::levelNext} << 9 << 10 << false;
    QTest::newRow("next from off") << LevelCommand{&Lessons::levelNext} << 0 << 1 << false;
    QTest::newRow("next at last") << LevelCommand{&Lessons::levelNext} << 30 << 30 << true;
    QTest::newRow("previous") << LevelCommand{&Lessons::levelPrevious} << 9 << 8 << false;
    QTest::newRow("previous at first") << LevelCommand{&Lessons::levelPrevious} << 1 << 1 << true;
    QTest::newRow("previous at off") << LevelCommand{&Lessons::levelPrevious} << 0 << 0 << true;
    QTest::newRow("off") << LevelCommand{&Lessons::levelOff} << 9 << 0 << false;
    QTest::newRow("off at off") << LevelCommand{&Lessons::levelOff} << 0 << 0 << false;
}

void TestLevelSelection::levelCommands()
{
    QFETCH(LevelCommand, command);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, wrongSound);
    ControllerFixture f;
    Controller &c = *f.c;
    programState().enterCustomiseMode();   // the exercise is not restarted
    pick(c, from);
    c.levelBook().setCounting(4, 3, c.levelBook().incLevel());
    c.levelBook().forgetEdit();
    f.newSounds();

    (c.lessons().*command.run)();
    QCOMPARE(c.settings().level, to);
    QCOMPARE(PopUp::selectedTag(widgets().levelMenu), to);
    // Every command clears the level counters, refused or not.
    QCOMPARE(c.levelBook().levelInc(), 0);
    QCOMPARE(c.levelBook().ruleInc(), 0);
    QVERIFY(widgets().levelMenu->isEnabled());
    QVERIFY(widgets().menuLevel->isEnabled());
    const bool refused = from == to;
    QCOMPARE(c.levelBook().edited(), !refused);
    const QStringList sounds = f.newSounds();
    if (refused)
        QCOMPARE(sounds, wrongSound ? QStringList{c.views().preferences->soundPopUp(SoundSlot::Wrong)->currentText()} : QStringList{});
    else
        QCOMPARE(sounds, QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    programState().leaveCustomiseMode();
}

void TestLevelSelection::menuItemsSendTheCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("to");
    QTest::newRow("first") << "menuFirst" << "Ctrl+Shift+F" << 1;
    QTest::newRow("last") << "menuLast" << "Ctrl+Shift+L" << 30;
    QTest::newRow("next") << "menuNext" << "Ctrl+Shift+N" << 6;
    QTest::newRow("previous") << "menuPrev" << "Ctrl+Shift+P" << 4;
    QTest::newRow("off") << "menuOff" << "Ctrl+Shift+Q" << 0;
}

void TestLevelSelection::menuItemsSendTheCommands()
{
    QFETCH(QString, item);
    QFETCH(QString, shortcut);
    QFETCH(int, to);
    ControllerFixture f;
    Controller &c = *f.c;
    programState().enterCustomiseMode();
    pick(c, 5);
    QAction *action = widgets().window->findChild<QAction *>(item);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    // Unreachable while the Level menu is off.
    widgets().menuLevel->setEnabled(false);
    action->trigger();
    QCOMPARE(c.settings().level, 5);
    widgets().menuLevel->setEnabled(true);
    action->trigger();
    QCOMPARE(c.settings().level, to);
    programState().leaveCustomiseMode();
}

void TestLevelSelection::levelMenuOpenPopsTheMenuOpen()
{
    ControllerFixture f;
    Controller &c = *f.c;
    widgets().window->show();
    widgets().levelMenu->setEnabled(true);
    f.newSounds();
    c.lessons().levelMenuOpen();
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    QTRY_VERIFY(widgets().levelMenu->view()->isVisible());
    widgets().levelMenu->hidePopup();
    widgets().window->hide();
}

void TestLevelSelection::copyThenPasteWithTheBlink()
{
    ControllerFixture f;
    Controller &c = *f.c;
    programState().enterCustomiseMode();
    pick(c, 3);
    f.newSounds();
    widgets().menuPaste->setEnabled(false);

    c.lessons().levelCopy();
    QCOMPARE(c.levelBook().copiedLevel(), c.settings().currentLevels[3]);
    QVERIFY(c.levelBook().hasCopiedLevel());
    QVERIFY(widgets().menuPaste->isEnabled());
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::Begin)->currentText()});
    QVERIFY(litButtons(c).isEmpty());
    TimerDriver::advance(0.05);
    QVERIFY(litButtons(c).isEmpty());
    TimerDriver::advance(0.06);
    // After the blink every entry is lit, Space included.
    QList<int> all = c.settings().currentLevels[3];
    std::sort(all.begin(), all.end());
    QCOMPARE(litButtons(c), all);

    pick(c, 9);
    c.levelBook().forgetEdit();
    f.newSounds();
    c.lessons().levelPaste();
    QCOMPARE(c.settings().currentLevels[9], c.settings().currentLevels[3]);
    QVERIFY(litButtons(c).isEmpty());
    QVERIFY(!widgets().levelMenu->isEnabled());
    QVERIFY(f.newSounds().isEmpty());
    TimerDriver::advance(0.11);
    // The blink ends in a level change: keys lit, training set rebuilt, edited.
    QCOMPARE(c.settings().level, 9);
    QList<int> keysOnly = c.settings().currentLevels[3].mid(1);
    std::sort(keysOnly.begin(), keysOnly.end());
    QCOMPARE(litButtons(c), keysOnly);
    QCOMPARE(trainingSet(c), LevelModel::trainingSetFromLevel(c.settings().currentLevels[3]).codes());
    QVERIFY(c.levelBook().edited());
    QVERIFY(widgets().levelMenu->isEnabled());
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    programState().leaveCustomiseMode();
}

void TestLevelSelection::copyAndPasteOntoTheSameLevelKeepsIt()
{
    ControllerFixture f;
    Controller &c = *f.c;
    programState().enterCustomiseMode();
    pick(c, 12);
    const Level before = c.settings().currentLevels[12];
    c.lessons().levelCopy();
    TimerDriver::advance(0.11);
    c.lessons().levelPaste();
    TimerDriver::advance(0.11);
    QCOMPARE(c.settings().currentLevels[12], before);
    programState().leaveCustomiseMode();
}

// A paste at level OFF lights the pasted keys, as at any other level, and
// level OFF keeps them (the keys lit there before give way to them).
void TestLevelSelection::pasteAtLevelOffLightsThePastedKeys()
{
    ControllerFixture f;
    Controller &c = *f.c;
    programState().enterCustomiseMode();
    pick(c, 4);
    c.lessons().levelCopy();
    TimerDriver::advance(0.11);
    pick(c, 0);
    // Keys of the user's own at level OFF: Q lit, F dark.
    c.lessons().switchOnOff(12);
    c.lessons().switchOnOff(3);
    QVERIFY(litButtons(c).contains(12) && !litButtons(c).contains(3));
    c.lessons().levelPaste();
    QVERIFY(litButtons(c).isEmpty());
    TimerDriver::advance(0.11);
    QCOMPARE(c.settings().level, 0);
    const Level pasted = c.settings().currentLevels[4];
    QCOMPARE(c.levelBook().levelOff(), pasted);
    QList<int> keysOnly = pasted.mid(1);
    std::sort(keysOnly.begin(), keysOnly.end());
    QCOMPARE(litButtons(c), keysOnly);
    QCOMPARE(trainingSet(c), LevelModel::trainingSetFromLevel(pasted).codes());
    QVERIFY(widgets().levelMenu->isEnabled());
    // The settings hold at level OFF what the save writes: the pasted keys.
    QCOMPARE(c.settings().currentLevels[0], Level{49} + keysOnly);
    c.settingsKeeper().saveSettings();
    QCOMPARE(c.settingsStore()->arrayForKey("CurrentLevels").value(0).toList(),
             Settings::levelsAsSetting({Level{49} + keysOnly}).value(0).toList());
    programState().leaveCustomiseMode();
}

void TestLevelSelection::restoreDefaultLevels()
{
    ControllerFixture f;
    Controller &c = *f.c;
    programState().enterCustomiseMode();
    pick(c, 6);
    c.settingsToArrange().currentLevels[6] = {49, 3};
    c.settingsToArrange().currentLevels[20].removeLast();
    c.levelBook().setCounting(5, c.levelBook().ruleInc(), c.levelBook().incLevel());
    f.newSounds();
    c.lessons().restoreDefaultLevels();
    QCOMPARE(c.settings().currentLevels, TrainingLevels::factoryLevels());
    QCOMPARE(c.levelBook().increments()[16], (Level{73, 108, 72, 110, 71, 107, 70, 111, 75, 74, 87, 86, 85, 102, 84,
                                      104, 83, 101, 82, 105, 81, 115, 79, 116, 78, 113, 77, 117, 76, 114}));
    QCOMPARE(c.levelBook().increments()[1], (Level{3, 38}));
    // The change runs as a pick: counters cleared, keys lit; silent, since the
    // pop-up is to open next.
    QVERIFY(c.levelBook().levelMenuOpenRequested());
    QCOMPARE(c.levelBook().levelInc(), 0);
    QCOMPARE(c.settings().level, 6);
    QCOMPARE(litButtons(c).size(), c.settings().currentLevels[6].size() - 1);
    QVERIFY(f.newSounds().isEmpty());
    programState().leaveCustomiseMode();
}

void TestLevelSelection::ruleOneConstrainsRuleFour_data()
{
    // Rule 4 offers 1,2,3,4,5,6,8,10,12,15,20,25,30,40,50; rule 1 1..20.
    QTest::addColumn<QList<int>>("ruleOneSteps");
    QTest::addColumn<int>("ruleOne");
    QTest::addColumn<int>("ruleFour");
    QTest::addColumn<QList<int>>("disabled");
    QTest::newRow("start") << QList<int>{} << 5 << 10 << QList<int>{1, 2, 3, 4};
    QTest::newRow("raised above rule 4") << QList<int>{12} << 12 << 12 << QList<int>{1, 2, 3, 4, 5, 6, 8, 10};
    QTest::newRow("lowered again") << QList<int>{12, 3} << 3 << 12 << QList<int>{1, 2};
    QTest::newRow("raised below rule 4") << QList<int>{8} << 8 << 10 << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("highest") << QList<int>{20} << 20 << 20
                             << QList<int>{1, 2, 3, 4, 5, 6, 8, 10, 12, 15};
    QTest::newRow("lowest") << QList<int>{1} << 1 << 10 << QList<int>{};
}

void TestLevelSelection::ruleOneConstrainsRuleFour()
{
    QFETCH(QList<int>, ruleOneSteps);
    QFETCH(int, ruleOne);
    QFETCH(int, ruleFour);
    QFETCH(QList<int>, disabled);
    ControllerFixture f;
    Controller &c = *f.c;
    f.newSounds();
    for (int step : ruleOneSteps) {
        PopUp::selectItemWithTag(widgets().rule_1, step);
        // As the pop-up sends it when the user picks an item.
        emit widgets().rule_1->activated(widgets().rule_1->currentIndex());
    }
    QCOMPARE(c.settings().rule1, ruleOne);
    QCOMPARE(c.settings().rule4, ruleFour);
    QCOMPARE(PopUp::selectedTag(widgets().rule_4), ruleFour);
    QCOMPARE(disabledRuleFourTags(c), disabled);
    QVERIFY(f.newSounds().isEmpty());
}

void TestLevelSelection::otherRulesTakeTheirTags()
{
    ControllerFixture f;
    Controller &c = *f.c;
    // Choosing the value rule 1 has changes nothing, not even the pop-up states.
    PopUp::setItemEnabled(widgets().rule_4, 0, true);
    emit widgets().rule_1->activated(widgets().rule_1->currentIndex());
    QVERIFY(PopUp::isItemEnabled(widgets().rule_4, 0));

    const struct { QComboBox *popUp; int tag; const int32_t *field; } rules[] = {
        {widgets().rule_2, 3, &c.settings().rule2}, {widgets().rule_3, 8, &c.settings().rule3},
        {widgets().rule_4, 25, &c.settings().rule4}, {widgets().rule_5, 150, &c.settings().rule5}};
    for (const auto &r : rules) {
        PopUp::selectItemWithTag(r.popUp, r.tag);
        emit r.popUp->activated(r.popUp->currentIndex());
        QCOMPARE(*r.field, r.tag);
    }
}

KLAVOLO_TEST_MAIN(TestLevelSelection)
} // namespace tst_levelselection
#include "tst_levelselection.moc"

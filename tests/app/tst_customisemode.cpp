// The customise mode through the controller: the entry (busy interface,
// resting labels, the slide-out, the prompt, the drawer swap), key selection
// by click and by key press, the notices of keys that cannot be selected,
// select all, the leave (training set from the key halves, the next line),
// the level pass-through and the fit of the exercise font.

#include "tests/support/ControllerFixture.h"
#include "app/typing/LinePlacement.h"
#include "app/typing/LineStart.h"
#include "app/lessons/CustomiseMode.h"
#include "app/lessons/Lessons.h"
#include "app/record/SessionRecord.h"
#include "app/lessons/LevelBook.h"
#include "tests/support/TypingLines.h"
#include "app/ControlWiring.h"

#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "engine/TypingEngine.h"
#include "keyboard/KeyboardRebuild.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/StyledTextField.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "tests/support/TestMain.h"

namespace tst_customisemode {

namespace {

constexpr double slideTick = 0.5 / 116.0;

bool lit(const Controller &c, int b) { return widgets().selectionKeys[b]->isEnabledTo(widgets().selectionKeys[b]->parentWidget()); }

QList<int> litHalves(const Controller &c)
{
    QList<int> halves;
    for (int b = 0; b < widgets().selectionKeys.size(); ++b)
        if (KeyboardGeometry::isKeyHalf(b) && lit(c, b))
            halves.append(b);
    return halves;
}

void darken(Controller &c)
{
    for (int b = 0; b < widgets().selectionKeys.size(); ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            widgets().selectionKeys[b]->setEnabled(false);
}

QList<int> trainingSet(const Controller &c)
{
    QList<int> codes;
    for (int j = 0; j < c.levelBook().trainingSet().top; ++j)
        codes.append(c.levelBook().trainingSet().select[size_t(j)]);
    return codes;
}

// Records the requests of the next line instead of building it.
struct LineRequests {
    QSignalSpy spy;
    explicit LineRequests(Controller *c) : spy(c, &Controller::nextLineRequested)
    {
        QObject::disconnect(c, &Controller::nextLineRequested, &c->lineStart(), &LineStart::startNextLine);
    }
    int count() const { return int(spy.count()); }
};

// A controller typing a line of level 4, the drawer as the user keeps it.
struct Typing : ControllerFixture {
    explicit Typing(bool drawerOpen = true, const QByteArray &layout = "us", const QVariantMap &stored = {})
        : ControllerFixture(layout, KeyboardType::ansi, stored)
    {
        widgets().window->show();
        programState().endQuietBusySpell();
        programState().lineStarts();
        c->settingsToArrange().drawerOpen = drawerOpen;
        if (drawerOpen) {
            widgets().drawer->open();
            settle();
        }
        PopUp::selectItemWithTag(widgets().levelMenu, 4);
        c->settingsToArrange().level = 4;
        TypingLines::showLineAt(c->engine(), 20, 5);
        widgets().viewScroll->setStyledText([] { StyledText t; t.append("asdf jkl", {}); return t; }());
        for (QLabel *pointer : {widgets().pointerBot, widgets().pointerTop, widgets().pointerBotSolid, widgets().pointerTopSolid})
            pointer->show();
        widgets().speedField->show();
        for (QWidget *w : std::initializer_list<QWidget *>{widgets().levelMenu, widgets().editButton, widgets().drawerButton})
            w->setEnabled(true);
        c->housekeeping().takeTimer(Timer::scheduled(0.5, [](Timer *) {}, true));
        newSounds();
    }
    void editButton() { c->customiseMode().customize(); }
    // Enters the customise mode and waits until it is ready.
    void enter()
    {
        editButton();
        settle();
        QVERIFY(programState().customiseMode());
        QVERIFY(!programState().busy());
        newSounds();
    }
};

}

class TestCustomiseMode : public QObject {
    Q_OBJECT
private slots:
    void enterAndLeave_data();
    void enterAndLeave();
    void entrySummary_data();
    void entrySummary();
    void levelPassThrough();
    void toggleByClick_data();
    void toggleByClick();
    void toggleByKeyPress_data();
    void toggleByKeyPress();
    void notSelectable_data();
    void notSelectable();
    void visualKeyboardNotice();
    void selectAll();
    void selectAllLeavesSpaceOut();
    void anEditKeepsTheKeysTheLayoutCannotType();
    void trainingSetOnLeaving_data();
    void trainingSetOnLeaving();
    void fontFit_data();
    void fontFit();
};

void TestCustomiseMode::enterAndLeave_data()
{
    QTest::addColumn<bool>("drawerOpen");
    QTest::newRow("drawer kept open") << true;
    QTest::newRow("drawer kept closed") << false;
}

void TestCustomiseMode::enterAndLeave()
{
    QFETCH(bool, drawerOpen);
    Typing f(drawerOpen);
    Controller &c = *f.c;
    LineRequests requests(&c);
    c.levelBook().copyLevel();

    f.editButton();
    // The busy interface and the resting labels at once.
    QVERIFY(programState().customiseMode());
    QVERIFY(programState().busy());
    QVERIFY(!widgets().editButton->isEnabled());
    QVERIFY(!widgets().levelMenu->isEnabled());
    QVERIFY(!widgets().menuFile->isEnabled());
    QVERIFY(widgets().modeMenuII->isChecked());
    QVERIFY(!widgets().speedField->isVisible());
    QVERIFY(widgets().pointerBot->isHidden());
    QVERIFY(!c.housekeeping().isTicking());
    QCOMPARE(drawerView().visualKeys()[0]->title(), QString("5"));
    QCOMPARE(drawerView().visualKeys()[38]->title(), QString("2"));
    QCOMPARE(drawerView().visualKeys()[4]->title(), QString());

    // The slide-out: 29 ticks of 2 pixels, then the prompt.
    for (int k = 0; k < 28; ++k)
        TimerDriver::advance(slideTick);
    QCOMPARE(c.linePlacement().lineFrame(widgets().viewScroll).y, 56.0);
    QVERIFY(widgets().viewString->isVisible());
    TimerDriver::advance(slideTick);
    QVERIFY(widgets().viewString->isHidden());
    QVERIFY(widgets().displayString->isVisible());
    QVERIFY(widgets().displayString->text().startsWith("To prepare your next exercise,\n"));
    QVERIFY(c.housekeeping().isTicking());
    QVERIFY(!widgets().menuDrawer->isEnabled());

    // The drawer shows the customisation keyboard, open whatever the user keeps.
    f.settle();
    QCOMPARE(widgets().drawer->state(), Drawer::Open);
    QVERIFY(widgets().viewI->isVisible());
    QVERIFY(widgets().view->isHidden());
    QVERIFY(!programState().busy());
    QVERIFY(widgets().theProgressIndicator->isHidden());
    for (QAction *a : {widgets().menuSelect, widgets().menuCopy, widgets().menuRestore, widgets().menuPaste, widgets().menuFile, widgets().modeMenuI})
        QVERIFY(a->isEnabled());
    QVERIFY(!widgets().modeMenuII->isEnabled());
    QVERIFY(widgets().editButton->isEnabled());
    QVERIFY(widgets().levelMenu->isEnabled());
    QVERIFY(!widgets().drawerButton->isEnabled());
    QCOMPARE(c.settings().drawerOpen, drawerOpen);
    QCOMPARE(requests.count(), 0);

    // Leaving: the drawer swaps back, the next line is asked for.
    f.editButton();
    QVERIFY(!programState().customiseMode());
    QVERIFY(programState().busy());
    QVERIFY(!c.levelBook().hasCopiedLevel());
    QVERIFY(widgets().modeMenuI->isChecked());
    f.settle();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(widgets().drawer->state(), drawerOpen ? Drawer::Open : Drawer::Closed);
    QVERIFY(widgets().view->isVisible() == drawerOpen);
    QVERIFY(widgets().viewI->isHidden());
    QVERIFY(widgets().viewString->isVisible());
    QVERIFY(widgets().displayString->isHidden());
    QVERIFY(widgets().drawerButton->isEnabled());
    QCOMPARE(c.settings().drawerOpen, drawerOpen);
}

void TestCustomiseMode::entrySummary_data()
{
    QTest::addColumn<bool>("incLevel");
    QTest::addColumn<bool>("createReport");
    QTest::addColumn<bool>("rolledUp");
    QTest::newRow("text left after finished lines") << false << true << true;
    QTest::newRow("a line of the level finished") << true << true << false;
    QTest::newRow("session log off") << false << false << false;
}

void TestCustomiseMode::entrySummary()
{
    QFETCH(bool, incLevel);
    QFETCH(bool, createReport);
    QFETCH(bool, rolledUp);
    Typing f;
    Controller &c = *f.c;
    c.levelBook().setCounting(c.levelBook().levelInc(), c.levelBook().ruleInc(), incLevel);
    c.settingsToArrange().createReport = createReport;
    c.sessionRecord().setContentIsHeaded(true);
    ExerciseCounters &k = c.engine().editCounters();
    k.characterSum = 120;
    k.characterSpeedSum = 110;
    k.brownSum = 4;
    k.clockSum = 30;
    k.statistics = true;
    c.engine().editKeyStatistics().stati[5] = 3;
    const int logged = c.sessionRecord().report().length();

    f.editButton();
    // The summary block closes the stretch of lines in the session log.
    QCOMPARE(c.sessionRecord().report().text.mid(logged).contains("120"), rolledUp);
    QCOMPARE(c.engine().counters().characterSum, rolledUp ? 0 : 120);
    QCOMPARE(c.engine().counters().characterSumTot, rolledUp ? 120 : 0);
    QCOMPARE(c.engine().counters().clockSumTot, rolledUp ? 30.0f : 0.0f);
    QCOMPARE(c.engine().counters().statistics, !rolledUp);
    QCOMPARE(c.sessionRecord().contentIsHeaded(), incLevel);
    QCOMPARE(c.engine().keyStatistics().stati[5], incLevel ? 3 : 0);
}

void TestCustomiseMode::levelPassThrough()
{
    Typing f;
    Controller &c = *f.c;
    LineRequests requests(&c);
    PopUp::selectItemWithTag(widgets().levelMenu, 7);
    c.lessons().changeLevel(Lessons::Origin::Pick);
    QCOMPARE(requests.count(), 1);
    QVERIFY(!programState().customiseMode());
    QVERIFY(programState().busy());
    QVERIFY(!c.levelBook().levelChanged());
    QVERIFY(!c.lifecycle().runningAnimation() || !c.lifecycle().runningAnimation()->isRunning());
    QCOMPARE(widgets().drawer->state(), Drawer::Open);
    QVERIFY(widgets().view->isVisible());
    QCOMPARE(trainingSet(c), LevelModel::trainingSetFromLevel(c.settings().currentLevels[7]).codes());
}

void TestCustomiseMode::toggleByClick_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("edited");
    QTest::newRow("level 4") << 4 << true;
    QTest::newRow("OFF") << 0 << false;
}

void TestCustomiseMode::toggleByClick()
{
    QFETCH(int, level);
    QFETCH(bool, edited);
    Typing f;
    Controller &c = *f.c;
    f.enter();
    PopUp::selectItemWithTag(widgets().levelMenu, level);
    c.levelBook().forgetEdit();
    const bool before = lit(c, 3);
    widgets().selectionClickAreas[3]->click();
    QCOMPARE(lit(c, 3), !before);
    QCOMPARE(f.newSounds(), QStringList{before ? c.views().preferences->soundPopUp(SoundSlot::Off)->currentText() : c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    QVERIFY(widgets().selectionClickAreas[3]->isEnabled());
    widgets().selectionClickAreas[3]->click();
    QCOMPARE(lit(c, 3), before);
    QCOMPARE(f.newSounds(), QStringList{before ? c.views().preferences->soundPopUp(SoundSlot::On)->currentText() : c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()});
    QCOMPARE(c.levelBook().edited(), edited);
    QVERIFY(Alerts::log().isEmpty());
}

void TestCustomiseMode::toggleByKeyPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("half");
    QTest::newRow("F") << 3 << false << 3;
    QTest::newRow("Shift F") << 3 << true << 73;
    QTest::newRow("A") << 0 << false << 0;
    QTest::newRow("Shift semicolon") << 41 << true << 111;
}

void TestCustomiseMode::toggleByKeyPress()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, half);
    Typing f;
    Controller &c = *f.c;
    f.enter();
    darken(c);
    const KeyPress press = KeyPress::make(key, shift ? KeyModifiers::shift : 0);
    c.lessons().selectPressedKey(press);
    QCOMPARE(litHalves(c), QList<int>{half});
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    c.lessons().selectPressedKey(press);
    QVERIFY(litHalves(c).isEmpty());
}

void TestCustomiseMode::notSelectable_data()
{
    QTest::addColumn<int>("clicked");   // a click button, or -1 for a key press
    QTest::newRow("Return half") << 36;
    QTest::newRow("Tab upper half") << 48 + 70;
    QTest::newRow("Shift key") << 56;
    QTest::newRow("a key press") << -1;
}

void TestCustomiseMode::notSelectable()
{
    QFETCH(int, clicked);
    Typing f;
    Controller &c = *f.c;
    f.enter();
    const QList<int> before = litHalves(c);
    Alerts::clearLog();
    if (clicked >= 0) {
        QVERIFY(ControlWiring::handlerOf(widgets().selectionClickAreas[clicked]) == &Lessons::thisKeyIsNotSelectable);
        widgets().selectionClickAreas[clicked]->click();
    } else {
        c.lessons().refuseUnselectableKey();
    }
    QCOMPARE(Alerts::log().size(), 1);
    const AlertContent alert = Alerts::log().first();
    QCOMPARE(alert.message, QString("This key is not selectable"));
    QCOMPARE(alert.buttons, QStringList{"OK"});
    QVERIFY(alert.critical);
    // The wrong sound, then the off sound when the sheet is dismissed.
    QCOMPARE(f.newSounds(), (QStringList{c.views().preferences->soundPopUp(SoundSlot::Wrong)->currentText(), c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()}));
    QCOMPARE(litHalves(c), before);
}

void TestCustomiseMode::visualKeyboardNotice()
{
    Typing f;
    Controller &c = *f.c;
    Alerts::clearLog();
    c.lessons().keyboardClicked();
    QCOMPARE(Alerts::log().size(), 1);
    QCOMPARE(Alerts::log().first().message, QString("This keyboard is suited for visual orientation"));
    QCOMPARE(f.newSounds(), (QStringList{c.views().preferences->soundPopUp(SoundSlot::Wrong)->currentText(), c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()}));

    // With sounds off the notice comes silently.
    c.sounds().setOn(false);
    c.lessons().keyboardClicked();
    QCOMPARE(Alerts::log().size(), 2);
    QVERIFY(f.newSounds().isEmpty());
    c.sounds().setOn(true);
}

void TestCustomiseMode::selectAll()
{
    Typing f;
    Controller &c = *f.c;
    f.enter();
    darken(c);
    widgets().selectionKeys[36]->setEnabled(true);   // a half without a character keeps its state
    c.levelBook().forgetCopiedLevel();
    c.levelBook().forgetEdit();

    c.lessons().selectAll();
    // Every producible half but the two of Space.
    QList<int> producible{36};
    for (int plane = 0; plane < 2; ++plane)
        for (int k = 0; k < 51; ++k)
            if (c.keyboardLayout().map().letU[size_t(k + 51 * plane)] != 0 && k != 49)
                producible.append(k + 70 * plane);
    std::sort(producible.begin(), producible.end());
    QVERIFY(c.keyboardLayout().map().letU[49] != 0 && c.keyboardLayout().map().letU[49 + 51] != 0);
    QCOMPARE(litHalves(c), producible);
    QVERIFY(!lit(c, 48));
    QVERIFY(!lit(c, 49) && !lit(c, 119));
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    QVERIFY(c.levelBook().edited());
    QVERIFY(widgets().menuSelect->isEnabled() && widgets().menuCopy->isEnabled() && widgets().menuRestore->isEnabled());
    QVERIFY(!widgets().menuPaste->isEnabled());

    // Everything producible is selected: select all deselects every half.
    c.levelBook().copyLevel();
    c.lessons().selectAll();
    QVERIFY(litHalves(c).isEmpty());
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()});
    QVERIFY(widgets().menuPaste->isEnabled());
}

// Select all, written back into the level by the housekeeping tick and taken
// into the training set on leaving: Space stays the level's first entry only,
// and Shift+Space is no key to draw.
void TestCustomiseMode::selectAllLeavesSpaceOut()
{
    Typing f;
    Controller &c = *f.c;
    LineRequests requests(&c);
    f.enter();
    darken(c);
    c.lessons().selectAll();
    QVERIFY(c.levelBook().edited());
    c.housekeeping().tick();
    QVERIFY(!c.levelBook().edited());
    const auto level = c.settings().currentLevels[4];
    QVERIFY(level.size() > 40);
    QCOMPARE(level.first(), 49);
    QCOMPARE(level.count(49), 1);
    QVERIFY(!level.contains(119));

    f.editButton();
    f.settle();
    QCOMPARE(requests.count(), 1);
    const QList<int> set = trainingSet(c);
    QVERIFY(set.size() > 40);
    QCOMPARE(set.first(), 49);
    QCOMPARE(set.count(49), 1);
    QVERIFY(!set.contains(49 | 0x200));
}

// On a layout that cannot type some keys of a level (jp: the key left of 1),
// the customisation keyboard shows the level without them, and an edit of
// the level keeps them (they cannot be switched off there).
void TestCustomiseMode::anEditKeepsTheKeysTheLayoutCannotType()
{
    constexpr int grave = 50, shiftedGrave = grave + 70;
    QVariantList levels = Settings::levelsAsSetting(TrainingLevels::factoryLevels());
    levels[4] = QVariantList{49, 3, 38, grave, 2, shiftedGrave};
    Typing f(true, "jp", {{"CurrentLevels", levels}});
    Controller &c = *f.c;
    QVERIFY(!c.keyboardLayout().map().hasCharacter(grave));
    f.enter();
    PopUp::selectItemWithTag(widgets().levelMenu, 4);
    c.lessons().changeLevel(Lessons::Origin::Pick);
    QVERIFY(!lit(c, grave) && !lit(c, shiftedGrave) && lit(c, 3) && lit(c, 2));
    c.housekeeping().tick();
    QCOMPARE(c.settings().currentLevels[4], (Level{49, 2, 3, 38, grave, shiftedGrave}));
    widgets().selectionClickAreas[2]->click();        // d off
    c.housekeeping().tick();
    QCOMPARE(c.settings().currentLevels[4], (Level{49, 3, 38, grave, shiftedGrave}));

    // Leaving, the lines are drawn from what the layout types.
    f.editButton();
    f.settle();
    QCOMPARE(trainingSet(c), (QList<int>{49, 3, 38}));
}

void TestCustomiseMode::trainingSetOnLeaving_data()
{
    QTest::addColumn<QList<int>>("halves");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("nothing selected") << QList<int>{} << false << QList<int>{49, 0};
    QTest::newRow("nothing, a text imported") << QList<int>{} << true << QList<int>{49};
    QTest::newRow("F, J and Shift F") << QList<int>{73, 38, 3} << false << QList<int>{49, 3, 38, 515};
}

void TestCustomiseMode::trainingSetOnLeaving()
{
    QFETCH(QList<int>, halves);
    QFETCH(bool, drop);
    QFETCH(QList<int>, expected);
    Typing f;
    Controller &c = *f.c;
    LineRequests requests(&c);
    f.enter();
    darken(c);
    for (int b : halves)
        widgets().selectionKeys[b]->setEnabled(true);
    c.importedText().setUpState([&](TextSource::State &st) { st.drop = drop; });
    f.editButton();
    f.settle();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(trainingSet(c), expected);
    if (drop)
        QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 0);
}

void TestCustomiseMode::fontFit_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("fitFont");
    QTest::addColumn<double>("fitted");
    // The measure below makes a space as high as the font's size.
    QTest::newRow("12 kept") << 12.0 << false << 12.0;
    QTest::newRow("60 kept") << 60.0 << false << 60.0;
    QTest::newRow("11 to just above 15") << 11.0 << false << 15.1;
    QTest::newRow("61 to just above 60") << 61.0 << false << 60.1;
    QTest::newRow("FitFont: 30 to just above 60") << 30.0 << true << 60.1;
    QTest::newRow("FitFont: 12.55 to just above 60") << 12.55 << true << 60.1;
}

void TestCustomiseMode::fontFit()
{
    QFETCH(double, size);
    QFETCH(bool, fitFont);
    QFETCH(double, fitted);
    const double result = KeyboardRebuild::fittedFontSize(fitFont, size, [](double s) { return s; });
    QVERIFY2(qAbs(result - fitted) < 1e-9, qPrintable(QString::number(result)));

    // A font that never grows stops at the largest size instead of searching forever.
    const double fixed = KeyboardRebuild::fittedFontSize(true, size, [](double) { return 10.0; });
    QVERIFY(fixed <= 200);
}

KLAVOLO_TEST_MAIN(TestCustomiseMode)
} // namespace tst_customisemode
#include "tst_customisemode.moc"

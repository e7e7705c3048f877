// The exercise summary block and its fold, the session interruption that a
// layout or appearance change starts (through the closing animation to the
// rebuild and the next line), and the metronome settings.

#include "tests/support/ControllerFixture.h"
#include "app/typing/LineStart.h"
#include "app/typing/SessionInterruption.h"
#include "app/typing/TypingSession.h"
#include "app/record/SessionRecord.h"
#include "app/lessons/LevelBook.h"

#include "app/MainWindow.h"
#include "engine/ExerciseCounters.h"
#include "engine/SummaryBlock.h"
#include "statistics/SessionClose.h"
#include "engine/TypingEngine.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "tests/support/TestMain.h"

namespace tst_session {

namespace {

constexpr double slideTick = 0.5 / 60;

ExerciseCounters counters(int characters, int mistakes, int timed, float clock)
{
    ExerciseCounters k;
    k.characterSum = characters;
    k.brownSum = mistakes;
    k.characterSpeedSum = timed;
    k.clockSum = clock;
    k.statistics = true;
    return k;
}

// The block's visible text from its figures.
QString blockText(int characters, int mistakes, int accuracy, int mins, int secs, int average, int effective)
{
    return QStringLiteral("\nCharacters typed, total:  %1  , wrongly:  %2 \nAccuracy:  %3 % \n \n"
                          "Typing duration:  %4 min %5 sec \n \n"
                          "Average speed:  %6  characters per minute /   %7  words per minute\n \n"
                          "Effective speed:  %8  characters per minute /   %9  words per minute\n\n")
        .arg(characters)
        .arg(mistakes)
        .arg(accuracy)
        .arg(mins)
        .arg(secs)
        .arg(average)
        .arg(average / 5)
        .arg(effective)
        .arg(effective / 5);
}

bool isValueStyle(const TextStyle &s) { return s == SummaryBlock::valueStyle(); }

}

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void summaryBlock_data();
    void summaryBlock();
    void workedExampleWordForWord();
    void summaryStyles_data();
    void summaryStyles();
    void fold_data();
    void fold();

    void interruption_data();
    void interruption();
    void interruptionRebuildsAndTypingResumes();

    void frequencyChange_data();
    void frequencyChange();
    void sameFrequencyKeepsTheTimer();
    void menuCommand_data();
    void menuCommand();
    void stepSize();
};

// ---- the exercise summary block -------------------------------------------------------------------

void TestSession::summaryBlock_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<int>("timed");
    QTest::addColumn<float>("clock");
    QTest::addColumn<QList<int>>("figures");   // accuracy, mins, secs, average, effective

    QTest::newRow("worked example") << 250 << 5 << 245 << 75.5f << QList<int>{98, 1, 15, 194, 190};
    QTest::newRow("no clock time") << 40 << 2 << 39 << 0.0f << QList<int>{95, 0, 0, 0, 0};
    QTest::newRow("faultless") << 100 << 0 << 99 << 60.0f << QList<int>{100, 1, 0, 99, 99};
    QTest::newRow("one character, wrong") << 1 << 1 << 0 << 3.0f << QList<int>{0, 0, 3, 0, 0};
    QTest::newRow("59.9 seconds") << 10 << 0 << 4 << 59.9f << QList<int>{100, 0, 59, 4, 4};
    QTest::newRow("two minutes") << 10 << 0 << 18 << 120.0f << QList<int>{100, 2, 0, 9, 9};
    QTest::newRow("wrapped count") << 0 << 3 << 20 << 30.0f << QList<int>{0, 0, 30, 40, 0};
    // 1170 characters a minute show as 999, the cap of a line's speed.
    QTest::newRow("capped") << 40 << 4 << 39 << 2.0f << QList<int>{90, 0, 2, 999, 899};
}

void TestSession::summaryBlock()
{
    QFETCH(int, characters);
    QFETCH(int, mistakes);
    QFETCH(int, timed);
    QFETCH(float, clock);
    QFETCH(QList<int>, figures);
    const ExerciseCounters k = counters(characters, mistakes, timed, clock);
    StyledText log;
    log.append(QStringLiteral("before\n"), TextStyle{});
    const TypingSpeed::MinutesSeconds duration = SummaryBlock::appendExerciseSummary(log, k);
    QCOMPARE(log.text, QStringLiteral("before\n")
                           + blockText(characters, mistakes, figures[0], figures[1], figures[2], figures[3],
                                       figures[4]));
    QCOMPARE(duration.mins, figures[1]);
    QCOMPARE(duration.secs, figures[2]);

    // The end-of-text variant reads the same.
    StyledText endOfText;
    SummaryBlock::appendExerciseSummary(endOfText, k, SummaryBlock::Variant::EndOfText);
    QCOMPARE(endOfText.text, log.text.mid(7));

    // So does the session summary at quit, from the session totals.
    ExerciseCounters totals;
    totals.characterSumTot = characters;
    totals.brownSumTot = mistakes;
    totals.characterSpeedSumTot = timed;
    totals.clockSumTot = clock;
    StyledText session;
    SessionClose::appendSessionSummary(session, totals);
    QCOMPARE(session.text + "\n\n", log.text.mid(7));
}

void TestSession::workedExampleWordForWord()
{
    StyledText log;
    SummaryBlock::appendExerciseSummary(log, counters(250, 5, 245, 75.5f));
    const QStringList lines = log.text.split(u'\n');
    const QStringList expected{"",
                               "Characters typed, total:  250  , wrongly:  5 ",
                               "Accuracy:  98 % ",
                               " ",
                               "Typing duration:  1 min 15 sec ",
                               " ",
                               "Average speed:  194  characters per minute /   38  words per minute",
                               " ",
                               "Effective speed:  190  characters per minute /   38  words per minute",
                               "",
                               ""};
    QCOMPARE(lines, expected);
}

void TestSession::summaryStyles_data()
{
    QTest::addColumn<bool>("endOfText");
    QTest::newRow("standard") << false;
    QTest::newRow("end of text") << true;
}

void TestSession::summaryStyles()
{
    QFETCH(bool, endOfText);
    StyledText log;
    SummaryBlock::appendExerciseSummary(log, counters(250, 5, 245, 75.5f),
                                        endOfText ? SummaryBlock::Variant::EndOfText : SummaryBlock::Variant::Standard);
    // The grey pieces, in order.
    QStringList values;
    QString piece;
    for (int k = 0; k < log.length(); ++k) {
        if (isValueStyle(log.styleAt(k))) {
            piece += log.text.at(k);
        } else if (!piece.isEmpty()) {
            values << piece;
            piece.clear();
        }
    }
    QCOMPARE(values, (QStringList{" 250 ", endOfText ? " 5 \n" : " 5 ", " 98 % ", " 1 min 15 sec ", " 194 ",
                                  " 38 ", " 190 ", " 38 "}));
    QCOMPARE(SummaryBlock::valueStyle().background, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1));
    QCOMPARE(SummaryBlock::valueStyle().foreground, QColor::fromRgbF(1, 1, 1, 1));
    QVERIFY(!SummaryBlock::valueStyle().font.isValid());

    // Three spacer lines: only their blank has a font, 1.0 monospace.
    int spacers = 0;
    for (int k = 0; k < log.length(); ++k) {
        const TextStyle s = log.styleAt(k);
        if (isValueStyle(s))
            continue;
        if (s.font.isValid()) {
            ++spacers;
            QCOMPARE(log.text.mid(k - 1, 3), QStringLiteral("\n \n"));
            QCOMPARE(s, (TextStyle{FontValue{Fonts::monospace, 1.0}, {}, {}, false}));
        } else {
            QCOMPARE(s, TextStyle{});   // labels and line breaks: no attributes
        }
    }
    QCOMPARE(spacers, 3);
}

void TestSession::fold_data()
{
    QTest::addColumn<bool>("resetBrownString");
    QTest::newRow("with brownString") << true;
    QTest::newRow("without brownString") << false;
}

void TestSession::fold()
{
    QFETCH(bool, resetBrownString);
    ControllerFixture f;
    Controller &c = *f.c;
    ExerciseCounters &k = c.engine().editCounters();
    k = counters(250, 5, 245, 75.5f);
    k.brownString = 2;
    k.mistakeSum = 1;
    k.characterSumTot = 1000;
    k.characterSpeedSumTot = 900;
    k.brownSumTot = 30;
    k.clockSumTot = 300.25f;
    c.typingSession().foldExerciseCounters(resetBrownString);
    for (const auto &[sum, speedSum, brown, clock, tot, speedTot, brownTot, clockTot, string, mistakes, stats] :
         {std::tuple{k.characterSum, k.characterSpeedSum, k.brownSum, k.clockSum, k.characterSumTot,
                     k.characterSpeedSumTot, k.brownSumTot, k.clockSumTot, k.brownString, k.mistakeSum, k.statistics}}) {
        QCOMPARE(sum, 0);
        QCOMPARE(speedSum, 0);
        QCOMPARE(brown, 0);
        QCOMPARE(clock, 0.0f);
        QCOMPARE(tot, 1250);
        QCOMPARE(speedTot, 1145);
        QCOMPARE(brownTot, 35);
        QCOMPARE(clockTot, 375.75f);
        QCOMPARE(string, resetBrownString ? 0 : 2);
        QCOMPARE(mistakes, 0);
        QVERIFY(!stats);
    }
}

// ---- the session interruption ---------------------------------------------------------------------------

void TestSession::interruption_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("statistics");
    QTest::addColumn<bool>("newLayout");       // the layout watch shows a new layout in the switch box
    QTest::addColumn<QString>("watchedName");  // the name the watch recorded last
    QTest::addColumn<float>("lineSeconds");    // the running line's time so far
    QTest::newRow("report, open stretch") << true << true << true << "German" << 5.0f;
    QTest::newRow("report, line not started") << true << true << true << "German" << 0.0f;
    QTest::newRow("report, no line since the last block") << true << false << true << "German" << 5.0f;
    QTest::newRow("report, appearance change") << true << true << false << "German" << 5.0f;
    QTest::newRow("report, appearance change, no layout seen by the watch") << true << true << false << "" << 0.0f;
    QTest::newRow("report off") << false << true << true << "German" << 5.0f;
}

void TestSession::interruption()
{
    QFETCH(bool, report);
    QFETCH(bool, statistics);
    QFETCH(bool, newLayout);
    QFETCH(QString, watchedName);
    QFETCH(float, lineSeconds);
    ControllerFixture f;
    Controller &c = *f.c;
    QVERIFY(startLevelLine(c));
    QPointer<Timer> housekeepingTimer = c.housekeeping().timer();
    QVERIFY(housekeepingTimer && housekeepingTimer->isValid());

    c.settingsToArrange().createReport = report;
    c.sessionRecord().setLog({});
    c.sessionRecord().appendToLog(QStringLiteral("log\n"), TextStyle{});
    ExerciseCounters &k = c.engine().editCounters();
    const float tot = k.clockSumTot;
    k.characterSum = 250;
    k.brownSum = 5;
    k.characterSpeedSum = 245;
    // The lines before took 75.5 s; the running line has its own time on top.
    k.clockSumAtLineStart = 75.5f;
    k.clockSum = 75.5f + lineSeconds;
    k.statistics = statistics;
    QVERIFY(c.engine().clockArmed());
    QVERIFY(!c.keyboardLayout().currentName().isEmpty());
    c.keyboardLayout().setOfferedName(watchedName);
    widgets().switchBox->setVisible(newLayout);
    // The layout the rebuild takes: the new one, or the one in use.
    const QString layoutName = newLayout ? watchedName : c.keyboardLayout().currentName();
    c.levelBook().setCounting(3, 2, true);
    c.sessionRecord().setContentIsHeaded(true);
    c.typingLine().setClock({7, c.typingLine().clock().secs});
    QSignalSpy animatedPosts(&c, &Controller::closingAnimationRequested);
    f.newSounds();

    c.sessionInterruption().changeLayout();

    QVERIFY(widgets().switchBox->isHidden());
    QVERIFY(c.lifecycle().restartPending());
    QCOMPARE(c.levelBook().levelInc(), 0);
    QCOMPARE(c.levelBook().ruleInc(), 0);
    QVERIFY(!c.levelBook().incLevel());
    QVERIFY(!c.sessionRecord().contentIsHeaded());
    QVERIFY(!housekeepingTimer || !housekeepingTimer->isValid());
    QVERIFY(programState().busy());
    QVERIFY(!widgets().theProgressIndicator->isHidden());
    QCOMPARE(widgets().theProgressIndicator->maximum(), 0);
    for (QWidget *control : std::initializer_list<QWidget *>{widgets().levelMenu, widgets().drawerButton, widgets().editButton,
                                                             widgets().priorityMenu, widgets().theSwitch, widgets().metronomeInput,
                                                             widgets().metronomeStepper, widgets().showSourceButton})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QVERIFY(!widgets().menuSource->isEnabled());
    QVERIFY(widgets().timing1->isHidden() && widgets().timing2->isHidden());
    QVERIFY(f.newSounds().contains(c.views().preferences->soundPopUp(SoundSlot::End)->currentText()));
    QCOMPARE(animatedPosts.count(), 1);
    QVERIFY(c.lifecycle().runningAnimation() && c.lifecycle().runningAnimation()->isRunning());   // the closing animation runs

    const bool block = report && statistics;
    QString expected = QStringLiteral("log\n");
    if (block)
        expected += blockText(250, 5, 98, 1, 15, 194, 190);
    if (report)
        expected += QStringLiteral("Language/Layout: %1\n").arg(layoutName);
    QCOMPARE(c.sessionRecord().report().text, expected);
    // The running line is given up before the block: its time counts nowhere.
    QVERIFY(!c.engine().clockArmed());
    QVERIFY(!widgets().menuMetronomeOff->isEnabled());
    // Folded after a block, else untouched.
    QCOMPARE(k.characterSum, block ? 0 : 250);
    QCOMPARE(k.clockSum, block ? 0.0f : 75.5f);
    QCOMPARE(k.statistics, statistics && !block);
    QCOMPARE(k.clockSumTot, block ? tot + 75.5f : tot);
    if (block) {   // the controller's fields mirror the fold
        QCOMPARE(c.engine().counters().characterSum, 0);
        QVERIFY(!c.engine().counters().statistics);
        QCOMPARE(c.engine().counters().clockSumTot, k.clockSumTot);
    }
    QCOMPARE(c.typingLine().clock().mins, int16_t(block ? 1 : 7));
}

void TestSession::interruptionRebuildsAndTypingResumes()
{
    ControllerFixture f;
    Controller &c = *f.c;
    // Typing with the drawer open, as after the start-up.
    widgets().window->show();
    widgets().drawer->open();
    TimerDriver::runUntilIdle();
    QVERIFY(c.settings().drawerOpen);
    QVERIFY(startLevelLine(c));
    c.engine().editKeyStatistics().sumKey[0][3] = 9;
    c.sessionInterruption().changeLayout();
    QVERIFY(c.lifecycle().restartPending() && programState().busy());

    // The closing animation ends in restart:, which leads to a new line.
    bool rebuilt = false;
    for (int t = 0; t < 3000 && (programState().busy() || c.lifecycle().restartPending()); ++t) {
        TimerDriver::advance(slideTick);
        rebuilt = rebuilt || c.engine().keyStatistics().sumKey[0][3] == 0;
    }
    QVERIFY(rebuilt);   // restart: zeroed the per-key counts
    QVERIFY(!programState().terminateRequested());
    QVERIFY(!c.lifecycle().restartPending());
    QVERIFY(!programState().busy());
    QVERIFY(c.housekeeping().isTicking() && c.housekeeping().timer()->repeats());
    QCOMPARE(c.housekeeping().timer()->interval(), double(c.housekeeping().interval()));
    QVERIFY(widgets().metronomeInput->isEnabled() && widgets().metronomeStepper->isEnabled());
}

// ---- the metronome -------------------------------------------------------------------------------------------

void TestSession::frequencyChange_data()
{
    QTest::addColumn<int>("before");      // theFrequence
    QTest::addColumn<bool>("fromField");  // the sender
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("after");       // theFrequence, stepper and field
    QTest::addColumn<int>("takt");
    QTest::addColumn<float>("period");

    QTest::newRow("typing 25 raises to 40") << 0 << true << 25 << 40 << 3 << 0.5f;
    QTest::newRow("stepping down from 40 to 35") << 40 << false << 35 << 40 << 3 << 0.5f;
    QTest::newRow("50") << 0 << true << 50 << 50 << 3 << 0.4f;
    QTest::newRow("59") << 40 << true << 59 << 59 << 3 << 0.33898306f;
    QTest::newRow("60") << 40 << false << 60 << 60 << 2 << 0.5f;
    QTest::newRow("119") << 40 << true << 119 << 119 << 2 << 0.25210086f;
    QTest::newRow("120") << 40 << true << 120 << 120 << 1 << 0.5f;
    QTest::newRow("180") << 120 << false << 180 << 180 << 1 << 0.33333334f;
    QTest::newRow("300") << 40 << true << 300 << 300 << 1 << 0.2f;
    QTest::newRow("0 switches off") << 150 << true << 0 << 0 << -1 << 0.5f;
}

void TestSession::frequencyChange()
{
    QFETCH(int, before);
    QFETCH(bool, fromField);
    QFETCH(int, typed);
    QFETCH(int, after);
    QFETCH(int, takt);
    QFETCH(float, period);
    ControllerFixture f;
    Controller &c = *f.c;
    c.settingsToArrange().metronomeFrequency = before;
    c.housekeeping().setBeat(1, 0);
    Matrix::setEnabled(widgets().metronome, before != 0);
    widgets().menuMetronomeOff->setChecked(before != 0);
    c.housekeeping().takeTimer(Timer::scheduled(0.5, [](Timer *) {}, true));
    QPointer<Timer> old = c.housekeeping().timer();

    if (fromField)
        widgets().metronomeInput->setValue(typed);
    else
        widgets().metronomeStepper->setValue(typed);
    // The control acts: its wiring hands on the frequency it holds.
    if (fromField)
        emit widgets().metronomeInput->editingFinished();
    else
        emit widgets().metronomeStepper->stepped(typed);

    QCOMPARE(c.settings().metronomeFrequency, after);
    QCOMPARE(widgets().metronomeStepper->value(), after);
    QCOMPARE(widgets().metronomeInput->value(), after);
    QCOMPARE(c.housekeeping().ticksPerBeat(), takt < 0 ? 1 : takt);   // off keeps the ticks per beat
    QCOMPARE(c.housekeeping().ticksCounted(), takt < 0 ? 3 : takt);
    QCOMPARE(c.housekeeping().interval(), period);
    QCOMPARE(Matrix::isEnabled(widgets().metronome), after != 0);
    QCOMPARE(widgets().menuMetronomeOff->isChecked(), after != 0);
    // One housekeeping timer, of the new period.
    QVERIFY(!old || !old->isValid());
    QVERIFY(c.housekeeping().isTicking() && c.housekeeping().timer()->repeats());
    QCOMPARE(c.housekeeping().timer()->interval(), double(period));
    QCOMPARE(TimerDriver::pendingCount(), 1);

    // With the metronome on, the first tick beats.
    if (after != 0) {
        const int cell = Matrix::selectedTag(widgets().metronome);
        TimerDriver::advance(double(period) * 1.0001);
        QVERIFY(Matrix::selectedTag(widgets().metronome) != cell);
    }
}

void TestSession::sameFrequencyKeepsTheTimer()
{
    ControllerFixture f;
    Controller &c = *f.c;
    for (const int frequence : {80, 0}) {
        c.settingsToArrange().metronomeFrequency = frequence;
        c.housekeeping().setInterval(0.375f);
        Matrix::setEnabled(widgets().metronome, false);
        widgets().menuMetronomeOff->setChecked(false);
        c.housekeeping().takeTimer(Timer::scheduled(0.375, [](Timer *) {}, true));
        QPointer<Timer> running = c.housekeeping().timer();
        widgets().metronomeInput->setValue(frequence);
        c.housekeeping().controlDidChange(frequence);
        QVERIFY(running && running->isValid());
        QCOMPARE(c.housekeeping().timer(), running.data());
        QCOMPARE(c.housekeeping().interval(), 0.375f);
        // A running frequency sets indicator and menu state on again.
        QCOMPARE(Matrix::isEnabled(widgets().metronome), frequence != 0);
        QCOMPARE(widgets().menuMetronomeOff->isChecked(), frequence != 0);
        running->invalidate();
    }
}

void TestSession::menuCommand_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("running at 150: off") << 150 << 0;
    QTest::newRow("off: on at 40") << 0 << 40;
}

void TestSession::menuCommand()
{
    QFETCH(int, before);
    QFETCH(int, after);
    ControllerFixture f;
    Controller &c = *f.c;
    c.settingsToArrange().metronomeFrequency = before;
    widgets().metronomeStepper->setValue(before);
    widgets().metronomeInput->setValue(before);
    c.housekeeping().setBeat(1, 0);
    c.housekeeping().setInterval(0.4f);
    Matrix::setEnabled(widgets().metronome, before != 0);
    c.housekeeping().takeTimer(Timer::scheduled(0.4, [](Timer *) {}, true));
    QPointer<Timer> old = c.housekeeping().timer();

    c.housekeeping().setMetronomeOff();

    QCOMPARE(c.settings().metronomeFrequency, after);
    QCOMPARE(widgets().metronomeStepper->value(), after);
    QCOMPARE(widgets().metronomeInput->value(), after);
    QCOMPARE(Matrix::isEnabled(widgets().metronome), after != 0);
    QCOMPARE(widgets().menuMetronomeOff->isChecked(), after != 0);
    QCOMPARE(c.housekeeping().ticksPerBeat(), 3);
    QCOMPARE(c.housekeeping().ticksCounted(), 3);
    QCOMPARE(c.housekeeping().interval(), 0.5f);
    QVERIFY(!old || !old->isValid());
    QVERIFY(c.housekeeping().isTicking());
    QCOMPARE(c.housekeeping().timer()->interval(), 0.5);
    QCOMPARE(TimerDriver::pendingCount(), 1);

    // Switched on: a beat on the first tick and then on every third.
    if (after != 0) {
        QList<int> cells;
        for (int t = 0; t < 4; ++t) {
            TimerDriver::advance(0.5001);
            cells << Matrix::selectedTag(widgets().metronome);
        }
        QCOMPARE(cells[1], cells[0]);
        QCOMPARE(cells[2], cells[0]);
        QVERIFY(cells[3] != cells[0]);
    }
}

void TestSession::stepSize()
{
    ControllerFixture f;
    Controller &c = *f.c;
    c.settingsToArrange().metronomeFrequency = 60;
    widgets().metronomeStepper->setValue(60);
    PopUp::selectItemWithTag(widgets().popStepperIncrement, 10);
    c.housekeeping().tuneTheStepperIncrementValue();
    QCOMPARE(c.settings().stepperIncrement, int16_t(10));
    QCOMPARE(widgets().metronomeStepper->increment(), 10.0);
    QCOMPARE(c.settings().metronomeFrequency, 60);
    QCOMPARE(widgets().metronomeStepper->value(), 60);
}

KLAVOLO_TEST_MAIN(TestSession)
} // namespace tst_session
#include "tst_session.moc"

// Typing through the controller: key presses reach `enterKeystroke:` as the key-event
// window leaves them, and the typing line, the cursor, the counters, the
// per-key statistics, the finger hints and the sounds follow each keystroke
// under each typing priority (the Delete hint and erase under Accuracy);
// the end of a line with its speed, the terminator, the level rules, the
// wrong-terminator blink and the housekeeping tick's clock.

#include <QClipboard>

#include "tests/support/ControllerFixture.h"
#include "app/typing/LinePlacement.h"
#include "app/typing/LineStart.h"
#include "app/typing/TypingSession.h"
#include "app/lessons/LevelBook.h"
#include "app/Toolbar.h"
#include "tests/support/TypingLines.h"

#include "engine/TypingEngine.h"
#include "exercises/LevelModel.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "widgets/Drawer.h"
#include "engine/TypingSpeed.h"
#include "widgets/Controls.h"
#include "text/Random.h"
#include "widgets/StyledTextField.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "tests/support/TestMain.h"

namespace tst_typingcontroller {

namespace {

constexpr double slideTick = 0.5 / 60;

// A keystroke as a test writes it: key code | classic modifiers (Shift 0x200,
// Caps Lock 0x400, Option 0x800, Control 0x1000).
void press(Controller &c, int typed)
{
    c.typingSession().enterKeystroke(KeyPress::make(typed & 0xFF, uint32_t(typed) & ~0xFFu));
}


QString states(const StyledText &t, int length)
{
    QString out;
    for (int k = 0; k < length; ++k)
        out += stateOf(t.styleAt(k));
    return out;
}

void useTrainingSet(Controller &c, const QList<int> &codes, int level)
{
    c.settingsToArrange().level = level;
    PopUp::selectItemWithTag(widgets().levelMenu, level);
    const Level entries = [&] {
        Level l{49};
        for (int code : codes)
            l.append(code);
        return l;
    }();
    c.settingsToArrange().currentLevels[level] = entries;
    const LevelModel::TrainingSet set = LevelModel::trainingSetFromLevel(entries);
    c.levelBook().setTrainingSet(set);
}

// Runs the slide-in until typing starts.
bool untilTyping(Controller &c)
{
    for (int t = 0; t < 200; ++t) {
        if (!programState().busy() && programState().lineBeingTyped())
            return true;
        TimerDriver::advance(slideTick * 1.0001);
    }
    return !programState().busy() && programState().lineBeingTyped();
}

// A started line of the training set, then replaced by a fixture line.
void startFixtureLine(Controller &c, const QList<int> &keys, const QString &text)
{
    programState().chooseTypingPriority(0);   // the Quantity priority
    widgets().metronomeStepper->setValue(0);      // right keys sound only without the metronome
    c.lineStart().startNextLine();
    QVERIFY(untilTyping(c));
    c.typingLine().takeRenderedLine(makeLine(keys, text));
    c.typingSession().startTypingLine();
    c.linePlacement().placeLine(c.engine().line().string, LineLayout::characterOfKeystroke(c.typingLine().renderedLine(), 0), false);
}

// The sound slots as letters: r right, w wrong, e end, m metronome.
QString soundLetters(const Controller &c, const QStringList &played)
{
    QString out;
    for (const QString &title : played) {
        if (title == c.views().preferences->soundPopUp(SoundSlot::Right)->currentText())
            out += u'r';
        else if (title == c.views().preferences->soundPopUp(SoundSlot::Wrong)->currentText())
            out += u'w';
        else if (title == c.views().preferences->soundPopUp(SoundSlot::End)->currentText())
            out += u'e';
        else if (title == c.views().preferences->soundPopUp(SoundSlot::Metronome)->currentText())
            out += u'm';
        else if (title == c.views().preferences->soundPopUp(SoundSlot::Smile)->currentText())
            out += u'd';
        else
            out += u'?';
    }
    return out;
}

KeyButton *button(int index) { return drawerView().visualKeys()[index]; }

}

class TestTypingController : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keystrokes_data();
    void keystrokes();
    void statisticsAndHints();
    void prioritiesToTheLineEnd_data();
    void prioritiesToTheLineEnd();
    void accuracyShowsTheDeleteKey();
    void priorityChangeTakesTheDeleteHintOff_data();
    void priorityChangeTakesTheDeleteHintOff();
    void qualityBlinkSparesAHeldKey();
    void keystrokeRepaintsOnlyTheKeysThatChange();
    void lineSpeedFromTheClock_data();
    void lineSpeedFromTheClock();
    void levelRulesMoveTheLevel_data();
    void levelRulesMoveTheLevel();
    void linesToTheirEnd();
    void wrongTerminatorBlinksAndRestores();
    void blinkRestoresOnlyWhatItDisabled();
    void drawerRuleAtTheLineEnd();
    void changedTerminatorMovesTheHint();
    void tickCountsTheClock();
    void tickBeatsTheMetronome();
    void tickRepaintsOnlyWhatChanges_data();
    void tickRepaintsOnlyWhatChanges();
    void tickWatchesTheLayoutAndTheClipboard();
    void restartClearsTheStatistics();
    void abandonedLineCountsNoTime();
};

void TestTypingController::init()
{
    Random::seed(4711);
}

void TestTypingController::cleanup()
{
}

// ---- keystrokes ---------------------------------------------------------------------------------

void TestTypingController::keystrokes_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("typed");
    // After each keystroke: "keystrokeIndex textIndex brownString states sounds".
    QTest::addColumn<QStringList>("steps");

    const uint ansi = KeyboardType::ansi, iso = KeyboardType::iso;
    QTest::newRow("right keys") << QByteArray("us") << ansi << QList<int>{0, 1, 49, 2} << "as d"
                                << QList<int>{0, 1, 49, 2}
                                << QStringList{"1 1 0 rn.. r", "2 2 0 rrn. r", "3 3 0 rrrn r", "4 4 0 rrrr e"};
    QTest::newRow("wrong key") << QByteArray("us") << ansi << QList<int>{0, 1, 2} << "asd"
                               << QList<int>{7, 1, 3}
                               << QStringList{"1 1 1 wn. w", "2 2 1 wrn r", "3 3 2 wrw e"};
    QTest::newRow("other key, same character") << QByteArray("us") << ansi << QList<int>{0x200, 1} << "As"
                                               << QList<int>{0x400, 1}
                                               << QStringList{"1 1 0 Rn r", "2 2 0 Rr e"};
    QTest::newRow("control is wrong") << QByteArray("us") << ansi << QList<int>{0, 1} << "as"
                                      << QList<int>{0x1000, 1}
                                      << QStringList{"1 1 1 wn w", "2 2 1 wr e"};
    QTest::newRow("dead key right") << QByteArray("de") << iso << QList<int>{0, -10, 31, 1} << "aôs"
                                    << QList<int>{0, 10, 31, 1}
                                    << QStringList{"1 1 0 ry. r", "2 1 0 rg. r", "3 2 0 rrn r", "4 3 0 rrr e"};
    QTest::newRow("dead key wrong") << QByteArray("de") << iso << QList<int>{0, -10, 31, 1} << "aôs"
                                    << QList<int>{0, 7, 1}
                                    << QStringList{"1 1 0 ry. r", "3 2 1 rwn w", "4 3 1 rwr e"};
    QTest::newRow("lost character") << QByteArray("us") << ansi << QList<int>{0, 49, 1} << "a#s"
                                    << QList<int>{0, 7, 1}
                                    << QStringList{"1 1 0 rl. r", "2 2 0 rRn r", "3 3 0 rRr e"};
}

void TestTypingController::keystrokes()
{
    QFETCH(QByteArray, layout);
    QFETCH(uint, type);
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(QList<int>, typed);
    QFETCH(QStringList, steps);
    ControllerFixture f(layout, type);
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    startFixtureLine(c, keys, text);
    f.newSounds();
    QCOMPARE(c.engine().keystrokeIndex(), 0u);
    QCOMPARE(c.engine().keystrokeCount(), uint32_t(keys.size()));
    for (int k = 0; k < typed.size(); ++k) {
        press(c, typed[k]);
        const QString got = QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(c.engine().keystrokeIndex())
                                .arg(c.engine().textIndex())
                                .arg(c.engine().counters().brownString)
                                .arg(states(c.engine().line().string, text.size()), soundLetters(c, f.newSounds()));
        QCOMPARE(got, steps[k]);
        // The typing line shows the judged line, its terminator slot after it.
        QCOMPARE(states(widgets().viewScroll->styledText(), text.size()), states(c.engine().line().string, text.size()));
        QCOMPARE(widgets().viewScroll->text(), text + " ");
    }
    QCOMPARE(c.engine().keystrokeIndex(), c.engine().keystrokeCount());
    QCOMPARE(widgets().timing2->text(), QString("Timing paused"));
    QCOMPARE(c.engine().counters().characterSum, int32_t(std::count_if(keys.begin(), keys.end(), [](int k) { return k >= 0; })));
    QCOMPARE(c.engine().counters().brownSum, c.engine().counters().brownString);
}

void TestTypingController::statisticsAndHints()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    startFixtureLine(c, {0, 0x200 | 1, 3, 38}, "aSfj");
    c.engine().editKeyStatistics().stati[0] = 2;
    const int firstX = widgets().pointerBot->x();
    // a right: stati[0] drops by 1, sumKey row 0 counts.
    press(c, 0);
    QCOMPARE(c.engine().keyStatistics().stati[0], 2 - 1);
    QCOMPARE(c.engine().keyStatistics().sumKey[0][0], 1);
    // The hint of Shift+s: "4" large on s, "5" on the right Shift, key 41 loses its digit.
    QCOMPARE(button(1)->title(), QString("4"));
    QCOMPARE(button(1)->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE(button(52)->title(), QString("5"));
    QCOMPARE(button(41)->title(), QString());
    QCOMPARE(button(0)->title(), QString("5"));   // the label reset gave a its digit back
    QCOMPARE((std::array<int16_t, 3>{1, 52, 36}), c.typingLine().blinkingButtons());
    // The pointers moved on to the second character.
    QVERIFY(widgets().pointerBot->x() > firstX);
    QCOMPARE(widgets().pointerTop->x(), widgets().pointerBot->x());
    // Shift+s typed as plain s: wrong; stati of Shift+s (51 + 1) grows by 3, misKey row 2.
    press(c, 1);
    QCOMPARE(c.engine().keyStatistics().stati[52], 3);
    QCOMPARE(c.engine().keyStatistics().misKey[2][1], 1);
    QCOMPARE(c.engine().counters().brownString, 1);
    // The hint of f: the right Shift and key 41 are back at rest.
    QCOMPARE(button(52)->title(), QString());
    QCOMPARE(button(41)->title(), QString("5"));
    QCOMPARE(button(3)->title(), QString("2"));
    QCOMPARE(button(3)->titleSize(), KeyboardGeometry::largeTitleSize);
    // With the metronome running right keys are silent, wrong ones are not.
    widgets().metronomeStepper->setValue(60);
    f.newSounds();
    press(c, 3);
    QCOMPARE(soundLetters(c, f.newSounds()), QString());
}

// ---- the Quality and Accuracy priorities --------------------------------------------------------

void TestTypingController::prioritiesToTheLineEnd_data()
{
    QTest::addColumn<int>("accuracy");
    QTest::addColumn<QList<int>>("typed");
    // After each keystroke: "keystrokeIndex textIndex brownString mistakeSum states sounds".
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("Quality") << 1 << QList<int>{7, 7, 0, 1, 3, 2}
                             << QStringList{"0 0 0 1 k.. w", "0 0 0 2 k.. wd", "1 1 1 2 wn. r", "2 2 1 2 wrn r",
                                            "2 2 1 1 wrk w", "3 3 2 1 wrw e"};
    QTest::newRow("Accuracy") << 2 << QList<int>{7, 51, 0, 7, 51, 1, 2}
                              << QStringList{"0 0 0 1 x.. w", "0 0 0 0 k.. r", "1 1 1 0 wn. r", "1 1 1 1 wx. w",
                                             "1 1 1 0 wk. r", "2 2 2 0 wwn r", "3 3 2 0 wwr e"};
}

void TestTypingController::prioritiesToTheLineEnd()
{
    QFETCH(int, accuracy);
    QFETCH(QList<int>, typed);
    QFETCH(QStringList, steps);
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    startFixtureLine(c, {0, 1, 2}, "asd");
    programState().chooseTypingPriority(accuracy);
    f.newSounds();
    for (int k = 0; k < typed.size(); ++k) {
        press(c, typed[k]);
        const QString got = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                .arg(c.engine().keystrokeIndex())
                                .arg(c.engine().textIndex())
                                .arg(c.engine().counters().brownString)
                                .arg(c.engine().counters().mistakeSum)
                                .arg(states(c.engine().line().string, 3), soundLetters(c, f.newSounds()));
        QCOMPARE(got, steps[k]);
        // The typing line shows the judgement, the cursor waiting or not.
        QCOMPARE(states(widgets().viewScroll->styledText(), 3), states(c.engine().line().string, 3));
        TimerDriver::advance(0.1001);   // each blink ends before the next key
    }
    QCOMPARE(c.engine().keystrokeIndex(), c.engine().keystrokeCount());
    QCOMPARE(widgets().timing2->text(), QString("Timing paused"));
    QCOMPARE(c.engine().counters().brownSum, c.engine().counters().brownString);
    for (int b = 0; b < KeyboardGeometry::KeyboardOverlay; ++b)
        QVERIFY2(b == KeyboardGeometry::alwaysHiddenButton || button(b)->isEnabled(), qPrintable(QString::number(b)));
    // The terminator closes the line as under Quantity.
    press(c, 49);
    QVERIFY(programState().busy());
}

void TestTypingController::accuracyShowsTheDeleteKey()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    c.settingsToArrange().drawerDown = true;
    widgets().drawer->hide();
    startFixtureLine(c, {0, 1, 2}, "asd");
    programState().chooseTypingPriority(2);
    QSignalSpy clicks(widgets().drawerButton, &QPushButton::clicked);
    const int botY = widgets().pointerBot->y();

    // A wrong first keystroke: no guidance runs, the Delete hint of the
    // resting labels shows: "5" on Delete, none on ;.
    press(c, 7);
    QCOMPARE(button(63)->title(), QString("5"));
    QCOMPARE(button(41)->title(), QString());
    QCOMPARE(button(0)->title(), QString("5"));
    QCOMPARE((std::array<int16_t, 3>{63, 36, 36}), c.typingLine().blinkingButtons());
    QVERIFY(!button(63)->isEnabled());
    QCOMPARE(widgets().pointerBot->y(), botY + 2);
    TimerDriver::advance(0.1001);
    QVERIFY(button(63)->isEnabled());
    QCOMPARE(widgets().pointerBot->y(), botY);
    // Delete erases: the Delete key loses its digit, the cursor still waits.
    press(c, 51);
    QCOMPARE(button(63)->title(), QString());
    QCOMPARE(c.engine().keystrokeIndex(), 0u);
    press(c, 0);
    QCOMPARE(c.engine().keystrokeIndex(), 1u);
    QCOMPARE(button(41)->title(), QString("5"));   // the label reset gives ; its digit back
    QCOMPARE(button(1)->title(), QString("4"));    // the hint of s

    // A wrong key inside the line: the guidance shows Delete in the large size.
    press(c, 7);
    QCOMPARE(button(63)->title(), QString("5"));
    QCOMPARE(button(63)->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE(button(1)->title(), QString("4"));   // s is back at rest
    QCOMPARE(button(1)->titleSize(), KeyboardGeometry::smallTitleSize);
    QCOMPARE(button(41)->title(), QString());
    QCOMPARE(clicks.size(), 0);
    TimerDriver::advance(0.1001);
    press(c, 1);   // the right key without Delete is a second wrong key: the drawer opens
    QCOMPARE(c.engine().keystrokeIndex(), 1u);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(c.engine().keyStatistics().misKey[0][1], 2);
    QCOMPARE(c.engine().keyStatistics().stati[1], 3);
    TimerDriver::advance(0.1001);
    press(c, 51);
    QCOMPARE(button(63)->title(), QString());
    QCOMPARE(button(1)->title(), QString("4"));    // the expected key is guided again
    QCOMPARE(button(1)->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE(button(41)->title(), QString());      // ; stays empty until the cursor moves
    press(c, 1);
    QCOMPARE(c.engine().keystrokeIndex(), 2u);
    QCOMPARE(c.engine().counters().brownString, 2);
    QCOMPARE(button(41)->title(), QString("5"));
}

void TestTypingController::priorityChangeTakesTheDeleteHintOff_data()
{
    QTest::addColumn<int>("priority");
    QTest::newRow("to Quantity") << 0;
    QTest::newRow("to Quality") << 1;
}

// A wrong key under Accuracy, then another priority: the character shows
// again, the keyboard guides its key instead of Delete, and the right key is
// right.
void TestTypingController::priorityChangeTakesTheDeleteHintOff()
{
    QFETCH(int, priority);
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    startFixtureLine(c, {0, 1, 2}, "asd");
    c.typingSession().changeTypingPriority(TypingSession::Priority::Accuracy);
    QCOMPARE(programState().typingPriority(), 2);
    press(c, 0);
    QCOMPARE((std::array<int16_t, 3>{1, 36, 36}), c.typingLine().blinkingButtons());
    press(c, 7);
    QCOMPARE(button(63)->title(), QString("5"));
    QCOMPARE(button(41)->title(), QString());
    QCOMPARE(states(widgets().viewScroll->styledText(), 3), QString("rx."));
    TimerDriver::advance(0.1001);

    c.typingSession().changeTypingPriority(TypingSession::Priority(priority));
    QCOMPARE(programState().typingPriority(), priority);
    QCOMPARE(c.engine().counters().mistakeSum, 0);
    QCOMPARE(button(63)->title(), QString());
    QCOMPARE(button(41)->title(), QString("5"));
    QCOMPARE(button(1)->title(), QString("4"));   // the hint of s
    QCOMPARE(button(1)->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE((std::array<int16_t, 3>{1, 36, 36}), c.typingLine().blinkingButtons());
    QCOMPARE(states(widgets().viewScroll->styledText(), 3), QString("rn."));
    QCOMPARE(c.engine().keystrokeIndex(), 1u);

    press(c, 1);
    QCOMPARE(c.engine().keystrokeIndex(), 2u);
    press(c, 2);
    QCOMPARE(c.engine().keystrokeIndex(), c.engine().keystrokeCount());
    QCOMPARE(c.engine().counters().brownString, 0);
    QCOMPARE(c.engine().keyStatistics().misKey[0][1], 1);
    QCOMPARE(c.engine().keyStatistics().sumKey[0][1], 1);
}

void TestTypingController::qualityBlinkSparesAHeldKey()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    startFixtureLine(c, {0, 1, 2}, "asd");
    press(c, 0);
    QCOMPARE((std::array<int16_t, 3>{1, 36, 36}), c.typingLine().blinkingButtons());
    // Quality: the s key is held while a wrong key comes; its button is left enabled.
    programState().chooseTypingPriority(1);
    button(1)->setTitle(KeyGuidance::bullet());
    press(c, 7);
    QVERIFY(button(1)->isEnabled());
    QVERIFY(!widgets().pointerBot->palette().color(QPalette::WindowText).isValid() ||
            widgets().pointerBot->palette().color(QPalette::WindowText) == QColor::fromRgbF(1, 0.5f, 0, 1));
    TimerDriver::advance(0.1001);
    button(1)->setTitle(QString());
    press(c, 1);
    QCOMPARE(c.engine().keystrokeIndex(), 2u);
    // Accuracy: a held Delete key typed with no mistake pending is a wrong key
    // (the count Quality left behind does not make it an erase), and its
    // button is disabled, held or not.
    programState().chooseTypingPriority(2);
    QVERIFY(c.engine().counters().mistakeSum > 0);
    button(63)->setTitle(KeyGuidance::bullet());
    press(c, 51);
    QCOMPARE(c.engine().keystrokeIndex(), 2u);
    QVERIFY(!button(63)->isEnabled());
    QCOMPARE((std::array<int16_t, 3>{63, 36, 36}), c.typingLine().blinkingButtons());
    TimerDriver::advance(0.1001);
    QVERIFY(button(63)->isEnabled());
    press(c, 51);
    press(c, 2);
    QCOMPARE(c.engine().keystrokeIndex(), c.engine().keystrokeCount());
    QCOMPARE(c.engine().counters().brownString, 2);
}

// Each key of the visual keyboard repaints only when its look changes (or a
// key it overlaps does): a keystroke sets the labels of the modifier keys and
// others to what they show already.
namespace {

struct KeyLook {
    QString title;
    int size;
    bool enabled, pushed;
    bool operator==(const KeyLook &) const = default;
};

struct PaintCounter : QObject {
    QHash<QObject *, int> paints;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

QList<KeyLook> looks()
{
    QList<KeyLook> out;
    for (const KeyButton *b : std::as_const(drawerView().visualKeys()))
        out.append({b->title(), b->titleSize(), b->isEnabled(), b->isPushed()});
    return out;
}

void sendKey(QWidget *target, QEvent::Type type, quint32 scan)
{
    QKeyEvent event(type, 0, Qt::NoModifier, scan, 0, 0, QString());
    QApplication::sendEvent(target, &event);
}

}

void TestTypingController::keystrokeRepaintsOnlyTheKeysThatChange()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    startFixtureLine(c, {0, 1, 2}, "asd");
    widgets().window->show();
    widgets().drawer->open();
    f.settle();
    QVERIFY(QTest::qWaitForWindowExposed(widgets().window));
    QVERIFY(drawerView().visualKeys()[0]->isVisible());
    QApplication::processEvents();
    PaintCounter counter;
    for (KeyButton *b : std::as_const(drawerView().visualKeys()))
        b->installEventFilter(&counter);

    // X key codes: a, then x (a wrong key, which blinks the expected key), then s.
    int changedKeys = 0;
    for (const quint32 scan : {38u, 53u, 39u}) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            const QList<KeyLook> before = looks();
            counter.paints.clear();
            sendKey(widgets().theTextField, type, scan);
            QApplication::processEvents();
            const QList<KeyLook> after = looks();
            QList<QRect> changed;
            for (int b = 0; b < drawerView().visualKeys().size(); ++b)
                if (!(before[b] == after[b]) && drawerView().visualKeys()[b]->isVisible())
                    changed.append(drawerView().visualKeys()[b]->geometry());
            changedKeys += int(changed.size());
            for (int b = 0; b < drawerView().visualKeys().size(); ++b) {
                KeyButton *button = drawerView().visualKeys()[b];
                const bool lookChanged = !(before[b] == after[b]);
                const bool overlapsAChange = std::any_of(changed.begin(), changed.end(), [&](const QRect &r) {
                    return r.intersects(button->geometry());
                });
                if (counter.paints.value(button) > 0 && !lookChanged && !overlapsAChange && !button->isTransparent())
                    QFAIL(qPrintable(QStringLiteral("key %1 (\"%2\") repainted unchanged after key %3")
                                         .arg(b)
                                         .arg(button->title())
                                         .arg(scan)));
                if (lookChanged && button->isVisible())
                    QVERIFY2(counter.paints.value(button) > 0, qPrintable(QStringLiteral("key %1 not repainted").arg(b)));
            }
        }
    }
    // The keystrokes did change keys (the lit key, the blink, the hints).
    QVERIFY(changedKeys >= 6);
}

// ---- the line's end ---------------------------------------------------------------------------------

void TestTypingController::lineSpeedFromTheClock_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<double>("seconds");    // from the first keystroke to the last, on the monotonic clock
    QTest::addColumn<bool>("late");         // the machine is too busy to tick on time: the event loop is held
                                            // up between the keystrokes, and the ticks it misses are lost
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("accuracy");
    QTest::newRow("31 in 14 s") << 31 << 14.0 << false << 128 << 0 << 100;
    QTest::newRow("31 in 14 s, ticks late") << 31 << 14.0 << true << 128 << 0 << 100;
    QTest::newRow("31 in 3.9 s, ticks late") << 31 << 3.9 << true << 461 << 0 << 100;
    QTest::newRow("11 in 13 s, ticks late") << 11 << 13.0 << true << 46 << 0 << 100;
    QTest::newRow("11 in 6.5 s, 2 wrong") << 11 << 6.5 << false << 92 << 2 << 81;
    QTest::newRow("capped") << 21 << 0.2 << false << 999 << 0 << 100;
    QTest::newRow("one character") << 1 << 0.0 << false << 0 << 1 << 0;
}

// A line's speed, its share of the summaries' time and the clock field all
// come from the monotonic clock; the housekeeping tick only shows the time,
// so ticks that come late (a loaded machine) neither lose time nor overstate
// the speed.
void TestTypingController::lineSpeedFromTheClock()
{
    QFETCH(int, characters);
    QFETCH(double, seconds);
    QFETCH(bool, late);
    QFETCH(int, speed);
    QFETCH(int, wrong);
    QFETCH(int, accuracy);
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    QList<int> keys;
    QString text;
    for (int k = 0; k < characters; ++k) {
        keys.append(k % 2);
        text += k % 2 ? u's' : u'a';
    }
    startFixtureLine(c, keys, text);
    c.housekeeping().setInterval(0.5f);
    c.housekeeping().start();
    const float clockBefore = c.engine().counters().clockSum;
    const int before = c.engine().counters().characterSum;
    for (int k = 0; k < characters; ++k) {
        if (k > 0) {
            const double gap = seconds / (characters - 1);
            if (late) {
                // The ticks due meanwhile come at once, late, and only one of them.
                TimerDriver::stall(gap);
                TimerDriver::advance(0);
            } else {
                TimerDriver::advance(gap);
            }
        }
        press(c, k < wrong ? 7 : k % 2);
    }
    QVERIFY2(qAbs(double(c.engine().counters().clockSum - clockBefore) - seconds) < 1e-4,
             qPrintable(QString::number(c.engine().counters().clockSum - clockBefore)));
    // The clock field shows the time up to the last keystroke.
    const TypingSpeed::MinutesSeconds shown = TypingSpeed::minutesSeconds(c.engine().counters().clockSum);
    QCOMPARE(widgets().timing1->text(), QStringLiteral("Typing duration: %1:%2")
                                                 .arg(shown.mins, 2, 10, QLatin1Char('0'))
                                                 .arg(shown.secs, 2, 10, QLatin1Char('0')));
    QCOMPARE(c.engine().counters().speed, speed);
    QCOMPARE(widgets().speedField->text(), QStringLiteral("%1/%2").arg(speed).arg(speed / 5));
    QVERIFY(!widgets().speedField->isHidden());
    QCOMPARE(c.engine().counters().characterSum - before, characters);
    QCOMPARE(c.engine().counters().characterSpeedSum, characters - 1);
    QCOMPARE(c.engine().counters().brownSum, wrong);
    QCOMPARE(TypingSpeed::accuracyPercent(c.engine().counters().characterSum, c.engine().counters().brownSum), accuracy);
    QVERIFY(c.engine().counters().statistics);
    QCOMPARE(c.engine().counters().stringNum, int16_t(1));
    QVERIFY(!c.engine().clockArmed());
    // The terminator slot: markers below and above it, the thumbs' large "1".
    QVERIFY(widgets().pointerBot->isHidden());
    QVERIFY(!widgets().pointerBotSolid->isHidden() && !widgets().pointerTopSolid->isHidden());
    QCOMPARE(widgets().viewScroll->styledText().styleAt(characters).background, QColor::fromRgbF(1, 1, 1, 1));
    QCOMPARE(button(68)->title(), QString("1"));
    QCOMPARE(button(68)->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE((std::array<int16_t, 3>{68, 69, 53}), c.typingLine().blinkingButtons());
}

void TestTypingController::levelRulesMoveTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("levelInc");   // lines finished at the level before this one
    QTest::addColumn<int>("ruleInc");
    QTest::addColumn<int>("wrong");      // mistakes in this line
    QTest::addColumn<int>("levelAfter");
    // Factory rules: 5 lines, at most 1 mistake, 3 good in a row, down after 10, no least speed.
    QTest::newRow("up") << 5 << 4 << 2 << 1 << 6;
    QTest::newRow("too few lines") << 5 << 3 << 2 << 0 << 5;
    QTest::newRow("bad line resets the run") << 5 << 4 << 2 << 2 << 5;
    QTest::newRow("down") << 5 << 9 << 0 << 2 << 4;
    QTest::newRow("up wins over down") << 5 << 9 << 2 << 0 << 6;
    QTest::newRow("level 1 never goes down") << 1 << 9 << 0 << 2 << 1;
    QTest::newRow("level 30 stays") << 30 << 4 << 2 << 0 << 30;
    QTest::newRow("off: no rules") << 0 << 40 << 0 << 5 << 0;
}

void TestTypingController::levelRulesMoveTheLevel()
{
    QFETCH(int, level);
    QFETCH(int, levelInc);
    QFETCH(int, ruleInc);
    QFETCH(int, wrong);
    QFETCH(int, levelAfter);
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, level == 0 ? 3 : level);
    c.settingsToArrange().level = level;
    PopUp::selectItemWithTag(widgets().levelMenu, level);
    startFixtureLine(c, {0, 1, 0, 1}, "asas");
    c.levelBook().setCounting(levelInc, ruleInc, c.levelBook().incLevel());
    for (int k = 0; k < 4; ++k)
        press(c, k < wrong ? 7 : k % 2);
    QSignalSpy closeSheets(&c, &Controller::nextLineRequested);
    const QString levelSound = c.views().preferences->soundPopUp(SoundSlot::On)->currentText();
    f.newSounds();
    press(c, 49);   // the terminator
    QCOMPARE(c.settings().level, levelAfter);
    QCOMPARE(PopUp::selectedTag(widgets().levelMenu), levelAfter);
    // One request for the next line, through the level change or directly.
    QCOMPARE(closeSheets.count(), 1);
    QCOMPARE(f.newSounds().contains(levelSound), levelAfter != level);
    if (level == 0) {
        QCOMPARE(c.levelBook().levelInc(), levelInc);
        QVERIFY(!c.levelBook().incLevel());
    } else {
        QVERIFY(c.levelBook().incLevel());
        if (levelAfter != level || level == 30)
            QCOMPARE(c.levelBook().levelInc(), 0);
        else
            QCOMPARE(c.levelBook().levelInc(), levelInc + 1);
    }
    // Busy until the next line has slid in; then the next line is typed.
    QVERIFY(programState().busy());
    QVERIFY(!programState().lineBeingTyped());
    QVERIFY(untilTyping(c));
    QCOMPARE(c.engine().keystrokeIndex(), 0u);
    QVERIFY(c.engine().keystrokeCount() > 0);
}

void TestTypingController::linesToTheirEnd()
{
    // Lines of level 5 typed to their end by the engine's own keys: after five
    // good lines the level goes up; at level 6 ten bad lines bring it down.
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1, 2, 3}, 5);
    programState().chooseTypingPriority(0);
    c.lineStart().startNextLine();
    QVERIFY(untilTyping(c));
    QList<int> levels;
    auto typeLine = [&c](bool good) {
        const QList<int32_t> keys = c.typingLine().renderedLine().keys;
        for (int k = 0; k < keys.size(); ++k) {
            TimerDriver::advance(0.2);
            const int code = std::abs(keys[k]);
            press(c, !good && k < 3 ? (code == 7 ? 8 : 7) : ((code & 0x1FF) | (code & 0x200)));
        }
        QCOMPARE(c.engine().keystrokeIndex(), c.engine().keystrokeCount());
        press(c, 49);
        QVERIFY(untilTyping(c));
    };
    for (int line = 0; line < 5; ++line) {
        typeLine(true);
        levels.append(c.settings().level);
    }
    QCOMPARE(levels, (QList<int>{5, 5, 5, 5, 6}));
    levels.clear();
    for (int line = 0; line < 10; ++line) {
        typeLine(false);
        levels.append(c.settings().level);
    }
    QCOMPARE(levels, (QList<int>{6, 6, 6, 6, 6, 6, 6, 6, 6, 5}));
    QCOMPARE(c.engine().counters().stringNum, int16_t(15));
    QVERIFY(c.engine().counters().clockSum > 0);
}

void TestTypingController::wrongTerminatorBlinksAndRestores()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    c.settingsToArrange().stringTerminator = 1;   // Return
    c.settingsToArrange().drawerDown = false;
    startFixtureLine(c, {0, 1}, "as");
    press(c, 0);
    press(c, 1);
    QCOMPARE(button(54)->title(), QString("5"));
    QCOMPARE(button(41)->title(), QString());
    const QPoint bot = widgets().pointerBotSolid->pos(), top = widgets().pointerTopSolid->pos();
    f.newSounds();
    press(c, 49);   // Space where Return is expected
    QCOMPARE(c.engine().counters().mistakeSum, 1);
    QCOMPARE(soundLetters(c, f.newSounds()), QString("e"));
    QCOMPARE(c.engine().keystrokeIndex(), c.engine().keystrokeCount());
    for (int b : {54, 64, 65})
        QVERIFY2(!button(b)->isEnabled(), qPrintable(QString::number(b)));
    QCOMPARE(widgets().pointerBotSolid->y(), bot.y() + 2);
    QCOMPARE(widgets().pointerTopSolid->y(), top.y() - 2);
    QCOMPARE(widgets().pointerBotSolid->palette().color(QPalette::WindowText), QColor::fromRgbF(1, 0.5f, 0, 1));
    TimerDriver::advance(0.1001);
    for (int b : {54, 64, 65})
        QVERIFY(button(b)->isEnabled());
    QCOMPARE(widgets().pointerBotSolid->pos(), bot);
    QCOMPARE(widgets().pointerTopSolid->pos(), top);
    QCOMPARE(widgets().pointerBotSolid->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // Two wrong keys within 0.1 s: the second ends the first blink, one restore follows.
    press(c, 49);
    TimerDriver::advance(0.05);
    press(c, 48);
    QCOMPARE(c.engine().counters().mistakeSum, 3);
    QVERIFY(!button(54)->isEnabled());
    QCOMPARE(widgets().pointerBotSolid->y(), bot.y() + 2);
    TimerDriver::advance(0.1001);
    QVERIFY(button(54)->isEnabled());
    QCOMPARE(widgets().pointerBotSolid->pos(), bot);

    // The right terminator: the hint goes back, mistakeSum is 0.
    press(c, 36);
    QCOMPARE(c.engine().counters().mistakeSum, 0);
    QCOMPARE(button(54)->title(), QString());
    QCOMPARE(button(41)->title(), QString("5"));
    QVERIFY(widgets().pointerBotSolid->isHidden());
}

void TestTypingController::blinkRestoresOnlyWhatItDisabled()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    c.settingsToArrange().drawerDown = false;
    startFixtureLine(c, {0}, "a");
    press(c, 0);
    // The space bar was disabled by someone else before the blink.
    button(53)->setEnabled(false);
    press(c, 36);
    QVERIFY(!button(68)->isEnabled() && !button(69)->isEnabled());
    TimerDriver::advance(0.1001);
    QVERIFY(button(68)->isEnabled() && button(69)->isEnabled());
    QVERIFY(!button(53)->isEnabled());
    // The expected keys changed before the restore (blinkButton names others):
    // the restore still enables the buttons the blink disabled.
    press(c, 36);
    c.typingLine().setBlinkingButtons({3, 36, 36});
    TimerDriver::advance(0.1001);
    QVERIFY(button(68)->isEnabled() && button(69)->isEnabled());
}

void TestTypingController::drawerRuleAtTheLineEnd()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    c.settingsToArrange().drawerDown = true;
    widgets().drawer->hide();
    startFixtureLine(c, {0}, "a");
    press(c, 0);
    QSignalSpy clicks(widgets().drawerButton, &QPushButton::clicked);
    f.newSounds();
    press(c, 36);
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(soundLetters(c, f.newSounds()), QString("e"));
    TimerDriver::advance(0.1001);
    press(c, 36);   // the second wrong key in a row: the drawer opens with its own sound, no end sound
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(soundLetters(c, f.newSounds()), QString("d"));
}

void TestTypingController::changedTerminatorMovesTheHint()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    startFixtureLine(c, {1}, "s");
    press(c, 1);
    QCOMPARE(button(68)->title(), QString("1"));
    QCOMPARE(button(68)->titleSize(), KeyboardGeometry::largeTitleSize);
    c.lineTerminator().changeStringTerminator(LineTerminator::Key::Tab);
    QCOMPARE(button(55)->title(), QString("5"));
    QCOMPARE(button(0)->title(), QString());
    QCOMPARE(button(68)->titleSize(), KeyboardGeometry::smallTitleSize);
    QCOMPARE((std::array<int16_t, 3>{55, 36, 36}), c.typingLine().blinkingButtons());
    press(c, 48);
    QCOMPARE(button(55)->title(), QString());
    QCOMPARE(button(0)->title(), QString("5"));
}

// ---- the housekeeping tick -------------------------------------------------------------------------------

void TestTypingController::tickCountsTheClock()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    c.housekeeping().setInterval(0.5f);
    startFixtureLine(c, {0, 1, 0}, "asa");
    const float start = c.engine().counters().clockSum;
    // "Timing ready": the ticks show the clock but add nothing.
    TimerDriver::advance(2.01);
    QCOMPARE(c.engine().counters().clockSum, start);
    QCOMPARE(widgets().timing2->text(), QString("Timing ready"));
    press(c, 0);
    QCOMPARE(widgets().timing2->text(), QString("Timing started"));
    // Six ticks: the clock stands at the last of them.
    TimerDriver::advance(3.2);
    const float ticked = c.engine().counters().clockSum - start;
    QVERIFY2(ticked > 2.69f && ticked <= 3.2f, qPrintable(QString::number(ticked)));
    QCOMPARE(widgets().timing1->text(), QStringLiteral("Typing duration: 00:0%1").arg(int(ticked)));
    press(c, 1);
    press(c, 0);
    QCOMPARE(widgets().timing2->text(), QString("Timing paused"));
    QCOMPARE(c.engine().counters().clockSum, start + 3.2f);   // up to the last keystroke
    QCOMPARE(widgets().timing1->text(), QString("Typing duration: 00:03"));
    TimerDriver::advance(5);
    QCOMPARE(c.engine().counters().clockSum, start + 3.2f);
    // 125.9 s show 02:05.
    c.typingLine().takeRenderedLine(makeLine({0, 1}, "as"));
    c.typingSession().startTypingLine();
    press(c, 0);
    c.engine().editCounters().clockSum = 125.4f;
    c.housekeeping().tick();
    QCOMPARE(c.typingLine().clock().mins, int16_t(2));
    QCOMPARE(c.typingLine().clock().secs, int16_t(5));
    QCOMPARE(widgets().timing1->text(), QString("Typing duration: 02:05"));
}

void TestTypingController::tickBeatsTheMetronome()
{
    ControllerFixture f;
    Controller &c = *f.c;
    widgets().metronomeStepper->setValue(40);
    Matrix::setEnabled(widgets().metronome, true);
    c.housekeeping().setBeat(3, 3, true);
    QList<int> cells;
    for (int t = 0; t < 7; ++t) {
        c.housekeeping().tick();
        cells.append(Matrix::selectedTag(widgets().metronome));
    }
    // The first tick beats at once, then every third tick.
    QCOMPARE(cells, (QList<int>{0, 0, 0, 1, 1, 1, 0}));
    // The sound needs the main window to be the active one.
    QCOMPARE(soundLetters(c, f.newSounds()).count(u'm'), widgets().window->isActiveWindow() ? 3 : 0);
    // Metronome off: no beat.
    widgets().metronomeStepper->setValue(0);
    c.housekeeping().tick();
    QCOMPARE(Matrix::selectedTag(widgets().metronome), 0);
}

// At rest with a line open the housekeeping tick repaints nothing whose look
// stays: no label of the clock or its status, no key, no control.  The
// metronome's beat display is drawn at its beats alone, and a running clock
// when the time it shows changes (once a second, not at every tick).
void TestTypingController::tickRepaintsOnlyWhatChanges_data()
{
    QTest::addColumn<int>("frequency");   // the metronome's, 0: off
    QTest::addColumn<bool>("clockRuns");  // a key typed first
    QTest::newRow("metronome off") << 0 << false;
    QTest::newRow("metronome at 40") << 40 << false;
    QTest::newRow("metronome off, the clock running") << 0 << true;
}

void TestTypingController::tickRepaintsOnlyWhatChanges()
{
    QFETCH(int, frequency);
    QFETCH(bool, clockRuns);
    ControllerFixture f("us", KeyboardType::ansi, {{"MetronomeFrequence", frequency}});
    Controller &c = *f.c;
    widgets().window->show();
    widgets().drawer->open();
    c.lineStart().startNextLine();
    QVERIFY(untilTyping(c));
    f.settle();
    QVERIFY(QTest::qWaitForWindowExposed(widgets().window));
    QVERIFY(c.housekeeping().isTicking());
    QCOMPARE(c.housekeeping().interval(), 0.5f);
    QCOMPARE(Matrix::isEnabled(widgets().metronome), frequency != 0);
    if (clockRuns) {
        press(c, std::abs(c.typingLine().renderedLine().keys.value(0)));
        QCOMPARE(widgets().timing2->text(), QString("Timing started"));
    }
    // Whatever the line's start left to draw is drawn.
    for (int k = 0; k < 3; ++k) {
        TimerDriver::advance(0.01);
        QApplication::processEvents();
    }

    PaintCounter counter;
    QList<QWidget *> watched{widgets().window, widgets().drawer};
    watched += widgets().window->findChildren<QWidget *>();
    watched += widgets().drawer->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(watched))
        w->installEventFilter(&counter);
    QWidget *beats[] = {widgets().metronome->button(0), widgets().metronome->button(1)};
    QVERIFY(beats[0] && beats[1]);
    QStringList shownTimes{widgets().timing1->text()};
    int flips = 0;
    int beatShown = Matrix::selectedTag(widgets().metronome);
    // Eight ticks, each followed by what Qt draws after it.
    for (int tick = 0; tick < 8; ++tick) {
        TimerDriver::advance(0.5 * 1.0001);
        QApplication::processEvents();
        if (shownTimes.last() != widgets().timing1->text())
            shownTimes.append(widgets().timing1->text());
        if (Matrix::selectedTag(widgets().metronome) != beatShown) {
            beatShown = Matrix::selectedTag(widgets().metronome);
            ++flips;
        }
    }
    QCOMPARE(flips > 0, frequency != 0);
    QCOMPARE(shownTimes.size() > 1, clockRuns);

    // The widgets under a beat cell or the clock are drawn with it where the
    // cell lets them show through.
    const auto holds = [](QWidget *w, QWidget *inner) { return w == inner || w->isAncestorOf(inner); };
    for (QWidget *w : std::as_const(watched)) {
        const int paints = counter.paints.value(w);
        if (holds(w, beats[0]) || holds(w, beats[1])) {
            if (w == beats[0] || w == beats[1])
                QVERIFY2(paints <= flips, qPrintable(QStringLiteral("a beat cell drawn %1 times at %2 beats").arg(paints).arg(flips)));
            else if (!clockRuns)
                QVERIFY2(paints <= flips, qPrintable(QStringLiteral("%1 drawn %2 times at %3 beats").arg(w->objectName()).arg(paints).arg(flips)));
            continue;
        }
        if (holds(w, widgets().timing1)) {
            QVERIFY2(paints <= int(shownTimes.size()) - 1 + (holds(w, beats[0]) ? flips : 0),
                     qPrintable(QStringLiteral("%1 drawn %2 times for %3 times shown")
                                    .arg(w->objectName()).arg(paints).arg(shownTimes.size() - 1)));
            continue;
        }
        QVERIFY2(paints == 0, qPrintable(QStringLiteral("%1 (%2) drawn %3 times at rest")
                                              .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                                              .arg(paints)));
    }
}

void TestTypingController::tickWatchesTheLayoutAndTheClipboard()
{
    ControllerFixture f;
    Controller &c = *f.c;
    programState().endQuietBusySpell();
    widgets().switchBox->hide();
    c.housekeeping().tick();
    QVERIFY(widgets().switchBox->isHidden());
    // The keyboard was built for another layout: the switch box offers this one.
    const QString built = c.keyboardLayout().currentName();
    c.keyboardLayout().setCurrentName("Another");
    c.housekeeping().tick();
    QVERIFY(!widgets().switchBox->isHidden());
    QCOMPARE(widgets().alternativeLayout->text(), built);
    QCOMPARE(c.keyboardLayout().offeredName(), built);
    c.keyboardLayout().setCurrentName(built);
    c.housekeeping().tick();
    QVERIFY(widgets().switchBox->isHidden());
    // Busy: nothing is watched.
    c.keyboardLayout().setCurrentName("Another");
    programState().beginQuietBusySpell();
    c.housekeeping().tick();
    QVERIFY(widgets().switchBox->isHidden());
    programState().endQuietBusySpell();
    // The source-text view plays the sound its pop-up shows now, without a
    // tick: a sound chosen a moment ago too.
    PopUp::selectItemWithTag(c.views().preferences->soundPopUp(SoundSlot::Wrong), 5);
    f.newSounds();
    QTest::keyClick(widgets().findTextView, Qt::Key_A);
    QVERIFY(f.newSounds().contains(c.views().preferences->soundPopUp(SoundSlot::Wrong)->currentText()));
    // The clipboard: the command to practise it follows the clipboard's
    // change signal, and the tick never reads the (perhaps huge) text itself.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString(100000, 'x'));
    QVERIFY(c.housekeeping().clipboardHasText());
    c.housekeeping().tick();
    QVERIFY(c.toolbar().clipboardHoldsText());
    QVERIFY(widgets().menuPasteboard->isEnabled());
    c.housekeeping().clipboardChanged(false);   // what the tick goes by, whatever the clipboard holds
    c.housekeeping().tick();
    QVERIFY(!widgets().menuPasteboard->isEnabled());
    clipboard->setText("more");
    c.housekeeping().tick();
    QVERIFY(widgets().menuPasteboard->isEnabled());
    clipboard->clear();
    QVERIFY(!c.housekeeping().clipboardHasText());
    c.housekeeping().tick();
    QVERIFY(!c.toolbar().clipboardHoldsText());
    QVERIFY(!widgets().menuPasteboard->isEnabled());
    programState().beginQuietBusySpell();
}

void TestTypingController::restartClearsTheStatistics()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    startFixtureLine(c, {0, 1}, "as");
    press(c, 7);
    QCOMPARE(c.engine().keyStatistics().misKey[0][0], 1);
    programState().beginQuietBusySpell();
    c.visualKeyboards().restart();
    QCOMPARE(c.engine().keyStatistics().misKey[0][0], 0);
    QCOMPARE(c.engine().keyStatistics().misKey[0][0], 0);
    QCOMPARE(c.engine().keyStatistics().stati[0], 0);
}

void TestTypingController::abandonedLineCountsNoTime()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {0, 1}, 3);
    c.housekeeping().setInterval(0.5f);
    startFixtureLine(c, {0, 1, 0}, "asa");
    press(c, 0);
    TimerDriver::advance(2.01);
    QVERIFY(c.engine().counters().clockSum > 1.5f);
    c.typingSession().abandonTypingLine();
    QCOMPARE(c.engine().counters().clockSum, 0.0f);
    QVERIFY(!c.engine().clockArmed());
    TimerDriver::advance(2.01);
    QCOMPARE(c.engine().counters().clockSum, 0.0f);
}

KLAVOLO_TEST_MAIN(TestTypingController)
} // namespace tst_typingcontroller
#include "tst_typingcontroller.moc"

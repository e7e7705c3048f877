// The typing engine driven with hand-built lines and a fake layout: the
// judgement of the three priorities (colours, cursor, statistics, sounds,
// the cursor waiting under Quality, the Delete erase under Accuracy),
// dead keys and lost characters, the line's speed from a fake clock, the
// counters, the line end with its terminator, and the summary figures.
#include <QtTest>

#include "tests/support/TypingLines.h"

#include "engine/TypingEngine.h"
#include "engine/TypingSpeed.h"
#include "keyboard/LayoutMap.h"
#include "tests/support/TestMain.h"

namespace tst_typingengine {

namespace {

// A translation from a table; every call is recorded.
struct FakeLayout {
    QHash<QPair<int, unsigned>, KeyTranslation> table;
    QList<QPair<int, unsigned>> calls;

    void set(int key, unsigned state, const QString &text, bool dead = false)
    {
        table.insert({key, state}, KeyTranslation{text, dead, false});
    }
    KeyTranslate function()
    {
        return [this](int key, unsigned state, uint32_t) {
            calls.append({key, state});
            return table.value({key, state});
        };
    }
};

// The fixture layout: a few keys of a US-like layout.
void fillLayout(FakeLayout &f)
{
    f.set(0, 0, "a");
    f.set(0, 2, "A");
    f.set(0, 4, "A");                          // Caps Lock
    f.set(0, 8, QStringLiteral("\u00e5"));     // å
    f.set(0, 10, QStringLiteral("\u00c5"));    // Å
    f.set(0, 16, QStringLiteral("\u0001"));    // Control
    f.set(1, 0, "s");
    f.set(1, 2, "S");
    f.set(2, 0, "d");
    f.set(3, 0, "f");
    f.set(5, 8, QStringLiteral("\U0001D11E"));   // two UTF-16 units
    f.set(7, 0, "x");
    f.set(9, 0, "");                           // types nothing
    f.set(10, 0, QStringLiteral("\u00a5"));    // the yen key as key 10 ...
    f.set(93, 0, QStringLiteral("\u00a5"));    // ... and as the JIS key code
    f.set(12, 0, "q");
    f.set(12, 8, "a");                         // a second key for "a"
    f.set(14, 0, "e");
    f.set(39, 0, QStringLiteral("\u00b4"), true);   // dead acute
    f.set(49, 0, " ");
}

QString states(const StyledText &t)
{
    QString out;
    for (int k = 0; k < t.length(); ++k)
        out += stateOf(t.styleAt(k));
    return out;
}

QString eventLetters(const QList<TypingEvent> &events)
{
    QString out;
    for (TypingEvent e : events) {
        switch (e) {
        case TypingEvent::ClockStarted: out += u'C'; break;
        case TypingEvent::RightSound: out += u'R'; break;
        case TypingEvent::WrongSound: out += u'W'; break;
        case TypingEvent::WrongKeyBlink: out += u'B'; break;
        case TypingEvent::LabelReset: out += u'L'; break;
        case TypingEvent::KeyGuidance: out += u'G'; break;
        case TypingEvent::LineComplete: out += u'E'; break;
        case TypingEvent::CloseDrawer: out += u'c'; break;
        case TypingEvent::EndSound: out += u'e'; break;
        case TypingEvent::EndSoundRestarted: out += u'x'; break;
        case TypingEvent::OpenDrawer: out += u'o'; break;
        case TypingEvent::TerminatorBlink: out += u'b'; break;
        case TypingEvent::RightTerminator: out += u'T'; break;
        case TypingEvent::DeleteHint: out += u'D'; break;
        case TypingEvent::EraseStroke: out += u'X'; break;
        }
    }
    return out;
}

// A typed key: key code | classic modifiers (Shift 0x200, Caps Lock 0x400,
// Option 0x800, Control 0x1000).
KeyPress press(int typed) { return KeyPress::make(typed & 0xFF, uint32_t(typed) & ~0xFFu); }

TypingSettings quantity()
{
    TypingSettings s;
    s.accuracy = 0;
    return s;
}

struct Fixture {
    FakeLayout fake;
    TypingEngine engine;
    double now = 0;   // the typing clock, in seconds, moved by hand
    Fixture(uint32_t keyboardType = KeyboardType::iso)
    {
        fillLayout(fake);
        engine.setLayout(fake.function(), nullptr, keyboardType);
        engine.setClock([this] { return now; });
    }
    Fixture(const Fixture &) = delete;
    // Time passes; with `tick` the housekeeping tick comes at its end.
    bool pass(double seconds, bool tick = true)
    {
        now += seconds;
        return tick && engine.tick();
    }
};

}

class TestTypingEngine : public QObject {
    Q_OBJECT
private slots:
    void quantitySequence_data();
    void quantitySequence();
    void prioritySequence_data();
    void prioritySequence();
    void priorityCounters_data();
    void priorityCounters();
    void priorityChange_data();
    void priorityChange();
    void statistics_data();
    void statistics();
    void colourAlternation();
    void soundsWithMetronomeAndSoundsOff();
    void lineEndDrawerAndSound_data();
    void lineEndDrawerAndSound();
    void lineSpeed_data();
    void lineSpeed();
    void lineSpeedIsTheLinesOwnTime();
    void clockRunsOnlyWhileTyping();
    void abandonedLineGivesBackItsTime();
    void countersAre32Bit();
    void lineOf150KeystrokesAndTerminators();
    void terminatorSettingOutOfRange();
    void cursorMovesByRecordedRange();
    void otherPriorities();
    void afterKeyHook();
    void zeroWidthLookup();
    void summaryFigures_data();
    void summaryFigures();
    void fold();
};

// ---- judgement, colours, cursor and events ---------------------------------------------

void TestTypingEngine::quantitySequence_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("keyboardType");
    QTest::addColumn<QList<int>>("typed");
    // After each keystroke: "keystrokeIndex textIndex brownString states events".
    QTest::addColumn<QStringList>("steps");

    const uint iso = KeyboardType::iso;
    QTest::newRow("right keys") << QList<int>{0, 1, 2} << "asd" << iso << QList<int>{0, 1, 2}
                                << QStringList{"1 1 0 rn. CRLG", "2 2 0 rrn RLG", "3 3 0 rrr LEe"};
    QTest::newRow("wrong key moves on") << QList<int>{0, 1, 2} << "asd" << iso << QList<int>{7, 1, 2}
                                        << QStringList{"1 1 1 wn. CWLG", "2 2 1 wrn RLG", "3 3 1 wrr LEe"};
    QTest::newRow("wrong last key is silent") << QList<int>{0, 1, 2} << "asd" << iso << QList<int>{0, 1, 7}
                                              << QStringList{"1 1 0 rn. CRLG", "2 2 0 rrn RLG", "3 3 1 rrw LEe"};
    QTest::newRow("Shift key") << QList<int>{0x200, 0} << "Aa" << iso << QList<int>{0x200, 0}
                               << QStringList{"1 1 0 rn CRLG", "2 2 0 rr LEe"};
    QTest::newRow("Option key is marked magenta")
        << QList<int>{0, 0x800, 1} << QStringLiteral("a\u00e5s") << iso << QList<int>{0, 0x800, 1}
        << QStringList{"1 1 0 rm. CRLG", "2 2 0 rrn RLG", "3 3 0 rrr LEe"};
    QTest::newRow("dead key right") << QList<int>{0, -39, 14, 1} << QStringLiteral("a\u00e9s") << iso
                                    << QList<int>{0, 39, 14, 1}
                                    << QStringList{"1 1 0 ry. CRLG", "2 1 0 rg. RLG", "3 2 0 rrn RLG",
                                                   "4 3 0 rrr LEe"};
    QTest::newRow("dead key wrong skips the base key")
        << QList<int>{0, -39, 14, 1} << QStringLiteral("a\u00e9s") << iso << QList<int>{0, 7, 1}
        << QStringList{"1 1 0 ry. CRLG", "3 2 1 rwn WLG", "4 3 1 rwr LEe"};
    QTest::newRow("dead key right, base key wrong")
        << QList<int>{0, -39, 14, 1} << QStringLiteral("a\u00e9s") << iso << QList<int>{0, 39, 7, 1}
        << QStringList{"1 1 0 ry. CRLG", "2 1 0 rg. RLG", "3 2 1 rwn WLG", "4 3 1 rwr LEe"};
    QTest::newRow("lost character takes any key") << QList<int>{0, 49, 1} << "a#s" << iso << QList<int>{0, 7, 1}
                                                  << QStringList{"1 1 0 rl. CRLG", "2 2 0 rRn RLG", "3 3 0 rRr LEe"};
    QTest::newRow("lost character takes Control") << QList<int>{0, 49, 1} << "a#s" << iso
                                                  << QList<int>{0, 0x1000 | 0, 1}
                                                  << QStringList{"1 1 0 rl. CRLG", "2 2 0 rRn RLG", "3 3 0 rRr LEe"};
    QTest::newRow("Caps Lock: capital right and underlined, small wrong")
        << QList<int>{0x200, 0} << "Aa" << iso << QList<int>{0x400, 0x400}
        << QStringList{"1 1 0 Rn CRLG", "2 2 1 Rw LEe"};
    QTest::newRow("right character from another key is underlined")
        << QList<int>{0, 1} << "as" << iso << QList<int>{0x800 | 12, 1} << QStringList{"1 1 0 Rn CRLG", "2 2 0 Rr LEe"};
    QTest::newRow("Control held is wrong") << QList<int>{0, 1} << "as" << iso << QList<int>{0x1000, 1}
                                           << QStringList{"1 1 1 wn CWLG", "2 2 1 wr LEe"};
    QTest::newRow("character of two units")
        << QList<int>{0, 0x805, 1} << QStringLiteral("a\U0001D11Es") << iso << QList<int>{0, 0x805, 1}
        << QStringList{"1 1 0 rmm. CRLG", "2 3 0 rrrn RLG", "3 4 0 rrrr LEe"};
    QTest::newRow("JIS yen key stands for key 10") << QList<int>{10, 1} << QStringLiteral("\u00a5s")
                                                   << uint(KeyboardType::jis) << QList<int>{93, 1}
                                                   << QStringList{"1 1 0 rn CRLG", "2 2 0 rr LEe"};
    QTest::newRow("yen key code elsewhere is another key") << QList<int>{10, 1} << QStringLiteral("\u00a5s") << iso
                                                           << QList<int>{93, 1}
                                                           << QStringList{"1 1 0 Rn CRLG", "2 2 0 Rr LEe"};
}

void TestTypingEngine::quantitySequence()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(uint, keyboardType);
    QFETCH(QList<int>, typed);
    QFETCH(QStringList, steps);

    Fixture f(keyboardType);
    f.engine.startLine(makeLine(keys, text));
    QCOMPARE(typed.size(), steps.size());
    for (int k = 0; k < typed.size(); ++k) {
        const KeystrokeResult r = f.engine.enterKeystroke(press(typed[k]), quantity());
        const QStringList want = steps[k].split(u' ');
        const QString got = QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(f.engine.keystrokeIndex())
                                .arg(f.engine.textIndex())
                                .arg(f.engine.counters().brownString)
                                .arg(states(f.engine.line().string), eventLetters(r.events));
        QCOMPARE(got, steps[k]);
        QCOMPARE(r.kind, KeystrokeResult::Kind::Judged);
        QCOMPARE(int(r.keystrokeIndex), want[0].toInt());
        QCOMPARE(int(r.textIndex), want[1].toInt());
        // Every restyled stretch is reported with the style the line now has.
        for (const StyledRange &c : r.changes)
            for (int u = c.start; u < c.start + c.length; ++u)
                QCOMPARE(f.engine.line().string.styleAt(u), c.style);
    }
    QVERIFY(f.engine.atLineEnd());
    QCOMPARE(f.engine.line().string.text, text);   // the judgement changes no character
}

// ---- per-key statistics ------------------------------------------------------------------

void TestTypingEngine::statistics_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typed");           // the first keystroke
    QTest::addColumn<int>("weight");          // stati entry preset to `preset` (-1: none)
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("weightAfter");
    QTest::addColumn<int>("row");             // the sumKey / misKey cell that counts (-1: none)
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("right");

    QTest::newRow("plain right") << QList<int>{0, 1} << "as" << 0 << 0 << 2 << 1 << 0 << 0 << true;
    QTest::newRow("plain right keeps 0") << QList<int>{0, 1} << "as" << 0 << 0 << 0 << 0 << 0 << 0 << true;
    QTest::newRow("plain wrong") << QList<int>{0, 1} << "as" << 7 << 0 << 4 << 7 << 0 << 0 << false;
    QTest::newRow("Shift right") << QList<int>{0x201, 0} << "Sa" << 0x201 << 52 << 1 << 0 << 2 << 1 << true;
    QTest::newRow("Shift wrong") << QList<int>{0x201, 0} << "Sa" << 1 << 52 << 1 << 4 << 2 << 1 << false;
    QTest::newRow("Option right") << QList<int>{0x800, 1} << QStringLiteral("\u00e5s") << 0x800 << -1 << 0 << 0 << 1
                                  << 0 << true;
    QTest::newRow("Option wrong") << QList<int>{0x800, 1} << QStringLiteral("\u00e5s") << 0 << -1 << 0 << 0 << 1 << 0
                                  << false;
    QTest::newRow("Shift and Option right") << QList<int>{0xA00, 1} << QStringLiteral("\u00c5s") << 0xA00 << -1 << 0
                                            << 0 << 3 << 0 << true;
    QTest::newRow("dead key wrong counts its key") << QList<int>{-39, 14, 1} << QStringLiteral("\u00e9s") << 7 << 39
                                                   << 0 << 3 << 0 << 39 << false;
    QTest::newRow("dead key right counts its key") << QList<int>{-39, 14, 1} << QStringLiteral("\u00e9s") << 39
                                                   << 39 << 5 << 4 << 0 << 39 << true;
    QTest::newRow("lost character counts nowhere") << QList<int>{49, 1} << "#s" << 7 << 49 << 2 << 2 << -1 << 0
                                                   << true;
}

void TestTypingEngine::statistics()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(int, typed);
    QFETCH(int, weight);
    QFETCH(int, preset);
    QFETCH(int, weightAfter);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, right);

    Fixture f;
    RenderedLine line = makeLine(keys, text);
    f.engine.startLine(line);
    if (keys.first() == 49) {   // the lost character opens the line: marked red on white, as the renderer does
        TextStyle s = line.string.styleAt(0);
        s.background = QColor(255, 255, 255);
        s.foreground = QColor(255, 0, 0);
        line.string.setStyle(0, 1, s);
        f.engine.startLine(line);
    }
    if (weight >= 0)
        f.engine.editKeyStatistics().stati[size_t(weight)] = preset;
    const KeystrokeResult r = f.engine.enterKeystroke(press(typed), quantity());
    QCOMPARE(r.right, right);

    const KeyStatistics &s = f.engine.keyStatistics();
    int statiTotal = 0, sumTotal = 0, misTotal = 0;
    for (int k = 0; k < KeyStatistics::weightCount; ++k)
        statiTotal += s.stati[size_t(k)];
    for (int rr = 0; rr < 4; ++rr)
        for (int c = 0; c < 51; ++c) {
            sumTotal += s.sumKey[size_t(rr)][size_t(c)];
            misTotal += s.misKey[size_t(rr)][size_t(c)];
        }
    if (weight >= 0)
        QCOMPARE(s.stati[size_t(weight)], weightAfter);
    QCOMPARE(statiTotal, weight >= 0 ? weightAfter : 0);
    if (row < 0) {
        QCOMPARE(sumTotal + misTotal, 0);
        return;
    }
    QCOMPARE((right ? s.sumKey : s.misKey)[size_t(row)][size_t(column)], 1);
    QCOMPARE(sumTotal, right ? 1 : 0);
    QCOMPARE(misTotal, right ? 0 : 1);
}

void TestTypingEngine::colourAlternation()
{
    // While colourPhase is set a judgement's text colour is blended with 0.001 of
    // another colour, so that neighbouring typed characters differ.
    Fixture f;
    f.engine.startLine(makeLine({0, 1, 2}, "asd"), false, false, true);
    f.engine.enterKeystroke(press(0), quantity());
    f.engine.enterKeystroke(press(1), quantity());
    QVERIFY(f.engine.colourPhase());   // flipped once per advanced keystroke
    const QColor first = f.engine.line().string.styleAt(0).foreground;
    const QColor second = f.engine.line().string.styleAt(1).foreground;
    QVERIFY(first != second);
    QCOMPARE(second, QColor::fromRgbF(0, 0, 0));
    QVERIFY(first != QColor::fromRgbF(0, 0, 0));
    QVERIFY(same(first, QColor(0, 0, 0)));
}

// ---- sounds and drawer ---------------------------------------------------------------------

void TestTypingEngine::soundsWithMetronomeAndSoundsOff()
{
    Fixture f;
    TypingSettings s = quantity();
    s.metronomeRunning = true;
    f.engine.startLine(makeLine({0, 1, 2}, "asd"));
    QCOMPARE(eventLetters(f.engine.enterKeystroke(press(0), s).events), QStringLiteral("CLG"));   // right: silent
    QCOMPARE(eventLetters(f.engine.enterKeystroke(press(7), s).events), QStringLiteral("WLG"));   // wrong still sounds
    s.localSoundOn = false;
    s.metronomeRunning = false;
    f.engine.startLine(makeLine({0, 1, 2}, "asd"));
    QCOMPARE(eventLetters(f.engine.enterKeystroke(press(0), s).events), QStringLiteral("CLG"));
    QCOMPARE(eventLetters(f.engine.enterKeystroke(press(7), s).events), QStringLiteral("LG"));
    QCOMPARE(eventLetters(f.engine.enterKeystroke(press(2), s).events), QStringLiteral("LE"));    // no end sound either
}

void TestTypingEngine::lineEndDrawerAndSound_data()
{
    QTest::addColumn<bool>("drawerClose");
    QTest::addColumn<bool>("drawerOpen");
    QTest::addColumn<bool>("mistake");
    QTest::addColumn<QString>("events");   // of the last keystroke
    QTest::newRow("faultless, DrawerClose, open: the drawer closes silently") << true << true << false << "LEc";
    QTest::newRow("one mistake: end sound") << true << true << true << "LEe";
    QTest::newRow("drawer already closed: end sound") << true << false << false << "LEe";
    QTest::newRow("DrawerClose off: end sound") << false << true << false << "LEe";
}

void TestTypingEngine::lineEndDrawerAndSound()
{
    QFETCH(bool, drawerClose);
    QFETCH(bool, drawerOpen);
    QFETCH(bool, mistake);
    QFETCH(QString, events);
    Fixture f;
    TypingSettings s = quantity();
    s.theDrawerClose = drawerClose;
    s.drawerOpen = drawerOpen;
    f.engine.startLine(makeLine({0, 1}, "as"));
    f.engine.enterKeystroke(press(mistake ? 7 : 0), s);
    const KeystrokeResult r = f.engine.enterKeystroke(press(1), s);
    QCOMPARE(eventLetters(r.events), events);
    QVERIFY(r.lineComplete);
}

// ---- speed and counters ----------------------------------------------------------------------

void TestTypingEngine::lineSpeed_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds");   // on the typing clock, from the first keystroke to the last
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("words");

    QList<int> keys31;
    QString text31;
    for (int k = 0; k < 31; ++k) {
        keys31.append(k % 2);
        text31 += k % 2 ? u's' : u'a';
    }
    // The time passes evenly between the keystrokes.
    QTest::newRow("31 characters in 15 s") << keys31 << text31 << 15.0 << 31 << 120 << 24;
    QTest::newRow("truncated") << QList<int>{0, 1, 0, 1} << "asas" << 6.75 << 4 << 26 << 5;
    QTest::newRow("capped at 999") << keys31 << text31 << 0.9375 << 31 << 999 << 199;
    QTest::newRow("one character: 0") << QList<int>{0} << "a" << 0.0 << 1 << 0 << 0;
    QTest::newRow("no time: 0") << QList<int>{0, 1} << "as" << 0.0 << 2 << 0 << 0;
    QTest::newRow("dead key and base count once") << QList<int>{0, -39, 14, 1} << QStringLiteral("a\u00e9s") << 1.5
                                                  << 3 << 80 << 16;
}

// The line's time is the typing clock's from its first keystroke to its
// last, whether the housekeeping ticks came between the keystrokes or not at
// all (a machine too busy to tick loses no time).
void TestTypingEngine::lineSpeed()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(double, seconds);
    QFETCH(int, characters);
    QFETCH(int, speed);
    QFETCH(int, words);

    for (const bool ticks : {true, false}) {
        Fixture f;
        f.engine.editCounters().characterSum = 10;
        f.engine.editCounters().characterSpeedSum = 9;
        f.engine.editCounters().clockSum = 30;   // the lines before
        f.engine.startLine(makeLine(keys, text));
        QVERIFY(!f.pass(4));   // "Timing ready": no time yet
        KeystrokeResult r;
        for (int k = 0; k < keys.size(); ++k) {
            r = f.engine.enterKeystroke(press(std::abs(keys[k])), quantity());
            if (k + 1 < keys.size())
                f.pass(seconds / double(keys.size() - 1), ticks);
        }
        QVERIFY(!f.pass(4));   // "Timing paused"
        QVERIFY(r.lineComplete);
        QCOMPARE(f.engine.counters().clockSum, float(30 + seconds));
        QCOMPARE(r.completion.lineCharacters, characters);
        QCOMPARE(float(r.completion.seconds), float(seconds));
        QCOMPARE(r.completion.speed, speed);
        QCOMPARE(r.completion.words, words);
        QCOMPARE(f.engine.counters().speed, speed);
        QCOMPARE(f.engine.counters().characterSum, 10 + characters);
        QCOMPARE(f.engine.counters().characterSpeedSum, 9 + characters - 1);
        QCOMPARE(f.engine.counters().stringNum, 1);
        QVERIFY(f.engine.counters().statistics);
    }
}

void TestTypingEngine::lineSpeedIsTheLinesOwnTime()
{
    // The second line's speed divides by its own time, not by clockSum, which
    // still holds the first line's time.
    Fixture f;
    const QList<int> keys{0, 1, 0, 1, 0, 1};
    for (double lineSeconds : {10.0, 5.0}) {
        f.engine.startLine(makeLine(keys, "asasas"));
        f.pass(7);   // a pause between the lines counts nowhere
        KeystrokeResult r;
        for (int k = 0; k < keys.size(); ++k) {
            r = f.engine.enterKeystroke(press(keys[k]), quantity());
            if (k + 1 < keys.size())
                f.pass(lineSeconds / (keys.size() - 1));
        }
        QCOMPARE(r.completion.speed, int(60 * 5 / lineSeconds));
    }
    QCOMPARE(f.engine.counters().clockSum, 15.0f);
    QCOMPARE(f.engine.counters().speed, 60);
    QCOMPARE(f.engine.counters().exerciseSummary().averageSpeed, 40);   // 60 × 10 / 15
}

void TestTypingEngine::clockRunsOnlyWhileTyping()
{
    Fixture f;
    f.engine.startLine(makeLine({0, 1}, "as"));
    QVERIFY(f.engine.clockArmed());
    QVERIFY(!f.pass(0.5));   // "Timing ready": armed, not started
    f.engine.enterKeystroke(press(0), quantity());
    QVERIFY(f.engine.clockRunning());
    QVERIFY(f.pass(0.5));
    QCOMPARE(f.engine.counters().clockSum, 0.5f);
    f.pass(0.25, false);
    f.engine.enterKeystroke(press(1), quantity());
    QVERIFY(!f.engine.clockRunning());   // "Timing paused"
    QVERIFY(!f.pass(0.5));
    QCOMPARE(f.engine.counters().clockSum, 0.75f);   // up to the last keystroke, not to the last tick
}

void TestTypingEngine::abandonedLineGivesBackItsTime()
{
    Fixture f;
    f.engine.editCounters().clockSum = 10;
    f.engine.startLine(makeLine({0, 1, 2}, "asd"));
    f.engine.enterKeystroke(press(0), quantity());
    f.pass(2.5);
    QCOMPARE(f.engine.counters().clockSum, 12.5f);
    f.engine.abandonLine();
    QCOMPARE(f.engine.counters().clockSum, 10.0f);   // earlier lines keep their time
    QVERIFY(!f.engine.clockArmed());
    f.engine.editCounters().clockSum = 11;
    f.engine.abandonLine();                        // nothing armed: nothing changes
    QCOMPARE(f.engine.counters().clockSum, 11.0f);

    // After a summary's fold the line's start is 0, and the line's time
    // before the fold went with it.
    f.engine.startLine(makeLine({0, 1, 2}, "asd"));
    f.engine.enterKeystroke(press(0), quantity());
    f.pass(1);
    f.engine.editCounters().fold(true);
    f.pass(1);
    QCOMPARE(f.engine.counters().clockSum, 1.0f);
    f.engine.abandonLine();
    QCOMPARE(f.engine.counters().clockSum, 0.0f);
    QCOMPARE(f.engine.counters().clockSumTot, 12.0f);
}

void TestTypingEngine::countersAre32Bit()
{
    Fixture f;
    f.engine.editCounters().characterSum = 32766;
    f.engine.editCounters().characterSpeedSum = 32766;
    f.engine.editCounters().brownSum = 32767;
    f.engine.editKeyStatistics().stati[0] = 32767;
    f.engine.startLine(makeLine({0, 1, 2}, "asd"));
    for (int k : {7, 7, 7})
        f.engine.enterKeystroke(press(k), quantity());
    QCOMPARE(f.engine.counters().characterSum, 32769);
    QCOMPARE(f.engine.counters().characterSpeedSum, 32768);
    QCOMPARE(f.engine.counters().brownSum, 32770);
    QCOMPARE(f.engine.keyStatistics().stati[0], 32770);
}

// ---- line end ------------------------------------------------------------------------------------

void TestTypingEngine::lineOf150KeystrokesAndTerminators()
{
    Fixture f;
    QList<int> keys;
    QString text;
    for (int k = 0; k < 150; ++k) {
        keys.append(k % 2);
        text += k % 2 ? u's' : u'a';
    }
    f.engine.startLine(makeLine(keys, text));
    TypingSettings s = quantity();
    s.returnTerminator = 1;
    s.drawerOpen = false;
    KeystrokeResult r;
    for (int k = 0; k < 150; ++k)
        r = f.engine.enterKeystroke(press(keys[k]), s);
    QVERIFY(r.lineComplete);
    QCOMPARE(f.engine.keystrokeIndex(), 150u);
    QCOMPARE(f.engine.textIndex(), 150u);

    // At the line end no key is translated: there is no keys[150] to read.
    const qsizetype calls = f.fake.calls.size();
    r = f.engine.enterKeystroke(press(49), s);   // Space where Return closes the line
    QCOMPARE(r.kind, KeystrokeResult::Kind::WrongTerminator);
    QCOMPARE(eventLetters(r.events), QStringLiteral("xb"));
    QCOMPARE(f.engine.counters().mistakeSum, 1);
    r = f.engine.enterKeystroke(press(0), s);    // second in a row, drawer closed: it opens, silently
    QCOMPARE(eventLetters(r.events), QStringLiteral("ob"));
    QCOMPARE(f.engine.counters().mistakeSum, 2);
    s.drawerOpen = true;
    r = f.engine.enterKeystroke(press(48), s);   // the drawer is open by now
    QCOMPARE(eventLetters(r.events), QStringLiteral("xb"));
    QCOMPARE(f.engine.keystrokeIndex(), 150u);
    QCOMPARE(f.engine.counters().characterSum, 150);   // wrong terminators change no line counter
    r = f.engine.enterKeystroke(press(0x200 | 36), s);      // Return, with Shift held
    QCOMPARE(r.kind, KeystrokeResult::Kind::RightTerminator);
    QCOMPARE(eventLetters(r.events), QStringLiteral("T"));
    QCOMPARE(f.engine.counters().mistakeSum, 0);
    QCOMPARE(f.fake.calls.size(), calls);
    QCOMPARE(f.engine.keystrokeIndex(), 150u);
}

void TestTypingEngine::terminatorSettingOutOfRange()
{
    Fixture f;
    TypingSettings s = quantity();
    s.returnTerminator = 7;
    f.engine.startLine(makeLine({0}, "a"));
    const KeystrokeResult done = f.engine.enterKeystroke(press(0), s);
    QCOMPARE(done.completion.blinkButton, (std::array<int16_t, 3>{68, 69, 53}));
    QCOMPARE(f.engine.enterKeystroke(press(36), s).kind, KeystrokeResult::Kind::WrongTerminator);
    QCOMPARE(f.engine.enterKeystroke(press(49), s).kind, KeystrokeResult::Kind::RightTerminator);
}

// ---- cursor ---------------------------------------------------------------------------------------

void TestTypingEngine::cursorMovesByRecordedRange()
{
    // A key that types nothing: the cursor still moves by its recorded
    // character, not by the length of its (empty) translation.
    Fixture f;
    f.engine.startLine(makeLine({9, 1}, "vs"));
    KeystrokeResult r = f.engine.enterKeystroke(press(9), quantity());
    QCOMPARE(r.values.expectedText, QString());
    QCOMPARE(r.values.expectedLength, 1);
    QCOMPARE(f.engine.textIndex(), 1u);

    // A range that claims more than the line holds: the cursor stops at the end.
    RenderedLine line = makeLine({0, 1}, "as");
    line.ranges[1] = {1, 2};
    f.engine.startLine(line);
    f.engine.enterKeystroke(press(0), quantity());
    r = f.engine.enterKeystroke(press(1), quantity());
    QVERIFY(r.lineComplete);
    QCOMPARE(f.engine.textIndex(), 2u);
    QCOMPARE(states(f.engine.line().string), QStringLiteral("rr"));
}

// ---- priorities, hook and zero-width lookup --------------------------------------------------------

// ---- the Quality and Accuracy priorities ----------------------------------------------------

namespace {

// Settings by letters: "1"/"2" the priority, d the drawer closed (DrawerDown
// is on), m the metronome running, s sounds off.
TypingSettings prioritySettings(const QString &flags)
{
    TypingSettings s;
    s.accuracy = flags.contains(u'2') ? 2 : 1;
    s.drawerOpen = !flags.contains(u'd');
    s.metronomeRunning = flags.contains(u'm');
    s.localSoundOn = !flags.contains(u's');
    return s;
}

// The non-zero statistics: "s<entry>=n" for stati, "m<row>.<key>=n" for
// misKey, "r<row>.<key>=n" for sumKey.
QString statisticsText(const KeyStatistics &k)
{
    QStringList out;
    for (int e = 0; e < KeyStatistics::weightCount; ++e)
        if (k.stati[size_t(e)])
            out << QStringLiteral("s%1=%2").arg(e).arg(k.stati[size_t(e)]);
    for (int r = 0; r < KeyStatistics::rowCount; ++r)
        for (int c = 0; c < KeyStatistics::keyCount; ++c)
            if (k.misKey[size_t(r)][size_t(c)])
                out << QStringLiteral("m%1.%2=%3").arg(r).arg(c).arg(k.misKey[size_t(r)][size_t(c)]);
    for (int r = 0; r < KeyStatistics::rowCount; ++r)
        for (int c = 0; c < KeyStatistics::keyCount; ++c)
            if (k.sumKey[size_t(r)][size_t(c)])
                out << QStringLiteral("r%1.%2=%3").arg(r).arg(c).arg(k.sumKey[size_t(r)][size_t(c)]);
    return out.join(u' ');
}

}

void TestTypingEngine::prioritySequence_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("typed");
    // After each keystroke: "keystrokeIndex textIndex brownString mistakeSum guidedCode states events"
    // (k orange on black, x black on black, o an orange block).
    QTest::addColumn<QStringList>("steps");

    // Quality: the cursor waits for the right key.
    QTest::newRow("Quality right keys") << "1" << QList<int>{0, 1, 2} << "asd" << QList<int>{0, 1, 2}
                                        << QStringList{"1 1 0 0 1 rn. CRLG", "2 2 0 0 2 rrn RLG", "3 3 0 0 2 rrr LEe"};
    QTest::newRow("Quality two wrong, then right")
        << "1" << QList<int>{0, 1, 2} << "asd" << QList<int>{7, 7, 0, 1, 2}
        << QStringList{"0 0 0 1 0 k.. CWBG", "0 0 0 2 0 k.. CWBG", "1 1 1 2 1 wn. CRLG", "2 2 1 2 2 wrn RLG",
                       "3 3 1 2 2 wrr LEe"};
    QTest::newRow("Quality drawer opens at the second wrong key")
        << "1d" << QList<int>{0, 1} << "as" << QList<int>{0, 7, 7, 7, 1}
        << QStringList{"1 1 0 0 1 rn CRLG", "1 1 0 1 1 rk WBG", "1 1 0 2 1 rk WBoG", "1 1 0 3 1 rk WBoG",
                       "2 2 1 3 1 rw LEe"};
    QTest::newRow("Quality space: an orange block, then gray")
        << "1" << QList<int>{0, 49, 1} << "a s" << QList<int>{0, 7, 49, 1}
        << QStringList{"1 1 0 0 49 rn. CRLG", "1 1 0 1 49 ro. WBG", "2 2 1 1 1 rwn RLG", "3 3 1 1 1 rwr LEe"};
    QTest::newRow("Quality wrong last key sounds, right last key does not")
        << "1" << QList<int>{0, 1} << "as" << QList<int>{0, 7, 1}
        << QStringList{"1 1 0 0 1 rn CRLG", "1 1 0 1 1 rk WBG", "2 2 1 1 1 rw LEe"};
    QTest::newRow("Quality Delete is a wrong key") << "1" << QList<int>{0, 1} << "as" << QList<int>{51, 0, 1}
                                                   << QStringList{"0 0 0 1 0 k. CWBG", "1 1 1 1 1 wn CRLG",
                                                                  "2 2 1 1 1 wr LEe"};
    QTest::newRow("Quality wrong dead key is carried to its character")
        << "1" << QList<int>{0, -39, 14, 1} << QStringLiteral("a\u00e9s") << QList<int>{0, 7, 39, 14, 1}
        << QStringList{"1 1 0 0 39 ry. CRLG", "1 1 0 1 39 rk. WBG", "2 1 0 0 14 rk. RLG", "3 2 1 0 1 rwn RLG",
                       "4 3 1 0 1 rwr LEe"};
    QTest::newRow("Quality right dead key, wrong base key")
        << "1" << QList<int>{-39, 14, 1} << QStringLiteral("\u00e9s") << QList<int>{39, 7, 14, 1}
        << QStringList{"1 0 0 0 14 g. CRLG", "1 0 0 1 14 k. WBG", "2 1 1 1 1 wn RLG", "3 2 1 1 1 wr LEe"};
    QTest::newRow("Quality right character from another key after a mistake is underlined")
        << "1" << QList<int>{0, 1} << "as" << QList<int>{7, 0x800 | 12, 1}
        << QStringList{"0 0 0 1 0 k. CWBG", "1 1 1 1 1 Wn CRLG", "2 2 1 1 1 Wr LEe"};
    QTest::newRow("Quality lost character takes any key")
        << "1" << QList<int>{0, 49, 1} << "a#s" << QList<int>{0, 7, 1}
        << QStringList{"1 1 0 0 49 rl. CRLG", "2 2 0 0 1 rRn RLG", "3 3 0 0 1 rRr LEe"};
    QTest::newRow("Quality sounds off")
        << "1s" << QList<int>{0, 1} << "as" << QList<int>{7, 0, 1}
        << QStringList{"0 0 0 1 0 k. CBG", "1 1 1 1 1 wn CLG", "2 2 1 1 1 wr LE"};

    // Accuracy: a wrong key is erased with Delete before the right key counts.
    QTest::newRow("Accuracy wrong, Delete, right")
        << "2" << QList<int>{0, 1, 2} << "asd" << QList<int>{7, 51, 0, 1, 2}
        << QStringList{"0 0 0 1 51 x.. CWDBG", "0 0 0 0 0 k.. CRXG", "1 1 1 0 1 wn. CRLG", "2 2 1 0 2 wrn RLG",
                       "3 3 1 0 2 wrr LEe"};
    QTest::newRow("Accuracy right key without Delete is wrong, drawer opens")
        << "2d" << QList<int>{0, 1} << "as" << QList<int>{7, 0, 51, 0, 1}
        << QStringList{"0 0 0 1 51 x. CWDBG", "0 0 0 2 51 x. CWoDBG", "0 0 0 0 0 k. CRXG", "1 1 1 0 1 wn CRLG",
                       "2 2 1 0 1 wr LEe"};
    QTest::newRow("Accuracy second Delete is wrong, a third erases")
        << "2" << QList<int>{0, 1} << "as" << QList<int>{7, 51, 51, 51, 0, 1}
        << QStringList{"0 0 0 1 51 x. CWDBG", "0 0 0 0 0 k. CRXG", "0 0 0 1 51 x. CWDBG", "0 0 0 0 0 k. CRXG",
                       "1 1 1 0 1 wn CRLG", "2 2 1 0 1 wr LEe"};
    QTest::newRow("Accuracy Delete without a mistake is wrong")
        << "2" << QList<int>{0, 1} << "as" << QList<int>{0, 51, 51, 1}
        << QStringList{"1 1 0 0 1 rn CRLG", "1 1 0 1 51 rx WDBG", "1 1 0 0 1 rk RXG", "2 2 1 0 1 rw LEe"};
    QTest::newRow("Accuracy space: black, then an orange block")
        << "2" << QList<int>{0, 49, 1} << "a s" << QList<int>{0, 7, 51, 49, 1}
        << QStringList{"1 1 0 0 49 rn. CRLG", "1 1 0 1 51 rx. WDBG", "1 1 0 0 49 ro. RXG", "2 2 1 0 1 rwn RLG",
                       "3 3 1 0 1 rwr LEe"};
    QTest::newRow("Accuracy wrong dead key, Delete, dead key, base key")
        << "2" << QList<int>{0, -39, 14, 1} << QStringLiteral("a\u00e9s") << QList<int>{0, 7, 51, 39, 14, 1}
        << QStringList{"1 1 0 0 39 ry. CRLG", "1 1 0 1 51 rx. WDBG", "1 1 0 0 39 rk. RXG", "2 1 0 0 14 rk. RLG",
                       "3 2 1 0 1 rwn RLG", "4 3 1 0 1 rwr LEe"};
    QTest::newRow("Accuracy lost character takes any key")
        << "2" << QList<int>{0, 49, 1} << "a#s" << QList<int>{0, 7, 1}
        << QStringList{"1 1 0 0 49 rl. CRLG", "2 2 0 0 1 rRn RLG", "3 3 0 0 1 rRr LEe"};
    QTest::newRow("Accuracy erase is silent with the metronome")
        << "2m" << QList<int>{0, 1} << "as" << QList<int>{7, 51, 0, 1}
        << QStringList{"0 0 0 1 51 x. CWDBG", "0 0 0 0 0 k. CXG", "1 1 1 0 1 wn CLG", "2 2 1 0 1 wr LEe"};
}

void TestTypingEngine::prioritySequence()
{
    QFETCH(QString, settings);
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(QList<int>, typed);
    QFETCH(QStringList, steps);

    Fixture f;
    f.engine.startLine(makeLine(keys, text));
    const TypingSettings s = prioritySettings(settings);
    QCOMPARE(typed.size(), steps.size());
    for (int k = 0; k < typed.size(); ++k) {
        const uint32_t before = f.engine.keystrokeIndex();
        const KeystrokeResult r = f.engine.enterKeystroke(press(typed[k]), s);
        const QString got = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                .arg(f.engine.keystrokeIndex())
                                .arg(f.engine.textIndex())
                                .arg(f.engine.counters().brownString)
                                .arg(f.engine.counters().mistakeSum)
                                .arg(r.guidedCode)
                                .arg(states(f.engine.line().string), eventLetters(r.events));
        QCOMPARE(got, steps[k]);
        QCOMPARE(r.kind, KeystrokeResult::Kind::Judged);
        QCOMPARE(r.advanced, f.engine.keystrokeIndex() != before);
        // The cursor waits exactly while a mistake is pending.
        QCOMPARE(r.advanced, !f.engine.mistake());
        for (const StyledRange &c : r.changes)
            for (int u = c.start; u < c.start + c.length; ++u)
                QCOMPARE(f.engine.line().string.styleAt(u), c.style);
    }
    QVERIFY(f.engine.atLineEnd());
    QVERIFY(!f.engine.mistake());
    QVERIFY(!f.engine.brown());
    QCOMPARE(f.engine.counters().brownSum, f.engine.counters().brownString);
    QCOMPARE(f.engine.line().string.text, text);
}

void TestTypingEngine::priorityCounters_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("typed");
    QTest::addColumn<QString>("statistics");

    // stati +3 once per mistyped position, misKey +1 per wrong keystroke.
    QTest::newRow("Quality three wrong, then right")
        << "1" << QList<int>{0, 1} << "as" << QList<int>{7, 7, 7, 0, 1} << "s0=3 m0.0=3 r0.0=1 r0.1=1";
    QTest::newRow("Quality Shift key") << "1" << QList<int>{0x201, 0} << "Sa" << QList<int>{1, 0x201, 0}
                                       << "s52=3 m2.1=1 r0.0=1 r2.1=1";
    QTest::newRow("Quality Option key has no weight")
        << "1" << QList<int>{0x800, 1} << QStringLiteral("\u00e5s") << QList<int>{0, 0x800, 1} << "m1.0=1 r0.1=1 r1.0=1";
    QTest::newRow("Quality dead key counts against the dead key")
        << "1" << QList<int>{-39, 14, 1} << QStringLiteral("\u00e9s") << QList<int>{7, 39, 14, 1}
        << "s39=3 m0.39=1 r0.1=1 r0.14=1 r0.39=1";
    QTest::newRow("Quality carried mistake, wrong base key")
        << "1" << QList<int>{-39, 14, 1} << QStringLiteral("\u00e9s") << QList<int>{7, 39, 7, 14, 1}
        << "s14=3 s39=3 m0.14=1 m0.39=1 r0.1=1 r0.14=1 r0.39=1";
    QTest::newRow("Quality lost character counts nowhere") << "1" << QList<int>{0, 49} << "a#" << QList<int>{0, 7}
                                                           << "r0.0=1";
    QTest::newRow("Accuracy wrong, wrong, Delete, right")
        << "2" << QList<int>{0, 1} << "as" << QList<int>{7, 0, 51, 0, 1} << "s0=3 m0.0=2 r0.0=1 r0.1=1";
    QTest::newRow("Accuracy Delete, Delete, Delete")
        << "2" << QList<int>{0, 1} << "as" << QList<int>{7, 51, 51, 51, 0, 1} << "s0=3 m0.0=2 r0.0=1 r0.1=1";
    QTest::newRow("Accuracy dead key") << "2" << QList<int>{-39, 14, 1} << QStringLiteral("\u00e9s")
                                       << QList<int>{7, 51, 39, 14, 1} << "s39=3 m0.39=1 r0.1=1 r0.14=1 r0.39=1";
}

void TestTypingEngine::priorityCounters()
{
    QFETCH(QString, settings);
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(QList<int>, typed);
    QFETCH(QString, statistics);

    Fixture f;
    RenderedLine line = makeLine(keys, text);
    f.engine.startLine(line);
    const TypingSettings s = prioritySettings(settings);
    for (int k : typed)
        f.engine.enterKeystroke(press(k), s);
    QVERIFY(f.engine.atLineEnd());
    QCOMPARE(statisticsText(f.engine.keyStatistics()), statistics);
    // One mistyped character per line here, or none.
    QCOMPARE(f.engine.counters().brownString, statistics.contains(u'm') ? 1 : 0);
}

void TestTypingEngine::priorityChange_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    // Key codes, and "=p" for a change to priority p.
    QTest::addColumn<QStringList>("typed");
    // After each: "keystrokeIndex textIndex brownString mistakeSum states" (k orange on black,
    // x black on black, n the character to type, g a dead-key stroke typed right).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("statistics");

    QTest::newRow("Quality wrong, right under Quantity, Quality")
        << 1 << QList<int>{0, 1, 2} << "asd" << QStringList{"7", "=0", "0", "=1", "1", "2"}
        << QStringList{"0 0 0 1 k..", "0 0 0 0 n..", "1 1 0 0 rn.", "1 1 0 0 rn.", "2 2 0 0 rrn", "3 3 0 0 rrr"}
        << "s0=2 m0.0=1 r0.0=1 r0.1=1 r0.2=1";
    QTest::newRow("Quality wrong, then Accuracy: the right key is right")
        << 2 << QList<int>{1, 0, 2} << "sad" << QStringList{"7", "51", "1", "=1", "7", "=2", "0", "2"}
        << QStringList{"0 0 0 1 x..", "0 0 0 0 k..", "1 1 1 0 wn.", "1 1 1 0 wn.", "1 1 1 1 wk.", "1 1 1 0 wn.",
                       "2 2 1 0 wrn", "3 3 1 0 wrr"}
        << "s0=2 s1=3 m0.0=1 m0.1=1 r0.0=1 r0.1=1 r0.2=1";
    QTest::newRow("Accuracy wrong, then Quality: the hidden character shows")
        << 2 << QList<int>{0, 1} << "as" << QStringList{"7", "=1", "0", "1"}
        << QStringList{"0 0 0 1 x.", "0 0 0 0 n.", "1 1 0 0 rn", "2 2 0 0 rr"} << "s0=2 m0.0=1 r0.0=1 r0.1=1";
    QTest::newRow("Accuracy wrong, wrong under Quantity, Quality")
        << 2 << QList<int>{0, 1, 2} << "asd" << QStringList{"7", "=0", "7", "=1", "1", "2"}
        << QStringList{"0 0 0 1 x..", "0 0 0 0 n..", "1 1 1 0 wn.", "1 1 1 0 wn.", "2 2 1 0 wrn", "3 3 1 0 wrr"}
        << "s0=6 m0.0=2 r0.1=1 r0.2=1";
    QTest::newRow("Quality carried mistake, then Accuracy: the base key is right")
        << 1 << QList<int>{-39, 14, 1} << QStringLiteral("\u00e9s") << QStringList{"7", "39", "=2", "14", "1"}
        << QStringList{"0 0 0 1 k.", "1 0 0 0 k.", "1 0 0 0 g.", "2 1 0 0 rn", "3 2 0 0 rr"}
        << "s39=3 m0.39=1 r0.1=1 r0.14=1 r0.39=1";
    QTest::newRow("a corrected Quality mistake leaves no count for Accuracy")
        << 1 << QList<int>{0, 2, 1} << "ads" << QStringList{"7", "0", "=2", "51", "51", "2", "1"}
        << QStringList{"0 0 0 1 k..", "1 1 1 1 wn.", "1 1 1 0 wn.", "1 1 1 1 wx.", "1 1 1 0 wk.", "2 2 2 0 wwn",
                       "3 3 2 0 wwr"}
        << "s0=3 s2=3 m0.0=1 m0.2=1 r0.0=1 r0.1=1 r0.2=1";
}

// A change of priority in the middle of a line forgets the mistake pending at
// the current character: the new priority judges it afresh.
void TestTypingEngine::priorityChange()
{
    QFETCH(int, priority);
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, steps);
    QFETCH(QString, statistics);

    Fixture f;
    f.engine.startLine(makeLine(keys, text));
    TypingSettings s = prioritySettings(QString::number(priority));
    s.accuracy = priority;
    QCOMPARE(typed.size(), steps.size());
    for (int k = 0; k < typed.size(); ++k) {
        if (typed[k].startsWith(u'=')) {
            s.accuracy = typed[k].mid(1).toInt();
            const StyledText before = f.engine.line().string;
            const QList<StyledRange> changes = f.engine.priorityChanged();
            QVERIFY(!f.engine.mistake() && !f.engine.brown());
            // The changes name every character whose style changed.
            for (int u = 0; u < before.length(); ++u) {
                bool named = false;
                for (const StyledRange &c : changes)
                    named = named || (u >= c.start && u < c.start + c.length);
                QCOMPARE(named, !(before.styleAt(u) == f.engine.line().string.styleAt(u)));
            }
        } else {
            f.engine.enterKeystroke(press(typed[k].toInt()), s);
        }
        const QString got = QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(f.engine.keystrokeIndex())
                                .arg(f.engine.textIndex())
                                .arg(f.engine.counters().brownString)
                                .arg(f.engine.counters().mistakeSum)
                                .arg(states(f.engine.line().string));
        QCOMPARE(got, steps[k]);
    }
    QVERIFY(f.engine.atLineEnd());
    QCOMPARE(f.engine.counters().brownSum, f.engine.counters().brownString);
    QCOMPARE(statisticsText(f.engine.keyStatistics()), statistics);
}

void TestTypingEngine::otherPriorities()
{
    Fixture f;
    f.engine.startLine(makeLine({0, 1}, "as"));
    TypingSettings s;
    // A value that names no priority judges nothing, and the cursor moves on.
    s.accuracy = 5;
    const KeystrokeResult r = f.engine.enterKeystroke(press(7), s);
    QCOMPARE(r.kind, KeystrokeResult::Kind::Judged);
    QVERIFY(r.advanced);
    QVERIFY(r.changes.isEmpty());
    QCOMPARE(f.engine.counters().brownString, 0);
    QCOMPARE(f.engine.keyStatistics().misKey[0][0], 0);
    QCOMPARE(f.engine.keystrokeIndex(), 1u);
}

void TestTypingEngine::afterKeyHook()
{
    Fixture f;
    QList<AfterKeyStep> steps;
    QList<bool> textLine;
    f.engine.setAfterKeyHook([&](AfterKeyStep step, AfterKeyContext &c) {
        steps.append(step);
        textLine.append(c.textLine);
        QCOMPARE(c.keystrokeIndex, 0u);
    });
    f.engine.startLine(makeLine({0, 1}, "as"), true, false);
    f.engine.enterKeystroke(press(7), quantity());
    QCOMPARE(steps, (QList<AfterKeyStep>{AfterKeyStep::InsertedSpaces, AfterKeyStep::ZeroWidthMarking,
                                         AfterKeyStep::SpaceRemoval, AfterKeyStep::InsertedSpaceBackground,
                                         AfterKeyStep::SaraAmMarking}));
    QCOMPARE(textLine, QList<bool>(5, true));

    // Not after a dead-key stroke.
    steps.clear();
    f.engine.startLine(makeLine({-39, 14, 1}, QStringLiteral("\u00e9s")));
    f.engine.enterKeystroke(press(39), quantity());
    QVERIFY(steps.isEmpty());
}

void TestTypingEngine::zeroWidthLookup()
{
    FakeLayout fake;
    fillLayout(fake);
    fake.set(33, 0, QStringLiteral("\u0301"));   // combining acute
    fake.set(94, 0, QStringLiteral("\u0302"));   // the JIS underscore key: combining circumflex
    for (uint32_t type : {KeyboardType::iso, KeyboardType::jis}) {
        LayoutMap map;
        map.rebuild(fake.function(), type);
        TypingEngine engine;
        engine.setLayout(fake.function(), &map, type);
        QVERIFY(engine.isZeroWidthCharacter(QChar(0x0301)));
        QVERIFY(!engine.isZeroWidthCharacter(QChar(u'a')));
        QVERIFY(!engine.isZeroWidthCharacter(QChar(0x00b4)));   // the dead key's own accent
        QCOMPARE(engine.isZeroWidthCharacter(QChar(0x0302)), type == KeyboardType::jis);
    }
}

// ---- summary figures ---------------------------------------------------------------------------

void TestTypingEngine::summaryFigures_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<int>("timed");
    QTest::addColumn<float>("clock");
    QTest::addColumn<QList<int>>("figures");   // accuracy, mins, secs, average, words, effective, words

    QTest::newRow("worked example") << 250 << 5 << 245 << 75.5f << QList<int>{98, 1, 15, 194, 38, 190, 38};
    QTest::newRow("no clock time") << 250 << 5 << 245 << 0.0f << QList<int>{98, 0, 0, 0, 0, 0, 0};
    QTest::newRow("faultless") << 100 << 0 << 99 << 60.0f << QList<int>{100, 1, 0, 99, 19, 99, 19};
    QTest::newRow("all wrong") << 1 << 1 << 0 << 3.0f << QList<int>{0, 0, 3, 0, 0, 0, 0};
    QTest::newRow("no characters") << 0 << 0 << 0 << 3.0f << QList<int>{0, 0, 3, 0, 0, 0, 0};
    QTest::newRow("59.9 seconds") << 10 << 0 << 9 << 59.9f << QList<int>{100, 0, 59, 9, 1, 9, 1};
    QTest::newRow("120 seconds") << 10 << 0 << 8 << 120.0f << QList<int>{100, 2, 0, 4, 0, 4, 0};
    // Capped at 999 as a line's speed is; the effective speed is a share of the capped one.
    QTest::newRow("1170 capped") << 40 << 0 << 39 << 2.0f << QList<int>{100, 0, 2, 999, 199, 999, 199};
    QTest::newRow("1170 capped, 4 wrong") << 40 << 4 << 39 << 2.0f << QList<int>{90, 0, 2, 999, 199, 899, 179};
}

void TestTypingEngine::summaryFigures()
{
    QFETCH(int, characters);
    QFETCH(int, mistakes);
    QFETCH(int, timed);
    QFETCH(float, clock);
    QFETCH(QList<int>, figures);
    const TypingSpeed::Summary s = TypingSpeed::summary(characters, mistakes, timed, clock);
    QCOMPARE((QList<int>{s.accuracy, s.duration.mins, s.duration.secs, s.averageSpeed, s.averageWords,
                         s.effectiveSpeed, s.effectiveWords}),
             figures);
}

void TestTypingEngine::fold()
{
    ExerciseCounters c;
    c.characterSum = 250;
    c.characterSpeedSum = 245;
    c.brownSum = 5;
    c.brownString = 2;
    c.mistakeSum = 1;
    c.clockSum = 75.5f;
    c.statistics = true;
    c.characterSumTot = 1;
    c.clockSumTot = 0.5f;
    c.fold(false);
    QCOMPARE(c.characterSumTot, 251);
    QCOMPARE(c.characterSpeedSumTot, 245);
    QCOMPARE(c.brownSumTot, 5);
    QCOMPARE(c.clockSumTot, 76.0f);
    QCOMPARE(c.characterSum, 0);
    QCOMPARE(c.clockSum, 0.0f);
    QCOMPARE(c.mistakeSum, 0);
    QCOMPARE(c.brownString, 2);
    QVERIFY(!c.statistics);
    c.fold(true);
    QCOMPARE(c.brownString, 0);
    QCOMPARE(c.characterSumTot, 251);
}

KLAVOLO_TEST_GUILESS_MAIN(TestTypingEngine)
} // namespace tst_typingengine
#include "tst_typingengine.moc"

// The housekeeping timer's rest between beats: while nothing but the
// metronome's beat would change, the timer wakes only at the beats, and the
// beats, the ticks after a wake and the count of ticks towards the next beat
// are those of a timer that ticks at every period.  Everything runs on the
// manual clock: each run is compared with a run that never rests.

#include "tests/support/ControllerFixture.h"
#include "app/typing/Housekeeping.h"
#include "app/typing/LineStart.h"

#include "engine/Metronome.h"
#include "widgets/Controls.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "tests/support/TestMain.h"

namespace tst_housekeepingrest {

namespace {

// What a run of the housekeeping timer did.
struct Run {
    QList<double> beats;          // when the beat display turned
    QList<double> ticks;          // when a tick ran
    QList<int> countsAtWakes;     // the ticks counted towards the next beat, right after each wake
    QList<bool> restingAtWakes;   // whether the timer rested just before each wake
    int rests = 0;
};

// The metronome runs at `frequency` from a line's start; at each time of
// `wakes` (in periods of the timer) something happens: an event for a
// window, or, every other time, a change of the clipboard told.  With
// `mayRest` false the timer ticks at every period, as it did before it
// could rest.
Run run(int frequency, bool mayRest, const QList<double> &wakes, double seconds)
{
    ControllerFixture f;
    Controller &c = *f.c;
    Housekeeping &housekeeping = c.housekeeping();
    if (!startLevelLine(c))
        return {};
    // No layout to look at: the watch is told of nothing it has to look for.
    c.keyboardLayout().setService(nullptr);
    c.settingsToArrange().metronomeFrequency = frequency;
    widgets().metronomeStepper->setValue(frequency);
    widgets().metronomeInput->setValue(frequency);
    Matrix::setEnabled(widgets().metronome, frequency != 0);
    housekeeping.beatAt(frequency);
    housekeeping.setRestCheck([mayRest] { return mayRest; });

    Run r;
    // Times count from the timer's start.
    const double start = TimerDriver::now();
    QObject::connect(widgets().metronome, &QButtonGroup::idToggled, [&r, start](int, bool checked) {
        if (checked)
            r.beats << TimerDriver::now() - start;
    });
    QObject::connect(&housekeeping, &Housekeeping::clockRunRequested,
                     [&r, start] { r.ticks << TimerDriver::now() - start; });

    const double period = double(housekeeping.interval());
    housekeeping.start();
    double now = 0;
    for (int k = 0; k < wakes.size(); ++k) {
        const double at = wakes[k] * period;
        TimerDriver::advance(at - now);
        now = at;
        r.restingAtWakes << housekeeping.isResting();
        if (k % 2 == 0) {
            QEvent happening(QEvent::User);
            QCoreApplication::sendEvent(widgets().metronomeInput, &happening);
        } else {
            housekeeping.clipboardChanged(housekeeping.clipboardHasText());
        }
        r.countsAtWakes << housekeeping.ticksCounted();
    }
    TimerDriver::advance(seconds - now);
    r.rests = housekeeping.rests();
    housekeeping.stop();
    return r;
}

bool sameTimes(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (int k = 0; k < a.size(); ++k)
        if (std::abs(a[k] - b[k]) > 1e-6)
            return false;
    return true;
}

QString times(const QList<double> &list)
{
    QStringList shown;
    for (double t : list)
        shown << QString::number(t, 'f', 4);
    return shown.join(QLatin1Char(' '));
}

}

class TestHousekeepingRest : public QObject {
    Q_OBJECT
private slots:
    void beatsAndCountsAsWithoutRest_data();
    void beatsAndCountsAsWithoutRest();
    void whatKeepsEveryTick_data();
    void whatKeepsEveryTick();
};

void TestHousekeepingRest::beatsAndCountsAsWithoutRest_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("ticksPerBeat");
    QTest::addColumn<QList<double>>("wakes");   // in periods of the timer

    // Wakes between ticks, right on a tick, just before a beat and on a beat.
    const QList<double> wakes{1.3, 4.0, 7.6, 8.99, 12.0, 13.5};
    for (const int frequency : {0, 40, 59, 60, 119, 120, 200})
        QTest::addRow("%d beats a minute", frequency)
            << frequency << int(frequency == 0 ? 3 : metronomeTiming(frequency).ticksPerBeat) << wakes;
    QTest::addRow("40, woken twice in one beat") << 40 << 3 << QList<double>{3.2, 3.4, 4.5, 4.7};
    QTest::addRow("60, no wake") << 60 << 2 << QList<double>{};
}

void TestHousekeepingRest::beatsAndCountsAsWithoutRest()
{
    QFETCH(int, frequency);
    QFETCH(int, ticksPerBeat);
    QFETCH(QList<double>, wakes);
    const double seconds = 12.0;
    const Run plain = run(frequency, false, wakes, seconds);
    const Run rested = run(frequency, true, wakes, seconds);
    QVERIFY(!plain.ticks.isEmpty() && !rested.ticks.isEmpty());

    QCOMPARE(plain.rests, 0);
    // The beats fall at the same moments (a running metronome beats at its start).
    QVERIFY2(sameTimes(rested.beats, plain.beats), qPrintable(times(rested.beats) + " | " + times(plain.beats)));
    QCOMPARE(frequency == 0, plain.beats.isEmpty());
    // After every wake the ticks count as many ticks towards the next beat.
    QCOMPARE(rested.countsAtWakes, plain.countsAtWakes);
    // Every tick that ran fell on a tick of the plain timer ...
    for (double t : rested.ticks)
        QVERIFY2(std::any_of(plain.ticks.begin(), plain.ticks.end(), [t](double p) { return std::abs(p - t) < 1e-6; }),
                 qPrintable(QString::number(t)));
    // ... and from a wake to the beat after it, every tick of the plain timer
    // ran (without beats, the first tick after the wake, which may rest again).
    const double period = frequency == 0 ? 0.5 : double(metronomeTiming(frequency).period);
    for (double wake : wakes) {
        const double from = wake * period + 1e-6;
        auto nextBeat = std::find_if(plain.beats.begin(), plain.beats.end(), [from](double b) { return b > from; });
        const double until = frequency == 0 ? std::floor(wake + 1) * period
                             : nextBeat == plain.beats.end() ? seconds : *nextBeat;
        for (double t : plain.ticks)
            if (t > from && t <= until + 1e-6)
                QVERIFY2(std::any_of(rested.ticks.begin(), rested.ticks.end(),
                                     [t](double p) { return std::abs(p - t) < 1e-6; }),
                         qPrintable(QStringLiteral("tick at %1 after the wake at %2").arg(t).arg(wake * period)));
    }
    // With beats the timer rests only where a beat takes more than one tick;
    // without, after any tick.
    if (ticksPerBeat == 1) {
        QCOMPARE(rested.rests, 0);
        QCOMPARE(rested.ticks.size(), plain.ticks.size());
    } else {
        QVERIFY(rested.rests > 0);
        QVERIFY(rested.restingAtWakes.isEmpty() || rested.restingAtWakes.contains(true));
        QVERIFY2(rested.ticks.size() < plain.ticks.size(),
                 qPrintable(QStringLiteral("%1 ticks, %2 without rest").arg(rested.ticks.size()).arg(plain.ticks.size())));
    }
}

void TestHousekeepingRest::whatKeepsEveryTick_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("nothing") << QString();
    QTest::newRow("the typing clock runs") << QStringLiteral("clock");
    QTest::newRow("the About window is shown") << QStringLiteral("about");
    QTest::newRow("the preferences are shown") << QStringLiteral("preferences");
    QTest::newRow("the layout is only known by looking") << QStringLiteral("layout");
}

// At 40 beats a minute, 6 s make 12 ticks; anything a tick has to do at every
// period keeps them all.
void TestHousekeepingRest::whatKeepsEveryTick()
{
    QFETCH(QString, what);
    ControllerFixture f;
    Controller &c = *f.c;
    Housekeeping &housekeeping = c.housekeeping();
    QVERIFY(startLevelLine(c));
    if (what != QLatin1String("layout"))
        c.keyboardLayout().setService(nullptr);
    c.settingsToArrange().metronomeFrequency = 40;
    widgets().metronomeStepper->setValue(40);
    Matrix::setEnabled(widgets().metronome, true);
    housekeeping.beatAt(40);
    housekeeping.setRestCheck([what] { return what != QLatin1String("clock"); });
    if (what == QLatin1String("about"))
        widgets().theAboutWindow->show();
    if (what == QLatin1String("preferences"))
        widgets().prefsPanel->show();
    int ticks = 0;
    QObject::connect(&housekeeping, &Housekeeping::clockRunRequested, [&ticks] { ++ticks; });
    housekeeping.start();
    TimerDriver::advance(6.0 + 1e-6);
    housekeeping.stop();
    widgets().theAboutWindow->hide();
    widgets().prefsPanel->hide();
    if (what.isEmpty()) {
        QCOMPARE(housekeeping.rests(), 1);
        QCOMPARE(ticks, 4);   // the first tick beats, then one tick a beat
    } else {
        QCOMPARE(housekeeping.rests(), 0);
        QCOMPARE(ticks, 12);
    }
}

KLAVOLO_TEST_MAIN(TestHousekeepingRest)
} // namespace tst_housekeepingrest
#include "tst_housekeepingrest.moc"

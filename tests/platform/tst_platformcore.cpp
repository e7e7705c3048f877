#include <QtTest>

#include "platform/Timer.h"
#include "tests/support/TestMain.h"

namespace tst_platformcore {

class TestPlatformCore : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup() { TimerDriver::setManual(false); }

    void repeatingTimerTellsItsHandlerWhichTimerFired();
    void chainedStagesRunInOrder();
    void nonRepeatingTimerFiresOnce();
};

void TestPlatformCore::repeatingTimerTellsItsHandlerWhichTimerFired()
{
    int ticks = 0;
    QList<Timer *> fired;
    Timer *t = Timer::scheduled(1.0 / 30, [&](Timer *which) {
        fired << which;
        if (++ticks == 30)
            which->invalidate();
    }, true);
    TimerDriver::advance(0.5);
    QCOMPARE(ticks, 15);
    TimerDriver::advance(10);
    QCOMPARE(ticks, 30);
    QVERIFY(std::all_of(fired.begin(), fired.end(), [t](Timer *w) { return w == t; }));
    QCOMPARE(TimerDriver::pendingCount(), 0);
    QVERIFY(qAbs(TimerDriver::now() - 10.5) < 1e-9);
}

void TestPlatformCore::chainedStagesRunInOrder()
{
    // A fade of 3 ticks whose last tick invalidates the timer that fired it and
    // stores the next stage's timer in the same field.
    QPointer<Timer> field;
    QStringList log;
    int step = 0;
    field = Timer::scheduled(0.1, [&](Timer *which) {
        log << QString("fade %1").arg(++step);
        if (step == 3) {
            which->invalidate();
            field = Timer::scheduled(0.5, [&](Timer *second) {
                log << "slide";
                second->invalidate();
            }, true);
        }
    }, true);
    TimerDriver::runUntilIdle();
    QCOMPARE(log, (QStringList{"fade 1", "fade 2", "fade 3", "slide"}));
    QVERIFY(qAbs(TimerDriver::now() - 0.8) < 1e-9);
}

void TestPlatformCore::nonRepeatingTimerFiresOnce()
{
    int count = 0;
    Timer::scheduled(0.1, [&](Timer *) { ++count; }, false);
    TimerDriver::advance(5);
    QCOMPARE(count, 1);
    QCOMPARE(TimerDriver::pendingCount(), 0);
}

KLAVOLO_TEST_GUILESS_MAIN(TestPlatformCore)
} // namespace tst_platformcore
#include "tst_platformcore.moc"

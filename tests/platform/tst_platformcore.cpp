#include <QtTest>

#include "platform/ActionDispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/Timer.h"

// A target for named actions.
class ActionTarget : public QObject {
    Q_OBJECT
public:
    QStringList calls;
    QObject *lastSender = nullptr;
public slots:
    void toggleDrawer(QObject *sender) { calls << "toggleDrawer"; lastSender = sender; }
    void plain() { calls << "plain"; }
};

class TestPlatformCore : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup() { TimerDriver::setManual(false); }

    void notificationsArriveInRegistrationOrderInsideThePost();
    void notificationsOnlyReachTheirName();
    void observersRemovedOrDestroyedGetNothing();
    void observerAddedDuringDeliveryWaitsForTheNextPost();

    void actionsAreSentByName();

    void repeatingTimerTellsItsHandlerWhichTimerFired();
    void chainedStagesRunInOrder();
    void oneShotFiresOnce();
};

void TestPlatformCore::notificationsArriveInRegistrationOrderInsideThePost()
{
    NotificationCenter center;
    QObject a, b, c;
    QStringList log;
    center.addObserver(&b, "closeSheet", [&](const Notification &n) { log << "b:" + n.name; });
    center.addObserver(&a, "closeSheet", [&](const Notification &) { log << "a"; });
    center.addObserver(&c, "closeSheet", [&](const Notification &n) { log << (n.object == &a ? "c:from a" : "c:?"); });
    log << "before";
    center.post("closeSheet", &a);
    log << "after";
    QCOMPARE(log, (QStringList{"before", "b:closeSheet", "a", "c:from a", "after"}));
}

void TestPlatformCore::notificationsOnlyReachTheirName()
{
    NotificationCenter center;
    QObject o;
    int takeKey = 0, selectKey = 0;
    center.addObserver(&o, "takeKey", [&](const Notification &) { ++takeKey; });
    center.addObserver(&o, "selectKey", [&](const Notification &) { ++selectKey; });
    center.post("takeKey");
    center.post("takeKey");
    center.post("nobody listens");
    QCOMPARE(takeKey, 2);
    QCOMPARE(selectKey, 0);
}

void TestPlatformCore::observersRemovedOrDestroyedGetNothing()
{
    NotificationCenter center;
    QObject kept;
    auto *gone = new QObject;
    QObject removed;
    QStringList log;
    center.addObserver(&kept, "n", [&](const Notification &) { log << "kept"; });
    center.addObserver(gone, "n", [&](const Notification &) { log << "gone"; });
    center.addObserver(&removed, "n", [&](const Notification &) { log << "removed"; });
    delete gone;
    center.removeObserver(&removed);
    center.post("n");
    QCOMPARE(log, QStringList{"kept"});
    QCOMPARE(center.observerCount("n"), 1);

    // An observer removed by an earlier handler of the same post is skipped.
    QObject second;
    center.addObserver(&kept, "m", [&](const Notification &) { center.removeObserver(&second); log << "first"; });
    center.addObserver(&second, "m", [&](const Notification &) { log << "second"; });
    center.post("m");
    QCOMPARE(log, (QStringList{"kept", "first"}));
}

void TestPlatformCore::observerAddedDuringDeliveryWaitsForTheNextPost()
{
    NotificationCenter center;
    QObject o;
    int late = 0;
    center.addObserver(&o, "n", [&](const Notification &) {
        center.addObserver(&o, "n", [&](const Notification &) { ++late; });
    });
    center.post("n");
    QCOMPARE(late, 0);
    center.post("n");
    QCOMPARE(late, 1);
}

void TestPlatformCore::actionsAreSentByName()
{
    ActionTarget target;
    QObject sender;
    ActionDispatch::setDefaultTarget(&target);
    QVERIFY(ActionDispatch::sendAction("toggleDrawer:", &sender));
    QCOMPARE(target.lastSender, &sender);
    QVERIFY(ActionDispatch::sendAction("plain:", &target, &sender));
    QVERIFY(!ActionDispatch::sendAction("noSuchAction:", &sender));
    QCOMPARE(target.calls, (QStringList{"toggleDrawer", "plain"}));
    ActionDispatch::setDefaultTarget(nullptr);
    QVERIFY(!ActionDispatch::sendAction("toggleDrawer:", &sender));
}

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

void TestPlatformCore::oneShotFiresOnce()
{
    int count = 0;
    Timer::scheduled(0.1, [&](Timer *) { ++count; }, false);
    TimerDriver::advance(5);
    QCOMPARE(count, 1);
    QCOMPARE(TimerDriver::pendingCount(), 0);
}

QTEST_GUILESS_MAIN(TestPlatformCore)
#include "tst_platformcore.moc"

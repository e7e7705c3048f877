#include <QtTest>

#include "statistics/QuitDecision.h"
#include "tests/support/TestMain.h"

namespace tst_quitdecision {

using QuitDecision::Answer;
using QuitDecision::Request;

} // namespace tst_quitdecision
Q_DECLARE_METATYPE(QuitDecision::Request)
Q_DECLARE_METATYPE(QuitDecision::Answer)
namespace tst_quitdecision {

namespace {

// Request flags by letter: A agreement pending, B busy, E the animation's end
// request, D work done, R restore, P report on, H hidden, O from outside,
// S self-terminated.
Request request(const char *flags)
{
    const QByteArray f(flags);
    Request r;
    r.agreementPending = f.contains('A');
    r.busy = f.contains('B');
    r.animationEnd = f.contains('E');
    r.workDone = f.contains('D');
    r.restoreDefaults = f.contains('R');
    r.reportOn = f.contains('P');
    r.hidden = f.contains('H');
    r.fromOutside = f.contains('O');
    r.selfTerminated = f.contains('S');
    return r;
}

Answer quitOnly()
{
    return Answer{};
}

// After the work: its request marked the orderly quit.
Answer quitAfterTheWork()
{
    Answer a;
    a.markOrderlyQuit = false;
    return a;
}

Answer agreementPending()
{
    Answer a;
    a.clearVersionNumber = true;
    return a;
}

// The work: settings, and with the report the run-log steps (the history only without a restore).
Answer work(QuitDecision::Settings settings, bool report)
{
    Answer a;
    a.settings = settings;
    a.runLogSteps = report;
    a.historyUpdate = report && settings == QuitDecision::Settings::Save;
    return a;
}

Answer animation(Answer a)
{
    a.postAnimated = true;
    a.quitNow = false;
    return a;
}

Answer afterEndSound(Answer a)
{
    a.waitForEndSound = true;
    return a;
}

QString describe(const Answer &a)
{
    return QStringLiteral("version=%1 settings=%2 runLog=%3 history=%4 orderly=%5 animated=%6 wait=%7 now=%8")
        .arg(a.clearVersionNumber).arg(int(a.settings)).arg(a.runLogSteps).arg(a.historyUpdate)
        .arg(a.markOrderlyQuit).arg(a.postAnimated).arg(a.waitForEndSound).arg(a.quitNow);
}

}

class TestQuitDecision : public QObject {
    Q_OBJECT
private slots:
    void answer_data();
    void answer();
    void everyQuitIsMarkedOrderlyOnce();
    void endSoundWait_data();
    void endSoundWait();
    void endSoundIsLookedUpAtEveryCheck();
};

void TestQuitDecision::answer_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<Answer>("expected");

    const Answer save = work(QuitDecision::Settings::Save, false),
                 saveReport = work(QuitDecision::Settings::Save, true);
    const Answer restore = work(QuitDecision::Settings::FactoryRestore, false),
                 restoreReport = work(QuitDecision::Settings::FactoryRestore, true);

    // The agreement panel decides before anything else.
    QTest::newRow("agreement pending") << request("AS") << agreementPending();
    QTest::newRow("agreement pending, busy, restore, report") << request("ABRPS") << agreementPending();
    QTest::newRow("agreement pending, from outside") << request("AOS") << agreementPending();

    // The program's own Quit command: the work, then the closing animation.
    QTest::newRow("Quit command") << request("S") << animation(save);
    QTest::newRow("Quit command, report on") << request("PS") << animation(saveReport);
    QTest::newRow("Quit command after a restore") << request("RPS") << animation(restoreReport);
    QTest::newRow("Quit command while hidden") << request("HPS") << saveReport;

    // The closing animation's end, and anything after the work was done.
    QTest::newRow("animation's last request") << request("BES") << quitOnly();
    QTest::newRow("animation's last request, report, restore") << request("BERPS") << quitOnly();
    QTest::newRow("animation's last request after the work") << request("BEDS") << quitAfterTheWork();
    QTest::newRow("signal during the animation") << request("BDPOS") << quitAfterTheWork();
    QTest::newRow("window closed during the animation") << request("BDS") << quitAfterTheWork();
    QTest::newRow("after the alerts shown before leaving") << request("DPS") << quitAfterTheWork();

    // Busy for another reason (a fade, a scroll-in, a rebuild): saved all the same.
    QTest::newRow("Quit command while busy") << request("BS") << afterEndSound(save);
    QTest::newRow("Quit command while busy, report on") << request("BPS") << afterEndSound(saveReport);
    QTest::newRow("signal while busy") << request("BOS") << save;
    QTest::newRow("window closed while busy, report on") << request("BPOS") << saveReport;
    QTest::newRow("restore while busy") << request("BROS") << restore;

    // Quit paths that leave quitFromOutside set: closing the window, alerts, signals, log-out.
    QTest::newRow("window closed") << request("OS") << save;
    QTest::newRow("window closed, report on") << request("POS") << saveReport;
    QTest::newRow("restore alert's quit") << request("ROS") << restore;
    QTest::newRow("restore alert's quit, report on") << request("RPOS") << restoreReport;
    QTest::newRow("from outside while hidden") << request("HOS") << save;

    // A request that did not pass through the application object.
    QTest::newRow("not self-terminated") << request("P") << afterEndSound(saveReport);
    QTest::newRow("not self-terminated, from outside") << request("O") << save;
}

void TestQuitDecision::answer()
{
    QFETCH(Request, request);
    QFETCH(Answer, expected);
    const Answer got = QuitDecision::decide(request);
    QVERIFY2(got == expected, qPrintable(describe(got) + QStringLiteral("\nexpected ") + describe(expected)));
}

void TestQuitDecision::everyQuitIsMarkedOrderlyOnce()
{
    // Whatever the answer, "ForcedQuit" is cleared: a cancelled request leaves
    // the closing animation running, and a kill during it is no crash.  The
    // request that did the quit-time work has done it: a later one of the same
    // quit (the animation's end, the end of the alerts) does not do it again.
    for (int bits = 0; bits < (1 << 9); ++bits) {
        Request r;
        bool *flags[] = {&r.agreementPending, &r.busy, &r.animationEnd, &r.workDone, &r.restoreDefaults,
                         &r.reportOn, &r.hidden, &r.fromOutside, &r.selfTerminated};
        for (int k = 0; k < 9; ++k)
            *flags[k] = bits & (1 << k);
        const Answer a = QuitDecision::decide(r);
        QCOMPARE(a.markOrderlyQuit, r.agreementPending || !r.workDone);
        QVERIFY(a.quitNow != a.postAnimated);
        QVERIFY(!(a.waitForEndSound && !a.quitNow));
        QVERIFY(!(a.historyUpdate && (r.restoreDefaults || !r.reportOn)));
        QVERIFY(!(a.postAnimated && (r.busy || r.hidden || r.fromOutside)));
    }
}

void TestQuitDecision::endSoundWait_data()
{
    QTest::addColumn<qint64>("soundEndsAt");   // -1: never
    QTest::addColumn<qint64>("waited");

    QTest::newRow("not playing") << qint64(0) << qint64(0);
    QTest::newRow("ends after 250 ms") << qint64(250) << qint64(250);
    QTest::newRow("ends after 2990 ms") << qint64(2990) << qint64(2990);
    QTest::newRow("ends after 5 s: bounded") << qint64(5000) << qint64(3000);
    QTest::newRow("never ends: bounded") << qint64(-1) << qint64(3000);
}

void TestQuitDecision::endSoundWait()
{
    QFETCH(qint64, soundEndsAt);
    QFETCH(qint64, waited);
    qint64 clock = 1000000;
    const qint64 start = clock;
    const qint64 got = QuitDecision::waitWhilePlaying(
        [&] { return soundEndsAt < 0 || clock - start < soundEndsAt; }, [&](int ms) { clock += ms; },
        [&] { return clock; });
    QCOMPARE(got, waited);
    QCOMPARE(clock - start, waited);
}

void TestQuitDecision::endSoundIsLookedUpAtEveryCheck()
{
    // A sleep that overshoots (a busy machine) still ends at the bound.
    qint64 clock = 0;
    int checks = 0;
    const qint64 got = QuitDecision::waitWhilePlaying([&] { ++checks; return true; }, [&](int ms) { clock += ms * 7; },
                                                      [&] { return clock; });
    QVERIFY(got >= 3000 && got < 3070);
    QCOMPARE(checks, 44);   // 43 polls of 70 ms, then the check that finds the bound passed
}

KLAVOLO_TEST_GUILESS_MAIN(TestQuitDecision)
} // namespace tst_quitdecision
#include "tst_quitdecision.moc"

#include <QtTest>

#include "platform/SingleInstance.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <future>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceHandsItsFilesOver();
    void aLockLeftByAnEndedInstanceIsTakenOver();
    void aQuitLongerThanTheWaitIsWaitedFor();
    void aPrimaryThatNeverAnswersIsGivenUp();
    void realProgramHandsOverAndEndsOnSigterm();
    void aStartWhileTheRunningOneQuitsComesUp();
};

// A later start, in a thread of its own while the primary instance's run
// loop answers.
static std::future<SingleInstance::Start> startLater(const QString &key, const QStringList &files, int waitMs)
{
    return std::async(std::launch::async, [=] { return SingleInstance(key).start(files, waitMs); });
}

static bool ready(const std::future<SingleInstance::Start> &later)
{
    return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void TestSingleInstance::secondInstanceHandsItsFilesOver()
{
    const QString key = QStringLiteral("klavolo-test-%1").arg(QCoreApplication::applicationPid());
    auto primary = std::make_unique<SingleInstance>(key);
    QVERIFY(primary->becomePrimary());
    QSignalSpy spy(primary.get(), &SingleInstance::handedOver);

    auto second = startLater(key, {"/home/u/one.rtf", "/home/u/two words.rtf"}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(second), 15000);
    QCOMPARE(second.get(), SingleInstance::Start::HandedOver);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{"/home/u/one.rtf", "/home/u/two words.rtf"}));

    // Without files the hand-over asks the running program to come to the front.
    auto third = startLater(key, {}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(third), 15000);
    QCOMPARE(third.get(), SingleInstance::Start::HandedOver);
    QCOMPARE(spy.count(), 2);
    QVERIFY(spy.at(1).at(0).toStringList().isEmpty());

    // A primary instance that is quitting takes nothing: the later start
    // waits for it to be gone and comes up itself.
    primary->stopListening();
    auto fourth = startLater(key, {"/home/u/three.rtf"}, 5000);
    QTest::qWait(500);
    QVERIFY(!ready(fourth));   // still waiting
    const int taken = spy.count();
    primary.reset();   // the quitting one is gone
    QTRY_VERIFY_WITH_TIMEOUT(ready(fourth), 15000);
    QCOMPARE(fourth.get(), SingleInstance::Start::Primary);
    QCOMPARE(taken, 2);
}

void TestSingleInstance::aLockLeftByAnEndedInstanceIsTakenOver()
{
    const QString key = QStringLiteral("klavolo-test-stale-%1").arg(QCoreApplication::applicationPid());
    {
        SingleInstance first(key);
        QVERIFY(first.becomePrimary());
    }
    SingleInstance next(key);
    QVERIFY(next.becomePrimary());
    // Nobody listens on a key that was never taken.
    SingleInstance lonely(key + "-other");
    QVERIFY(!lonely.handOver({}, 300));
}

// A quitting primary refuses every hand-over at once; the later start waits
// for it for as long as it keeps refusing, not only for the silence allowed
// to a primary that does not answer at all.
void TestSingleInstance::aQuitLongerThanTheWaitIsWaitedFor()
{
    const QString key = QStringLiteral("klavolo-test-long-quit-%1").arg(QCoreApplication::applicationPid());
    auto primary = std::make_unique<SingleInstance>(key);
    QVERIFY(primary->becomePrimary());
    primary->stopListening();
    auto later = startLater(key, {}, 300);
    QTest::qWait(1500);   // five times the silence allowed
    QVERIFY(!ready(later));
    primary.reset();
    QTRY_VERIFY_WITH_TIMEOUT(ready(later), 15000);
    QCOMPARE(later.get(), SingleInstance::Start::Primary);
}

// A primary that takes the connection but never answers (hung) is given up
// after the silence allowed, with a message rather than a wait without end.
void TestSingleInstance::aPrimaryThatNeverAnswersIsGivenUp()
{
    const QString key = QStringLiteral("klavolo-test-hung-%1").arg(QCoreApplication::applicationPid());
    SingleInstance hung(key);
    QVERIFY(hung.acquire());
    QLocalServer deaf;   // accepts, never reads
    QLocalServer::removeServer(hung.socketPath());
    QVERIFY(deaf.listen(hung.socketPath()));
    QElapsedTimer clock;
    clock.start();
    auto later = std::async(std::launch::async, [key] { return SingleInstance(key).start({}, 300, 60000); });
    QTRY_VERIFY_WITH_TIMEOUT(ready(later), 20000);
    QCOMPARE(later.get(), SingleInstance::Start::NoAnswer);
    QVERIFY(clock.elapsed() < 20000);
}

void TestSingleInstance::realProgramHandsOverAndEndsOnSigterm()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    const QString socket = SingleInstance().socketPath();

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(KLAVOLO_BINARY, {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);

    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    second.start(KLAVOLO_BINARY, {home.filePath("lesson.rtf")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();   // SIGTERM
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(socket));
}

void TestSingleInstance::aStartWhileTheRunningOneQuitsComesUp()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    const QString socket = SingleInstance().socketPath();
    // A history of a few thousand sessions keeps the quit busy for a second or
    // two (its table is printed and it is written again): a start in that time
    // used to hand itself to the quitting program and end, and then nothing
    // was running.
    QDir().mkpath(home.filePath("data/Klavolo"));
    QFile history(home.filePath("data/Klavolo/statAccu"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const char *key : {"SessionStarted", "SessionTerminated"}) {
        xml += QByteArray("<key>") + key + "</key>\n<array>\n";
        for (int k = 0; k < 3000; ++k)
            xml += "<string> 2024-03-07 23:50 </string>\n";
        xml += "</array>\n";
    }
    history.write(xml + "</dict>\n</plist>\n");
    history.close();

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(KLAVOLO_BINARY, {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);

    first.terminate();   // SIGTERM: the quit runs, writing the history
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(KLAVOLO_BINARY, {});
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);

    // The second start waited for the first to be gone and came up.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 20000);
    QTest::qWait(500);
    QCOMPARE(second.state(), QProcess::Running);
    second.terminate();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

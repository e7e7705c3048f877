#include <QtTest>

#include "platform/SingleInstance.h"

#include <QProcess>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceHandsItsFilesOver();
    void aLockLeftByAnEndedInstanceIsTakenOver();
    void realProgramHandsOverAndEndsOnSigterm();
};

void TestSingleInstance::secondInstanceHandsItsFilesOver()
{
    const QString key = QStringLiteral("klavolo-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance primary(key);
    QVERIFY(primary.becomePrimary());
    QSignalSpy spy(&primary, &SingleInstance::handedOver);

    SingleInstance second(key);
    QVERIFY(!second.acquire());
    QVERIFY(second.handOver({"/home/u/one.rtf", "/home/u/two words.rtf"}));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{"/home/u/one.rtf", "/home/u/two words.rtf"}));

    // Without files the hand-over asks the running program to come to the front.
    SingleInstance third(key);
    QVERIFY(!third.acquire());
    QVERIFY(third.handOver({}));
    QTRY_COMPARE(spy.count(), 2);
    QVERIFY(spy.at(1).at(0).toStringList().isEmpty());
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

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

// The tests' common main: what a test prints of Qt's messages.
#include <QtTest>

#include <QGuiApplication>
#include <QProcess>
#include <QWindow>
#include <cstring>

#include "tests/support/TestMain.h"

namespace tst_platformnotices {

// What a test run by TestMain::exec prints: the offscreen platform's notices
// of what it cannot do are left out, every other message is printed.
class TestPlatformNotices : public QObject {
    Q_OBJECT
private slots:
    void onlyTheOffscreenNoticesAreLeftOut_data();
    void onlyTheOffscreenNoticesAreLeftOut();
};

// The test the child runs: a window raised on the offscreen platform, which
// cannot raise one, and a warning of the test's own.
class RaiseAndWarn : public QObject {
    Q_OBJECT
private slots:
    void raiseAndWarn()
    {
        QWindow window;
        window.show();
        window.raise();
        qWarning("a warning of the test's own");
    }
};

void TestPlatformNotices::onlyTheOffscreenNoticesAreLeftOut_data()
{
    QTest::addColumn<QString>("runner");
    QTest::addColumn<bool>("noticePrinted");
    // QtTest's own run prints the notice: the child does bring it about.
    QTest::newRow("QTest::qExec") << "qExec" << true;
    QTest::newRow("TestMain::exec") << "TestMain" << false;
}

void TestPlatformNotices::onlyTheOffscreenNoticesAreLeftOut()
{
    QFETCH(QString, runner);
    QFETCH(bool, noticePrinted);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--raise-and-warn"), runner});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("QWARN  : tst_platformnotices::RaiseAndWarn::raiseAndWarn() a warning of the test's own"),
             output.constData());
    QVERIFY2(output.contains("This plugin does not support raise()") == noticePrinted, output.constData());
}

int runTests(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--raise-and-warn") == 0) {
        RaiseAndWarn child;
        char *childArguments[] = {argv[0], nullptr};
        return std::strcmp(argv[2], "qExec") == 0 ? QTest::qExec(&child, 1, childArguments)
                                                  : TestMain::exec(&child, 1, childArguments);
    }
    TestPlatformNotices test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_platformnotices
#include "tst_platformnotices.moc"

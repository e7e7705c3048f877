// The desktop's appearance on a real X server with a window manager, a
// session bus of the test's own and a small appearance portal on it: the
// program starts in the portal's colour scheme, follows the portal's notice
// of a new one, and asks the portal once, not again while it runs.

#include "tests/support/RealXScreen.h"

#include <map>

#include "tests/support/TestMain.h"

namespace tst_realxappearance {

using RealX::Program;
using RealX::Server;

class TestRealXAppearance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void thePortalsNoticeTurnsTheWindow();

private:
    Server server;
    QProcess bus;
    QString busAddress;
};

namespace {

// The commonest grey of a window's picture: its background.
int backgroundGrey(const QImage &picture)
{
    std::map<int, int> count;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            ++count[qGray(picture.pixel(x, y))];
    int grey = -1, most = 0;
    for (const auto &[value, n] : count)
        if (n > most) {
            grey = value;
            most = n;
        }
    return grey;
}

}

void TestRealXAppearance::initTestCase()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    QVERIFY2(server.start(), qPrintable(server.error()));
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
    QByteArray address;
    while (!address.contains('\n') && bus.waitForReadyRead(10000))
        address += bus.readAllStandardOutput();
    busAddress = QString::fromLatin1(address.trimmed());
    QVERIFY2(busAddress.startsWith(QLatin1String("unix:")), address.constData());
}

void TestRealXAppearance::cleanupTestCase()
{
    bus.kill();
    bus.waitForFinished();
    server.stop();
}

void TestRealXAppearance::thePortalsNoticeTurnsTheWindow()
{
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    // The portal prefers dark.
    QProcess portal;
    QProcessEnvironment portalEnvironment = QProcessEnvironment::systemEnvironment();
    portalEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    portal.setProcessEnvironment(portalEnvironment);
    portal.start(QStringLiteral(APPEARANCE_PORTAL), {QStringLiteral("1")});
    QByteArray said;
    while (!said.contains("ready\n") && portal.waitForReadyRead(10000))
        said += portal.readAllStandardOutput();
    QVERIFY2(said.contains("ready\n"), qPrintable(QString::fromLocal8Bit(portal.readAllStandardError())));

    Program program(server);
    program.storeSettings({{"VersionNumber", Program::versionText()}, {"MetronomeFrequence", 0}});
    // The desktop's session bus, and no choice of the program's own.
    QVERIFY(program.start({{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress},
                           {QStringLiteral("KLAVOLO_APPEARANCE"), QString()}}));
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));
    auto grey = [&] {
        const QImage screen = RealX::grabScreen(server);
        return screen.isNull() ? -1 : backgroundGrey(screen.copy(server.geometry(window)));
    };
    QVERIFY2(RealX::waitUntil([&] { const int g = grey(); return g >= 0 && g < 128; }, 10000),
             qPrintable(QStringLiteral("the window's background is grey %1 under a dark portal").arg(grey())));
    RealX::keepScreen(server, QStringLiteral("dark portal"));

    // Some seconds at rest, then the desktop turns light: the window follows.
    QTest::qWait(3000);
    portal.write("2\n");
    portal.waitForBytesWritten(10000);
    QVERIFY2(RealX::waitUntil([&] { return grey() >= 128; }, 15000),
             qPrintable(QStringLiteral("the window's background is grey %1 after the notice of light").arg(grey())));
    RealX::keepScreen(server, QStringLiteral("light after the notice"));

    // The portal was asked once, as the program started.
    said += portal.readAllStandardOutput();
    while (portal.waitForReadyRead(1000))
        said += portal.readAllStandardOutput();
    QCOMPARE(said.count("read\n"), 1);
    QVERIFY(program.terminate());
    portal.kill();
    portal.waitForFinished();
}

int runTests(int argc, char **argv)
{
    if (RealX::isScreenGrab(argc, argv))
        return RealX::grabScreenMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestRealXAppearance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_realxappearance

#include "tst_realxappearance.moc"

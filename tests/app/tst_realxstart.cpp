// A start that cannot go on, on an X server with a window manager, as a user
// who started Klavolo from the desktop's menu meets it: a window says why,
// with the path and what to do, and the program ends once it is answered
// (standard error keeps its line).  It used to end within a tenth of a second
// with nothing on screen.

#include "tests/support/RealXScreen.h"

#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_realxstart {

class TestRealXStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void aStartThatCannotGoOnIsToldInAWindow_data();
    void aStartThatCannotGoOnIsToldInAWindow();

private:
    RealX::Server server;
};

using RealX::Program;

void TestRealXStart::initTestCase()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    QVERIFY2(server.start(), qPrintable(server.error()));
}

void TestRealXStart::cleanupTestCase() { server.stop(); }

void TestRealXStart::aStartThatCannotGoOnIsToldInAWindow_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("no private folder for the lock") << "no folder";
    QTest::newRow("another user's running program holds the lock") << "held by another user";
}

void TestRealXStart::aStartThatCannotGoOnIsToldInAWindow()
{
    QFETCH(QString, situation);
    if (situation == "held by another user" && ::geteuid() != 0)
        QSKIP("only root can give a lock to another user");
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    QMap<QString, QString> environment;
    int holder = -1;
    if (situation == "no folder") {
        // No runtime folder, and a file where the cache folder should be.
        QFile(QDir(program.homePath()).filePath("a file")).open(QIODevice::WriteOnly);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(program.homePath()).filePath("a file"));
    } else {
        // The lock of this program's settings, in its runtime folder, made and
        // held by a program of another user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(program.homePath()).filePath("config")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir(program.homePath()).filePath("runtime")));
        const QString lockPath = SingleInstance().lockPath();
        QFile(lockPath).open(QIODevice::WriteOnly);
        QCOMPARE(::chown(QFile::encodeName(lockPath).constData(), 65534, 65534), 0);
        holder = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    struct Close {
        int fd;
        ~Close()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } close{holder};

    QVERIFY(program.start(environment));
    const QString window = server.waitForWindow(program.pid(), QString(), 20000);
    RealX::keepScreen(server, QStringLiteral("start failure ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(!window.isEmpty(), "no window");
    QCOMPARE(server.windowTitle(window), QStringLiteral("Klavolo"));
    // The window is drawn: its text is on the screen.
    const QRect frame = server.geometry(window);
    const QImage screen = RealX::grabScreen(server);
    QVERIFY(!screen.isNull());
    const QImage shown = screen.copy(frame).convertToFormat(QImage::Format_RGB32);
    QImage flat(shown.size(), QImage::Format_RGB32);
    flat.fill(shown.pixel(2, 2));
    QVERIFY(frame.width() > 100 && frame.height() > 50);
    QVERIFY(shown != flat);
    QVERIFY(program.running());   // it waits for the answer

    QVERIFY(server.activate(window));
    QVERIFY(server.typeKeys({QStringLiteral("Return")}));
    QVERIFY(!program.waitForQuit(10000));   // ended, with status 1
    QVERIFY(!program.running());
    const QString said = program.standardError();
    QVERIFY2(said.contains(QLatin1String("klavolo: the lock that keeps Klavolo to one per user cannot be taken: ")),
             qPrintable(said));
}

int runTests(int argc, char **argv)
{
    if (RealX::isScreenGrab(argc, argv))
        return RealX::grabScreenMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestRealXStart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_realxstart

#include "tst_realxstart.moc"

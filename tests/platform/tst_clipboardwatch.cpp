// Whether the clipboard holds text, asked of a real X server: at the start
// with nothing, text, a link or only a picture on offer, followed while
// another client takes the clipboard and lets it go, and without waiting for
// an owner that never answers.  The watching and the holding clients are
// copies of this test program started on that server.

#include <QtTest>

#include "platform/ClipboardWatch.h"
#include "tests/support/RealX.h"
#include "tests/support/SilentClipboardOwner.h"

#include <QClipboard>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstring>
#include <iostream>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_clipboardwatch {

namespace {

// Whether an image-format plugin has been loaded into this process.
bool imagePluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Quits `app` when the standard input closes.
void quitWhenInputCloses(QCoreApplication &app)
{
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, &app, [&app, input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input->setEnabled(false);
            app.quit();
        }
    });
}

// As an X client on $DISPLAY: follows the clipboard, prints "following" once
// the watch is set up, and "text=<0|1> images=<0|1>" whenever it is told,
// until its standard input closes.
int watchMain(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    quitWhenInputCloses(app);
    ClipboardWatch::follow(&app, [](bool hasText) {
        std::cout << "text=" << hasText << " images=" << imagePluginsLoaded() << std::endl;
    });
    std::cout << "following" << std::endl;
    return app.exec();
}

// As an X client on $DISPLAY: offers `format` on the clipboard, says "held",
// and keeps it until its standard input closes.
int holdMain(int argc, char **argv, const char *format)
{
    QGuiApplication app(argc, argv);
    quitWhenInputCloses(app);
    auto *data = new QMimeData;
    const QByteArray type(format);
    data->setData(QString::fromLatin1(type), type == "text/uri-list" ? QByteArray("file:///tmp/a.txt\r\n")
                                                                      : QByteArray("a few words"));
    QGuiApplication::clipboard()->setMimeData(data);
    std::cout << "held" << std::endl;
    return app.exec();
}

}

class TestClipboardWatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void whatIsOfferedAtTheStart_data();
    void whatIsOfferedAtTheStart();
    void anotherClientTakesAndLetsGo();
    void aSilentOwnerHoldsNothingUp();

private:
    // A copy of this program as an X client on the server, its first line read.
    bool startClient(QProcess &client, const QStringList &arguments, QByteArray *firstLine);
    // A watching copy, its "following" read.
    bool startWatcher(QProcess &watcher);
    RealX::Server server;
    QProcessEnvironment env;
};

void TestClipboardWatch::initTestCase()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    QVERIFY2(server.start(), qPrintable(server.error()));
    env = server.toolEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
}

void TestClipboardWatch::cleanupTestCase() { server.stop(); }

bool TestClipboardWatch::startClient(QProcess &client, const QStringList &arguments, QByteArray *firstLine)
{
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QCoreApplication::applicationFilePath(), arguments);
    // Until it has started, it is not running either.
    if (!client.waitForStarted(20000))
        return false;
    if (!RealX::waitUntil([&] {
            client.waitForReadyRead(50);
            return client.canReadLine() || client.state() != QProcess::Running;
        }, 20000) || !client.canReadLine())
        return false;
    *firstLine = client.readLine().trimmed();
    return true;
}

bool TestClipboardWatch::startWatcher(QProcess &watcher)
{
    QByteArray line;
    if (startClient(watcher, {QStringLiteral("--watch")}, &line) && line == "following")
        return true;
    qWarning() << "the watcher's first line:" << line << watcher.state() << watcher.exitCode();
    return false;
}

// The next line a client prints (empty when none comes within 20 s).
QByteArray nextLine(QProcess &client)
{
    RealX::waitUntil([&] {
        client.waitForReadyRead(50);
        return client.canReadLine();
    }, 20000);
    return client.readLine().trimmed();
}

void TestClipboardWatch::whatIsOfferedAtTheStart_data()
{
    QTest::addColumn<QByteArray>("offered");   // empty: no client holds the clipboard
    QTest::addColumn<QByteArray>("seen");
    // No one holds the clipboard: nothing is on offer, and the answer costs
    // no image-format plugin.
    QTest::newRow("nothing") << QByteArray() << QByteArray("text=0 images=0");
    QTest::newRow("text") << QByteArray("text/plain") << QByteArray("text=1");
    QTest::newRow("a link") << QByteArray("text/uri-list") << QByteArray("text=1");
    QTest::newRow("only a picture") << QByteArray("image/png") << QByteArray("text=0");
}

void TestClipboardWatch::whatIsOfferedAtTheStart()
{
    QFETCH(QByteArray, offered);
    QFETCH(QByteArray, seen);
    QProcess holder;
    QByteArray line;
    if (!offered.isEmpty()) {
        QVERIFY(startClient(holder, {QStringLiteral("--hold"), QString::fromLatin1(offered)}, &line));
        QCOMPARE(line, QByteArray("held"));
    }
    QProcess watcher;
    QVERIFY(startWatcher(watcher));
    line = nextLine(watcher);
    QVERIFY2(line.startsWith(seen), line.constData());
    watcher.closeWriteChannel();
    QVERIFY(watcher.waitForFinished(20000));
    if (!offered.isEmpty()) {
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
    }
}

void TestClipboardWatch::anotherClientTakesAndLetsGo()
{
    QProcess watcher;
    QByteArray line;
    QVERIFY(startWatcher(watcher));
    QCOMPARE(nextLine(watcher), QByteArray("text=0 images=0"));

    QProcess holder;
    QVERIFY(startClient(holder, {QStringLiteral("--hold"), QStringLiteral("text/plain")}, &line));
    QCOMPARE(line, QByteArray("held"));
    QVERIFY(nextLine(watcher).startsWith("text=1"));

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(20000));
    QVERIFY(nextLine(watcher).startsWith("text=0"));

    watcher.closeWriteChannel();
    QVERIFY(watcher.waitForFinished(20000));
}

// An owner that never answers holds up neither the start of the watch nor
// the watch of a change: the watch is set up at once, a clipboard that such
// an owner takes over counts as holding no text as soon as it is taken, and
// the next owner that answers is heard.
void TestClipboardWatch::aSilentOwnerHoldsNothingUp()
{
    QProcess silent;
    QByteArray line;
    QVERIFY(startClient(silent, {QStringLiteral("--silent-clipboard-owner")}, &line));
    QCOMPARE(line, QByteArray("held"));
    QProcess watcher;
    QVERIFY(startWatcher(watcher));
    QCOMPARE(nextLine(silent), QByteArray("asked"));

    // A client that answers takes the clipboard: its text is seen once it
    // answers (before, a new owner's clipboard may be told as holding none).
    QProcess holder;
    QVERIFY(startClient(holder, {QStringLiteral("--hold"), QStringLiteral("text/plain")}, &line));
    QCOMPARE(line, QByteArray("held"));
    line = nextLine(watcher);
    if (line.startsWith("text=0"))
        line = nextLine(watcher);
    QVERIFY2(line.startsWith("text=1"), line.constData());

    // Qt's own wait for an answer lasts 5 s; the change is told long before.
    QProcess second;
    QVERIFY(startClient(second, {QStringLiteral("--silent-clipboard-owner")}, &line));
    QCOMPARE(line, QByteArray("held"));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(nextLine(watcher).startsWith("text=0"));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(nextLine(second), QByteArray("asked"));

    for (QProcess *client : {&watcher, &second, &holder, &silent}) {
        client->closeWriteChannel();
        QVERIFY(client->waitForFinished(20000));
    }
}

int runTests(int argc, char **argv)
{
    if (RealX::isSilentClipboardOwner(argc, argv))
        return RealX::silentClipboardOwnerMain();
    if (argc == 2 && std::strcmp(argv[1], "--watch") == 0)
        return watchMain(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return holdMain(argc, argv, argv[2]);
    QGuiApplication app(argc, argv);
    TestClipboardWatch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_clipboardwatch
#include "tst_clipboardwatch.moc"

// The clipboard as the running program meets it on an X server: an owner
// that never answers holds up neither the start nor the typing, and the
// toolbar's Paste item follows the text a well-behaved owner offers.  The
// owners are copies of this test program started on that server.

#include "tests/support/RealX.h"
#include "tests/support/RealXScreen.h"
#include "tests/support/SilentClipboardOwner.h"

#include <QClipboard>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstring>
#include <iostream>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_realxclipboard {

class TestRealXClipboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void aSilentOwnerHoldsUpNothing();
    void pasteItemFollowsTheClipboard();

private:
    // A copy of this program as an X client on the server, its first line read.
    bool startClient(QProcess &client, const QStringList &arguments, QByteArray *firstLine);
    // The next line a client prints (empty when none comes within `timeoutMs`).
    static QByteArray nextLine(QProcess &client, int timeoutMs = 20000);
    // Starts `program` and waits until its first line takes keys; the time it took.
    qint64 startUntilTypingLine(RealX::Program &program, QString *window);
    // The screen once two pictures of it in a row are the same (null when it never settles).
    QImage stillScreen();
    // The smallest rectangle holding every pixel in which `a` and `b` differ (invalid when none).
    static QRect differing(const QImage &a, const QImage &b);
    RealX::Server server;
};

namespace {

// Settings of a run whose first line comes right after the start's fade: no
// wall, no drawer, no update check, no report; no metronome, whose beats the
// window would show.
QVariantMap startSettings()
{
    return {{"VersionNumber", RealX::Program::versionText()},
            {"ForcedQuit", false},
            {"MetronomeFrequence", 0},
            {"ShowBackground", false},
            {"DrawerOpen", false},
            {"SUCheckAtStartup", false},
            {"CreateReport", false}};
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

// As an X client on $DISPLAY: offers `format` on the clipboard, says "held",
// and keeps it (answering every question) until its standard input closes.
int holdMain(int argc, char **argv, const char *format)
{
    QGuiApplication app(argc, argv);
    quitWhenInputCloses(app);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(format), QByteArray("a few words"));
    QGuiApplication::clipboard()->setMimeData(data);
    std::cout << "held" << std::endl;
    return app.exec();
}

// As an X client on $DISPLAY: prints whether Qt's clipboard offers text
// ("text=<0|1>"), asked once, and ends.
int askMain(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    std::cout << "text=" << (data && data->hasText()) << std::endl;
    return 0;
}

bool endClient(QProcess &client)
{
    client.closeWriteChannel();
    return client.waitForFinished(20000);
}

}

void TestRealXClipboard::initTestCase()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    QVERIFY2(server.start(), qPrintable(server.error()));
    // An ANSI keyboard: no chooser of the keyboard's kind at the start.
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
}

void TestRealXClipboard::cleanupTestCase() { server.stop(); }

bool TestRealXClipboard::startClient(QProcess &client, const QStringList &arguments, QByteArray *firstLine)
{
    QProcessEnvironment env = server.toolEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QCoreApplication::applicationFilePath(), arguments);
    // Until it has started, it is not running either.
    if (!client.waitForStarted(20000))
        return false;
    *firstLine = nextLine(client);
    return client.state() == QProcess::Running;
}

QByteArray TestRealXClipboard::nextLine(QProcess &client, int timeoutMs)
{
    RealX::waitUntil([&] {
        client.waitForReadyRead(50);
        return client.canReadLine() || client.state() != QProcess::Running;
    }, timeoutMs);
    return client.readLine().trimmed();
}

qint64 TestRealXClipboard::startUntilTypingLine(RealX::Program &program, QString *window)
{
    program.storeSettings(startSettings());
    QElapsedTimer clock;
    clock.start();
    if (!program.start())
        return -1;
    *window = program.waitForMainWindow(60000);
    if (window->isEmpty() || !server.activate(*window) || !program.waitForTypingLine(*window))
        return -1;
    return clock.elapsed();
}

// Qt's clipboard waits up to 5 s for an owner's answer, on the GUI thread,
// and the program asked twice at its start: with an owner that never
// answers, the start took 10 s longer and the window stood still for as long
// at every change of the clipboard.  Now the start takes as long as one
// without an owner (measured first), and a change while the line is typed
// does not stop the keys.
void TestRealXClipboard::aSilentOwnerHoldsUpNothing()
{
    QString window;
    qint64 withoutOwner = 0;
    {
        RealX::Program program(server);
        withoutOwner = startUntilTypingLine(program, &window);
        QVERIFY2(withoutOwner >= 0, qPrintable(program.standardError()));
        QVERIFY(program.terminate());
    }

    QProcess silent;
    QByteArray line;
    QVERIFY(startClient(silent, {QStringLiteral("--silent-clipboard-owner")}, &line));
    QCOMPARE(line, QByteArray("held"));
    RealX::Program program(server);
    const qint64 withSilentOwner = startUntilTypingLine(program, &window);
    QVERIFY2(withSilentOwner >= 0, qPrintable(program.standardError()));
    QCOMPARE(nextLine(silent), QByteArray("asked"));
    QVERIFY2(withSilentOwner < withoutOwner + 4000,
             qPrintable(QStringLiteral("%1 ms, without an owner %2 ms").arg(withSilentOwner).arg(withoutOwner)));

    // Another owner that never answers takes the clipboard while the line is
    // typed: once it is asked, the keys go on (Ctrl+T shows or hides the
    // toolbar, and the window's height changes).
    QProcess second;
    QVERIFY(startClient(second, {QStringLiteral("--silent-clipboard-owner")}, &line));
    QCOMPARE(line, QByteArray("held"));
    QCOMPARE(nextLine(second), QByteArray("asked"));
    const int before = server.geometry(window).height();
    QVERIFY(server.typeKeys({QStringLiteral("ctrl+t")}));
    QVERIFY2(RealX::waitUntil([&] { return server.geometry(window).height() != before; }, 3000),
             "the keys wait for the clipboard's owner");

    QVERIFY(program.terminate());
    QVERIFY(endClient(second));
    QVERIFY(endClient(silent));
}

// The Paste item is drawn lit while the clipboard's owner offers text, and
// drawn as it was (off) while none is offered: an owner gone, one offering
// only a picture, one that never answers.
void TestRealXClipboard::pasteItemFollowsTheClipboard()
{
    RealX::Program program(server);
    QString window;
    QVERIFY2(startUntilTypingLine(program, &window) >= 0, qPrintable(program.standardError()));
    // The wait for the line left the toolbar toggled: it is shown again.
    const int toggled = server.geometry(window).height();
    QVERIFY(server.typeKeys({QStringLiteral("ctrl+t")}));
    QVERIFY(RealX::waitUntil([&] { return server.geometry(window).height() != toggled; }, 5000));
    if (server.geometry(window).height() < toggled) {
        QVERIFY(server.typeKeys({QStringLiteral("ctrl+t")}));
        QVERIFY(RealX::waitUntil([&] { return server.geometry(window).height() == toggled; }, 5000));
    }
    const QImage off = stillScreen();
    QVERIFY(!off.isNull());

    QProcess text;
    QByteArray line;
    QVERIFY(startClient(text, {QStringLiteral("--hold"), QStringLiteral("text/plain")}, &line));
    QCOMPARE(line, QByteArray("held"));
    QImage on;
    QVERIFY(RealX::waitUntil([&] { return differing(off, on = stillScreen()).isValid(); }, 20000));
    RealX::keepPicture(on, QStringLiteral("paste item with text on the clipboard"));
    // Only the item changed: a region of the size of its icon.
    const QRect item = differing(off, on);
    QVERIFY2(item.width() <= 48 && item.height() <= 48, qPrintable(QStringLiteral("%1x%2").arg(item.width()).arg(item.height())));

    // An owner that never answers takes the clipboard over.
    QProcess silent;
    QVERIFY(startClient(silent, {QStringLiteral("--silent-clipboard-owner")}, &line));
    QCOMPARE(line, QByteArray("held"));
    QVERIFY(RealX::waitUntil([&] { return !differing(off, stillScreen()).isValid(); }, 20000));
    QVERIFY(endClient(silent));

    // Text again, then its owner gone.
    QProcess again;
    QVERIFY(startClient(again, {QStringLiteral("--hold"), QStringLiteral("text/plain")}, &line));
    QVERIFY(RealX::waitUntil([&] { return !differing(on, stillScreen()).isValid(); }, 20000));
    QVERIFY(endClient(again));
    QVERIFY(RealX::waitUntil([&] { return !differing(off, stillScreen()).isValid(); }, 20000));

    // Only a picture: the item stays off (once its owner has answered, which
    // a client asking after it has seen).
    QProcess picture;
    QVERIFY(startClient(picture, {QStringLiteral("--hold"), QStringLiteral("image/png")}, &line));
    QCOMPARE(line, QByteArray("held"));
    QProcess asker;
    QVERIFY(startClient(asker, {QStringLiteral("--ask")}, &line));
    QCOMPARE(line, QByteArray("text=0"));
    QTest::qWait(1000);
    QVERIFY(!differing(off, stillScreen()).isValid());

    QVERIFY(endClient(picture));
    QVERIFY(endClient(text));
    QVERIFY(program.terminate());
}

QImage TestRealXClipboard::stillScreen()
{
    QImage before = RealX::grabScreen(server);
    for (int k = 0; k < 20; ++k) {
        QTest::qWait(100);
        QImage now = RealX::grabScreen(server);
        if (!before.isNull() && now == before)
            return now;
        before = now;
    }
    return QImage();
}

QRect TestRealXClipboard::differing(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    QRect found;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            if (p[column] != q[column])
                found |= QRect(column, row, 1, 1);
    }
    return found;
}

int runTests(int argc, char **argv)
{
    if (RealX::isSilentClipboardOwner(argc, argv))
        return RealX::silentClipboardOwnerMain();
    if (RealX::isScreenGrab(argc, argv))
        return RealX::grabScreenMain(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return holdMain(argc, argv, argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--ask") == 0)
        return askMain(argc, argv);
    QGuiApplication app(argc, argv);
    TestRealXClipboard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_realxclipboard
#include "tst_realxclipboard.moc"

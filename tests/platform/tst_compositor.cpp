// Whether a compositing manager runs, asked of a real X server: nobody owns
// the compositor selection of the screen, then a stand-in owns it, then it is
// gone again.  The program's own answer comes from a copy of this test
// program started on that server as an X client.

#include <QtTest>

#include "platform/Compositor.h"
#include "tests/support/RealX.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "tests/support/TestMain.h"

namespace tst_compositor {

namespace {

// As an X client on $DISPLAY: "yes" or "no".
int askMain(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::cout << (Compositor::running() ? "yes" : "no") << std::endl;
    return 0;
}

// As an X client on $DISPLAY: owns "_NET_WM_CM_S0" with a window of its own,
// says "owned", and keeps it until its standard input closes.
int ownMain()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "_NET_WM_CM_S0";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    if (!atom)
        return 1;
    xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::cout << "owned" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    xcb_disconnect(c);
    return 0;
}

}

class TestCompositor : public QObject {
    Q_OBJECT
private slots:
    void answerFollowsTheSelectionOwner();
    void offscreenKeepsTheFades();
};

void TestCompositor::answerFollowsTheSelectionOwner()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    RealX::Server server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    QProcessEnvironment env = server.toolEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString self = QCoreApplication::applicationFilePath();
    auto ask = [&] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(self, {QStringLiteral("--ask")});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return QByteArray("failed");
        return p.readAllStandardOutput().trimmed();
    };

    // openbox draws no window's opacity.
    QCOMPARE(ask(), QByteArray("no"));

    QProcess owner;
    owner.setProcessEnvironment(env);
    owner.start(self, {QStringLiteral("--own")});
    QVERIFY(owner.waitForReadyRead(20000));
    QCOMPARE(owner.readLine().trimmed(), QByteArray("owned"));
    QCOMPARE(ask(), QByteArray("yes"));

    owner.closeWriteChannel();
    QVERIFY(owner.waitForFinished(20000));
    QCOMPARE(ask(), QByteArray("no"));
}

// Without an X server nothing is shown either way: the fades keep their
// length (what the tests of the start and the quit follow), unless a test
// says otherwise.
void TestCompositor::offscreenKeepsTheFades()
{
    QVERIFY(Compositor::running());
    Compositor::assume(false);
    QVERIFY(!Compositor::running());
    Compositor::assume(std::nullopt);
    QVERIFY(Compositor::running());
}

int runTests(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--ask") == 0)
        return askMain(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--own") == 0)
        return ownMain();
    QGuiApplication app(argc, argv);
    TestCompositor test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_compositor
#include "tst_compositor.moc"

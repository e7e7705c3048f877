// The first start, the windows and the menus as a new user meets them on an X
// server with a window manager: only the agreement's Accept accepts it, a
// panel the start-up waits for quits when it is closed, a minimised window
// comes back with a second start or the window manager, the keyboard type is
// asked once (asked again, it comes with the next start and the program goes
// on), the level pop-up stays open at level "OFF", the documents open at
// their top with the scroll bar there too, Ctrl+Q quits from the file panels,
// the sound-file panel and its alert come above the preferences, the
// customise mode's alerts end with it, the modifier keys of the on-screen
// keyboard go dark when their release went elsewhere, and the keys that the
// metronome field lets go of are not typed on the line.

#include "tests/support/RealXScreen.h"

#include "keyboard/KeyboardGeometry.h"
#include "keyboard/KeyboardTypeCodes.h"

#include <QJsonArray>

#include "tests/support/TestMain.h"

namespace tst_realxwindows {

class TestRealXWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyAcceptAcceptsTheAgreement_data();
    void onlyAcceptAcceptsTheAgreement();
    void closingAWaitingPanelQuits_data();
    void closingAWaitingPanelQuits();
    void secondStartBringsTheWaitingPanel();
    void minimisedWindowComesBack_data();
    void minimisedWindowComesBack();
    void keyboardTypeIsAskedOnce();
    void levelPopUpStaysOpenAtLevelOff_data();
    void levelPopUpStaysOpenAtLevelOff();
    void documentsOpenAtTheirTop_data();
    void documentsOpenAtTheirTop();
    void quitShortcutInFilePanels_data();
    void quitShortcutInFilePanels();
    void soundFilePanelAndAlertComeAbovePreferences();
    void customiseModeAlertEndsWithTheMode();
    void modifierKeysGoDarkAfterShortcuts_data();
    void modifierKeysGoDarkAfterShortcuts();
    void capsLockFrameFollowsTheLock();
    void switchBoxFollowsTheLayoutWhileTheTimerRests();
    void keysTheMetronomeFieldLetsGoOfAreNotTyped_data();
    void keysTheMetronomeFieldLetsGoOfAreNotTyped();

private:
    RealX::Server server;
};

namespace {

using RealX::Program;

const QString chooserTitle = QStringLiteral("Keyboard Type");
const QString agreementTitle = QStringLiteral("License Agreement");

// A user who accepted this version's agreement, with level 1 and every other
// level made of Space and the key A (a line of lower-case a), no wall and the
// drawer as asked, no update check, no report.
QVariantMap typistSettings(bool drawerOpen = false)
{
    QVariantList levels;
    for (int level = 0; level < 31; ++level)
        levels << QVariant(QVariantList{49, 0});
    return {{"VersionNumber", Program::versionText()},
            {"ForcedQuit", false},
            {"CurrentLevels", levels},
            {"TheLevel", 2},
            {"ShowBackground", false},
            {"DrawerOpen", drawerOpen},
            {"SUCheckAtStartup", false},
            {"CreateReport", false}};
}

// The settings file with `changes` written over it.
void changeSettings(const Program &program, const QVariantMap &changes)
{
    QVariantMap values = program.settings().toVariantMap();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        values.insert(it.key(), it.value());
    program.storeSettings(values);
}

// The first visible window of the program whose title matches and that has
// a window manager's frame (the wall, the drawer and pop-ups have none).  The
// wait ends when it shows; its limit is generous, as a start of the sanitized
// program on two cores shared with builds took over 20 s to show its panel.
QString framedWindow(const RealX::Server &server, const Program &program, const QString &title, int timeoutMs = 60000)
{
    QString found;
    RealX::waitUntil([&] {
        for (const QString &window : server.windows(program.pid(), title))
            if (!server.frameless(window))
                found = window;
        return !found.isEmpty();
    }, timeoutMs);
    return found;
}

// A second start of klavolo for the same user as `first`: it hands over to
// the running one and ends.
bool startAgain(const Program &first, int *exitCode)
{
    const QProcessEnvironment env = first.environment();
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(KLAVOLO_BINARY), {});
    if (!second.waitForStarted(5000) || !second.waitForFinished(15000))
        return false;
    *exitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    return true;
}

// Where a window's content lies on the screen, as the X server says it
// (xdotool's geometry counts a window manager's title bar twice).
QRect contentRect(const RealX::Server &server, const QString &window)
{
    const QString out = QString::fromLatin1(server.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}));
    auto value = [&out](const char *label) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label))).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}


// Where a window stands in the window manager's stacking order, bottom first
// (-1 when it is not managed).
int stackingPlace(const RealX::Server &server, const QString &window)
{
    const QString stacking = QString::fromLatin1(server.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
    const qsizetype hash = stacking.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return -1;
    const QStringList ids = stacking.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int k = 0; k < ids.size(); ++k)
        if (ids[k].trimmed().toULongLong(nullptr, 16) == window.toULongLong())
            return k;
    return -1;
}

// The drawer: the program's window of the keyboard's size without a frame;
// empty when there is none.
QString drawerWindow(const RealX::Server &server, const Program &program)
{
    for (const QString &w : server.windows(program.pid()))
        if (server.frameless(w) && server.geometry(w).size() == QSize(KeyboardGeometry::viewWidth, KeyboardGeometry::viewHeight))
            return w;
    return {};
}
// The part of a screen picture that a window's content covers.
QImage windowPicture(const QImage &screen, const RealX::Server &server, const QString &window)
{
    return screen.copy(contentRect(server, window));
}

// How many pixels of two pictures of one window differ (all of them when the
// sizes differ).
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// The darkest pixel's lightness (0..255) in a rectangle of a picture.
int darkest(const QImage &picture, const QRect &area)
{
    int least = 255;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            least = std::min(least, qGray(picture.pixel(x, y)));
    return least;
}

}

void TestRealXWindows::initTestCase()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    QVERIFY2(server.start(), qPrintable(server.error()));
}

void TestRealXWindows::cleanupTestCase() { server.stop(); }

// ---- the agreement --------------------------------------------------------------------

void TestRealXWindows::onlyAcceptAcceptsTheAgreement_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("way");   // "ctrl+q", "signal" (SIGTERM) or "kill" (SIGKILL)

    // pc105 cannot tell the keyboard's shape: the keyboard type is asked first.
    QTest::newRow("Ctrl+Q at the keyboard-type question") << "pc105" << chooserTitle << "ctrl+q";
    QTest::newRow("SIGTERM at the keyboard-type question") << "pc105" << chooserTitle << "signal";
    QTest::newRow("Ctrl+Q at the agreement") << "pc104" << agreementTitle << "ctrl+q";
    QTest::newRow("killed at the agreement") << "pc104" << agreementTitle << "kill";
}

void TestRealXWindows::onlyAcceptAcceptsTheAgreement()
{
    QFETCH(QString, model);
    QFETCH(QString, panel);
    QFETCH(QString, way);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), model));
    Program program(server);
    QVERIFY(program.start());
    const QString window = framedWindow(server, program, panel);
    QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
    if (way == QLatin1String("ctrl+q")) {
        QVERIFY(server.activate(window));
        QVERIFY(server.typeKeys({QStringLiteral("ctrl+q")}));
        QVERIFY2(program.waitForQuit(), qPrintable(program.standardError()));
    } else if (way == QLatin1String("signal")) {
        QVERIFY(program.terminate());
    } else {
        program.stop();
    }
    QVERIFY(program.settings().value(QStringLiteral("VersionNumber")).toString() != Program::versionText());

    // The next start offers the agreement again (on a model that names the shape).
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    QVERIFY(program.start());
    const QString again = framedWindow(server, program, agreementTitle);
    RealX::keepScreen(server, QStringLiteral("agreement again ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(!again.isEmpty(), "the agreement did not come back");
    QVERIFY(program.terminate());
}

// ---- closing a panel the start-up waits for ------------------------------------------

void TestRealXWindows::closingAWaitingPanelQuits_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("keys");

    QTest::newRow("keyboard-type question, the window manager's close") << "pc105" << chooserTitle << "alt+F4";
    QTest::newRow("keyboard-type question, Escape") << "pc105" << chooserTitle << "Escape";
    QTest::newRow("agreement, the window manager's close") << "pc104" << agreementTitle << "alt+F4";
    QTest::newRow("agreement, Escape") << "pc104" << agreementTitle << "Escape";
}

void TestRealXWindows::closingAWaitingPanelQuits()
{
    QFETCH(QString, model);
    QFETCH(QString, panel);
    QFETCH(QString, keys);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), model));
    Program program(server);
    QVERIFY(program.start());
    const QString window = framedWindow(server, program, panel);
    QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(window));
    QVERIFY(server.typeKeys({keys}));
    // What the user sees: the panel goes.  The program then ends by itself,
    // as from its Quit command: no process is left without a window.  Its end
    // (the settings synced, the windows taken down) took up to 2 s on two
    // cores shared with builds and once over 10: the limit is generous.
    const bool gone = RealX::waitUntil([&] { return server.windows(program.pid(), panel).isEmpty(); }, 20000);
    const bool quit = gone && program.waitForQuit(60000);
    if (!quit) {
        RealX::keepScreen(server, QStringLiteral("left running ") + QString::fromUtf8(QTest::currentDataTag()));
        // A run that ends badly is not one that stays: say which it was.
        QStringList shown;
        for (const QString &w : server.windows(program.pid()))
            shown << w + QLatin1Char(' ') + server.windowTitle(w);
        QFAIL(qPrintable(QStringLiteral("%1: %2; its windows: %3; the active window: %4; its standard error:\n%5")
                             .arg(gone ? QStringLiteral("Klavolo did not end after its panel was closed")
                                       : QStringLiteral("the panel stays after its close"),
                                  program.ending(), shown.join(QLatin1String(", ")), server.activeWindow(),
                                  program.standardError())));
    }
    const QJsonObject after = program.settings();
    QCOMPARE(after.value(QStringLiteral("ForcedQuit")).toBool(true), false);
    QVERIFY(after.value(QStringLiteral("VersionNumber")).toString() != Program::versionText());
}

// A second start while the keyboard type is asked brings the question
// forward, not the main window, which is not built yet.
void TestRealXWindows::secondStartBringsTheWaitingPanel()
{
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc105")));
    Program program(server);
    program.storeSettings({{"VersionNumber", Program::versionText()}, {"ForcedQuit", false}});
    QVERIFY(program.start());
    const QString chooser = framedWindow(server, program, chooserTitle);
    QVERIFY2(!chooser.isEmpty(), qPrintable(program.standardError()));
    const QStringList before = server.windows(program.pid());

    int exitCode = -1;
    QVERIFY(startAgain(program, &exitCode));
    QCOMPARE(exitCode, 0);
    QTest::qWait(500);
    RealX::keepScreen(server, QStringLiteral("second start at the keyboard-type question"));
    QCOMPARE(server.windows(program.pid()), before);
    QVERIFY(program.running());
    QVERIFY(program.terminate());
}

// A minimised window comes back with a second start, raised and active: the
// main window with the windows that went with it (the wall, the drawer), or
// the panel the start-up waits for.  The window manager's own restore brings
// the wall and the drawer back too.
void TestRealXWindows::minimisedWindowComesBack_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("panel");   // the title of the window minimised; empty: the main window
    QTest::addColumn<bool>("wall");       // the wall (the zoomed window) and the drawer shown
    QTest::addColumn<bool>("secondStart");   // false: the window manager restores it

    QTest::newRow("main window, second start") << "pc104" << QString() << false << true;
    QTest::newRow("main window with the wall and the drawer, second start") << "pc104" << QString() << true << true;
    QTest::newRow("keyboard-type question, second start") << "pc105" << chooserTitle << false << true;
    QTest::newRow("agreement, second start") << "pc104" << agreementTitle << false << true;
    QTest::newRow("main window with the wall and the drawer, the window manager") << "pc104" << QString() << true << false;
}

void TestRealXWindows::minimisedWindowComesBack()
{
    QFETCH(QString, model);
    QFETCH(QString, panel);
    QFETCH(bool, wall);
    QFETCH(bool, secondStart);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), model));
    Program program(server);
    QVariantMap settings = typistSettings(wall);
    settings.insert(QStringLiteral("ShowBackground"), wall);
    if (panel == agreementTitle)
        settings.remove(QStringLiteral("VersionNumber"));
    program.storeSettings(settings);
    QVERIFY(program.start());
    QString window;
    if (panel.isEmpty()) {
        window = program.waitForMainWindow();
        QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
        QVERIFY(program.waitForOpaque(window));
        QVERIFY(server.activate(window));
        QVERIFY(program.waitForTypingLine(window));
        QVERIFY(RealX::waitUntil([&] { return server.windows(program.pid()).size() == (wall ? 3 : 1); }, 15000));
        QTest::qWait(1500);   // the drawer's slide has ended
    } else {
        window = framedWindow(server, program, panel);
        QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
        QVERIFY(server.activate(window));
    }
    auto visibleWindows = [&] {
        QStringList all = server.windows(program.pid());
        all.sort();
        return all;
    };
    const QStringList before = visibleWindows();
    const QImage shown = RealX::grabScreen(server);
    QVERIFY(!shown.isNull());

    // Minimised, the program has nothing on the screen.
    QVERIFY(server.xdotool({QStringLiteral("windowminimize"), window}));
    QVERIFY2(RealX::waitUntil([&] { return visibleWindows().isEmpty(); }, 10000),
             "the program's windows stay on the screen");

    if (secondStart) {
        int exitCode = -1;
        QVERIFY(startAgain(program, &exitCode));
        QCOMPARE(exitCode, 0);
    } else {
        QVERIFY(server.xdotool({QStringLiteral("windowactivate"), window}));
    }
    const bool back = server.waitForRootChange([&] {
        return visibleWindows() == before && server.activeWindow() == window;
    }, 10000);
    QTest::qWait(500);   // whatever follows has come
    const QImage after = RealX::grabScreen(server);
    RealX::keepPicture(after, QStringLiteral("minimised, then ") + QString::fromUtf8(QTest::currentDataTag()));
    const QString state = QString::fromLatin1(server.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")})).simplified();
    const QString netState = server.property(window, QStringLiteral("_NET_WM_STATE"));
    QVERIFY2(back && visibleWindows() == before && server.activeWindow() == window,
             qPrintable(QStringLiteral("visible windows: %1 (before: %2); the active window: %3 (%4 expected); %5")
                            .arg(visibleWindows().join(QLatin1Char(' ')), before.join(QLatin1Char(' ')),
                                 server.activeWindow(), window, state)));
    QVERIFY2(state.contains(QLatin1String("window state: Normal")), qPrintable(state));
    QVERIFY2(!netState.contains(QLatin1String("_NET_WM_STATE_HIDDEN")), qPrintable(netState));
    // The screen shows what it showed before (the beat display and the line's
    // cursor may differ).
    QVERIFY(!after.isNull());
    const int differing = differingPixels(after, shown);
    QVERIFY2(differing < 1500, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    QVERIFY(program.running());
    QVERIFY(program.terminate());
}

// ---- the keyboard type -----------------------------------------------------------------

void TestRealXWindows::keyboardTypeIsAskedOnce()
{
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc105")));
    Program program(server);
    program.storeSettings(typistSettings());
    const QString answerFile = QDir(program.homePath()).filePath(QStringLiteral("config/Klavolo/keyboard type"));

    // The first start asks; JIS is the answer.
    QVERIFY(program.start());
    const QString chooser = framedWindow(server, program, chooserTitle);
    QVERIFY2(!chooser.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(chooser));
    RealX::keepScreen(server, QStringLiteral("first start, keyboard-type question"));
    QVERIFY(server.click(chooser, QPoint(358, 120)));   // "JIS"
    QVERIFY(!program.waitForMainWindow().isEmpty());
    QVERIFY(program.terminate());
    QCOMPARE(program.settings().value(QStringLiteral("KeyboardType")).toInteger(), qint64(KeyboardType::jis));
    QFile answer(answerFile);
    QVERIFY(answer.open(QIODevice::ReadOnly));
    QCOMPARE(answer.readAll().trimmed(), QByteArray("JIS"));

    // The recovery after a crash (it writes the factory settings, ANSI among
    // them) asks no more: the answer is the desktop's.
    changeSettings(program, {{"ForcedQuit", true}});
    QVERIFY(program.start());
    QVERIFY(!program.waitForMainWindow().isEmpty());
    QVERIFY(server.windows(program.pid(), chooserTitle).isEmpty());
    QVERIFY(program.terminate());
    QCOMPARE(program.settings().value(QStringLiteral("KeyboardType")).toInteger(), qint64(KeyboardType::jis));

    // A model that names the shape wins over the answer.
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    QVERIFY(program.start());
    QVERIFY(!program.waitForMainWindow().isEmpty());
    QVERIFY(server.windows(program.pid(), chooserTitle).isEmpty());
    QVERIFY(program.terminate());
    QCOMPARE(program.settings().value(QStringLiteral("KeyboardType")).toInteger(), qint64(KeyboardType::ansi));

    // View > Keyboard Type… asks again; the new answer is kept, and the
    // keyboards take it at the next start.
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc105")));
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY(!window.isEmpty());
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));
    QString again;
    RealX::waitUntil([&] {
        server.activate(window);
        server.click(window, QPoint(30, 10));   // the first menu, then along to View's last item
        QTest::qWait(300);
        server.typeKeys({"Right", "Right", "Right", "Right", "Right", "Up", "Return"}, 150);
        again = framedWindow(server, program, chooserTitle, 1000);
        return !again.isEmpty();
    }, 10000);
    QVERIFY2(!again.isEmpty(), "the menu command shows no keyboard-type question");
    QVERIFY(server.activate(again));
    QVERIFY(server.click(again, QPoint(220, 120)));   // "ISO"
    // The keyboards change at the next start: an information says so, and
    // the program goes on.
    const QString alert = framedWindow(server, program, QStringLiteral("^Klavolo$"));
    QVERIFY(!alert.isEmpty());
    RealX::keepScreen(server, QStringLiteral("another keyboard type, for the next start"));
    QVERIFY(server.activate(alert));
    QVERIFY(server.typeKeys({QStringLiteral("Return")}));
    QVERIFY(RealX::waitUntil([&] { return framedWindow(server, program, QStringLiteral("^Klavolo$"), 0).isEmpty(); }, 5000));
    QTest::qWait(1000);
    QVERIFY2(program.running(), "the program quit after the keyboard type was chosen");
    QVERIFY(program.waitForTypingLine(window));
    QVERIFY(program.terminate());
    answer.close();
    QVERIFY(answer.open(QIODevice::ReadOnly));
    QCOMPARE(answer.readAll().trimmed(), QByteArray("ISO"));
    // The next start builds the keyboards in the new shape, asking nothing.
    QVERIFY(program.start());
    QVERIFY(!program.waitForMainWindow().isEmpty());
    QVERIFY(server.windows(program.pid(), chooserTitle).isEmpty());
    QVERIFY(program.terminate());
    QCOMPARE(program.settings().value(QStringLiteral("KeyboardType")).toInteger(), qint64(KeyboardType::iso));
}

// ---- the level pop-up ------------------------------------------------------------------

void TestRealXWindows::levelPopUpStaysOpenAtLevelOff_data()
{
    QTest::addColumn<QStringList>("before");   // keys that bring the customise mode at level "OFF"

    // Level "OFF", then the customise mode and the factory levels (which open the pop-up).
    QTest::newRow("restore of the levels at level OFF") << QStringList{"ctrl+shift+q"};
}

void TestRealXWindows::levelPopUpStaysOpenAtLevelOff()
{
    QFETCH(QStringList, before);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    program.storeSettings(typistSettings());
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY(!window.isEmpty());
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));

    // The pop-up's list: a window of the program's that no window manager
    // manages (override-redirect), larger than a tool tip.
    auto popUps = [&] {
        QStringList lists;
        for (const QString &w : server.windows(program.pid()))
            if (server.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), w}).contains("Override Redirect State: yes")
                && contentRect(server, w).height() > 200)
                lists << w;
        return lists;
    };
    QVERIFY(server.typeKeys(before, 300));
    QTest::qWait(1500);
    QVERIFY(server.typeKeys({QStringLiteral("ctrl+4")}));
    QTest::qWait(2500);   // the customise mode comes in
    QVERIFY(server.typeKeys({QStringLiteral("ctrl+shift+r")}));
    // The next housekeeping tick opens the pop-up; it stays open.
    QVERIFY(RealX::waitUntil([&] { return !popUps().isEmpty(); }, 3000));
    QTest::qWait(1500);
    RealX::keepScreen(server, QStringLiteral("level pop-up after the restore"));
    QVERIFY2(!popUps().isEmpty(), "the level pop-up closed by itself");
    QVERIFY(server.typeKeys({QStringLiteral("Escape")}));
    QVERIFY(RealX::waitUntil([&] { return popUps().isEmpty(); }, 3000));

    // Ctrl+Shift+M opens it again, for good.
    QVERIFY(server.typeKeys({QStringLiteral("ctrl+shift+m")}));
    QVERIFY(RealX::waitUntil([&] { return !popUps().isEmpty(); }, 3000));
    QTest::qWait(1500);
    QVERIFY2(!popUps().isEmpty(), "the level pop-up closed by itself");
    QVERIFY(server.typeKeys({QStringLiteral("Escape")}));
    QVERIFY(program.terminate());
}

// ---- the documents ------------------------------------------------------------------------

namespace {

// The rows of a scroll bar's track (between `top` and `bottom` of the
// picture's column `x`) that its thumb covers: the darker part, under the
// light appearance.  Returns the first and the last row, or (-1, -1).
QPair<int, int> thumbRows(const QImage &picture, int x, int top, int bottom)
{
    int lightest = 0, darkest = 255;
    for (int y = top; y <= bottom; ++y) {
        lightest = std::max(lightest, qGray(picture.pixel(x, y)));
        darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    }
    if (lightest - darkest < 24)
        return {-1, -1};
    const int middle = (lightest + darkest) / 2;
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y)
        if (qGray(picture.pixel(x, y)) < middle) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

}

void TestRealXWindows::documentsOpenAtTheirTop_data()
{
    QTest::addColumn<bool>("firstStart");   // the agreement panel, else the help panel
    QTest::addColumn<QString>("title");
    QTest::addColumn<QRect>("text");         // the text view in the panel

    QTest::newRow("agreement") << true << agreementTitle << QRect(16, 16, 528, 400);
    QTest::newRow("help") << false << "Klavolo Help" << QRect(16, 16, 528, 488);
}

// A document opens at its top, and its scroll bar says so: the thumb at the
// top of the track; at the end of the text, at its bottom.
void TestRealXWindows::documentsOpenAtTheirTop()
{
    QFETCH(bool, firstStart);
    QFETCH(QString, title);
    QFETCH(QRect, text);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    if (!firstStart)
        program.storeSettings(typistSettings());
    QVERIFY(program.start());
    if (!firstStart) {
        const QString window = program.waitForMainWindow();
        QVERIFY(!window.isEmpty());
        QVERIFY(server.activate(window));
        QVERIFY(program.waitForTypingLine(window));
        // Help > Klavolo License: the first menu, along to the last, its second item.
        QString help;
        RealX::waitUntil([&] {
            server.activate(window);
            server.click(window, QPoint(30, 10));
            QTest::qWait(500);
            server.typeKeys({"Left", "Down", "Down", "Return"}, 200);
            help = framedWindow(server, program, title, 1500);
            return !help.isEmpty();
        }, 15000);
    }
    const QString panel = framedWindow(server, program, title);
    QVERIFY2(!panel.isEmpty(), qPrintable(program.standardError()));
    QTest::qWait(500);

    const QPoint origin = contentRect(server, panel).topLeft();
    // The vertical scroll bar's middle column, inside the view's frame; the
    // track leaves out the ends (where a style may draw its arrows).
    const int x = origin.x() + text.right() - 8;
    const int top = origin.y() + text.top() + 20, bottom = origin.y() + text.bottom() - 20;

    QImage screen = RealX::grabScreen(server);
    QVERIFY(!screen.isNull());
    RealX::keepPicture(windowPicture(screen, server, panel), QStringLiteral("document at its top ") + QString::fromUtf8(QTest::currentDataTag()));
    QPair<int, int> thumb = thumbRows(screen, x, top, bottom);
    QVERIFY2(thumb.first >= 0, "no scroll bar");
    QVERIFY2(thumb.first <= top + 4 && thumb.second < bottom - 10,
             qPrintable(QStringLiteral("thumb at %1..%2 of %3..%4").arg(thumb.first).arg(thumb.second).arg(top).arg(bottom)));

    // The end of the text: the wheel over the text, as far as it goes.
    QVERIFY(server.xdotool({QStringLiteral("mousemove"), QString::number(origin.x() + text.center().x()),
                            QString::number(origin.y() + text.center().y())}));
    for (int turn = 0; turn < 8; ++turn)
        QVERIFY(server.xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("5"), QStringLiteral("5")}));
    QTest::qWait(500);
    screen = RealX::grabScreen(server);
    RealX::keepPicture(windowPicture(screen, server, panel), QStringLiteral("document at its end ") + QString::fromUtf8(QTest::currentDataTag()));
    thumb = thumbRows(screen, x, top, bottom);
    QVERIFY2(thumb.second >= bottom - 4 && thumb.first > top + 10,
             qPrintable(QStringLiteral("thumb at %1..%2 of %3..%4").arg(thumb.first).arg(thumb.second).arg(top).arg(bottom)));
    QVERIFY(program.terminate());
}

// ---- Ctrl+Q in the file panels ------------------------------------------------------------

void TestRealXWindows::quitShortcutInFilePanels_data()
{
    QTest::addColumn<bool>("firstStart");
    QTest::addColumn<QString>("title");

    QTest::newRow("Import") << false << "Import a Text File";
    QTest::newRow("Save License") << true << "Save License";
}

void TestRealXWindows::quitShortcutInFilePanels()
{
    QFETCH(bool, firstStart);
    QFETCH(QString, title);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    if (!firstStart)
        program.storeSettings(typistSettings());
    QVERIFY(program.start());
    if (firstStart) {
        const QString agreement = framedWindow(server, program, agreementTitle);
        QVERIFY(!agreement.isEmpty());
        QVERIFY(server.activate(agreement));
        QVERIFY(server.click(agreement, QPoint(70, 448)));   // "Save…"
    } else {
        const QString window = program.waitForMainWindow();
        QVERIFY(!window.isEmpty());
        QVERIFY(server.activate(window));
        QVERIFY(program.waitForTypingLine(window));
        QVERIFY(server.typeKeys({QStringLiteral("ctrl+i")}));
    }
    const QString files = framedWindow(server, program, title);
    QVERIFY2(!files.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(files));
    QVERIFY(server.typeKeys({QStringLiteral("ctrl+q")}));
    QVERIFY2(program.waitForQuit(10000), "Ctrl+Q does not quit from the file panel");
    QCOMPARE(program.settings().value(QStringLiteral("ForcedQuit")).toBool(true), false);
    if (firstStart)
        QCOMPARE(program.settings().value(QStringLiteral("VersionNumber")).toString(), QString());
}

// ---- the panels opened from the preferences -----------------------------------------------

// The preferences stay above the program's other windows; the sound-file
// panel opened from them, and the alert that refuses a MIDI file, come above
// them, where the user can answer them.  The panel opens in the home folder.
void TestRealXWindows::soundFilePanelAndAlertComeAbovePreferences()
{
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    program.storeSettings(typistSettings());
    QFile midi(QDir(program.homePath()).filePath(QStringLiteral("tune.mid")));
    QVERIFY(midi.open(QIODevice::WriteOnly));
    midi.write(QByteArray::fromHex("4d546864" "00000006" "0000" "0001" "0060") + "MTrk"
               + QByteArray::fromHex("0000000c" "00903c40" "60803c00" "00ff2f00"));
    midi.close();
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY(!window.isEmpty());
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));

    // Klavolo > Sound Options…: the first menu, its fifth item.
    QString preferences;
    RealX::waitUntil([&] {
        server.activate(window);
        server.click(window, QPoint(30, 10));
        QTest::qWait(300);
        server.typeKeys({"Down", "Down", "Down", "Down", "Down", "Return"}, 150);
        preferences = framedWindow(server, program, QStringLiteral("Preferences"), 1500);
        return !preferences.isEmpty();
    }, 15000);
    QVERIFY2(!preferences.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(preferences));

    // The "Line begins" pop-up, its last item: Assign a Sound File…
    QString files;
    RealX::waitUntil([&] {
        server.click(preferences, QPoint(320, 124));
        QTest::qWait(400);
        server.typeKeys({"End", "Return"}, 150);
        files = framedWindow(server, program, QStringLiteral("Sound Customization"), 1500);
        return !files.isEmpty();
    }, 15000);
    QVERIFY2(!files.isEmpty(), qPrintable(program.standardError()));
    QTest::qWait(300);
    RealX::keepScreen(server, QStringLiteral("sound-file panel above the preferences"));
    QVERIFY2(stackingPlace(server, files) > stackingPlace(server, preferences),
             qPrintable(QStringLiteral("panel %1, preferences %2").arg(stackingPlace(server, files)).arg(stackingPlace(server, preferences))));

    // The panel shows the home folder; a MIDI file chosen there is refused
    // with an alert, above the preferences too.
    QVERIFY(server.activate(files));
    QVERIFY(server.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("tune.mid")}));
    QVERIFY(server.typeKeys({QStringLiteral("Return")}));
    const QString alert = framedWindow(server, program, QStringLiteral("^Klavolo$"));
    QVERIFY2(!alert.isEmpty(), "no alert for the MIDI file");
    QTest::qWait(300);
    RealX::keepScreen(server, QStringLiteral("MIDI refusal above the preferences"));
    QVERIFY2(stackingPlace(server, alert) > stackingPlace(server, preferences),
             qPrintable(QStringLiteral("alert %1, preferences %2").arg(stackingPlace(server, alert)).arg(stackingPlace(server, preferences))));
    QVERIFY(server.activate(alert));
    QVERIFY(server.typeKeys({QStringLiteral("Return")}));
    QVERIFY(program.terminate());
    const QJsonArray kept = program.settings().value(QStringLiteral("SoundFiles")).toArray();
    QVERIFY(kept.isEmpty() || kept.at(2).toString() == QLatin1String("noname"));
}

// ---- the customise mode's alerts ----------------------------------------------------------

void TestRealXWindows::customiseModeAlertEndsWithTheMode()
{
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    program.storeSettings(typistSettings());
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY(!window.isEmpty());
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));

    QVERIFY(server.typeKeys({QStringLiteral("ctrl+4")}));
    // Space cannot be selected: the alert comes once the mode is in.
    QString alert;
    RealX::waitUntil([&] {
        server.typeKeys({QStringLiteral("space")});
        alert = framedWindow(server, program, QStringLiteral("^Klavolo$"), 500);
        return !alert.isEmpty();
    }, 10000);
    QVERIFY2(!alert.isEmpty(), "no alert for Space in the customise mode");
    QVERIFY(server.activate(alert));
    RealX::keepScreen(server, QStringLiteral("alert of the customise mode"));
    QVERIFY(server.typeKeys({QStringLiteral("ctrl+4")}));   // back to typing, from the alert
    const bool gone = RealX::waitUntil([&] { return framedWindow(server, program, QStringLiteral("^Klavolo$"), 0).isEmpty(); }, 5000);
    RealX::keepScreen(server, QStringLiteral("after the customise mode"));
    QVERIFY2(gone, "the alert of the customise mode stays after it");
    // Typing goes on: the line takes keys.
    QVERIFY(program.waitForTypingLine(window));
    QVERIFY(program.terminate());
}

// ---- the modifier keys of the on-screen keyboard ---------------------------------------------

void TestRealXWindows::modifierKeysGoDarkAfterShortcuts_data()
{
    QTest::addColumn<QStringList>("keys");

    // A level command: the program is busy when the keys are let go.
    QTest::newRow("Ctrl+Shift+F") << QStringList{"ctrl+shift+f"};
    // The Import panel takes the releases; Escape closes it.
    QTest::newRow("Ctrl+I, then Escape in the Import panel") << QStringList{"ctrl+i"};
}

void TestRealXWindows::modifierKeysGoDarkAfterShortcuts()
{
    QFETCH(QStringList, keys);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    program.storeSettings(typistSettings(true));
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY(!window.isEmpty());
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));

    QVERIFY(server.typeKeys(keys));
    if (keys.first() == QLatin1String("ctrl+i")) {
        const QString files = framedWindow(server, program, QStringLiteral("Import a Text File"));
        QVERIFY(!files.isEmpty());
        QVERIFY(server.activate(files));
        QVERIFY(server.typeKeys({QStringLiteral("Escape")}));
        QVERIFY(RealX::waitUntil([&] { return server.windows(program.pid(), QStringLiteral("Import")).isEmpty(); }, 5000));
    }
    QTest::qWait(2500);   // a new line has come in

    const QString drawer = drawerWindow(server, program);
    QVERIFY(!drawer.isEmpty());
    const QImage screen = RealX::grabScreen(server);
    QVERIFY(!screen.isNull());
    const QImage keyboard = windowPicture(screen, server, drawer);
    RealX::keepPicture(keyboard, QStringLiteral("modifiers after ") + QString::fromUtf8(QTest::currentDataTag()));
    using namespace KeyboardGeometry;
    for (int button : {int(LeftShift), int(RightShift), int(LeftCommand), int(RightCommand)}) {
        const QRect key = widgetRect(QRectF(X[size_t(button)], Y[size_t(button)], W[size_t(button)], keyHeight)).toRect();
        const QRect middle(key.center() - QPoint(8, 8), QSize(16, 16));
        QVERIFY2(darkest(keyboard, middle) > 120, qPrintable(QStringLiteral("key %1 shows the bullet").arg(button)));
    }
    QVERIFY(program.terminate());
}

// Caps Lock as the X server locks it: its own key's press (whose event still
// carries the state from before it) shows and takes away the red frame on
// the keyboard; a letter typed meanwhile, which takes the state from its own
// event, leaves the frame as the lock is.
void TestRealXWindows::capsLockFrameFollowsTheLock()
{
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    program.storeSettings(typistSettings(true));
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY(!window.isEmpty());
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));
    QTest::qWait(1000);   // the drawer has opened

    const QString drawer = drawerWindow(server, program);
    QVERIFY(!drawer.isEmpty());
    // The red of the frame around the Caps Lock key, in pixels.
    const auto redOnKeyboard = [&](const QString &when) {
        const QImage keyboard = windowPicture(RealX::grabScreen(server), server, drawer);
        RealX::keepPicture(keyboard, QStringLiteral("caps lock ") + when);
        int red = 0;
        for (int y = 0; y < keyboard.height(); ++y)
            for (int x = 0; x < keyboard.width(); ++x) {
                const QRgb p = keyboard.pixel(x, y);
                red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            }
        return red;
    };
    QCOMPARE(redOnKeyboard(QStringLiteral("before")), 0);
    QVERIFY(server.typeKeys({QStringLiteral("Caps_Lock")}));
    QTest::qWait(500);
    QVERIFY2(redOnKeyboard(QStringLiteral("locked")) > 50, "no frame with Caps Lock on");
    QVERIFY(server.typeKeys({QStringLiteral("a")}));
    QTest::qWait(500);
    QVERIFY2(redOnKeyboard(QStringLiteral("locked, a letter typed")) > 50, "the frame went with a letter typed");
    QVERIFY(server.typeKeys({QStringLiteral("Caps_Lock")}));
    QTest::qWait(500);
    QCOMPARE(redOnKeyboard(QStringLiteral("unlocked")), 0);
    QVERIFY(program.terminate());
}

// With the metronome at its factory 40 beats a minute and a line waiting for
// its first key, the housekeeping timer wakes only at the beats.  A layout
// chosen meanwhile still brings the switch box (the X server's notice wakes
// the ticks; the resting ticks do not look), and the old layout hides it again.
void TestRealXWindows::switchBoxFollowsTheLayoutWhileTheTimerRests()
{
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    program.storeSettings(typistSettings());
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));
    // A few beats go by: the timer rests between them.
    QTest::qWait(3500);
    const QImage atRest = windowPicture(RealX::grabScreen(server), server, window);
    QVERIFY(!atRest.isNull());
    // The beat display's two cells differ by far fewer pixels than a box with
    // a name and a button.
    auto changedPixels = [&] { return differingPixels(windowPicture(RealX::grabScreen(server), server, window), atRest); };

    QVERIFY(server.setKeyboard(QStringLiteral("de"), QString(), QStringLiteral("pc104")));
    const bool shown = RealX::waitUntil([&] { return changedPixels() > 1500; }, 10000);
    RealX::keepScreen(server, QStringLiteral("switch box at rest"));
    QVERIFY2(shown, "no switch box for the new layout");
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    QVERIFY2(RealX::waitUntil([&] { return changedPixels() < 500; }, 10000), "the switch box stays for the old layout");
    QVERIFY(program.terminate());
}

// ---- the metronome field ---------------------------------------------------------------

void TestRealXWindows::keysTheMetronomeFieldLetsGoOfAreNotTyped_data()
{
    QTest::addColumn<QStringList>("keys");   // typed in the field after a triple-click on it
    QTest::addColumn<bool>("editing");       // the field still has the focus after them
    QTest::addColumn<int>("frequency");      // the metronome's at the end

    // The field takes its value and lets go of the key (Qt hands it on to
    // the field's parents); the stepper then has the focus, and the line the keys.
    QTest::newRow("Return") << QStringList{"4", "5", "Return"} << false << 45;
    QTest::newRow("keypad Enter") << QStringList{"6", "0", "KP_Enter"} << false << 60;
    // Keys the field has no use for, let go of as well; Return then ends the edit.
    QTest::newRow("Escape") << QStringList{"5", "0", "Escape"} << true << 50;
    QTest::newRow("F5") << QStringList{"5", "5", "F5"} << true << 55;
}

// A line of "a a a ..." under Quantity, Return its terminator, half typed;
// then the metronome field is edited.  The keys that went to the field leave
// the line as it was: no mark, the cursor where it was, no mistake counted
// (the line, typed to its end, moves the level up).
void TestRealXWindows::keysTheMetronomeFieldLetsGoOfAreNotTyped()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, editing);
    QFETCH(int, frequency);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    Program program(server);
    QVariantMap settings = typistSettings();
    // One finished line moves the level: without a mistake one up, with one down.
    for (const auto &[key, value] : std::initializer_list<std::pair<const char *, int>>{
             {"TypingPriority", 0}, {"StringTerminator", 1}, {"IncMin", 1}, {"Rule_3", 1}, {"MistakeMax", 0},
             {"Rule_4", 1}, {"Rule_5", 0}, {"MetronomeFrequence", 40}})
        settings.insert(QLatin1String(key), value);
    settings.insert(QStringLiteral("DrawerDown"), false);   // wrong terminators open no drawer
    program.storeSettings(settings);
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));

    // The window's controls lie in its lowest 297 pixels, below the menus
    // and the toolbar (shown or not): the field, and the band of the line
    // with its marks and the cursor's two pointers.
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    auto lineNow = [&](const QString &keptAs = QString()) {
        const QImage picture = windowPicture(RealX::grabScreen(server), server, window);
        if (!keptAs.isEmpty())
            RealX::keepPicture(picture, QStringLiteral("metronome field, ") + keptAs + QLatin1Char(' ') + tag);
        return picture.copy(0, picture.height() - 297 + 96, picture.width(), 136);
    };
    auto settledLine = [&] {   // once two pictures in a row agree
        QImage now;
        RealX::waitUntil([&] {
            const QImage last = std::exchange(now, lineNow());
            return !now.isNull() && now == last;
        }, 10000);
        return now;
    };
    const QImage fresh = settledLine();
    QVERIFY(!fresh.isNull());

    const QString a = QStringLiteral("a"), space = QStringLiteral("space");
    QVERIFY(server.typeKeys({a, space, a, space}));
    QImage before;
    QVERIFY(RealX::waitUntil([&] { return (before = settledLine()) != fresh; }, 10000));
    lineNow(QStringLiteral("before"));

    const int top = contentRect(server, window).height() - 297;
    QVERIFY(server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                            QStringLiteral("135"), QString::number(top + 58), QStringLiteral("click"),
                            QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--delay"),
                            QStringLiteral("80"), QStringLiteral("1")}));
    QVERIFY(server.typeKeys(keys, 100));
    QTest::qWait(1000);
    QVERIFY2(lineNow(QStringLiteral("after")) == before, "the line changed");
    if (editing) {
        QVERIFY(server.typeKeys({QStringLiteral("Return")}));
        QTest::qWait(1000);
        QVERIFY2(lineNow(QStringLiteral("after Return")) == before, "the line changed at the Return");
    }

    // The rest of the line, right (the keys past its end are wrong
    // terminators, which count no mistake), and its terminator: the next
    // line comes.
    QStringList rest;
    for (int k = 0; k < 40; ++k)
        rest << a << space;
    QVERIFY(server.typeKeys(rest + QStringList{QStringLiteral("Return")}));
    const bool next = RealX::waitUntil([&] { return lineNow() == fresh; }, 15000);
    RealX::keepScreen(server, QStringLiteral("metronome field, next line ") + tag);
    QVERIFY2(next, "no next line");

    QVERIFY(program.terminate());
    const QJsonObject stored = program.settings();
    QCOMPARE(stored.value(QStringLiteral("MetronomeFrequence")).toInt(), frequency);
    QCOMPARE(stored.value(QStringLiteral("TheLevel")).toInt(), 3);
}

int runTests(int argc, char **argv)
{
    if (RealX::isScreenGrab(argc, argv))
        return RealX::grabScreenMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestRealXWindows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_realxwindows

#include "tst_realxwindows.moc"

// The menus and the typing line on an X server with a window manager: a menu
// opened with the pointer and closed with Escape leaves the menu bar holding
// the keyboard, and the keys that type go to the line all the same, while the
// menus' keyboard navigation and shortcuts keep working.

#include "tests/support/RealX.h"
#include "tests/support/TestMain.h"

namespace tst_realxmenus {

class TestRealXMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typingAfterAMenuClosedWithEscape_data();
    void typingAfterAMenuClosedWithEscape();
    void menuNavigationAfterEscape();

private:
    // Starts the program on its first line, with its main window active.
    bool startTyping(RealX::Program &program, QString &window);
    // Whether a menu of the program is open: it shows a window besides the main window.
    bool menuOpen(const RealX::Program &program) const;
    // Clicks on a menu title until its menu is open.
    bool openMenu(const RealX::Program &program, const QString &window, const QPoint &title);

    RealX::Server server;
};

namespace {

constexpr int levelUnderTest = 3;

// Points of the menu titles in the main window (the menu bar's font).
const QPoint typingMenuTitle(233, 10);
const QPoint viewMenuTitle(283, 10);

// Settings of a run whose levels hold Space and A, so that a line reads
// "a a a …", under Quality, where one finished line moves the level: a line
// without a mistake one up, any other finished line one down.  Space ends a
// line.  No wall, no drawer: the first line comes right after the fade.
QVariantMap typingSettings()
{
    QVariantList levels;
    for (int level = 0; level < 31; ++level)
        levels << QVariant(QVariantList{49, 0});
    return {{"VersionNumber", RealX::Program::versionText()},
            {"ForcedQuit", false},
            {"CurrentLevels", levels},
            {"TheLevel", levelUnderTest},
            {"TypingPriority", 1},
            {"IncMin", 1},
            {"Rule_3", 1},
            {"MistakeMax", 0},
            {"Rule_4", 1},
            {"Rule_5", 0},
            {"StringTerminator", 0},
            {"MetronomeFrequence", 40},
            {"LocalSoundOn", true},
            {"ShowBackground", false},
            {"DrawerOpen", false},
            {"SUCheckAtStartup", false},
            {"CreateReport", false}};
}

}

void TestRealXMenus::initTestCase()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    QVERIFY2(server.start(), qPrintable(server.error()));
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
}

void TestRealXMenus::cleanupTestCase() { server.stop(); }

bool TestRealXMenus::startTyping(RealX::Program &program, QString &window)
{
    program.storeSettings(typingSettings());
    if (!program.start())
        return false;
    // A slow start (a sanitized build on a busy machine) is waited for.
    window = program.waitForMainWindow(60000);
    if (window.isEmpty()) {
        qWarning("no main window");
        return false;
    }
    if (!RealX::waitUntil([&] { return server.activate(window); }, 30000)) {
        qWarning("the main window does not become active");
        return false;
    }
    if (!RealX::waitUntil([&] { return program.waitForTypingLine(window); }, 60000)) {
        qWarning("no typing line");
        return false;
    }
    return true;
}

bool TestRealXMenus::menuOpen(const RealX::Program &program) const
{
    return server.windows(program.pid()).size() > 1;
}

bool TestRealXMenus::openMenu(const RealX::Program &program, const QString &window, const QPoint &title)
{
    return RealX::waitUntil([&] {
        server.click(window, title);
        return RealX::waitUntil([&] { return menuOpen(program); }, 2000);
    }, 20000);
}

void TestRealXMenus::typingAfterAMenuClosedWithEscape_data()
{
    QTest::addColumn<QPoint>("title");
    QTest::addColumn<QStringList>("inTheMenu");   // keys pressed while the menu is open, before its Escape

    // A Space aimed at the menu bar would open the menu again (a Return would
    // too), and the next one would choose its first item: the line terminator
    // Space, the wall.
    QTest::newRow("Typing") << typingMenuTitle << QStringList();
    QTest::newRow("View, reached from Typing") << typingMenuTitle << QStringList{QStringLiteral("Right")};
    QTest::newRow("View") << viewMenuTitle << QStringList();
    // A key that types nothing in the menu is not typed on the line either.
    QTest::newRow("Typing, a letter in the open menu") << typingMenuTitle << QStringList{QStringLiteral("s")};
}

// A menu opened with a click on its title and closed with Escape, the pointer
// left on the title: the line is typed to its end key for key, without a
// mistake (the level goes one up), and no setting of the menus changed.
void TestRealXMenus::typingAfterAMenuClosedWithEscape()
{
    QFETCH(QPoint, title);
    QFETCH(QStringList, inTheMenu);

    RealX::Program program(server);
    QString window;
    QVERIFY2(startTyping(program, window), qPrintable(program.standardError()));

    QVERIFY(openMenu(program, window, title));
    QVERIFY(server.typeKeys(inTheMenu + QStringList{QStringLiteral("Escape")}));
    QVERIFY(RealX::waitUntil([&] { return !menuOpen(program); }, 5000));
    // "a a a …" with a Space at its end: 16 rounds reach the end of a line
    // of 9 to 16 letters, and leave the next one unfinished.
    QStringList keys;
    for (int round = 0; round < 16; ++round)
        keys << QStringLiteral("a") << QStringLiteral("space");
    QVERIFY(server.typeKeys(keys));
    QTest::qWait(300);
    server.screenshot(QStringLiteral("typing after escape ") + QString::fromUtf8(QTest::currentDataTag()));

    QVERIFY(program.terminate());
    const QJsonObject after = program.settings();
    QCOMPARE(after.value(QStringLiteral("StringTerminator")).toInt(-1), 0);
    QCOMPARE(after.value(QStringLiteral("MetronomeFrequence")).toInt(-1), 40);
    QCOMPARE(after.value(QStringLiteral("LocalSoundOn")).toBool(false), true);
    QCOMPARE(after.value(QStringLiteral("ShowBackground")).toBool(true), false);
    QCOMPARE(after.value(QStringLiteral("DrawerOpen")).toBool(true), false);
    QCOMPARE(after.value(QStringLiteral("TypingPriority")).toInt(-1), 1);
    QCOMPARE(after.value(QStringLiteral("TheLevel")).toInt(), levelUnderTest + 1);
}

// After Escape the menu bar keeps its keyboard navigation and the menus their
// shortcuts: Ctrl+3 (Accuracy), Left and Right along the titles, Down opens
// the menu, Down and Return choose its second item (the line terminator Return).
void TestRealXMenus::menuNavigationAfterEscape()
{
    RealX::Program program(server);
    QString window;
    QVERIFY2(startTyping(program, window), qPrintable(program.standardError()));

    QVERIFY(openMenu(program, window, typingMenuTitle));
    QVERIFY(server.typeKeys({QStringLiteral("Escape"), QStringLiteral("ctrl+3"), QStringLiteral("Left"),
                             QStringLiteral("Right"), QStringLiteral("Down")}));
    QVERIFY(RealX::waitUntil([&] { return menuOpen(program); }, 5000));
    QVERIFY(server.typeKeys({QStringLiteral("Down")}));
    QTest::qWait(300);
    server.screenshot(QStringLiteral("menu navigation after escape"));
    QVERIFY(server.typeKeys({QStringLiteral("Return")}));
    QVERIFY(RealX::waitUntil([&] { return !menuOpen(program); }, 5000));

    QVERIFY(program.terminate());
    const QJsonObject after = program.settings();
    QCOMPARE(after.value(QStringLiteral("TypingPriority")).toInt(-1), 2);
    QCOMPARE(after.value(QStringLiteral("StringTerminator")).toInt(-1), 1);
    QCOMPARE(after.value(QStringLiteral("TheLevel")).toInt(), levelUnderTest);
}

KLAVOLO_TEST_GUILESS_MAIN(TestRealXMenus)
} // namespace tst_realxmenus
#include "tst_realxmenus.moc"

// The program as a user meets it on an X server with a window manager: dead
// keys reach the typing line whatever input method the session names while
// the fields of other windows keep composing them, the menus' shortcuts work
// in every window, the fixed-size panels carry the hints of fixed-size
// dialogs, the windows carry the program's icon, and the right-key sound
// sounds at every right keystroke at typing speed.

#include "tests/support/PrivateSoundServer.h"
#include "tests/support/RealX.h"
#include "tests/support/TestMain.h"

namespace tst_realx {

class TestRealX : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void deadKeysAreTyped_data();
    void deadKeysAreTyped();
    void fieldsOfOtherWindowsComposeDeadKeys();
    void quitShortcutInEveryWindow_data();
    void quitShortcutInEveryWindow();
    void panelsAreFixedSizeDialogs();
    void windowsCarryTheProgramIcon();
    void rightKeySoundAtTypingSpeed_data();
    void rightKeySoundAtTypingSpeed();

private:
    RealX::Server server;
};

namespace {

// X key codes of the physical keys the tests press (pc keymaps).
constexpr int tildeKey = 49;        // <TLDE>: ^ on German
constexpr int bracketKey = 34;      // <AD11>: ^ and ¨ on French
constexpr int levelUnderTest = 3;

// Settings of a run whose level `levelUnderTest` holds Space and `entries`,
// every other level Space and key 0, under Quality, where one finished line
// moves the level: a line without a mistake one up, any other finished line
// one down.  No wall, no drawer: the first line comes right after the fade.
QVariantMap typingSettings(const QVariantList &entries)
{
    QVariantList levels;
    for (int level = 0; level < 31; ++level)
        levels << QVariant(level == levelUnderTest ? QVariantList{49} + entries : QVariantList{49, 0});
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
            {"ShowBackground", false},
            {"DrawerOpen", false},
            {"SUCheckAtStartup", false},
            {"CreateReport", false}};
}

// The hints of a fixed-size dialog: the window manager offers no maximising.
void verifyFixedSizeDialog(const RealX::Server &server, const QString &window)
{
    const QString type = server.property(window, QStringLiteral("_NET_WM_WINDOW_TYPE"));
    QVERIFY2(type.startsWith(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")), qPrintable(type));

    const QString sizes = QString::fromLatin1(server.run(QStringLiteral("xprop"),
                                                         {QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS")}));
    const QRegularExpressionMatch minimum = QRegularExpression(QStringLiteral("minimum size: (\\d+) by (\\d+)")).match(sizes);
    const QRegularExpressionMatch maximum = QRegularExpression(QStringLiteral("maximum size: (\\d+) by (\\d+)")).match(sizes);
    QVERIFY2(minimum.hasMatch() && maximum.hasMatch(), qPrintable(sizes));
    QCOMPARE(minimum.captured(1) + 'x' + minimum.captured(2), maximum.captured(1) + 'x' + maximum.captured(2));

    // Motif hints: the functions are named (else the window manager offers
    // them all) and neither they nor the decorations hold maximising.
    const QStringList motif = server.property(window, QStringLiteral("_MOTIF_WM_HINTS")).split(QLatin1String(", "));
    QVERIFY2(motif.size() >= 3, qPrintable(motif.join(' ')));
    const uint flags = motif[0].toUInt(nullptr, 16), functions = motif[1].toUInt(nullptr, 16),
               decorations = motif[2].toUInt(nullptr, 16);
    constexpr uint functionsGiven = 0x1, decorationsGiven = 0x2;
    constexpr uint allFunctions = 0x1, maximiseFunction = 0x10, allDecorations = 0x1, maximiseDecoration = 0x40;
    QVERIFY2(flags & functionsGiven, qPrintable(motif.join(' ')));
    QVERIFY2(!(functions & (allFunctions | maximiseFunction)), qPrintable(motif.join(' ')));
    if (flags & decorationsGiven)
        QVERIFY2(!(decorations & (allDecorations | maximiseDecoration)), qPrintable(motif.join(' ')));

    // What the window manager made of them.
    const QString allowed = server.property(window, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    QVERIFY2(!allowed.contains(QLatin1String("MAXIMIZE")), qPrintable(allowed));
}

}

void TestRealX::initTestCase()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    QVERIFY2(server.start(), qPrintable(server.error()));
}

void TestRealX::cleanupTestCase() { server.stop(); }

void TestRealX::deadKeysAreTyped_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantList>("entries");
    QTest::addColumn<QStringList>("cycle");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("levelAfter");

    // A line of ^ alone, typed key for key: no mistake, one level up.
    const QStringList circumflex{QString::number(tildeKey), QStringLiteral("space")};
    QTest::newRow("de: ^") << "de" << QVariantList{50} << circumflex << QStringList() << levelUnderTest + 1;
    QTest::newRow("de: ^ under IBus variables")
        << "de" << QVariantList{50} << circumflex
        << QStringList{"QT_IM_MODULE=ibus", "XMODIFIERS=@im=ibus", "GTK_IM_MODULE=ibus"} << levelUnderTest + 1;
    QTest::newRow("de: ^ under Fcitx variables")
        << "de" << QVariantList{50} << circumflex
        << QStringList{"QT_IM_MODULE=fcitx", "XMODIFIERS=@im=fcitx", "GTK_IM_MODULE=fcitx"} << levelUnderTest + 1;
    QTest::newRow("de: ^ with the compose input context named")
        << "de" << QVariantList{50} << circumflex << QStringList{"QT_IM_MODULE=compose"} << levelUnderTest + 1;

    // ^ and ¨ (the same key, plain and with Shift) in an order of chance: each
    // round presses both and Space, so the line reaches its end with mistakes
    // (under Quality the cursor waits for the right key) and the level goes
    // one down.  A key that never arrives leaves the line unfinished.
    QTest::newRow("fr: ^ and ¨")
        << "fr" << QVariantList{33, 103}
        << QStringList{QString::number(bracketKey), QStringLiteral("shift+%1").arg(bracketKey), QStringLiteral("space")}
        << QStringList() << levelUnderTest - 1;
}

void TestRealX::deadKeysAreTyped()
{
    QFETCH(QString, layout);
    QFETCH(QVariantList, entries);
    QFETCH(QStringList, cycle);
    QFETCH(QStringList, environment);
    QFETCH(int, levelAfter);

    // pc104: an ANSI keyboard, no chooser; the key left of 1 is key 50.
    QVERIFY(server.setKeyboard(layout, QString(), QStringLiteral("pc104")));
    RealX::Program program(server);
    program.storeSettings(typingSettings(entries));
    QMap<QString, QString> env;
    for (const QString &assignment : environment)
        env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    QVERIFY(program.start(env));
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));

    // A line holds fewer than 20 dead keys: 24 rounds reach its end and its terminator.
    QStringList keys;
    for (int round = 0; round < 24; ++round)
        keys += cycle;
    QVERIFY(server.typeKeys(keys));
    QTest::qWait(300);
    server.screenshot(QStringLiteral("dead keys ") + QString::fromUtf8(QTest::currentDataTag()));

    QVERIFY(program.terminate());
    QCOMPARE(program.settings().value(QStringLiteral("TheLevel")).toInt(), levelAfter);
}

// The typing line refuses input methods, the other windows keep them: a dead
// key and a letter make one accented letter in the name field of a file panel.
void TestRealX::fieldsOfOtherWindowsComposeDeadKeys()
{
    QVERIFY(server.setKeyboard(QStringLiteral("de"), QString(), QStringLiteral("pc104")));
    RealX::Program program(server);
    const QString documents = QDir(program.homePath()).filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(program.start());   // a first start: the agreement panel
    const QString panel = server.waitForWindow(program.pid(), QStringLiteral("License Agreement"));
    QVERIFY2(!panel.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(panel));
    QVERIFY(server.click(panel, QPoint(70, 448)));   // "Save…"
    const QString files = server.waitForWindow(program.pid(), QStringLiteral("Save License"));
    QVERIFY(!files.isEmpty());
    QVERIFY(server.activate(files));
    QVERIFY(server.typeKeys({QString::number(tildeKey), QStringLiteral("e"), QStringLiteral("Return")}));
    QVERIFY(RealX::waitUntil([&] { return QFileInfo::exists(QDir(documents).filePath(QStringLiteral("ê"))); }, 5000));
    QVERIFY(program.terminate());
}

void TestRealX::quitShortcutInEveryWindow_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("mainWindowShown");

    const QVariantMap accepted{{"VersionNumber", RealX::Program::versionText()}, {"ForcedQuit", false}};
    // pc105 leaves the keyboard's shape open: the chooser asks first.
    QTest::newRow("keyboard-type chooser") << "pc105" << accepted << "Keyboard Type" << false;
    QTest::newRow("agreement panel") << "pc104" << QVariantMap() << "License Agreement" << false;
    // After a run that did not end properly, the first line brings a notice.
    QVariantMap crashed = accepted;
    crashed.insert("ForcedQuit", true);
    QTest::newRow("alert sheet") << "pc104" << crashed << "^Klavolo$" << true;
}

void TestRealX::quitShortcutInEveryWindow()
{
    QFETCH(QString, model);
    QFETCH(QVariantMap, stored);
    QFETCH(QString, title);
    QFETCH(bool, mainWindowShown);

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), model));
    RealX::Program program(server);
    if (!stored.isEmpty())
        program.storeSettings(stored);
    QVERIFY(program.start());
    QString panel;
    RealX::waitUntil([&] {
        for (const QString &window : server.windows(program.pid(), title))
            if (!server.frameless(window))
                panel = window;
        return !panel.isEmpty();
    }, 20000);
    QVERIFY2(!panel.isEmpty(), qPrintable(program.standardError()));
    QCOMPARE(server.windows(program.pid(), QStringLiteral("Layout")).isEmpty(), !mainWindowShown);
    verifyFixedSizeDialog(server, panel);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(server.activate(panel));
    server.screenshot(QStringLiteral("quit from ") + QString::fromUtf8(QTest::currentDataTag()));

    QVERIFY(server.typeKeys({QStringLiteral("ctrl+q")}));
    // From the alert the program's own quit runs its closing animation first.
    QVERIFY2(program.waitForQuit(10000), qPrintable(program.standardError()));
    const QJsonObject after = program.settings();
    // Every quit the program answers is orderly: no crash recovery at the next start.
    QCOMPARE(after.value(QStringLiteral("ForcedQuit")).toBool(true), false);
    if (stored.isEmpty()) {
        // A quit from the agreement: it is offered again at the next start,
        // and nothing else of this run is saved.
        QCOMPARE(after.value(QStringLiteral("VersionNumber")).toString(QStringLiteral("absent")), QString());
        QVERIFY(!after.contains(QStringLiteral("TheLevel")));
        QVERIFY(!after.contains(QStringLiteral("CurrentLevels")));
        QVERIFY(!QFileInfo::exists(QDir(program.dataPath()).filePath(QStringLiteral("statAccu"))));
    } else {
        QCOMPARE(after.value(QStringLiteral("VersionNumber")).toString(), RealX::Program::versionText());
    }
}

void TestRealX::panelsAreFixedSizeDialogs()
{
    // The panels of the first menu, opened with a click on its title and keys.
    const struct {
        const char *title;
        QStringList keys;
    } panels[] = {{"About Klavolo", {"Down", "Return"}},
                  {"Klavolo Preferences", {"Down", "Down", "Down", "Return"}}};

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    RealX::Program program(server);
    program.storeSettings(typingSettings({0}));
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY(!window.isEmpty());
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));

    for (const auto &entry : panels) {
        const QString title = QLatin1String(entry.title);
        QString panel;
        RealX::waitUntil([&] {
            server.activate(window);
            server.click(window, QPoint(30, 10));
            QTest::qWait(300);
            server.typeKeys(entry.keys, 150);
            panel = server.waitForWindow(program.pid(), title, 1000);
            return !panel.isEmpty();
        }, 10000);
        QVERIFY2(!panel.isEmpty(), entry.title);
        server.screenshot(QStringLiteral("panel ") + title);
        verifyFixedSizeDialog(server, panel);
        if (QTest::currentTestFailed()) {
            qWarning("in the panel \"%s\"", entry.title);
            return;
        }
    }

    // The panel in front takes the menus' shortcuts: Accuracy (Ctrl+3).
    QVERIFY(server.typeKeys({QStringLiteral("ctrl+3")}));
    QTest::qWait(300);
    QVERIFY(program.terminate());
    QCOMPARE(program.settings().value(QStringLiteral("TypingPriority")).toInt(), 2);
}

// The sizes of the icon a window offers the window manager (_NET_WM_ICON),
// as xprop lists them.
QStringList iconSizes(const RealX::Server &server, const QString &window)
{
    QStringList sizes;
    static const QRegularExpression icon(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    for (const QRegularExpressionMatch &m : icon.globalMatch(server.property(window, QStringLiteral("_NET_WM_ICON"))))
        sizes << m.captured(1) + QLatin1Char('x') + m.captured(2);
    return sizes;
}

// The main window, the wall and the drawer offer the icon in the sizes a
// window list or switcher shows (the larger ones are the desktop entry's).
void TestRealX::windowsCarryTheProgramIcon()
{
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    RealX::Program program(server);
    QVariantMap settings = typingSettings({0});
    settings.insert(QStringLiteral("ShowBackground"), true);
    settings.insert(QStringLiteral("DrawerOpen"), true);
    program.storeSettings(settings);
    QVERIFY(program.start());
    const QString window = program.waitForMainWindow();
    QVERIFY(!window.isEmpty());
    QVERIFY(server.activate(window));   // the keys that ask for the typing line go to it, not the wall
    QVERIFY(program.waitForTypingLine(window));
    QStringList windows;   // the wall and the drawer too
    RealX::waitUntil([&] { return (windows = server.windows(program.pid())).size() >= 3; }, 10000);
    QVERIFY2(windows.size() >= 3, qPrintable(windows.join(QLatin1Char(' '))));
    for (const QString &shown : windows)
        QCOMPARE(iconSizes(server, shown), (QStringList{QStringLiteral("48x48"), QStringLiteral("128x128")}));
    QVERIFY(program.terminate());
}

void TestRealX::rightKeySoundAtTypingSpeed_data()
{
    QTest::addColumn<int>("keystrokes");
    QTest::addColumn<int>("spacingMs");
    // Fewer keystrokes than the line holds (some 25 at this font): the last
    // keystroke of a line is not followed by the right-key sound.
    QTest::newRow("60 ms apart") << 21 << 60;
    QTest::newRow("200 ms apart") << 15 << 200;
}

// The right-key sound (a tick of about 20 ms) sounds at every right keystroke
// of a line, also at typing speed: counted on a sound server of the test's
// own, as the streams it starts.  The level holds Space and A only, so that
// its line alternates them ("a a a ..."), and the metronome is off.
void TestRealX::rightKeySoundAtTypingSpeed()
{
    QFETCH(int, keystrokes);
    QFETCH(int, spacingMs);
    PrivateSoundServer sound;
    const QString why = sound.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(sound.waitUntilReady(), "the private sound server does not answer");

    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
    RealX::Program program(server);
    QVariantMap settings = typingSettings({0});
    settings.insert(QStringLiteral("MetronomeFrequence"), 0);
    settings.insert(QStringLiteral("LocalSoundOn"), true);
    program.storeSettings(settings);
    QVERIFY(program.start({{QStringLiteral("KLAVOLO_SOUND_OUTPUT"), QString()},
                           {QStringLiteral("PULSE_SERVER"), sound.server}}));
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.standardError()));
    QVERIFY(server.activate(window));
    QVERIFY(program.waitForTypingLine(window));
    // The sounds of the start (the line's beginning) have been played.
    QTest::qWait(1000);

    SoundServerEvents events(sound);
    QVERIFY(events.standing());
    QStringList keys;
    for (int k = 0; k < keystrokes; ++k)
        keys << (k % 2 ? QStringLiteral("space") : QStringLiteral("a"));
    QVERIFY(server.typeKeys(keys, spacingMs));
    QTest::qWait(500);
    events.stop();
    server.screenshot(QStringLiteral("right-key sound ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(program.terminate());

    // Every keystroke is heard.  (Two that the program takes within the
    // tick's length, as after a stall of the machine, are heard once, by
    // rule: a sound is not played again while it sounds.)
    const int started = events.streamsStarted();
    qInfo("%d right-key sounds for %d right keystrokes %d ms apart", started, keystrokes, spacingMs);
    QVERIFY2(started <= keystrokes && started >= keystrokes - 2,
             qPrintable(QStringLiteral("%1 right-key sounds reached the server for %2 right keystrokes %3 ms apart\n%4")
                            .arg(started)
                            .arg(keystrokes)
                            .arg(spacingMs)
                            .arg(QString::fromUtf8(events.text()))));
}

KLAVOLO_TEST_GUILESS_MAIN(TestRealX)
} // namespace tst_realx
#include "tst_realx.moc"

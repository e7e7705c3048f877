#include "tests/TestFixture.h"

#include "app/MainWindow.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Alert.h"
#include "platform/KeyEvents.h"

#include <QLineEdit>
#include <QPushButton>

#include "tests/support/TestMain.h"

namespace tst_keyevents {

// Records the main window's key signals by the controller operation each
// reaches, with the key press it carries.
struct Posted {
    QObject owner;
    QStringList names;
    QList<KeyPress> presses;
    explicit Posted(MainWindow *window)
    {
        auto record = [this](const char *name) {
            return [this, name](const KeyPress &key) {
                names << QString::fromLatin1(name);
                presses << key;
            };
        };
        QObject::connect(window, &MainWindow::keystroke, &owner, record("enterKeystroke"));
        QObject::connect(window, &MainWindow::keySelected, &owner, record("selectPressedKey"));
        QObject::connect(window, &MainWindow::keyRefused, &owner, record("refuseUnselectableKey"));
    }
};

enum class Mode { Typing, Customise, Idle };
} // namespace tst_keyevents
Q_DECLARE_METATYPE(tst_keyevents::Mode)
namespace tst_keyevents {

static void enter(Mode mode)
{
    if (mode == Mode::Idle)
        programState().beginQuietBusySpell();
    else
        programState().endQuietBusySpell();
    if (mode == Mode::Typing)
        programState().lineStarts();
    else
        programState().lineEnds();
    if (mode == Mode::Customise)
        programState().enterCustomiseMode();
    else
        programState().leaveCustomiseMode();
}

static void send(QWidget *target, QEvent::Type type, quint32 scan, Qt::KeyboardModifiers modifiers = {},
                 quint32 native = 0, bool repeat = false)
{
    QKeyEvent event(type, 0, modifiers, scan, 0, native, QString(), repeat);
    QApplication::sendEvent(target, &event);
}

static QString title(int button) { return drawerView().visualKeys()[button]->title(); }

class TestKeyEvents : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup() { TimerDriver::setManual(false); }
    void keyPress_data();
    void keyPress();
    void releaseGivesTheLabelBack();
    void autoRepeatChangesNothing();
    void modifierPairsShowOneState();
    void releasesSeenLateLeaveNoKeyLit_data();
    void releasesSeenLateLeaveNoKeyLit();
    void capsLockDuringSelectionIsRefused();
    void capsLockComesFromTheEventButForItsOwnKey_data();
    void capsLockComesFromTheEventButForItsOwnKey();
    void focusKeysTypeInsteadOfMovingTheFocus();
    void keySignalsReachTheController();
};

void TestKeyEvents::keyPress_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<quint32>("scan");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("native");
    QTest::addColumn<int>("keyval");
    QTest::addColumn<QString>("posted");
    QTest::addColumn<int>("lit");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("option");

    const uint32_t ansi = KeyboardType::ansi, iso = KeyboardType::iso;
    const int none = 0, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("us a") << QByteArray("us") << ansi << Mode::Typing << 38u << none << 0u << 0 << "enterKeystroke" << 0 << false << false;
    QTest::newRow("us grave left of 1") << QByteArray("us") << ansi << Mode::Typing << 49u << none << 0u << 50 << "enterKeystroke" << 50 << false << false;
    QTest::newRow("de left of 1") << QByteArray("de") << iso << Mode::Typing << 49u << none << 0u << 10 << "enterKeystroke" << 10 << false << false;
    QTest::newRow("de beside left Shift") << QByteArray("de") << iso << Mode::Typing << 94u << none << 0u << 50 << "enterKeystroke" << 50 << false << false;
    QTest::newRow("de z key") << QByteArray("de") << iso << Mode::Typing << 29u << none << 0u << 16 << "enterKeystroke" << 16 << false << false;
    QTest::newRow("Shift a") << QByteArray("us") << ansi << Mode::Typing << 38u << shift << 0x1u << 0 << "enterKeystroke" << 0 << true << false;
    QTest::newRow("AltGr q") << QByteArray("de") << iso << Mode::Typing << 24u << none << 0x80u << 12 << "enterKeystroke" << 12 << false << true;
    QTest::newRow("Ctrl a is a command") << QByteArray("us") << ansi << Mode::Typing << 38u << ctrl << 0x4u << 0 << "" << -1 << false << false;
    QTest::newRow("Escape") << QByteArray("us") << ansi << Mode::Typing << 9u << none << 0u << 53 << "" << -1 << false << false;
    QTest::newRow("arrow posts, lights nothing") << QByteArray("us") << ansi << Mode::Typing << 113u << none << 0u << 123 << "enterKeystroke" << -1 << false << false;
    QTest::newRow("Space lights the thumbs") << QByteArray("us") << ansi << Mode::Typing << 65u << none << 0u << 49 << "enterKeystroke" << 68 << false << false;
    QTest::newRow("Return") << QByteArray("us") << ansi << Mode::Typing << 36u << none << 0u << 36 << "enterKeystroke" << 54 << false << false;
    QTest::newRow("select a") << QByteArray("us") << ansi << Mode::Customise << 38u << none << 0u << 0 << "selectPressedKey" << -1 << false << false;
    QTest::newRow("select Shift a") << QByteArray("us") << ansi << Mode::Customise << 38u << shift << 0x1u << 0 << "selectPressedKey" << -1 << true << false;
    QTest::newRow("select key 50") << QByteArray("de") << iso << Mode::Customise << 94u << none << 0u << 50 << "selectPressedKey" << -1 << false << false;
    QTest::newRow("Tab is not selectable") << QByteArray("us") << ansi << Mode::Customise << 23u << none << 0u << 48 << "refuseUnselectableKey" << -1 << false << false;
    QTest::newRow("Delete is not selectable") << QByteArray("us") << ansi << Mode::Customise << 22u << none << 0u << 51 << "refuseUnselectableKey" << -1 << false << false;
    QTest::newRow("AltGr a is not selectable") << QByteArray("de") << iso << Mode::Customise << 38u << none << 0x80u << 0 << "refuseUnselectableKey" << -1 << false << true;
    QTest::newRow("idle") << QByteArray("us") << ansi << Mode::Idle << 38u << none << 0u << 0 << "" << -1 << false << false;
}

void TestKeyEvents::keyPress()
{
    QFETCH(QByteArray, layout);
    QFETCH(uint32_t, type);
    QFETCH(Mode, mode);
    QFETCH(quint32, scan);
    QFETCH(int, modifiers);
    QFETCH(quint32, native);
    QFETCH(int, keyval);
    QFETCH(QString, posted);
    QFETCH(int, lit);
    QFETCH(bool, shift);
    QFETCH(bool, option);
    TestFixture f({}, layout, type);
    f.start();
    Posted log(widgets().window);
    enter(mode);
    send(widgets().theTextField, QEvent::KeyPress, scan, Qt::KeyboardModifiers(modifiers), native);
    QCOMPARE(log.names, posted.isEmpty() ? QStringList() : QStringList{posted});
    if (!posted.isEmpty()) {
        // The press carries its key code and modifiers.
        QCOMPARE(log.presses.first().keyval, keyval);
        QCOMPARE(log.presses.first().shift, shift);
        QCOMPARE(log.presses.first().alternateKey, option);
    }
    for (int b = 0; b < 70; ++b)
        if (b != 51 && b != 52 && (b != 69 || lit != 68))
            QCOMPARE(title(b) == KeyGuidance::bullet(), b == lit);
}

void TestKeyEvents::releaseGivesTheLabelBack()
{
    TestFixture f;
    f.start();
    enter(Mode::Typing);
    send(widgets().theTextField, QEvent::KeyPress, 41);   // F, the home key with "2"
    QCOMPARE(title(3), KeyGuidance::bullet());
    QCOMPARE(drawerView().visualKeys()[3]->titleSize(), 30);
    f.c->visualKeyboards().setButtonLabel(3, "X", 14);   // a hint written while the key is held
    send(widgets().theTextField, QEvent::KeyRelease, 41);
    QCOMPARE(title(3), QString("X"));
    QCOMPARE(drawerView().visualKeys()[3]->titleSize(), 14);

    send(widgets().theTextField, QEvent::KeyPress, 65);   // Space
    QCOMPARE(title(68), KeyGuidance::bullet());
    QCOMPARE(title(69), KeyGuidance::bullet());
    send(widgets().theTextField, QEvent::KeyRelease, 65);
    QCOMPARE(title(68), QString("1"));
    QCOMPARE(drawerView().visualKeys()[68]->titleSize(), 14);

    // A release without a lit press leaves the current label alone.
    f.c->visualKeyboards().setButtonLabel(5, "2", 14);
    send(widgets().theTextField, QEvent::KeyRelease, 42);   // G
    QCOMPARE(title(5), QString("2"));

    // A lost release: the next press saves the bullet, the release falls back to the finger digit.
    send(widgets().theTextField, QEvent::KeyPress, 38);
    send(widgets().theTextField, QEvent::KeyPress, 38);
    send(widgets().theTextField, QEvent::KeyRelease, 38);
    QCOMPARE(title(0), QString("5"));
    QCOMPARE(drawerView().visualKeys()[0]->titleSize(), 14);
}

void TestKeyEvents::autoRepeatChangesNothing()
{
    TestFixture f;
    f.start();
    Posted log(widgets().window);
    enter(Mode::Typing);
    send(widgets().theTextField, QEvent::KeyPress, 38);
    send(widgets().theTextField, QEvent::KeyPress, 39, {}, 0, /*repeat*/ true);
    QCOMPARE(log.names.size(), 1);
    QCOMPARE(log.presses.last().keyval, 0);
    QVERIFY(title(1) != KeyGuidance::bullet());
}

void TestKeyEvents::modifierPairsShowOneState()
{
    TestFixture f;
    f.start();
    enter(Mode::Typing);
    using namespace KeyboardGeometry;
    drawerView().visualKeys()[LeftShift]->setTitle("5");
    QWidget *t = widgets().theTextField;
    send(t, QEvent::KeyPress, 50, Qt::ShiftModifier);    // left Shift
    QCOMPARE(title(LeftShift), KeyGuidance::bullet());
    QCOMPARE(title(RightShift), KeyGuidance::bullet());
    send(t, QEvent::KeyPress, 62, Qt::ShiftModifier);    // right Shift
    send(t, QEvent::KeyRelease, 50, Qt::ShiftModifier);
    QCOMPARE(title(LeftShift), KeyGuidance::bullet());             // right Shift still held
    send(t, QEvent::KeyRelease, 62);
    QCOMPARE(title(LeftShift), QString("5"));
    QCOMPARE(title(RightShift), QString());
    // Caps Lock: the frame and the key.
    send(t, QEvent::KeyPress, 66, {}, KeyEvents::x11Lock);
    QVERIFY(!drawerView().capsLockOverlay()->isHidden());
    QCOMPARE(title(CapsLock), KeyGuidance::bullet());
    send(t, QEvent::KeyPress, 66, {}, 0);
    QVERIFY(drawerView().capsLockOverlay()->isHidden());
    QCOMPARE(title(CapsLock), QString());
}

void TestKeyEvents::releasesSeenLateLeaveNoKeyLit_data()
{
    QTest::addColumn<bool>("busyAtRelease");   // else the releases went to another window

    QTest::newRow("let go while the program is busy") << true;
    QTest::newRow("let go in another window, then the window is back") << false;
}

// Ctrl and Shift of a shortcut light their keys; whoever took the releases,
// the keys do not stay lit: a release the window sees while busy clears its
// pair, and the window's coming back clears the pairs no longer held.
void TestKeyEvents::releasesSeenLateLeaveNoKeyLit()
{
    QFETCH(bool, busyAtRelease);
    TestFixture f;
    f.start();
    enter(Mode::Typing);
    using namespace KeyboardGeometry;
    QWidget *t = widgets().theTextField;
    send(t, QEvent::KeyPress, 37, Qt::ControlModifier);                        // left Ctrl
    send(t, QEvent::KeyPress, 50, Qt::ControlModifier | Qt::ShiftModifier);    // left Shift
    for (int button : {int(LeftCommand), int(RightCommand), int(LeftShift), int(RightShift)})
        QCOMPARE(title(button), KeyGuidance::bullet());
    if (busyAtRelease) {
        enter(Mode::Idle);
        send(t, QEvent::KeyRelease, 50, Qt::ControlModifier | Qt::ShiftModifier);
        send(t, QEvent::KeyRelease, 37, Qt::ControlModifier);
    } else {
        // A panel took the keyboard (and the releases); then the main window is back.
        QWidget *window = widgets().window;
        window->show();
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        // The other window gets the releases, as from the keyboard (the
        // application's idea of the modifiers held follows them).
        QTest::keyRelease(&other, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyRelease(&other, Qt::Key_Control, Qt::NoModifier);
        QCOMPARE(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
        for (int button : {int(LeftCommand), int(LeftShift)})
            QCOMPARE(title(button), KeyGuidance::bullet());
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
    }
    for (int button : {int(LeftCommand), int(RightCommand), int(LeftShift), int(RightShift)})
        QVERIFY2(title(button) != KeyGuidance::bullet(), qPrintable(QString::number(button)));
    // Held again, they light again.
    enter(Mode::Typing);
    send(t, QEvent::KeyPress, 37, Qt::ControlModifier);
    QCOMPARE(title(LeftCommand), KeyGuidance::bullet());
}

void TestKeyEvents::capsLockDuringSelectionIsRefused()
{
    TestFixture f;
    f.start();
    Posted log(widgets().window);
    Alerts::clearLog();
    Alerts::setResponder([](const AlertContent &) { return 1000; });
    enter(Mode::Customise);
    send(widgets().theTextField, QEvent::KeyPress, 38, {}, KeyEvents::x11Lock);
    Alerts::setResponder({});
    QVERIFY(log.names.isEmpty());
    QCOMPARE(Alerts::log().size(), 1);
    QCOMPARE(Alerts::log()[0].message, QString("Caps Lock Mode is not supported during selection - you must switch it off"));
}

// The X server is asked for Caps Lock only on the Caps Lock key, whose event
// carries the state from before it; every other key's event tells it.
void TestKeyEvents::capsLockComesFromTheEventButForItsOwnKey_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<bool>("inEvent");
    QTest::addColumn<int>("server");   // -1: the server cannot tell
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("asked");
    QTest::newRow("a letter, lock in the event") << 0 << true << 0 << true << false;
    QTest::newRow("a letter, no lock in the event") << 0 << false << 1 << false << false;
    QTest::newRow("Space") << 49 << true << 0 << true << false;
    QTest::newRow("Caps Lock turning on") << 57 << false << 1 << true << true;
    QTest::newRow("Caps Lock turning off") << 57 << true << 0 << false << true;
    QTest::newRow("Caps Lock, no server") << 57 << true << -1 << true << true;
}

void TestKeyEvents::capsLockComesFromTheEventButForItsOwnKey()
{
    QFETCH(int, keyCode);
    QFETCH(bool, inEvent);
    QFETCH(int, server);
    QFETCH(bool, on);
    QFETCH(bool, asked);
    const QKeyEvent event(QEvent::KeyPress, 0, {}, 0, 0, inEvent ? KeyEvents::x11Lock : 0);
    bool wasAsked = false;
    const auto askServer = [&]() -> std::optional<bool> {
        wasAsked = true;
        return server < 0 ? std::nullopt : std::optional<bool>(server == 1);
    };
    QCOMPARE(KeyEvents::capsLockAfter(&event, keyCode, askServer), on);
    QCOMPARE(wasAsked, asked);
}

void TestKeyEvents::focusKeysTypeInsteadOfMovingTheFocus()
{
    TestFixture f;
    f.start();
    widgets().window->show();
    Posted log(widgets().window);
    enter(Mode::Typing);
    widgets().editButton->setEnabled(true);
    widgets().editButton->setFocus();
    QSignalSpy clicks(widgets().editButton, &QPushButton::clicked);
    send(QApplication::focusWidget() ? QApplication::focusWidget() : widgets().editButton, QEvent::KeyPress, 23);   // Tab
    send(widgets().editButton, QEvent::KeyPress, 65);   // Space on a button
    send(widgets().editButton, QEvent::KeyRelease, 65);
    QCOMPARE(log.names, (QStringList{"enterKeystroke", "enterKeystroke"}));
    QCOMPARE(log.presses.last().keyval, 49);
    QCOMPARE(clicks.count(), 0);
}

// Each key signal reaches its controller operation: the first keystroke of a
// line starts the clock, a selectable key toggles its half, another is refused.
void TestKeyEvents::keySignalsReachTheController()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    enter(Mode::Typing);
    send(widgets().theTextField, QEvent::KeyPress, 38);
    QCOMPARE(widgets().timing2->text(), QString("Timing started"));

    enter(Mode::Customise);
    KeyButton *half = widgets().selectionKeys[0];
    const bool lit = half->isEnabledTo(half->parentWidget());
    send(widgets().theTextField, QEvent::KeyPress, 38);   // a
    QCOMPARE(half->isEnabledTo(half->parentWidget()), !lit);

    Alerts::clearLog();
    Alerts::setResponder([](const AlertContent &) { return 1000; });
    send(widgets().theTextField, QEvent::KeyPress, 23);   // Tab
    Alerts::setResponder({});
    QCOMPARE(Alerts::log().size(), 1);
    QCOMPARE(Alerts::log()[0].message, QString("This key is not selectable"));
}

KLAVOLO_TEST_MAIN(TestKeyEvents)
} // namespace tst_keyevents
#include "tst_keyevents.moc"

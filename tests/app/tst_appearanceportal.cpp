// The desktop's appearance through its portal, on a session bus of the test's
// own: without a portal the housekeeping timer rests; a portal's answer gives
// the appearance and its notice of a new colour scheme wakes the timer, whose
// next tick re-colours and interrupts the session; a portal that never answers
// holds nothing up, and no tick asks it again.

#include "tests/support/ControllerFixture.h"
#include "app/startup/StartUpStages.h"
#include "app/typing/Housekeeping.h"

#include "widgets/Appearance.h"

#include <QProcess>
#include <QSignalSpy>

#include "tests/support/TestMain.h"

namespace tst_appearanceportal {

namespace {

// The portal of tests/support/AppearancePortal.cpp, on the test's bus while it lives.
struct PortalProcess {
    QProcess process;
    QByteArray output;

    explicit PortalProcess(uint scheme, bool silent = false)
    {
        QStringList arguments{QString::number(scheme)};
        if (silent)
            arguments << QStringLiteral("--silent");
        process.start(QStringLiteral(APPEARANCE_PORTAL), arguments);
    }
    ~PortalProcess()
    {
        process.kill();
        process.waitForFinished();
    }
    bool ready()
    {
        while (!output.contains("ready\n") && process.waitForReadyRead(10000))
            output += process.readAllStandardOutput();
        return output.contains("ready\n");
    }
    // The reads the portal got so far.
    int reads()
    {
        output += process.readAllStandardOutput();
        return int(output.count("read\n"));
    }
    // The desktop turns to `scheme`: the portal tells it.  (Written at once,
    // so that only the notice reaches the program.)
    void tell(uint scheme)
    {
        process.write(QByteArray::number(scheme) + '\n');
        process.waitForBytesWritten(10000);
    }
};

// A level line, the layout told of its changes, the metronome at `frequency`,
// the tick started.
bool lineOpen(Controller &c, int frequency)
{
    if (!startLevelLine(c))
        return false;
    c.keyboardLayout().setService(nullptr);
    c.settingsToArrange().metronomeFrequency = frequency;
    widgets().metronomeStepper->setValue(frequency);
    widgets().metronomeInput->setValue(frequency);
    Matrix::setEnabled(widgets().metronome, frequency != 0);
    c.housekeeping().beatAt(frequency);
    c.housekeeping().start();
    return true;
}

bool paletteIsDark() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

}

class TestAppearancePortal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // In this order: the bus has no portal in the first.
    void withoutAPortalTheTickRests_data();
    void withoutAPortalTheTickRests();
    void aPortalAfterTheStartChangesTheAppearance();
    void portalAnswerAndNotice_data();
    void portalAnswerAndNotice();
    void aPortalThatNeverAnswersHoldsNothing();

private:
    QProcess bus;
};

void TestAppearancePortal::initTestCase()
{
    // The session bus of this test, before anything of the program asks for one.
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted(10000))
        QSKIP("dbus-daemon is not installed");
    QByteArray address;
    while (!address.contains('\n') && bus.waitForReadyRead(10000))
        address += bus.readAllStandardOutput();
    QVERIFY2(address.startsWith("unix:"), address.constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
    qunsetenv("KLAVOLO_APPEARANCE");
}

void TestAppearancePortal::cleanupTestCase()
{
    bus.kill();
    bus.waitForFinished();
}

void TestAppearancePortal::init()
{
    TimerDriver::setManual(true);
    // The desktop's palette, which tells where the portal does not.
    QApplication::setPalette(Appearance::lightPalette());
}

void TestAppearancePortal::cleanup()
{
    qunsetenv("KLAVOLO_APPEARANCE");
    Appearance::useDesktopLook();
    TimerDriver::setManual(false);
}

void TestAppearancePortal::withoutAPortalTheTickRests_data()
{
    QTest::addColumn<int>("frequency");
    QTest::newRow("metronome off") << 0;
    QTest::newRow("40 beats a minute") << 40;
}

void TestAppearancePortal::withoutAPortalTheTickRests()
{
    QFETCH(int, frequency);
    ControllerFixture f;
    Controller &c = *f.c;
    c.startUpStages().takeAppearance();
    QVERIFY(!c.lifecycle().darkAppearance());   // the desktop's palette
    QVERIFY(lineOpen(c, frequency));
    TimerDriver::advance(3.0);
    QApplication::processEvents();   // the bus's answer, that there is no portal
    TimerDriver::advance(3.0);
    QVERIFY(c.housekeeping().rests() > 0);
    QVERIFY(c.housekeeping().isResting());
    QVERIFY(!c.lifecycle().darkAppearance());
}

// A portal that comes after the start is asked, and its answer is a change of
// the appearance like any other.
void TestAppearancePortal::aPortalAfterTheStartChangesTheAppearance()
{
    ControllerFixture f;
    Controller &c = *f.c;
    c.startUpStages().takeAppearance();
    QVERIFY(!c.lifecycle().darkAppearance());
    QVERIFY(lineOpen(c, 0));
    TimerDriver::advance(1.0);
    QVERIFY(c.housekeeping().isResting());
    QSignalSpy changes(&c.housekeeping(), &Housekeeping::appearanceChanged);
    PortalProcess portal(1);
    QVERIFY(portal.ready());
    QTRY_VERIFY(!c.housekeeping().isResting());
    QTRY_VERIFY(Appearance::isDark());
    QCOMPARE(changes.count(), 0);
    TimerDriver::advance(0.5);
    QCOMPARE(changes.count(), 1);
    QVERIFY(c.lifecycle().darkAppearance());
    QVERIFY(paletteIsDark());
}

void TestAppearancePortal::portalAnswerAndNotice_data()
{
    QTest::addColumn<uint>("first");   // the portal's scheme: 1 dark, 2 light
    QTest::addColumn<uint>("then");
    QTest::newRow("dark, then light") << 1u << 2u;
    QTest::newRow("light, then dark") << 2u << 1u;
    QTest::newRow("dark, then no preference (the desktop's palette: light)") << 1u << 0u;
}

void TestAppearancePortal::portalAnswerAndNotice()
{
    QFETCH(uint, first);
    QFETCH(uint, then);
    PortalProcess portal(first);
    QVERIFY(portal.ready());
    // The answer to the read the portal's arrival brings.
    QTRY_COMPARE(Appearance::isDark(), first == 1);
    ControllerFixture f;
    Controller &c = *f.c;
    c.startUpStages().takeAppearance();
    QCOMPARE(c.lifecycle().darkAppearance(), first == 1);
    QCOMPARE(paletteIsDark(), first == 1);
    QVERIFY(lineOpen(c, 40));
    TimerDriver::advance(3.0);
    QVERIFY(c.housekeeping().isResting());
    QSignalSpy changes(&c.housekeeping(), &Housekeeping::appearanceChanged);

    // The desktop turns: the notice wakes the tick, whose appearance watch
    // re-colours and interrupts the session.
    portal.tell(then);
    QTRY_VERIFY(!c.housekeeping().isResting());
    QTRY_COMPARE(Appearance::isDark(), then == 1);
    QCOMPARE(changes.count(), 0);
    TimerDriver::advance(0.5);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(c.lifecycle().darkAppearance(), then == 1);
    QCOMPARE(paletteIsDark(), then == 1);
    QVERIFY(c.lifecycle().restartPending());   // the session is interrupted, to be rebuilt
    QCOMPARE(widgets().pointerTop->palette().color(QPalette::WindowText), then == 1 ? QColor(Qt::yellow) : QColor(Qt::blue));

    // The program's own choice still decides over the portal's.
    qputenv("KLAVOLO_APPEARANCE", then == 1 ? "light" : "dark");
    QCOMPARE(Appearance::isDark(), then != 1);
}

// The read of a portal that never answers is left on its way: the appearance
// is the one known, the tick rests, and no tick nor look asks the portal again.
void TestAppearancePortal::aPortalThatNeverAnswersHoldsNothing()
{
    const bool before = Appearance::isDark();
    PortalProcess portal(1, true);
    QVERIFY(portal.ready());
    ControllerFixture f;
    Controller &c = *f.c;
    c.startUpStages().takeAppearance();
    QCOMPARE(c.lifecycle().darkAppearance(), before);
    QVERIFY(lineOpen(c, 0));
    TimerDriver::advance(3.0);
    QVERIFY(c.housekeeping().isResting());
    // Some seconds later (what a look of the desktop's was kept for, and more):
    // ticks and looks still ask nothing.
    QTest::qWait(2500);
    const int asked = portal.reads();
    QVERIFY(asked <= 1);   // at most the read its arrival brings
    for (int k = 0; k < 3; ++k) {
        c.housekeeping().tick();
        QCOMPARE(Appearance::isDark(), before);
    }
    QTest::qWait(500);
    QCOMPARE(portal.reads(), asked);
}

KLAVOLO_TEST_MAIN(TestAppearancePortal)
} // namespace tst_appearanceportal
#include "tst_appearanceportal.moc"

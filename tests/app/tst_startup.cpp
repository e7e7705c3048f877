#include "tests/TestFixture.h"

#include "app/AboutWindow.h"
#include "app/MyParentWindow.h"
#include "keyboard/KeyButton.h"
#include "platform/Controls.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup() { TimerDriver::setManual(false); }
    void phasesRunInOrderToTheFirstLine();
    void newVersionWaitsForTheAgreement();
    void sessionHeader_data();
    void sessionHeader();
    void updateCountdown_data();
    void updateCountdown();
    void appearanceColoursThePointers_data();
    void appearanceColoursThePointers();
};

// Records the first-line request.
struct FirstLineWatch {
    QObject owner;
    QList<double> requests;
    FirstLineWatch()
    {
        NotificationCenter::defaultCenter().addObserver(&owner, "closeSheet", [this](const Notification &) {
            requests << TimerDriver::now();
        });
    }
};

void TestStartUp::phasesRunInOrderToTheFirstLine()
{
    TestFixture f({{"VersionNumber", QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")")}, {"DrawerOpen", false}});
    FirstLineWatch watch;
    f.awake();
    Controller &c = *f.c;
    // Inside the interface load: busy state, keyboards built, the wall fade scheduled.
    QVERIFY(globals::waiT);
    QVERIFY(!c.theProgressIndicator->isHidden());
    QVERIFY(!c.levelMenu->isEnabled() && !c.editButton->isEnabled() && !c.menuSource->isEnabled());
    QCOMPARE(c.versionNumber->text(), c.theVersionNumber);
    QCOMPARE(globals::buttons.size(), 71);
    QVERIFY(c.timer);
    QCOMPARE(c.window->windowOpacity(), 0.0);

    // The wall fades in over 30 ticks of 1/30 s, to the background colour's alpha.
    TimerDriver::advance(0.5);
    QVERIFY(c.wall->windowOpacity() > 0.3 && c.wall->windowOpacity() < 0.4);
    TimerDriver::advance(0.51);
    QVERIFY(qAbs(c.wall->windowOpacity() - 0.7) < 0.01);
    QVERIFY(watch.requests.isEmpty());

    // Then the window, and at its end the first line is requested.
    TimerDriver::advance(0.49);
    QCOMPARE(c.window->windowTitle(), QString("Language/Layout: English (US)"));
    QVERIFY(c.window->windowOpacity() > 0.4 && c.window->windowOpacity() < 0.6);
    TimerDriver::runUntilIdle();
    QCOMPARE(c.window->windowOpacity(), 1.0);
    QCOMPARE(watch.requests.size(), 1);
    QVERIFY(qAbs(watch.requests[0] - 2.0) < 0.05);
    QCOMPARE(c.memoFrame, c.window->geometry());
}

void TestStartUp::newVersionWaitsForTheAgreement()
{
    TestFixture f({{"VersionNumber", "0.1 (1)"}});
    f.awake();
    QCOMPARE(f.c->theDefaults->stringForKey("VersionNumber"), QString());
    QVERIFY(globals::buttons.isEmpty());   // nothing built before the agreement
    TimerDriver::advance(0.01);
    QVERIFY(f.c->licensePanel->isVisible());
    QVERIFY(globals::buttons.isEmpty());
    f.c->licenseAccept(nullptr);
    QCOMPARE(globals::buttons.size(), 71);
}

void TestStartUp::sessionHeader_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("line");
    QTest::newRow("Quantity") << 0 << "Typing priority: \"Quantity\"\n";
    QTest::newRow("Accuracy") << 2 << "Typing priority: \"Accuracy\"\n";
}

void TestStartUp::sessionHeader()
{
    QFETCH(int, priority);
    QFETCH(QString, line);
    {
        TestFixture f({{"TypingPriority", priority}});
        f.awake();
        const QStringList lines = f.c->report.text.split('\n');
        QVERIFY(QDateTime::fromString(lines[0], "yyyy-MM-dd HH:mm").isValid());
        QCOMPARE(lines[1], QString("Session started"));
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[3], QString("Language/Layout: English (US)"));
        QVERIFY(f.c->report.text.endsWith(line));
        QVERIFY(f.c->report.runs.isEmpty() || f.c->report.runs[0].style == TextStyle{});
        QVERIFY(f.c->sessionStartedDate.isValid());
    }

    TestFixture off({{"CreateReport", false}});
    off.awake();
    QVERIFY(off.c->report.text.isEmpty());
    QVERIFY(!off.c->sessionStartedDate.isValid());
}

void TestStartUp::updateCountdown_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("checking");
    QTest::newRow("counts down") << true << 10 << 9 << false;
    QTest::newRow("due") << true << 0 << 10 << true;   // the check starts the count afresh
    QTest::newRow("check off") << false << 10 << 10 << false;
}

void TestStartUp::updateCountdown()
{
    QFETCH(bool, check);
    QFETCH(int, stored);
    QFETCH(int, after);
    QFETCH(bool, checking);
    globals::startup = false;
    TestFixture f({{"SUCheckAtStartup", check}, {"CountDown", stored}, {"DrawerOpen", false},
                   {"VersionNumber", QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")")}});
    f.c->updateCheckAddress = QStringLiteral("http://127.0.0.1:9/");   // never the real site
    f.awake();
    TimerDriver::runUntilIdle();
    QCOMPARE(f.c->countDown, after);
    QCOMPARE(globals::startup, checking);
}

void TestStartUp::appearanceColoursThePointers_data()
{
    QTest::addColumn<QByteArray>("appearance");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("dark") << QByteArray("dark") << QColor(Qt::yellow);
    QTest::newRow("light") << QByteArray("light") << QColor(Qt::blue);
}

void TestStartUp::appearanceColoursThePointers()
{
    QFETCH(QByteArray, appearance);
    QFETCH(QColor, ink);
    qputenv("KLAVOLO_APPEARANCE", appearance);
    TestFixture f;
    f.awake();
    qunsetenv("KLAVOLO_APPEARANCE");
    QCOMPARE(f.c->theDark, appearance == "dark");
    for (QLabel *p : {f.c->pointerBot, f.c->pointerTop, f.c->pointerBotSolid, f.c->pointerTopSolid})
        QCOMPARE(p->palette().color(QPalette::WindowText), ink);
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"

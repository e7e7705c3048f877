#include <QtTest>

#include "widgets/Drawer.h"
#include "platform/Timer.h"
#include "widgets/TopLevelWindows.h"

#include <QMouseEvent>

// A drawer delegate that records what it is told and answers as set.
class Recorder : public QObject {
    Q_OBJECT
public:
    QStringList calls;
    bool openAnswer = true, closeAnswer = true;
    QSize fixedSize;                       // invalid: accept the proposed size
    QList<QSize> proposals;

    Q_INVOKABLE bool drawerShouldOpen(QObject *) { calls << "shouldOpen"; return openAnswer; }
    Q_INVOKABLE bool drawerShouldClose(QObject *) { calls << "shouldClose"; return closeAnswer; }
    Q_INVOKABLE QSize drawerWillResizeContents(QObject *, QSize proposed)
    {
        calls << "willResize";
        proposals << proposed;
        return fixedSize.isValid() ? fixedSize : proposed;
    }
    Q_INVOKABLE void drawerDidOpen(QObject *drawer) { calls << (drawer ? "didOpen" : "didOpen without drawer"); }
    Q_INVOKABLE void drawerDidClose(QObject *drawer) { calls << (drawer ? "didClose" : "didClose without drawer"); }
};

// A main window with its drawer, on the manual clock.
struct Attached {
    QWidget window;
    Drawer *drawer;
    Recorder delegate;
    static constexpr QSize content{685, 275};
    Attached()
    {
        TimerDriver::setManual(true);
        window.setGeometry(100, 50, 700, 300);
        drawer = new Drawer(&window);
        drawer->contentView()->setGeometry(QRect(QPoint(0, 0), content));
        drawer->setDelegate(&delegate);
        window.show();
    }
    ~Attached() { TimerDriver::setManual(false); }
    void tick() { TimerDriver::advance(Drawer::slideInterval); }
    void settle() { TimerDriver::runUntilIdle(); }
};

class TestDrawer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensAndClosesInCountedTicks();
    void toggleFromEachState_data();
    void toggleFromEachState();
    void refusalsOfTheDelegate();
    void withoutDelegateMethodsTheDefaultsHold();
    void edgeDragProposesSizesAndMayClose_data();
    void edgeDragProposesSizesAndMayClose();
    void mouseOnTheEdgeDrags();
    void followsTheMainWindow();
    void alphaValuesAreKeptExactly();
    void orderBelowKeepsTheOtherWindowOnTop();
};

void TestDrawer::opensAndClosesInCountedTicks()
{
    Attached a;
    const int full = Attached::content.height();
    QCOMPARE(a.drawer->state(), Drawer::Closed);
    QVERIFY(!a.drawer->isVisible());

    a.drawer->open();
    QCOMPARE(a.delegate.calls, QStringList{"shouldOpen"});
    QCOMPARE(a.drawer->state(), Drawer::Opening);
    for (int k = 1; k < Drawer::slideSteps; ++k) {
        a.tick();
        QCOMPARE(a.drawer->shownHeight(), full * k / Drawer::slideSteps);
        QCOMPARE(a.drawer->height(), full * k / Drawer::slideSteps);
        // The content hangs from the window's edge: its lower part shows first.
        QCOMPARE(a.drawer->contentView()->y() + full, a.drawer->height());
        QCOMPARE(a.drawer->state(), Drawer::Opening);
        QVERIFY(a.drawer->isVisible());
    }
    QCOMPARE(a.delegate.calls, QStringList{"shouldOpen"});
    a.tick();
    QCOMPARE(a.drawer->state(), Drawer::Open);
    QCOMPARE(a.drawer->height(), full);
    QCOMPARE(a.drawer->contentView()->y(), 0);
    QCOMPARE(a.delegate.calls, (QStringList{"shouldOpen", "didOpen"}));
    // Attached under the window's lower edge, centred.
    QCOMPARE(a.drawer->y(), a.window.frameGeometry().bottom() + 1);
    QCOMPARE(a.drawer->x(), a.window.frameGeometry().x() + (a.window.frameGeometry().width() - 685) / 2);
    QCOMPARE(TimerDriver::pendingCount(), 0);

    a.delegate.calls.clear();
    a.drawer->close();
    for (int k = 1; k < Drawer::slideSteps; ++k) {
        a.tick();
        QCOMPARE(a.drawer->shownHeight(), full - full * k / Drawer::slideSteps);
        QCOMPARE(a.drawer->state(), Drawer::Closing);
    }
    a.tick();
    QCOMPARE(a.drawer->state(), Drawer::Closed);
    QVERIFY(!a.drawer->isVisible());
    QCOMPARE(a.delegate.calls, (QStringList{"shouldClose", "didClose"}));
    QCOMPARE(TimerDriver::pendingCount(), 0);
}

void TestDrawer::toggleFromEachState_data()
{
    QTest::addColumn<int>("ticksOpenFirst");   // -1: stays closed; slideSteps: open; else mid-way
    QTest::addColumn<bool>("closeFirst");      // then one tick of closing
    QTest::addColumn<int>("ends");             // the state that toggle() leads to
    QTest::addColumn<int>("ticksToEnd");
    QTest::addColumn<QStringList>("calls");
    const int all = Drawer::slideSteps;
    QTest::newRow("closed opens") << -1 << false << int(Drawer::Open) << all << QStringList{"shouldOpen", "didOpen"};
    QTest::newRow("open closes") << all << false << int(Drawer::Closed) << all << QStringList{"shouldClose", "didClose"};
    QTest::newRow("opening closes") << 5 << false << int(Drawer::Closed) << all << QStringList{"shouldClose", "didClose"};
    QTest::newRow("closing goes on closing") << all << true << int(Drawer::Closed) << all - 1 << QStringList{"didClose"};
}

void TestDrawer::toggleFromEachState()
{
    QFETCH(int, ticksOpenFirst);
    QFETCH(bool, closeFirst);
    QFETCH(int, ends);
    QFETCH(int, ticksToEnd);
    QFETCH(QStringList, calls);
    Attached a;
    if (ticksOpenFirst >= 0) {
        a.drawer->open();
        for (int k = 0; k < ticksOpenFirst; ++k)
            a.tick();
    }
    if (closeFirst) {
        a.drawer->close();
        a.tick();
    }
    a.delegate.calls.clear();
    a.drawer->toggle();
    for (int k = 1; k < ticksToEnd; ++k)
        a.tick();
    QVERIFY(a.drawer->state() == Drawer::Opening || a.drawer->state() == Drawer::Closing);
    a.tick();
    QCOMPARE(a.drawer->state(), Drawer::State(ends));
    QCOMPARE(a.delegate.calls, calls);
    QCOMPARE(a.drawer->shownHeight(), ends == Drawer::Open ? Attached::content.height() : 0);
    QCOMPARE(TimerDriver::pendingCount(), 0);
}

void TestDrawer::refusalsOfTheDelegate()
{
    Attached a;
    a.delegate.openAnswer = false;
    a.drawer->open();
    QCOMPARE(a.drawer->state(), Drawer::Closed);
    QCOMPARE(TimerDriver::pendingCount(), 0);
    a.delegate.openAnswer = true;
    a.drawer->toggle();
    a.settle();
    QCOMPARE(a.drawer->state(), Drawer::Open);

    a.delegate.closeAnswer = false;
    a.delegate.calls.clear();
    a.drawer->toggle();
    QCOMPARE(a.drawer->state(), Drawer::Open);
    QCOMPARE(a.delegate.calls, QStringList{"shouldClose"});
    QCOMPARE(TimerDriver::pendingCount(), 0);
    // Neither opens an open drawer again.
    a.drawer->open();
    QCOMPARE(a.delegate.calls, QStringList{"shouldClose"});
}

void TestDrawer::withoutDelegateMethodsTheDefaultsHold()
{
    Attached a;
    QObject plain;
    a.drawer->setDelegate(&plain);
    a.drawer->open();
    a.settle();
    QCOMPARE(a.drawer->state(), Drawer::Open);
    a.drawer->beginEdgeDrag();
    a.drawer->dragEdgeBy(10);
    QCOMPARE(a.drawer->contentSize(), QSize(685, 285));
    a.drawer->endEdgeDrag();
    a.drawer->setDelegate(nullptr);
    a.drawer->close();
    a.settle();
    QCOMPARE(a.drawer->state(), Drawer::Closed);
}

void TestDrawer::edgeDragProposesSizesAndMayClose_data()
{
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<bool>("closeAnswer");
    QTest::addColumn<int>("ends");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("small drag") << QList<int>{5, -30} << true << int(Drawer::Open)
                                << QStringList{"willResize", "willResize"};
    QTest::newRow("pulled shut") << QList<int>{-40, -140} << true << int(Drawer::Closed)
                                 << QStringList{"willResize", "willResize", "shouldClose", "didClose"};
    QTest::newRow("pulled shut, refused") << QList<int>{-200, -250} << false << int(Drawer::Open)
                                          << QStringList{"willResize", "shouldClose", "willResize", "shouldClose"};
}

void TestDrawer::edgeDragProposesSizesAndMayClose()
{
    QFETCH(QList<int>, moves);
    QFETCH(bool, closeAnswer);
    QFETCH(int, ends);
    QFETCH(QStringList, calls);
    Attached a;
    a.drawer->open();
    a.settle();
    a.delegate.calls.clear();
    a.delegate.fixedSize = Attached::content;
    a.delegate.closeAnswer = closeAnswer;
    a.drawer->beginEdgeDrag();
    for (int dy : moves)
        a.drawer->dragEdgeBy(dy);
    a.drawer->endEdgeDrag();
    a.settle();
    QCOMPARE(a.drawer->state(), Drawer::State(ends));
    QCOMPARE(a.delegate.calls, calls);
    QCOMPARE(a.delegate.proposals.first(), QSize(685, 275 + moves.first()));
    // The delegate's answer holds: the content keeps its size.
    QCOMPARE(a.drawer->contentSize(), Attached::content);
}

void TestDrawer::mouseOnTheEdgeDrags()
{
    Attached a;
    a.drawer->open();
    a.settle();
    a.delegate.fixedSize = Attached::content;
    a.delegate.calls.clear();
    auto *edge = a.drawer->findChild<QWidget *>("drawerEdge");
    QVERIFY(edge);
    QCOMPARE(edge->geometry().bottom(), a.drawer->height() - 1);
    const QPointF at(100, 3);
    const QPointF global = edge->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edge, &press);
    QMouseEvent move(QEvent::MouseMove, at - QPointF(0, 200), global - QPointF(0, 200), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(edge, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at - QPointF(0, 200), global - QPointF(0, 200), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edge, &release);
    a.settle();
    QCOMPARE(a.delegate.proposals, QList<QSize>{QSize(685, 75)});
    QCOMPARE(a.drawer->state(), Drawer::Closed);
}

void TestDrawer::followsTheMainWindow()
{
    Attached a;
    a.drawer->open();
    a.settle();
    a.window.move(300, 120);
    QTRY_COMPARE(a.window.frameGeometry().topLeft(), QPoint(300, 120));
    QTRY_COMPARE(a.drawer->pos().y(), a.window.frameGeometry().bottom() + 1);
    QCOMPARE(a.drawer->x(), a.window.frameGeometry().x() + (a.window.frameGeometry().width() - 685) / 2);
}

void TestDrawer::alphaValuesAreKeptExactly()
{
    QWidget w;
    w.show();
    for (int k = 0; k <= 30; ++k) {
        const float alpha = (30.0f - float(k)) / 30.0f;
        TopLevelWindows::setAlphaValue(&w, alpha);
        QCOMPARE(TopLevelWindows::alphaValue(&w), double(alpha));
    }
    // An opacity set without it is what counts then.
    w.setWindowOpacity(0.5);
    QCOMPARE(TopLevelWindows::alphaValue(&w), w.windowOpacity());
}

void TestDrawer::orderBelowKeepsTheOtherWindowOnTop()
{
    Attached a;
    QWidget wall;
    TopLevelWindows::orderBelow(&wall, &a.window);
    QVERIFY(wall.isVisible());
    QVERIFY(a.window.isVisible());
    TopLevelWindows::orderOut(&wall);
    QVERIFY(!wall.isVisible());
    TopLevelWindows::orderFront(&wall);
    QVERIFY(wall.isVisible());
}

// The offscreen platform cannot raise windows nor make them transparent, and says so every time.
static QtMessageHandler previousHandler = nullptr;
static void quietAboutOffscreenLimits(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

void TestDrawer::initTestCase() { previousHandler = qInstallMessageHandler(quietAboutOffscreenLimits); }

QTEST_MAIN(TestDrawer)
#include "tst_drawer.moc"

#include <QtTest>

#include "widgets/Drawer.h"
#include "widgets/TickAnimation.h"
#include "platform/Timer.h"
#include "widgets/TopLevelWindows.h"
#include "widgets/KeyButton.h"
#include "views/Wall.h"
#include "tests/support/RealX.h"

#include <QMouseEvent>
#include <QBackingStore>
#include <QScreen>
#include <cstdio>
#include <QPainter>
#include <QWindow>

#include "tests/support/TestMain.h"

namespace tst_drawer {

// Watches a drawer: records its signals and what its guards are asked, and
// answers as set.
class Recorder : public QObject {
    Q_OBJECT
public:
    QStringList calls;
    bool openAnswer = true, closeAnswer = true;
    QSize fixedSize;                       // invalid: accept the proposed size
    QList<QSize> proposals;

    void watch(Drawer *drawer)
    {
        drawer->setOpenGuard([this] {
            calls << "shouldOpen";
            return openAnswer;
        });
        drawer->setCloseGuard([this] {
            calls << "shouldClose";
            return closeAnswer;
        });
        drawer->setSizeGuard([this](QSize proposed) { return fixedSize.isValid() ? fixedSize : proposed; });
        connect(drawer, &Drawer::resizedByUser, this, [this](QSize proposed) {
            calls << "willResize";
            proposals << proposed;
        });
        connect(drawer, &Drawer::opened, this, [this] { calls << "didOpen"; });
        connect(drawer, &Drawer::closed, this, [this] { calls << "didClose"; });
    }
};

// A main window with its drawer, on the manual clock.
struct Attached {
    QWidget window;
    Drawer *drawer;
    Recorder watcher;
    static constexpr QSize content{685, 275};
    Attached()
    {
        TimerDriver::setManual(true);
        window.setGeometry(100, 50, 700, 300);
        drawer = new Drawer(&window);
        drawer->contentView()->setGeometry(QRect(QPoint(0, 0), content));
        watcher.watch(drawer);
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
    void slideMovesWhatWasPaintedOnce();
    void aWindowComesPaintedOnce_data();
    void aWindowComesPaintedOnce();
    void pointerOverTheKeysRepaintsNone();
    void slideOnARealScreen();
    void wallIsAPlainFillOnARealScreen();
    void toggleFromEachState_data();
    void toggleFromEachState();
    void refusalsOfTheGuards();
    void withoutGuardsTheDefaultsHold();
    void edgeDragProposesSizesAndMayClose_data();
    void edgeDragProposesSizesAndMayClose();
    void mouseOnTheEdgeDrags();
    void followsTheMainWindow();
    void alphaValuesAreKeptExactly();
    void orderBelowKeepsTheOtherWindowOnTop();
    // the fades and slides
    void animationStepsThenFinishesOnce_data();
    void animationStepsThenFinishesOnce();
    void chainedAnimationFollowsAnIntervalLater();
    void aLateTickTakesTheTickDueThen_data();
    void aLateTickTakesTheTickDueThen();
    void ticksFasterThanFramesAreSteppedAFrameAtATime_data();
    void ticksFasterThanFramesAreSteppedAFrameAtATime();
};

void TestDrawer::opensAndClosesInCountedTicks()
{
    Attached a;
    const int full = Attached::content.height();
    QCOMPARE(a.drawer->state(), Drawer::Closed);
    QVERIFY(!a.drawer->isVisible());

    a.drawer->open();
    QCOMPARE(a.watcher.calls, QStringList{"shouldOpen"});
    QCOMPARE(a.drawer->state(), Drawer::Opening);
    for (int k = 1; k < Drawer::slideSteps; ++k) {
        a.tick();
        const int shown = full * k / Drawer::slideSteps;
        QCOMPARE(a.drawer->shownHeight(), shown);
        // The content hangs from the window's edge: its lower part shows
        // first, below that edge; the rest lies under the window, cut off.
        QCOMPARE(a.drawer->geometry().bottom() + 1 - shown, a.window.frameGeometry().bottom() + 1);
        QCOMPARE(a.drawer->windowHandle()->mask(), QRegion(0, full - shown, 685, shown));
        QCOMPARE(a.drawer->contentView()->geometry(), QRect(QPoint(0, 0), Attached::content));
        QCOMPARE(a.drawer->state(), Drawer::Opening);
        QVERIFY(a.drawer->isVisible());
    }
    QCOMPARE(a.watcher.calls, QStringList{"shouldOpen"});
    a.tick();
    QCOMPARE(a.drawer->state(), Drawer::Open);
    QCOMPARE(a.drawer->height(), full);
    QCOMPARE(a.drawer->contentView()->y(), 0);
    QVERIFY(a.drawer->windowHandle()->mask().isEmpty());
    QCOMPARE(a.watcher.calls, (QStringList{"shouldOpen", "didOpen"}));
    // Attached under the window's lower edge, centred.
    QCOMPARE(a.drawer->y(), a.window.frameGeometry().bottom() + 1);
    QCOMPARE(a.drawer->x(), a.window.frameGeometry().x() + (a.window.frameGeometry().width() - 685) / 2);
    QCOMPARE(TimerDriver::pendingCount(), 0);

    a.watcher.calls.clear();
    a.drawer->close();
    for (int k = 1; k < Drawer::slideSteps; ++k) {
        a.tick();
        const int shown = full - full * k / Drawer::slideSteps;
        QCOMPARE(a.drawer->shownHeight(), shown);
        QCOMPARE(a.drawer->geometry().bottom() + 1 - shown, a.window.frameGeometry().bottom() + 1);
        QCOMPARE(a.drawer->windowHandle()->mask(), QRegion(0, full - shown, 685, shown));
        QCOMPARE(a.drawer->state(), Drawer::Closing);
    }
    a.tick();
    QCOMPARE(a.drawer->state(), Drawer::Closed);
    QVERIFY(!a.drawer->isVisible());
    QCOMPARE(a.watcher.calls, (QStringList{"shouldClose", "didClose"}));
    QCOMPARE(TimerDriver::pendingCount(), 0);
}

// The keys drawn on the drawer's content: counts its paintings.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::darkCyan);
    }
};

// A slide moves the drawer as it was painted at its showing: the content is
// painted once as the drawer opens and not at all as it closes, whatever the
// number of steps (a drawer that changes its size at every step is painted
// afresh at every step).
void TestDrawer::slideMovesWhatWasPaintedOnce()
{
    Attached a;
    auto *control = new QWidget(&a.window);
    control->show();
    auto *keys = new PaintCounter(a.drawer->contentView());
    keys->setGeometry(QRect(QPoint(0, 0), Attached::content));
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    settle();
    a.drawer->open();
    for (int k = 1; k <= Drawer::slideSteps; ++k) {
        a.tick();
        settle();
    }
    QCOMPARE(a.drawer->state(), Drawer::Open);
    QCOMPARE(keys->paints, 1);
    QCOMPARE(keys->size(), Attached::content);

    a.drawer->close();
    for (int k = 1; k <= Drawer::slideSteps; ++k) {
        a.tick();
        settle();
    }
    QCOMPARE(a.drawer->state(), Drawer::Closed);
    QCOMPARE(keys->paints, 1);
    // The main window's own widgets are left as they were (no window of
    // their own on the window system).
    QVERIFY(!control->testAttribute(Qt::WA_NativeWindow));
    QVERIFY(!control->internalWinId());
}

// A window that comes is painted once: the requests its widgets make as they
// are shown are taken with the showing, so the window system's first exposure
// draws everything.  Shown from a posted call, the window's exposure is taken
// before what was posted meanwhile, as on a window system that maps at once.
void TestDrawer::aWindowComesPaintedOnce_data()
{
    QTest::addColumn<bool>("drawer");
    QTest::newRow("the drawer at its slide's first step") << true;
    QTest::newRow("a window shown") << false;
}

void TestDrawer::aWindowComesPaintedOnce()
{
    QFETCH(bool, drawer);
    Attached a;
    QWidget window;
    window.setGeometry(200, 400, 300, 200);
    QWidget *content = drawer ? a.drawer->contentView() : &window;
    QList<PaintCounter *> counters;
    for (int k = 0; k < 3; ++k) {
        counters << new PaintCounter(content);
        counters.last()->setGeometry(10 + 60 * k, 10, 50, 50);
    }
    const auto loop = [] {
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
    };
    loop();
    QMetaObject::invokeMethod(qApp, [&] {
        if (drawer) {
            a.drawer->open();
            a.tick();
        } else {
            TopLevelWindows::showPaintedOnce(&window);
        }
    }, Qt::QueuedConnection);
    loop();
    QVERIFY(drawer ? a.drawer->isVisible() : window.isVisible());
    for (PaintCounter *counter : counters)
        QCOMPARE(counter->paints, 1);
}

// The pointer that comes onto the keyboard and goes (or the drawer that
// slides under it) repaints no key: keys look the same under the pointer,
// the transparent one over the whole keyboard too.
void TestDrawer::pointerOverTheKeysRepaintsNone()
{
    Attached a;
    auto *keys = new PaintCounter(a.drawer->contentView());
    keys->setGeometry(QRect(QPoint(0, 0), Attached::content));
    auto *overlay = new KeyButton(a.drawer->contentView());
    overlay->setTransparent(true);
    overlay->setGeometry(keys->geometry());
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    a.drawer->open();
    a.settle();
    settle();
    QVERIFY(overlay->testAttribute(Qt::WA_Hover));   // the style asks for them
    const int before = keys->paints;
    for (QEvent::Type type : {QEvent::HoverEnter, QEvent::HoverMove, QEvent::HoverLeave}) {
        QHoverEvent hover(type, QPointF(40, 40), QPointF(40, 40), QPointF(-1, -1));
        QApplication::sendEvent(overlay, &hover);
        settle();
    }
    QCOMPARE(keys->paints, before);
}

// ---- the slide on a real X server with a window manager ----

namespace {

// A content whose every row and column has colours of its own, so that a
// row drawn in the wrong place shows.
QRgb stripe(int x, int y) { return qRgb(y % 256, 60 + 120 * (y / 256), x * 255 / 684); }

class Stripes : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QImage picture(size(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                picture.setPixel(x, y, stripe(x, y));
        QPainter(this).drawImage(0, 0, picture);
    }
};

// As an X client on $DISPLAY: a window with its drawer, which opens and
// closes on the manual clock; at some of the steps the screen is looked at.
// Prints what it finds amiss and returns 1, or returns 0.
int slideOnXMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    TimerDriver::setManual(true);
    QWidget window;
    QPalette yellow = window.palette();
    yellow.setColor(QPalette::Window, QColor(250, 250, 0));
    window.setPalette(yellow);
    window.setAutoFillBackground(true);
    window.setGeometry(200, 120, 700, 300);
    window.show();
    auto *drawer = new Drawer(&window);
    const QSize full(685, 275);
    drawer->setFixedSize(full);
    drawer->contentView()->setGeometry(QRect(QPoint(0, 0), full));
    (new Stripes(drawer->contentView()))->setGeometry(QRect(QPoint(0, 0), full));
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::puts("the window was not exposed within 5 s");
        return 1;
    }
    // The window manager has framed the window.
    if (!RealX::waitUntil([&] {
            QCoreApplication::processEvents();
            return window.frameGeometry() != window.geometry();
        }, 10000)) {
        std::puts("the window was not framed within 10 s");
        return 1;
    }
    QTest::qWait(200);
    const QRect frame = window.frameGeometry();
    const int edge = frame.bottom() + 1;
    const int left = frame.x() + (frame.width() - full.width()) / 2;
    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage before = screen->grabWindow(0).toImage();

    // What is wrong on the screen with `shown` rows of the drawer out (empty: nothing).
    const auto amiss = [&](int shown) -> QString {
        const QImage now = screen->grabWindow(0).toImage();
        // The drawer's lower rows below the window's edge...
        for (int r = 0; r < shown; ++r)
            for (int x = 0; x < full.width(); x += 9)
                if (now.pixel(left + x, edge + r) != stripe(x, full.height() - shown + r))
                    return QStringLiteral("row %1 of %2 below the edge, column %3").arg(r).arg(shown).arg(x);
        // ...and nothing of it over the window nor below those rows.
        for (int r = 1; r <= 20; ++r)
            for (int x = 0; x < full.width(); x += 9) {
                if (now.pixel(left + x, edge - r) != before.pixel(left + x, edge - r))
                    return QStringLiteral("the window's row %1 above its edge, column %2, with %3 rows out").arg(r).arg(x).arg(shown);
                if (now.pixel(left + x, edge + shown + r - 1) != before.pixel(left + x, edge + shown + r - 1))
                    return QStringLiteral("row %1 below the drawer, column %2, with %3 rows out").arg(r).arg(x).arg(shown);
            }
        return {};
    };
    const auto look = [&](int shown) {
        QString found;
        RealX::waitUntil([&] {
            QCoreApplication::processEvents();
            found = amiss(shown);
            return found.isEmpty();
        }, 5000);
        if (!found.isEmpty())
            std::puts(qPrintable(found));
        return found.isEmpty();
    };

    const QList<int> looks{1, 5, Drawer::slideSteps};
    for (bool opening : {true, false}) {
        opening ? drawer->open() : drawer->close();
        for (int k = 1; k <= Drawer::slideSteps; ++k) {
            TimerDriver::advance(Drawer::slideInterval);
            const int shown = opening ? full.height() * k / Drawer::slideSteps : full.height() - full.height() * k / Drawer::slideSteps;
            if (looks.contains(k) && !look(shown))
                return 1;
        }
        if (opening && drawer->geometry() != QRect(QPoint(left, edge), full)) {
            std::puts("the open drawer is not below the window's edge");
            return 1;
        }
    }
    return 0;
}

// As an X client on $DISPLAY: the wall over the screen in one colour, then
// in another.  Prints what it finds amiss and returns 1, or returns 0.
int wallOnXMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    Wall wall;
    QScreen *screen = QGuiApplication::primaryScreen();
    wall.setGeometry(screen->geometry());
    // Samples of the screen all in `colour`, or what is not.
    const auto amiss = [&](const QColor &colour) -> QString {
        const QImage now = screen->grabWindow(0).toImage();
        for (int y = 0; y < now.height(); y += 37)
            for (int x = 0; x < now.width(); x += 41)
                if (now.pixel(x, y) != colour.rgb())
                    return QStringLiteral("(%1, %2) is %3, not %4").arg(x).arg(y).arg(QColor(now.pixel(x, y)).name(), colour.name());
        return {};
    };
    const auto look = [&](const QColor &colour) {
        QString found;
        RealX::waitUntil([&] {
            QCoreApplication::processEvents();
            found = amiss(colour);
            return found.isEmpty();
        }, 5000);
        if (!found.isEmpty())
            std::puts(qPrintable(found));
        return found.isEmpty();
    };
    const QColor first(30, 140, 200), second(200, 60, 20);
    wall.setColor(first);
    wall.show();
    if (!QTest::qWaitForWindowExposed(&wall)) {
        std::puts("the wall was not exposed within 5 s");
        return 1;
    }
    if (!look(first))
        return 1;
    wall.setColor(second);
    if (!look(second))
        return 1;
    // Its colour is the window system's: no picture of the screen's size in
    // the program, nothing painted into one.
    if (!wall.filledByWindowSystem()) {
        std::puts("the wall is painted by the program");
        return 1;
    }
    const QBackingStore *store = wall.backingStore();
    if (store && !store->size().isEmpty()) {
        std::printf("the wall keeps a picture of %dx%d\n", store->size().width(), store->size().height());
        return 1;
    }
    return 0;
}

}

namespace {

// Runs this test program as a client of a real X server with a window
// manager, doing the part that `argument` names; it fails the test unless
// the client ends well (what it said is shown then).
void runOnX(const QString &argument)
{
    RealX::Server server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    QProcessEnvironment env = server.toolEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess client;
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QCoreApplication::applicationFilePath(), {argument});
    QVERIFY2(client.waitForFinished(90000), "the client did not end within 90 s");
    const QByteArray said = client.readAll();
    QVERIFY2(client.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("the client crashed: ") + QString::fromLocal8Bit(said)));
    QVERIFY2(client.exitCode() == 0, qPrintable(QStringLiteral("the client failed (%1): %2")
                                                    .arg(client.exitCode())
                                                    .arg(QString::fromLocal8Bit(said))));
}

}

// The wall on a real screen: the whole screen shows its colour, and its next
// colour when it changes, and the program keeps no picture of the screen's
// size for it (the X server fills the window).
void TestDrawer::wallIsAPlainFillOnARealScreen()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    runOnX(QStringLiteral("--wall-on-x"));
}

// On a real screen with a window manager: as the drawer slides, its lower
// rows show below the main window's edge, none over the window; open, it lies
// below that edge in full, and shut, nothing of it is left.
void TestDrawer::slideOnARealScreen()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    runOnX(QStringLiteral("--slide-on-x"));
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
    a.watcher.calls.clear();
    a.drawer->toggle();
    for (int k = 1; k < ticksToEnd; ++k)
        a.tick();
    QVERIFY(a.drawer->state() == Drawer::Opening || a.drawer->state() == Drawer::Closing);
    a.tick();
    QCOMPARE(a.drawer->state(), Drawer::State(ends));
    QCOMPARE(a.watcher.calls, calls);
    QCOMPARE(a.drawer->shownHeight(), ends == Drawer::Open ? Attached::content.height() : 0);
    QCOMPARE(TimerDriver::pendingCount(), 0);
}

void TestDrawer::refusalsOfTheGuards()
{
    Attached a;
    a.watcher.openAnswer = false;
    a.drawer->open();
    QCOMPARE(a.drawer->state(), Drawer::Closed);
    QCOMPARE(TimerDriver::pendingCount(), 0);
    a.watcher.openAnswer = true;
    a.drawer->toggle();
    a.settle();
    QCOMPARE(a.drawer->state(), Drawer::Open);

    a.watcher.closeAnswer = false;
    a.watcher.calls.clear();
    a.drawer->toggle();
    QCOMPARE(a.drawer->state(), Drawer::Open);
    QCOMPARE(a.watcher.calls, QStringList{"shouldClose"});
    QCOMPARE(TimerDriver::pendingCount(), 0);
    // Neither opens an open drawer again.
    a.drawer->open();
    QCOMPARE(a.watcher.calls, QStringList{"shouldClose"});
}

void TestDrawer::withoutGuardsTheDefaultsHold()
{
    Attached a;
    a.drawer->setOpenGuard({});
    a.drawer->setCloseGuard({});
    a.drawer->setSizeGuard({});
    a.drawer->open();
    a.settle();
    QCOMPARE(a.drawer->state(), Drawer::Open);
    a.drawer->beginEdgeDrag();
    a.drawer->dragEdgeBy(10);
    QCOMPARE(a.drawer->contentSize(), QSize(685, 285));
    a.drawer->endEdgeDrag();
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
    a.watcher.calls.clear();
    a.watcher.fixedSize = Attached::content;
    a.watcher.closeAnswer = closeAnswer;
    a.drawer->beginEdgeDrag();
    for (int dy : moves)
        a.drawer->dragEdgeBy(dy);
    a.drawer->endEdgeDrag();
    a.settle();
    QCOMPARE(a.drawer->state(), Drawer::State(ends));
    QCOMPARE(a.watcher.calls, calls);
    QCOMPARE(a.watcher.proposals.first(), QSize(685, 275 + moves.first()));
    // The size guard's answer holds: the content keeps its size.
    QCOMPARE(a.drawer->contentSize(), Attached::content);
}

void TestDrawer::mouseOnTheEdgeDrags()
{
    Attached a;
    a.drawer->open();
    a.settle();
    a.watcher.fixedSize = Attached::content;
    a.watcher.calls.clear();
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
    QCOMPARE(a.watcher.proposals, QList<QSize>{QSize(685, 75)});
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

void TestDrawer::animationStepsThenFinishesOnce_data()
{
    QTest::addColumn<int>("stopAfter");       // 0: never stopped; -1: the owner goes after 2 ticks
    QTest::addColumn<bool>("stopInStep");     // stopped by its own step
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("finishes");
    QTest::newRow("runs to the end") << 0 << false << QList<int>{1, 2, 3, 4} << 1;
    QTest::newRow("stopped between ticks") << 2 << false << QList<int>{1, 2} << 0;
    QTest::newRow("stopped by its last step") << 4 << true << QList<int>{1, 2, 3, 4} << 0;
    QTest::newRow("its owner goes") << -1 << false << QList<int>{1, 2} << 0;
}

void TestDrawer::animationStepsThenFinishesOnce()
{
    QFETCH(int, stopAfter);
    QFETCH(bool, stopInStep);
    QFETCH(QList<int>, steps);
    QFETCH(int, finishes);
    TimerDriver::setManual(true);
    auto owner = std::make_unique<QObject>();
    QList<int> seen;
    QPointer<TickAnimation> animation;
    animation = TickAnimation::start(0.25, 4, [&](int tick) {
        seen << tick;
        if (stopInStep && tick == stopAfter)
            animation->stop();
    }, owner.get());
    QSignalSpy finished(animation.data(), &TickAnimation::finished);
    QCOMPARE(animation->interval(), 0.25);
    QCOMPARE(animation->count(), 4);
    TimerDriver::advance(0.2);
    QVERIFY(seen.isEmpty());
    for (int k = 1; k <= 4; ++k) {
        TimerDriver::advance(0.25);
        if (k == 4)
            break;
        QCOMPARE(finished.count(), 0);
        if (k == stopAfter && !stopInStep)
            animation->stop();
        if (stopAfter == -1 && k == 2)
            owner.reset();
    }
    TimerDriver::runUntilIdle();
    QCOMPARE(seen, steps);
    QCOMPARE(finished.count(), finishes);
    QVERIFY(!animation || !animation->isRunning());
    QCOMPARE(TimerDriver::pendingCount(), 0);
    TimerDriver::setManual(false);
}

void TestDrawer::chainedAnimationFollowsAnIntervalLater()
{
    TimerDriver::setManual(true);
    QObject owner;
    QList<double> times;
    auto note = [&](int) { times << TimerDriver::now(); };
    TickAnimation *first = TickAnimation::start(0.5, 2, note, &owner);
    QObject::connect(first, &TickAnimation::finished, &owner, [&] {
        TickAnimation::start(0.25, 2, note, &owner);
    }, Qt::SingleShotConnection);
    TimerDriver::runUntilIdle();
    QCOMPARE(times, (QList<double>{0.5, 1.0, 1.25, 1.5}));
    TimerDriver::setManual(false);
}

void TestDrawer::aLateTickTakesTheTickDueThen_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<double>("stallAfterFirst");   // the event loop held up after the first tick
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<double>("finishedAt");

    QTest::newRow("on time") << 0.25 << 0.0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << 2.0;
    QTest::newRow("held up for three ticks") << 0.25 << 0.8 << QList<int>{1, 4, 5, 6, 7, 8} << 2.05;
    QTest::newRow("held up past the end") << 0.25 << 5.0 << QList<int>{1, 8} << 5.25;
    QTest::newRow("no time to take") << 0.0 << 0.0 << QList<int>{8} << 0.0;
}

// An animation keeps its length on a loaded machine: a tick that comes late
// steps to the tick due then (the later ticks keep their interval from it),
// and the last one is always stepped.
void TestDrawer::aLateTickTakesTheTickDueThen()
{
    QFETCH(double, interval);
    QFETCH(double, stallAfterFirst);
    QFETCH(QList<int>, steps);
    QFETCH(double, finishedAt);
    TimerDriver::setManual(true);
    QObject owner;
    QList<int> seen;
    const double start = TimerDriver::now();
    TickAnimation *animation = TickAnimation::start(interval, 8, [&](int tick) { seen << tick; }, &owner);
    double finished = -1;
    QObject::connect(animation, &TickAnimation::finished, &owner, [&] { finished = TimerDriver::now() - start; });
    TimerDriver::advance(interval);   // the first tick
    TimerDriver::stall(stallAfterFirst);
    TimerDriver::runUntilIdle();
    QCOMPARE(seen, steps);
    QVERIFY2(qAbs(finished - finishedAt) < 1e-6, qPrintable(QString::number(finished)));
    TimerDriver::setManual(false);
}

void TestDrawer::ticksFasterThanFramesAreSteppedAFrameAtATime_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("steps");

    QTest::newRow("a frame a tick") << 1.0 / 60 << 4 << QList<int>{1, 2, 3, 4};
    QTest::newRow("two ticks a frame") << 0.5 / 60 << 7 << QList<int>{2, 4, 6, 7};
    QTest::newRow("four ticks a frame") << 0.5 / 116 << 9 << QList<int>{4, 8, 9};
    QTest::newRow("over within a frame") << 0.001 << 1 << QList<int>{1};
}

// A screen shows 60 pictures a second here (the offscreen screen says so):
// faster ticks are stepped a whole frame's worth at a time, and the animation
// still ends at its own time with its last tick.
void TestDrawer::ticksFasterThanFramesAreSteppedAFrameAtATime()
{
    QFETCH(double, interval);
    QFETCH(int, count);
    QFETCH(QList<int>, steps);
    QCOMPARE(QGuiApplication::primaryScreen()->refreshRate(), 60.0);
    TimerDriver::setManual(true);
    QObject owner;
    QList<int> seen;
    QList<double> times;
    const double start = TimerDriver::now();
    TickAnimation *animation = TickAnimation::start(interval, count, [&](int tick) {
        seen << tick;
        times << TimerDriver::now() - start;
    }, &owner);
    double finished = -1;
    QObject::connect(animation, &TickAnimation::finished, &owner, [&] { finished = TimerDriver::now() - start; });
    TimerDriver::runUntilIdle();
    QCOMPARE(seen, steps);
    for (qsizetype k = 0; k < times.size(); ++k)   // each step at the time of its tick
        QVERIFY2(qAbs(times[k] - seen[k] * interval) < 1e-9, qPrintable(QString::number(times[k])));
    QVERIFY2(qAbs(finished - count * interval) < 1e-9, qPrintable(QString::number(finished)));
    TimerDriver::setManual(false);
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

int runTests(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--slide-on-x") == 0)
        return slideOnXMain(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--wall-on-x") == 0)
        return wallOnXMain(argc, argv);
    QApplication app(argc, argv);
    TestDrawer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_drawer
#include "tst_drawer.moc"

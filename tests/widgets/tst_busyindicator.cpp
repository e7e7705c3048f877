#include <QtTest>

#include "widgets/BusyIndicator.h"

// The main window's busy indicator: the style's animation steps it at 60 Hz;
// it is drawn at every second step, and its animation stops when it is hidden.
class tst_BusyIndicator : public QObject {
    Q_OBJECT

private slots:
    void drawnAtEverySecondStep();
    void hiddenItLetsTheAnimationStop();
};

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One step of the style's animation, as the style sends it; whether it was taken.
bool step(QWidget *indicator)
{
    QEvent event(QEvent::StyleAnimationUpdate);
    event.setAccepted(false);
    QCoreApplication::sendEvent(indicator, &event);
    QCoreApplication::sendPostedEvents();
    return event.isAccepted();
}

}

void tst_BusyIndicator::drawnAtEverySecondStep()
{
    QWidget window;
    auto *indicator = new BusyIndicator(&window);
    indicator->setRange(0, 0);
    indicator->setGeometry(10, 10, 24, 18);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents();
    PaintCounter counter;
    indicator->installEventFilter(&counter);
    for (int k = 0; k < 12; ++k)
        QVERIFY(step(indicator));
    QCOMPARE(counter.paints, 12 / BusyIndicator::stepsADrawing);
}

void tst_BusyIndicator::hiddenItLetsTheAnimationStop()
{
    QWidget window;
    auto *indicator = new BusyIndicator(&window);
    indicator->setRange(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    indicator->hide();
    QVERIFY(!step(indicator));
}

QTEST_MAIN(tst_BusyIndicator)
#include "tst_busyindicator.moc"

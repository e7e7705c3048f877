#include <QtTest>

#include "widgets/BusyIndicator.h"
#include "tests/support/TestMain.h"

namespace tst_busyindicator {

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

// A second of the style's animation (60 steps): the indicator is drawn 30
// times, one drawing after every second step, so the stripes move on evenly
// and never stand still for longer than two steps.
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
    QString drawings;   // per step: '1' drawn after it, '0' not
    for (int k = 0; k < 60; ++k) {
        const int before = counter.paints;
        QVERIFY(step(indicator));
        drawings += QString::number(counter.paints - before);
    }
    QCOMPARE(counter.paints, 30);
    QCOMPARE(drawings, QString("01").repeated(30));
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

KLAVOLO_TEST_MAIN(tst_BusyIndicator)
} // namespace tst_busyindicator
#include "tst_busyindicator.moc"

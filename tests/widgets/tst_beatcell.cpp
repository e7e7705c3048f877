#include <QtTest>

#include "tests/support/BeatDisplay.h"
#include "widgets/BeatCell.h"

#include <QButtonGroup>
#include <QImage>
#include <QScreen>

#include "tests/support/TestMain.h"

namespace tst_beatcell {

// The metronome's beat display: two cells in a group, as the main window
// has them, beside two plain radio buttons to compare with.
class tst_BeatCell : public QObject {
    Q_OBJECT

private slots:
    void looksLikeARadioButton_data();
    void looksLikeARadioButton();
    void beatsCopyTheLooksDrawnOnce();
    void aBeatPaintsTheCellAlone_data();
    void aBeatPaintsTheCellAlone();
};

void tst_BeatCell::looksLikeARadioButton_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("on") << true << true;
    QTest::newRow("off") << false << true;
    QTest::newRow("on, disabled") << true << false;
    QTest::newRow("off, disabled") << false << false;
}

// The copied look is the style's, on the window's background; blending a
// picture drawn on transparency may round an edge pixel by one level.  Both
// show more than the bare background.
void tst_BeatCell::looksLikeARadioButton()
{
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QWidget window;
    window.resize(60, 30);
    auto *cell = new BeatCell(&window);
    auto *plain = new QRadioButton(&window);
    for (QRadioButton *button : {static_cast<QRadioButton *>(cell), plain}) {
        button->resize(22, 20);
        button->setAutoExclusive(false);
        button->setChecked(checked);
        button->setEnabled(enabled);
    }
    plain->move(30, 0);
    const QImage drawn = window.grab(QRect(0, 0, 22, 20)).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = window.grab(QRect(30, 0, 22, 20)).toImage().convertToFormat(QImage::Format_RGB32);
    QImage background(drawn.size(), QImage::Format_RGB32);
    background.fill(window.palette().color(QPalette::Window));
    QVERIFY2(largestDifference(drawn, background) > 32, "the cell shows nothing");
    QVERIFY2(largestDifference(expected, background) > 32, "the radio button shows nothing");
    QVERIFY2(largestDifference(drawn, expected) <= 1, "the cell does not look like a radio button");
}

// At every beat the display flips; each cell draws its two looks once and
// copies them at every beat after.
void tst_BeatCell::beatsCopyTheLooksDrawnOnce()
{
    QWidget window;
    window.resize(60, 30);
    QButtonGroup display;
    auto *first = new BeatCell(&window);
    auto *second = new BeatCell(&window);
    second->move(22, 0);
    display.addButton(first, 0);
    display.addButton(second, 1);
    first->setChecked(true);
    QImage shown[2];
    for (int beat = 0; beat < 8; ++beat) {
        display.button(beat % 2)->setChecked(true);
        const QImage picture = window.grab().toImage();
        if (beat < 2)
            shown[beat] = picture;
        else
            QCOMPARE(picture, shown[beat % 2]);
    }
    QVERIFY(shown[0] != shown[1]);
    QCOMPARE(first->looksDrawn(), 2);
    QCOMPARE(second->looksDrawn(), 2);
}

void tst_BeatCell::aBeatPaintsTheCellAlone_data() { addBackgroundRows(); }

// A turn of the beat paints the cell, background and all, and nothing under
// it: the screen shows the cell as a radio button on the same background.
void tst_BeatCell::aBeatPaintsTheCellAlone()
{
    QFETCH(QBrush, panel);
    QFETCH(int, tolerance);
    BeatDisplay d(panel);
    QVERIFY(QTest::qWaitForWindowExposed(&d.window));
    QCoreApplication::processEvents();

    for (const bool firstOn : {false, true, false}) {
        const int panelPaints = d.under->paints;
        d.group.button(firstOn ? 0 : 1)->setChecked(true);
        QCoreApplication::processEvents();
        QCOMPARE(d.under->paints, panelPaints);
        const QImage screen = d.window.screen()->grabWindow(d.window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QRadioButton *like = firstOn ? d.on : d.off;
        const QImage drawn = screen.copy(QRect(d.first->mapTo(&d.window, QPoint(0, 0)), d.first->size()));
        const QImage expected = screen.copy(QRect(like->mapTo(&d.window, QPoint(0, 0)), like->size()));
        QVERIFY2(largestDifference(drawn, expected) <= tolerance, firstOn ? "on" : "off");
    }
}

KLAVOLO_TEST_MAIN(tst_BeatCell)
} // namespace tst_beatcell
#include "tst_beatcell.moc"

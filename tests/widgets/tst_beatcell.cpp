#include <QtTest>

#include "widgets/BeatCell.h"

#include <QButtonGroup>
#include <QImage>
#include <QScreen>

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

namespace {

// The largest difference of a colour channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// A panel that counts how often it is painted.
class Panel : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

}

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
// picture drawn on transparency may round an edge pixel by one level.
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
    QVERIFY(drawn != QImage(drawn.size(), drawn.format()));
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

void tst_BeatCell::aBeatPaintsTheCellAlone_data()
{
    QTest::addColumn<QBrush>("panel");   // the background of the panel the cells sit on
    QTest::addColumn<int>("tolerance");  // a level of rounding for each blend of a picture on a blend
    QTest::newRow("on the window's colour") << QBrush() << 1;
    QTest::newRow("on a panel's colour") << QBrush(QColor(30, 120, 200)) << 1;
    QTest::newRow("on a half-clear panel") << QBrush(QColor(30, 120, 200, 128)) << 2;
    QTest::newRow("on a patterned panel") << QBrush(QColor(20, 90, 20), Qt::Dense4Pattern) << 1;
}

// A turn of the beat paints the cell, background and all, and nothing under
// it: the screen shows the cell as a radio button on the same background.
void tst_BeatCell::aBeatPaintsTheCellAlone()
{
    QFETCH(QBrush, panel);
    QFETCH(int, tolerance);
    QWidget window;
    QPalette windowColour = window.palette();
    windowColour.setColor(QPalette::Window, QColor(200, 80, 40));
    window.setPalette(windowColour);
    window.resize(120, 60);
    auto *under = new Panel(&window);
    under->setGeometry(5, 3, 100, 50);
    if (panel.style() != Qt::NoBrush) {
        QPalette p = under->palette();
        p.setBrush(QPalette::Window, panel);
        under->setPalette(p);
        under->setAutoFillBackground(true);
    }
    QButtonGroup display;
    auto *first = new BeatCell(under);
    auto *second = new BeatCell(under);
    // Radio buttons on and off to compare with, 32 and 64 pixels to the
    // right: the same phase of a pattern.
    auto *on = new QRadioButton(under), *off = new QRadioButton(under);
    first->setGeometry(13, 7, 22, 20);
    second->setGeometry(13, 27, 22, 20);
    on->setGeometry(45, 7, 22, 20);
    off->setGeometry(77, 7, 22, 20);
    on->setAutoExclusive(false);
    on->setChecked(true);
    display.addButton(first, 0);
    display.addButton(second, 1);
    first->setChecked(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    for (const bool firstOn : {false, true, false}) {
        const int panelPaints = under->paints;
        display.button(firstOn ? 0 : 1)->setChecked(true);
        QCoreApplication::processEvents();
        QCOMPARE(under->paints, panelPaints);
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QRadioButton *like = firstOn ? on : off;
        const QImage drawn = screen.copy(QRect(first->mapTo(&window, QPoint(0, 0)), first->size()));
        const QImage expected = screen.copy(QRect(like->mapTo(&window, QPoint(0, 0)), like->size()));
        QVERIFY2(largestDifference(drawn, expected) <= tolerance, firstOn ? "on" : "off");
    }
}

QTEST_MAIN(tst_BeatCell)
#include "tst_beatcell.moc"

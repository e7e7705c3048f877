#include <QtTest>

#include "widgets/BeatCell.h"

#include <QButtonGroup>
#include <QImage>

// The metronome's beat display: two cells in a group, as the main window
// has them, beside two plain radio buttons to compare with.
class tst_BeatCell : public QObject {
    Q_OBJECT

private slots:
    void looksLikeARadioButton_data();
    void looksLikeARadioButton();
    void beatsCopyTheLooksDrawnOnce();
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

QTEST_MAIN(tst_BeatCell)
#include "tst_beatcell.moc"

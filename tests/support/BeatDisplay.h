#pragma once
// The metronome's beat display as the beat-cell tests lay it out: two cells on
// a panel that counts its paints, with plain radio buttons on and off beside
// them to compare with, in a window of its own colour; and the backgrounds
// the cells are tried on.

#include "widgets/BeatCell.h"

#include <QBrush>
#include <QButtonGroup>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

// The largest difference of a colour channel between two pictures (256 when
// their sizes differ).
inline int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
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

// The rows of a test's table: the background of the panel the cells sit on
// ("panel") and the levels of rounding a blend of a picture on it may show
// ("tolerance").
inline void addBackgroundRows()
{
    QTest::addColumn<QBrush>("panel");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("on the window's colour") << QBrush() << 1;
    QTest::newRow("on a panel's colour") << QBrush(QColor(30, 120, 200)) << 1;
    QTest::newRow("on a half-clear panel") << QBrush(QColor(30, 120, 200, 128)) << 2;
    QTest::newRow("on a patterned panel") << QBrush(QColor(20, 90, 20), Qt::Dense4Pattern) << 1;
}

// The display on a panel of `panel` (none: the window's colour shows), the
// first cell lit, the window shown.
struct BeatDisplay {
    QWidget window;
    Panel *under = nullptr;
    QButtonGroup group;
    BeatCell *first = nullptr, *second = nullptr;
    QRadioButton *on = nullptr, *off = nullptr;

    explicit BeatDisplay(const QBrush &panel)
    {
        QPalette windowColour = window.palette();
        windowColour.setColor(QPalette::Window, QColor(200, 80, 40));
        window.setPalette(windowColour);
        window.resize(120, 60);
        under = new Panel(&window);
        under->setGeometry(5, 3, 100, 50);
        if (panel.style() != Qt::NoBrush) {
            QPalette p = under->palette();
            p.setBrush(QPalette::Window, panel);
            under->setPalette(p);
            under->setAutoFillBackground(true);
        }
        first = new BeatCell(under);
        second = new BeatCell(under);
        // The radio buttons 32 and 64 pixels to the right: the same phase of
        // a pattern.
        on = new QRadioButton(under);
        off = new QRadioButton(under);
        first->setGeometry(13, 7, 22, 20);
        second->setGeometry(13, 27, 22, 20);
        on->setGeometry(45, 7, 22, 20);
        off->setGeometry(77, 7, 22, 20);
        on->setAutoExclusive(false);
        on->setChecked(true);
        group.addButton(first, 0);
        group.addButton(second, 1);
        first->setChecked(true);
        window.move(40, 40);
        window.show();
    }
};

#pragma once
// A cell of the metronome's beat display: a radio button whose look, for
// each state it is drawn in, is drawn once by the style and copied from
// then on.  The display flips at every beat while a line waits or is typed,
// so its cells are drawn far more often than anything else at rest: a cell
// paints the background under it too, and nothing under it is painted again.
// On X11 (in a program that keeps the siblings of native widgets alien) a
// cell is a native window of its own and puts its pixels into it itself,
// each look's pixels kept: a beat then goes past Qt's backing store, which
// would wait for the X server before painting the same pixels again.

#include <QImage>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>

#include <memory>
#include <vector>

class QPainter;
class WindowPixels;

class BeatCell : public QRadioButton {
    Q_OBJECT
public:
    explicit BeatCell(QWidget *parent = nullptr);
    ~BeatCell() override;

    // How many looks were drawn by the style (and not copied) so far.
    int looksDrawn() const { return looksDrawn_; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QPaintEngine *paintEngine() const override;

private:
    struct Look {
        QStyle::State state;
        QSize size;
        qreal pixelRatio;
        qint64 palette;
        const QStyle *style;
        QPixmap picture;
        // On X11: the cell's pixels in this look, and what lay under them.
        QImage screen;
        std::vector<qint64> screenUnder;
    };
    Look &look();
    std::vector<qint64> underKey() const;
    void paintCell(QPainter &painter, const Look &look);

    std::vector<Look> looks_;
    std::unique_ptr<WindowPixels> onScreen_;
    int looksDrawn_ = 0;
};

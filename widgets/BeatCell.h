#pragma once
// A cell of the metronome's beat display: a radio button whose look, for
// each state it is drawn in, is drawn once by the style and copied from
// then on.  The display flips at every beat while a line waits or is typed,
// so its cells are drawn far more often than anything else at rest: a cell
// paints the background under it too, and nothing under it is painted again.

#include <QPixmap>
#include <QRadioButton>
#include <QStyle>

#include <vector>

class QPainter;

class BeatCell : public QRadioButton {
    Q_OBJECT
public:
    explicit BeatCell(QWidget *parent = nullptr);

    // How many looks were drawn by the style (and not copied) so far.
    int looksDrawn() const { return looksDrawn_; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Look {
        QStyle::State state;
        QSize size;
        qreal pixelRatio;
        qint64 palette;
        const QStyle *style;
        QPixmap picture;
    };
    Look &look();
    void paintCell(QPainter &painter, const Look &look);

    std::vector<Look> looks_;
    int looksDrawn_ = 0;
};

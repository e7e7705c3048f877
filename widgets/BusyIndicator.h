#pragma once
// The main window's busy indicator: a progress bar without a range, whose
// stripes the style moves on at 60 steps a second.  It is drawn at every
// second step, 30 times a second: the stripes move as fast (a step is one
// pixel, the style places them by the time), two pixels at a time, and the
// window is drawn half as often while the start-up's slides run beside it.

#include <QProgressBar>

class BusyIndicator : public QProgressBar {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget *parent = nullptr);

    // The style's steps that are drawn: one in `stepsADrawing`.
    static constexpr int stepsADrawing = 2;

protected:
    bool event(QEvent *event) override;

private:
    int steps_ = 0;
};

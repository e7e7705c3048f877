#pragma once
// The background wall: a frameless window covering the screen, kept directly
// below the main window, in the colour and opacity of its preference.  A click
// on it takes it off the screen and tells so (removedByClick).

#include <QWidget>

class Wall : public QWidget {
    Q_OBJECT
public:
    explicit Wall(QWidget *parent = nullptr);

    // The wall's colour; its alpha is the wall's full opacity, which the fades
    // give the window itself (the colour is painted opaque).
    void setColor(const QColor &color);

signals:
    // A click took the wall off the screen.
    void removedByClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#pragma once
// The background wall: a frameless window covering the screen, kept directly
// below the main window, in the colour and opacity of its preference.  A click
// on it takes it off the screen and tells so (removedByClick).
//
// Where the window system can fill a window with a colour of its own (X11),
// the wall is that colour and nothing more: the program neither paints it nor
// keeps a picture of the screen's size for it.  Elsewhere it paints its colour.

#include <QWidget>

class Wall : public QWidget {
    Q_OBJECT
public:
    explicit Wall(QWidget *parent = nullptr);

    // The wall's colour; its alpha is the wall's full opacity, which the fades
    // give the window itself (the colour is painted opaque).
    void setColor(const QColor &color);

    // Whether the window system fills the wall (rather than its paintEvent).
    bool filledByWindowSystem() const { return plainFill; }

    QPaintEngine *paintEngine() const override;

signals:
    // A click took the wall off the screen.
    void removedByClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintByProgram();

    bool plainFill = false;
};

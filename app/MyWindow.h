#pragma once
// The background wall: a frameless window covering the screen behind the main
// window.  A click on it posts "wallRemoved".

#include <QWidget>

class MyWindow : public QWidget {
    Q_OBJECT
public:
    explicit MyWindow(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

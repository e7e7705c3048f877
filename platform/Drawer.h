#pragma once
// The keyboard drawer: a frameless window attached below the main window.

#include <QWidget>

class Drawer : public QWidget {
    Q_OBJECT
public:
    explicit Drawer(QWidget *parentWindow);

    QWidget *contentView() const { return content; }
    QWidget *parentWindow() const { return owner; }

private:
    QWidget *owner;
    QWidget *content;
};

#pragma once
// A window that must be answered keeps itself on the screen when it is asked
// to close (the close button of its title bar, the window manager's close
// command, Escape in a dialog): the request becomes a signal, and whoever
// follows it decides what a close means there.

#include <QObject>

class QWidget;

class CloseRequests : public QObject {
    Q_OBJECT
public:
    // Takes over the close requests of `window` (a child of it from now on).
    static CloseRequests *of(QWidget *window);

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CloseRequests(QWidget *window);
    QWidget *window;
};

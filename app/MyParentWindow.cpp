#include "app/MyParentWindow.h"

#include "app/MyApplication.h"

#include <QCloseEvent>

MyParentWindow::MyParentWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Klavolo"));
}

void MyParentWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (auto *app = MyApplication::instance())
        app->terminate(this);
}

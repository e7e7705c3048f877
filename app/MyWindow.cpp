#include "app/MyWindow.h"

#include "platform/NotificationCenter.h"

MyWindow::MyWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("wall"));
    setAutoFillBackground(true);
}

void MyWindow::mousePressEvent(QMouseEvent *)
{
    NotificationCenter::defaultCenter().post(QStringLiteral("wallRemoved"), this);
}

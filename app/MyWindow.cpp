#include "app/MyWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/TopLevelWindows.h"

MyWindow::MyWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("wall"));
    setAutoFillBackground(true);
}

void MyWindow::setColor(const QColor &color)
{
    QPalette p = palette();
    QColor opaque = color;
    opaque.setAlphaF(1);
    p.setColor(QPalette::Window, opaque);
    setPalette(p);
}

void MyWindow::mousePressEvent(QMouseEvent *)
{
    TopLevelWindows::orderOut(this);
    NotificationCenter::defaultCenter().post(QStringLiteral("wallRemoved"), this);
}

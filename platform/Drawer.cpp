#include "platform/Drawer.h"

Drawer::Drawer(QWidget *parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint), owner(parentWindow)
{
    setObjectName(QStringLiteral("drawer"));
    content = new QWidget(this);
    content->setObjectName(QStringLiteral("drawerView"));
}

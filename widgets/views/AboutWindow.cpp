#include "views/AboutWindow.h"

AboutWindow::AboutWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setFocusPolicy(Qt::StrongFocus);
}

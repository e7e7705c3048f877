#include "app/MyParentWindow.h"

#include "app/Controller.h"
#include "app/Globals.h"
#include "app/MyApplication.h"
#include "app/MyTextView.h"
#include "platform/Drawer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSpinBox>

MyParentWindow::MyParentWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Klavolo"));
    globals::bulletPoint = QString(QChar(0x2022));
    qApp->installEventFilter(this);
}

MyParentWindow::~MyParentWindow() { qApp->removeEventFilter(this); }

void MyParentWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (auto *app = MyApplication::instance())
        app->terminate(this);
}

// Key events of the main window and the drawer belong to the window, so that
// Tab, Space and Return type instead of moving the focus or pressing buttons;
// only a field being edited (the metronome value, the source text) keeps them.
bool MyParentWindow::ownsKeysOf(QObject *target) const
{
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget)
        return false;
    QWidget *top = widget->window();
    if (top != this && !(qobject_cast<Drawer *>(top) && top->parentWidget() == this))
        return false;
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<MyTextView *>(w))
            return false;
    return true;
}

bool MyParentWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // No control of the window claims a key combination from the menus.
        return ownsKeysOf(watched);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!ownsKeysOf(watched))
            return false;
        handleKeyEvent(static_cast<QKeyEvent *>(event));
        return true;
    default:
        return false;
    }
}

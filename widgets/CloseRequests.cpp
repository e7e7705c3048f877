#include "widgets/CloseRequests.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

CloseRequests *CloseRequests::of(QWidget *window)
{
    if (auto *existing = window->findChild<CloseRequests *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CloseRequests(window);
}

CloseRequests::CloseRequests(QWidget *window) : QObject(window), window(window)
{
    window->installEventFilter(this);
}

bool CloseRequests::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        event->ignore();
        emit closeRequested();
        return true;
    case QEvent::KeyPress: {
        // A dialog takes Escape (that no control of it wanted) for a close.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        emit closeRequested();
        return true;
    }
    default:
        return false;
    }
}

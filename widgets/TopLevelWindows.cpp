#include "widgets/TopLevelWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {
constexpr const char *alphaProperty = "klavoloAlphaValue";

void raiseAttachedTools(QWidget *window)
{
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->windowType() == Qt::Tool && child->isVisible())
            child->raise();
}
}

namespace TopLevelWindows {

void orderFront(QWidget *window)
{
    if (!window)
        return;
    // A minimised window comes back in the state it had before (maximised,
    // full screen or neither); show() alone would leave it minimised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    raiseAttachedTools(window);
}

void showPaintedOnce(QWidget *window)
{
    if (!window)
        return;
    window->show();
    // The requests only mark what is to be drawn; nothing is drawn before the
    // window is exposed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void makeFixedSizeDialog(QWidget *window)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags &= ~(Qt::WindowType_Mask | Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint);
    // Without CustomizeWindowHint the platform picks the title-bar buttons
    // itself; name them: a title and a close button.
    if (!(flags & Qt::CustomizeWindowHint))
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    window->setWindowFlags(flags);
    window->setFixedSize(window->size());
}

void orderOut(QWidget *window)
{
    if (window)
        window->hide();
}

void orderBelow(QWidget *window, QWidget *above)
{
    if (!window)
        return;
    window->show();
    window->raise();
    if (above && above->isVisible()) {
        above->raise();
        raiseAttachedTools(above);
    }
}

void makeKeyAndOrderFront(QWidget *window)
{
    if (!window)
        return;
    orderFront(window);
    window->activateWindow();
}

void setAlphaValue(QWidget *window, double alpha)
{
    if (!window)
        return;
    window->setProperty(alphaProperty, alpha);
    window->setWindowOpacity(alpha);
}

double alphaValue(const QWidget *window)
{
    if (!window)
        return 0;
    // The exact value, unless the opacity was set since without it.
    const QVariant kept = window->property(alphaProperty);
    const double opacity = window->windowOpacity();
    if (kept.isValid() && std::abs(kept.toDouble() - opacity) <= 1.0 / 255 + 1e-9)
        return kept.toDouble();
    return opacity;
}

}

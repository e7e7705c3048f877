#include "views/Wall.h"

#include "platform/WindowBackground.h"
#include "widgets/TopLevelWindows.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

Wall::Wall(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("wall"));
    // The wall paints its colour itself (paintEvent), or the window system
    // fills it: nothing of Qt's goes under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    plainFill = WindowBackground::available();
    if (plainFill) {
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

// Filled by the window system, the wall has nothing to paint with.
QPaintEngine *Wall::paintEngine() const { return plainFill ? nullptr : QWidget::paintEngine(); }

void Wall::paintByProgram()
{
    plainFill = false;
    setAttribute(Qt::WA_PaintOnScreen, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
}

void Wall::paintEvent(QPaintEvent *event)
{
    if (plainFill)
        return;
    // In bands of a few thousand pixels: Qt fills a larger area at once on a
    // pool of threads of its own (eight of them here), which a plain colour
    // does not need.
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::Window);
    for (const QRect &area : event->region()) {
        const int band = std::max(1, 32768 / std::max(1, area.width()));
        for (int y = area.top(); y <= area.bottom(); y += band)
            painter.fillRect(QRect(area.left(), y, area.width(), std::min(band, area.bottom() + 1 - y)), colour);
    }
}

void Wall::setColor(const QColor &color)
{
    QPalette p = palette();
    QColor opaque = color;
    opaque.setAlphaF(1);
    p.setColor(QPalette::Window, opaque);
    setPalette(p);
    if (plainFill) {
        create();   // the native window, which holds the colour
        if (!WindowBackground::setPlainColour(windowHandle(), opaque))
            paintByProgram();
    }
    update();
}

void Wall::mousePressEvent(QMouseEvent *)
{
    TopLevelWindows::orderOut(this);
    emit removedByClick();
}

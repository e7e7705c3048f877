#include "views/Wall.h"

#include "widgets/TopLevelWindows.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

Wall::Wall(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("wall"));
    // The wall paints its colour itself (paintEvent).
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Wall::paintEvent(QPaintEvent *event)
{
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
}

void Wall::mousePressEvent(QMouseEvent *)
{
    TopLevelWindows::orderOut(this);
    emit removedByClick();
}

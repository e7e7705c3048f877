#include "views/ToolbarIcons.h"

#include "program/ToolbarModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace ToolbarIcons {

namespace {
constexpr int side = 64;

QPixmap canvas() { QPixmap p(side, side); p.fill(Qt::transparent); return p; }

// A sheet of paper with a folded corner.
void paper(QPainter &p, const QRectF &r, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 12, r.top());
    path.lineTo(r.right(), r.top() + 12);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 12, r.top()), QPointF(r.right() - 12, r.top() + 12));
    p.drawLine(QPointF(r.right() - 12, r.top() + 12), QPointF(r.right(), r.top() + 12));
}

void textLines(QPainter &p, qreal left, qreal right, qreal top, int count)
{
    for (int k = 0; k < count; ++k)
        p.drawLine(QPointF(left, top + k * 7), QPointF(right - (k % 2) * 8, top + k * 7));
}

QPixmap importText()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2.5));
    paper(p, QRectF(12, 6, 40, 52), Qt::white);
    p.setPen(QPen(QColor(70, 110, 200), 2.5));
    textLines(p, 19, 45, 24, 4);
    return pm;
}

QPixmap pasteText()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 30), 2.5));
    p.setBrush(QColor(205, 160, 100));
    p.drawRoundedRect(QRectF(10, 10, 40, 50), 4, 4);
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(21, 5, 18, 10), 3, 3);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    paper(p, QRectF(26, 22, 30, 38), Qt::white);
    p.setPen(QPen(QColor(70, 110, 200), 2));
    textLines(p, 31, 50, 36, 3);
    return pm;
}

QPixmap donate()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath heart;
    heart.moveTo(32, 56);
    heart.cubicTo(4, 36, 6, 8, 32, 20);
    heart.cubicTo(58, 8, 60, 36, 32, 56);
    p.setPen(QPen(QColor(150, 20, 40), 2.5));
    p.setBrush(QColor(220, 50, 70));
    p.drawPath(heart);
    return pm;
}

QPixmap keyboardWith(bool plus)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 50, 50), 2.5));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(4, 26, 48, 30), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(9 + col * 8.5, 31 + row * 8, 6, 5));
    p.drawRect(QRectF(15, 47, 26, 5));
    QColor badge = plus ? QColor(40, 160, 70) : QColor(40, 110, 210);
    p.setBrush(badge);
    p.drawEllipse(QRectF(36, 4, 26, 26));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (plus) {
        p.drawLine(QPointF(49, 10), QPointF(49, 24));
        p.drawLine(QPointF(42, 17), QPointF(56, 17));
    } else {
        // Two arrows: one layout for another.
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(41, 13), QPointF(57, 13));
        p.drawLine(QPointF(53, 9), QPointF(57, 13));
        p.drawLine(QPointF(41, 21), QPointF(57, 21));
        p.drawLine(QPointF(41, 21), QPointF(45, 25));
    }
    return pm;
}
// Three sliders: the toolbar's arrangement is the user's.
QPixmap customise()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal knobs[3] = {40, 20, 34};
    for (int row = 0; row < 3; ++row) {
        const qreal y = 16 + row * 16;
        p.setPen(QPen(QColor(110, 110, 110), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, y), QPointF(56, y));
        p.setPen(QPen(QColor(50, 50, 50), 2.5));
        p.setBrush(QColor(240, 240, 240));
        p.drawEllipse(QPointF(knobs[row], y), 6, 6);
    }
    return pm;
}

// The room an item leaves: a dashed frame, with arrows where it stretches.
QPixmap room(bool stretches)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 110, 110), 2.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 18, 52, 28), 4, 4);
    if (stretches) {
        p.setPen(QPen(QColor(70, 110, 200), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(14, 32), QPointF(50, 32));
        p.drawPolyline(QPolygonF({QPointF(20, 26), QPointF(14, 32), QPointF(20, 38)}));
        p.drawPolyline(QPolygonF({QPointF(44, 26), QPointF(50, 32), QPointF(44, 38)}));
    }
    return pm;
}

QPixmap separator()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setPen(QPen(QColor(110, 110, 110), 3));
    p.drawLine(QPointF(32, 8), QPointF(32, 56));
    return pm;
}
}

QIcon icon(const QString &identifier)
{
    if (identifier == ToolbarModel::customizeItemIdentifier)
        return QIcon(customise());
    if (identifier == ToolbarModel::flexibleSpaceItemIdentifier)
        return QIcon(room(true));
    if (identifier == ToolbarModel::spaceItemIdentifier)
        return QIcon(room(false));
    if (identifier == ToolbarModel::separatorItemIdentifier)
        return QIcon(separator());
    if (identifier == ToolbarModel::TextToolbarItemIdentifier)
        return QIcon(importText());
    if (identifier == ToolbarModel::PasteToolbarItemIdentifier)
        return QIcon(pasteText());
    if (identifier == ToolbarModel::DonateToolbarItemIdentifier)
        return QIcon(donate());
    if (identifier == ToolbarModel::CheckInBoxToolbarItemIdentifier)
        return QIcon(keyboardWith(true));
    if (identifier == ToolbarModel::CheckMarkToolbarItemIdentifier)
        return QIcon(keyboardWith(false));
    return {};
}

}

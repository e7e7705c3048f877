#include "widgets/BeatCell.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

BeatCell::BeatCell(QWidget *parent) : QRadioButton(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool BeatCell::event(QEvent *event)
{
    const bool handled = QRadioButton::event(event);
    // The cell paints what lies under it itself (below), so that a turn of
    // the beat paints the cell alone and nothing of the window under it.  A
    // style's polish may have taken that back.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

BeatCell::Look &BeatCell::look()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    const qint64 palette = option.palette.cacheKey();
    auto look = std::find_if(looks_.begin(), looks_.end(), [&](const Look &l) {
        return l.state == option.state && l.size == option.rect.size() && l.pixelRatio == ratio
               && l.palette == palette && l.style == style();
    });
    if (look != looks_.end())
        return *look;
    // A cell has a handful of looks (on or off, enabled or not, under the
    // pointer, focused); a change of palette or style starts afresh.
    if (looks_.size() >= 16)
        looks_.clear();
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(font());
        option.rect.moveTopLeft({0, 0});
        style()->drawControl(QStyle::CE_RadioButton, &option, &painter, this);
    }
    ++looksDrawn_;
    looks_.push_back({option.state, option.rect.size(), ratio, palette, style(), picture});
    return looks_.back();
}

void BeatCell::paintCell(QPainter &painter, const Look &look)
{
    // What lies under the cell, painted as the widgets under it paint it: the
    // window's background, then that of every widget between that fills its
    // own, from the outside in.
    std::vector<QWidget *> under;
    for (QWidget *w = this; w; w = w->isWindow() ? nullptr : w->parentWidget())
        under.push_back(w);
    for (auto w = under.rbegin(); w != under.rend(); ++w) {
        painter.setBrushOrigin(-mapTo(*w, QPoint(0, 0)));
        if ((*w)->isWindow()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(rect(), (*w)->palette().brush(QPalette::Window));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if ((*w)->autoFillBackground())
            painter.fillRect(rect(), (*w)->palette().brush((*w)->backgroundRole()));
    }
    painter.setBrushOrigin(0, 0);
    painter.drawPixmap(0, 0, look.picture);
}

void BeatCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCell(painter, look());
}

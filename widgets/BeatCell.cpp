#include "widgets/BeatCell.h"

#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

BeatCell::BeatCell(QWidget *parent) : QRadioButton(parent) {}

void BeatCell::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    const qint64 palette = option.palette.cacheKey();
    auto look = std::find_if(looks_.begin(), looks_.end(), [&](const Look &l) {
        return l.state == option.state && l.size == option.rect.size() && l.pixelRatio == ratio
               && l.palette == palette && l.style == style();
    });
    if (look == looks_.end()) {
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
        look = looks_.end() - 1;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, look->picture);
}

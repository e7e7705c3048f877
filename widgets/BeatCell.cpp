#include "widgets/BeatCell.h"

#include "platform/WindowPixels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

BeatCell::BeatCell(QWidget *parent) : QRadioButton(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // On X11 the cell is a small window of its own that it fills itself
    // (WindowPixels): a beat then costs one request, and the window under it
    // is neither painted nor handed over again.  Only in a program whose
    // native widgets leave their siblings alien: otherwise every widget
    // beside the cell would get a window too.  The widgets the cell sits in
    // get windows as well: Qt 6.4 misplaces what it leaves unpainted for a
    // native widget in an alien one that moves (a strip of stale pixels).
    if (WindowPixels::available() && QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings)) {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        onScreen_ = std::make_unique<WindowPixels>();
    }
}

BeatCell::~BeatCell() = default;

QPaintEngine *BeatCell::paintEngine() const { return nullptr; }

bool BeatCell::event(QEvent *event)
{
    const bool handled = QRadioButton::event(event);
    // The cell paints what lies under it itself (below), so that a turn of
    // the beat paints the cell alone and nothing of the window under it.  A
    // style's polish may have taken that back.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    // Qt 6.4 takes a cell's update, which the cell paints on screen itself,
    // for one of its window's (QWidgetRepaintManager::sendUpdateRequest), and
    // then asks no more for the window's own updates until the window is
    // painted: the window paints now what waits (mostly nothing).
    if (event->type() == QEvent::UpdateRequest && testAttribute(Qt::WA_PaintOnScreen) && !isWindow()) {
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window(), &update);
    }
    // The cell's own window, made: it and the windows of the widgets it sits
    // in carry nothing that would show them among the program's windows.
    if (event->type() == QEvent::WinIdChange && onScreen_ && internalWinId()) {
        for (QWidget *w = this; w && !w->isWindow(); w = w->parentWidget())
            if (w->internalWinId())
                WindowPixels::clearProperties(w->windowHandle());
    }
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
    looks_.push_back({option.state, option.rect.size(), ratio, palette, style(), picture, {}, {}});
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

// What the background under the cell is made of: the palette, the filling
// and the offset of the window and of every widget between.
std::vector<qint64> BeatCell::underKey() const
{
    std::vector<qint64> key;
    for (const QWidget *w = this; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QPoint offset = mapTo(w, QPoint(0, 0));
        key.insert(key.end(), {w->palette().cacheKey(), qint64(w->backgroundRole()) * 4 + w->autoFillBackground() * 2 + w->isWindow(),
                               qint64(offset.x()) << 32 | quint32(offset.y())});
    }
    return key;
}

void BeatCell::paintEvent(QPaintEvent *)
{
    Look &shown = look();
    // Painted on the screen (not into a picture of the window, which Qt
    // paints through a painter of its own): the cell's pixels, kept with
    // each look for the background they were painted on, go to its window.
    if (testAttribute(Qt::WA_PaintOnScreen) && !redirected(nullptr) && !sharedPainter()) {
        std::vector<qint64> under = underKey();
        if (shown.screen.isNull() || shown.screenUnder != under) {
            const qreal ratio = devicePixelRatioF();
            shown.screen = QImage(size() * ratio, QImage::Format_RGB32);
            shown.screen.setDevicePixelRatio(ratio);
            shown.screenUnder = std::move(under);
            QPainter painter(&shown.screen);
            paintCell(painter, shown);
        }
        if (onScreen_ && onScreen_->put(windowHandle(), shown.screen))
            return;
        // A window that takes no such pixels: Qt paints the cell from now on.
        setAttribute(Qt::WA_PaintOnScreen, false);
        update();
        return;
    }
    QPainter painter(this);
    paintCell(painter, shown);
}

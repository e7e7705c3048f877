#include "widgets/Drawer.h"

#include "widgets/TickAnimation.h"
#include "widgets/TopLevelWindows.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

namespace {

// The grip along the drawer's lower edge: dragging it proposes a new height.
class DrawerEdge : public QWidget {
public:
    DrawerEdge(Drawer *drawer) : QWidget(drawer), drawer(drawer)
    {
        setObjectName(QStringLiteral("drawerEdge"));
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        startY = event->globalPosition().y();
        drawer->beginEdgeDrag();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            drawer->dragEdgeBy(int(event->globalPosition().y() - startY));
    }
    void mouseReleaseEvent(QMouseEvent *) override { drawer->endEdgeDrag(); }

private:
    Drawer *drawer;
    qreal startY = 0;
};

}

Drawer::Drawer(QWidget *parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint), owner(parentWindow)
{
    setObjectName(QStringLiteral("drawer"));
    content = new QWidget(this);
    content->setObjectName(QStringLiteral("drawerView"));
    edge = new DrawerEdge(this);
    if (owner)
        owner->installEventFilter(this);
}

Drawer::~Drawer()
{
    if (slide)
        slide->stop();
}

QSize Drawer::contentSize() const { return content->size(); }

void Drawer::open()
{
    if (current == Open || current == Opening)
        return;
    if (openGuard && !openGuard())
        return;
    startSlide(Opening);
}

void Drawer::close()
{
    if (current == Closed || current == Closing)
        return;
    if (closeGuard && !closeGuard())
        return;
    startSlide(Closing);
}

void Drawer::toggle()
{
    if (current == Closed)
        open();
    else
        close();
}

void Drawer::startSlide(State direction)
{
    dragging = false;
    if (slide)
        slide->stop();
    current = direction;
    slideFrom = shown;
    slide = TickAnimation::start(slideInterval, slideSteps, [this](int tick) { slideTick(tick); }, this);
}

void Drawer::slideTick(int tick)
{
    const int target = current == Opening ? contentSize().height() : 0;
    showHeight(slideFrom + (target - slideFrom) * tick / slideSteps);
    if (tick < slideSteps)
        return;
    if (current == Opening) {
        current = Open;
        emit opened();
    } else {
        current = Closed;
        emit closed();
    }
}

void Drawer::showHeight(int height)
{
    const QSize full = contentSize();
    shown = std::clamp(height, 0, full.height());
    if (shown == 0) {
        hide();
        return;
    }
    if (size() != full)
        setFixedSize(full);
    // The grip lies along the lower edge, above the content (made after it).
    edge->setGeometry(0, full.height() - edgeHeight, full.width(), edgeHeight);
    showPart();
    followParent();
    if (!isVisible())
        TopLevelWindows::showPaintedOnce(this);
}

// Only the part of the drawer below the main window's edge shows; the rest
// is cut off by the window's mask.  The mask is the window's own (not the
// widget's, which would leave the part cut off unpainted): the whole drawer
// is painted at its showing, and the part that comes into sight is only
// copied to the screen.
void Drawer::showPart()
{
    // The native window, which holds the mask (made as showing makes it:
    // winId() would make every other widget of the main window native too).
    create();
    QWindow *native = windowHandle();
    if (!native)
        return;
    const QSize full = contentSize();
    // A full mask is no mask (an empty region clears it).
    native->setMask(shown < full.height() ? QRegion(0, full.height() - shown, full.width(), shown) : QRegion());
}

void Drawer::followParent()
{
    if (!owner)
        return;
    const QRect frame = owner->frameGeometry();
    // The part not yet shown lies under the main window.
    move(frame.x() + (frame.width() - width()) / 2, frame.y() + frame.height() - (height() - shown));
}

void Drawer::beginEdgeDrag()
{
    if (current != Open)
        return;
    dragging = true;
    sizeAtDragStart = contentSize();
}

void Drawer::dragEdgeBy(int dy)
{
    if (!dragging)
        return;
    const QSize proposed(sizeAtDragStart.width(), std::max(0, sizeAtDragStart.height() + dy));
    QPointer<Drawer> self(this);
    emit resizedByUser(proposed);
    if (!self)
        return;
    const QSize answer = sizeGuard ? sizeGuard(proposed) : proposed;
    if (answer.isValid() && answer != contentSize()) {
        content->resize(answer);
        showHeight(answer.height());
    }
    // Pulled up beyond half its height, the drawer wants to shut.
    if (proposed.height() < sizeAtDragStart.height() / 2 && current == Open)
        close();
}

void Drawer::endEdgeDrag() { dragging = false; }

bool Drawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == owner && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && shown > 0)
        followParent();
    return QWidget::eventFilter(watched, event);
}

#include "widgets/Drawer.h"

#include "platform/Timer.h"

#include <QEvent>
#include <QMouseEvent>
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
        slide->invalidate();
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
        slide->invalidate();
    current = direction;
    step = 0;
    slideFrom = shown;
    QPointer<Drawer> self(this);
    slide = Timer::scheduled(slideInterval, [self](Timer *t) {
        if (self)
            self->slideTick(t);
        else
            t->invalidate();
    }, true, this);
}

void Drawer::slideTick(Timer *timer)
{
    ++step;
    const int target = current == Opening ? contentSize().height() : 0;
    showHeight(slideFrom + (target - slideFrom) * step / slideSteps);
    if (step < slideSteps)
        return;
    timer->invalidate();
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
    shown = std::max(0, height);
    if (shown == 0) {
        hide();
        return;
    }
    const QSize full = contentSize();
    setFixedSize(full.width(), shown);
    // The content hangs from the main window's edge: its lower part shows first.
    content->move(0, shown - full.height());
    edge->setGeometry(0, shown - edgeHeight, full.width(), edgeHeight);
    edge->raise();
    followParent();
    if (!isVisible())
        show();
}

void Drawer::followParent()
{
    if (!owner)
        return;
    const QRect frame = owner->frameGeometry();
    move(frame.x() + (frame.width() - width()) / 2, frame.y() + frame.height());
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

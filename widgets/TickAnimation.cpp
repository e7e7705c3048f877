#include "widgets/TickAnimation.h"

#include "platform/Timer.h"

TickAnimation::TickAnimation(double interval, int count, Step step, QObject *owner)
    : QObject(owner), seconds(interval), ticks(count), step(std::move(step))
{
}

TickAnimation::~TickAnimation()
{
    if (timer)
        timer->invalidate();
}

TickAnimation *TickAnimation::start(double interval, int count, Step step, QObject *owner)
{
    auto *animation = new TickAnimation(interval, count, std::move(step), owner);
    QPointer<TickAnimation> self(animation);
    animation->timer = Timer::scheduled(interval, [self](Timer *t) {
        if (self)
            self->tick();
        else
            t->invalidate();
    }, true, animation);
    return animation;
}

void TickAnimation::stop()
{
    if (!running)
        return;
    running = false;
    if (timer)
        timer->invalidate();
    deleteLater();
}

void TickAnimation::tick()
{
    if (!running)
        return;
    ++done;
    QPointer<TickAnimation> self(this);
    if (step)
        step(done);
    // A step may have stopped its own animation.
    if (!self || !running || done < ticks)
        return;
    running = false;
    if (timer)
        timer->invalidate();
    emit finished();
    deleteLater();
}

#include "widgets/TickAnimation.h"

#include "platform/Timer.h"

#include <algorithm>
#include <cmath>

TickAnimation::TickAnimation(double interval, int count, Step step, QObject *owner)
    : QObject(owner), seconds(interval), started(TimerDriver::now()), ticks(count), step(std::move(step))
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
    animation->timer = Timer::scheduled(std::max(interval, 0.0), [self](Timer *t) {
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
    // The tick due now (a hair of rounding allowed for: the tests' clock
    // moves by whole intervals), at least the next one.
    int due = ticks;
    if (seconds > 0)
        due = int(std::floor((TimerDriver::now() - started) / seconds + 1e-6));
    done = std::clamp(due, done + 1, std::max(ticks, done + 1));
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

#include "widgets/TickAnimation.h"

#include "platform/Timer.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

TickAnimation::TickAnimation(double interval, int count, Step step, QObject *owner)
    : QObject(owner), seconds(interval), started(TimerDriver::now()), ticks(count), perStep(ticksPerStep(interval)),
      step(std::move(step))
{
}

TickAnimation::~TickAnimation()
{
    if (timer)
        timer->invalidate();
}

namespace {

// The time the screen takes to show a picture (60 a second where it does not
// say): ticks that come faster are stepped together, a whole number of them
// at a time, since the screen would show only the last of them anyway.
double frameInterval()
{
    const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const double rate = screen ? screen->refreshRate() : 0;
    return rate >= 1 ? 1.0 / rate : 1.0 / 60.0;
}

}

int TickAnimation::ticksPerStep(double interval)
{
    // A tick within a few per cent of a frame is one (a screen of 59.94 Hz
    // and ticks of 1/60 s).
    constexpr double slack = 0.05;
    const double ticksInAFrame = interval > 0 ? frameInterval() / interval : 0;
    return ticksInAFrame < 1 + slack ? 1 : int(std::ceil(ticksInAFrame - slack));
}

TickAnimation *TickAnimation::start(double interval, int count, Step step, QObject *owner)
{
    auto *animation = new TickAnimation(interval, count, std::move(step), owner);
    const double period = std::max(interval, 0.0) * animation->perStep;
    const double length = std::max(interval, 0.0) * count;
    if (animation->perStep > 1 && length <= period)
        animation->schedule(length, false);   // over within the first step
    else
        animation->schedule(period, true);
    return animation;
}

void TickAnimation::schedule(double seconds, bool repeats)
{
    lastStepScheduled = !repeats;
    if (timer)
        timer->invalidate();
    QPointer<TickAnimation> self(this);
    timer = Timer::scheduled(seconds, [self](Timer *t) {
        if (self)
            self->tick();
        else
            t->invalidate();
    }, repeats, this);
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
    if (seconds > 0 && !lastStepScheduled)   // the timer of the last step may round its time down
        due = int(std::floor((TimerDriver::now() - started) / seconds + 1e-6));
    done = std::clamp(due, done + 1, std::max(ticks, done + 1));
    QPointer<TickAnimation> self(this);
    if (step)
        step(done);
    // A step may have stopped its own animation.
    if (!self || !running)
        return;
    if (done < ticks) {
        // Where the ticks are stepped several at a time, the last one still
        // comes at its own time, not with the step after it.
        const double end = started + ticks * seconds;
        const double now = TimerDriver::now();
        if (perStep > 1 && !lastStepScheduled && now + seconds * perStep > end + 1e-9)
            schedule(std::max(end - now, 0.0), false);
        return;
    }
    running = false;
    if (timer)
        timer->invalidate();
    emit finished();
    deleteLater();
}

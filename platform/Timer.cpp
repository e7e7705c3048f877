#include "platform/Timer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {
struct ManualClock {
    bool manual = false;
    double now = 0;
    quint64 nextSequence = 0;
    std::vector<Timer *> timers;
};
ManualClock &manualClock()
{
    static ManualClock c;
    return c;
}
QElapsedTimer &realClock()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}
}

Timer::Timer(double s, Handler h, bool r)
    : seconds(s), handler(std::move(h)), repeating(r)
{
}

Timer::~Timer() { TimerDriver::remove(this); }

Timer *Timer::scheduled(double seconds, Handler handler, bool repeats, QObject *owner)
{
    auto *t = new Timer(seconds, std::move(handler), repeats);
    t->setParent(owner);
    if (TimerDriver::isManual()) {
        t->dueAt = manualClock().now + seconds;
        t->sequence = manualClock().nextSequence++;
        TimerDriver::add(t);
    } else {
        t->qtimer = new QTimer(t);
        t->qtimer->setTimerType(Qt::PreciseTimer);
        t->qtimer->setSingleShot(!repeats);
        t->qtimer->setInterval(std::max(0, int(seconds * 1000.0 + 0.5)));
        QObject::connect(t->qtimer, &QTimer::timeout, t, [t] { t->fire(); });
        t->qtimer->start();
    }
    return t;
}

void Timer::invalidate()
{
    if (!valid)
        return;
    valid = false;
    if (qtimer)
        qtimer->stop();
    TimerDriver::remove(this);
    deleteLater();
}

void Timer::fire()
{
    if (!valid)
        return;
    QPointer<Timer> guard(this);
    if (!repeating)
        valid = false;          // a one-shot is spent once it runs
    if (handler)
        handler(this);
    if (guard && !repeating) {
        TimerDriver::remove(this);
        deleteLater();
    }
}

void TimerDriver::setManual(bool manual)
{
    // Timers left from before belong to another clock: they never fire.
    const std::vector<Timer *> left = manualClock().timers;
    for (Timer *t : left)
        t->invalidate();
    manualClock().manual = manual;
    manualClock().now = 0;
}

bool TimerDriver::isManual() { return manualClock().manual; }

double TimerDriver::now()
{
    if (manualClock().manual)
        return manualClock().now;
    return realClock().nsecsElapsed() / 1e9;
}

void TimerDriver::add(Timer *t) { manualClock().timers.push_back(t); }

void TimerDriver::remove(Timer *t)
{
    auto &v = manualClock().timers;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

int TimerDriver::pendingCount()
{
    return int(std::count_if(manualClock().timers.begin(), manualClock().timers.end(),
                             [](Timer *t) { return t->isValid(); }));
}

void TimerDriver::advance(double seconds)
{
    ManualClock &c = manualClock();
    const double target = c.now + seconds;
    for (;;) {
        Timer *next = nullptr;
        for (Timer *t : c.timers)
            if (t->valid && t->dueAt <= target + 1e-9
                && (!next || t->dueAt < next->dueAt
                    || (t->dueAt == next->dueAt && t->sequence < next->sequence)))
                next = t;
        if (!next)
            break;
        c.now = std::max(c.now, next->dueAt);
        if (next->repeating) {
            const double period = next->seconds > 0 ? next->seconds : 1e-6;
            next->dueAt += period;
            // A timer that fired late skips the ticks it missed.
            if (next->dueAt <= c.now)
                next->dueAt = c.now + period;
            next->sequence = c.nextSequence++;
        }
        next->fire();
    }
    c.now = target;
}

void TimerDriver::stall(double seconds)
{
    if (seconds > 0)
        manualClock().now += seconds;
}

void TimerDriver::runUntilIdle(double limit)
{
    ManualClock &c = manualClock();
    const double end = c.now + limit;
    while (pendingCount() > 0 && c.now < end) {
        double due = end;
        for (Timer *t : c.timers)
            if (t->valid)
                due = std::min(due, t->dueAt);
        advance(std::max(0.0, due - c.now));
    }
}

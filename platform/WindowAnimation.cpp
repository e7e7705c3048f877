#include "platform/WindowAnimation.h"

#include "platform/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

constexpr int framesPerSecond = 60;

// Slow at both ends.
double eased(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

}

namespace WindowAnimation {

int between(int from, int to, double progress)
{
    return from + int(std::lround((to - from) * std::clamp(progress, 0.0, 1.0)));
}

void run(double seconds, const std::function<void(double)> &apply)
{
    if (seconds <= 0) {
        apply(1.0);
        return;
    }
    if (TimerDriver::isManual()) {
        // The tests see every step of the change at once.
        const int steps = std::max(1, int(std::lround(seconds * framesPerSecond)));
        for (int k = 1; k <= steps; ++k)
            apply(k == steps ? 1.0 : eased(double(k) / steps));
        return;
    }
    const QEventLoop::ProcessEventsFlags windowSystemOnly =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const double t = double(clock.elapsed()) / (seconds * 1000.0);
        if (t >= 1.0)
            break;
        apply(eased(t));
        QCoreApplication::processEvents(windowSystemOnly);
        QThread::msleep(1000 / framesPerSecond);
    }
    apply(1.0);
    QCoreApplication::processEvents(windowSystemOnly);
}

}

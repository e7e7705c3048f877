#pragma once
// A fade or a slide in counted ticks on the program's own Timer, so that the
// tests' manual clock drives it like every other timer of the program.
//
// start() calls `step` with tick numbers up to `count`, one every `interval`
// seconds (the first one interval after the start); after the step with
// `count` it emits finished().  The tick number is the time elapsed since the
// start in intervals: a timer that fires late (a loaded machine) gives the
// tick that is due then, skipping those it missed, so the animation keeps its
// length.  Ticks faster than the screen's frames are stepped a whole number
// at a time, at most once a frame; the last one comes at its own time.  An
// interval of 0 or less ends the animation at its first tick.
// A stopped animation steps no more and never finishes.  The animation
// deletes itself once it has finished or stopped, and ends at the latest with
// its owner.

#include <QObject>
#include <QPointer>
#include <functional>

class Timer;

class TickAnimation : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(int tick)>;

    static TickAnimation *start(double interval, int count, Step step, QObject *owner);
    // How many ticks of `interval` are stepped at a time (1 unless they come
    // faster than the screen's frames).
    static int ticksPerStep(double interval);

    void stop();
    bool isRunning() const { return running; }
    double interval() const { return seconds; }
    int count() const { return ticks; }
    int ticksDone() const { return done; }

signals:
    void finished();

private:
    TickAnimation(double interval, int count, Step step, QObject *owner);
    ~TickAnimation() override;
    void tick();
    void schedule(double seconds, bool repeats);

    double seconds;
    double started;
    int ticks;
    int perStep;   // ticks stepped at a time, fixed at the start
    bool lastStepScheduled = false;   // a one-shot timer for the last tick
    int done = 0;
    Step step;
    bool running = true;
    QPointer<Timer> timer;
};

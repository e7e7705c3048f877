#pragma once
// Repeating and one-shot timers whose handler is told which timer fired, so a
// stage of a multi-step animation can invalidate exactly the timer that called
// it while the next stage stores a new one in the same field.
//
// The TimerDriver runs timers either on the real event loop or, for tests and
// benchmarks, on a manual clock that only moves when advance() is called.

#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;

class Timer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Timer *)>;

    // A timer that first fires after `seconds` and then, when `repeats`, every
    // `seconds` until it is invalidated.  The timer deletes itself once it is
    // invalidated (or after a one-shot has fired).  With an `owner` it ends
    // at the latest when the owner goes: its handler never outlives what it
    // works on.
    static Timer *scheduled(double seconds, Handler handler, bool repeats, QObject *owner = nullptr);

    void invalidate();
    bool isValid() const { return valid; }
    double interval() const { return seconds; }
    bool repeats() const { return repeating; }

    // Runs the handler now, as if the timer had fired.
    void fire();

private:
    Timer(double seconds, Handler handler, bool repeats);
    ~Timer() override;
    friend class TimerDriver;

    double seconds;
    Handler handler;
    bool repeating;
    bool valid = true;
    double dueAt = 0;        // manual clock only
    quint64 sequence = 0;    // manual clock only: order of creation breaks ties
    QTimer *qtimer = nullptr;
};

class TimerDriver {
public:
    // Manual mode: timers wait for advance(); now() is the manual clock.
    static void setManual(bool manual);
    static bool isManual();

    // Seconds on a monotonic clock (the manual clock in manual mode).
    static double now();

    // Manual mode: moves the clock forward, firing every due timer in time order.
    static void advance(double seconds);
    // Manual mode: the clock moves forward while the event loop is held up (a
    // loaded machine): nothing fires meanwhile.  At the next advance() every
    // timer that fell due fires once, late, and a repeating one then keeps its
    // period from that moment on; the ticks it missed are lost, as they are
    // for the event loop's own timers.
    static void stall(double seconds);
    // Manual mode: fires timers until none is left or `limit` seconds have passed.
    static void runUntilIdle(double limit = 3600);
    // Number of valid timers waiting on the manual clock.
    static int pendingCount();

private:
    friend class Timer;
    static void add(Timer *t);
    static void remove(Timer *t);
};

#pragma once
// The program's life from start-up to quit: what the start-up found about the
// last run, what the quit has done already and how the running quit was asked.

class Lifecycle {
public:
    Lifecycle() = default;
    Lifecycle(const Lifecycle &) = delete;
    Lifecycle &operator=(const Lifecycle &) = delete;

    // ---- the last run ---------------------------------------------------------------------
    // The last run did not end in an orderly quit: the default settings were
    // written and the notice waits for the first line.
    void noteForcedQuit() { wasForcedToQuit_ = true; }
    bool lastRunWasForcedToQuit() const { return wasForcedToQuit_; }
    // The first line tells of it once; true when it was still to tell.
    bool takeForcedQuitNotice();

    // ---- the quit -------------------------------------------------------------------------
    // The user confirmed the restore of the default settings: the quit writes
    // the factory values instead of the present ones.
    void restoreDefaultsAtQuit() { restoreDefaultSettings_ = true; }
    bool defaultsRestoredAtQuit() const { return restoreDefaultSettings_; }

    // This run's quit-time work (settings, run log) is done: a later request
    // repeats none of it.
    void markQuitTimeWorkDone() { quitTimeWorkDone_ = true; }
    bool quitTimeWorkDone() const { return quitTimeWorkDone_; }

    // The closing animation's end asks to terminate: `ask` runs with the
    // request marked as the animation's, so that its answer quits at once.
    template<class Ask>
    void quitRequestedByAnimation(Ask &&ask)
    {
        animationEndRequest_ = true;
        ask();
        animationEndRequest_ = false;
    }
    bool answeringAnimationEnd() const { return animationEndRequest_; }

private:
    bool wasForcedToQuit_ = false;
    bool restoreDefaultSettings_ = false;
    bool quitTimeWorkDone_ = false;
    bool animationEndRequest_ = false;
};

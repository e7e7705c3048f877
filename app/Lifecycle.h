#pragma once
// The program's life from start-up to quit: what the start-up found about the
// last run, the rebuild that a closing animation ends in, the About window
// shown during the start-up, the appearance, the main window's normal frame,
// the running fade or slide, what the quit has done already and how the
// running quit was asked.

#include "platform/Timer.h"
#include "widgets/TickAnimation.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>


class Lifecycle : public QObject {
    Q_OBJECT
public:
    Lifecycle();
    Lifecycle(const Lifecycle &) = delete;
    Lifecycle &operator=(const Lifecycle &) = delete;

    // ---- the last run ---------------------------------------------------------------------
    // The last run did not end in an orderly quit: the default settings were
    // written and the notice waits for the first line.
    void noteForcedQuit() { wasForcedToQuit_ = true; }
    bool lastRunWasForcedToQuit() const { return wasForcedToQuit_; }
    // The first line tells of it once; true when it was still to tell.
    bool takeForcedQuitNotice();

    // ---- the version --------------------------------------------------------------------
    // "version (build)", as the About window shows it and the settings keep it.
    const QString &versionNumber() const { return versionNumber_; }

    // ---- the agreement ------------------------------------------------------------------
    // Whether this version's agreement is accepted: the settings held this
    // version when the program started (`stored`), or its Accept was pressed
    // in this run.  Nothing else accepts it: a quit or a crash before the
    // Accept leaves it to be offered again.
    void takeAcceptedVersion(const QString &stored) { agreementAccepted_ = stored == versionNumber_; }
    void acceptAgreement()
    {
        agreementAccepted_ = true;
        emit agreementAcceptedNow();
    }
    bool agreementAccepted() const { return agreementAccepted_; }

    // ---- the keyboard type ----------------------------------------------------------------
    // The start-up waits for the keyboard-type chooser's answer (the chooser
    // opened later by its command does not hold the start-up).
    void askKeyboardTypeAtStartUp(bool waiting) { keyboardTypeAtStartUp_ = waiting; }
    bool keyboardTypeAskedAtStartUp() const { return keyboardTypeAtStartUp_; }

    // ---- start-up and rebuild -------------------------------------------------------------
    // The program is launching: from creation until the end of launching
    // gives the main window its toolbar.  A file opened meanwhile waits for
    // the first line.
    bool launching() const { return launching_; }
    void launchingFinished() { launching_ = false; }

    // A rebuild is under way: from creation and from a session interruption
    // until the first line shows; the closing animation then ends in a new
    // start instead of a quit.
    bool restartPending() const { return restartFlag_; }
    void restartAfterClosing() { restartFlag_ = true; }
    void restartDone() { restartFlag_ = false; }

    // The appearance the interface is drawn for.
    bool darkAppearance() const { return dark_; }
    void useDarkAppearance(bool dark) { dark_ = dark; }

    // The main window's frame after the fade-in: the height the source text
    // panel gives back when it closes.
    void rememberNormalWindowFrame(const QRect &frame) { normalFrame_ = frame; }
    QRect normalWindowFrame() const { return normalFrame_; }

    // ---- the running fade or slide --------------------------------------------------------
    // The typing line slides up out of its field 2 pixels a tick, 58 in all.
    static constexpr int lineSlideOutTicks = 29;
    static constexpr double lineSlideOutInterval = 0.5 / 116.0;
    // The wall and the main window fade in at the start, and out at the quit,
    // over a second each, in 30 ticks.
    static constexpr int fadeTicks = 30;
    static constexpr float fadeInterval = 1.0f / 30.0f;
    // A stage that waits for a signal continues at its next emission only, and
    // asking for it twice makes it once.
    static constexpr Qt::ConnectionType continuation =
        Qt::ConnectionType(Qt::SingleShotConnection | Qt::UniqueConnection);

    // Starts a fade or slide (see TickAnimation::start); it is the running one
    // until the next starts.
    TickAnimation *startAnimation(double interval, int count, TickAnimation::Step step, QObject *owner);
    QPointer<TickAnimation> runningAnimation() const { return animation_; }
    void stopAnimation();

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

signals:
    // This version's agreement was accepted in this run.
    void agreementAcceptedNow();

private:
    QString versionNumber_;
    bool agreementAccepted_ = false;
    bool keyboardTypeAtStartUp_ = false;
    bool restartFlag_ = true;
    bool launching_ = true;
    bool dark_ = false;
    QRect normalFrame_;
    QPointer<TickAnimation> animation_;
    bool wasForcedToQuit_ = false;
    bool restoreDefaultSettings_ = false;
    bool quitTimeWorkDone_ = false;
    bool animationEndRequest_ = false;
};

#pragma once
// The housekeeping timer and what lives from tick to tick: the timer's
// period, the metronome's beat (ticks per beat, ticks counted since the last
// beat, the indicator cell the last beat lit), whether the clipboard holds
// text (as its change signal last said) and whether the user dragged the
// drawer since the last tick.  One tick beats the metronome, keeps the About
// window in front, runs the typing clock, tidies the colour and font panels,
// watches the keyboard layout, takes in an edited level, brings the paste
// commands in line with the clipboard, shows waiting file problems and
// watches the appearance.  The metronome's controls reach it too: the
// frequency field and its stepper, the menu command that switches the
// metronome off and on, the stepper's step size.

#include "platform/Timer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>

struct Views;
struct MetronomeTiming;
struct Settings;
class SettingsChanges;
class FileNotices;
class KeyboardLayout;
class Lifecycle;
class MainWindow;
class ProgramState;
class QColor;
class QSocketNotifier;
class Sounds;

class Housekeeping : public QObject {
    Q_OBJECT
public:
    // The parts a tick works with (all outlive it).
    struct Parts {
        SettingsChanges &settingsChanges;
        ProgramState &programState;
        Sounds &sounds;
        KeyboardLayout &keyboardLayout;
        FileNotices &fileNotices;
        Lifecycle &lifecycle;
        // Read as the interface fills them in.
        const Views &views;
    };

    // The timers are made with `owner`.
    Housekeeping(QObject *owner, Parts parts);
    ~Housekeeping() override;

    // ---- the timer -----------------------------------------------------------------------
    // Starts the timer anew with the period interval(); a running one is
    // replaced, so that one timer ticks at a time.
    void start();
    // Stops the running timer, if any.
    void stop();
    // A new line comes in: the tick rests until its typing starts (through a
    // rebuild it runs on).
    void restWhileLineComesIn();
    bool isTicking() const { return timer_ && timer_->isValid(); }
    // The running timer (null once it is gone).
    Timer *timer() const { return timer_.data(); }
    // Tests: `timer` runs as the housekeeping timer in place of one made here
    // (a running one is stopped).
    void takeTimer(Timer *timer);
    // The period in seconds the next start takes.
    float interval() const { return interval_; }
    void setInterval(float seconds) { interval_ = seconds; }

    // ---- the rest between beats -------------------------------------------------------------
    // While the metronome beats and nothing but the beat would change from
    // tick to tick, the timer wakes only at the beats: the ticks in between
    // are counted as they fall, not run, so every beat falls where it fell.
    // Without beats (the metronome off) it rests after any such tick and
    // looks in only once a minute.
    // Anything that happens (any event the program gets, a change of layout,
    // clipboard or appearance told) brings the ticks back from the next one
    // due, with the count of ticks they would have reached.
    // What the rest of the program needs of the ticks: true while a tick
    // would change nothing of its (no typing clock running, no level edit
    // waiting).  Without it the timer never rests.
    void setRestCheck(std::function<bool()> nothingWaits) { restCheck_ = std::move(nothingWaits); }
    bool isResting() const { return resting_; }
    // Something happened: the ticks come back (nothing while they run).
    void wake();
    // How many times the timer went to rest.
    int rests() const { return rests_; }

    // ---- the tick ----------------------------------------------------------------------------
    // One tick of the housekeeping timer: its parts, in their order.
    void tick();
    void beatMetronome();
    void keepAboutWindowInFront();
    void tidyColourAndFontPanels();
    void watchLayout();                        // the switch box offers a layout the keyboard was not built for
    void showPasteState();                     // the paste commands follow the clipboard (not while busy)
    void watchAppearance();                    // a change of light and dark rebuilds
    // Activation brings the wall back behind the main window.
    void bringBackWall(Qt::ApplicationState state);

    // ---- the metronome's beat -----------------------------------------------------------------
    // The timing of a running metronome: its period, its ticks per beat; the
    // next tick beats.
    void beatWith(const MetronomeTiming &timing);
    // The metronome is off: the idle period of 0.5 s; the ticks per beat stay
    // and a switch back on beats at once.
    void beatOff();
    // The frequency of the settings as loaded: off keeps the ticks per beat,
    // a running frequency beats on the next tick.
    void beatAt(int frequency);
    // Counts a tick of a running metronome; true when it beats (the
    // indicator's cell then turns).
    bool countTick();
    // The indicator's cell: true for the cell tagged 1.
    bool metronomeSwitch() const { return metronomeSwitch_; }
    int32_t ticksPerBeat() const { return metronomeTakt_; }
    int32_t ticksCounted() const { return metronomeTaktSum_; }
    // Tests: the beat as it stands after `ticksCounted` ticks, with the indicator's cell.
    void setBeat(int32_t ticksPerBeat, int32_t ticksCounted, bool metronomeSwitch = true);

    // ---- the metronome's controls ---------------------------------------------------------------
    // The frequency field or the stepper changed to `frequency`: the other
    // follows, a new frequency (at least the lowest running one, or off) is
    // kept and the timer takes its period.
    void controlDidChange(int frequency);
    // The menu command: a running metronome goes off, a silent one on at the
    // lowest frequency.
    void setMetronomeOff();
    // The step-size pop-up: the stepper's increment.
    void tuneTheStepperIncrementValue();

    // ---- the clipboard watch --------------------------------------------------------------------
    // Whether the clipboard holds text, as its change signal last said (the
    // tick brings the paste commands in line with it).
    bool clipboardHasText() const { return clipboardHasText_; }
    void clipboardChanged(bool hasText)
    {
        clipboardHasText_ = hasText;
        wake();
    }

    // ---- the drawer drag ------------------------------------------------------------------------
    // A drag of the drawer's edge counts until the next tick.
    void drawerDragged()
    {
        drawerTouched_ = true;
        wake();
    }
    bool drawerTouched() const { return drawerTouched_; }
    void forgetDrawerDrag() { drawerTouched_ = false; }

signals:
    // What a tick asks of the rest of the program, in the tick's order.
    // The typing clock of the line being typed moves on and its field shows it.
    void clockRunRequested();
    // The level edited on the customisation keyboard goes into the level list.
    void editedLevelTakeRequested();
    // The toolbar's paste item follows the clipboard.
    void clipboardFollowRequested(bool hasText);
    // The appearance turned light or dark: the pointers and keys take its
    // colours, then the session is interrupted and the program rebuilt.
    void appearanceChanged();

private:
    // The main window, once the interface has made it (its sheets, its activation).
    MainWindow *mainWindow() const;
    // A tick of the timer `grid` (ticking at every period), after which the
    // timer may go to rest.
    void tickOnGrid(Timer *grid);
    // A beat of the resting timer `resting`: the ticks before it are counted.
    void restingBeat(Timer *resting);
    // The next tick on the grid, once a wake has replaced the resting timer
    // by the one-shot `shot`.
    void resumeTicking(Timer *shot);
    bool beating() const;   // the metronome runs and beats
    bool mayRest();
    void rest();
    void endRest();
    // The period the timer's driver keeps for `seconds`.
    static double keptPeriod(double seconds);

    // The settings as their changes hold them.
    const Settings &settings() const;

    QObject *owner_;
    const Parts parts_;
    QPointer<Timer> timer_;
    float interval_ = 0.5f;
    int32_t metronomeTakt_ = 3, metronomeTaktSum_ = 3;
    bool metronomeSwitch_ = true;
    bool clipboardHasText_ = false;
    bool drawerTouched_ = false;
    // The rest.
    std::function<bool()> restCheck_;
    bool resting_ = false;
    int rests_ = 0;
    double gridPeriod_ = 0.5;      // the period of the ticks the rest skips
    bool restsBetweenBeats_ = false;   // the rest wakes at the metronome's beats
    static constexpr int quietTicks = 120;   // without beats, the resting timer's period in ticks
    double lastTickAt_ = 0;        // when the last tick ran (TimerDriver::now())
    std::unique_ptr<QObject> wakeFilter_;
    QSocketNotifier *layoutNotices_ = nullptr;
    bool filterInstalled_ = false;
};

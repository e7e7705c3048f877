// The metronome settings: the frequency field and its stepper, the menu
// command that switches the metronome off and on, and the stepper's step
// size, handled by the housekeeping that beats it.  Every switch replaces the
// housekeeping timer with one of the new period, so that one timer ticks at a
// time.

#include "app/typing/Housekeeping.h"
#include "app/views/MainWindowView.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/settings/SettingsChanges.h"

#include "engine/Metronome.h"

namespace {

constexpr int lowestFrequence = 40;   // bpm; a running metronome beats at least this often

}

// ---- the frequency field and the stepper -----------------------------------------------------

void Housekeeping::controlDidChange(int frequency)
{
    // The field shows what the stepper holds.
    MainWindowView &main = *parts_.views.main;
    main.showMetronomeFrequency(frequency);

    // The stepper takes the focus, which ends an edit of the field.
    main.focusMetronomeStepper();

    // A frequency other than 0 switches the indicator and the menu item on.
    int16_t v = int16_t(main.metronomeFrequency());
    if (v != 0) {
        main.setMetronomeOn(true);
        main.checkCommand(MainWindowView::Command::Metronome, true);
    }

    // A new frequency: the timer takes its period.
    if (v != settings().metronomeFrequency) {
        stop();
        if (v == 0) {
            beatOff();
            parts_.settingsChanges.set(Setting::metronomeFrequency, 0);
            main.showMetronome(0, false);
            main.checkCommand(MainWindowView::Command::Metronome, false);
        } else {
            if (v < lowestFrequence) {
                v = lowestFrequence;
                main.showMetronome(v, true);
                main.checkCommand(MainWindowView::Command::Metronome, true);
            }
            beatWith(metronomeTiming(v));
        }
        parts_.settingsChanges.set(Setting::metronomeFrequency, v);
        start();
    }
}

// ---- the menu command ------------------------------------------------------------------------------

void Housekeeping::setMetronomeOff()
{
    stop();
    MainWindowView &main = *parts_.views.main;
    if (main.metronomeOn()) {
        // Running: off.
        parts_.settingsChanges.set(Setting::metronomeFrequency, 0);
        main.showMetronome(0, false);
        main.focusMetronomeStepper();
        main.checkCommand(MainWindowView::Command::Metronome, false);
    } else {
        // Silent: on at the lowest frequency, whatever ran before.
        main.showMetronome(lowestFrequence, true);
        main.checkCommand(MainWindowView::Command::Metronome, true);
        parts_.settingsChanges.set(Setting::metronomeFrequency, lowestFrequence);
    }
    // Either way the timer ticks as for the lowest frequency (0.5 s, three ticks a beat).
    beatWith(metronomeTiming(lowestFrequence));
    start();
}

// ---- the step size ---------------------------------------------------------------------------------

void Housekeeping::tuneTheStepperIncrementValue()
{
    // The stepper takes the step as the window shows the setting.
    parts_.settingsChanges.set(Setting::stepperIncrement, int16_t(parts_.views.preferences->selectedStepperIncrement()));
}

// The metronome settings: the frequency field and its stepper, the menu
// command that switches the metronome off and on, and the stepper's step
// size, handled by the housekeeping that beats it.  Every switch replaces the
// housekeeping timer with one of the new period, so that one timer ticks at a
// time.

#include "app/typing/Housekeeping.h"
#include "app/InterfaceControls.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "settings/Settings.h"

#include "engine/Metronome.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QSpinBox>

namespace {

constexpr int lowestFrequence = 40;   // bpm; a running metronome beats at least this often

int integerValueOf(QObject *control)
{
    if (auto *field = qobject_cast<QSpinBox *>(control))
        return field->value();
    if (auto *stepper = qobject_cast<Stepper *>(control))
        return stepper->value();
    return 0;
}

}

// ---- the frequency field and the stepper -----------------------------------------------------

void Housekeeping::controlDidChange(QObject *sender)
{
    // The field shows what the stepper holds.
    controls_.metronomeStepper->setValue(integerValueOf(sender));
    controls_.metronomeInput->setValue(controls_.metronomeStepper->value());

    // The stepper takes the focus, which ends an edit of the field.
    controls_.metronomeStepper->setFocus();

    // A frequency other than 0 switches the indicator and the menu item on.
    int16_t v = int16_t(controls_.metronomeStepper->value());
    if (v != 0) {
        Matrix::setEnabled(controls_.metronome, true);
        controls_.menuMetronomeOff->setChecked(true);
    }

    // A new frequency: the timer takes its period.
    if (v != settings_.metronomeFrequency) {
        stop();
        if (v == 0) {
            controls_.metronomeStepper->setValue(0);
            controls_.metronomeInput->setValue(0);
            beatOff();
            settings_.metronomeFrequency = 0;
            Matrix::setEnabled(controls_.metronome, false);
            controls_.menuMetronomeOff->setChecked(false);
        } else {
            if (v < lowestFrequence) {
                v = lowestFrequence;
                controls_.metronomeStepper->setValue(v);
                controls_.metronomeInput->setValue(v);
                Matrix::setEnabled(controls_.metronome, true);
                controls_.menuMetronomeOff->setChecked(true);
            }
            beatWith(metronomeTiming(v));
        }
        settings_.metronomeFrequency = v;
        start();
    }
}

// ---- the menu command ------------------------------------------------------------------------------

void Housekeeping::setMetronomeOff(QObject *)
{
    stop();
    if (Matrix::isEnabled(controls_.metronome)) {
        // Running: off.
        settings_.metronomeFrequency = 0;
        controls_.metronomeStepper->setValue(0);
        controls_.metronomeInput->setValue(0);
        controls_.metronomeStepper->setFocus();
        Matrix::setEnabled(controls_.metronome, false);
        controls_.menuMetronomeOff->setChecked(false);
    } else {
        // Silent: on at the lowest frequency, whatever ran before.
        controls_.metronomeStepper->setValue(lowestFrequence);
        controls_.metronomeInput->setValue(lowestFrequence);
        Matrix::setEnabled(controls_.metronome, true);
        controls_.menuMetronomeOff->setChecked(true);
        settings_.metronomeFrequency = lowestFrequence;
    }
    // Either way the timer ticks as for the lowest frequency (0.5 s, three ticks a beat).
    beatWith(metronomeTiming(lowestFrequence));
    start();
}

// ---- the step size ---------------------------------------------------------------------------------

void Housekeeping::tuneTheStepperIncrementValue(QObject *)
{
    settings_.stepperIncrement = int16_t(views_.preferences->selectedStepperIncrement());
    controls_.metronomeStepper->setIncrement(double(settings_.stepperIncrement));
}

// The metronome settings: the frequency field and its stepper, the menu
// command that switches the metronome off and on, and the stepper's step
// size.  Every switch replaces the housekeeping timer
// with one of the new period, so that one timer ticks at a time.

#include "app/Controller.h"
#include "app/typing/Housekeeping.h"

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

void Controller::startHousekeeping() { housekeeping().start(); }

// ---- the frequency field and the stepper -----------------------------------------------------

void Controller::controlDidChange(QObject *sender)
{
    // The field shows what the stepper holds.
    metronomeStepper->setValue(integerValueOf(sender));
    metronomeInput->setValue(metronomeStepper->value());

    // The stepper takes the focus, which ends an edit of the field.
    metronomeStepper->setFocus();

    // A frequency other than 0 switches the indicator and the menu item on.
    int16_t v = int16_t(metronomeStepper->value());
    if (v != 0) {
        Matrix::setEnabled(metronome, true);
        menuMetronomeOff->setChecked(true);
    }

    // A new frequency: the timer takes its period.
    if (v != settings().metronomeFrequency) {
        housekeeping().stop();
        if (v == 0) {
            metronomeStepper->setValue(0);
            metronomeInput->setValue(0);
            housekeeping().beatOff();
            settings().metronomeFrequency = 0;
            Matrix::setEnabled(metronome, false);
            menuMetronomeOff->setChecked(false);
        } else {
            if (v < lowestFrequence) {
                v = lowestFrequence;
                metronomeStepper->setValue(v);
                metronomeInput->setValue(v);
                Matrix::setEnabled(metronome, true);
                menuMetronomeOff->setChecked(true);
            }
            housekeeping().beatWith(metronomeTiming(v));
        }
        settings().metronomeFrequency = v;
        startHousekeeping();
    }
}

// ---- the menu command ------------------------------------------------------------------------------

void Controller::setMetronomeOff(QObject *)
{
    housekeeping().stop();
    if (Matrix::isEnabled(metronome)) {
        // Running: off.
        settings().metronomeFrequency = 0;
        metronomeStepper->setValue(0);
        metronomeInput->setValue(0);
        metronomeStepper->setFocus();
        Matrix::setEnabled(metronome, false);
        menuMetronomeOff->setChecked(false);
    } else {
        // Silent: on at the lowest frequency, whatever ran before.
        metronomeStepper->setValue(lowestFrequence);
        metronomeInput->setValue(lowestFrequence);
        Matrix::setEnabled(metronome, true);
        menuMetronomeOff->setChecked(true);
        settings().metronomeFrequency = lowestFrequence;
    }
    // Either way the timer ticks as for the lowest frequency (0.5 s, three ticks a beat).
    housekeeping().beatWith(metronomeTiming(lowestFrequence));
    startHousekeeping();
}

// ---- the step size ---------------------------------------------------------------------------------

void Controller::tuneTheStepperIncrementValue(QObject *)
{
    settings().stepperIncrement = int16_t(PopUp::selectedTag(popStepperIncrement));
    metronomeStepper->setIncrement(double(settings().stepperIncrement));
}

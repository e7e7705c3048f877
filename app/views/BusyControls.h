#pragma once
// The controls that a change of the busy state covers.  The working controls
// are the level and priority pop-ups, the drawer, edit and switch buttons and
// the metronome's field and stepper.  Where no new start may come from the
// source text, its apply button rests with them; customise mode keeps the
// drawer button resting when the busy state ends (the drawer holds the
// customisation keyboard).
enum class BusyControls { Working, WorkingAndApplyButton, WorkingButDrawerButton };

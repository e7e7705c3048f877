#pragma once
// The events that play a sound: each has a slot whose pop-up in the
// preferences names its sound, and the settings keep one choice and one
// custom file per slot, in this order.

#include <cstddef>

enum class SoundSlot {
    Metronome,   // a metronome beat
    Smile,       // the drawer moves
    Begin,       // a line or a text begins
    End,         // a line or a text ends; a question is answered
    Right,       // a right keystroke
    Wrong,       // a wrong keystroke; a refusal
    On,          // a panel, sheet or mode opens
    Off,         // it closes
};

inline constexpr int soundSlotCount = int(SoundSlot::Off) + 1;

// Every slot, in the order of the settings.
inline constexpr SoundSlot soundSlots[soundSlotCount] = {SoundSlot::Metronome, SoundSlot::Smile, SoundSlot::Begin,
                                                         SoundSlot::End,       SoundSlot::Right, SoundSlot::Wrong,
                                                         SoundSlot::On,        SoundSlot::Off};

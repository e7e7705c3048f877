#pragma once
// The metronome's timing: how often the housekeeping timer ticks and how many
// ticks make one beat, for a frequency in beats per minute (0 = off).

#include <cstdint>

struct MetronomeTiming {
    int16_t ticksPerBeat = 3;   // metronomeTakt
    float period = 0.5f;        // housekeepingInterval, seconds
};

// 0 gives the idle period 0.5 s (ticks per beat unchanged); below 60 bpm a
// beat takes 3 ticks, below 120 bpm 2, from 120 on 1.
MetronomeTiming metronomeTiming(int frequency, int16_t currentTicksPerBeat = 3);

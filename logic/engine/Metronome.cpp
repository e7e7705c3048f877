#include "engine/Metronome.h"

MetronomeTiming metronomeTiming(int frequency, int16_t currentTicksPerBeat)
{
    if (frequency <= 0)
        return {currentTicksPerBeat, 0.5f};
    const int16_t ticks = frequency < 60 ? 3 : frequency < 120 ? 2 : 1;
    return {ticks, float(60.0 / (double(frequency) * ticks))};
}

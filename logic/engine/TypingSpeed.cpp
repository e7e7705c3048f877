#include "engine/TypingSpeed.h"

#include <algorithm>
#include <cmath>

namespace TypingSpeed {

int32_t charactersPerMinute(int32_t timedCharacters, double seconds)
{
    if (!(seconds > 0))
        return 0;
    return int32_t(std::trunc(60.0 * double(timedCharacters) / seconds));
}

int32_t accuracyPercent(int32_t typed, int32_t wrong)
{
    if (typed <= 0)
        return 0;
    return int32_t(int64_t(typed - wrong) * 100 / typed);
}

int32_t effectiveSpeed(int32_t speed, int32_t typed, int32_t wrong)
{
    if (typed <= 0)
        return 0;
    return int32_t(int64_t(speed) * (typed - wrong) / typed);
}

int32_t lineSpeed(int32_t lineCharacters, double seconds)
{
    if (!(seconds > 0))
        return 0;
    const double value = std::trunc(60.0 * double(lineCharacters - 1) / seconds);
    if (value > speedCap)
        return speedCap;
    if (value < 0)
        return 0;
    return int32_t(value);
}

MinutesSeconds minutesSeconds(float clock)
{
    MinutesSeconds m;
    m.mins = int32_t(std::trunc(clock / 60.0f));
    m.secs = int32_t(std::trunc(clock - float(60 * m.mins)));
    return m;
}

Summary summary(int32_t characters, int32_t mistakes, int32_t timedCharacters, float clock)
{
    Summary s;
    s.accuracy = accuracyPercent(characters, mistakes);
    s.duration = minutesSeconds(clock);
    s.averageSpeed = std::min(charactersPerMinute(timedCharacters, double(clock)), speedCap);
    s.averageWords = wordsPerMinute(s.averageSpeed);
    s.effectiveSpeed = effectiveSpeed(s.averageSpeed, characters, mistakes);
    s.effectiveWords = wordsPerMinute(s.effectiveSpeed);
    return s;
}

}

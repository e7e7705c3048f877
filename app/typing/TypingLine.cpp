#include "app/typing/TypingLine.h"

#include <utility>

void TypingLine::setClock(const TypingSpeed::MinutesSeconds &duration)
{
    clock_.mins = int16_t(duration.mins);
    clock_.secs = int16_t(duration.secs);
}

void TypingLine::blinkStarted(const QList<int> &disabled, bool terminatorMarkers, Timer *timer)
{
    blinkDisabled_ = disabled;
    blinkTerminatorMarkers_ = terminatorMarkers;
    wrongKeyBlinker_ = timer;
}

void TypingLine::stopBlinkTimer()
{
    if (wrongKeyBlinker_)
        wrongKeyBlinker_->invalidate();
}

QList<int> TypingLine::endBlink()
{
    if (wrongKeyBlinker_ && wrongKeyBlinker_->isValid())
        wrongKeyBlinker_->invalidate();
    wrongKeyBlinker_ = nullptr;
    return std::exchange(blinkDisabled_, {});
}

void TypingLine::takePointerRestHeights(float lower, float upper)
{
    bottop_ = lower;
    botbot_ = lower + 2;
    topbot_ = upper;
    toptop_ = upper - 2;
}

#pragma once
// The exercise counters (the lines finished since the last exercise summary
// block) and the session counters (the whole run), 32-bit wide so that hours
// of typing cannot wrap them; stored files keep their own formats.

#include <cstdint>

#include "engine/TypingSpeed.h"

struct ExerciseCounters {
    // ---- exercise counters -----------------------------------------------------
    int32_t characterSum = 0;        // characters typed (dead-key strokes not counted)
    int32_t characterSpeedSum = 0;   // timed characters: a line's characters less one
    int32_t brownSum = 0;            // mistakes
    int32_t brownString = 0;         // mistakes in the current line
    int32_t mistakeSum = 0;          // wrong keystrokes in a row
    float clockSum = 0;              // typing time, seconds
    bool statistics = false;         // lines finished since the last summary block

    // clockSum when the shown line started: abandoning the line sets clockSum
    // back to it.  A fold sets it to 0 with clockSum.
    float clockSumAtLineStart = 0;

    // ---- the last finished line and the run ------------------------------------------
    int32_t speed = 0;               // the last line's speed, characters per minute, 0..999
    int32_t stringNum = 0;           // lines finished in this run

    // ---- session counters -------------------------------------------------------
    int32_t characterSumTot = 0, characterSpeedSumTot = 0, brownSumTot = 0;
    float clockSumTot = 0;

    // The figures of the exercise summary block, from the exercise counters.
    TypingSpeed::Summary exerciseSummary() const
    {
        return TypingSpeed::summary(characterSum, brownSum, characterSpeedSum, clockSum);
    }
    // The figures of the session summary, from the session counters.
    TypingSpeed::Summary sessionSummary() const
    {
        return TypingSpeed::summary(characterSumTot, brownSumTot, characterSpeedSumTot, clockSumTot);
    }

    // The fold after an exercise summary block: the exercise counters are added
    // into the session counters and reset (brownString too when asked), and
    // `statistics` is cleared.
    void fold(bool resetBrownString);
    // The session close at quit: the exercise counters are added into the
    // session counters once more, nothing is reset.
    void addIntoSessionTotals();
};

#pragma once
// Speed, accuracy and duration figures of typed lines and of stretches of
// lines.  Every result is an integer truncated toward zero, the
// multiplication made before the division; a division by a character count
// or a time that is not positive gives 0.

#include <cstdint>

namespace TypingSpeed {

// The highest speed shown, of a line as of a stretch of lines: a few
// characters typed within a moment would otherwise show absurd figures.
inline constexpr int32_t speedCap = 999;

// Characters per minute: 60 × timedCharacters / seconds (double precision),
// 0 when seconds is not above 0.
int32_t charactersPerMinute(int32_t timedCharacters, double seconds);
// Words per minute: characters per minute / 5.
constexpr int32_t wordsPerMinute(int32_t charactersPerMinute) { return charactersPerMinute / 5; }
// Accuracy in percent: (typed − wrong) × 100 / typed, 0 when typed is not above 0.
int32_t accuracyPercent(int32_t typed, int32_t wrong);
// Effective speed: speed × (typed − wrong) / typed, 0 when typed is not above 0.
int32_t effectiveSpeed(int32_t speed, int32_t typed, int32_t wrong);

// The speed of one finished line of `lineCharacters` characters typed in
// `seconds` (from its first keystroke to its last): the line's timed
// characters are its characters less one; the result lies in 0..999.
int32_t lineSpeed(int32_t lineCharacters, double seconds);

// Whole minutes of a clock value and the whole seconds beyond them, as the
// clock field and the summaries show them (single precision, truncated).
struct MinutesSeconds {
    int32_t mins = 0;
    int32_t secs = 0;
    bool operator==(const MinutesSeconds &) const = default;
};
MinutesSeconds minutesSeconds(float clock);

// The figures of an exercise summary block (or of the session summary, from
// the session totals); the average speed is capped at 999 as a line's is, and
// the effective speed, a share of it, with it.
struct Summary {
    int32_t accuracy = 0;        // percent
    MinutesSeconds duration;
    int32_t averageSpeed = 0;    // characters per minute
    int32_t averageWords = 0;    // words per minute
    int32_t effectiveSpeed = 0;  // characters per minute
    int32_t effectiveWords = 0;  // words per minute
    bool operator==(const Summary &) const = default;
};
Summary summary(int32_t characters, int32_t mistakes, int32_t timedCharacters, float clock);

}

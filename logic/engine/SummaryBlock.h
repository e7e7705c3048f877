#pragma once
// The statistics paragraphs of the session log: the exercise summary block
// that closes every stretch of typed lines, and the three piece styles that
// the session log's statistics texts are made of (also used by the session
// summary at quit and by the retrospective table).
//
// The session record appends the block to `report` while the report is on and a
// line was finished since the last block (`createReport` and `statistics`),
// takes the returned duration into `mins` and `secs`, and then folds the
// counters (ExerciseCounters::fold) — except at quit, where the session close
// folds once itself.

#include "engine/ExerciseCounters.h"
#include "engine/TypingSpeed.h"
#include "text/StyledText.h"

namespace SummaryBlock {

// Label: a localised interface text, appended without attributes.
TextStyle labelStyle();
// Value: a formatted number on grey (white 0.5) in white, no font.
TextStyle valueStyle();

void appendLabel(StyledText &log, const char *english);
void appendValue(StyledText &log, const QString &text);
// "\n \n" without attributes; its blank then takes the monospace font at 1.0.
void appendSpacerLine(StyledText &log);

enum class Variant {
    Standard,
    // The keystroke judge's block at the end of an imported text: the line
    // break after the mistakes belongs to their value piece.
    EndOfText,
};

// Appends the exercise summary block for the exercise counters as they stand
// (characterSum, brownSum, characterSpeedSum, clockSum); returns the whole
// minutes and remaining seconds of clockSum (for `mins` and `secs`).
// The figures of a summary (characters, accuracy, duration, the two speeds),
// shared by the exercise and the session summaries.
void appendFigures(StyledText &log, int32_t typed, int32_t wrong, const TypingSpeed::Summary &figures,
                   Variant variant = Variant::Standard);

TypingSpeed::MinutesSeconds appendExerciseSummary(StyledText &log, const ExerciseCounters &counters,
                                                  Variant variant = Variant::Standard);

}

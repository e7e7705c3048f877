#pragma once
// The session close at quit: the session log's last blocks.  While lines were
// finished since the last exercise summary block (`statistics`) their block
// comes first (without the fold); then "Session terminated", the date and
// time of the quit, the heading, the one fold of the exercise counters into
// the session counters (nothing reset) and the session summary block of the
// whole run, which ends without a line break.
//
// The session record mirrors the counters afterwards, keeps the duration in
// `mins` and `secs`, and hands the average speed to the history update.

#include <QDateTime>

#include "engine/ExerciseCounters.h"
#include "engine/TypingSpeed.h"
#include "text/StyledText.h"

namespace SessionClose {

// Appends the session summary block of the session counters; returns its figures.
TypingSpeed::Summary appendSessionSummary(StyledText &log, const ExerciseCounters &counters);

// The whole session close; `now` is the local time of the quit.  Returns the
// session figures (duration and average speed among them).
TypingSpeed::Summary close(StyledText &log, ExerciseCounters &counters, const QDateTime &now);

}

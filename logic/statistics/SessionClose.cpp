#include "statistics/SessionClose.h"

#include "engine/SummaryBlock.h"

namespace SessionClose {

using SummaryBlock::appendLabel;

TypingSpeed::Summary appendSessionSummary(StyledText &log, const ExerciseCounters &counters)
{
    const TypingSpeed::Summary figures = counters.sessionSummary();
    SummaryBlock::appendFigures(log, counters.characterSumTot, counters.brownSumTot, figures);
    return figures;
}

TypingSpeed::Summary close(StyledText &log, ExerciseCounters &counters, const QDateTime &now)
{
    // The pending stretch: its block, but not the fold that follows it elsewhere.
    if (counters.statistics)
        SummaryBlock::appendExerciseSummary(log, counters);
    appendLabel(log, "Session terminated");
    log.append(QStringLiteral("\n%1\n").arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm"))), TextStyle{});
    appendLabel(log, "\n***** Statistics Summary *****\n");
    counters.addIntoSessionTotals();
    return appendSessionSummary(log, counters);
}

}

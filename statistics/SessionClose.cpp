#include "statistics/SessionClose.h"

#include "engine/SummaryBlock.h"
#include "platform/Localization.h"

namespace SessionClose {

using SummaryBlock::appendLabel;
using SummaryBlock::appendSpacerLine;
using SummaryBlock::appendValue;

TypingSpeed::Summary appendSessionSummary(StyledText &log, const ExerciseCounters &counters)
{
    const TypingSpeed::Summary figures = counters.sessionSummary();

    appendLabel(log, "\nCharacters typed, total: ");
    appendValue(log, QStringLiteral(" %1 ").arg(counters.characterSumTot));
    appendLabel(log, " , wrongly: ");
    appendValue(log, QStringLiteral(" %1 ").arg(counters.brownSumTot));
    appendLabel(log, "\nAccuracy: ");
    appendValue(log, QStringLiteral(" %1 % ").arg(figures.accuracy));
    appendSpacerLine(log);

    appendLabel(log, "Typing duration: ");
    appendValue(log, QStringLiteral(" %1 %2 %3 %4 ")
                         .arg(QString::number(figures.duration.mins), localized("min"),
                              QString::number(figures.duration.secs), localized("sec")));
    appendSpacerLine(log);

    appendLabel(log, "Average speed: ");
    appendValue(log, QStringLiteral(" %1 ").arg(figures.averageSpeed));
    appendLabel(log, " characters per minute /  ");
    appendValue(log, QStringLiteral(" %1 ").arg(figures.averageWords));
    appendLabel(log, " words per minute");
    appendSpacerLine(log);

    appendLabel(log, "Effective speed: ");
    appendValue(log, QStringLiteral(" %1 ").arg(figures.effectiveSpeed));
    appendLabel(log, " characters per minute /  ");
    appendValue(log, QStringLiteral(" %1 ").arg(figures.effectiveWords));
    appendLabel(log, " words per minute");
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

#include "engine/SummaryBlock.h"

#include "text/Localization.h"
#include "text/Values.h"

namespace SummaryBlock {

TextStyle labelStyle() { return TextStyle{}; }

TextStyle valueStyle()
{
    TextStyle s;
    s.background = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
    s.foreground = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 1.0f);
    return s;
}

void appendLabel(StyledText &log, const char *english) { log.append(localized(english), labelStyle()); }

void appendValue(StyledText &log, const QString &text) { log.append(text, valueStyle()); }

void appendSpacerLine(StyledText &log)
{
    log.append(QStringLiteral("\n \n"), TextStyle{});
    TextStyle blank;
    blank.font = FontValue{Fonts::monospace, 1.0};
    log.setStyle(log.length() - 2, 1, blank);
}

void appendFigures(StyledText &log, int32_t typed, int32_t wrong, const TypingSpeed::Summary &figures, Variant variant)
{
    const bool endOfText = variant == Variant::EndOfText;

    appendLabel(log, "\nCharacters typed, total: ");
    appendValue(log, QStringLiteral(" %1 ").arg(typed));
    appendLabel(log, " , wrongly: ");
    appendValue(log, (endOfText ? QStringLiteral(" %1 \n") : QStringLiteral(" %1 ")).arg(wrong));
    appendLabel(log, endOfText ? "Accuracy: " : "\nAccuracy: ");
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
}

TypingSpeed::MinutesSeconds appendExerciseSummary(StyledText &log, const ExerciseCounters &counters, Variant variant)
{
    const TypingSpeed::Summary figures = counters.exerciseSummary();
    appendFigures(log, counters.characterSum, counters.brownSum, figures, variant);
    log.append(QStringLiteral("\n\n"), TextStyle{});
    return figures.duration;
}

}

#include "statistics/RetrospectiveTable.h"

#include "engine/SummaryBlock.h"
#include "text/Localization.h"
#include "text/Values.h"
#include "statistics/HistoryArithmetic.h"

namespace RetrospectiveTable {

namespace {

using HistoryArithmetic::read;

const char *const heading[] = {
    "***** Statistics Summary in Retrospective *****\n",
    "(10 minutes or longer sessions only)\n\n",
    "A - session number\n",
    "B - session started at (date and time)\n",
    "C - session terminated at (time)\n",
    "D - typing duration (minutes)\n",
    "E - average typing speed (CPM)\n",
    "F - average typing speed (WPM)\n",
    "G - quantity of typed characters\n",
    "H - accuracy (%)\n\n",
};

TextStyle monospace(double size)
{
    TextStyle s;
    s.font = FontValue{Fonts::monospace, size};
    return s;
}

}

QString columnHeader()
{
    return QStringLiteral("   A                  B       C     D     E     F       G     H\n");
}

QList<int> narrowBlanks() { return {5, 24, 32, 38, 44, 50, 58}; }

namespace {

// `n` right-aligned in `width` characters (wider when it needs more), as
// printf's "%<width>d" gives it, between `before` and `after`.
QString padded(int32_t n, int width, QLatin1StringView before, QLatin1StringView after)
{
    return before + QString::number(n).rightJustified(width) + after;
}

}

QStringList cells(const StatisticsHistory::Entry &e, int32_t number)
{
    const int32_t speed = read(e.averageSpeed);
    const QLatin1StringView none, blank(" ");
    return {
        padded(number, 4, none, blank),
        e.sessionStarted,
        e.sessionTerminated,
        padded(read(e.typingDuration), 4, none, blank),
        padded(speed, 4, none, blank),
        padded(HistoryArithmetic::wordsPerMinute(speed), 4, none, blank),
        padded(read(e.charactersTyped), 6, none, blank),
        padded(HistoryArithmetic::accuracy(read(e.charactersTyped), read(e.wronglyTyped)), 3, blank, blank),
    };
}

void appendHeading(StyledText &text)
{
    for (const char *line : heading)
        text.append(localized(line), TextStyle{});

    const int headerStart = text.length();
    text.append(columnHeader(), monospace(12));
    for (int blank : narrowBlanks())
        text.setStyle(headerStart + blank, 1, monospace(2));
}

void appendRow(StyledText &text, const StatisticsHistory &history, int32_t index)
{
    // The rows numbered 1, 3, 5, ... on grey, the others on light grey; the
    // text colours swap every ten rows: band 0 (rows 1 to 10, 21 to 30, ...)
    // has A, C, E and G black and B, D, F and H white, band 1 the other way round.
    const bool shaded = index % 2 == 0;
    const bool band = (index / 10) % 2 == 1;
    static const TextStyle separator = monospace(2);
    TextStyle cell = monospace(12);
    cell.background = shaded ? Colors::gray() : Colors::lightGray();
    const QColor black = Colors::black(), white = Colors::white();
    const QStringList row = cells(history.entry(index), index + 1);
    for (int column = 0; column < row.size(); ++column) {
        cell.foreground = ((column % 2 == 0) != band) ? black : white;
        text.append(row[column], cell);
        if (column + 1 < row.size())
            text.append(QStringLiteral(" "), separator);
    }
    SummaryBlock::appendSpacerLine(text);
}

std::function<bool(StyledText &piece)> pieces(const StatisticsHistory &history)
{
    return [&history, next = -1](StyledText &piece) mutable {
        if (next >= history.sessionCount())
            return false;
        if (next < 0)
            appendHeading(piece);
        else
            appendRow(piece, history, next);
        ++next;
        return true;
    };
}

void append(StyledText &text, const StatisticsHistory &history)
{
    appendHeading(text);
    const int rows = history.sessionCount();
    for (int32_t i = 0; i < rows; ++i)
        appendRow(text, history, i);
}

}

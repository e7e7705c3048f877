#include "statistics/SpeedGraph.h"

#include "text/Localization.h"
#include "text/Values.h"
#include "statistics/HistoryArithmetic.h"

#include <algorithm>

namespace SpeedGraph {

namespace {

using HistoryArithmetic::read;

// The working values are 64-bit, so that a speed far above the base makes a
// bar of the full height instead of wrapping around; a history holding
// numbers beyond any session's still wraps around rather than overflowing.
qint64 plus(qint64 a, qint64 b) { return qint64(quint64(a) + quint64(b)); }
qint64 minus(qint64 a, qint64 b) { return qint64(quint64(a) - quint64(b)); }
qint64 times(qint64 a, qint64 b) { return qint64(quint64(a) * quint64(b)); }
qint64 divided(qint64 a, qint64 b) { return b == -1 ? minus(0, a) : a / b; }

// Two points of height per character per minute above the base.
constexpr qint64 pointsPerSpeed = 2;
constexpr qint64 baseMargin = 150;   // the base lies three grid lines below the mean's
constexpr qint64 gridSpeed = 50;     // characters per minute between two horizontal lines
constexpr qint64 lastColumn = 420;   // x of the last vertical grid line

QList<int32_t> minutes(const StatisticsHistory &history)
{
    QList<int32_t> out;
    const int n = history.sessionCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(read(history.entry(i).typingDuration));
    return out;
}

FontValue labelFont() { return FontValue{Fonts::monospace, 12}; }

}

QList<int32_t> speeds(const StatisticsHistory &history, Measure measure)
{
    QList<int32_t> out;
    const int n = history.sessionCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const StatisticsHistory::Entry e = history.entry(i);
        const int32_t average = read(e.averageSpeed);
        out.append(measure == Measure::AverageSpeed
                       ? average
                       : HistoryArithmetic::effectiveSpeed(average, read(e.charactersTyped), read(e.wronglyTyped)));
    }
    return out;
}

Scale scale(const QList<int32_t> &minutes, const QList<int32_t> &speeds)
{
    qint64 total = 0, weighted = 0;
    const qsizetype n = std::min(minutes.size(), speeds.size());
    for (qsizetype i = 0; i < n; ++i) {
        total = plus(total, minutes[i]);
        if (total > window) {
            // Only the session's minutes inside the window count.
            weighted = plus(weighted, times(speeds[i], minus(minutes[i], minus(total, window))));
            total = window;
            break;
        }
        weighted = plus(weighted, times(speeds[i], minutes[i]));
    }
    Scale s;
    s.mean = total == 0 ? 0 : divided(weighted, total);
    s.base = minus(times(s.mean / gridSpeed, gridSpeed), baseMargin);
    return s;
}

DrawList draw(const StatisticsHistory &history, Measure measure)
{
    const QList<int32_t> td = minutes(history);
    const QList<int32_t> speed = speeds(history, measure);
    const qint64 base = scale(td, speed).base;
    DrawList list;

    // Bars, newest first; the session that crosses the window's far end ends
    // under the last vertical grid line.
    qint64 x = 0, total = 0;
    bool grey = true;
    int visited = 0;
    for (int i = 0; i < td.size(); ++i) {
        ++visited;
        const qint64 left = x;
        total = plus(total, td[i]);
        const bool crosses = total > window;
        qint64 barWidth = td[i];
        if (crosses)
            barWidth = minus(lastColumn, x);
        else
            x = plus(x, td[i]);
        const qint64 h = times(minus(speed[i], base), pointsPerSpeed);
        const qint64 barHeight = h >= qint64(height) ? qint64(height) : h;
        const QColor colour = grey ? Colors::gray() : Colors::lightGray();
        grey = !grey;
        if (barHeight > 0)
            list.append(FilledRectangle{QRectF(double(left), 0, double(barWidth), double(barHeight)), colour});
        if (crosses)
            break;
    }

    // The grid: 50 characters per minute (100 points) and one hour (60 points) apart.
    const QColor grid = Colors::darkGray();
    for (int k = 0; k <= 6; ++k)
        list.append(FilledRectangle{QRectF(0, 100 * k, width, 1), grid});
    for (int k = 0; k <= 7; ++k)
        list.append(FilledRectangle{QRectF(60 * k, 0, 1, height), grid});

    // The scale: characters per minute just above each horizontal line, words
    // per minute just below it, the hours in the top row of each hour column.
    for (int k = 1; k <= 5; ++k) {
        const qint64 cpm = plus(base, gridSpeed * k);
        const qint64 wpm = plus(base / 5, 10 * k);
        list.append(TextLabel{QString::asprintf("%3lld CPM", static_cast<long long>(cpm)), labelFont(),
                              QPointF(365, 100 * k + 5), grid});
        list.append(TextLabel{QString::asprintf("%3lld WPM", static_cast<long long>(wpm)), labelFont(),
                              QPointF(365, 100 * k - 13), grid});
    }
    for (int k = 1; k <= 7; ++k)
        list.append(TextLabel{QString::asprintf("%3i hrs", k), labelFont(), QPointF(60 * k - 55, 587), grid});

    // The last digit of each shown session's number under its bar, on two
    // rows; white for the sessions 1 to 10, black for 11 to 20, and so on.
    double digitLeft = 0;
    bool white = false;
    for (int j = 1; j <= visited; ++j) {
        if ((j - 1) % 10 == 0)
            white = !white;
        list.append(TextLabel{QString::number(j % 10), labelFont(), QPointF(digitLeft + 1.5, j % 2 ? 5 : 22),
                              white ? Colors::white() : Colors::black()});
        digitLeft += td[j - 1];
    }
    return list;
}

QString imageFileName(Measure measure)
{
    return measure == Measure::AverageSpeed ? QStringLiteral("graph.tiff") : QStringLiteral("graph2.tiff");
}

int reportNumber(Measure measure) { return measure == Measure::AverageSpeed ? 3 : 4; }

void appendPage(StyledText &text, Measure measure, const QImage &image)
{
    const char *caption = measure == Measure::AverageSpeed
                              ? "***** Average Typing Speed Progress in Retrospective *****\n\n"
                              : "***** Effective Typing Speed Progress in Retrospective *****\n\n";
    text.append(QChar(u'\f') + localized(caption), TextStyle{});
    text.appendImage(image, size());
    text.append(localized("\nnow"), TextStyle{});
    const QChar arrow(u'\u2B05');   // leftwards black arrow
    text.append(QStringLiteral(" %1 %1 %1 ").arg(arrow), TextStyle{});
    text.append(localized("earlier"), TextStyle{});
    text.append(localized(" (last 7 typing hours only)"), TextStyle{});
}

}

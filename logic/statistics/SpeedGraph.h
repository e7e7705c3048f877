#pragma once
// The two speed progress graphs: bar graphs of the typing speed of the
// newest 421 typing minutes of the statistics history, one point of width
// per typing minute with the newest session at the left edge, two points of
// height per character per minute above a base speed, over a grid of hours
// and of 50 characters per minute.  The average-speed graph shows each
// session's average speed, the effective-speed graph that speed scaled by the
// share of correctly typed characters.
//
// The graph is a draw list (bars, grid, scale labels, session digits) on a
// transparent image of 421 x 601 points; the page that carries it is a short
// styled text: a caption on a new page, the image, and a line telling which
// way time runs.

#include "text/DrawList.h"
#include "text/StyledText.h"
#include "statistics/StatisticsHistory.h"

#include <QImage>
#include <QSizeF>

namespace SpeedGraph {

enum class Measure { AverageSpeed, EffectiveSpeed };

// The image's size in points.
inline constexpr double width = 421;
inline constexpr double height = 601;
inline QSizeF size() { return {width, height}; }
// The newest typing minutes the graph shows.
inline constexpr int32_t window = 421;

// The speed of every session, newest first (counted by "SessionStarted").
QList<int32_t> speeds(const StatisticsHistory &history, Measure measure);

// The minute-weighted mean speed of the newest 421 typing minutes, and the
// base speed at the graph's bottom edge: the mean rounded down to a multiple
// of 50, less 150.  With no minutes at all the mean is 0.
struct Scale {
    qint64 mean = 0;
    qint64 base = -150;
    bool operator==(const Scale &) const = default;
};
Scale scale(const QList<int32_t> &minutes, const QList<int32_t> &speeds);

// The picture of the graph of `history`.
DrawList draw(const StatisticsHistory &history, Measure measure);

// The image file and the report file of each graph.
QString imageFileName(Measure measure);   // "graph.tiff", "graph2.tiff"
int reportNumber(Measure measure);        // 3, 4

// Appends the graph's page to `text`: a form feed and the caption, the image
// at 421 x 601 points, then "now", three leftward arrows, "earlier" and the
// note on the seven typing hours.
void appendPage(StyledText &text, Measure measure, const QImage &image);

}

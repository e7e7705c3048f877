// The cost of the report pages made from a long statistics history at quit:
// the retrospective table of 10,000 sessions built and printed, and a speed
// graph of 10,000 sessions without typing minutes (every one of them visited
// and labelled) drawn.  ROWS=<n> sets the table's number of sessions.  The
// last line is "table_ms=<milliseconds printing the table>".

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "Workload.h"

#include "text/DrawingSurface.h"
#include "platform/PdfPrinter.h"
#include "statistics/RetrospectiveTable.h"
#include "statistics/SpeedGraph.h"

namespace {

StatisticsHistory longHistory(int sessions, qint64 minutes)
{
    StatisticsHistory h;
    StatisticsHistory::Entry e;
    e.sessionStarted = QStringLiteral(" 2024-03-07 09:05 ");
    e.sessionTerminated = QStringLiteral(" 10:15 ");
    e.typingDuration = minutes;
    e.charactersTyped = 3000;
    e.wronglyTyped = 45;
    e.averageSpeed = 213;
    for (int n = 0; n < sessions; ++n)
        h.prepend(e);
    return h;
}

double millis(const QElapsedTimer &clock) { return double(clock.nsecsElapsed()) / 1e6; }

}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;

    const int rows = qEnvironmentVariableIsSet("ROWS") ? qEnvironmentVariableIntValue("ROWS") : Workload::size(10000, 30);
    const StatisticsHistory table = longHistory(rows, 10);
    QElapsedTimer clock;
    clock.start();
    StyledText text;
    RetrospectiveTable::append(text, table);
    const double buildMs = millis(clock);
    clock.restart();
    const PdfPrinter::Result whole = PdfPrinter::print(text, {}, dir.filePath(QStringLiteral("whole table")));
    const double wholeMs = millis(clock);
    // As the quit prints it: a row at a time.
    clock.restart();
    const PdfPrinter::Result printed =
        PdfPrinter::printPieces(RetrospectiveTable::pieces(table), dir.filePath(QStringLiteral("report 2")));
    const double printMs = millis(clock);

    const StatisticsHistory graph = longHistory(Workload::size(10000, 30), 0);
    clock.restart();
    DrawingSurface surface(SpeedGraph::size());
    surface.draw(SpeedGraph::draw(graph, SpeedGraph::Measure::AverageSpeed));
    const double graphMs = millis(clock);

    std::printf("table_build_ms=%.1f whole_table_ms=%.1f pages=%d graph_ms=%.1f\n", buildMs, wholeMs,
                printed.manifest.pageCount(), graphMs);
    std::printf("table_ms=%.1f\n", printMs);
    return printed.printed && whole.printed && printed.manifest == whole.manifest ? 0 : 1;
}

// The run-log steps of the quit-time sequence.  Each is run in its place by
// runLogSteps() while the report switch is on.

#include "app/record/SessionRecord.h"

#include "app/Controller.h"
#include "app/FileNotices.h"

#include "engine/TypingEngine.h"
#include "text/DrawingSurface.h"
#include "platform/ImageFile.h"
#include "text/Localization.h"
#include "platform/HistoryFile.h"
#include "platform/Paths.h"
#include "statistics/KeyboardImage.h"
#include "statistics/RetrospectiveTable.h"
#include "statistics/SessionClose.h"
#include "statistics/SpeedGraph.h"
#include "statistics/StatisticsHistory.h"

#include <QDebug>
#include <QDir>

void SessionRecord::runLogSteps(bool withHistoryUpdate)
{
    removeReportFiles();
    const int sessionAverageSpeed = closeSession();
    if (withHistoryUpdate)
        updateHistory(sessionAverageSpeed);
    printSessionLog();
    printRetrospectiveTable();
    printAverageSpeedGraph();
    printEffectiveSpeedGraph();
    const int keyboardImageCount = printKeyboardImages();
    assembleRunLog(keyboardImageCount);
}

// The summary of the lines since the last summary block (while `statistics`
// is set), "Session terminated" and the session summary block; returns the
// session average speed in characters per minute.
int SessionRecord::closeSession()
{
    ExerciseCounters &k = controller_.engine().editCounters();
    const TypingSpeed::Summary session = SessionClose::close(report_, k, currentDate_());
    controller_.typingLine().setClock(session.duration);
    return session.averageSpeed;
}

// The session joins the statistics history when it lasted ten typing minutes
// or more, and the history file is written (also when nothing was added).
void SessionRecord::updateHistory(int sessionAverageSpeed)
{
    HistoryFile::Load stored = HistoryFile::load(statAccuFileName_);
    // The stored sessions (six arrays, empty when there were none) with this
    // session in front; a long history is not copied.
    StatisticsHistory history = std::move(stored.history);
    const ExerciseCounters &k = controller_.engine().counters();
    const int mins = controller_.typingLine().clock().mins;
    if (StatisticsHistory::counts(mins))
        history.prepend(StatisticsHistory::makeEntry(sessionStartedDate_, currentDate_(), mins, k.characterSumTot,
                                                      k.brownSumTot, sessionAverageSpeed));
    historyNotice_ = stored.message;
    if (stored.status == HistoryFile::Status::KeptAside)
        controller_.fileNotices().tell(stored.keptAsidePath,
                                    localized("The statistics history was damaged and has been set aside."),
                                    historyNotice_);
    else if (stored.status == HistoryFile::Status::CouldNotKeepAside)
        controller_.fileNotices().tell(statAccuFileName_, localized("Klavolo could not save the statistics history."),
                                    historyNotice_);
    // A history that could not be read nor kept aside is left untouched.
    if (stored.status != HistoryFile::Status::CouldNotKeepAside) {
        QString reason;
        if (!HistoryFile::save(history, statAccuFileName_, &reason))
            controller_.fileNotices().tell(statAccuFileName_, localized("Klavolo could not save the statistics history."),
                                        QStringLiteral("%1\n%2\n%3").arg(statAccuFileName_, reason,
                                                                        localized("The file keeps the sessions it held before.")));
    }
    statisticsHistory_ = std::move(history);
}

// The session log as it stands at quit, into "report 1".
void SessionRecord::printSessionLog() { printReport(1); }

// The sessions of the history, one row each, into "report 2".  The rows go to
// the printer one at a time: a long history never becomes one text.
void SessionRecord::printRetrospectiveTable()
{
    report_.clear();
    const int rows = statisticsHistory_.sessionCount();
    int next = -1;   // the heading first
    const PdfPrinter::Pieces pieces = [&](StyledText &piece) {
        if (next >= rows)
            return false;
        if (next < 0)
            RetrospectiveTable::appendHeading(piece);
        else
            RetrospectiveTable::appendRow(piece, statisticsHistory_, next);
        ++next;
        return true;
    };
    takeReport(2, PdfPrinter::printPieces(pieces, reportFilePath(2)));
}

namespace {

// Draws the graph of `history`, saves it as its TIFF file in the support
// folder and puts its page into `page`.  The page shows the image drawn now,
// not the file read back: a file that could not be written must not bring an
// earlier quit's graph into this run log.
bool makeSpeedGraph(StyledText &page, const StatisticsHistory &history, SpeedGraph::Measure measure)
{
    DrawingSurface surface(SpeedGraph::size());
    surface.draw(SpeedGraph::draw(history, measure));
    const bool saved =
        ImageFile::writeTiff(surface.image(), QDir(Paths::supportFolder()).filePath(SpeedGraph::imageFileName(measure)));
    SpeedGraph::appendPage(page, measure, surface.image());
    return saved;
}

}

// The average speed of the newest 421 typing minutes, "graph.tiff" and "report 3".
void SessionRecord::printAverageSpeedGraph()
{
    makeSpeedGraph(report_, statisticsHistory_, SpeedGraph::Measure::AverageSpeed);
    printReport(SpeedGraph::reportNumber(SpeedGraph::Measure::AverageSpeed));
}

// The effective speed of the same minutes, "graph2.tiff" and "report 4".
void SessionRecord::printEffectiveSpeedGraph()
{
    makeSpeedGraph(report_, statisticsHistory_, SpeedGraph::Measure::EffectiveSpeed);
    printReport(SpeedGraph::reportNumber(SpeedGraph::Measure::EffectiveSpeed));
}

// The keyboard images of the shift layers with counts, each saved as
// "keyboard<row>.tiff" and put on a page of its own; "report 0" is printed
// also when there is none.  Returns their number.  As with the graphs, a page
// shows the image drawn now, not the file read back.
int SessionRecord::printKeyboardImages()
{
    const KeyboardGeometry::Geometry geometry = KeyboardGeometry::geometryOf(settings_.keyboardType);
    const KeyStatistics &keys = controller_.engine().keyStatistics();
    const QList<int> rows = KeyboardImage::rowsWithData(keys.sumKey, keys.misKey, geometry);
    DrawingSurface keyboard(KeyboardImage::size());
    DrawingSurface overlay(KeyboardImage::size());
    overlay.setTransform(KeyboardImage::canvasTransform());
    for (const int row : rows) {
        overlay.clear(KeyboardImage::canvas());
        overlay.draw(KeyboardImage::counts(keys.sumKey, keys.misKey, row, geometry));
        keyboard.setTransform(KeyboardImage::canvasTransform());
        keyboard.draw(KeyboardImage::keyboard(row, layoutMap_.titles, geometry));
        // The numbers over the faint captions, in the image's own points.
        keyboard.setTransform(QTransform());
        keyboard.drawImage(overlay.image(), QRectF(QPointF(0, 0), KeyboardImage::size()));

        // Drawn in greys only, on white: kept as grey levels.
        const QImage image = keyboard.greyLevels();
        ImageFile::writeTiff(image, QDir(Paths::supportFolder()).filePath(KeyboardImage::imageFileName(row)));
        KeyboardImage::appendPage(report_, image);
    }
    printReport(0);
    return int(rows.size());
}

// The run-log steps of the quit-time sequence, run by runLogSteps() while the
// report switch is on.  The five report files do not depend on one another:
// runLogSteps() prints them side by side, each from its own copy of what it
// shows, and takes their results in the order of the steps.

#include "app/record/SessionRecord.h"
#include "settings/Settings.h"
#include "keyboard/LayoutMap.h"
#include "app/typing/TypingLine.h"

#include "app/FileNotices.h"

#include "engine/TypingEngine.h"
#include "text/DrawingSurface.h"
#include "platform/ImageFile.h"
#include "text/Localization.h"
#include "platform/HeapRelease.h"
#include "platform/HistoryFile.h"
#include "platform/PdfAssembly.h"
#include "platform/Paths.h"
#include "statistics/KeyboardImage.h"
#include "statistics/RetrospectiveTable.h"
#include "statistics/SessionClose.h"
#include "statistics/SpeedGraph.h"
#include "statistics/StatisticsHistory.h"

#include <QDebug>
#include <QDir>

#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Runs `job` on a thread of its own, or on this one when none can be
// started; `running` holds the jobs that are running.
void aside(std::function<void()> job, std::vector<std::future<void>> &running)
{
    try {
        running.push_back(std::async(std::launch::async, job));
    } catch (const std::system_error &) {
        job();
    }
}

// Returns when every job of `running` has ended.
void waitFor(std::vector<std::future<void>> &running)
{
    for (std::future<void> &job : running)
        job.get();
}

// Runs `jobs` side by side, the first on this thread, and returns when all
// have ended.  (Text and images can be drawn on any thread.)
void together(const std::vector<std::function<void()>> &jobs)
{
    std::vector<std::future<void>> running;
    for (size_t k = 1; k < jobs.size(); ++k)
        aside(jobs[k], running);
    if (!jobs.empty())
        jobs[0]();
    waitFor(running);
}

// Writes `image` as the TIFF file `path` aside (see aside()).
void writeTiffAside(const QImage &image, const QString &path, std::vector<std::future<void>> &writes)
{
    aside([image, path] { ImageFile::writeTiff(image, path); }, writes);
}

// Draws the graph of `history`, saves it as its TIFF file in `folder` (while
// the page is printed: `writes`) and returns its page.  The page shows the
// image drawn now, not the file read back: a file that could not be written
// must not bring an earlier quit's graph into this run log.
StyledText speedGraphPage(const StatisticsHistory &history, SpeedGraph::Measure measure, const QString &folder,
                          std::vector<std::future<void>> &writes)
{
    DrawingSurface surface(SpeedGraph::size());
    surface.draw(SpeedGraph::draw(history, measure));
    writeTiffAside(surface.image(), QDir(folder).filePath(SpeedGraph::imageFileName(measure)), writes);
    StyledText page;
    SpeedGraph::appendPage(page, measure, surface.image());
    return page;
}

StyledText speedGraphPage(const StatisticsHistory &history, SpeedGraph::Measure measure, const QString &folder)
{
    std::vector<std::future<void>> writes;
    StyledText page = speedGraphPage(history, measure, folder, writes);
    waitFor(writes);
    return page;
}

// The keyboard images of the shift layers `rows`, each put on a page of its
// own and saved as "keyboard<row>.tiff" in `folder` (the files are written
// while the next image is drawn: `writes`).  As with the graphs, a page shows
// the image drawn now, not the file read back.
StyledText keyboardPages(const KeyStatistics &keys, const QList<int> &rows, const QStringList &titles,
                         KeyboardGeometry::Geometry geometry, const QString &folder,
                         std::vector<std::future<void>> &writes)
{
    StyledText pages;
    DrawingSurface keyboard(KeyboardImage::size());
    keyboard.setTransform(KeyboardImage::canvasTransform());
    for (const int row : rows) {
        keyboard.draw(KeyboardImage::keyboard(row, titles, geometry));
        // The numbers over the faint captions: black laid over the keyboard
        // directly, as a transparent layer of them would be (the keyboard
        // fills the whole canvas, so the next row starts afresh).
        keyboard.draw(KeyboardImage::counts(keys.sumKey, keys.misKey, row, geometry));
        // Drawn in greys only, on white: kept as grey levels.
        const QImage image = keyboard.greyLevels();
        writeTiffAside(image, QDir(folder).filePath(KeyboardImage::imageFileName(row)), writes);
        KeyboardImage::appendPage(pages, image);
    }
    return pages;
}


}

void SessionRecord::runLogSteps(bool withHistoryUpdate)
{
    // The reports of a long history are pieces of megabytes, made on several
    // threads at once: each piece goes back when it is freed.
    HeapRelease::largePiecesApart();
    // Loaded while the history is updated and the first pages are drawn.
    std::vector<std::future<void>> pdfModule;
    aside(PdfAssembly::load, pdfModule);
    removeReportFiles();

    const QString folder = Paths::supportFolder();
    std::array<QString, 5> paths;
    for (int n = 0; n < 5; ++n)
        paths[size_t(n)] = reportFilePath(n);
    std::array<PdfPrinter::Result, 5> printed;
    // The image files of each image lane, written while the lanes go on and
    // the run log is put together.
    std::array<std::vector<std::future<void>>, 3> imageWrites;

    // The keyboard pages, the longest lane with a small history, need neither
    // the session's close nor the history: they are drawn from here on.
    const KeyStatistics keys = parts_.engine.keyStatistics();
    const KeyboardGeometry::Geometry geometry = KeyboardGeometry::geometryOf(settings().keyboardType);
    const QList<int> rows = KeyboardImage::rowsWithData(keys.sumKey, keys.misKey, geometry);
    const QStringList titles = parts_.layoutMap.titles;
    StyledText keyboards;
    std::vector<std::future<void>> keyboardLane;
    aside(
        [&] {
            keyboards = keyboardPages(keys, rows, titles, geometry, folder, imageWrites[0]);
            printed[0] = PdfPrinter::print(keyboards, {}, paths[0]);
        },
        keyboardLane);

    const int sessionAverageSpeed = closeSession();
    // The history file is written before the pages are printed (while the
    // keyboard pages are drawn): a quit killed while the run log is made
    // loses no session.
    if (withHistoryUpdate)
        updateHistory(sessionAverageSpeed);

    // What the other reports show, taken now; the history is only read from here on.
    const StyledText log = std::exchange(report_, StyledText());
    const Qt::Alignment logAlignment = reportAlignment(1);
    using SpeedGraph::Measure;
    // Four lanes in all: with a small history the images cost most, and each
    // image lane is about as long as the session log's; with a long history,
    // the table's lane is the longest.
    const auto graphLane = [&](Measure measure, std::vector<std::future<void>> &writes) {
        return [&, measure] {
            const size_t n = size_t(SpeedGraph::reportNumber(measure));
            printed[n] = PdfPrinter::print(speedGraphPage(statisticsHistory_, measure, folder, writes), {}, paths[n]);
        };
    };
    together({
        [&] {
            printed[1] = PdfPrinter::print(log, logAlignment, paths[1]);
            printed[2] = PdfPrinter::printPieces(RetrospectiveTable::pieces(statisticsHistory_), paths[2]);
        },
        graphLane(Measure::AverageSpeed, imageWrites[1]),
        graphLane(Measure::EffectiveSpeed, imageWrites[2]),
    });
    waitFor(keyboardLane);
    // In the order of the steps: the first report that failed is the one told.
    for (const int n : {1, 2, SpeedGraph::reportNumber(Measure::AverageSpeed),
                         SpeedGraph::reportNumber(Measure::EffectiveSpeed), 0})
        takeReport(n, printed[size_t(n)]);
    // The keyboard pages stay in the log when the quit ends.
    report_ = keyboards;
    // What the reports' printing left free goes back before the assembly,
    // which holds every page of them at once.
    HeapRelease::giveBackFreed();
    assembleRunLog(int(rows.size()));
    for (std::vector<std::future<void>> &writes : imageWrites)
        waitFor(writes);
}

// The summary of the lines since the last summary block (while `statistics`
// is set), "Session terminated" and the session summary block; returns the
// session average speed in characters per minute.
int SessionRecord::closeSession()
{
    ExerciseCounters &k = parts_.engine.editCounters();
    const TypingSpeed::Summary session = SessionClose::close(report_, k, currentDate_());
    parts_.typingLine.setClock(session.duration);
    return session.averageSpeed;
}

// The session joins the statistics history when it lasted ten typing minutes
// or more, and the history file is written (also when nothing was added).
void SessionRecord::updateHistory(int sessionAverageSpeed)
{
    if (takeHistory(sessionAverageSpeed)) {
        QString reason;
        const bool saved = HistoryFile::save(statisticsHistory_, statAccuFileName_, &reason);
        tellHistorySave(saved, reason);
    }
}

// The stored history with this session in front, as the statistics history;
// true when it is to be saved (a history that could not be read nor kept
// aside is left untouched).
bool SessionRecord::takeHistory(int sessionAverageSpeed)
{
    HistoryFile::Load stored = HistoryFile::load(statAccuFileName_);
    // The stored sessions (six arrays, empty when there were none) with this
    // session in front; a long history is not copied.
    StatisticsHistory history = std::move(stored.history);
    const ExerciseCounters &k = parts_.engine.counters();
    const int mins = parts_.typingLine.clock().mins;
    if (StatisticsHistory::counts(mins))
        history.prepend(StatisticsHistory::makeEntry(sessionStartedDate_, currentDate_(), mins, k.characterSumTot,
                                                      k.brownSumTot, sessionAverageSpeed));
    historyNotice_ = stored.message;
    if (stored.status == HistoryFile::Status::KeptAside)
        parts_.fileNotices.tell(stored.keptAsidePath,
                                    localized("The statistics history was damaged and has been set aside."),
                                    historyNotice_);
    else if (stored.status == HistoryFile::Status::CouldNotKeepAside || stored.status == HistoryFile::Status::NotAFile)
        parts_.fileNotices.tell(statAccuFileName_, localized("Klavolo could not save the statistics history."),
                                    historyNotice_);
    statisticsHistory_ = std::move(history);
    // What could not be read nor kept aside, or is no file, is not replaced.
    return stored.status != HistoryFile::Status::CouldNotKeepAside && stored.status != HistoryFile::Status::NotAFile;
}

void SessionRecord::tellHistorySave(bool saved, const QString &reason)
{
    if (!saved)
        parts_.fileNotices.tell(statAccuFileName_, localized("Klavolo could not save the statistics history."),
                                    QStringLiteral("%1\n%2\n%3").arg(statAccuFileName_, reason,
                                                                    localized("The file keeps the sessions it held before.")));
}

// The session log as it stands at quit, into "report 1".
void SessionRecord::printSessionLog() { printReport(1); }

// The sessions of the history, one row each, into "report 2".
void SessionRecord::printRetrospectiveTable()
{
    report_.clear();
    // The rows go to the printer one at a time: a long history never becomes one text.
    takeReport(2, PdfPrinter::printPieces(RetrospectiveTable::pieces(statisticsHistory_), reportFilePath(2)));
}

// The average speed of the newest 421 typing minutes, "graph.tiff" and "report 3".
void SessionRecord::printAverageSpeedGraph()
{
    report_.append(speedGraphPage(statisticsHistory_, SpeedGraph::Measure::AverageSpeed, Paths::supportFolder()));
    printReport(SpeedGraph::reportNumber(SpeedGraph::Measure::AverageSpeed));
}

// The effective speed of the same minutes, "graph2.tiff" and "report 4".
void SessionRecord::printEffectiveSpeedGraph()
{
    report_.append(speedGraphPage(statisticsHistory_, SpeedGraph::Measure::EffectiveSpeed, Paths::supportFolder()));
    printReport(SpeedGraph::reportNumber(SpeedGraph::Measure::EffectiveSpeed));
}

// The keyboard images of the shift layers with counts, each saved as
// "keyboard<row>.tiff" and put on a page of its own; "report 0" is printed
// also when there is none.  Returns their number.
int SessionRecord::printKeyboardImages()
{
    const KeyboardGeometry::Geometry geometry = KeyboardGeometry::geometryOf(settings().keyboardType);
    const KeyStatistics &keys = parts_.engine.keyStatistics();
    const QList<int> rows = KeyboardImage::rowsWithData(keys.sumKey, keys.misKey, geometry);
    std::vector<std::future<void>> writes;
    report_.append(keyboardPages(keys, rows, parts_.layoutMap.titles, geometry, Paths::supportFolder(), writes));
    printReport(0);
    waitFor(writes);
    return int(rows.size());
}

#pragma once
// The record of the typing sessions: the session log (what the report files
// print at quit), the statistics history and the run log put together from
// the report files.  It owns the log, the history read and written at quit,
// the pages each report file printed and the heading state of the run-log
// lines.  It is made with what it works with: the settings, the layout map,
// the windows' views, the file notices, the sounds, the typing engine and
// line, the program state and the keyboard layout.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "engine/RunLogLine.h"
#include "exercises/LineLayout.h"
#include "platform/PdfPrinter.h"
#include "statistics/StatisticsHistory.h"
#include "text/StyledText.h"

class FileNotices;
class KeyboardLayout;
class ProgramState;
class Sounds;
class TypingEngine;
class TypingLine;
struct Views;
class LayoutMap;
struct Settings;
class SettingsChanges;
class QCheckBox;

class SessionRecord {
public:
    // What the record works with; every part outlives it.
    struct Parts {
        SettingsChanges &settingsChanges;
        const LayoutMap &layoutMap;
        const Views &views;
        FileNotices &fileNotices;
        Sounds &sounds;
        TypingEngine &engine;
        TypingLine &typingLine;
        const ProgramState &programState;
        KeyboardLayout &keyboardLayout;
    };
    explicit SessionRecord(const Parts &parts);
    SessionRecord(const SessionRecord &) = delete;
    SessionRecord &operator=(const SessionRecord &) = delete;

    // ---- the session log --------------------------------------------------------------
    const StyledText &report() const { return report_; }
    // When the session log was started (invalid before the first header).
    QDateTime sessionStartedDate() const { return sessionStartedDate_; }
    // Whether the report is on: the session log is written and printed at quit.
    bool reportOn() const;
    // A new session log: the date and "Session started", the layout and the
    // typing priority; anything the log held before is gone.
    void startSessionLog();
    // The start of the run: a new session log while the report is on.
    void startRun();
    // The report switch: ticked while off starts a new session log; unticked
    // while on freezes the log as it stands (nothing more is written to it).
    // The switch tells, whoever asks.
    void changeReport();
    // Text at the end of the session log.
    void appendToLog(const QString &text, const TextStyle &style);
    // While the report is on, the log names a layout taken in the session.
    void noteLayout(const QString &layoutName);
    // While the report is on, the log names a typing priority chosen in the
    // session (tag 0 to 2).
    void noteTypingPriority(int tag);
    // A stretch of lines ends: while the report is on and the engine's
    // exercise counters hold statistics, their summary block at the end of the
    // log, which sets the typing line's clock.  True when it was written (the
    // caller then folds the counters).  `endOfText`: the variant at the end of
    // an imported text.
    bool closeStretch(bool endOfText = false);
    // The imported text went round to its start: while the report is on, the
    // next run-log line heads the content again and the stretch is closed
    // (the end-of-text variant); true when its summary block was written.
    bool textWentRound();
    // While the report is on, the finished line's trace: the content heading,
    // the column header or the level note, and the run-log line.  The input
    // describes the line and its content; the column header and the widths
    // are the record's.
    void appendRunLogLine(RunLogLine::Input line);
    // The training content changed: the next run-log line heads it anew.
    void headNextContent() { contentIsHeaded_ = false; }
    // The column header of the run-log lines, and what the log already carries.
    const StyledText &contentHeader() const { return contentHeader_; }
    bool contentIsHeaded() const { return contentIsHeaded_; }
    bool isHeaded() const { return isHeaded_; }

    // ---- the statistics history ---------------------------------------------------------
    // "statAccu" in the support folder.
    const QString &statAccuFileName() const { return statAccuFileName_; }
    // The history after this quit's update, for the retrospective table and the graphs.
    const StatisticsHistory &statisticsHistory() const { return statisticsHistory_; }
    // What the last history update had to tell: an unreadable history kept aside.
    const QString &historyNotice() const { return historyNotice_; }
    // statAccu -> statAccu.bak (a history that holds sessions is never
    // deleted); true when the history is no longer in place.
    bool keepHistoryAside();
    // The clear-history control: a confirmation sheet on the main window.
    void resetHistory();
    // The end of that sheet: "Confirm" puts the history aside.
    void clearHistoryAnswered(int returnCode);

    // ---- the quit ------------------------------------------------------------------------
    // The run-log steps of the quit-time sequence, in their order.  The
    // session joins the history, and the history file is written, before any
    // page but the keyboards' is printed.
    void runLogSteps(bool withHistoryUpdate);
    // The leftovers of a quit that was killed: the temporary files of its
    // writes in the support folder, and the run log's beside the run log;
    // only those untouched since `started` (seconds since the epoch).
    void removeLeftTemporaries(qint64 started);
    int closeSession();                        // the session log's last blocks; the session average speed
    void updateHistory(int sessionAverageSpeed);  // takeHistory() and the history file saved
    void printSessionLog();                    // "report 1"
    void printRetrospectiveTable();            // "report 2"
    void printAverageSpeedGraph();             // "report 3"
    void printEffectiveSpeedGraph();           // "report 4"
    int printKeyboardImages();                 // "report 0"; the keyboard image count
    // Prints the session log to "report <number>" (0 to 4) in the support
    // folder: "report 1" aligned to the writing direction of the layout at
    // quit; the log emptied afterwards except for "report 0".  False when the
    // file could not be written (there is then no such file).
    bool printReport(int number);
    static QString reportFilePath(int number);
    // The pages of each report file printed at this quit (none when it failed).
    const std::array<PdfPrinter::PageManifest, 5> &reportManifests() const { return reportManifests_; }
    // The run log from this quit's report pages, written atomically to
    // runLogName; when that fails, to lastRunLogPath().  A run log that could
    // not be written, or lacks the pages of a report that could not be
    // printed, is told (FileNotices) with the reason and where it went.
    void assembleRunLog(int keyboardImageCount);
    // Removes the report files of an earlier quit (and forgets their pages),
    // so that only what this quit prints reaches the run log.
    void removeReportFiles();
    // "last run log.pdf" in the support folder.
    static QString lastRunLogPath();

    // ---- the run-log file ----------------------------------------------------------------
    // The run-log pop-up's path item (tag 0) shows runLogName and is selected.
    void showRunLogName();
    // The run-log pop-up's items, numbered as their tags: the path, the
    // separator line, the command that chooses another path.
    enum class RunLogItem { Path = 0, Separator = 1, ChooseAnother = 2 };
    // The item chosen: the separator reselects the path, the command chooses
    // another path in a save panel.
    void customizeRunLogName(RunLogItem item);

    // ---- states set up from outside (tests, benchmarks) -----------------------------------
    // The local time of the session header and of the quit.
    void setClock(std::function<QDateTime()> clock) { currentDate_ = std::move(clock); }
    void setLog(const StyledText &log) { report_ = log; }
    void setSessionStartedDate(const QDateTime &date) { sessionStartedDate_ = date; }
    void setStatisticsHistory(const StatisticsHistory &history) { statisticsHistory_ = history; }
    void setContentIsHeaded(bool headed) { contentIsHeaded_ = headed; }
    void setReportManifest(int number, const PdfPrinter::PageManifest &manifest);

private:
    // The exercise summary block of the engine's exercise counters at the end
    // of the log; sets the typing line's clock.
    void appendExerciseSummaryBlock(bool endOfText);
    // The stored history with this session in front, load problems told;
    // whether it is to be saved.
    bool takeHistory(int sessionAverageSpeed);
    // Tells a history file that could not be saved, and why.
    void tellHistorySave(bool saved, const QString &reason);
    // The pages (or the failure) of the print of report file `number`.
    void takeReport(int number, const PdfPrinter::Result &result);
    // How report file `number` is aligned.
    Qt::Alignment reportAlignment(int number) const;
    // The settings as their changes hold them.
    const Settings &settings() const;

    const Parts parts_;
    // The context of the connections to the settings: they end with the record.
    QObject lifetime_;

    StyledText report_;                        // the session log
    QDateTime sessionStartedDate_;
    std::function<QDateTime()> currentDate_ = [] { return QDateTime::currentDateTime(); };
    StyledText contentHeader_;
    bool contentIsHeaded_ = false, isHeaded_ = false;
    LineLayout::TextWidth runLogWidth_;        // the session log's widths (cached font metrics)

    QString statAccuFileName_;
    StatisticsHistory statisticsHistory_;
    QString historyNotice_;
    std::array<PdfPrinter::PageManifest, 5> reportManifests_;
    QString reportProblem_, reportProblemFile_;   // why the first report of this quit was not printed, and which
};

// The run-log steps of the quit-time sequence.  Each is run in its place by
// Controller::runLogSteps() while the report switch is on; until the report
// pages and the run-log assembly are written, those steps do nothing.

#include "app/Controller.h"

#include "engine/TypingEngine.h"
#include "platform/Localization.h"
#include "statistics/SessionClose.h"
#include "statistics/StatisticsHistory.h"


// The summary of the lines since the last summary block (while `statistics`
// is set), "Session terminated" and the session summary block; returns the
// session average speed in characters per minute.
int Controller::closeSession()
{
    ExerciseCounters &k = engine().counters;
    const TypingSpeed::Summary session = SessionClose::close(report, k, currentDate());
    characterSumTot = k.characterSumTot;
    characterSpeedSumTot = k.characterSpeedSumTot;
    brownSumTot = k.brownSumTot;
    clockSumTot = k.clockSumTot;
    mins = int16_t(session.duration.mins);
    secs = int16_t(session.duration.secs);
    return session.averageSpeed;
}

// The session joins the statistics history when it lasted ten typing minutes
// or more, and the history file is written (also when nothing was added).
void Controller::updateHistory(int sessionAverageSpeed)
{
    const StatisticsHistory::Load stored = StatisticsHistory::load(statAccuFileName);
    StatisticsHistory history;
    if (StatisticsHistory::counts(mins))
        history.prepend(StatisticsHistory::makeEntry(sessionStartedDate, currentDate(), mins, characterSumTot,
                                                      brownSumTot, sessionAverageSpeed));
    history.appendAll(stored.history);
    historyNotice = stored.message;
    if (stored.status == StatisticsHistory::Status::KeptAside)
        tellFileProblem(stored.keptAsidePath, localized("The statistics history was damaged and has been set aside."),
                        historyNotice);
    else if (stored.status == StatisticsHistory::Status::CouldNotKeepAside)
        tellFileProblem(statAccuFileName, localized("Klavolo could not save the statistics history."),
                        historyNotice);
    // A history that could not be read nor kept aside is left untouched.
    if (stored.status != StatisticsHistory::Status::CouldNotKeepAside) {
        QString reason;
        err = history.save(statAccuFileName, &reason);
        if (!err)
            tellFileProblem(statAccuFileName, localized("Klavolo could not save the statistics history."),
                            QStringLiteral("%1\n%2\n%3").arg(statAccuFileName, reason,
                                                            localized("The file keeps the sessions it held before.")));
    }
    statisticsHistory = history;
}

void Controller::printSessionLog() {}

void Controller::printRetrospectiveTable() {}

void Controller::printAverageSpeedGraph() {}

void Controller::printEffectiveSpeedGraph() {}

// The keyboard images of the shift layers with counts; returns their number.
int Controller::printKeyboardImages() { return 0; }

void Controller::assembleRunLog(int) {}

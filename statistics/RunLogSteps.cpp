// The run-log steps of the quit-time sequence.  Each is run in its place by
// Controller::runLogSteps() while the report switch is on; until the other
// report pages and the run-log assembly are written, those steps do nothing.

#include "app/Controller.h"

#include "engine/TypingEngine.h"
#include "statistics/SessionClose.h"
#include "statistics/StatisticsHistory.h"

#include <QDebug>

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
    // A history that could not be read nor kept aside is left untouched.
    if (stored.status != StatisticsHistory::Status::CouldNotKeepAside)
        err = history.save(statAccuFileName);
    historyNotice = stored.message;
    if (!historyNotice.isEmpty())
        qWarning().noquote() << historyNotice;
    statisticsHistory = history;
}

// The session log as it stands at quit, into "report 1".
void Controller::printSessionLog() { err = printReport(1); }

void Controller::printRetrospectiveTable() {}

void Controller::printAverageSpeedGraph() {}

void Controller::printEffectiveSpeedGraph() {}

// The keyboard images of the shift layers with counts; returns their number.
int Controller::printKeyboardImages() { return 0; }

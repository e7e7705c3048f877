// The run-log steps of the quit-time sequence.  Each is run in its place by
// Controller::runLogSteps() while the report switch is on; until the session
// log, the statistics history, the report pages and the run-log assembly are
// written, each step does nothing.

#include "app/Controller.h"

// The summary of the lines since the last summary block (while `statistics`
// is set), "Session terminated" and the session summary block; returns the
// session average speed in characters per minute.
int Controller::closeSession() { return 0; }

// The session joins the statistics history when it lasted ten typing minutes
// or more, and the history file is written.
void Controller::updateHistory(int) {}

void Controller::printSessionLog() {}

void Controller::printRetrospectiveTable() {}

void Controller::printAverageSpeedGraph() {}

void Controller::printEffectiveSpeedGraph() {}

// The keyboard images of the shift layers with counts; returns their number.
int Controller::printKeyboardImages() { return 0; }

void Controller::assembleRunLog(int) {}

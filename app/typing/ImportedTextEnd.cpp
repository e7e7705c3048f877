// The rest of the key press that finished a line, after the line completion
// and its run-log line: a text used up while text mode goes on is summed up
// in the session log; the finished line of a horizontally scrolling text
// becomes the left context of the next line; the words typed with mistakes
// are collected for one more round; and after the last line of an imported
// text the text is let go and summed up.

#include "app/Controller.h"
#include "app/record/SessionRecord.h"

#include "engine/TypingEngine.h"


void Controller::endOfTextSteps()
{
    // The text went round to its start while text mode goes on: the stretch is
    // summed up and the next run-log line names the content again.
    if (settings().createReport && importedText().drop()
        && (importedText().lastString() || importedText().textReadPosition() == 0)) {
        sessionRecord().headNextContent();
        if (engine().counters().statistics) {
            sessionRecord().appendExerciseSummaryBlock(true);
            foldExerciseCounters(false);
        }
    }

    // (The finished line goes over to the second line field at the right
    // terminator, rightTerminator().)

    importedText().lineFinished(engine().line().string, settings().font, keyboardLayout().map().rightToLeft, settings().repeatText);

    // The last line of the text: it is no longer remembered for the next start.
    if (importedText().endAfterLastLine()) {
        if (settings().createReport && engine().counters().statistics) {
            sessionRecord().appendExerciseSummaryBlock(false);
            foldExerciseCounters(false);
        }
    }
}

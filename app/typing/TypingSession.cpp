// The typing session's making; its operations are in the files of their part:
// KeystrokeEntry.cpp (the keystroke, the line completion, the terminator
// hint, the blink's start), EndOfLine.cpp (the terminators, the blink's end),
// TypingPriority.cpp and RunLogLineOps.cpp (the finished line's trace); the
// fold is here.

#include "app/typing/TypingSession.h"

#include "engine/TypingEngine.h"

TypingSession::TypingSession(Parts parts, QObject *parent)
    : QObject(parent), parts_(parts)
{
}

TypingSession::~TypingSession() = default;

// The fold after a block of lines.
void TypingSession::foldExerciseCounters(bool resetBrownString)
{
    parts_.engine.foldCounters(resetBrownString);
}

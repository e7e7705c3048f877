// The typing session's making; its operations are in the files of their part:
// KeystrokeEntry.cpp (the keystroke, the line completion, the terminator
// hint, the blink's start), EndOfLine.cpp (the terminators, the blink's end),
// TypingPriority.cpp, SessionInterruption.cpp (the fold, the layout change)
// and RunLogLineOps.cpp (the finished line's trace).

#include "app/typing/TypingSession.h"

TypingSession::TypingSession(Parts parts, Steps steps, QObject *parent)
    : QObject(parent),
      settings(parts.settings),
      programState(parts.programState),
      sounds(parts.sounds),
      engine(parts.engine),
      typingLine(parts.typingLine),
      importedText(parts.importedText),
      keyboardLayout(parts.keyboardLayout),
      textMode(parts.textMode),
      sessionRecord(parts.sessionRecord),
      levelBook(parts.levelBook),
      lessons(parts.lessons),
      lifecycle(parts.lifecycle),
      housekeeping(parts.housekeeping),
      linePlacement(parts.linePlacement),
      fingerGuide(parts.fingerGuide),
      views(parts.views),
      steps(std::move(steps))
{
}

TypingSession::~TypingSession() = default;

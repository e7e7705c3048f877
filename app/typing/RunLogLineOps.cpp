// The run-log line: what the typing session tells the session record about a
// finished line while the report is on.

#include "app/typing/TypingSession.h"
#include "app/views/DrawerView.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"
#include "app/keyboards/KeyboardLayout.h"
#include "platform/Timer.h"   // before LevelBook.h, whose blink pointer needs the whole class
#include "app/lessons/LevelBook.h"
#include "app/texts/ImportedText.h"
#include "settings/Settings.h"

#include "engine/RunLogLine.h"
#include "engine/TypingEngine.h"
#include "widgets/KeyButton.h"
#include "platform/KeyboardLayouts.h"
#include "widgets/StyledTextPainter.h"

#include <QComboBox>

RunLogLine::Input TypingSession::runLogLineInput() const
{
    RunLogLine::Input in;
    const TypingEngine &e = engine;
    in.string = e.line().string;
    in.stringNum = e.counters().stringNum;
    in.speed = e.counters().speed;

    RunLogLine::Content &content = in.content;
    content.drop = importedText.drop();
    content.lastString = importedText.lastString();
    content.isWeb = importedText.isWeb();
    content.fileName = importedText.importedFileName();
    content.theLevel = settings.level;
    content.levelInc = levelBook.levelInc();
    content.select = levelBook.trainingSet().codes();
    content.keyZeroSelected = views.drawer->customisationKeysLit()[0];
    if (views.main)
        content.levelTitle = views.main->levelTitle();

    in.keys.translate = keyboardLayout.translate();
    in.keys.keyboardType = settings.keyboardType;
    in.keys.map = &keyboardLayout.map();
    in.isProportional = settings.mixedStringFont;
    in.rightToLeft = keyboardLayout.map().rightToLeft;
    in.chalkboardUsable = !content.textLine() && settings.mixedStringFont && RunLogLine::chalkboardInstalled();
    return in;
}

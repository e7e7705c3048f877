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
    const TypingEngine &e = parts_.engine;
    in.string = e.line().string;
    in.stringNum = e.counters().stringNum;
    in.speed = e.counters().speed;

    RunLogLine::Content &content = in.content;
    content.drop = parts_.importedText.drop();
    content.lastString = parts_.importedText.lastString();
    content.isWeb = parts_.importedText.isWeb();
    content.fileName = parts_.importedText.importedFileName();
    content.theLevel = parts_.settings.level;
    content.levelInc = parts_.levelBook.levelInc();
    content.select = parts_.levelBook.trainingSet().codes();
    content.keyZeroSelected = parts_.views.drawer->customisationKeysLit()[0];
    if (parts_.views.main)
        content.levelTitle = parts_.views.main->levelTitle();

    in.keys.translate = parts_.keyboardLayout.translate();
    in.keys.keyboardType = parts_.settings.keyboardType;
    in.keys.map = &parts_.keyboardLayout.map();
    in.isProportional = parts_.settings.mixedStringFont;
    in.rightToLeft = parts_.keyboardLayout.map().rightToLeft;
    in.chalkboardUsable = !content.textLine() && parts_.settings.mixedStringFont && RunLogLine::chalkboardInstalled();
    return in;
}

// The run-log line: what the controller hands the session log at the end of
// every line while the report is on.

#include "app/Controller.h"

#include "engine/RunLogLine.h"
#include "engine/TypingEngine.h"
#include "widgets/KeyButton.h"
#include "platform/KeyboardLayouts.h"
#include "widgets/StyledTextPainter.h"

#include <QComboBox>

void Controller::appendRunLogLine()
{
    RunLogLine::Input in;
    const TypingEngine &e = engine();
    in.string = e.line().string;
    in.stringNum = e.counters.stringNum;
    in.speed = e.counters.speed;

    RunLogLine::Content &content = in.content;
    content.drop = importedText().drop();
    content.lastString = importedText().lastString();
    content.isWeb = importedText().isWeb();
    content.fileName = importedText().importedFileName();
    content.theLevel = settings.level;
    content.levelInc = levelInc;
    for (int j = 0; j < top && j < int(select.size()); ++j)
        content.select.append(select[size_t(j)]);
    content.keyZeroSelected = !selectionKeys.isEmpty() && selectionKeys[0] && selectionKeys[0]->isEnabled();
    if (levelMenu) {
        const QVariant title = levelMenu->currentData(StyledItemDelegate::StyledTextRole);
        if (title.canConvert<StyledText>())
            content.levelTitle = title.value<StyledText>();
        else
            content.levelTitle.append(levelMenu->currentText(), TextStyle());
    }

    in.keys.translate = translator ? translator->function() : KeyTranslate{};
    in.keys.keyboardType = settings.keyboardType;
    in.keys.map = &layoutMap;
    in.isProportional = settings.mixedStringFont;
    in.rightToLeft = layoutMap.rightToLeft;
    in.chalkboardUsable = !content.textLine() && settings.mixedStringFont && RunLogLine::chalkboardInstalled();
    in.contentHeader = contentHeader;
    if (!runLogWidth)
        runLogWidth = RunLogLine::cachedTextWidth();
    in.width = runLogWidth;

    RunLogLine::Headings headings{contentIsHeaded, isHeaded};
    report.append(RunLogLine::entry(in, headings));
    contentIsHeaded = headings.contentIsHeaded;
    isHeaded = headings.isHeaded;
}

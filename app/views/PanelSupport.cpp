#include "app/views/PanelSupport.h"

#include "text/Rtf.h"

#include <QScrollBar>
#include <QTextBrowser>

void showTextFromTop(QTextBrowser &view, const Rtf::Document &text)
{
    Rtf::fill(*view.document(), text);
    view.moveCursor(QTextCursor::Start);
    view.verticalScrollBar()->setValue(0);
    view.horizontalScrollBar()->setValue(0);
}

// The line terminator: the key (Space, Return or Tab) that accepts a finished
// line.

#include "app/Controller.h"

#include "engine/TypingEngine.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"

#include <QAction>

using namespace KeyboardGeometry;

void Controller::changeStringTerminator(QObject *sender)
{
    const int tag = sender ? sender->property("tag").toInt() : -1;
    if (tag < 0 || tag > 2)
        return;
    menuTermSpace->setChecked(tag == 0);
    menuTermLF->setChecked(tag == 1);
    menuTermTab->setChecked(tag == 2);
    settings().stringTerminator = uint32_t(tag);
    if (!engine().atLineEnd())
        return;   // the hints belong to the next character still

    // The finished line waits for the new terminator: move its hint there.
    labelTerminator(tag);
}

// The line terminator: the key (Space, Return or Tab) that accepts a finished
// line.

#include "app/Controller.h"

#include "app/Globals.h"
#include "keyboard/KeyButton.h"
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
    returnTerminator = uint32_t(tag);
    if (pOs < toP)
        return;   // the hints belong to the next character still

    // The finished line waits for the new terminator: move its hint there.
    auto label = [this](int button, const char *text) {
        if (button < 0 || button >= globals::buttons.size())
            return;
        setButtonLabel(button, QString::fromLatin1(text), globals::buttons[button]->titleSize());
    };
    auto thumbs = [this](int size) {
        for (int b : {int(LeftThumbMark), int(RightThumbMark)})
            setButtonLabel(b, QStringLiteral("1"), size);
    };
    const int a = fi[10], semicolon = fi[0];
    switch (tag) {
    case 0:
        thumbs(largeTitleSize);
        label(TabKey, "");
        label(a, "5");
        label(ReturnKey, "");
        label(semicolon, "5");
        blinkButton = {LeftThumbMark, RightThumbMark, SpaceBar};
        break;
    case 1:
        label(ReturnKey, "5");
        label(semicolon, "");
        label(TabKey, "");
        label(a, "5");
        thumbs(smallTitleSize);
        blinkButton = {ReturnKey, ReturnUpperPiece, ReturnJoiningPiece};
        break;
    default:
        label(TabKey, "5");
        label(a, "");
        label(ReturnKey, "");
        label(semicolon, "5");
        thumbs(smallTitleSize);
        blinkButton = {TabKey, alwaysHiddenButton, alwaysHiddenButton};
        break;
    }
}

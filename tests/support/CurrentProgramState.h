#pragma once
// The program state and the imported text of the controller under test (the one made last).

#include "app/Controller.h"

#include <QtGlobal>

inline ProgramState &programState()
{
    Controller *c = theController();
    if (!c)
        qFatal("the program state is read with no controller made");
    return c->programState();
}

inline ImportedText &importedText()
{
    Controller *c = theController();
    if (!c)
        qFatal("the imported text is read with no controller made");
    return c->importedText();
}

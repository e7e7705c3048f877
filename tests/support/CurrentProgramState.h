#pragma once
// The program state of the controller under test (the one made last).

#include "app/Controller.h"

#include <QtGlobal>

inline ProgramState &programState()
{
    Controller *c = theController();
    if (!c)
        qFatal("the program state is read with no controller made");
    return c->programState();
}

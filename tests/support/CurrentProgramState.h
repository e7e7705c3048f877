#pragma once
// The controller under test: the one a test fixture made last and still
// holds; its program state and imported text.

#include "app/Controller.h"

#include <QList>
#include <QtGlobal>

namespace ControllerUnderTest {

inline QList<Controller *> &held()
{
    static QList<Controller *> controllers;
    return controllers;
}
inline void hold(Controller *c) { held().append(c); }
inline void release(Controller *c) { held().removeAll(c); }
inline Controller *current() { return held().isEmpty() ? nullptr : held().last(); }

}  // namespace ControllerUnderTest

inline ProgramState &programState()
{
    Controller *c = ControllerUnderTest::current();
    if (!c)
        qFatal("the program state is read with no controller made");
    return c->programState();
}

inline ImportedText &importedText()
{
    Controller *c = ControllerUnderTest::current();
    if (!c)
        qFatal("the imported text is read with no controller made");
    return c->importedText();
}

#pragma once
// The controller under test: the one a test fixture made last and still
// holds; its program state, imported text and drawer's view.

#include "app/Controller.h"
#include "app/views/DrawerView.h"
#include "app/views/PreferencesView.h"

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

inline DrawerView &drawerView()
{
    Controller *c = ControllerUnderTest::current();
    if (!c || !c->views().drawer)
        qFatal("the drawer's view is read with no interface made");
    return *c->views().drawer;
}

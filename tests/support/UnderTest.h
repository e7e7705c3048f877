#pragma once
// A controller and its interface made as the ones under test: the program
// state, the imported text and widgets() read them until they are dropped.

#include "app/Controller.h"
#include "app/Interface.h"
#include "tests/support/CurrentProgramState.h"
#include "tests/support/Widgets.h"

#include <memory>

inline void makeUnderTest(std::unique_ptr<Controller> &c, std::unique_ptr<Interface> &ui)
{
    c = std::make_unique<Controller>();
    ControllerUnderTest::hold(c.get());
    ui = std::make_unique<Interface>(*c);
    WidgetsLookup::registerWindows(ui->windows());
}

// The interface goes first, then the controller.
inline void dropUnderTest(std::unique_ptr<Controller> &c, std::unique_ptr<Interface> &ui)
{
    if (ui)
        WidgetsLookup::unregisterWindows(ui->windows().value(0));
    ui.reset();
    ControllerUnderTest::release(c.get());
    c.reset();
}

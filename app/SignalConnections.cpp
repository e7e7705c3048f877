// The signals the controller follows, connected once the interface is set up:
// the main window's key presses, the wall's click, a file dropped on the
// prompt and the program becoming active.  (The clipboard is followed from
// the controller's creation.)

#include "app/Controller.h"

#include "app/MyParentWindow.h"
#include "app/MyTextField.h"

#include <QGuiApplication>

void Controller::connectSignals()
{
    connect(window, &MyParentWindow::keystroke, this, &Controller::takeKey);
    connect(window, &MyParentWindow::keySelected, this, &Controller::selectKey);
    connect(window, &MyParentWindow::keyRefused, this, &Controller::toThisKeyIsNotSelectable);
    connect(displayString, &MyTextField::fileDropped, this, [this] { customizeE(TextOrigin::Dropped); });
    // After the application delegate's own answer to the change (MyApplication).
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &Controller::bringBackWall);
}

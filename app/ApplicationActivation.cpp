// The controller as the application's delegate: activation, hiding (the main
// window minimised) and reopening (a second start of the program).

#include "app/Controller.h"

#include "app/MainWindow.h"
#include "views/Wall.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/TopLevelWindows.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The main window in front, with the typing field taking the keys.
bool bringBackMainWindow(QWidget *window, QLineEdit *field)
{
    TopLevelWindows::makeKeyAndOrderFront(window);
    if (!field)
        return false;
    field->setFocus();
    return field->hasFocus();
}

}

void Controller::applicationWillResignActive()
{
    if (!hideRequested_ && programState().wallShown())
        TopLevelWindows::orderOut(wall);
    if (prefsPanel && prefsPanel->isVisible())
        prefsPanel->hide();
    // A key held while the program loses the keyboard never sees its release:
    // its label comes back now.
    for (int k = 0; k < 70 && k < programState().visualKeys().size(); ++k) {
        KeyButton *button = programState().visualKeys()[k];
        if (button->title() != KeyGuidance::bullet())
            continue;
        button->setTitleSize(programState().largeKeyTitles()[size_t(k)] ? KeyboardGeometry::largeTitleSize
                                                            : KeyboardGeometry::smallTitleSize);
        button->setTitle(button->alternateTitle());
    }
    if (programState().capsLockOverlay())
        programState().capsLockOverlay()->hide();
}

void Controller::applicationWillHide() { hideRequested_ = true; }

void Controller::applicationDidUnhide() { bringBackMainWindow(window, theTextField); }

namespace {

// What comes forward when the program is brought to the front: a panel that
// waits for the user's answer (the keyboard type, the agreement) keeps the
// keyboard, and the main window stays out of sight until the start-up fade
// shows it.
void bringForward(const InterfaceControls &c, const ProgramState &state)
{
    if (c.panel && c.panel->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(c.panel);
    else if (c.licensePanel && c.licensePanel->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(c.licensePanel);
    else if (!(state.firstBuild() && c.window->isHidden()))
        bringBackMainWindow(c.window, c.theTextField);
}

}

bool Controller::applicationShouldHandleReopen(Application *, bool)
{
    bringForward(controls(), programState());
    return false;
}

void Controller::applicationWillBecomeActive()
{
    bringForward(controls(), programState());
    if (!hideRequested_ && programState().wallShown()) {
        TopLevelWindows::orderFront(wall);
        TopLevelWindows::orderBelow(wall, window);
    }
    hideRequested_ = false;
}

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

bool Controller::applicationShouldHandleReopen(Application *, bool)
{
    bringBackMainWindow(window, theTextField);
    return false;
}

void Controller::applicationWillBecomeActive()
{
    // A panel that waits for the user's answer (the keyboard type, the
    // agreement) keeps the keyboard, and the main window stays out of sight
    // until the start-up fade shows it.
    if (panel && panel->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(panel);
    else if (licensePanel && licensePanel->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(licensePanel);
    else if (!(programState().firstBuild() && window->isHidden()))
        bringBackMainWindow(window, theTextField);
    if (!hideRequested_ && programState().wallShown()) {
        TopLevelWindows::orderFront(wall);
        TopLevelWindows::orderBelow(wall, window);
    }
    hideRequested_ = false;
}

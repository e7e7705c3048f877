// The main window's rules, the background wall and the keyboard drawer: the
// controller as delegate of the main window, and the drawer's guards and
// signals.

#include "app/Controller.h"

#include "views/AboutWindow.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/views/MainWindowView.h"
#include "views/Wall.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/TopLevelWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// ---- the busy state --------------------------------------------------------------

void Controller::setBusy(bool busy, BusyControls controls)
{
    programState().setBusy(busy);
    mainWindowView->setBusy(busy, controls);
}

// ---- the wall ------------------------------------------------------------------

void Controller::toggleWall(QObject *)
{
    if (programState().wallShown()) {
        sounds().play(SoundSlot::Off);
        TopLevelWindows::orderOut(wall);
        programState().setWallShown(false);
        menuBackground->setChecked(false);
    } else {
        sounds().play(SoundSlot::On);
        TopLevelWindows::orderFront(wall);
        TopLevelWindows::orderBelow(wall, window);
        programState().setWallShown(true);
        menuBackground->setChecked(true);
    }
}

// A click on the wall took it off the screen.
void Controller::wallClickedAway()
{
    if (prefsPanel->isVisible() && screenColorWell->isActive()) {
        if (theColorPanel)
            theColorPanel->hide();
        screenColorWell->deactivate();
    }
    programState().setWallShown(false);
    menuBackground->setChecked(false);
    sounds().play(SoundSlot::Off);
}

// ---- the main window -------------------------------------------------------------

bool Controller::windowShouldZoom(QWidget *, const QRect &)
{
    toggleWall(this);
    return false;
}

// The close button quits at once: it leaves quitFromOutside as it is, so the
// terminate answer runs no closing animation.
bool Controller::windowShouldClose(QWidget *)
{
    if (Application *application = Application::instance())
        application->terminate(this);
    return false;
}

void Controller::windowDidBecomeKey(QWidget *keyWindow)
{
    if (keyWindow != theAboutWindow && theAboutWindow && theAboutWindow->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(theAboutWindow);
}

void Controller::openWindow(QObject *)
{
    TopLevelWindows::makeKeyAndOrderFront(window);
    theTextField->setFocus();
}

void Controller::miniaturize(QObject *)
{
    // The main window's state change takes the program's other windows along.
    if (window)
        window->showMinimized();
}

// ---- the drawer --------------------------------------------------------------------

void Controller::toggleDrawer(QObject *)
{
    sounds().playAfresh(SoundSlot::Smile);
    drawerButton->setEnabled(false);
    editButton->setEnabled(false);
    menuDrawer->setEnabled(false);
    // Opening or closing counts as open: the toggle closes it.
    if (drawer->state() != Drawer::Closed) {
        drawerButton->setChecked(true);
        menuDrawer->setChecked(false);
        settings().drawerOpen = false;
    } else {
        drawerButton->setChecked(false);
        menuDrawer->setChecked(true);
        settings().drawerOpen = true;
    }
    drawer->toggle();
}

void Controller::connectDrawer()
{
    // The drawer keeps its size whatever the user's drag proposes.
    drawer->setSizeGuard([this](QSize) { return visualKeyboards().drawerSize(); });
    drawer->setCloseGuard([this] { return drawerShouldClose(drawer); });
    connect(drawer, &Drawer::resizedByUser, this, &Controller::drawerWillResizeContents);
    connect(drawer, &Drawer::opened, this, &Controller::drawerDidOpen);
    connect(drawer, &Drawer::closed, this, &Controller::drawerDidClose);
}

// A drag of the drawer's edge marks the drawer as touched by the user.
void Controller::drawerWillResizeContents(QSize) { housekeeping().drawerDragged(); }

bool Controller::drawerShouldClose(QObject *)
{
    if (!housekeeping().drawerTouched())
        return true;
    housekeeping().forgetDrawerDrag();
    // The user dragged it shut: not while keys are being selected.
    if (programState().customiseMode())
        return false;
    sounds().playAfresh(SoundSlot::Smile);
    settings().drawerOpen = false;
    menuDrawer->setChecked(false);
    drawerButton->setChecked(true);
    return true;
}

// The end of a slide gives the controls back (unless the program is busy); a
// stage that waits for the slide continues through its own connection to the
// drawer's signal, made after this one.
void Controller::drawerDidOpen()
{
    if (programState().busy())
        return;
    editButton->setEnabled(true);
    if (!programState().customiseMode()) {
        menuDrawer->setChecked(true);
        drawerButton->setEnabled(true);
        menuDrawer->setEnabled(true);
    }
}

void Controller::drawerDidClose()
{
    if (programState().busy())
        return;
    editButton->setEnabled(true);
    if (!programState().customiseMode()) {
        drawerButton->setEnabled(true);
        menuDrawer->setEnabled(true);
    }
}

// ---- the drawer preferences ------------------------------------------------------

// The sender is the radio matrix (cells tagged 1 for on); neither moves the drawer.
void Controller::changeDrawerClose(QObject *sender)
{
    auto *matrix = qobject_cast<QButtonGroup *>(sender);
    settings().drawerClose = Matrix::selectedTag(matrix ? matrix : drawerClose) == 1;
}

void Controller::changeDrawerOpen(QObject *sender)
{
    auto *matrix = qobject_cast<QButtonGroup *>(sender);
    settings().drawerDown = Matrix::selectedTag(matrix ? matrix : drawerDown) == 1;
}

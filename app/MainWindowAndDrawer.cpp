// The main window's rules, the background wall and the keyboard drawer: the
// controller as delegate of the main window and of the drawer.

#include "app/Controller.h"

#include "views/AboutWindow.h"
#include "app/Globals.h"
#include "app/MyApplication.h"
#include "app/MyParentWindow.h"
#include "views/MyWindow.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "platform/NotificationCenter.h"
#include "widgets/TopLevelWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

void post(const char *name, QObject *object)
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
}

}

// ---- the wall ------------------------------------------------------------------

void Controller::changeBackgrownd(QObject *)
{
    if (globals::screenFull) {
        playSlot(soundOff);
        TopLevelWindows::orderOut(wall);
        globals::screenFull = false;
        menuBackground->setChecked(false);
    } else {
        playSlot(soundOn);
        TopLevelWindows::orderFront(wall);
        TopLevelWindows::orderBelow(wall, window);
        globals::screenFull = true;
        menuBackground->setChecked(true);
    }
}

// A click on the wall took it off the screen.
void Controller::wallRemoved()
{
    if (prefsPanel->isVisible() && screenColorWell->isActive()) {
        if (theColorPanel)
            theColorPanel->hide();
        screenColorWell->deactivate();
    }
    globals::screenFull = false;
    menuBackground->setChecked(false);
    playSlot(soundOff);
}

// ---- the main window -------------------------------------------------------------

bool Controller::windowShouldZoom(QWidget *, const QRect &)
{
    changeBackgrownd(this);
    return false;
}

// The close button quits at once: it leaves quitFromDock as it is, so the
// terminate answer runs no closing animation.
bool Controller::windowShouldClose(QWidget *)
{
    if (MyApplication *application = MyApplication::instance())
        application->terminate(this);
    return false;
}

QSize Controller::windowWillResize(QWidget *, const QSize &)
{
    return window->frameGeometry().size();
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
    err = theTextField->hasFocus();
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
    playSlotAfresh(soundSmile);
    drawerButton->setEnabled(false);
    editButton->setEnabled(false);
    menuDrawer->setEnabled(false);
    // Opening or closing counts as open: the toggle closes it.
    if (drawer->state() != Drawer::Closed) {
        drawerButton->setChecked(true);
        menuDrawer->setChecked(false);
        drawerOpen = false;
    } else {
        drawerButton->setChecked(false);
        menuDrawer->setChecked(true);
        drawerOpen = true;
    }
    drawer->toggle();
}

// A drag of the drawer's edge: the drawer keeps its size, and is marked as
// touched by the user.
QSize Controller::drawerWillResizeContents(QObject *, QSize)
{
    drawerTouched = true;
    return drawerSize;
}

bool Controller::drawerShouldOpen(QObject *) { return true; }

bool Controller::drawerShouldClose(QObject *)
{
    if (!drawerTouched)
        return true;
    drawerTouched = false;
    // The user dragged it shut: not while keys are being selected.
    if (globals::customize)
        return false;
    playSlotAfresh(soundSmile);
    drawerOpen = false;
    menuDrawer->setChecked(false);
    drawerButton->setChecked(true);
    return true;
}

// Each stage that waits for the drawer set one flag before it toggled the
// drawer; the flag is spent and its stage continues.
void Controller::drawerDidOpen(QObject *)
{
    if (!globals::waiT) {
        editButton->setEnabled(true);
        if (!globals::customize) {
            menuDrawer->setChecked(true);
            drawerButton->setEnabled(true);
            menuDrawer->setEnabled(true);
        }
    }
    if (oneShot.closeDrawer) {
        oneShot.closeDrawer = false;
        post("closeSheet", this);
    }
    if (oneShot.closeDrawerII) {
        oneShot.closeDrawerII = false;
        post("customizeIIa", this);
    }
    if (oneShot.closeDrawerIII) {
        oneShot.closeDrawerIII = false;
        post("customizeIV", this);
    }
}

void Controller::drawerDidClose(QObject *)
{
    if (!globals::waiT) {
        editButton->setEnabled(true);
        if (!globals::customize) {
            drawerButton->setEnabled(true);
            menuDrawer->setEnabled(true);
        }
    }
    if (oneShot.openDrawer) {
        oneShot.openDrawer = false;
        post("closeDrawerIII", this);
    }
    if (oneShot.openDrawerII) {
        oneShot.openDrawerII = false;
        post("customizeII", this);
    }
    if (oneShot.openDrawerIII) {
        oneShot.openDrawerIII = false;
        post("customizeIII", this);
    }
}

// ---- the drawer preferences ------------------------------------------------------

// The sender is the radio matrix (cells tagged 1 for on); neither moves the drawer.
void Controller::changeDrawerClose(QObject *sender)
{
    auto *matrix = qobject_cast<QButtonGroup *>(sender);
    theDrawerClose = Matrix::selectedTag(matrix ? matrix : drawerClose) == 1;
}

void Controller::changeDrawerOpen(QObject *sender)
{
    auto *matrix = qobject_cast<QButtonGroup *>(sender);
    theDrawerOpen = Matrix::selectedTag(matrix ? matrix : drawerDown) == 1;
}

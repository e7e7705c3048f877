// The main window's rules, the background wall and the keyboard drawer: the
// main window's requests, the Window menu, the drawer's guards and signals,
// and the windows as the application is activated, hidden and reopened.

#include "app/window/WindowAndDrawer.h"
#include "app/views/Views.h"

#include "app/Application.h"
#include "app/InterfaceControls.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/MainWindow.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/typing/Housekeeping.h"
#include "app/views/MainWindowView.h"
#include "app/views/PanelViews.h"
#include "app/views/Views.h"
#include "engine/KeyGuidance.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "views/AboutWindow.h"
#include "views/Wall.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/TopLevelWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

WindowAndDrawer::WindowAndDrawer(SettingsChanges &settingsChanges, ProgramState &programState, Sounds &sounds,
                                 Housekeeping &housekeeping, const InterfaceControls &controls, const Views &views,
                                 std::function<QSize()> drawerSize, QObject *parent)
    : QObject(parent), settings(settingsChanges.settings()), settingsChanges(settingsChanges),
      programState(programState), sounds(sounds), housekeeping(housekeeping), controls(controls), views(views),
      drawerSize(std::move(drawerSize))
{
}

// ---- the busy state --------------------------------------------------------------

void WindowAndDrawer::setBusy(bool busy, BusyControls busyControls)
{
    programState.setBusy(busy);
    views.main->setBusy(busy, busyControls);
}

// ---- the wall ------------------------------------------------------------------

void WindowAndDrawer::toggleWall(QObject *)
{
    if (programState.wallShown()) {
        sounds.play(SoundSlot::Off);
        TopLevelWindows::orderOut(controls.wall);
        programState.setWallShown(false);
        controls.menuBackground->setChecked(false);
    } else {
        sounds.play(SoundSlot::On);
        TopLevelWindows::orderFront(controls.wall);
        TopLevelWindows::orderBelow(controls.wall, controls.window);
        programState.setWallShown(true);
        controls.menuBackground->setChecked(true);
    }
}

// A click on the wall took it off the screen.
void WindowAndDrawer::wallClickedAway()
{
    if (views.preferences->isShown() && views.preferences->activeWell() == PreferencesView::Well::Screen) {
        if (ColorPanel::exists())
            ColorPanel::shared()->hide();
        views.preferences->deactivateColourWells();
    }
    programState.setWallShown(false);
    controls.menuBackground->setChecked(false);
    sounds.play(SoundSlot::Off);
}

// ---- the main window -------------------------------------------------------------

void WindowAndDrawer::windowShouldZoom() { toggleWall(); }

// The close button quits at once: it leaves quitFromOutside as it is, so the
// terminate answer runs no closing animation.
void WindowAndDrawer::windowShouldClose()
{
    if (Application *application = Application::instance())
        application->terminate(this);
}

void WindowAndDrawer::windowDidBecomeKey(QWidget *keyWindow)
{
    QWidget *about = views.about ? views.about->window() : nullptr;
    if (keyWindow != about && about && about->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(about);
}

void WindowAndDrawer::openWindow(QObject *)
{
    TopLevelWindows::makeKeyAndOrderFront(controls.window);
    views.main->focusTypingField();
}

void WindowAndDrawer::miniaturize(QObject *)
{
    // The main window's state change takes the program's other windows along.
    if (controls.window)
        controls.window->showMinimized();
}

// ---- the drawer --------------------------------------------------------------------

void WindowAndDrawer::toggleDrawer(QObject *)
{
    sounds.playAfresh(SoundSlot::Smile);
    controls.drawerButton->setEnabled(false);
    controls.editButton->setEnabled(false);
    controls.menuDrawer->setEnabled(false);
    // Opening or closing counts as open: the toggle closes it.
    if (controls.drawer->state() != Drawer::Closed) {
        controls.drawerButton->setChecked(true);
        controls.menuDrawer->setChecked(false);
        settingsChanges.set(Setting::drawerOpen, false);
    } else {
        controls.drawerButton->setChecked(false);
        controls.menuDrawer->setChecked(true);
        settingsChanges.set(Setting::drawerOpen, true);
    }
    controls.drawer->toggle();
}

void WindowAndDrawer::connectWindowAndDrawer()
{
    connect(controls.window, &MainWindow::zoomRequested, this, &WindowAndDrawer::windowShouldZoom);
    connect(controls.window, &MainWindow::closeRequested, this, &WindowAndDrawer::windowShouldClose);
    connect(controls.window, &MainWindow::minimised, this, &WindowAndDrawer::applicationWillHide);
    connect(controls.window, &MainWindow::restored, this, &WindowAndDrawer::applicationDidUnhide);
    Drawer *drawer = controls.drawer;
    // The drawer keeps its size whatever the user's drag proposes.
    drawer->setSizeGuard([this](QSize) { return drawerSize(); });
    drawer->setCloseGuard([this] { return drawerShouldClose(); });
    connect(drawer, &Drawer::resizedByUser, this, &WindowAndDrawer::drawerWillResizeContents);
    connect(drawer, &Drawer::opened, this, &WindowAndDrawer::drawerDidOpen);
    connect(drawer, &Drawer::closed, this, &WindowAndDrawer::drawerDidClose);
}

// A drag of the drawer's edge marks the drawer as touched by the user.
void WindowAndDrawer::drawerWillResizeContents(QSize) { housekeeping.drawerDragged(); }

bool WindowAndDrawer::drawerShouldClose()
{
    if (!housekeeping.drawerTouched())
        return true;
    housekeeping.forgetDrawerDrag();
    // The user dragged it shut: not while keys are being selected.
    if (programState.customiseMode())
        return false;
    sounds.playAfresh(SoundSlot::Smile);
    settingsChanges.set(Setting::drawerOpen, false);
    controls.menuDrawer->setChecked(false);
    controls.drawerButton->setChecked(true);
    return true;
}

// The end of a slide gives the controls back (unless the program is busy); a
// stage that waits for the slide continues through its own connection to the
// drawer's signal, made after this one.
void WindowAndDrawer::drawerDidOpen()
{
    if (programState.busy())
        return;
    controls.editButton->setEnabled(true);
    if (!programState.customiseMode()) {
        controls.menuDrawer->setChecked(true);
        controls.drawerButton->setEnabled(true);
        controls.menuDrawer->setEnabled(true);
    }
}

void WindowAndDrawer::drawerDidClose()
{
    if (programState.busy())
        return;
    controls.editButton->setEnabled(true);
    if (!programState.customiseMode()) {
        controls.drawerButton->setEnabled(true);
        controls.menuDrawer->setEnabled(true);
    }
}

// ---- the drawer preferences ------------------------------------------------------

// The sender is the radio matrix (cells tagged 1 for on); neither moves the drawer.
void WindowAndDrawer::changeDrawerClose(QObject *sender)
{
    auto *matrix = qobject_cast<QButtonGroup *>(sender);
    settingsChanges.set(Setting::drawerClose,
                        matrix ? Matrix::selectedTag(matrix) == 1
                               : views.preferences->isOn(PreferencesView::Option::DrawerClose));
}

void WindowAndDrawer::changeDrawerOpen(QObject *sender)
{
    auto *matrix = qobject_cast<QButtonGroup *>(sender);
    settingsChanges.set(Setting::drawerDown,
                        matrix ? Matrix::selectedTag(matrix) == 1
                               : views.preferences->isOn(PreferencesView::Option::DrawerDown));
}

// ---- the application's activation, hiding and reopening --------------------------

namespace {

// The main window in front, with the typing field taking the keys.
void bringBackMainWindow(QWidget *window, MainWindowView *mainWindow)
{
    TopLevelWindows::makeKeyAndOrderFront(window);
    if (mainWindow)
        mainWindow->focusTypingField();
}

// What comes forward when the program is brought to the front: a panel that
// waits for the user's answer (the keyboard type, the agreement) keeps the
// keyboard, and the main window stays out of sight until the start-up fade
// shows it.
void bringForward(const InterfaceControls &c, const Views &views, const ProgramState &state)
{
    if (views.chooser && views.chooser->window()->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(views.chooser->window());
    else if (views.license && views.license->window()->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(views.license->window());
    else if (!(state.firstBuild() && c.window->isHidden()))
        bringBackMainWindow(c.window, views.main);
}

}

void WindowAndDrawer::applicationWillResignActive()
{
    if (!hideRequested_ && programState.wallShown())
        TopLevelWindows::orderOut(controls.wall);
    if (views.preferences && views.preferences->isShown())
        views.preferences->hide();
    // A key held while the program loses the keyboard never sees its release:
    // its label comes back now.
    for (int k = 0; k < 70 && k < programState.visualKeys().size(); ++k) {
        KeyButton *button = programState.visualKeys()[k];
        if (button->title() != KeyGuidance::bullet())
            continue;
        button->setTitleSize(programState.largeKeyTitles()[size_t(k)] ? KeyboardGeometry::largeTitleSize
                                                                      : KeyboardGeometry::smallTitleSize);
        button->setTitle(button->alternateTitle());
    }
    if (programState.capsLockOverlay())
        programState.capsLockOverlay()->hide();
}

void WindowAndDrawer::applicationWillHide() { hideRequested_ = true; }

void WindowAndDrawer::applicationDidUnhide() { bringBackMainWindow(controls.window, views.main); }

bool WindowAndDrawer::applicationShouldHandleReopen(Application *, bool)
{
    bringForward(controls, views, programState);
    return false;
}

void WindowAndDrawer::applicationWillBecomeActive()
{
    bringForward(controls, views, programState);
    if (!hideRequested_ && programState.wallShown()) {
        TopLevelWindows::orderFront(controls.wall);
        TopLevelWindows::orderBelow(controls.wall, controls.window);
    }
    hideRequested_ = false;
}

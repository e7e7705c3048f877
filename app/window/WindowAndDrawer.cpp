// The main window's rules, the background wall and the keyboard drawer: the
// main window's requests, the Window menu, the drawer's guards and signals,
// and the windows as the application is activated, hidden and reopened.

#include "app/window/WindowAndDrawer.h"
#include "app/views/Views.h"

#include "app/Application.h"
#include "app/views/DrawerView.h"
#include "app/views/PreferencesView.h"
#include "app/MainWindow.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/typing/Housekeeping.h"
#include "app/views/MainWindowView.h"
#include "app/views/WallView.h"
#include "app/views/AboutView.h"
#include "app/views/KeyboardTypeChooserView.h"
#include "app/views/LicenseView.h"
#include "engine/KeyGuidance.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "views/AboutWindow.h"
#include "widgets/Controls.h"
#include "widgets/ColorPanel.h"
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
                                 Housekeeping &housekeeping, const Views &views,
                                 QObject *parent)
    : QObject(parent), settings(settingsChanges.settings()), settingsChanges(settingsChanges), programState(programState), sounds(sounds), housekeeping(housekeeping),
      views(views)
{
    // The Background command's check mark follows the wall.
    connect(&programState, &ProgramState::wallShownChanged, this, [this](bool shown) {
        if (this->views.main)
            this->views.main->checkCommand(MainWindowView::Command::Background, shown);
    });
}

// ---- the wall ------------------------------------------------------------------

void WindowAndDrawer::toggleWall()
{
    if (programState.wallShown()) {
        sounds.play(SoundSlot::Off);
        views.main->wall().hide();
        programState.wallTakenDown();
    } else {
        sounds.play(SoundSlot::On);
        views.main->wall().show();
        programState.wallPutUp();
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
    programState.wallTakenDown();
    sounds.play(SoundSlot::Off);
}

// ---- the main window -------------------------------------------------------------

void WindowAndDrawer::windowShouldZoom() { toggleWall(); }

// The close button quits at once: it leaves quitFromOutside as it is, so the
// terminate answer runs no closing animation.
void WindowAndDrawer::windowShouldClose()
{
    if (Application *application = Application::instance())
        application->terminate();
}

void WindowAndDrawer::windowDidBecomeKey(QWidget *keyWindow)
{
    QWidget *about = views.about ? views.about->window() : nullptr;
    if (keyWindow != about && about && about->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(about);
}

void WindowAndDrawer::openWindow()
{
    TopLevelWindows::makeKeyAndOrderFront(views.main->window());
    views.main->focusTypingField();
}

void WindowAndDrawer::miniaturize()
{
    // The main window's state change takes the program's other windows along.
    if (views.main)
        views.main->window()->showMinimized();
}

// ---- the drawer --------------------------------------------------------------------

void WindowAndDrawer::toggleDrawer()
{
    using Command = MainWindowView::Command;
    MainWindowView &window = *views.main;
    sounds.playAfresh(SoundSlot::Smile);
    window.setDrawerButtonEnabled(false);
    window.setEditButtonEnabled(false);
    window.setCommandEnabled(Command::KeyboardDrawer, false);
    // Opening or closing counts as open: the toggle closes it.
    if (!views.drawer->isClosed()) {
        window.markDrawerShown(false);
        settingsChanges.set(Setting::drawerOpen, false);
    } else {
        window.markDrawerShown(true);
        settingsChanges.set(Setting::drawerOpen, true);
    }
    views.drawer->toggle();
}

void WindowAndDrawer::connectWindowAndDrawer()
{
    MainWindow *window = views.main->window();
    connect(window, &MainWindow::zoomRequested, this, &WindowAndDrawer::windowShouldZoom);
    connect(window, &MainWindow::closeRequested, this, &WindowAndDrawer::windowShouldClose);
    connect(window, &MainWindow::minimised, this, &WindowAndDrawer::applicationWillHide);
    connect(window, &MainWindow::restored, this, &WindowAndDrawer::applicationDidUnhide);
    Drawer *drawer = views.drawer->window();
    // The drawer keeps its size whatever the user's drag proposes.
    drawer->setSizeGuard([this](QSize) { return views.drawer->builtSize(); });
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
    views.main->markDrawerShown(false);
    return true;
}

// The end of a slide gives the controls back (unless the program is busy); a
// stage that waits for the slide continues through its own connection to the
// drawer's signal, made after this one.
void WindowAndDrawer::drawerDidOpen()
{
    if (programState.busy())
        return;
    views.main->setEditButtonEnabled(true);
    if (!programState.customiseMode()) {
        views.main->checkCommand(MainWindowView::Command::KeyboardDrawer, true);
        views.main->setDrawerButtonEnabled(true);
        views.main->setCommandEnabled(MainWindowView::Command::KeyboardDrawer, true);
    }
}

void WindowAndDrawer::drawerDidClose()
{
    if (programState.busy())
        return;
    views.main->setEditButtonEnabled(true);
    if (!programState.customiseMode()) {
        views.main->setDrawerButtonEnabled(true);
        views.main->setCommandEnabled(MainWindowView::Command::KeyboardDrawer, true);
    }
}

// ---- the drawer preferences ------------------------------------------------------

// Neither moves the drawer.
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
void bringForward(const Views &views, const ProgramState &state)
{
    if (views.chooser && views.chooser->window()->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(views.chooser->window());
    else if (views.license && views.license->window()->isVisible())
        TopLevelWindows::makeKeyAndOrderFront(views.license->window());
    else if (!(state.firstBuild() && views.main->window()->isHidden()))
        bringBackMainWindow(views.main->window(), views.main);
}

}

void WindowAndDrawer::applicationWillResignActive()
{
    if (!hideRequested_ && programState.wallShown())
        views.main->wall().hide();
    if (views.preferences && views.preferences->isShown())
        views.preferences->hide();
    // A key held while the program loses the keyboard never sees its release:
    // its label comes back now.
    for (int k = 0; k < 70 && k < views.drawer->visualKeys().size(); ++k) {
        KeyButton *button = views.drawer->visualKeys()[k];
        if (button->title() != KeyGuidance::bullet())
            continue;
        button->setTitleSize(programState.largeKeyTitles()[size_t(k)] ? KeyboardGeometry::largeTitleSize
                                                                      : KeyboardGeometry::smallTitleSize);
        button->setTitle(button->alternateTitle());
    }
    if (views.drawer->capsLockOverlay())
        views.drawer->capsLockOverlay()->hide();
}

void WindowAndDrawer::applicationWillHide() { hideRequested_ = true; }

void WindowAndDrawer::applicationDidUnhide() { bringBackMainWindow(views.main->window(), views.main); }

bool WindowAndDrawer::applicationShouldHandleReopen(Application *, bool)
{
    bringForward(views, programState);
    return false;
}

void WindowAndDrawer::applicationWillBecomeActive()
{
    bringForward(views, programState);
    if (!hideRequested_ && programState.wallShown())
        views.main->wall().show();
    hideRequested_ = false;
}

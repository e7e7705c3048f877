#pragma once
// The main window, the background wall and the keyboard drawer as the user
// moves them: the wall shown and hidden
// (its menu item, the zoom button, a click on it), the close button, the
// Window menu, the drawer's toggle with its guards and the end of its slides,
// and the two drawer preferences; and the windows as the program is activated,
// left, hidden (the main window minimised) and reopened.

#include <QObject>
#include <QSize>

struct Settings;
class SettingsChanges;
struct Views;
class Housekeeping;
class Application;
class ProgramState;
class Sounds;
class QWidget;

class WindowAndDrawer : public QObject {
    Q_OBJECT
public:
    // `views` are read as the interface fills them in.
    WindowAndDrawer(SettingsChanges &settingsChanges, ProgramState &programState, Sounds &sounds, Housekeeping &housekeeping,
                    const Views &views, QObject *parent = nullptr);

    // The wall: its menu item and the zoom button show or hide it; a click on
    // it took it off the screen.
    void toggleWall();
    void wallClickedAway();

    // The main window's requests: the zoom button toggles the wall (the
    // window keeps its size), the close button asks to terminate at once.
    void windowShouldZoom();
    void windowShouldClose();
    // A window took the keyboard: the About window stays in front while shown.
    void windowDidBecomeKey(QWidget *keyWindow);
    // The Window menu: the main window back in front, or minimised.
    void openWindow();
    void miniaturize();

    // The drawer button and menu item.
    void toggleDrawer();
    // The main window's requests and the drawer's guards and signals reach
    // this object (the interface calls this once it has made the drawer).
    void connectWindowAndDrawer();
    bool drawerShouldClose();
    void drawerWillResizeContents(QSize proposedSize);
    void drawerDidOpen();
    void drawerDidClose();

    // The application's activation (Application calls these), its hiding and
    // its return (the main window minimised and restored), and a reopen (a
    // second start of the program).
    void applicationWillResignActive();
    void applicationWillHide();
    void applicationDidUnhide();
    void applicationWillBecomeActive();
    bool applicationShouldHandleReopen(Application *application, bool hasVisibleWindows);   // false
    // The desktop asked the program to hide and it has not become active since.
    bool hideRequested() const { return hideRequested_; }

private:
    const Settings &settings;
    SettingsChanges &settingsChanges;
    ProgramState &programState;
    Sounds &sounds;
    Housekeeping &housekeeping;
    const Views &views;
    bool hideRequested_ = false;
};

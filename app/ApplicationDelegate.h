#pragma once
// What the application asks of the one who runs the program (the controller):
// the answers to activation, to the window that takes the keyboard, to a
// terminate request, to a file opened from the desktop and to the end of
// launching.

class QString;
class QWidget;

class ApplicationDelegate {
public:
    // The program becomes the active one; another program does.
    virtual void applicationWillBecomeActive() = 0;
    virtual void applicationWillResignActive() = 0;
    // `window`, one of the program's, takes the keyboard now.
    virtual void windowDidBecomeKey(QWidget *window) = 0;

    // A terminate request goes through the application: it is marked
    // (`fromOutside`: a signal or the session manager asked) before anyone
    // hears of it, then answered: true when the program may quit now, false
    // when it quits later (after the closing animation) or not at all.
    virtual void applicationTerminateRequested(bool fromOutside) = 0;
    virtual bool applicationShouldTerminate() = 0;

    // A file opened from the desktop (a file manager, the command line, a
    // second start); false when it was not taken.
    virtual bool applicationOpenFile(const QString &path) = 0;
    // The end of launching.
    virtual void applicationDidFinishLaunching() = 0;

protected:
    ~ApplicationDelegate() = default;
};

#pragma once
// The quit command and the closing animation: the interface is emptied, the
// typing line slides out, the drawer closes, the main window and then the
// wall fade out, and a second terminate request ends the program.  During a
// rebuild (a restart pending) the animation ends in the rebuild instead of
// quitting.

#include <QObject>

struct Settings;
class SettingsChanges;
struct Views;
class Housekeeping;
class ImportedText;
class KeyboardLayout;
class Lifecycle;
class ProgramState;
class QuitSequence;
class Sounds;
class SourceTextPanel;
class Toolbar;
class TypingEngine;
class WindowAndDrawer;

class ClosingAnimation : public QObject {
    Q_OBJECT
public:
    // `views` are read as the interface fills them in.
    ClosingAnimation(SettingsChanges &settingsChanges, ProgramState &programState, Lifecycle &lifecycle, TypingEngine &engine,
                     ImportedText &importedText, const KeyboardLayout &keyboardLayout, Toolbar &toolbar,
                     Sounds &sounds, Housekeeping &housekeeping, SourceTextPanel &sourceTextPanel,
                     WindowAndDrawer &windowAndDrawer, QuitSequence &quitSequence, const Views &views,
                     QObject *parent = nullptr);

    // The Quit and Close commands: the program asks to terminate, with the
    // closing animation (the request does not come from outside).
    void quit();

    // The closing animation; while another busy phase runs only its panels close.
    void start();

    // Its stages, in their order.
    void closePanels();                // the About window, the colour panel, the preferences
    void emptyInterface();             // busy; the working controls, menus, toolbar and source text go
    void showFingerNumbersOnly();      // the pointers go, the keyboard keeps its finger numbers
    void slideLineOut(int tick);       // a tick of the line's slide-out
    void lineSlidOut();
    void closeDrawer();                // the drawer closes, or the fade follows at once
    void fadeOutWindow();              // the drawer is shut: the main window fades out
    void windowFadeOutStep(int tick);  // a tick of the main window's fade-out
    void windowFadedOut();
    void rebuildAfterClosing();
    void wallFadeOutStep(int tick);    // a tick of the wall's fade-out

signals:
    // What the animation asks of the rest of the program on its way.
    // The shown line is given up: its clock is disarmed, its time counts nowhere.
    void typingLineAbandonRequested();
    // The rebuild for the current layout (the animation ran for a restart).
    void restartRequested();

private:
    const Settings &settings;
    SettingsChanges &settingsChanges;
    ProgramState &programState;
    Lifecycle &lifecycle;
    TypingEngine &engine;
    ImportedText &importedText;
    const KeyboardLayout &keyboardLayout;
    Toolbar &toolbar;
    Sounds &sounds;
    Housekeeping &housekeeping;
    SourceTextPanel &sourceTextPanel;
    WindowAndDrawer &windowAndDrawer;
    QuitSequence &quitSequence;
    const Views &views;
};

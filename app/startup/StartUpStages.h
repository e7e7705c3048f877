#pragma once
// The start-up's stages around the keyboards' build: the busy beginning (the
// About window and the session log's header), the light or dark appearance,
// the agreement after its fade, the wall's and the main window's fade-in (also
// after a rebuild) and, at its end, the drawer and the first exercise line.

#include <QObject>

struct Settings;
class SettingsChanges;
struct Views;
class Documents;
class KeyboardLayout;
class Lifecycle;
class ProgramState;
class SessionRecord;
class Toolbar;
class UpdateCheckAndWebLinks;
class WindowAndDrawer;

class StartUpStages : public QObject {
    Q_OBJECT
public:
    // `views` are read as the interface fills them in.
    StartUpStages(SettingsChanges &settingsChanges, ProgramState &programState, Lifecycle &lifecycle, KeyboardLayout &keyboardLayout,
                  Toolbar &toolbar, Documents &documents, UpdateCheckAndWebLinks &updateCheckAndWebLinks,
                  SessionRecord &sessionRecord, WindowAndDrawer &windowAndDrawer, const Views &views,
                  QObject *parent = nullptr);

    void beginStartUp();                // busy state, About window, session header
    void takeAppearance();              // the palette and colours of the light or dark appearance
    void showAppearance();              // the pointers and keys in the appearance's colours
    void showAgreementAfterFade();
    // Shows the window after a (re)build: at the first start with the wall
    // the wall fades in first, then the window.
    void fadeIn();
    void wallFadeInStep(int tick);      // one tick of the wall's fade-in
    void fadeInWindow();
    void windowFadeInStep(int tick);    // one tick of the window's fade-in
    void showWindowForFadeIn();
    void windowFadedIn();               // the end of the fades: the drawer opens, the first line
    // A line is in place and its typing begins: after a forced quit the
    // default toolbar comes back, the toolbar shows when the start-up asks for
    // it, and the first build and the start-up's About are over.
    void lineInPlace();

signals:
    // The fades are over (and the drawer open when it is to be): the first
    // exercise line.
    void nextLineRequested();

private:
    const Settings &settings;
    SettingsChanges &settingsChanges;
    ProgramState &programState;
    Lifecycle &lifecycle;
    KeyboardLayout &keyboardLayout;
    Toolbar &toolbar;
    Documents &documents;
    UpdateCheckAndWebLinks &updateCheckAndWebLinks;
    SessionRecord &sessionRecord;
    WindowAndDrawer &windowAndDrawer;
    const Views &views;
};

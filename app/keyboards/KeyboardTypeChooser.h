#pragma once
// The keyboard-type chooser: the start-up asks for the hardware type when the
// desktop cannot tell it, the menu command asks again, and the answer is kept
// for the next starts (a run keeps the shape it started with: a new answer by
// the command is told to come with the next start, and the program goes on).

#include <QObject>
#include <cstdint>

struct Settings;
class SettingsChanges;
struct Views;
class FileNotices;
class KeyboardLayout;
class Lifecycle;
class Sounds;

class KeyboardTypeChooser : public QObject {
    Q_OBJECT
public:
    // The panels that wait for the user's answer at the start-up.
    enum class WaitingPanel { Agreement, Chooser };

    // `views` (the main window's menus, the chooser) are read as the
    // interface fills them in.
    KeyboardTypeChooser(SettingsChanges &settingsChanges, KeyboardLayout &keyboardLayout, Lifecycle &lifecycle, Sounds &sounds,
                        FileNotices &fileNotices, const Views &views, QObject *parent = nullptr);

    // The detection step of the start-up: the desktop's type, or the chooser
    // asks (the menus wait for its answer).
    void detectKeyboardType();
    // The chooser in front, its button of the type last chosen the default.
    void showKeyboardTypeChooser();
    // The menu command: the chooser asks again (not where the model names the type).
    void chooseKeyboardType();
    // One of the chooser's buttons: KeyboardType::ansi, iso or jis.
    void chooseType(uint32_t type);
    // A close request on a panel that waits for an answer.
    void closeWaitingPanel(WaitingPanel panel);

signals:
    // The type is known: the start-up goes on (the keyboards are built).
    void keyboardTypeKnown();
    // The program quits, with its closing animation (a close request on a
    // panel the start-up waits for).
    void quitRequested();

private:
    const Settings &settings_;
    SettingsChanges &settingsChanges_;
    KeyboardLayout &keyboardLayout_;
    Lifecycle &lifecycle_;
    Sounds &sounds_;
    FileNotices &fileNotices_;
    const Views &views_;
};

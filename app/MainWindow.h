#pragma once
// The main window.  Every key event of the main window and its drawer comes
// here (unless a text field being edited takes it, or a menu is open; a key
// that types comes here also while the menu bar holds the keyboard after a
// menu was closed with Escape): the window records the key
// press, lights the key on the visual keyboard and hands the press to the
// typing engine or the key selection.  Closing the window is a request
// (closeRequested; the application is asked to terminate when nobody follows
// it); a maximise request leaves the window at its fixed size and is passed on
// (zoomRequested: the background wall comes or goes); minimising the window
// hides the application (minimised, restored).
// A key press that reaches the typing engine or the key selection leaves the
// window as one of its key signals, carrying the whole press.

#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include "engine/KeyPress.h"
#include "platform/KeyEvents.h"

class DrawerView;
class KeyboardLayout;
class ProgramState;
struct VisualKeys;
class Sounds;
struct Settings;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `state`: the program state its key handling reads (the controller's).
    explicit MainWindow(ProgramState &state, QWidget *parent = nullptr);
    ~MainWindow() override;

    // What the key handling asks of the rest of the program: the keyboard type
    // of the settings, the Caps Lock state from the layout service, the
    // sounds (the Caps Lock alert in customise mode) and the drawer's view
    // (the visual keyboard's keys, which a key press lights).  Until they are
    // given, keys are read for no particular keyboard type, play nothing and
    // light no key.
    void setKeyServices(const Settings *settings, KeyboardLayout *keyboardLayout, Sounds *sounds,
                        const DrawerView *drawer);

    // The window's own key handling, in the program's key codes.
    void keyDown(const KeyEventData &event);
    void keyUp(int keyCode);
    void flagsChanged(int keyCode, uint32_t modifierFlags);
    // The lit modifier keys that `heldFlags` does not hold go dark.
    void clearReleasedModifiers(uint32_t heldFlags);

    // Reads a Qt key event and passes it on to the handlers above.
    void handleKeyEvent(QKeyEvent *event);

    // The Caps Lock alert's end.
    void alertDidEnd(int returnCode);

    // Whether a text field has something to cut (editable, with a selection);
    // only then does it keep Cut from the menus.
    static bool canCut(QObject *target);

    // The duration of the window's animated frame changes.
    static double animationResizeTime() { return 0.3; }

signals:
    // A key press while a line is typed (neither a command nor Escape).
    void keystroke(const KeyPress &key);
    // A key press in customise mode that selects its key (Shift: the upper half).
    void keySelected(const KeyPress &key);
    // A key press in customise mode whose key cannot be selected.
    void keyRefused(const KeyPress &key);
    // The close button was used (the window stays: the answer decides how
    // the program quits).
    void closeRequested();
    // The zoom button was used (the window has kept its size).
    void zoomRequested();
    // The window was minimised (the program's other windows go next), or came
    // back from it (they are back).
    void minimised();
    void restored();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ownsKeysOf(QObject *target) const;
    bool ownsKeyAt(QObject *watched) const;
    bool typesPastMenuBar(QObject *target, const QKeyEvent *event) const;
    ProgramState &programState() const { return programState_; }
    ProgramState &programState_;
    VisualKeys visualKeys() const;
    const Settings *settings_ = nullptr;
    KeyboardLayout *keyboardLayout_ = nullptr;
    Sounds *sounds_ = nullptr;
    const DrawerView *drawer_ = nullptr;
    QSet<int> heldModifiers;   // modifier keys (codes 54..62) now down
    QList<QPointer<QWidget>> hiddenWithWindow;   // the other windows taken away while minimised
};

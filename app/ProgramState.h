#pragma once
// What the program is doing and the visual keyboard's buttons: the state that the controller and the main window's
// key handling, prompt field and source-text view read.  The controller owns
// the one instance and hands it to those windows when it makes or connects
// them.

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

class KeyButton;
class QWidget;

class ProgramState {
public:
    // ---- what the program is doing -------------------------------------------------------
    // Busy: key presses are ignored and a quit is answered at once.
    bool busy() const { return busy_; }
    void setBusy(bool on) { busy_ = on; }
    // An exercise line is being typed.
    bool lineBeingTyped() const { return lineBeingTyped_; }
    void setLineBeingTyped(bool on) { lineBeingTyped_ = on; }
    // Customise mode: the keys of the exercises are being chosen.
    bool customiseMode() const { return customiseMode_; }
    void setCustomiseMode(bool on) { customiseMode_ = on; }
    // The mode the alerts of the customise mode belong to (AlertSpec::mode):
    // they end with it.
    static QString customiseModeAlerts() { return QStringLiteral("customise mode"); }
    // The first build of this run (keyboards and the first line) is in progress.
    bool firstBuild() const { return firstBuild_; }
    void setFirstBuild(bool on) { firstBuild_ = on; }
    // The running update check was started by the start-up fade: it tells
    // only of an update.
    bool updateCheckFromStartUp() const { return updateCheckFromStartUp_; }
    void setUpdateCheckFromStartUp(bool on) { updateCheckFromStartUp_ = on; }
    // The background wall is shown.
    bool wallShown() const { return wallShown_; }
    void setWallShown(bool on) { wallShown_ = on; }

    // ---- the quit ------------------------------------------------------------------------
    // A terminate request has gone through the application's terminate().
    bool terminateRequested() const { return terminateRequested_; }
    void setTerminateRequested(bool on) { terminateRequested_ = on; }
    // The quit did not come from the program's own Quit commands.
    bool quitFromOutside() const { return quitFromOutside_; }
    void setQuitFromOutside(bool on) { quitFromOutside_ = on; }

    // ---- choices kept with the settings --------------------------------------------------
    // The typing priority: 0 Quantity, 1 Quality, 2 Accuracy.
    int32_t typingPriority() const { return typingPriority_; }
    void setTypingPriority(int32_t priority) { typingPriority_ = priority; }

    // ---- the visual keyboard -------------------------------------------------------------
    // Its buttons by key-button index (filled when the keyboards are built).
    QList<KeyButton *> &visualKeys() { return visualKeys_; }
    const QList<KeyButton *> &visualKeys() const { return visualKeys_; }
    // Per button: its label was large before a key press lit it.
    std::array<bool, 71> &largeKeyTitles() { return largeKeyTitles_; }
    const std::array<bool, 71> &largeKeyTitles() const { return largeKeyTitles_; }
    // The red frame shown over the visual keyboard while Caps Lock is on.
    QWidget *capsLockOverlay() const { return capsLockOverlay_; }
    void setCapsLockOverlay(QWidget *overlay) { capsLockOverlay_ = overlay; }

private:
    bool busy_ = true;
    bool lineBeingTyped_ = false;
    bool customiseMode_ = false;
    bool firstBuild_ = true;
    bool updateCheckFromStartUp_ = false;
    bool wallShown_ = true;
    bool terminateRequested_ = false;
    bool quitFromOutside_ = true;
    int32_t typingPriority_ = 0;

    QList<KeyButton *> visualKeys_;
    std::array<bool, 71> largeKeyTitles_{};
    QWidget *capsLockOverlay_ = nullptr;
};

#pragma once
// What the program is doing and the visual keyboard's label sizes: the state
// that the parts and the main window's key handling, prompt field and
// source-text view read.  The controller owns the one instance and hands it to the parts
// and windows when it makes them.  It changes through calls named for what
// happens, and announces what the windows show of it: a busy spell, a line's
// start and end, the customise mode and the wall.  The main window's view
// listens (busy indicator, working controls, menus, check marks); the parts
// set the state and leave the window to follow it.

#include "app/views/BusyControls.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

class ProgramState : public QObject {
    Q_OBJECT
public:
    explicit ProgramState(QObject *parent = nullptr) : QObject(parent) {}

    // ---- what the program is doing -------------------------------------------------------
    // Busy: key presses are ignored and a quit is answered at once.
    bool busy() const { return busy_; }
    // A busy spell that the main window shows begins (a rebuild, a line's
    // end, a mode switch, …) or ends: busyChanged tells it with the working
    // controls it covers.
    void beginBusySpell(BusyControls controls = BusyControls::Working) { changeBusy(true, controls); }
    void endBusySpell(BusyControls controls = BusyControls::Working) { changeBusy(false, controls); }
    // A quiet spell: key presses go unheard for a moment (the window's resize,
    // a paste being taken in) and the window shows nothing of it.
    void beginQuietBusySpell() { busy_ = true; }
    void endQuietBusySpell() { busy_ = false; }
    // An exercise line is being typed.
    bool lineBeingTyped() const { return lineBeingTyped_; }
    // The typing of a line starts, or the line is finished or given up
    // (lineStarted, lineEnded tell it).
    void lineStarts()
    {
        lineBeingTyped_ = true;
        emit lineStarted();
    }
    void lineEnds()
    {
        lineBeingTyped_ = false;
        emit lineEnded();
    }
    // Customise mode: the keys of the exercises are being chosen
    // (customiseModeChanged tells when it turns).
    bool customiseMode() const { return customiseMode_; }
    void enterCustomiseMode() { changeCustomiseMode(true); }
    void leaveCustomiseMode() { changeCustomiseMode(false); }
    // The mode the alerts of the customise mode belong to (AlertContent::mode):
    // they end with it.
    static QString customiseModeAlerts() { return QStringLiteral("customise mode"); }
    // The first build of this run (keyboards and the first line) is in progress.
    bool firstBuild() const { return firstBuild_; }
    // The first line of the run is up: the first build is over.
    void firstBuildEnds() { firstBuild_ = false; }
    // The running update check was started by the start-up fade: it tells
    // only of an update.
    bool updateCheckFromStartUp() const { return updateCheckFromStartUp_; }
    // The start-up fade starts an update check; a check's outcome was told.
    void updateCheckStartsAtStartUp() { updateCheckFromStartUp_ = true; }
    void updateCheckTold() { updateCheckFromStartUp_ = false; }
    // The background wall is shown.
    bool wallShown() const { return wallShown_; }
    // The wall was put up behind the window, or taken down; wallShownChanged
    // tells when it turns.
    void wallPutUp() { changeWallShown(true); }
    void wallTakenDown() { changeWallShown(false); }

    // ---- the quit ------------------------------------------------------------------------
    // A terminate request has gone through the application's terminate().
    bool terminateRequested() const { return terminateRequested_; }
    void terminateAsked() { terminateRequested_ = true; }
    // The quit did not come from the program's own Quit commands.
    bool quitFromOutside() const { return quitFromOutside_; }
    // A quit is asked by the program's own Quit command, or from outside it
    // (the session's end, a termination signal).
    void quitAskedFromInside() { quitFromOutside_ = false; }
    void quitAskedFromOutside() { quitFromOutside_ = true; }

    // ---- choices kept with the settings --------------------------------------------------
    // The typing priority: 0 Quantity, 1 Quality, 2 Accuracy.
    int32_t typingPriority() const { return typingPriority_; }
    void chooseTypingPriority(int32_t priority)
    {
        if (typingPriority_ == priority)
            return;
        typingPriority_ = priority;
        emit typingPriorityChosen(priority);
    }
    // The choices the settings keep, as they were loaded.
    void takeSavedChoices(bool wallShown, int32_t typingPriority)
    {
        changeWallShown(wallShown);
        chooseTypingPriority(typingPriority);
    }

    // ---- the visual keyboard -------------------------------------------------------------
    // Per button (by key-button index; the buttons are the drawer's view's):
    // its label was large before a key press lit it.
    std::array<bool, 71> &largeKeyTitles() { return largeKeyTitles_; }
    const std::array<bool, 71> &largeKeyTitles() const { return largeKeyTitles_; }

signals:
    // A busy spell the window shows began (true) or ended (false), covering `controls`.
    void busyChanged(bool busy, BusyControls controls);
    // The typing of a line started; the line was finished or given up.
    void lineStarted();
    void lineEnded();
    // The customise mode was entered (true) or left (false).
    void customiseModeChanged(bool on);
    // The wall came (true) or went (false).
    void wallShownChanged(bool shown);
    // Another typing priority was chosen.
    void typingPriorityChosen(int32_t priority);

private:
    void changeBusy(bool busy, BusyControls controls)
    {
        busy_ = busy;
        emit busyChanged(busy, controls);
    }
    void changeCustomiseMode(bool on)
    {
        if (customiseMode_ == on)
            return;
        customiseMode_ = on;
        emit customiseModeChanged(on);
    }
    void changeWallShown(bool shown)
    {
        if (wallShown_ == shown)
            return;
        wallShown_ = shown;
        emit wallShownChanged(shown);
    }

    bool busy_ = true;
    bool lineBeingTyped_ = false;
    bool customiseMode_ = false;
    bool firstBuild_ = true;
    bool updateCheckFromStartUp_ = false;
    bool wallShown_ = true;
    bool terminateRequested_ = false;
    bool quitFromOutside_ = true;
    int32_t typingPriority_ = 0;

    std::array<bool, 71> largeKeyTitles_{};
};

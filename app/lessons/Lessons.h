#pragma once
// The lessons' operations: the level change and the level commands, copy and
// paste of a level in customise mode, the restore of the factory levels, the
// five level-advance rule pop-ups, and the key selection on the
// customisation keyboard with the two notices of the keyboards.  The levels
// and their counters are the LevelBook's; the level list and the current
// level are settings; the level logic itself is the level model's.
//
// The controls' handlers take their sender (the pop-up, the menu item, the
// key half clicked); a handler that does not read it may be called without.

#include "exercises/LevelModel.h"

#include <QObject>
#include <QString>
#include <functional>

struct InterfaceControls;
struct Views;
struct KeyPress;
struct Settings;
class SettingsChanges;
struct Views;
class ImportedText;
class KeyboardLayout;
class LevelBook;
class ProgramState;
class SessionRecord;
class Sounds;

class Lessons : public QObject {
    Q_OBJECT
public:
    // Who changes the level: the user's pick in the pop-up (the level's
    // counters start afresh and the next run-log line heads its content), or
    // the program (the level commands, the paste, the level rules: they clear
    // what they need themselves).
    enum class Origin { Pick, Program };

    // `controls` and `views` are read as the interface fills them in; `customize` enters
    // or leaves the customise mode (a level picked while typing passes
    // through it to the first line of the new level).
    Lessons(SettingsChanges &settingsChanges, LevelBook &levelBook, ImportedText &importedText,
            SessionRecord &sessionRecord, Sounds &sounds, const ProgramState &programState,
            const KeyboardLayout &keyboardLayout, const InterfaceControls &controls, const Views &views,
            std::function<void()> customize, QObject *parent = nullptr);

    // ---- the level change ------------------------------------------------------------
    // The one place the level changes: to the level the pop-up shows.
    void changeLevel(Origin origin);
    // The pop-up's handler: the user picked a level.
    void changeLevel(QObject *sender) { (void)sender; changeLevel(Origin::Pick); }
    // The level commands (menu items): refused at either end.
    void levelFirst(QObject *sender = nullptr);
    void levelLast(QObject *sender = nullptr);
    void levelNext(QObject *sender = nullptr);
    void levelPrevious(QObject *sender = nullptr);
    void levelOff(QObject *sender = nullptr);
    // Pops the level pop-up open.
    void levelMenuOpen(QObject *sender = nullptr);

    // ---- the training set and the level edit -------------------------------------------
    // The training set's key halves lit on the customisation keyboard (the
    // others dark), and the set kept for the lines.
    void takeTrainingSet(const LevelModel::TrainingSet &set);
    // The level edited on the customisation keyboard goes into the level
    // list (the housekeeping tick asks); the pop-up's titles follow, and a
    // pop-up asked for meanwhile opens.
    void takeEditedLevel();
    // The level pop-up's titles show the keys each level introduces.
    void updateLevelMenuTitles();

    // ---- copy and paste of a level, the factory levels --------------------------------
    // Each with its 0.1 s blink of the customisation keyboard.
    void levelCopy(QObject *sender = nullptr);
    void levelPaste(QObject *sender = nullptr);
    void restoreDefaultLevels(QObject *sender = nullptr);

    // ---- the level-advance rules --------------------------------------------------------
    // The five rule pop-ups (sender: the pop-up; the preferences' own otherwise).
    void changeLinesBeforeMovingUp(QObject *sender);
    void changeMostMistakesInGoodLine(QObject *sender);
    void changeGoodLinesToMoveUp(QObject *sender);
    void changeLinesBeforeMovingDown(QObject *sender);
    void changeSpeedToMoveUp(QObject *sender);

    // ---- key selection on the customisation keyboard ------------------------------------
    // A key pressed in customise mode clicks its key half, as the mouse would.
    void selectPressedKey(const KeyPress &key);
    // A key pressed in customise mode that selects nothing.
    void refuseUnselectableKey();
    // A click on a key half (sender: the click button, whose title is its
    // index): the half is selected or deselected.
    void switchOnOff(QObject *sender);
    // Selects every half the layout produces, or, when all are, deselects all.
    void selectAll(QObject *sender = nullptr);
    // The two keyboard notices (critical sheets ending in haveSeen:).
    void thisKeyIsNotSelectable(QObject *sender = nullptr);
    void keyboardClicked(QObject *sender = nullptr);
    // The end of a notice: the off sound.
    void haveSeen(QObject *sender = nullptr);

private:
    void runLevelCommand(LevelModel::LevelCommand command);
    void blinkCopy();
    void blinkPaste();
    void notice(const char *message, const QString &mode);

    const Settings &settings;
    SettingsChanges &settingsChanges;
    LevelBook &levelBook;
    ImportedText &importedText;
    SessionRecord &sessionRecord;
    Sounds &sounds;
    const ProgramState &programState;
    const KeyboardLayout &keyboardLayout;
    const InterfaceControls &controls;
    const Views &views;
    std::function<void()> customize;
};

#pragma once
// The lessons' operations: the level change and the level commands, copy and
// paste of a level in customise mode, the restore of the factory levels, the
// five level-advance rule pop-ups, and the key selection on the
// customisation keyboard with the two notices of the keyboards.  The levels
// and their counters are the LevelBook's; the level list and the current
// level are settings; the level logic itself is the level model's.
//
// The controls' handlers take nothing, or what the control shows or stands
// for: the rule pop-ups the tag they show, a key half its index.

#include "exercises/LevelModel.h"

#include <QObject>
#include <QString>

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

    // `views` is read as the interface fills it in.
    Lessons(SettingsChanges &settingsChanges, LevelBook &levelBook, ImportedText &importedText, SessionRecord &sessionRecord,
            Sounds &sounds, const ProgramState &programState, const KeyboardLayout &keyboardLayout,
            const Views &views, QObject *parent = nullptr);

    // ---- the level change ------------------------------------------------------------
    // The one place the level changes: to the level the pop-up shows (the
    // pop-up's handler, for the user's pick).
    void changeLevel(Origin origin);
    // The level rules chose `level` at the end of a line: the pop-up shows it
    // and the level changes to it.
    void takeLevelOfRules(int level);
    // The level commands (menu items): refused at either end.
    void levelFirst();
    void levelLast();
    void levelNext();
    void levelPrevious();
    void levelOff();
    // Pops the level pop-up open.
    void levelMenuOpen();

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
    void levelCopy();
    void levelPaste();
    void restoreDefaultLevels();
    // Every level back to its factory keys, as the settings restored at the
    // quit write them (level "OFF" too, whatever is lit).
    void takeFactoryLevels();

    // ---- the level-advance rules --------------------------------------------------------
    // The five rule pop-ups, each with the tag of the item chosen.
    void changeLinesBeforeMovingUp(int tag);
    void changeMostMistakesInGoodLine(int tag);
    void changeGoodLinesToMoveUp(int tag);
    void changeLinesBeforeMovingDown(int tag);
    void changeSpeedToMoveUp(int tag);

    // ---- key selection on the customisation keyboard ------------------------------------
    // A key pressed in customise mode clicks its key half, as the mouse would.
    void selectPressedKey(const KeyPress &key);
    // A key pressed in customise mode that selects nothing.
    void refuseUnselectableKey();
    // A click on the key half `key` (0..50, 70..120): the half is selected
    // or deselected.
    void switchOnOff(int key);
    // Selects every half the layout produces, or, when all are, deselects all.
    void selectAll();
    // The two keyboard notices (critical sheets ending in haveSeen:).
    void thisKeyIsNotSelectable();
    void keyboardClicked();
    // The end of a notice: the off sound.
    void haveSeen();

signals:
    // The customise mode is entered or left (the edit button's operation): a
    // level picked while typing passes through it to the first line of the
    // new level.
    void customizeRequested();

private:
    // Whether the current layout types the key of a layout-map slot.
    LevelModel::HasCharacter typable() const;
    void runLevelCommand(LevelModel::LevelCommand command);
    void showLevel();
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
    const Views &views;
};

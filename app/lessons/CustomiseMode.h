#pragma once
// The customise mode: the edit button's customize: enters it (busy interface,
// resting labels, the line slides out, the prompt, the drawer swaps to the
// customisation keyboard) and leaves it again (font fit, the drawer swaps
// back, the training set from the key halves, the next line).  A level chosen
// or a text imported in typing mode passes through the mode in one call.

#include "text/Values.h"

#include <QObject>

struct Settings;
class SettingsChanges;
struct Views;
class Housekeeping;
class ImportedText;
class KeyboardLayout;
class LevelBook;
class Lifecycle;
class ProgramState;
class SessionRecord;
class TypingEngine;
enum class TextOrigin;

class CustomiseMode : public QObject {
    Q_OBJECT
public:
    // `views` are read as the interface fills them in.
    CustomiseMode(SettingsChanges &settingsChanges, ProgramState &programState, LevelBook &levelBook, ImportedText &importedText,
                  SessionRecord &sessionRecord, TypingEngine &engine, const KeyboardLayout &keyboardLayout,
                  Housekeeping &housekeeping, Lifecycle &lifecycle, const Views &views, QObject *parent = nullptr);

    // The edit button: enters the customise mode, or leaves it.
    void customize();
    // The menu items of the mode click the edit button (which acts only while enabled).
    void changeMode();

    // The steps of customize: shared by both directions, then the entry and
    // the leave.
    void customisePrelude();
    void enterCustomiseMode();
    void leaveCustomiseMode();
    // A tick of the line's slide-out, then the prompt.
    void slideLineOut(int tick);
    void showCustomisePrompt();
    // A moment later: the drawer closes or not.
    void hideButton();
    // The drawer swaps to the customisation keyboard and back, the mode's
    // stages in their order.
    void showCustomisationKeyboard();
    void customisationKeyboardOpened();
    void showVisualKeyboard();
    void restoreTypingLine();
    // The exercise font after the leave: the selected font, fitted to the
    // typing line when it is too small or too large (or always with FitFont).
    void fitExerciseFont();

signals:
    // What the mode asks of the rest of the program on its way, in this order.
    // The source-text panel closes (the toolbar hidden outside the mode).
    void sourceTextCloseRequested();
    // The shown line is given up: its clock is disarmed, its time counts nowhere.
    void typingLineAbandonRequested();
    // The exercise counters folded into the session's (brownString reset too).
    void exerciseCountersFoldRequested(bool resetBrownString);
    // The resting labels of the visual keyboard.
    void homeLabellingRequested();
    // The text loader takes the text passed on by the mode's entry.
    void textLoadRequested(TextOrigin origin);
    // A changed line-width factor waiting in the preferences takes effect.
    void pendingFactorRequested();
    // The exercise font becomes the chosen one fitted to the typing line.
    void exerciseFontChosen(const FontValue &chosen);
    // The mode is over (or passed through): the next exercise line.
    void nextLineRequested();

private:
    const Settings &settings;
    SettingsChanges &settingsChanges;
    ProgramState &programState;
    LevelBook &levelBook;
    ImportedText &importedText;
    SessionRecord &sessionRecord;
    TypingEngine &engine;
    const KeyboardLayout &keyboardLayout;
    Housekeeping &housekeeping;
    Lifecycle &lifecycle;
    const Views &views;
};

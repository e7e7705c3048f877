#pragma once
// The typing session: a key press of the main window reaches enterKeystroke,
// the typing engine judges it and the session shows what the engine asks for
// (line colours, finger hints, pointers, sounds, the clock fields, the speed
// field, the drawer).  It closes a finished line at its terminator (the level
// rules, the next line) or blinks at a wrong one, changes the typing priority
// and folds the exercise counters (the session's interruption when the layout
// or the appearance changes is SessionInterruption's).  The line, the cursor and the counters are the
// engine's; the line on screen (its placing and pointers, the finger hints,
// the clock fields, the blink) is the LineOnScreen's; the widgets are the views'.

#include "engine/KeyGuidance.h"
#include "exercises/LevelModel.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct KeyPress;
struct KeystrokeResult;
struct Settings;
struct TypingSettings;
struct Views;
namespace RunLogLine { struct Input; }
class ImportedText;
class KeyboardLayout;
class LevelBook;
class LineOnScreen;
class ProgramState;
class QColor;
class SessionRecord;
class Sounds;
class TextMode;
class TypingEngine;

class TypingSession : public QObject {
    Q_OBJECT
public:
    // How a wrong key is treated, by the numbers the settings keep.
    enum class Priority { Quantity = 0, Quality = 1, Accuracy = 2 };

    // The parts the session works with (all outlive it).
    struct Parts {
        const Settings &settings;
        ProgramState &programState;
        Sounds &sounds;
        TypingEngine &engine;
        // The line as it is shown: its placing, the finger hints, the clock
        // fields and the blink.
        LineOnScreen &lineOnScreen;
        ImportedText &importedText;
        const KeyboardLayout &keyboardLayout;
        TextMode &textMode;
        SessionRecord &sessionRecord;
        LevelBook &levelBook;
        // Read as the interface fills them in.
        const Views &views;
    };

    TypingSession(Parts parts, QObject *parent = nullptr);
    ~TypingSession() override;
    TypingSession(const TypingSession &) = delete;
    TypingSession &operator=(const TypingSession &) = delete;

    // ---- the keystroke ---------------------------------------------------------------------
    // One key press of the main window while a line is typed.
    void enterKeystroke(const KeyPress &key);
    // A keystroke inside the line on screen: sounds, clock, blink, finger
    // hints, drawer, line and pointers as the engine asks.
    void showKeystroke(const KeystrokeResult &result);
    // The finger hint and pointers for the next keystroke; false when nothing
    // is guided (the line is then refreshed as it is).
    bool guideNextKeystroke(int code, std::optional<KeyGuidance::LabelState> &labels);
    // What the engine reads of settings and window at a key press.
    TypingSettings typingSettings() const;

    // ---- the line ----------------------------------------------------------------------------
    // The line start hands the rendered line to the engine (clock armed).
    void startTypingLine();
    // The shown line is given up (customise mode, the closing animation): its
    // clock is disarmed and its time counts nowhere.
    void abandonTypingLine();
    // The clock fields.
    void showClock(const QString &status, const QColor &colour);
    // The housekeeping tick's part: the typing clock of a line being typed
    // moves on and its field shows it.
    void runClock();

    // ---- the end of the line ----------------------------------------------------------------
    // The line completion on screen: clock paused, terminator slot and
    // markers, terminator hint, speed field.
    void showLineCompletion(const KeystrokeResult &result);
    // The right terminator (level rules, next line) and a wrong one (drawer
    // rule, end sound, blink).
    void rightTerminator();
    void wrongTerminator(const KeystrokeResult &result);
    // The finger digit on the terminator key (the finished line waits for it),
    // and its return to the resting labels when the line is closed.
    void labelTerminator(int terminator);
    void unlabelTerminator(int terminator);
    // What the session log's trace of the finished line describes: the line,
    // its number and speed, its training content and the layout's keys.
    RunLogLine::Input runLogLineInput() const;

    // ---- the wrong-key blink ----------------------------------------------------------------
    // Disables the blinking buttons (with `skipHeld` not those whose key is
    // held), jolts the moving or the terminator markers and schedules blink
    // after 0.1 s.  A pending blink ends first.
    void startBlink(bool terminatorMarkers, bool skipHeld);
    // The end of the 0.1 s wrong-key blink.
    void blink();

    // ---- the typing priority ----------------------------------------------------------------
    // The priority pop-up and its menu items: `priority` judges the keys from
    // now on (the pop-up and the items' marks show it).
    void changeTypingPriority(Priority priority);
    // The pending mistake of the current character is forgotten, its Delete
    // hint goes.
    void forgetPendingMistake();

    // ---- the session's counters ------------------------------------------------------------
    // The fold after a block: the exercise counters into the session counters,
    // reset (brownString too when asked), statistics cleared.
    void foldExerciseCounters(bool resetBrownString);

signals:
    // The finished line is closed and the level stays: the next exercise line.
    void nextLineRequested();
    // The finished line is closed and the level rules chose another level.
    void levelChosenByRules(int level);
    // A visual-keyboard button is labelled, or its alternate title while its key is held.
    void buttonLabelRequested(int index, const QString &title, int size);

private:
    const Parts parts_;
};

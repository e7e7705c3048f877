#pragma once
// The typing engine: everything that happens to the typing line between one
// key press and the next, without a window.  It owns the line being typed
// (keys, styled text, the UTF-16 range of every keystroke), the cursor
// (keystrokeIndex, textIndex), the per-key statistics and the exercise counters.  For each
// key press it translates the typed and the expected key through the current
// layout, judges the keystroke under the typing priority, colours the line,
// advances the cursor, completes the line with its speed, and at the line's
// end tests the terminator.  It plays nothing and draws nothing: it returns
// what changed and which events the typing session is to carry out (sounds,
// clock fields, finger hints, drawer clicks, blinks, the level rules).

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "engine/ExerciseCounters.h"
#include "engine/KeyPress.h"
#include "engine/KeyStatistics.h"
#include "exercises/RenderedLine.h"
#include "keyboard/KeyTranslation.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "text/StyledText.h"

class LayoutMap;

// What the engine reads of the settings and of the window at each key press.
struct TypingSettings {
    int accuracy = 1;              // typing priority: 0 Quantity, 1 Quality, 2 Accuracy
    bool localSoundOn = true;      // sounds are on
    bool metronomeRunning = false; // the metronome stepper's value is not 0
    bool theDrawerOpen = true;     // "DrawerDown": open the drawer at the second wrong key in a row
    bool theDrawerClose = false;   // "DrawerClose": close the drawer after a faultless line
    bool drawerOpen = true;        // the keyboard drawer is open now
    int returnTerminator = 0;      // 0 Space, 1 Return, 2 Tab (any other value acts as 0)
};

// What the typing session is to do after a key press, in the order given.
enum class TypingEvent {
    ClockStarted,       // first keystroke of the line: timing1 "Typing duration: mm:ss" and timing2
                        // "Timing started", both on blue
    RightSound,         // play the right-key sound (not stopped first)
    WrongSound,         // stop the wrong-key sound if it is playing, then play it
    WrongKeyBlink,      // blink the blinkButton keys and the moving markers (the Quality and Accuracy priorities;
                        // Quality leaves a held key's button enabled, Accuracy disables all of them)
    DeleteHint,         // Accuracy, wrong keystroke: the resting labels without the ; digit, "5" on the Delete
                        // key, blinkButton = {63, 36, 36} (comes before WrongKeyBlink)
    EraseStroke,        // Accuracy, the Delete keystroke that erases a mistake: the Delete key loses its "5"
    LabelReset,         // the cursor moved: take the finger hints off, home digits back
    KeyGuidance,        // show the finger hint and pointers for keys[keystrokeIndex]
    LineComplete,       // the line is finished: clock fields "Timing paused" on red, final line display with the
                        // terminator slot, terminator markers and hint, blinkButton = completion.blinkButton,
                        // speed field "%d/%d"; then the run-log line and the end-of-text steps
    CloseDrawer,        // click drawerButton: the drawer closes after a faultless line
    EndSound,           // play the end sound (not stopped first)
    EndSoundRestarted,  // stop the end sound if it is playing, then play it
    OpenDrawer,         // click drawerButton: the drawer opens at the second wrong keystroke in a row (a wrong
                        // terminator, or a wrong key under Quality or Accuracy)
    TerminatorBlink,    // disable the three blinkButton keys, terminator markers orange and jolted, blink: after 0.1 s
    RightTerminator,    // the line is closed: terminator hint back, busy, slide-out copy, then the level rules
};

// A stretch of the line's text and the style it now has.
struct StyledRange {
    int start = 0;
    int length = 0;
    TextStyle style;
    bool operator==(const StyledRange &) const = default;
};

// The values made afresh for each keystroke.
struct KeystrokeValues {
    QString typedText;       // what the typed key types (at most 2 UTF-16 units)
    int expectedCode = 0;    // |keys[keystrokeIndex]|
    QString expectedText;    // what the expected keystroke types (at most 2 units)
    int expectedLength = 0;  // UTF-16 units of the line the keystroke stands for (its recorded range)
    int keyval = 0;          // the typed key code after the JIS remap (93 -> 10, 94 -> 50)
};

// The figures of a finished line.
struct LineCompletion {
    int32_t lineCharacters = 0;   // keystrokes of the line that are not dead-key strokes
    double seconds = 0;           // the line's own typing time: from its first keystroke to its last,
                                  // on the typing clock
    int32_t speed = 0;            // characters per minute, 0..999
    int32_t words = 0;            // speed / 5
    std::array<int16_t, 3> blinkButton{};   // the terminator's buttons
};

struct KeystrokeResult {
    enum class Kind {
        Judged,            // a keystroke inside the line was judged (and the advance ran)
        NotHandled,        // the typing priority's judgement is not available: nothing judged, no advance
        RightTerminator,   // the line's terminator: the typing session applies the level rules
        WrongTerminator,   // any other key at the line end
    };
    Kind kind = Kind::Judged;
    bool right = false;            // Judged: the keystroke was right
    bool advanced = false;         // the cursor moved
    bool lineComplete = false;     // this keystroke finished the line (see completion)
    KeystrokeValues values;        // empty at the line end
    int guidedCode = 0;            // the keystroke code the key guidance shows next: |keys[keystrokeIndex]| after an advance,
                                   // the Delete key (0x33) while an erase is pending under Accuracy
    QList<TypingEvent> events;
    QList<StyledRange> changes;    // parts of line().string whose style changed, in the order written
    uint32_t keystrokeIndex = 0, textIndex = 0;   // the cursor after the key press
    LineCompletion completion;

    bool has(TypingEvent e) const { return events.contains(e); }
};

// The steps after a judged keystroke that handle the zero-width characters of
// an imported text and Thai SARA AM; the engine runs them through a hook.
enum class AfterKeyStep {
    InsertedSpaces,            // before the next-character marking
    ZeroWidthMarking,          // the four after it, in this order
    SpaceRemoval,
    InsertedSpaceBackground,
    SaraAmMarking,
};

struct AfterKeyContext {
    RenderedLine &line;          // text, keys, ranges and spaceInserted; keep the ranges in step with the text
    uint32_t keystrokeIndex;     // the keystroke just judged
    uint32_t &textIndex;         // the cursor's text index
    bool textLine;               // drop or lastString
    bool &firstInsertion;
    const LayoutMap *map;
    QList<StyledRange> &changes; // append what the step restyles
    std::function<bool(QChar)> isZeroWidth;   // the layout's zero-width test (see TypingEngine)
};
using AfterKeyHook = std::function<void(AfterKeyStep step, AfterKeyContext &context)>;

class TypingEngine {
public:
    // The current layout: the translation of key codes into characters (the
    // same the layout map was built from) and the map itself.
    void setLayout(KeyTranslate translate, const LayoutMap *map, uint32_t keyboardType);
    void setAfterKeyHook(AfterKeyHook hook) { afterKeyHook = std::move(hook); }

    // The line start: the line becomes the typing line, the cursor goes to its
    // start, the clock is armed ("Timing ready") and remembers clockSum;
    // brownString, mistakeSum, mistake and brown are cleared.
    void startLine(const RenderedLine &line, bool drop = false, bool lastString = false, bool colourPhase = true);
    // The first half of the line start, while the new line comes in: the line
    // becomes the typing line, the cursor goes to its start, brownString,
    // mistake and brown are cleared; the clock is left as it is.
    void showLine(const RenderedLine &line, bool drop = false, bool lastString = false, bool colourPhase = true);
    // The line has left the window (customise mode, the closing animation):
    // its text and inserted spaces are gone; its keystrokes and the cursor
    // stay, so that the cursor still tells whether the line was finished.
    void clearText();
    // Puts the cursor on keystroke `keystroke` with the text index `textIndex`
    // (a state set up from outside, e.g. a line typed so far).
    void placeCursor(uint32_t keystroke, uint32_t textIndex);

    // `enterKeystroke:` for one key press.
    KeystrokeResult enterKeystroke(const KeyPress &key, const TypingSettings &settings);

    // The typing clock reads the time from `clock`, seconds on a monotonic
    // clock (the program hands it the platform's, tests one they move by hand);
    // without one it reads std::chrono::steady_clock.
    using Clock = std::function<double()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // The line's time runs on that clock from its first keystroke to its last,
    // and clockSum grows by it; the housekeeping tick only brings clockSum up
    // to the moment of the tick, for the clock field, however late the tick
    // comes.  False while the clock does not run (not armed, not yet started
    // by the line's first keystroke, or paused by its end).
    bool tick();
    bool clockRunning() const { return manageClock && clockStarted; }
    bool clockArmed() const { return manageClock; }   // manageClock

    // The typing priority changed: the judgement of the current character
    // starts afresh under the new one.  A pending or carried mistake is
    // forgotten (mistake, brown and mistakeSum cleared, so no erase is pending
    // any more) and its character shows again as the one to type.  Returns the
    // parts of line().string whose style changed.
    QList<StyledRange> priorityChanged();

    // The shown line is given up (customise entry, closing animation): when its
    // clock is armed it is disarmed and clockSum goes back to its value at the
    // line's start, so the abandoned line's time counts nowhere.
    void abandonLine();

    // The priorities' judgements; false when the priority is not available
    // (all three are).  Under Quality and Accuracy a wrong keystroke leaves a
    // mistake pending (mistake()) and the cursor waits; Accuracy also wants
    // the mistake erased with the Delete key (key code 51) first.
    bool judgeQuantity(const KeyPress &key, const TypingSettings &settings, KeystrokeResult &result);
    bool judgeQuality(const KeyPress &key, const TypingSettings &settings, KeystrokeResult &result);
    bool judgeAccuracy(const KeyPress &key, const TypingSettings &settings, KeystrokeResult &result);

    // Whether the layout types `character` as a zero-width character: the
    // first of the plain and Shift slots (0..101) that holds it, then the JIS
    // yen and underscore keys, decides.
    bool isZeroWidthCharacter(QChar character) const;

    // ---- state ------------------------------------------------------------------
    const RenderedLine &line() const { return current; }
    uint32_t keystrokeIndex() const { return position; }
    uint32_t textIndex() const { return textPosition; }
    uint32_t keystrokeCount() const { return uint32_t(current.keys.size()); }
    bool atLineEnd() const { return position >= keystrokeCount(); }
    bool colourPhase() const { return switchFlag; }
    bool mistake() const { return mistakeFlag; }
    bool brown() const { return brownFlag; }
    // The expected keystroke code remembered by the last wrong keystroke under
    // Accuracy; while a mistake is pending it stands for the expected code
    // there.  Never cleared, not at a new line, not by a change of priority.
    int16_t memoK() const { return memoKey; }
    bool drop() const { return dropFlag; }
    bool lastString() const { return lastStringFlag; }

    // The exercise and session counters and the per-key statistics; the
    // engine counts every keystroke into them.
    const ExerciseCounters &counters() const { return counters_; }
    const KeyStatistics &keyStatistics() const { return keyStatistics_; }
    // The exercise counters folded into the session's (the brown string reset
    // too when asked).
    void foldCounters(bool resetBrownString) { counters_.fold(resetBrownString); }
    // A new layout starts every key's statistics afresh; a new training
    // content only the wrong-key weights.
    void clearKeyStatistics() { keyStatistics_.clear(); }
    void clearWrongKeyWeights() { keyStatistics_.stati.fill(0); }
    // The counters and statistics to change in place: the session's close
    // folds and resets them, and tests set up a stretch of typing this way.
    ExerciseCounters &editCounters() { return counters_; }
    KeyStatistics &editKeyStatistics() { return keyStatistics_; }

    // ---- the typing line's colours ---------------------------------------------------
    static QColor lightGray();   // typed right: calibrated white 0.8
    static QColor gray();        // typed wrong: white 0.5

private:
    ExerciseCounters counters_;
    KeyStatistics keyStatistics_;

    double now() const;
    void takeInTime(double at);
    QString translateText(int keyCode, unsigned modifierState) const;
    void endOfLine(const KeyPress &key, const TypingSettings &settings, KeystrokeResult &result);
    void advance(const TypingSettings &settings, KeystrokeResult &result);
    void completeLine(const TypingSettings &settings, KeystrokeResult &result);

    void rightSound(const TypingSettings &settings, KeystrokeResult &result) const;
    void wrongSound(const TypingSettings &settings, KeystrokeResult &result, bool atLastKeystroke = false) const;
    void mistypedColouring(const CharacterRange &range, bool underline, KeystrokeResult &result);
    void paint(const CharacterRange &range, const QColor *background, const QColor *foreground,
               KeystrokeResult &result);
    void drawerRule(const TypingSettings &settings, KeystrokeResult &result) const;
    void rightKeySteps(const KeyPress &key, const KeystrokeValues &v, int code, const CharacterRange &range, bool lost,
                       const TypingSettings &settings, KeystrokeResult &result);
    void qualityWrongSteps(int code, const CharacterRange &range, const QColor &background,
                           const TypingSettings &settings, KeystrokeResult &result);
    void accuracyWrongSteps(int code, const CharacterRange &backgroundRange, const CharacterRange &textRange,
                            const TypingSettings &settings, KeystrokeResult &result);
    bool lostAt(const CharacterRange &range) const;
    void rightKeyColouring(const CharacterRange &range, bool underline, KeystrokeResult &result);
    void deadKeyColouring(int start, bool right, KeystrokeResult &result);
    void nextCharacterMarking(uint32_t next, bool lostCheck, KeystrokeResult &result);
    void afterKeySteps(const TypingSettings &settings, KeystrokeResult &result);
    void runHook(AfterKeyStep step, KeystrokeResult &result);
    bool underlined(const KeyPress &key, const KeystrokeValues &values) const;
    CharacterRange rangeOf(uint32_t keystroke) const;
    CharacterRange characterRangeOf(uint32_t keystroke) const;
    void restyle(int start, int length, const std::function<void(TextStyle &)> &change, KeystrokeResult &result);

    KeyTranslate translate;
    const LayoutMap *map = nullptr;
    uint32_t keyboardType = KeyboardType::ansi;
    AfterKeyHook afterKeyHook;

    RenderedLine current;
    uint32_t position = 0;       // keystrokeIndex()
    uint32_t textPosition = 0;   // textIndex()
    bool switchFlag = true;      // colourPhase()
    bool mistakeFlag = false, brownFlag = false;
    int16_t memoKey = 0;         // memoK
    bool dropFlag = false, lastStringFlag = false;
    bool firstInsertion = true;
    bool manageClock = false;
    bool clockStarted = false;
    Clock clock_;
    double lineStartedAt = 0;    // the clock at the line's first keystroke
    double clockReadAt = 0;      // the clock when clockSum last took in the time
};

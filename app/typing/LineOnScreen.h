#pragma once
// The line on screen: the line being typed as the typing strip and the visual
// keyboard show it.  It holds the line's state (the TypingLine: the rendered
// line, the clock, the blink, the pointers' rest heights) and owns its placing
// in the strip with the pointers over it (the LinePlacement) and the finger
// hints on the visual keyboard (the FingerGuide).  The line start brings a
// new line in with it; the typing session moves it along, shows its clock,
// its completion and its wrong-key blinks.  The widgets stay the views'.

#include "app/typing/FingerGuide.h"
#include "app/typing/LinePlacement.h"

#include "engine/KeyGuidance.h"
#include "engine/TypingSpeed.h"

#include <QList>
#include <array>
#include <cstdint>
#include <functional>

struct RenderedLine;
struct Settings;
struct Views;
class ImportedText;
class KeyboardLayout;
class ProgramState;
class QColor;
class QString;
class TextMode;
class Timer;
class TypingLine;

class LineOnScreen {
public:
    // What the line on screen shows and reads.  `views` are read as the
    // interface fills them in; the visual keyboard's buttons and their
    // large-title marks are `programState`'s; `fingers` is the finger table
    // of the keyboard's geometry.  All outlive the line on screen.
    struct Parts {
        // The line's state (the session record reads and sets its clock too).
        TypingLine &typingLine;
        const Views &views;
        const Settings &settings;
        ProgramState &programState;
        const ImportedText &importedText;
        const KeyboardLayout &keyboardLayout;
        const TextMode &textMode;
        const KeyGuidance::FingerTable &fingers;
    };
    explicit LineOnScreen(const Parts &parts);
    LineOnScreen(const LineOnScreen &) = delete;
    LineOnScreen &operator=(const LineOnScreen &) = delete;

    // The line's placing and its finger hints, for whoever reads a frame or
    // the keys' labels directly.
    LinePlacement &placement() { return placement_; }
    FingerGuide &fingerGuide() { return fingerGuide_; }

    // ---- a new line ---------------------------------------------------------------------
    // The rendered line the typing engine starts from, and whether a character
    // the layout cannot type was lost for the next line's rendering.
    const RenderedLine &renderedLine() const;
    void takeRenderedLine(const RenderedLine &line);
    bool lostCode() const;
    void keepLostCode(bool lost);
    // The finger hint for the first keystroke of `line` (none for an empty line).
    void guideFirstKeystroke(const RenderedLine &line);
    // The finger of each key code on the keyboard in use.
    const KeyGuidance::FingerTable &fingers() const { return fingerGuide_.fingers(); }
    // The new line waits below the typing strip with the moving pointers over
    // its first character (a right-to-left line has none).
    void placeBelowStrip(const RenderedLine &line);
    // Whether the line scrolls horizontally (a text line may, a level line never does).
    bool scrollsHorizontally() const;
    // A scrolling text's next line goes on in place: the line at the strip's
    // foot at once, the finished line cleared.
    void goOnInPlace();
    // A step of the slide-in: the new line has risen `risen` pixels from
    // below while the finished one leaves at the top.
    void slideIn(int risen);
    // The moving pointers shown for typing (a right-to-left line has none).
    void showMovingPointers();

    // ---- the keystrokes -------------------------------------------------------------------
    // The line refreshed in its frame for `keystroke` of `line` (the colours
    // of a judgement); returns the x of the character's centre.
    double placeAtKeystroke(const RenderedLine &line, int keystroke);
    // The line placed around `keystroke` of `line` and the moving pointers
    // moved over it (a move repaints just the old and the new place).
    void moveToKeystroke(const RenderedLine &line, int keystroke);
    // The keys' labels as the key guidance sees them, and their display (only
    // the buttons whose label changes are touched).
    KeyGuidance::LabelState labelState() const { return fingerGuide_.labelState(); }
    void showLabelState(const KeyGuidance::LabelState &state) { fingerGuide_.showLabelState(state); }
    // The buttons the next blink disables.
    void setBlinkingButtons(const std::array<int16_t, 3> &buttons);

    // ---- the line's completion ----------------------------------------------------------------
    // The whole finished `line` with its terminator slot in white, the solid
    // pointers over that slot (a right-to-left line has none).  A horizontally
    // scrolling line moves so that the slot stands where the next character
    // would, its neighbours beside it.
    void showFinishedLine(const StyledText &line);
    // The solid pointers leave with the finished line.
    void hideSolidPointers();

    // ---- the clock fields -----------------------------------------------------------------
    // The clock reads `time`, shown in the clock fields (the running line's).
    void setClock(const TypingSpeed::MinutesSeconds &time);
    void showRunningClock(const TypingSpeed::MinutesSeconds &time);
    // The clock fields show the clock with `status` in `colour`.
    void showClock(const QString &status, const QColor &colour);

    // ---- the wrong-key blink -----------------------------------------------------------------
    // A blink that is still running has its timer stopped: true, and its
    // end is the caller's; false when none runs.
    bool stopRunningBlink();
    // The blink starts: the blinking buttons disabled (with `skipHeld` not
    // those whose key is held), the moving or the terminator markers jolted,
    // and the blink kept with the timer `scheduleEnd` makes for its end.
    void startBlink(bool terminatorMarkers, bool skipHeld, const std::function<Timer *()> &scheduleEnd);
    // The blink ends: the buttons it disabled come back, and the markers of
    // the position (`atLineEnd`: the terminator markers) and those it jolted
    // return to their colour and rest heights.
    void endBlink(bool atLineEnd);

private:
    const Parts parts_;
    LinePlacement placement_;
    FingerGuide fingerGuide_;
};

#pragma once
// The state of the line being typed on screen, as the line on screen keeps
// it (the session record reads and sets its clock too): the rendered line the
// engine starts from, the typing clock's minutes and seconds, the buttons the
// wrong-key blink disables and the blink that is running, the pointers' rest
// heights, and the character a text line could not type, carried to the next
// line's rendering.  The widgets stay the main window's.

#include <QList>
#include <QPointer>
#include <array>
#include <cstdint>

#include "engine/TypingSpeed.h"
#include "exercises/RenderedLine.h"
#include "platform/Timer.h"

class TypingLine {
public:
    TypingLine() = default;
    TypingLine(const TypingLine &) = delete;
    TypingLine &operator=(const TypingLine &) = delete;

    // ---- the line ---------------------------------------------------------------------
    // The line being typed: its keystrokes, its text and the stretch of text
    // of every keystroke.  The typing engine starts from it.
    const RenderedLine &renderedLine() const { return renderedLine_; }
    void takeRenderedLine(const RenderedLine &line) { renderedLine_ = line; }

    // Whether the text mapping put the joker key in place of a character the
    // layout cannot type and no rendering has cleared it yet; the next
    // line's renderer starts from it.
    bool lostCode() const { return lostCode_; }
    void keepLostCode(bool lost) { lostCode_ = lost; }

    // ---- the typing clock ---------------------------------------------------------------
    // The minutes and seconds the clock field shows.
    struct Clock {
        int16_t mins = 0;
        int16_t secs = 0;
    };
    Clock clock() const { return clock_; }
    // The clock reads `duration`: the running line's time, a summary block's
    // or the session's.
    void setClock(const TypingSpeed::MinutesSeconds &duration);

    // ---- the wrong-key blink --------------------------------------------------------------
    // The buttons the next blink disables: those of the expected keystroke,
    // the Delete key's after a Delete hint, or the terminator's.
    const std::array<int16_t, 3> &blinkingButtons() const { return blinkButton_; }
    void setBlinkingButtons(const std::array<int16_t, 3> &buttons) { blinkButton_ = buttons; }

    // Whether a blink is running (its end has not come yet).
    bool blinkRunning() const { return !wrongKeyBlinker_.isNull(); }
    // A blink has begun: it disabled the buttons `disabled`, jolted the
    // terminator markers (or else the moving ones) and ends with `timer`.
    void blinkStarted(const QList<int> &disabled, bool terminatorMarkers, Timer *timer);
    // The running blink's timer stops; its buttons and markers stay as they are.
    void stopBlinkTimer();
    // The running blink ends: its timer stops and the buttons it disabled
    // are returned (they are the caller's to enable).
    QList<int> endBlink();
    // The marker pair the end of a blink puts back besides the pair of the
    // position: the pair the running blink jolted, or after a blink's end
    // the pair it left shown (true: the terminator markers).
    bool blinkedTerminatorMarkers() const { return blinkTerminatorMarkers_; }
    void setBlinkedTerminatorMarkers(bool terminatorMarkers) { blinkTerminatorMarkers_ = terminatorMarkers; }

    // ---- the pointers -------------------------------------------------------------------
    // The pointers' rest heights, from where the interface placed the lower
    // and the upper pointers; a jolt moves a lower pointer 2 px down and an
    // upper one 2 px up.
    void takePointerRestHeights(float lower, float upper);
    float lowerPointerRest() const { return bottop_; }
    float lowerPointerJolted() const { return botbot_; }
    float upperPointerRest() const { return topbot_; }
    float upperPointerJolted() const { return toptop_; }

private:
    RenderedLine renderedLine_;
    bool lostCode_ = false;
    Clock clock_;
    std::array<int16_t, 3> blinkButton_{};
    QList<int> blinkDisabled_;               // the buttons the running blink disabled
    bool blinkTerminatorMarkers_ = false;
    QPointer<Timer> wrongKeyBlinker_;        // the running blink's timer
    float bottop_ = 0, botbot_ = 0, topbot_ = 0, toptop_ = 0;
};

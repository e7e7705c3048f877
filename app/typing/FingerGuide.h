#pragma once
// The finger hints on the visual keyboard: the keys' labels as the key
// guidance sees them, their display (only the buttons that change are
// touched) and the hint of a keystroke by the held-key rule, with the buttons
// the next wrong-key blink disables.

#include "engine/KeyGuidance.h"

class ProgramState;
class TypingLine;
struct Views;

class FingerGuide {
public:
    // The visual keyboard's buttons are read from the drawer's view, their
    // large-title marks from `programState`; the blinking buttons are kept in
    // `typingLine`.
    // `fingers`: the finger table of the keyboard's geometry (the keyboard
    // construction fills it); it outlives the guide.
    FingerGuide(ProgramState &programState, const Views &views, TypingLine &typingLine,
                const KeyGuidance::FingerTable &fingers);
    FingerGuide(const FingerGuide &) = delete;
    FingerGuide &operator=(const FingerGuide &) = delete;

    // The labels of the visual keyboard as the key guidance sees them, and
    // their display.
    KeyGuidance::LabelState labelState() const;
    void showLabelState(const KeyGuidance::LabelState &state);
    // The finger hint of a keystroke on the visual keyboard, by the held-key
    // rule; sets the blinking buttons.  `lostCharacter`: the character to type
    // is lost (red background) and is guided as Space.
    void guideKeystroke(int code, bool lostCharacter);
    // The finger of each key code on the keyboard in use.
    const KeyGuidance::FingerTable &fingers() const { return fingers_; }

private:
    ProgramState &programState_;
    const Views &views_;
    TypingLine &typingLine_;
    const KeyGuidance::FingerTable &fingers_;
};

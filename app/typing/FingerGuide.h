#pragma once
// The finger hints on the visual keyboard: the keys' labels as the key
// guidance sees them, their display (only the buttons that change are
// touched) and the hint of a keystroke by the held-key rule, with the buttons
// the next wrong-key blink disables.

#include "engine/KeyGuidance.h"

class ProgramState;
class TypingLine;

class FingerGuide {
public:
    // The visual keyboard's buttons and their large-title marks are read from
    // `programState`; the blinking buttons are kept in `typingLine`.
    // `fingers`: the finger table of the keyboard's geometry (the keyboard
    // construction fills it); it outlives the guide.
    FingerGuide(ProgramState &programState, TypingLine &typingLine, const KeyGuidance::FingerTable &fingers);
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
    TypingLine &typingLine_;
    const KeyGuidance::FingerTable &fingers_;
};

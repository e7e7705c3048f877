// The typing priority: how a wrong key is treated (Quantity, Quality or Accuracy).

#include "app/typing/TypingSession.h"
#include "app/ProgramState.h"
#include "app/record/SessionRecord.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"
#include "app/typing/LineOnScreen.h"

#include "engine/KeyGuidance.h"
#include "engine/TypingEngine.h"
#include "exercises/LineRenderer.h"

#include <cstdlib>

void TypingSession::changeTypingPriority(Priority priority)
{
    const int chosen = int(priority);
    if (chosen == parts_.programState.typingPriority() || chosen < 0 || chosen > 2) {
        // A checkable menu item toggled itself when chosen: the marks keep
        // showing the current priority.
        parts_.views.main->showTypingPriority(parts_.programState.typingPriority());
        return;
    }
    // The pop-up and the marks follow the setting.
    parts_.programState.chooseTypingPriority(chosen);
    parts_.sessionRecord.noteTypingPriority(chosen);
    forgetPendingMistake();
}

// A mistake pending at the current character belongs to the priority it was
// made under: the new priority judges the character afresh.  The character
// shows again as the one to type, and the keyboard loses the Delete hint and
// shows the guidance the cursor had when it came to this keystroke.
void TypingSession::forgetPendingMistake()
{
    TypingEngine &e = parts_.engine;
    const bool pending = e.mistake();
    const QList<StyledRange> changes = e.priorityChanged();
    if (!e.clockArmed() || e.atLineEnd() || parts_.programState.busy())
        return;   // no line is being typed
    if (pending) {
        KeyGuidance::LabelState labels = parts_.lineOnScreen.labelState();
        KeyGuidance::resetLabels(labels);
        const QList<int32_t> &keys = e.line().keys;
        const int p = int(e.keystrokeIndex());
        if (p == 0 || keys.value(p - 1) >= 0) {
            KeyGuidance::guideKeystroke(labels, std::abs(keys.value(p)),
                                        LineRenderer::isLostCharacter(e.line().string, int(e.textIndex())),
                                        parts_.lineOnScreen.fingers());
        } else {
            // After a dead-key stroke nothing is guided; a wrong key blinks the dead key's buttons.
            KeyGuidance::LabelState dead = labels;
            KeyGuidance::guideKeystroke(dead, std::abs(keys.value(p - 1)), false, parts_.lineOnScreen.fingers());
            labels.blinkButton = dead.blinkButton;
        }
        parts_.lineOnScreen.showLabelState(labels);
    }
    if (!changes.isEmpty())
        parts_.lineOnScreen.placeAtKeystroke(e.line(), int(e.keystrokeIndex()));
}

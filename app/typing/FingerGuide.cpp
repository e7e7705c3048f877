// The finger hints on the visual keyboard.

#include "app/typing/FingerGuide.h"

#include "app/ProgramState.h"
#include "app/typing/TypingLine.h"
#include "app/views/DrawerView.h"
#include "app/views/Views.h"
#include "widgets/KeyButton.h"

FingerGuide::FingerGuide(ProgramState &programState, const Views &views, TypingLine &typingLine,
                         const KeyGuidance::FingerTable &fingers)
    : programState_(programState), views_(views), typingLine_(typingLine), fingers_(fingers)
{
}

KeyGuidance::LabelState FingerGuide::labelState() const
{
    KeyGuidance::LabelState state;
    for (int b = 0; b < KeyGuidance::buttonCount && b < views_.drawer->visualKeys().size(); ++b) {
        const KeyButton *button = views_.drawer->visualKeys()[b];
        KeyGuidance::ButtonLabel &label = state.buttons[size_t(b)];
        label.title = button->title();
        label.alternateTitle = button->alternateTitle();
        label.titleSize = button->titleSize();
        label.buttonFont = programState_.largeKeyTitles()[size_t(b)];
    }
    state.blinkButton = typingLine_.blinkingButtons();
    return state;
}

void FingerGuide::showLabelState(const KeyGuidance::LabelState &state)
{
    for (int b = 0; b < KeyGuidance::buttonCount && b < views_.drawer->visualKeys().size(); ++b) {
        KeyButton *button = views_.drawer->visualKeys()[b];
        const KeyGuidance::ButtonLabel &label = state.buttons[size_t(b)];
        if (button->titleSize() != label.titleSize)
            button->setTitleSize(label.titleSize);
        if (button->title() != label.title)
            button->setTitle(label.title);
        if (button->alternateTitle() != label.alternateTitle)
            button->setAlternateTitle(label.alternateTitle);
        programState_.largeKeyTitles()[size_t(b)] = label.buttonFont;
    }
    typingLine_.setBlinkingButtons(state.blinkButton);
}

void FingerGuide::guideKeystroke(int code, bool lostCharacter)
{
    KeyGuidance::LabelState state = labelState();
    KeyGuidance::guideKeystroke(state, code, lostCharacter, fingers_);
    showLabelState(state);
}

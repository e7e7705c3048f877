#include "engine/KeyGuidance.h"

#include <cstdlib>

namespace KeyGuidance {

namespace {

using namespace KeyboardGeometry;

constexpr int shiftCode = 0x200;
constexpr int optionCode = 0x800;
constexpr int shiftOptionCode = 0xA00;

// Home keys of the right hand (little to index finger) and of the left hand
// (index to little finger), as fi holds them.
constexpr std::array<int, 4> rightHomeEntries = {0, 1, 2, 3};
constexpr std::array<int, 4> leftHomeEntries = {7, 8, 9, 10};

bool validButton(int button) { return button >= 0 && button < buttonCount; }

}

QString bullet() { return QString(QChar(0x2022)); }

LabelState restingState()
{
    LabelState state;
    for (const RestingLabel &resting : restingLabels)
        state.buttons[size_t(resting.button)].title = QString::fromLatin1(resting.title);
    return state;
}

void setLabel(LabelState &state, int button, const QString &text, bool large)
{
    if (!validButton(button))
        return;
    ButtonLabel &label = state.buttons[size_t(button)];
    if (!label.held()) {
        label.title = text;
        if (large)
            label.titleSize = largeSize;
    } else {
        label.alternateTitle = text;
        if (large)
            label.buttonFont = true;
    }
}

QList<int> buttonsOfKey(int keyCode)
{
    switch (keyCode) {
    case returnKeyCode:
        return {ReturnKey};
    case tabKeyCode:
        return {TabKey};
    case deleteKeyCode:
        return {DeleteKey};
    case spaceKeyCode:
        return {LeftThumbMark, RightThumbMark};
    default:
        if (keyCode >= 0 && keyCode < keyCodeCount)
            return {keyCode};
        return {};
    }
}

void pressKey(LabelState &state, int keyCode)
{
    for (int button : buttonsOfKey(keyCode)) {
        ButtonLabel &label = state.buttons[size_t(button)];
        label.alternateTitle = label.title;
        label.buttonFont = label.titleSize == largeSize;
        label.title = bullet();
    }
}

void releaseKey(LabelState &state, int keyCode)
{
    for (int button : buttonsOfKey(keyCode)) {
        ButtonLabel &label = state.buttons[size_t(button)];
        label.title = label.alternateTitle;
        label.titleSize = label.buttonFont ? largeSize : smallSize;
    }
}

void resetLabels(LabelState &state)
{
    for (int button = 0; button < KeyboardOverlay; ++button)
        clearLabel(state, button);
    for (const RestingLabel &resting : restingLabels) {
        ButtonLabel &label = state.buttons[size_t(resting.button)];
        if (!label.held()) {
            label.titleSize = smallSize;
            label.title = QString::fromLatin1(resting.title);
        } else {
            label.alternateTitle = QString::fromLatin1(resting.title);
            label.buttonFont = false;
        }
    }
}

void deleteHint(LabelState &state)
{
    resetLabels(state);
    // A held Delete key keeps its bullet; the "5" waits for its release.
    setLabel(state, DeleteKey, QStringLiteral("5"));
    clearLabel(state, fi[0]);
    state.blinkButton = {DeleteKey, unusedBlink, unusedBlink};
}

void eraseDeleteHint(LabelState &state)
{
    clearLabel(state, DeleteKey);
}

void guideKeystroke(LabelState &state, int code, bool lostCharacter, const FingerTable &F)
{
    state.blinkButton = {unusedBlink, unusedBlink, unusedBlink};
    int c = std::abs(code);
    if (lostCharacter)
        c = spaceCode;

    if (c == spaceCode) {
        setLabel(state, LeftThumbMark, QStringLiteral("1"), true);
        setLabel(state, RightThumbMark, QStringLiteral("1"), true);
        state.blinkButton = {LeftThumbMark, RightThumbMark, SpaceBar};
        return;
    }
    if (c == deleteCode) {
        // Written directly, held or not.
        ButtonLabel &del = state.buttons[DeleteKey];
        del.titleSize = largeSize;
        del.title = QStringLiteral("5");
        clearLabel(state, fi[0]);
        state.blinkButton[0] = DeleteKey;
        return;
    }

    const bool shift = (c >= shiftCode && c < optionCode) || c >= shiftOptionCode;
    const bool option = c >= optionCode;
    const int k = c >= shiftOptionCode ? c - shiftOptionCode
                : c >= optionCode      ? c - optionCode
                : c >= shiftCode       ? c - shiftCode
                                       : c;
    if (k < 0 || k >= keyCodeCount)
        return;   // no key of the main block: nothing to show
    const int finger = F[size_t(k)];
    // The modifier goes to the other hand.
    const bool rightHandModifier = finger > 0;

    if (option) {
        for (int entry : rightHandModifier ? rightHomeEntries : leftHomeEntries)
            clearLabel(state, fi[size_t(entry)]);
        setLabel(state, rightHandModifier ? RightOption : LeftOption, QStringLiteral("X"));
        clearLabel(state, rightHandModifier ? RightThumbMark : LeftThumbMark);
        state.blinkButton[1] = int16_t(rightHandModifier ? RightOption : LeftOption);
        if (shift) {
            setLabel(state, rightHandModifier ? RightShift : LeftShift, QStringLiteral("X"));
            state.blinkButton[2] = int16_t(rightHandModifier ? RightShift : LeftShift);
        }
    } else if (shift) {
        setLabel(state, rightHandModifier ? RightShift : LeftShift, QStringLiteral("5"));
        clearLabel(state, rightHandModifier ? fi[0] : fi[10]);
        state.blinkButton[1] = int16_t(rightHandModifier ? RightShift : LeftShift);
    }

    // The key: its finger's home key gives up its small digit (unless held),
    // the key shows the finger's digit large.
    const int home = fi[size_t(finger + 5)];
    if (!state.buttons[size_t(home)].held())
        clearLabel(state, home);
    const bool keyHeld = state.buttons[size_t(k)].held();
    setLabel(state, k, QString::asprintf("%d", std::abs(finger)), true);
    if (!keyHeld)
        state.blinkButton[0] = int16_t(k);
}

std::optional<double> pointerX(double centre, double pointerWidth, bool textLine, bool rightToLeft)
{
    if (rightToLeft)
        return std::nullopt;
    return centre + 22 - pointerWidth / 2 + (textLine ? 2 : 0);
}

}

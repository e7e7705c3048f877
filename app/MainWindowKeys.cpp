// The main window's key handling: records every key press, lights its key on
// the visual keyboard and hands it on.

#include "app/ProgramState.h"
#include "settings/Settings.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/MainWindow.h"
#include "app/views/DrawerView.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyCodes.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Alert.h"
#include "platform/KeyboardLayouts.h"
#include "text/Localization.h"

#include <QComboBox>
#include <QKeyEvent>

using namespace KeyboardGeometry;

// The visual keyboard's buttons, as the drawer's view holds them, and their
// large-title marks in the program state.
struct VisualKeys {
    ProgramState &state;
    const DrawerView *drawer;
};

VisualKeys MainWindow::visualKeys() const { return {programState_, drawer_}; }

namespace {

constexpr int large = largeTitleSize;
constexpr int small = smallTitleSize;

// The mark of a lit key.
const QString bulletPoint = QString(QChar(0x2022));

KeyButton *key(const VisualKeys &s, int index)
{
    if (!s.drawer)
        return nullptr;
    const QList<KeyButton *> &keys = s.drawer->visualKeys();
    return index >= 0 && index < keys.size() ? keys[index] : nullptr;
}

bool shows(KeyButton *b, const QString &text) { return b && b->title() == text; }

// Lights a key: its label waits in the alternate title ("save") unless told not to.
void light(const VisualKeys &s, int index, bool save)
{
    KeyButton *b = key(s, index);
    if (!b)
        return;
    if (save) {
        b->setAlternateTitle(b->title());
        s.state.largeKeyTitles()[size_t(index)] = b->titleSize() == large;
    }
    b->setTitleSize(large);
    b->setTitle(bulletPoint);
}

// Gives a key its label back.  Only a key that shows the bullet has a label
// waiting: a release without a lit press writes nothing.
void restore(const VisualKeys &s, int index)
{
    KeyButton *b = key(s, index);
    if (!b || b->title() != bulletPoint)
        return;
    if (b->alternateTitle() != bulletPoint) {
        b->setTitleSize(s.state.largeKeyTitles()[size_t(index)] ? large : small);
        b->setTitle(b->alternateTitle());
        return;
    }
    // The label saved was itself the bullet (a release was lost): the home
    // keys get their finger digit, the others an empty label.
    static const QMap<int, QString> digits{{0, "5"}, {1, "4"}, {2, "3"}, {3, "2"}, {38, "2"}, {40, "3"}, {37, "4"}, {41, "5"}};
    if (digits.contains(index)) {
        b->setTitleSize(small);
        b->setTitle(digits.value(index));
    } else {
        b->setTitle(QString());
    }
}

void setTitle(const VisualKeys &s, int index, const QString &title)
{
    if (KeyButton *b = key(s, index))
        b->setTitle(title);
}

void takeAlternate(const VisualKeys &s, int index)
{
    if (KeyButton *b = key(s, index))
        b->setTitle(b->alternateTitle());
}

bool typingMode(const ProgramState &s) { return !s.customiseMode() && !s.busy() && s.lineBeingTyped(); }
bool customiseMode(const ProgramState &s) { return s.customiseMode() && !s.busy(); }

// The modifier keys of the visual keyboard in pairs: the buttons, the key
// codes of the two physical keys, the flag that holds them, and whether a
// released key takes its own label back (or goes empty).
struct ModifierPair {
    int first, second;
    int leftCode, rightCode;
    uint32_t flag;
    bool keepsLabels;
};
constexpr ModifierPair modifierPairs[] = {
    {LeftCommand, RightCommand, 55, 54, ModifierFlags::command, false},
    {LeftShift, RightShift, 56, 60, ModifierFlags::shift, true},
    {LeftOption, RightOption, 58, 61, ModifierFlags::option, true},
    {LeftControl, RightControl, 59, 62, ModifierFlags::control, false},
};

const ModifierPair *pairOf(int code)
{
    for (const ModifierPair &p : modifierPairs)
        if (code == p.leftCode || code == p.rightCode)
            return &p;
    return nullptr;
}

// A pair's keys no longer show the bullet.
void unlight(const VisualKeys &s, const ModifierPair &pair)
{
    for (int index : {pair.first, pair.second}) {
        KeyButton *b = key(s, index);
        if (!shows(b, bulletPoint))
            continue;
        b->setTitle(pair.keepsLabels ? b->alternateTitle() : QString());
    }
}

}

// The modifier keys lit that `heldFlags` (the modifiers held now) do not
// hold go dark, and count as released: a release that went to another window
// (a file panel, the keyboard of a busy program) leaves none lit.
void MainWindow::clearReleasedModifiers(uint32_t heldFlags)
{
    for (const ModifierPair &pair : modifierPairs) {
        if (heldFlags & pair.flag)
            continue;
        heldModifiers.remove(pair.leftCode);
        heldModifiers.remove(pair.rightCode);
        unlight(visualKeys(), pair);
    }
}

void MainWindow::setKeyServices(const Settings *settings, KeyboardLayout *keyboardLayout, Sounds *sounds,
                                const DrawerView *drawer)
{
    settings_ = settings;
    keyboardLayout_ = keyboardLayout;
    sounds_ = sounds;
    drawer_ = drawer;
}

void MainWindow::handleKeyEvent(QKeyEvent *event)
{
    const uint32_t type = settings_ ? settings_->keyboardType : 0;
    std::function<std::optional<bool>()> askServer;
    if (keyboardLayout_)
        askServer = [layout = keyboardLayout_] { return layout->capsLockOn(); };
    const bool caps =
        KeyEvents::capsLockAfter(event, KeyCodes::fromScanCode(event->nativeScanCode(), type), askServer);
    const KeyEventData data = KeyEvents::read(event, type, caps);
    const bool modifierKey = data.keyCode >= 54 && data.keyCode <= 62;
    if (event->type() == QEvent::KeyPress) {
        if (modifierKey) {
            if (!data.autoRepeat) {
                heldModifiers.insert(data.keyCode);
                flagsChanged(data.keyCode, data.modifierFlags);
            }
            return;
        }
        keyDown(data);
    } else {
        if (modifierKey) {
            if (!data.autoRepeat) {
                heldModifiers.remove(data.keyCode);
                flagsChanged(data.keyCode, data.modifierFlags);
                // Whatever the program is doing, a released pair goes dark.
                const ModifierPair *pair = pairOf(data.keyCode);
                if (pair && !heldModifiers.contains(pair->leftCode) && !heldModifiers.contains(pair->rightCode))
                    unlight(visualKeys(), *pair);
            }
            return;
        }
        if (!data.autoRepeat) {
            clearReleasedModifiers(data.modifierFlags);
            keyUp(data.keyCode);
        }
    }
}

void MainWindow::keyDown(const KeyEventData &event)
{
    if (event.autoRepeat || event.keyCode < 0)
        return;
    const uint32_t flags = event.modifierFlags;
    const int code = event.keyCode;
    const bool command = flags & ModifierFlags::command;
    KeyPress press;
    press.keyval = code;
    press.modifierFlags = flags;
    press.theKeyModifiers = event.keyModifiers;
    press.shift = flags & ModifierFlags::shift;
    press.alternateKey = flags & ModifierFlags::option;
    press.modi = flags & (ModifierFlags::control | ModifierFlags::command);

    if (typingMode(programState())) {
        if (code <= 51 && !command) {
            switch (code) {
            case 36: light(visualKeys(), ReturnKey, false); break;
            case 48: light(visualKeys(), TabKey, false); break;
            case 51: light(visualKeys(), DeleteKey, false); break;
            case 49: light(visualKeys(), LeftThumbMark, true); light(visualKeys(), RightThumbMark, true); break;
            default: light(visualKeys(), code, true); break;
            }
        }
        // The modifier keys as this event sees them.
        if (flags & ModifierFlags::capsLock) {
            if (drawer_ && drawer_->capsLockOverlay())
                drawer_->capsLockOverlay()->show();
            if (KeyButton *b = key(visualKeys(), CapsLock)) {
                b->setTitleSize(large);
                b->setTitle(bulletPoint);
            }
        }
        if (!command) {
            setTitle(visualKeys(), LeftCommand, QString());
            setTitle(visualKeys(), RightCommand, QString());
        }
        if (!(flags & ModifierFlags::control)) {
            setTitle(visualKeys(), LeftControl, QString());
            setTitle(visualKeys(), RightControl, QString());
        }
        if (!(flags & ModifierFlags::option))
            for (int b : {int(LeftOption), int(RightOption)})
                if (shows(key(visualKeys(), b), bulletPoint))
                    takeAlternate(visualKeys(), b);
        if (!(flags & ModifierFlags::shift))
            for (int b : {int(LeftShift), int(RightShift)})
                if (shows(key(visualKeys(), b), bulletPoint))
                    takeAlternate(visualKeys(), b);
        if (!command && code != 53)
            emit keystroke(press);
        return;
    }

    if (customiseMode(programState())) {
        if (flags & ModifierFlags::capsLock) {
            if (sounds_) {
                sounds_->play(SoundSlot::Wrong);
                AlertContent alert;
                alert.message = localized("Caps Lock Mode is not supported during selection - you must switch it off");
                alert.critical = true;
                alert.mode = ProgramState::customiseModeAlerts();
                Alerts::beginSheet(this, alert, [this](int code, bool) { alertDidEnd(code); });
            }
            return;
        }
        // (Caps Lock has been refused above: Control and Command remain.)
        if (press.modi || press.alternateKey || code > 50 || code == 36 || code == 48 || code == 49)
            emit keyRefused(press);
        else
            emit keySelected(press);
    }
}

void MainWindow::keyUp(int code)
{
    if (code < 0 || code > 51 || programState().customiseMode())
        return;
    switch (code) {
    case 36: restore(visualKeys(), ReturnKey); break;
    case 48: restore(visualKeys(), TabKey); break;
    case 51: restore(visualKeys(), DeleteKey); break;
    case 49:
        for (int b : {int(LeftThumbMark), int(RightThumbMark)}) {
            KeyButton *thumb = key(visualKeys(), b);
            if (!shows(thumb, bulletPoint))
                continue;
            if (thumb->alternateTitle() != bulletPoint) {
                restore(visualKeys(), b);
            } else {
                thumb->setTitleSize(small);
                thumb->setTitle(QStringLiteral("1"));
            }
        }
        break;
    default: restore(visualKeys(), code); break;
    }
}

void MainWindow::flagsChanged(int code, uint32_t flags)
{
    if (!typingMode(programState()))
        return;
    auto held = [this](int a, int b) { return heldModifiers.contains(a) || heldModifiers.contains(b); };
    auto pair = [this](int first, int second, bool on, bool keepLabels) {
        for (int b : {first, second}) {
            KeyButton *button = key(visualKeys(), b);
            if (!button)
                continue;
            if (!on) {
                if (keepLabels) {
                    if (shows(button, bulletPoint))
                        button->setTitle(button->alternateTitle());
                } else {
                    button->setTitle(QString());
                }
                continue;
            }
            if (keepLabels && button->title() != bulletPoint)
                button->setAlternateTitle(button->title());
            button->setTitle(bulletPoint);
        }
    };
    switch (code) {
    case 54: case 55: pair(LeftCommand, RightCommand, held(54, 55), false); break;
    case 56: case 60: pair(LeftShift, RightShift, held(56, 60), true); break;
    case 58: case 61: pair(LeftOption, RightOption, held(58, 61), true); break;
    case 59: case 62: pair(LeftControl, RightControl, held(59, 62), false); break;
    case 57: {
        const bool on = flags & ModifierFlags::capsLock;
        if (drawer_ && drawer_->capsLockOverlay())
            drawer_->capsLockOverlay()->setVisible(on);
        setTitle(visualKeys(), CapsLock, on ? bulletPoint : QString());
        break;
    }
    default: break;
    }
}

void MainWindow::alertDidEnd(int)
{
    if (sounds_)
        sounds_->play(SoundSlot::Off);
}

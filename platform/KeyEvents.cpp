#include "platform/KeyEvents.h"

#include "keyboard/KeyCodes.h"

#include <QKeyEvent>

namespace KeyEvents {

bool capsLockInEvent(const QKeyEvent *event) { return (event->nativeModifiers() & x11Lock) != 0; }

bool capsLockAfter(const QKeyEvent *event, int keyCode, const std::function<std::optional<bool>()> &askServer)
{
    constexpr int capsLockKey = 57;
    const bool inEvent = capsLockInEvent(event);
    if (keyCode != capsLockKey || !askServer)
        return inEvent;
    return askServer().value_or(inEvent);
}

uint32_t keyModifiersFromFlags(uint32_t flags)
{
    uint32_t m = 0;
    if (flags & ModifierFlags::command)
        m |= KeyModifiers::command;
    if (flags & ModifierFlags::shift)
        m |= KeyModifiers::shift;
    if (flags & ModifierFlags::capsLock)
        m |= KeyModifiers::capsLock;
    if (flags & ModifierFlags::option)
        m |= KeyModifiers::option;
    if (flags & ModifierFlags::control)
        m |= KeyModifiers::control;
    return m;
}

uint32_t modifierFlags(Qt::KeyboardModifiers m)
{
    uint32_t flags = 0;
    if (m & Qt::ShiftModifier)
        flags |= ModifierFlags::shift;
    if (m & Qt::ControlModifier)
        flags |= ModifierFlags::command;
    if (m & Qt::MetaModifier)
        flags |= ModifierFlags::control;
    if (m & Qt::GroupSwitchModifier)
        flags |= ModifierFlags::option;
    return flags;
}

KeyEventData read(const QKeyEvent *event, uint32_t keyboardType, bool capsLockOn)
{
    KeyEventData d;
    d.keyCode = KeyCodes::fromScanCode(event->nativeScanCode(), keyboardType);
    d.autoRepeat = event->isAutoRepeat();
    d.modifierFlags = modifierFlags(event->modifiers());
    // AltGr selects the third level; X11 reports it as Mod5.
    if (event->nativeModifiers() & x11Mod5)
        d.modifierFlags |= ModifierFlags::option;
    if (capsLockOn)
        d.modifierFlags |= ModifierFlags::capsLock;
    d.keyModifiers = keyModifiersFromFlags(d.modifierFlags);
    return d;
}

}

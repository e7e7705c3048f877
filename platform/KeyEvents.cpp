#include "platform/KeyEvents.h"

#include "keyboard/KeyCodes.h"

#include <QKeyEvent>

namespace KeyEvents {

bool capsLockInEvent(const QKeyEvent *event) { return (event->nativeModifiers() & x11Lock) != 0; }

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

KeyEventData read(const QKeyEvent *event, uint32_t keyboardType, bool capsLockOn)
{
    KeyEventData d;
    d.keyCode = KeyCodes::fromScanCode(event->nativeScanCode(), keyboardType);
    d.autoRepeat = event->isAutoRepeat();
    const Qt::KeyboardModifiers m = event->modifiers();
    const uint32_t native = event->nativeModifiers();
    if (m & Qt::ShiftModifier)
        d.modifierFlags |= ModifierFlags::shift;
    if (m & Qt::ControlModifier)
        d.modifierFlags |= ModifierFlags::command;
    if (m & Qt::MetaModifier)
        d.modifierFlags |= ModifierFlags::control;
    // AltGr selects the third level; X11 reports it as Mod5.
    if ((m & Qt::GroupSwitchModifier) || (native & x11Mod5))
        d.modifierFlags |= ModifierFlags::option;
    if (capsLockOn)
        d.modifierFlags |= ModifierFlags::capsLock;
    d.keyModifiers = keyModifiersFromFlags(d.modifierFlags);
    return d;
}

}

#include "engine/KeyPress.h"

KeyPress KeyPress::make(int keyval, uint32_t theKeyModifiers)
{
    KeyPress k;
    k.keyval = keyval;
    k.theKeyModifiers = theKeyModifiers;
    if (theKeyModifiers & 0x400)
        k.modifierFlags |= 0x10000;
    if (theKeyModifiers & 0x200)
        k.modifierFlags |= 0x20000;
    if (theKeyModifiers & 0x1000)
        k.modifierFlags |= 0x40000;
    if (theKeyModifiers & 0x800)
        k.modifierFlags |= 0x80000;
    if (theKeyModifiers & 0x100)
        k.modifierFlags |= 0x100000;
    k.shift = theKeyModifiers & 0x200;
    k.alternateKey = theKeyModifiers & 0x800;
    k.modi = theKeyModifiers & (0x100 | 0x1000);
    return k;
}

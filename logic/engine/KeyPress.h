#pragma once
// One key press as the main window records it and hands it on: to the typing
// engine while a line is typed, to the key selection in customise mode.

#include <cstdint>

struct KeyPress {
    int keyval = 0;                 // virtual key code as it arrived (93, 94 for the JIS yen and underscore keys)
    uint32_t modifierFlags = 0;     // device-independent: Caps Lock 0x10000, Shift 0x20000, Control 0x40000,
                                    // Option 0x80000, Command 0x100000
    uint32_t theKeyModifiers = 0;   // classic: Command 0x100, Shift 0x200, Caps Lock 0x400, Option 0x800,
                                    // Control 0x1000
    bool shift = false;             // Shift held
    bool alternateKey = false;      // Option held
    bool modi = false;              // Control or Command held

    // A key press from the key code and the classic modifier word; the other
    // fields follow from it.
    static KeyPress make(int keyval, uint32_t theKeyModifiers = 0);
};

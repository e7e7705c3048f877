#pragma once
// The one font panel of the program (a non-modal font dialog): made when
// first asked for; the font it has selected is kept also while it is not made.

#include "text/Values.h"

class QFontDialog;

class FontPanel {
public:
    static QFontDialog *shared();
    static bool exists();
    // The font the panel has selected (kept without creating the panel).
    static FontValue selectedFont();
    static void setSelectedFont(const FontValue &font);
};

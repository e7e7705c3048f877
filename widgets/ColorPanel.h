#pragma once
// The one colour panel of the program (a non-modal colour dialog): made when
// first asked for; the colour chosen in it goes to the active colour well
// (ColorWell).

class QColorDialog;

class ColorPanel {
public:
    static QColorDialog *shared();
    static bool exists();
    static void showOpacity(bool shown);
};

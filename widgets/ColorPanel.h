#pragma once
// The one colour panel of the program (a non-modal colour dialog, kept above
// the other windows): made when first asked for; the colour chosen in it goes
// to the active colour well (ColorWell).

#include <functional>

class QColorDialog;
class QObject;

class ColorPanel {
public:
    static QColorDialog *shared();
    static bool exists();
    static void showOpacity(bool shown);
    // Finishes the panel as it is made (the program's connections and
    // colours), while `context` lives; at once when the panel exists already.
    static void whenMade(QObject *context, std::function<void(QColorDialog *)> finish);
};

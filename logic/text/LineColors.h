#pragma once
// The named colours of the typing line and of the exercise lines' marks.

#include <QColor>

namespace LineColors {

inline QColor named(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }
inline QColor black() { return named(0, 0, 0); }
inline QColor white() { return named(1, 1, 1); }
inline QColor red() { return named(1, 0, 0); }
inline QColor green() { return named(0, 1, 0); }
inline QColor blue() { return named(0, 0, 1); }
inline QColor yellow() { return named(1, 1, 0); }
inline QColor magenta() { return named(1, 0, 1); }
inline QColor orange() { return named(1, 0.5, 0); }

}

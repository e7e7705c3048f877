#pragma once
// A picture as data: what to paint, in order, each item over the earlier
// ones, in y-up points (origin at the lower-left corner).  A DrawingSurface
// paints it; tests compare it.

#include "text/Values.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <variant>

// A rectangle filled with an opaque or translucent colour, blended over what lies beneath.
struct FilledRectangle {
    QRectF rect;   // (x, y) is the lower-left corner
    QColor colour;
    bool operator==(const FilledRectangle &) const = default;
};

// A text whose glyph outlines are filled, laid on one baseline from `baseline`.
struct TextLabel {
    QString text;
    FontValue font;
    QPointF baseline;   // the left end of the baseline
    QColor colour;
    bool operator==(const TextLabel &) const = default;
};

using DrawItem = std::variant<FilledRectangle, TextLabel>;
using DrawList = QList<DrawItem>;

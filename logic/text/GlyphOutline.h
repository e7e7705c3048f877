#pragma once
// Text as filled outlines: the numbers and captions of the report images are
// vector paths made of the glyphs of a font, not drawn text.

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace GlyphOutline {

// The outlines of the glyphs of `text` in `font`, laid on one straight
// baseline that starts at `point`, in y-up coordinates: the glyph bodies stand
// above the baseline and descenders reach below it.  Each glyph follows the
// previous one at its advance width, without kerning and without line breaks;
// a script whose shaping makes more glyphs than the text has characters gets
// all of them, and characters the font lacks come from a fallback font.  An
// empty text gives an empty path.
QPainterPath bezierPathForString(const QString &text, const QPointF &point, const QFont &font);

}

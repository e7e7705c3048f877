#include "platform/GlyphOutline.h"

#include <QTransform>

namespace GlyphOutline {

QPainterPath bezierPathForString(const QString &text, const QPointF &point, const QFont &font)
{
    if (text.isEmpty())
        return {};
    QFont unkerned(font);
    unkerned.setKerning(false);
    // The text system lays glyphs out y-down from the baseline at the origin;
    // mirrored about the baseline they stand upright in y-up coordinates.
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), unkerned, text);
    const QTransform upright(1, 0, 0, -1, point.x(), point.y());
    return upright.map(glyphs);
}

}

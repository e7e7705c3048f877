#include "text/GlyphOutline.h"

#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

namespace GlyphOutline {

namespace {

// One glyph of one font face at one size.
struct GlyphKey {
    QString face;
    quint32 glyph;
    bool operator==(const GlyphKey &) const = default;
};

size_t qHash(const GlyphKey &key, size_t seed = 0) { return qHashMulti(seed, key.face, key.glyph); }

QString faceOf(const QRawFont &font)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(font.familyName(), font.styleName())
        .arg(font.pixelSize())
        .arg(font.weight())
        .arg(int(font.style()))
        .arg(int(font.hintingPreference()));
}

// The outline of a glyph with its origin at (0, 0), y down.  Loading an
// outline from the font file is what costs: the report images show the same
// few digits and letters many times over, so each is loaded once per run.
// The report images are drawn side by side: the outlines are shared under a lock.
QPainterPath outline(const QRawFont &font, const QString &face, quint32 glyph)
{
    static QMutex lock;
    static QHash<GlyphKey, QPainterPath> outlines;
    const GlyphKey key{face, glyph};
    {
        const QMutexLocker locked(&lock);
        if (const auto found = outlines.constFind(key); found != outlines.constEnd())
            return *found;
    }
    const QPainterPath path = font.pathForGlyph(glyph);
    const QMutexLocker locked(&lock);
    outlines.insert(key, path);
    return path;
}

}

QPainterPath bezierPathForString(const QString &text, const QPointF &point, const QFont &font)
{
    if (text.isEmpty())
        return {};
    QFont unkerned(font);
    unkerned.setKerning(false);
    // The text system shapes the text on one line, with fallback fonts for
    // characters the font lacks; it lays glyphs out y-down, on the line's
    // baseline at its ascent.
    QTextLayout layout(text, unkerned);
    layout.setCacheEnabled(true);
    QTextOption option = layout.textOption();
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    const double baseline = line.ascent();

    QPainterPath glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QString face = faceOf(raw);
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k)
            glyphs.addPath(outline(raw, face, indexes[k]).translated(positions[k].x(), positions[k].y() - baseline));
    }
    // Mirrored about the baseline, the glyphs stand upright in y-up coordinates.
    const QTransform upright(1, 0, 0, -1, point.x(), point.y());
    return upright.map(glyphs);
}

}

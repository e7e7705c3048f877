#pragma once
// An off-screen image drawn in points, y growing upwards from its lower-left
// corner, as the report images are drawn.  It starts fully transparent
// (ARGB32 premultiplied) and holds a fixed number of pixels per point; its
// image says that resolution (144 dpi), so that it keeps its size in points
// when saved or printed.
//
// Drawing goes through a transform from the caller's coordinates into the
// surface's points, the identity at first: a caller drawing on a canvas that
// is moved and turned sets it once, e.g. for the canvas point (x, y) to land
// on the surface point (326 − y, x):
//     surface.setTransform(QTransform().translate(326, 0).rotate(90));
// Rectangles are given by their lower-left corner in those coordinates; one
// of negative width or height covers the same area as its normalized form.
// Labels are glyph outlines (GlyphOutline) that stand upright whatever the
// transform mirrors, and images keep their top row at the top of their target.

#include "text/DrawList.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QSizeF>
#include <QTransform>

class DrawingSurface
{
public:
    static constexpr int pixelsPerPoint = 2;

    explicit DrawingSurface(const QSizeF &points);

    QSizeF size() const { return m_size; }
    const QImage &image() const { return m_image; }

    // The one y-up transform: from the points of a surface of `points`
    // (origin at the lower-left corner, y up) to its image's pixels (origin at
    // the top-left corner, y down).
    static QTransform pointsToPixels(const QSizeF &points);

    // From the caller's drawing coordinates to the surface's points.
    void setTransform(const QTransform &drawingToPoints) { m_transform = drawingToPoints; }
    const QTransform &transform() const { return m_transform; }

    // Paints `colour` over the rectangle, blending over what lies beneath.
    void fill(const QRectF &rect, const QColor &colour);
    // Makes the rectangle fully transparent, whatever it held.
    void clear(const QRectF &rect);
    void fill(const QPainterPath &path, const QColor &colour);
    // The glyph outlines of `text`, on the baseline from `baseline`, filled.
    void drawLabel(const QString &text, const QFont &font, const QPointF &baseline, const QColor &colour);
    // Lays `image` over the target rectangle (source-over), upright.
    void drawImage(const QImage &image, const QRectF &target);
    // Paints every item of `list` in order.
    void draw(const DrawList &list);

    // The picture as 8-bit grey levels, at the same resolution: for a surface
    // painted opaque and only in greys (a level is taken from the red channel),
    // the same picture in a quarter of the memory, which its TIFF and PDF
    // forms encode in a fraction of the time.
    QImage greyLevels() const;

private:
    QTransform painterTransform() const { return m_transform * pointsToPixels(m_size); }

    QSizeF m_size;
    QTransform m_transform;
    QImage m_image;
};

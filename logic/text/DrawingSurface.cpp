#include "text/DrawingSurface.h"

#include "text/GlyphOutline.h"

#include <QPainter>

#include <cmath>

#include <sys/mman.h>

namespace {

// A painter on `image` that draws through `transform`, edges smoothed.
struct SurfacePainter : QPainter {
    SurfacePainter(QImage &image, const QTransform &transform) : QPainter(&image)
    {
        setRenderHint(QPainter::Antialiasing);
        setRenderHint(QPainter::SmoothPixmapTransform);
        setTransform(transform);
    }
};

// A transparent image of `pixels`: its memory taken from the system at once,
// already zero (transparent), rather than page by page as it is first
// drawn on, which costs several times as much in a virtual machine.
QImage transparentImage(const QSize &pixels)
{
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(pixels.height());
    if (bytes > 0) {
        void *memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory != MAP_FAILED) {
            auto *mapping = new std::pair<void *, size_t>(memory, bytes);
            const auto unmap = [](void *info) {
                auto *m = static_cast<std::pair<void *, size_t> *>(info);
                ::munmap(m->first, m->second);
                delete m;
            };
            QImage image(static_cast<uchar *>(memory), pixels.width(), pixels.height(), bytesPerLine,
                         QImage::Format_ARGB32_Premultiplied, unmap, mapping);
            if (!image.isNull())
                return image;
            unmap(mapping);
        }
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}

DrawingSurface::DrawingSurface(const QSizeF &points)
    : m_size(points),
      m_image(transparentImage(
          QSize(int(std::ceil(points.width() * pixelsPerPoint)), int(std::ceil(points.height() * pixelsPerPoint)))))
{
    const int dotsPerMeter = int(std::lround(72.0 * pixelsPerPoint / 0.0254));
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(dotsPerMeter);
}

QTransform DrawingSurface::pointsToPixels(const QSizeF &points)
{
    return QTransform(pixelsPerPoint, 0, 0, -pixelsPerPoint, 0, points.height() * pixelsPerPoint);
}

void DrawingSurface::fill(const QRectF &rect, const QColor &colour)
{
    SurfacePainter p(m_image, painterTransform());
    p.fillRect(rect.normalized(), colour);
}

void DrawingSurface::clear(const QRectF &rect)
{
    SurfacePainter p(m_image, painterTransform());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect.normalized(), Qt::transparent);
}

void DrawingSurface::fill(const QPainterPath &path, const QColor &colour)
{
    if (path.isEmpty())
        return;
    SurfacePainter p(m_image, painterTransform());
    p.fillPath(path, colour);
}

void DrawingSurface::drawLabel(const QString &text, const QFont &font, const QPointF &baseline, const QColor &colour)
{
    fill(GlyphOutline::bezierPathForString(text, baseline, font), colour);
}

void DrawingSurface::drawImage(const QImage &image, const QRectF &target)
{
    // Mirrored about the target's middle, the image's top row stays at the top.
    const QTransform upright(1, 0, 0, -1, 0, target.top() + target.bottom());
    SurfacePainter p(m_image, upright * painterTransform());
    p.drawImage(target, image);
}

void DrawingSurface::draw(const DrawList &list)
{
    SurfacePainter p(m_image, painterTransform());
    for (const DrawItem &item : list) {
        if (const auto *r = std::get_if<FilledRectangle>(&item)) {
            p.fillRect(r->rect.normalized(), r->colour);
        } else if (const auto *label = std::get_if<TextLabel>(&item)) {
            const QPainterPath path = GlyphOutline::bezierPathForString(label->text, label->baseline,
                                                                         label->font.toQFont());
            if (!path.isEmpty())
                p.fillPath(path, label->colour);
        }
    }
}

QImage DrawingSurface::greyLevels() const
{
    QImage grey(m_image.size(), QImage::Format_Grayscale8);
    grey.setDotsPerMeterX(m_image.dotsPerMeterX());
    grey.setDotsPerMeterY(m_image.dotsPerMeterY());
    for (int y = 0; y < m_image.height(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        uchar *to = grey.scanLine(y);
        for (int x = 0; x < m_image.width(); ++x)
            to[x] = uchar(qRed(from[x]));
    }
    return grey;
}

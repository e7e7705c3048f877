#include "platform/ImageFile.h"

#include "platform/RunsCompressor.h"
#include "platform/UserFile.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <vector>

namespace ImageFile {

namespace {

// Little-endian values, as the TIFF header "II" says.
void put16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char(value >> 8));
}

void put32(QByteArray &bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xff));
}

enum Type : quint16 { Short = 3, Long = 4, Rational = 5 };

struct Entry {
    quint16 tag;
    Type type;
    quint32 count;
    quint32 value;   // the value itself (a short in the low half), or where the values are
};

// The TIFF form of `source`: one strip, compressed as a zlib stream ("Adobe
// Deflate"), 8-bit grey levels for a grey image, else red, green, blue and
// the alpha they are multiplied by (associated alpha), and the resolution in
// pixels a centimetre.  Written from the image's rows as they are: the image
// is not copied.  Empty when it could not be encoded.
QByteArray tiff(const QImage &source)
{
    if (source.isNull())
        return {};
    const bool grey = source.format() == QImage::Format_Grayscale8;
    const QImage image = grey || source.format() == QImage::Format_ARGB32_Premultiplied
                             ? source
                             : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const quint16 samples = grey ? 1 : 4;

    RunsCompressor strip;
    QByteArray row(qsizetype(width) * samples, Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        if (grey) {
            strip.add(reinterpret_cast<const char *>(image.constScanLine(y)), width);
            continue;
        }
        const QRgb *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        char *out = row.data();
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            *out++ = char(qRed(p));
            *out++ = char(qGreen(p));
            *out++ = char(qBlue(p));
            *out++ = char(qAlpha(p));
        }
        strip.add(row.constData(), row.size());
    }
    const QByteArray data = strip.finish();
    if (data.isEmpty())
        return {};

    // The header, the strip, the values that do not fit an entry, the directory.
    QByteArray bytes;
    bytes.reserve(data.size() + 256);
    bytes.append("II");
    put16(bytes, 42);
    put32(bytes, 0);   // where the directory is, set below
    const quint32 stripAt = quint32(bytes.size());
    bytes.append(data);
    if (bytes.size() % 2)
        bytes.append('\0');
    const quint32 bitsAt = quint32(bytes.size());
    for (int k = 0; k < samples; ++k)
        put16(bytes, 8);
    const quint32 xResolutionAt = quint32(bytes.size());
    put32(bytes, quint32(std::max(0, image.dotsPerMeterX())));
    put32(bytes, 100);
    const quint32 yResolutionAt = quint32(bytes.size());
    put32(bytes, quint32(std::max(0, image.dotsPerMeterY())));
    put32(bytes, 100);

    std::vector<Entry> entries = {
        {256, Long, 1, quint32(width)},                          // width
        {257, Long, 1, quint32(height)},                         // height
        {258, Short, samples, samples == 1 ? 8u : bitsAt},       // bits per sample
        {259, Short, 1, 8},                                      // compression: Adobe Deflate
        {262, Short, 1, grey ? 1u : 2u},                         // black is zero / RGB
        {273, Long, 1, stripAt},                                 // where the strip is
        {277, Short, 1, samples},                                // samples per pixel
        {278, Long, 1, quint32(height)},                         // rows per strip
        {279, Long, 1, quint32(data.size())},                    // the strip's length
        {282, Rational, 1, xResolutionAt},
        {283, Rational, 1, yResolutionAt},
        {296, Short, 1, 3},                                      // resolution unit: centimetre
    };
    if (!grey)
        entries.push_back({338, Short, 1, 1});                   // extra sample: associated alpha
    const quint32 directoryAt = quint32(bytes.size());
    put16(bytes, quint16(entries.size()));
    for (const Entry &e : entries) {
        put16(bytes, e.tag);
        put16(bytes, e.type);
        put32(bytes, e.count);
        put32(bytes, e.value);   // a short sits in the first two bytes, little-endian
    }
    put32(bytes, 0);   // no further directory
    for (int k = 0; k < 4; ++k)
        bytes[4 + k] = char((directoryAt >> (8 * k)) & 0xff);
    return bytes;
}

}

bool writeTiff(const QImage &image, const QString &path, QString *error)
{
    QString reason;
    if (QFile::exists(path) && !QFile::remove(path)) {
        reason = QStringLiteral("the earlier file could not be removed");
    } else {
        const QByteArray bytes = tiff(image);
        if (bytes.isEmpty())
            reason = QStringLiteral("the image could not be encoded as TIFF");
        else if (!UserFile::write(path, bytes, &reason) && reason.isEmpty())
            reason = QStringLiteral("the file could not be written");
    }
    if (reason.isEmpty())
        return true;
    qWarning().noquote() << QStringLiteral("Could not write \"%1\": %2").arg(path, reason);
    if (error)
        *error = reason;
    return false;
}

}

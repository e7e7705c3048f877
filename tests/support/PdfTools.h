#pragma once
// Reading a PDF back with the poppler tools (pdfinfo, pdftotext, pdfimages),
// as a reader would see it.

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>

namespace PdfTools {

// The standard output of `program` with `arguments`; empty when it failed.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages pdfinfo finds; -1 when it cannot read the file.
inline int pageCount(const QString &path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size of page `page` (from 1) in points.
inline QSizeF pageSize(const QString &path, int page)
{
    const QString n = QString::number(page);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The rotation of page `page` (from 1) in degrees clockwise; -1 when unknown.
inline int rotation(const QString &path, int page)
{
    const QString n = QString::number(page);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("rot:\\s+(\\d+)"))
            .match(run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Whether qpdf finds the file's structure sound.
inline bool checksClean(const QString &path)
{
    return run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path})
        .contains(QStringLiteral("No syntax or stream encoding errors found"));
}

// The text of page `page` (from 1), or of the whole file for 0, as a reader
// would copy or search it: what pdftotext extracts, less the form feed it puts
// after every page.  Nothing is normalised: a ligature glyph comes back as
// its own character ("\uFB00" for "ff").
inline QString text(const QString &path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args).remove(QChar(u'\f'));
}

// The non-empty lines of `text(path, page)`.
inline QStringList lines(const QString &path, int page = 0)
{
    return text(path, page).split(u'\n', Qt::SkipEmptyParts);
}

// A word as pdftotext places it on its page, in points from the top left.
struct Word {
    int page = 0;
    QString text;
    QRectF box;
};

inline QList<Word> words(const QString &path)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<Word> out;
    int page = 0;
    static const QRegularExpression token(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        out.append({page, m.captured(5), QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

// Page `page` (from 1) as pdftoppm draws it at 72 dpi: one pixel a point.
inline QImage pagePicture(const QString &path, int page)
{
    const QString n = QString::number(page);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), n,
                                         QStringLiteral("-l"), n, QStringLiteral("-png"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

// The smallest rectangle holding every pixel of `picture` that is not white.
inline QRect inkedArea(const QImage &picture)
{
    QRect area;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).lightness() < 250)
                area |= QRect(x, y, 1, 1);
    return area;
}

// An image drawn on a page: its pixels and the resolution at which it is drawn.
struct Image {
    int page = 0;
    QSize pixels;
    int xPpi = 0, yPpi = 0;
    // Its size on the page in points.
    QSizeF points() const { return QSizeF(pixels.width() * 72.0 / xPpi, pixels.height() * 72.0 / yPpi); }
};

inline QList<Image> images(const QString &path)
{
    QList<Image> out;
    const QStringList rows = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(u'\n');
    for (const QString &row : rows) {
        const QStringList f = row.simplified().split(u' ');
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        bool number = false;
        const int page = f.value(0).toInt(&number);
        if (!number || f.size() < 14 || f.value(2) != QLatin1String("image"))
            continue;
        out.append({page, QSize(f[3].toInt(), f[4].toInt()), f[12].toInt(), f[13].toInt()});
    }
    return out;
}

}

// Glyph outlines, the y-up drawing surface in points and the TIFF files of
// the report images.

#include <QtTest>

#include "text/DrawingSurface.h"
#include "text/GlyphOutline.h"
#include "platform/ImageFile.h"
#include "text/Values.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextLayout>

#include "tests/support/TestMain.h"

namespace tst_drawingsurface {

namespace {

QFont monaco(double size) { return Fonts::font(QStringLiteral("Monaco"), size); }

// The points of a path, element by element.
QList<QPointF> points(const QPainterPath &path)
{
    QList<QPointF> out;
    for (int k = 0; k < path.elementCount(); ++k)
        out.append(QPointF(path.elementAt(k)));
    return out;
}

bool samePoints(const QList<QPointF> &a, const QList<QPointF> &b, double tolerance = 1e-6)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k)
        if (std::abs(a[k].x() - b[k].x()) > tolerance || std::abs(a[k].y() - b[k].y()) > tolerance)
            return false;
    return true;
}

// The pixels of `image` that are not fully transparent.
QRect inked(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0)
                area |= QRect(x, y, 1, 1);
    }
    return area;
}

int inkedInRow(const QImage &image, int y)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += qAlpha(image.pixel(x, y)) > 127;
    return n;
}

int inkedInColumn(const QImage &image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += qAlpha(image.pixel(x, y)) > 127;
    return n;
}

}

class TestDrawingSurface : public QObject {
    Q_OBJECT
private slots:
    void emptyTextHasNoOutline();
    void glyphsFollowOneAnotherOnTheBaseline_data();
    void glyphsFollowOneAnotherOnTheBaseline();
    void labelStandsOnItsBaseline();
    void sameOutlinesAsTheTextSystem_data();
    void sameOutlinesAsTheTextSystem();
    void aMovedPointMovesThePath_data();
    void aMovedPointMovesThePath();
    void shapingThatMakesMoreGlyphsKeepsThemAll();
    void rectanglesAreYUpInPoints_data();
    void rectanglesAreYUpInPoints();
    void labelsReadUpright();
    void quarterTurnedCanvas();
    void clearMakesTransparentAndFillsBlend();
    void imagesAreLaidUpright();
    void tiffKeepsAlphaAndResolution();
    void tiffKeepsGreyLevels();
    void failedTiffWriteLeavesNoOlderFile_data();
    void failedTiffWriteLeavesNoOlderFile();
};

void TestDrawingSurface::emptyTextHasNoOutline()
{
    const QPainterPath path = GlyphOutline::bezierPathForString(QString(), QPointF(365, 105), monaco(12));
    QVERIFY(path.isEmpty());
    DrawingSurface surface(QSizeF(421, 601));
    surface.drawLabel(QString(), monaco(12), QPointF(365, 105), Qt::black);
    QCOMPARE(inked(surface.image()), QRect());
}

void TestDrawingSurface::glyphsFollowOneAnotherOnTheBaseline_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::newRow("a scale label in Monaco 12") << QStringLiteral("100 CPM") << monaco(12);
    QTest::newRow("descenders") << QStringLiteral("gjpq,") << monaco(15);
    // "AV" is a kerning pair of DejaVu Sans: unkerned, V follows at A's advance.
    QTest::newRow("a kerning pair, not kerned") << QStringLiteral("AV") << Fonts::font(QStringLiteral("Lucida Grande"), 30);
    QTest::newRow("accents") << QStringLiteral("äöü ñ") << Fonts::font(QStringLiteral("Lucida Grande"), 20);
}

void TestDrawingSurface::glyphsFollowOneAnotherOnTheBaseline()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);
    const QPointF point(365, 105);
    const QPainterPath whole = GlyphOutline::bezierPathForString(text, point, font);

    // The same outlines, one character at a time, each at the previous one's advance.
    QPainterPath oneByOne;
    QFont unkerned(font);
    unkerned.setKerning(false);
    const QFontMetricsF metrics(unkerned);
    double x = point.x();
    for (QChar c : text) {
        oneByOne.addPath(GlyphOutline::bezierPathForString(QString(c), QPointF(x, point.y()), font));
        x += metrics.horizontalAdvance(c);
    }
    QVERIFY(!whole.isEmpty());
    QVERIFY(samePoints(points(whole), points(oneByOne), 1e-3));
}

void TestDrawingSurface::labelStandsOnItsBaseline()
{
    const QFont font = monaco(12);
    const QPainterPath path = GlyphOutline::bezierPathForString(QStringLiteral("100 CPM"), QPointF(365, 105), font);
    const QRectF box = path.boundingRect();
    const double advance = QFontMetricsF(font).horizontalAdvance(u'0');
    // Seven glyphs from x = 365 on, the bodies above the baseline y = 105 (y up).
    QVERIFY2(box.left() > 365 && box.left() < 365 + advance / 2, qPrintable(QString::number(box.left())));
    QVERIFY2(box.right() <= 365 + 7 * advance && box.right() > 365 + 6 * advance, qPrintable(QString::number(box.right())));
    QVERIFY2(std::abs(box.top() - 105) < 0.3, qPrintable(QString::number(box.top())));   // the baseline, C's overshoot
    const double capHeight = QFontMetricsF(font).capHeight();
    QVERIFY2(std::abs(box.bottom() - (105 + capHeight)) < 0.5, qPrintable(QString::number(box.bottom())));

    // A descender reaches below the baseline.
    const QRectF g = GlyphOutline::bezierPathForString(QStringLiteral("g"), QPointF(0, 50), font).boundingRect();
    QVERIFY(g.top() < 48);
    QVERIFY(g.bottom() > 50);
}

void TestDrawingSurface::sameOutlinesAsTheTextSystem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::newRow("a count in Monaco 15") << QStringLiteral("12345") << monaco(15);
    QTest::newRow("the same again (kept outlines)") << QStringLiteral("12345") << monaco(15);
    QTest::newRow("an accuracy") << QStringLiteral(" 66%") << monaco(15);
    QTest::newRow("a caption at 30") << QStringLiteral("\u00DF") << Fonts::font(QStringLiteral("Lucida Grande"), 30);
    QTest::newRow("the same glyph at another size") << QStringLiteral("\u00DF") << Fonts::font(QStringLiteral("Lucida Grande"), 20);
    QTest::newRow("bold") << QStringLiteral("Ab") << Fonts::font(QStringLiteral("Lucida Grande Bold"), 20);
    QTest::newRow("a fallback font (Thai)") << QStringLiteral("\u0E01\u0E32") << Fonts::font(QStringLiteral("Lucida Grande"), 30);
    QTest::newRow("right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << Fonts::font(QStringLiteral("Lucida Grande"), 30);
}

// The outlines agree with the text system's own (QPainterPath::addText),
// point for point, whatever order the glyphs come in.
void TestDrawingSurface::sameOutlinesAsTheTextSystem()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);
    const QPointF point(100.5, 40);
    QFont unkerned(font);
    unkerned.setKerning(false);
    QPainterPath reference;
    reference.addText(QPointF(0, 0), unkerned, text);
    reference = QTransform(1, 0, 0, -1, point.x(), point.y()).map(reference);

    auto sorted = [](QList<QPointF> p) {
        std::sort(p.begin(), p.end(), [](QPointF a, QPointF b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
        return p;
    };
    const QPainterPath path = GlyphOutline::bezierPathForString(text, point, font);
    QVERIFY(!reference.isEmpty());
    QVERIFY(samePoints(sorted(points(path)), sorted(points(reference)), 1e-3));
}

void TestDrawingSurface::aMovedPointMovesThePath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("move");
    QTest::newRow("a session digit to the next row") << QStringLiteral("7") << QPointF(0, 17);
    QTest::newRow("a label across the image") << QStringLiteral("-50 WPM") << QPointF(-364.5, 480.25);
    QTest::newRow("hours") << QStringLiteral("  7 hrs") << QPointF(0.001, -1000);
}

void TestDrawingSurface::aMovedPointMovesThePath()
{
    QFETCH(QString, text);
    QFETCH(QPointF, move);
    const QPointF at(365, 105);
    const QPainterPath here = GlyphOutline::bezierPathForString(text, at, monaco(12));
    const QPainterPath there = GlyphOutline::bezierPathForString(text, at + move, monaco(12));
    QVERIFY(samePoints(points(here.translated(move)), points(there), 1e-6));
}

void TestDrawingSurface::shapingThatMakesMoreGlyphsKeepsThemAll()
{
    // Thai SARA AM is shaped as two glyphs (NIKHAHIT and SARA AA): the six
    // glyphs of these four characters, more than one per character and one
    // more, all get their outlines.
    const QString precomposed = QStringLiteral("\u0E17\u0E33\u0E19\u0E33");
    const QString spelledOut = QStringLiteral("\u0E17\u0E4D\u0E32\u0E19\u0E4D\u0E32");
    const QFont font = Fonts::font(QStringLiteral("Lucida Grande"), 30);
    QTextLayout layout(precomposed, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns())
        glyphs += run.glyphIndexes().size();
    QVERIFY2(glyphs > precomposed.size() + 1, qPrintable(QString::number(glyphs)));

    const QPainterPath path = GlyphOutline::bezierPathForString(precomposed, QPointF(10, 10), font);
    const QPainterPath expected = GlyphOutline::bezierPathForString(spelledOut, QPointF(10, 10), font);
    QVERIFY(!path.isEmpty());
    const QRectF a = path.boundingRect(), b = expected.boundingRect();
    QVERIFY2(std::abs(a.left() - b.left()) < 0.5 && std::abs(a.right() - b.right()) < 0.5 &&
                 std::abs(a.top() - b.top()) < 0.5 && std::abs(a.bottom() - b.bottom()) < 0.5,
             qPrintable(QStringLiteral("%1 %2 %3 %4 / %5 %6 %7 %8")
                            .arg(a.left()).arg(a.right()).arg(a.top()).arg(a.bottom())
                            .arg(b.left()).arg(b.right()).arg(b.top()).arg(b.bottom())));
    // The last SARA AA stands right of NO NU: the outline reaches past the first three glyphs.
    const double three = QFontMetricsF(font).horizontalAdvance(QStringLiteral("\u0E17\u0E33\u0E19"));
    QVERIFY(a.right() > 10 + three);
}

void TestDrawingSurface::rectanglesAreYUpInPoints_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRect>("pixels");   // in the image, y down, two pixels a point
    QTest::newRow("the lower-left corner") << QRectF(0, 0, 10, 5) << QRect(0, 1192, 20, 10);
    QTest::newRow("the top row") << QRectF(0, 600, 421, 1) << QRect(0, 0, 842, 2);
    QTest::newRow("the last column") << QRectF(420, 0, 1, 601) << QRect(840, 0, 2, 1202);
    QTest::newRow("a negative width covers the same area") << QRectF(421, 0, -1, 300) << QRect(840, 602, 2, 600);
    QTest::newRow("half points") << QRectF(1.5, 22, 3, 0.5) << QRect(3, 1157, 6, 1);
}

void TestDrawingSurface::rectanglesAreYUpInPoints()
{
    QFETCH(QRectF, rect);
    QFETCH(QRect, pixels);
    DrawingSurface surface(QSizeF(421, 601));
    QCOMPARE(surface.image().size(), QSize(842, 1202));
    QCOMPARE(surface.image().format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(inked(surface.image()), QRect());   // transparent
    surface.draw({FilledRectangle{rect, Colors::gray()}});
    QCOMPARE(inked(surface.image()), pixels);
    QCOMPARE(surface.image().pixel(pixels.center()), qRgba(128, 128, 128, 255));
}

void TestDrawingSurface::labelsReadUpright()
{
    // "L": its stem on the left, its foot at the bottom of the image.
    DrawingSurface surface(QSizeF(100, 100));
    surface.drawLabel(QStringLiteral("L"), Fonts::font(QStringLiteral("Lucida Grande"), 80), QPointF(10, 10), Qt::black);
    const QRect ink = inked(surface.image());
    QVERIFY(ink.isValid());
    QVERIFY2(qAbs(ink.bottom() - ((100 - 10) * 2 - 1)) <= 1, qPrintable(QString::number(ink.bottom())));   // the baseline, y up
    QVERIFY(inkedInRow(surface.image(), ink.bottom() - 2) > 2 * inkedInRow(surface.image(), ink.top() + 2));
    QVERIFY(inkedInColumn(surface.image(), ink.left() + 2) > 2 * inkedInColumn(surface.image(), ink.right() - 2));

    // The same from a draw list.
    DrawingSurface listed(QSizeF(100, 100));
    listed.draw({TextLabel{QStringLiteral("L"), FontValue{Fonts::proportional, 80}, QPointF(10, 10), Qt::black}});
    QCOMPARE(listed.image(), surface.image());
}

void TestDrawingSurface::quarterTurnedCanvas()
{
    // A landscape canvas 646 x 426, y from -100 to 326, moved down by 326 and
    // turned a quarter turn: canvas (x, y) lands on (326 - y, x).
    DrawingSurface surface(QSizeF(426, 646));
    surface.setTransform(QTransform().translate(326, 0).rotate(90));
    QCOMPARE(surface.transform().map(QPointF(0, 326)), QPointF(0, 0));
    QCOMPARE(surface.transform().map(QPointF(646, -100)), QPointF(426, 646));

    surface.fill(QRectF(0, 316, 10, 10), Qt::black);     // lower-left of the image
    surface.fill(QRectF(636, -100, 10, 10), Qt::black);  // upper-right
    const QImage &image = surface.image();
    QCOMPARE(image.pixel(0, 1291), qRgba(0, 0, 0, 255));
    QCOMPARE(image.pixel(19, 1272), qRgba(0, 0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(20, 1291)), 0);
    QCOMPARE(image.pixel(851, 0), qRgba(0, 0, 0, 255));
    QCOMPARE(image.pixel(832, 19), qRgba(0, 0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(831, 19)), 0);
    QCOMPARE(inked(image), QRect(0, 0, 852, 1292));

    // A label on the canvas reads along the image's height: "L" has its foot
    // (the canvas's bottom) at the image's right, so it stands turned.
    DrawingSurface turned(QSizeF(100, 100));
    turned.setTransform(QTransform().translate(100, 0).rotate(90));
    turned.drawLabel(QStringLiteral("L"), Fonts::font(QStringLiteral("Lucida Grande"), 80), QPointF(10, 10), Qt::black);
    const QRect ink = inked(turned.image());
    QVERIFY2(qAbs(ink.right() - ((100 - 10) * 2 - 1)) <= 1, qPrintable(QString::number(ink.right())));
    QVERIFY(inkedInColumn(turned.image(), ink.right() - 2) > 2 * inkedInColumn(turned.image(), ink.left() + 2));
    // Not mirrored: the stem, on the canvas's left, lies along the image's bottom.
    QVERIFY(inkedInRow(turned.image(), ink.bottom() - 2) > 2 * inkedInRow(turned.image(), ink.top() + 2));
}

void TestDrawingSurface::clearMakesTransparentAndFillsBlend()
{
    DrawingSurface surface(QSizeF(20, 20));
    surface.fill(QRectF(0, 0, 20, 20), Colors::white());
    surface.clear(QRectF(0, 0, 10, 20));
    QCOMPARE(surface.image().pixel(5, 5), qRgba(0, 0, 0, 0));
    QCOMPARE(surface.image().pixel(25, 5), qRgba(255, 255, 255, 255));
    surface.fill(QRectF(0, 0, 20, 20), QColor(0, 0, 0, 128));
    QCOMPARE(qAlpha(surface.image().pixel(5, 5)), 128);      // over nothing
    QCOMPARE(qAlpha(surface.image().pixel(25, 5)), 255);     // over white: blended
    QVERIFY(qAbs(qRed(surface.image().pixel(25, 5)) - 127) <= 1);
}

void TestDrawingSurface::imagesAreLaidUpright()
{
    DrawingSurface overlay(QSizeF(40, 60));
    overlay.fill(QRectF(0, 50, 10, 10), Qt::black);   // its upper-left corner, y up
    DrawingSurface base(QSizeF(40, 60));
    base.fill(QRectF(0, 0, 40, 60), Colors::white());
    base.drawImage(overlay.image(), QRectF(0, 0, 40, 60));
    QCOMPARE(base.image().pixel(1, 1), qRgba(0, 0, 0, 255));       // still the upper-left corner
    QCOMPARE(base.image().pixel(1, 118), qRgba(255, 255, 255, 255));
    QCOMPARE(base.image().pixel(78, 1), qRgba(255, 255, 255, 255)); // the transparent part shows the white
}

void TestDrawingSurface::tiffKeepsAlphaAndResolution()
{
    QVERIFY2(QImageReader::supportedImageFormats().contains("tiff"),
             "no TIFF image plugin: install qt6-image-formats-plugins");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.tiff"));
    DrawingSurface surface(QSizeF(421, 601));
    surface.draw({FilledRectangle{QRectF(0, 0, 30, 300), Colors::gray()},
                  FilledRectangle{QRectF(30, 0, 20, 200), Colors::lightGray()},
                  TextLabel{QStringLiteral("100 CPM"), FontValue{Fonts::monospace, 12}, QPointF(365, 105),
                            Colors::darkGray()}});
    QVERIFY(ImageFile::writeTiff(surface.image(), path));

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("tiff"));
    const QImage back = reader.read();
    QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
    QVERIFY(back.hasAlphaChannel());
    QCOMPARE(back.size(), QSize(842, 1202));
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32_Premultiplied), surface.image());
    QCOMPARE(qAlpha(back.pixel(400, 100)), 0);
    QCOMPARE(back.pixel(10, 1000), qRgba(128, 128, 128, 255));
    // 144 pixels an inch: 421 x 601 points.
    QVERIFY(qAbs(back.dotsPerMeterX() - 5669) <= 1);
    QVERIFY(qAbs(back.dotsPerMeterY() - 5669) <= 1);
}

// A keyboard image, opaque and in greys, is written and read back as the
// grey levels it is, pixel for pixel, at its resolution.
void TestDrawingSurface::tiffKeepsGreyLevels()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keyboard0.tiff"));
    DrawingSurface surface(QSizeF(426, 646));
    surface.draw({FilledRectangle{QRectF(0, 0, 426, 646), Colors::white()},
                  FilledRectangle{QRectF(20, 20, 60, 40), Colors::lightGray()},
                  TextLabel{QStringLiteral("97%"), FontValue{Fonts::monospace, 15}, QPointF(30, 30), Colors::black()}});
    const QImage grey = surface.greyLevels();
    QVERIFY(ImageFile::writeTiff(grey, path));

    QImageReader reader(path);
    const QImage back = reader.read();
    QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
    QVERIFY(!back.hasAlphaChannel());
    QVERIFY(back.isGrayscale());
    QCOMPARE(back.convertToFormat(QImage::Format_Grayscale8), grey);
    QVERIFY(qAbs(back.dotsPerMeterX() - 5669) <= 1);
    QVERIFY(qAbs(back.dotsPerMeterY() - 5669) <= 1);
}

void TestDrawingSurface::failedTiffWriteLeavesNoOlderFile_data()
{
    QTest::addColumn<bool>("nullImage");
    QTest::addColumn<bool>("folderGone");
    QTest::newRow("nothing to encode") << true << false;
    QTest::newRow("no folder") << false << true;
}

void TestDrawingSurface::failedTiffWriteLeavesNoOlderFile()
{
    QFETCH(bool, nullImage);
    QFETCH(bool, folderGone);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("support"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("graph.tiff"));
    QImage older(10, 10, QImage::Format_ARGB32_Premultiplied);
    older.fill(Qt::red);
    QVERIFY(ImageFile::writeTiff(older, path));
    if (folderGone)
        QVERIFY(QDir(folder).removeRecursively());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not write \".*graph.tiff\": ")));
    QString error;
    QVERIFY(!ImageFile::writeTiff(nullImage ? QImage() : DrawingSurface(QSizeF(5, 5)).image(), path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QFileInfo::exists(folder), !folderGone);   // not made up
}

KLAVOLO_TEST_MAIN(TestDrawingSurface)
} // namespace tst_drawingsurface
#include "tst_drawingsurface.moc"

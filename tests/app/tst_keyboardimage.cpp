// The per-key keyboard images: which shift layers get one and in which order,
// the numbers of a key, the keyboard and the counts as draw lists, where the
// turned canvas lands, the rendered image, and "report 0" with one page per
// image that the run log turns.

#include <QtTest>

#include "tests/support/ControllerFixture.h"
#include "app/record/SessionRecord.h"
#include "engine/TypingEngine.h"
#include "tests/support/PdfTools.h"

#include "text/DrawingSurface.h"
#include "text/GlyphOutline.h"
#include "platform/Paths.h"
#include "platform/PdfPrinter.h"
#include "statistics/KeyboardImage.h"

#include <QImageReader>

#include "tests/support/TestMain.h"

namespace tst_keyboardimage {

namespace {

using KeyboardGeometry::Geometry;
using Labels = QList<TextLabel>;
using Rectangles = QList<FilledRectangle>;
// Counted keys as (row, key code, keystrokes, mistakes).
using Counted = QList<QList<int>>;

struct Counts {
    KeyboardImage::Counts sumKey{}, misKey{};
};

Counts countsOf(const Counted &counted)
{
    Counts c;
    for (const QList<int> &k : counted) {
        c.sumKey[size_t(k[0])][size_t(k[1])] = k[2];
        c.misKey[size_t(k[0])][size_t(k[1])] = k[3];
    }
    return c;
}

const QColor white = QColor::fromRgbF(1, 1, 1);
const QColor lightGrey = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
const QColor darkGrey = QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
const QColor black = QColor::fromRgbF(0, 0, 0);

Labels labelsOf(const DrawList &list)
{
    Labels out;
    for (const DrawItem &item : list)
        if (const auto *l = std::get_if<TextLabel>(&item))
            out.append(*l);
    return out;
}

Rectangles rectanglesOf(const DrawList &list)
{
    Rectangles out;
    for (const DrawItem &item : list)
        if (const auto *r = std::get_if<FilledRectangle>(&item))
            out.append(*r);
    return out;
}

// The 204 captions "<row>:<key code>", so that a label tells where it came from.
QStringList markedTitles()
{
    QStringList titles;
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 51; ++k)
            titles.append(QStringLiteral("%1:%2").arg(row).arg(k));
    return titles;
}

// The pixel of the rendered image under the canvas point `p`.
QPoint pixelAt(const QPointF &p)
{
    const QPointF onImage = DrawingSurface::pointsToPixels(KeyboardImage::size())
                                .map(KeyboardImage::canvasTransform().map(p));
    return QPoint(int(std::floor(onImage.x())), int(std::floor(onImage.y())));
}

QRgb grey(int level) { return qRgb(level, level, level); }

// The number of pixels of `image` under the canvas rectangle `area` that
// satisfy `test`.
template <typename Test>
int pixelsIn(const QImage &image, const QRectF &area, Test test)
{
    const QRect pixels = QRectF(pixelAt(area.topLeft()), pixelAt(area.bottomRight())).normalized().toRect();
    int n = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

bool isBlack(QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; }
bool isWhite(QRgb p) { return p == grey(255); }

// A running controller with the report on and its run log in a folder of its own.
struct Quitting : ControllerFixture {
    explicit Quitting(const QByteArray &layout = "gb", uint32_t type = KeyboardType::iso)
        : ControllerFixture(layout, type)
    {
        c->sessionRecord().setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5)); });
        c->settingsToArrange().createReport = true;
        c->settingsToArrange().runLogName = home.filePath("Klavolo Run Log.pdf");
        Paths::createSupportFolder();
    }
    void count(const Counted &counted)
    {
        const Counts k = countsOf(counted);
        c->engine().editKeyStatistics().sumKey = k.sumKey;
        c->engine().editKeyStatistics().misKey = k.misKey;
    }
    static QString imagePath(int row)
    {
        return QDir(Paths::supportFolder()).filePath(KeyboardImage::imageFileName(row));
    }
};

QImage readTiff(const QString &path)
{
    QImageReader reader(path, "tiff");
    return reader.read();
}

}

} // namespace tst_keyboardimage
namespace QTest {
template <>
char *toString(const FilledRectangle &r)
{
    return qstrdup(QStringLiteral("(%1, %2, %3, %4) in %5")
                       .arg(r.rect.x()).arg(r.rect.y()).arg(r.rect.width()).arg(r.rect.height())
                       .arg(r.colour.name()).toUtf8());
}
template <>
char *toString(const TextLabel &l)
{
    return qstrdup(QStringLiteral("\"%1\" at (%2, %3) in %4 %5 %6")
                       .arg(l.text).arg(l.baseline.x()).arg(l.baseline.y()).arg(l.colour.name(), l.font.family)
                       .arg(l.font.size).toUtf8());
}
}
namespace tst_keyboardimage {

class TestKeyboardImage : public QObject {
    Q_OBJECT
private slots:
    void layersWithDataInVisitOrder_data();
    void layersWithDataInVisitOrder();
    void numbersOfAKey_data();
    void numbersOfAKey();
    void countsStandOnTheirKeys_data();
    void countsStandOnTheirKeys();
    void keyboardOfALayer_data();
    void keyboardOfALayer();
    void captionsAreCentredOnTheirKeys();
    void canvasCornersLandOnTheImageCorners();
    void renderedImageShowsItsDrawLists();
    void reportZeroHasOnePagePerImage_data();
    void reportZeroHasOnePagePerImage();
    void everyImageFillsAPageOfEitherPaper_data();
    void everyImageFillsAPageOfEitherPaper();
    void pageShowsThisQuitsImage();
};

void TestKeyboardImage::layersWithDataInVisitOrder_data()
{
    QTest::addColumn<int>("geometry");
    QTest::addColumn<Counted>("counted");
    QTest::addColumn<QList<int>>("rows");
    const int iso = int(Geometry::ISO), ansi = int(Geometry::ANSI), jis = int(Geometry::JIS);
    QTest::newRow("nothing typed") << iso << Counted{} << QList<int>{};
    QTest::newRow("Space only") << iso << Counted{{0, 49, 12, 0}} << QList<int>{0};
    QTest::newRow("Shift+Space only") << iso << Counted{{2, 49, 12, 1}} << QList<int>{};
    QTest::newRow("Option+Space only") << iso << Counted{{1, 49, 3, 0}, {3, 49, 0, 2}} << QList<int>{};
    QTest::newRow("Return only") << iso << Counted{{0, 36, 5, 0}} << QList<int>{};
    QTest::newRow("Tab only") << iso << Counted{{0, 48, 0, 5}} << QList<int>{};
    QTest::newRow("all four layers") << iso << Counted{{3, 7, 1, 0}, {0, 0, 1, 0}, {1, 50, 1, 0}, {2, 12, 1, 0}}
                                     << QList<int>{0, 2, 1, 3};
    QTest::newRow("Option layers only") << iso << Counted{{3, 1, 4, 0}, {1, 1, 4, 0}} << QList<int>{1, 3};
    QTest::newRow("mistakes without keystrokes") << iso << Counted{{2, 3, 0, 2}} << QList<int>{2};
    QTest::newRow("key 10 on ISO") << iso << Counted{{0, 10, 1, 0}} << QList<int>{0};
    QTest::newRow("key 10 on ANSI: hidden") << ansi << Counted{{0, 10, 1, 0}, {2, 10, 9, 9}} << QList<int>{};
    QTest::newRow("key 10 on JIS") << jis << Counted{{2, 10, 1, 0}} << QList<int>{2};
    QTest::newRow("hidden keys only, every layer")
        << jis << Counted{{0, 36, 1, 1}, {1, 48, 1, 1}, {2, 49, 1, 1}, {3, 36, 1, 1}} << QList<int>{};
}

void TestKeyboardImage::layersWithDataInVisitOrder()
{
    QFETCH(int, geometry);
    QFETCH(Counted, counted);
    QFETCH(QList<int>, rows);
    const Counts k = countsOf(counted);
    QCOMPARE(KeyboardImage::rowsWithData(k.sumKey, k.misKey, Geometry(geometry)), rows);
    // Exactly the rows with data have numbers to draw.
    for (int row = 0; row < 4; ++row)
        QCOMPARE(KeyboardImage::counts(k.sumKey, k.misKey, row, Geometry(geometry)).isEmpty(), !rows.contains(row));
}

void TestKeyboardImage::numbersOfAKey_data()
{
    QTest::addColumn<int>("keystrokes");
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("3 and 1: 200 / 3 truncated") << 3 << 1 << QStringList{"   3", "   1", " 66%"};
    QTest::newRow("no keystrokes, 2 mistakes") << 0 << 2 << QStringList{"   0", "   2", "  0%"};
    QTest::newRow("as many mistakes as keystrokes") << 5 << 5 << QStringList{"   5", "   5", "  0%"};
    QTest::newRow("no mistake") << 7 << 0 << QStringList{"   7", "   0", "100%"};
    QTest::newRow("five digits, not cut") << 12345 << 3 << QStringList{"12345", "   3", " 99%"};
    QTest::newRow("99.9 % truncated") << 1000 << 1 << QStringList{"1000", "   1", " 99%"};
    QTest::newRow("beyond 32-bit products") << 2000000000 << 1 << QStringList{"2000000000", "   1", " 99%"};
}

void TestKeyboardImage::numbersOfAKey()
{
    QFETCH(int, keystrokes);
    QFETCH(int, mistakes);
    QFETCH(QStringList, numbers);
    QCOMPARE(KeyboardImage::numbers(keystrokes, mistakes), numbers);
}

void TestKeyboardImage::countsStandOnTheirKeys_data()
{
    // One counted key; the lower-left corner of the key box its numbers stand on.
    QTest::addColumn<int>("geometry");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPointF>("box");
    const int iso = int(Geometry::ISO), ansi = int(Geometry::ANSI), jis = int(Geometry::JIS);
    QTest::newRow("A") << iso << 0 << 0 << QPointF(76, 91);
    QTest::newRow("Space on the space bar") << iso << 0 << 49 << QPointF(184, 1);
    QTest::newRow("Space on the JIS space bar") << jis << 0 << 49 << QPointF(248, 1);
    QTest::newRow("Shift+Q") << iso << 2 << 12 << QPointF(66, 136);
    QTest::newRow("key 50 in the ANSI corner") << ansi << 3 << 50 << QPointF(1, 181);
    QTest::newRow("ANSI backslash ends the Q row") << ansi << 1 << 42 << QPointF(582, 136);
    QTest::newRow("JIS yen key") << jis << 0 << 10 << QPointF(549, 181);
}

void TestKeyboardImage::countsStandOnTheirKeys()
{
    QFETCH(int, geometry);
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(QPointF, box);
    const Counts k = countsOf({{row, key, 3, 1}});
    const DrawList list = KeyboardImage::counts(k.sumKey, k.misKey, row, Geometry(geometry));
    const FontValue monaco15{Fonts::monospace, 15};
    const Labels expected{{"   3", monaco15, box + QPointF(3, 30), black},
                          {"   1", monaco15, box + QPointF(3, 16), black},
                          {" 66%", monaco15, box + QPointF(3, 2), black}};
    QCOMPARE(labelsOf(list), expected);
    QCOMPARE(list.size(), expected.size());
}

void TestKeyboardImage::keyboardOfALayer_data()
{
    QTest::addColumn<int>("geometry");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("keys");       // key boxes drawn (buttons 0..69 not hidden)
    QTest::addColumn<int>("captions");   // captions drawn (key codes 0..50 not hidden)
    QTest::addColumn<Rectangles>("separation");
    const Rectangles isoBars{{QRectF(300, 179, 3, 48), darkGrey}, {QRectF(279, 179, 24, 3), darkGrey},
                             {QRectF(279, 134, 3, 48), darkGrey}, {QRectF(279, 134, 13, 3), darkGrey},
                             {QRectF(289, 89, 3, 48), darkGrey},  {QRectF(289, 89, 25, 3), darkGrey},
                             {QRectF(311, 44, 3, 48), darkGrey}};
    Rectangles jisBars = isoBars;
    jisBars[0].rect = QRectF(289, 179, 3, 48);
    jisBars[1].rect = QRectF(279, 179, 13, 3);
    QTest::newRow("ISO, plain") << int(Geometry::ISO) << 0 << "Lower Case Characters" << 65 << 48 << isoBars;
    QTest::newRow("ANSI, Shift") << int(Geometry::ANSI) << 2 << "Upper Case Characters" << 62 << 47 << isoBars;
    QTest::newRow("JIS, Option") << int(Geometry::JIS) << 1 << "Alt + Lower Case Characters" << 67 << 48 << jisBars;
    QTest::newRow("ISO, Shift with Option") << int(Geometry::ISO) << 3 << "Alt + Upper Case Characters" << 65 << 48
                                            << isoBars;
}

void TestKeyboardImage::keyboardOfALayer()
{
    QFETCH(int, geometry);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, keys);
    QFETCH(int, captions);
    QFETCH(Rectangles, separation);
    const DrawList list = KeyboardImage::keyboard(row, markedTitles(), Geometry(geometry));

    // White canvas, the three texts, the dark grey background.
    QCOMPARE(list.size(), 5 + keys + captions + 7);
    QCOMPARE(std::get<FilledRectangle>(list[0]), (FilledRectangle{QRectF(0, -100, 646, 426), white}));
    const FontValue lucida20{Fonts::proportional, 20}, lucida10{Fonts::proportional, 10};
    QCOMPARE(std::get<TextLabel>(list[1]), (TextLabel{name, lucida20, QPointF(50, 300), black}));
    QCOMPARE(std::get<TextLabel>(list[2]),
             (TextLabel{"(detailed statistics of the last session)", lucida20, QPointF(50, 275), black}));
    QCOMPARE(std::get<TextLabel>(list[3]),
             (TextLabel{"corresponding keys are overwritten with the number of keystrokes, the number of mistakes "
                        "and the accuracy value",
                        lucida10, QPointF(50, -30), black}));
    QCOMPARE(std::get<FilledRectangle>(list[4]), (FilledRectangle{QRectF(0, 0, 646, 226), darkGrey}));

    // The keys: a box each, a caption after the box of a character key, the
    // caption of this row; white or light grey by finger zone, the caption
    // the other way round.
    const DrawList body = list.mid(5, keys + captions);
    QRectF keyArea;
    int boxes = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const auto *box = std::get_if<FilledRectangle>(&body[i]);
        QVERIFY2(box, qPrintable(QString::number(i)));
        QVERIFY(box->colour == white || box->colour == lightGrey);
        keyArea |= box->rect;
        ++boxes;
        if (i + 1 < body.size()) {
            if (const auto *caption = std::get_if<TextLabel>(&body[i + 1])) {
                QVERIFY(caption->text.startsWith(QStringLiteral("%1:").arg(row)));
                QCOMPARE(caption->colour, box->colour == white ? lightGrey : white);
                QCOMPARE(caption->font, (FontValue{Fonts::proportional, 30}));
                QCOMPARE(caption->baseline.y(), box->rect.y() + 11);
                ++i;
            }
        }
    }
    QCOMPARE(boxes, keys);
    // One point inside the background on every side.
    QCOMPARE(keyArea, QRectF(1, 1, 644, 224));

    QCOMPARE(rectanglesOf(list.mid(list.size() - 7)), separation);
}

void TestKeyboardImage::captionsAreCentredOnTheirKeys()
{
    QStringList titles = markedTitles();
    titles[0] = QStringLiteral("a");
    titles[1] = QStringLiteral("WWWWWW");   // far wider than its key
    titles[2] = QString();                  // a key without a character
    const DrawList list = KeyboardImage::keyboard(0, titles, Geometry::ISO);
    const QFont font = Fonts::font(QStringLiteral("DejaVu Sans"), 30);
    QHash<QString, QPointF> baselines;
    for (const TextLabel &l : labelsOf(list))
        baselines.insert(l.text, l.baseline);
    // A (76, 91), S (119, 91), D (162, 91), each 42 wide: the outline's width
    // spreads equally to both sides of the key's middle.
    const QList<std::pair<QString, double>> keys{{"a", 97}, {"WWWWWW", 140}, {"", 183}};
    for (const auto &[text, middle] : keys) {
        QVERIFY2(baselines.contains(text), qPrintable(text));
        const double width = GlyphOutline::bezierPathForString(text, QPointF(), font).boundingRect().width();
        QCOMPARE(baselines[text], QPointF(middle - width / 2, 102));
    }
    QVERIFY(GlyphOutline::bezierPathForString("WWWWWW", QPointF(), font).boundingRect().width() > 2 * 42);
}

void TestKeyboardImage::canvasCornersLandOnTheImageCorners()
{
    const QTransform t = KeyboardImage::canvasTransform();
    QCOMPARE(t.map(QPointF(0, 326)), QPointF(0, 0));        // lower-left
    QCOMPARE(t.map(QPointF(646, -100)), QPointF(426, 646)); // upper-right
    QCOMPARE(t.map(QPointF(0, -100)), QPointF(426, 0));     // lower-right
    QCOMPARE(t.map(QPointF(646, 326)), QPointF(0, 646));    // upper-left
    QCOMPARE(t.mapRect(KeyboardImage::canvas()), QRectF(QPointF(0, 0), KeyboardImage::size()));
}

void TestKeyboardImage::renderedImageShowsItsDrawLists()
{
    Quitting f("gb", KeyboardType::iso);
    // A (little finger, white) counted; S (ring finger, light grey) not.
    f.count({{0, 0, 3, 1}});
    QCOMPARE(f.c->sessionRecord().printKeyboardImages(), 1);
    const QImage image = readTiff(Quitting::imagePath(0));
    QCOMPARE(image.size(), QSize(852, 1292));
    QCOMPARE(image.dotsPerMeterX(), 5669);   // 144 pixels an inch: 426 x 646 points
    QCOMPARE(pixelsIn(image, KeyboardImage::canvas(), [](QRgb p) { return qAlpha(p) != 255; }), 0);   // opaque

    auto at = [&](double x, double y) { return image.pixel(pixelAt(QPointF(x + 0.25, y + 0.25))); };
    QCOMPARE(at(600, 250), grey(255));     // the canvas
    QCOMPARE(at(0, 100), grey(85));        // the background left of the keys
    QCOMPARE(at(300, 190), grey(85));      // the separation line
    QCOMPARE(at(118, 120), grey(85));      // the gap between A and S
    QCOMPARE(at(117, 134), grey(255));     // A's upper-right corner
    QCOMPARE(at(160, 134), grey(170));     // S's upper-right corner
    QCOMPARE(at(1, 181), grey(255));       // key 10, top-left on ISO
    QCOMPARE(at(3, 3), grey(255));         // the left Control key

    // A's numbers are black over its box; S has nothing black but a white caption.
    const QRectF a(76, 91, 42, 44), s(119, 91, 42, 44);
    QVERIFY(pixelsIn(image, a, isBlack) > 100);
    QCOMPARE(pixelsIn(image, s, isBlack), 0);
    QVERIFY(pixelsIn(image, s, isWhite) > 50);
    // The layer's name is drawn, the page area beside it left white.
    QVERIFY(pixelsIn(image, QRectF(50, 300, 200, 15), isBlack) > 100);
    QCOMPARE(pixelsIn(image, QRectF(560, 230, 80, 60), isBlack), 0);

    // The page shows the same picture.
    const StyledText &page = f.c->sessionRecord().report();
    QCOMPARE(page.text, QStringLiteral("\n") + QChar(StyledText::objectReplacement));
    QCOMPARE(page.attachmentAt(1)->size, QSizeF(426, 646));
    QCOMPARE(page.attachmentAt(1)->image, image);
}

void TestKeyboardImage::reportZeroHasOnePagePerImage_data()
{
    QTest::addColumn<Counted>("counted");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("nothing typed") << Counted{} << QList<int>{};
    QTest::newRow("Space only") << Counted{{0, 49, 40, 2}} << QList<int>{0};
    QTest::newRow("Option layers") << Counted{{3, 5, 2, 0}, {1, 6, 1, 1}} << QList<int>{1, 3};
    QTest::newRow("all four layers, five digits")
        << Counted{{0, 0, 12345, 17}, {1, 1, 1, 0}, {2, 2, 0, 3}, {3, 3, 7, 0}} << QList<int>{0, 2, 1, 3};
}

void TestKeyboardImage::reportZeroHasOnePagePerImage()
{
    QFETCH(Counted, counted);
    QFETCH(QList<int>, rows);
    Quitting f;
    f.c->sessionRecord().startSessionLog();
    // An earlier quit's images of every layer.
    for (int row = 0; row < 4; ++row) {
        QImage old(10, 10, QImage::Format_RGB32);
        old.fill(Qt::red);
        QVERIFY(old.save(Quitting::imagePath(row), "tiff"));
    }
    f.count(counted);

    f.c->sessionRecord().runLogSteps(true);

    // One page per image; the empty text still makes its one blank page.
    const QString report0 = SessionRecord::reportFilePath(0);
    QCOMPARE(PdfTools::pageCount(report0), std::max(1, int(rows.size())));
    QCOMPARE(f.c->sessionRecord().reportManifests()[0].pageHasContent, QList<bool>(std::max(1, int(rows.size())), !rows.isEmpty()));
    // The images in visit order, each the one just saved for its row; the
    // layers skipped keep their older file.
    QList<QImage> pages;
    for (const StyledText::Attachment &a : f.c->sessionRecord().report().attachments)
        pages.append(a.image);
    QCOMPARE(pages.size(), rows.size());
    for (int row = 0; row < 4; ++row) {
        const QImage saved = readTiff(Quitting::imagePath(row));
        const qsizetype n = rows.indexOf(row);
        if (n < 0)
            QCOMPARE(saved.size(), QSize(10, 10));
        else
            QCOMPARE(pages[n], saved);
    }

    // The run log turns exactly those pages, right after the session log.
    const int logPages = f.c->sessionRecord().reportManifests()[1].pageCount();
    const int total = PdfTools::pageCount(f.c->settings().runLogName);
    QVERIFY(total >= logPages + int(rows.size()) + 1);
    for (int p = 1; p <= total; ++p) {
        const bool keyboardPage = p > logPages && p <= logPages + int(rows.size());
        QCOMPARE(PdfTools::rotation(f.c->settings().runLogName, p), keyboardPage ? 90 : 0);
    }
    // Their lettering is outlines, not text.
    for (int p = logPages + 1; p <= logPages + int(rows.size()); ++p)
        QCOMPARE(PdfTools::text(f.c->settings().runLogName, p).trimmed(), QString());
}

void TestKeyboardImage::everyImageFillsAPageOfEitherPaper_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("A4") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Letter") << QLocale(QLocale::English, QLocale::UnitedStates);
}

void TestKeyboardImage::everyImageFillsAPageOfEitherPaper()
{
    QFETCH(QLocale, locale);
    QImage image(852, 1292, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    StyledText text;
    for (int n = 0; n < 4; ++n)
        KeyboardImage::appendPage(text, image);
    PdfPrinter::PageManifest manifest;
    QVERIFY(!PdfPrinter::render(text, {}, &manifest, PdfPrinter::pageLayout(locale)).isEmpty());
    QCOMPARE(manifest.pageHasContent, QList<bool>(4, true));
}

void TestKeyboardImage::pageShowsThisQuitsImage()
{
    Quitting f;
    // The file of the plain layer cannot be replaced: something that is no
    // file lies in its place.
    QVERIFY(QDir().mkpath(Quitting::imagePath(0)));
    f.count({{0, 0, 3, 1}});
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Could not write \".*keyboard0\\.tiff\": ")));
    QCOMPARE(f.c->sessionRecord().printKeyboardImages(), 1);
    const StyledText::Attachment *page = f.c->sessionRecord().report().attachmentAt(1);
    QVERIFY(page);
    QCOMPARE(page->image.size(), QSize(852, 1292));
    QCOMPARE(page->image.pixel(pixelAt(QPointF(600.25, 250.25))), grey(255));
    QCOMPARE(PdfTools::pageCount(SessionRecord::reportFilePath(0)), 1);
}

KLAVOLO_TEST_MAIN(TestKeyboardImage)
} // namespace tst_keyboardimage
#include "tst_keyboardimage.moc"

#include <QtTest>

#include "platform/PdfPrinter.h"
#include "statistics/RetrospectiveTable.h"
#include "statistics/StatisticsHistory.h"
#include "text/Values.h"
#include "tests/support/PdfTools.h"

#include <QPainter>

#include <csignal>
#include <sys/resource.h>

#include "tests/support/TestMain.h"

namespace tst_pdfprinter {

namespace {

// A log of `count` numbered lines, every third with a grey value piece and
// every fifth with a monospace spacer blank, as the session log has them.
StyledText numberedLines(int count)
{
    StyledText log;
    TextStyle value;
    value.background = QColor(128, 128, 128);
    value.foreground = Qt::white;
    TextStyle spacer;
    spacer.font = FontValue{Fonts::monospace, 1.0};
    for (int n = 1; n <= count; ++n) {
        log.append(QStringLiteral("Line %1 of the log").arg(n), {});
        if (n % 3 == 0)
            log.append(QStringLiteral(" %1 ").arg(n * 7), value);
        log.append(QStringLiteral("\n"), {});
        if (n % 5 == 0) {
            log.append(QStringLiteral("\n"), {});
            log.append(QStringLiteral(" "), spacer);
            log.append(QStringLiteral("\n"), {});
        }
    }
    return log;
}

// Blue to its edges, with a darker frame.
QImage filledImage(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 80));
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size).adjusted(4, 4, -4, -4), QColor(40, 90, 160));
    return image;
}

// Writes `pdf` into `folder` and gives its path.
QString saved(const QTemporaryDir &folder, const QByteArray &pdf, const QString &name = QStringLiteral("out.pdf"))
{
    const QString path = folder.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    return path;
}

// A grey keyboard-like picture: white, with grey keys and black marks.
QImage greyPicture(const QSize &size, int shade)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(10, 10, size.width() / 2, size.height() / 3), QColor(shade, shade, shade));
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(size.width() / 2, size.height() / 2, 40, 30));
    return image;
}

// A graph-like picture: grey bars and a coloured curve, smoothed, over nothing.
QImage seeThroughPicture(const QSize &size, bool coloured)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(5, size.height() / 2, 20, size.height() / 2), QColor(128, 128, 128));
    p.setPen(QPen(coloured ? QColor(200, 30, 60) : QColor(60, 60, 60), 3));
    p.drawLine(QPointF(0, 0), QPointF(size.width(), size.height() * 0.7));
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(QRect(size.width() / 3, 8, 30, 30));
    return image;
}

// The images of the PDF at `path` as pdfimages extracts them, in their order
// (a soft mask follows its image).
QList<QImage> extractedImages(const QString &path, const QTemporaryDir &folder)
{
    const QString prefix = folder.filePath(QStringLiteral("extracted"));
    PdfTools::run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), path, prefix});
    QList<QImage> out;
    for (int n = 0;; ++n) {
        const QImage image(QStringLiteral("%1-%2.png").arg(prefix).arg(n, 3, 10, QChar(u'0')));
        if (image.isNull())
            break;
        out.append(image);
    }
    return out;
}

// The colour kinds ("gray", "rgb") and types ("image", "smask") of the images
// at `path`, as pdfimages lists them.
QStringList imageKinds(const QString &path)
{
    QStringList out;
    for (const QString &row : PdfTools::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(u'\n')) {
        const QStringList f = row.simplified().split(u' ');
        bool number = false;
        f.value(0).toInt(&number);
        if (number && f.size() > 8)
            out.append(f[2] + u' ' + f[5] + u' ' + f[7]);   // type, colour, bits per component
    }
    return out;
}

QList<bool> booleans(const QString &marks)
{
    QList<bool> out;
    for (QChar c : marks)
        out << (c == u'x');
    return out;
}

}

} // namespace tst_pdfprinter
Q_DECLARE_METATYPE(FontValue)
namespace tst_pdfprinter {

class TestPdfPrinter : public QObject {
    Q_OBJECT
private slots:
    void pageSetupFollowsTheLocale_data();
    void pageSetupFollowsTheLocale();
    void printedLinesReadBackInOrder_data();
    void printedLinesReadBackInOrder();
    void textReadsBackAsWritten_data();
    void textReadsBackAsWritten();
    void formFeedBeginsAPage_data();
    void formFeedBeginsAPage();
    void imageLandsWholeOnOnePage_data();
    void imageLandsWholeOnOnePage();
    void imagesKeepTheirPixels_data();
    void imagesKeepTheirPixels();
    void alignmentAppliesToEveryParagraph_data();
    void alignmentAppliesToEveryParagraph();
    void failedPrintLeavesNoFile_data();
    void failedPrintLeavesNoFile();
    void printReplacesAnEarlierFile();
    void tableRowsOfAnUnevenHistoryAreDrawnTogether_data();
    void tableRowsOfAnUnevenHistoryAreDrawnTogether();
};

void TestPdfPrinter::pageSetupFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QRectF>("printable");
    QTest::newRow("German: A4") << QLocale(QLocale::German, QLocale::Germany) << QSizeF(595, 842)
                                << QRectF(72, 36, 451, 770);
    QTest::newRow("British: A4") << QLocale(QLocale::English, QLocale::UnitedKingdom) << QSizeF(595, 842)
                                 << QRectF(72, 36, 451, 770);
    QTest::newRow("American: Letter") << QLocale(QLocale::English, QLocale::UnitedStates) << QSizeF(612, 792)
                                      << QRectF(72, 36, 468, 720);
}

void TestPdfPrinter::pageSetupFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QSizeF, paper);
    QFETCH(QRectF, printable);
    const QPageLayout layout = PdfPrinter::pageLayout(locale);
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    QCOMPARE(layout.fullRect(QPageLayout::Point), QRectF(QPointF(0, 0), paper));
    QCOMPARE(layout.paintRect(QPageLayout::Point), printable);

    // The largest pages of the run log fit: a keyboard image and a graph page.
    QVERIFY(printable.width() >= 426 && printable.height() >= 646 + 12);

    QTemporaryDir folder;
    const QString path = saved(folder, PdfPrinter::render(numberedLines(3), {}, nullptr, layout));
    QCOMPARE(PdfTools::pageSize(path, 1), paper);
}

void TestPdfPrinter::printedLinesReadBackInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");   // at least
    QTest::newRow("a few lines on one page") << 5 << 1;
    QTest::newRow("a long log over several pages") << 140 << 3;
}

void TestPdfPrinter::printedLinesReadBackInOrder()
{
    QFETCH(int, count);
    QFETCH(int, pages);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report 1"));
    const PdfPrinter::Result result = PdfPrinter::print(numberedLines(count), Qt::AlignLeft | Qt::AlignAbsolute, path);
    QVERIFY2(result.printed, qPrintable(result.error));

    QStringList expected;
    for (int n = 1; n <= count; ++n)
        expected << (n % 3 == 0 ? QStringLiteral("Line %1 of the log %2").arg(n).arg(n * 7)
                                : QStringLiteral("Line %1 of the log").arg(n));
    QStringList read;
    for (const QString &line : PdfTools::lines(path))
        if (!line.trimmed().isEmpty())
            read << line.trimmed();
    QCOMPARE(read, expected);

    // The manifest is the file's: every page holds lines.
    const int printed = PdfTools::pageCount(path);
    QVERIFY(printed >= pages);
    QCOMPARE(result.manifest.pageHasContent, QList<bool>(printed, true));
    // No line is cut at a page end: each page's lines are whole lines of the log.
    QStringList joined;
    for (int p = 1; p <= printed; ++p)
        for (const QString &line : PdfTools::lines(path, p))
            if (!line.trimmed().isEmpty())
                joined << line.trimmed();
    QCOMPARE(joined, expected);
}

// What a reader copies or searches is what was printed: letters that a font
// could draw as one ligature glyph ("ff", "fi", "fl", "ffi") come back as
// letters, in each font the reports print in.
void TestPdfPrinter::textReadsBackAsWritten_data()
{
    QTest::addColumn<FontValue>("font");   // invalid: the default font
    QTest::newRow("default font") << FontValue();
    QTest::newRow("Lucida Grande 17 (text lines)") << FontValue{QStringLiteral("Lucida Grande"), 17};
    QTest::newRow("Courier 17 (prefix)") << FontValue{QStringLiteral("Courier"), 17};
    QTest::newRow("Monaco 12 (table)") << FontValue{QStringLiteral("Monaco"), 12};
    QTest::newRow("bold") << FontValue{QStringLiteral("Lucida Grande Bold"), 12};
}

void TestPdfPrinter::textReadsBackAsWritten()
{
    QFETCH(FontValue, font);
    const QStringList lines{QStringLiteral("Effective speed: 190 cpm"),
                            QStringLiteral("Text imported from: ffion/flat affair.rtf"),
                            QStringLiteral("** Effective Speed Progress **")};
    StyledText text;
    TextStyle style;
    style.font = font;
    for (const QString &line : lines)
        text.append(line + QStringLiteral("\n"), style);
    QTemporaryDir dir;
    const QString path = saved(dir, PdfPrinter::render(text, {}));
    QCOMPARE(PdfTools::lines(path), lines);
}

void TestPdfPrinter::formFeedBeginsAPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pageTexts");
    QTest::addColumn<QString>("content");   // x: a page with more than blanks
    QTest::newRow("between two lines") << "first\fsecond" << QStringList{"first", "second"} << "xx";
    QTest::newRow("after a line end") << "first\n\fsecond\nthird" << QStringList{"first", "second\nthird"} << "xx";
    QTest::newRow("at the very start: dropped") << "\ffirst" << QStringList{"first"} << "x";
    QTest::newRow("at the end: a blank page") << "first\f" << QStringList{"first", ""} << "x-";
    QTest::newRow("two in a row: a blank page between") << "a\f\fb" << QStringList{"a", "", "b"} << "x-x";
    QTest::newRow("a page of blanks only") << "a\f \n \fb" << QStringList{"a", "", "b"} << "x-x";
    QTest::newRow("nothing at all") << "" << QStringList{""} << "-";
}

void TestPdfPrinter::formFeedBeginsAPage()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pageTexts);
    QFETCH(QString, content);
    StyledText log;
    log.append(text, {});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report"));
    const PdfPrinter::Result result = PdfPrinter::print(log, {}, path);
    QVERIFY2(result.printed, qPrintable(result.error));
    QCOMPARE(PdfTools::pageCount(path), pageTexts.size());
    QCOMPARE(result.manifest.pageCount(), pageTexts.size());
    QCOMPARE(result.manifest.pageHasContent, booleans(content));
    for (int p = 0; p < pageTexts.size(); ++p)
        QCOMPARE(PdfTools::text(path, p + 1).trimmed(), pageTexts[p]);
}

void TestPdfPrinter::imageLandsWholeOnOnePage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("before");   // text ahead of the image
    QTest::addColumn<int>("page");         // the page that holds it
    QTest::addColumn<QString>("content");
    QTest::newRow("keyboard image on its own page") << QSize(426, 646) << "Caption\f" << 2 << "xx";
    QTest::newRow("graph page on its own page") << QSize(421, 601) << "\f" << 1 << "x";
    QTest::newRow("keyboard image below lines: moves on whole")
        << QSize(426, 646) << QString("Caption\n").repeated(10) << 2 << "xx";
}

void TestPdfPrinter::imageLandsWholeOnOnePage()
{
    QFETCH(QSize, size);
    QFETCH(QString, before);
    QFETCH(int, page);
    QFETCH(QString, content);
    StyledText log;
    log.append(before, {});
    log.appendImage(filledImage(size), QSizeF(size));
    log.append(QStringLiteral("\fafter"), {});

    QTemporaryDir folder;
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        PdfPrinter::PageManifest manifest;
        const QString path =
            saved(folder, PdfPrinter::render(log, {}, &manifest, PdfPrinter::pageLayout(locale)));
        const QList<PdfTools::Image> images = PdfTools::images(path);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].page, page);
        QCOMPARE(images[0].pixels, size);
        QCOMPARE(images[0].points(), QSizeF(size));   // drawn at one pixel a point
        // Whole: the page shows all of it, from the top of the printable area.
        const QRect shown = PdfTools::inkedArea(PdfTools::pagePicture(path, page));
        QVERIFY2(qAbs(shown.top() - 36) <= 1 && qAbs(shown.width() - size.width()) <= 1
                     && qAbs(shown.height() - size.height()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        QCOMPARE(PdfTools::pageCount(path), page + 1);
        QCOMPARE(PdfTools::text(path, page + 1).trimmed(), QStringLiteral("after"));
        QCOMPARE(manifest.pageHasContent, booleans(content + "x"));
    }
}

void TestPdfPrinter::imagesKeepTheirPixels_data()
{
    QTest::addColumn<QList<QImage>>("pictures");   // each on a page of its own
    QTest::addColumn<QStringList>("kinds");
    const QSize keyboard(426, 646);
    QTest::newRow("grey keyboard") << QList<QImage>{greyPicture(keyboard, 200)} << QStringList{"image gray 8"};
    QTest::newRow("two keyboards, each on its page")
        << QList<QImage>{greyPicture(keyboard, 200), greyPicture(keyboard, 90)}
        << QStringList{"image gray 8", "image gray 8"};
    QTest::newRow("grey graph over nothing") << QList<QImage>{seeThroughPicture(QSize(421, 601), false)}
                                             << QStringList{"image gray 8", "smask gray 8"};
    QTest::newRow("coloured graph over nothing") << QList<QImage>{seeThroughPicture(QSize(421, 601), true)}
                                                 << QStringList{"image rgb 8", "smask gray 8"};
    QTest::newRow("coloured, opaque") << QList<QImage>{filledImage(QSize(100, 60))} << QStringList{"image rgb 8"};
}

// An image is stored as it is (grey levels as grey, colour as colour, a soft
// mask only where it is not opaque) and reads back pixel for pixel.
void TestPdfPrinter::imagesKeepTheirPixels()
{
    QFETCH(QList<QImage>, pictures);
    QFETCH(QStringList, kinds);
    StyledText text;
    for (const QImage &picture : pictures) {
        text.append(QStringLiteral("Caption\n"), {});
        text.appendImage(picture, QSizeF(picture.size()));
        text.append(QStringLiteral("\f"), {});
    }
    QTemporaryDir folder;
    const QString path = saved(folder, PdfPrinter::render(text, {}));
    QVERIFY(PdfTools::checksClean(path));
    QCOMPARE(imageKinds(path), kinds);
    const QList<PdfTools::Image> placed = PdfTools::images(path);
    const QList<QImage> extracted = extractedImages(path, folder);
    QCOMPARE(extracted.size(), kinds.size());
    int e = 0;
    for (qsizetype k = 0; k < pictures.size(); ++k) {
        QCOMPARE(placed[e].page, int(k) + 1);
        QCOMPARE(placed[e].points(), QSizeF(pictures[k].size()));
        // Compared as shown: each colour times its alpha.
        const QImage expected = pictures[k].convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage colour = extracted[e++].convertToFormat(QImage::Format_RGB32);
        const bool masked = e < kinds.size() && kinds[e].startsWith(QStringLiteral("smask"));
        const QImage alpha = masked ? extracted[e++].convertToFormat(QImage::Format_Grayscale8) : QImage();
        QCOMPARE(colour.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb got = colour.pixel(x, y);
                const int gotAlpha = masked ? qGray(alpha.pixel(x, y)) : 255;
                differing += qPremultiply(qRgba(qRed(got), qGreen(got), qBlue(got), gotAlpha))
                                     == QRgb(reinterpret_cast<const quint32 *>(expected.constScanLine(y))[x])
                                 ? 0
                                 : 1;
            }
        QCOMPARE(differing, 0);
    }
}

void TestPdfPrinter::alignmentAppliesToEveryParagraph_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("edge");   // where every line meets the printable area
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignAbsolute) << "right";
    QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignAbsolute) << "left";
    QTest::newRow("none") << 0 << "left";
}

void TestPdfPrinter::alignmentAppliesToEveryParagraph()
{
    QFETCH(int, alignment);
    QFETCH(QString, edge);
    StyledText log;
    log.append(QStringLiteral("Session started\n\nLanguage/Layout: Hebrew\nA\nTyping priority: \"Quality\"\n"), {});
    log.append(QStringLiteral("Characters typed, total: "), {});
    TextStyle value;
    value.background = Qt::gray;
    log.append(QStringLiteral(" 120 "), value);

    QTemporaryDir folder;
    const QString path = saved(folder, PdfPrinter::render(log, Qt::Alignment(alignment), nullptr,
                                                          PdfPrinter::pageLayout(QLocale(QLocale::German))));
    QMap<int, QRectF> lineBoxes;   // by the top of each word, rounded
    for (const PdfTools::Word &w : PdfTools::words(path))
        lineBoxes[qRound(w.box.top())] |= w.box;
    QCOMPARE(lineBoxes.size(), 5);
    for (const QRectF &line : lineBoxes) {
        if (edge == QLatin1String("right"))
            QVERIFY2(qAbs(line.right() - (595 - 72)) < 4, qPrintable(QString::number(line.right())));
        else
            QVERIFY2(qAbs(line.left() - 72) < 2, qPrintable(QString::number(line.left())));
    }
}

namespace {
// While it lives, no file of this process may grow past `bytes`: a write
// beyond fails as on a full disk.
struct FileSizeLimit {
    rlimit before{};
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limited = before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before); }
};
}

void TestPdfPrinter::failedPrintLeavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("missing folder") << "missing/report 1" << false << false;
    QTest::newRow("full disk, earlier file") << "report 1" << true << true;
    QTest::newRow("full disk, no earlier file") << "report 1" << false << true;
}

void TestPdfPrinter::failedPrintLeavesNoFile()
{
    QFETCH(QString, name);
    QFETCH(bool, earlierFile);
    QFETCH(bool, diskFull);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (earlierFile) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4 of an earlier quit");
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not print \".*\": .+")));
    PdfPrinter::Result result;
    {
        std::optional<FileSizeLimit> full;
        if (diskFull)
            full.emplace(512);
        result = PdfPrinter::print(numberedLines(3), {}, path);
    }
    QVERIFY(!result.printed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(result.manifest.pageCount(), 0);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());   // no temporary left behind
}

void TestPdfPrinter::printReplacesAnEarlierFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report 2"));
    StyledText first;
    first.append(QStringLiteral("earlier\fpages\fthree"), {});
    QVERIFY(PdfPrinter::print(first, {}, path).printed);
    StyledText second;
    second.append(QStringLiteral("this quit"), {});
    const PdfPrinter::Result result = PdfPrinter::print(second, {}, path);
    QVERIFY(result.printed);
    QCOMPARE(PdfTools::pageCount(path), 1);
    QCOMPARE(PdfTools::text(path).trimmed(), QStringLiteral("this quit"));
}

namespace {

// A history of `sessions` sessions whose arrays other than the sessions'
// starts hold only the first `others` of them (as a hand edit or an older
// version can leave it).
StatisticsHistory unevenHistory(int sessions, int others)
{
    QVariantMap root;
    for (const QString &key : StatisticsHistory::keys()) {
        QVariantList items;
        const bool starts = key == QLatin1String("SessionStarted");
        for (int n = 0; n < (starts ? sessions : others); ++n) {
            if (starts)
                items << QStringLiteral(" 2024-03-%1 09:05 ").arg(1 + n % 28, 2, 10, QLatin1Char('0'));
            else if (key == QLatin1String("SessionTerminated"))
                items << QStringLiteral(" 09:45 ");
            else
                items << QVariant::fromValue(qint64(key == QLatin1String("TypingDuration") ? 40
                                                    : key == QLatin1String("WronglyTyped")  ? 12
                                                                                            : 6000 + n));
        }
        root.insert(key, items);
    }
    StatisticsHistory history;
    StatisticsHistory::fromDictionary(root, history);
    return history;
}

// The text objects (BT ... ET) of every page of the PDF at `path`, from its
// content streams as qpdf writes them uncompressed.
int textObjects(const QString &path)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, plain});
    if (!qpdf.waitForFinished(60000) || qpdf.exitCode() != 0)
        return -1;
    QFile file(plain);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        count += line.trimmed() == "BT";
    return count;
}

}

// The table's rows are drawn as the first row of their shape was laid out,
// the glyphs of a page together: a page takes a few text objects, not some
// for every row.  So also the rows of a history whose arrays differ in length
// (a row without its quit time has an empty cell, its two blanks then one run).
void TestPdfPrinter::tableRowsOfAnUnevenHistoryAreDrawnTogether_data()
{
    QTest::addColumn<int>("others");   // of 300 sessions, those with all their values
    QTest::newRow("every session whole") << 300;
    QTest::newRow("half the sessions with their start only") << 150;
    QTest::newRow("the sessions' starts only") << 0;
}

void TestPdfPrinter::tableRowsOfAnUnevenHistoryAreDrawnTogether()
{
    QFETCH(int, others);
    const StatisticsHistory history = unevenHistory(300, others);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report 2"));
    const PdfPrinter::Result result = PdfPrinter::printPieces(RetrospectiveTable::pieces(history), path);
    QVERIFY2(result.printed, qPrintable(result.error));

    const int pages = PdfTools::pageCount(path);
    QVERIFY(pages >= 6);
    const int objects = textObjects(path);
    QVERIFY(objects > 0);
    // A few for each page (a font and colour each, and the first row of each
    // shape): fewer than the rows.
    QVERIFY2(objects < 300, qPrintable(QStringLiteral("%1 text objects on %2 pages").arg(objects).arg(pages)));

    // And every row reads as printed: its number and start, and its quit
    // time and values where it has them.
    QStringList rows;
    for (const QString &line : PdfTools::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path,
                                                                            QStringLiteral("-")}).split(u'\n'))
        if (line.contains(QLatin1String(" 2024-03-")))
            rows << line.simplified();
    QCOMPARE(rows.size(), 300);
    for (int n = 1; n <= 300; ++n) {
        const QString row = rows[n - 1];
        const QString start = QStringLiteral("%1 2024-03-%2 09:05 ").arg(n).arg(1 + (n - 1) % 28, 2, 10, QLatin1Char('0'));
        QVERIFY2(row.startsWith(start), qPrintable(row));
        QVERIFY2(row.mid(start.size()).startsWith(QLatin1String("09:45 40 ")) == (n <= others), qPrintable(row));
    }
}

KLAVOLO_TEST_MAIN(TestPdfPrinter)
} // namespace tst_pdfprinter
#include "tst_pdfprinter.moc"

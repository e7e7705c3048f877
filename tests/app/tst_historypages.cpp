// The report pages made from the statistics history at quit: the
// retrospective table in "report 2" and the two speed graphs, saved as
// "graph.tiff" and "graph2.tiff" and printed to "report 3" and "report 4".

#include <QtTest>

#include "tests/support/ControllerFixture.h"
#include "app/record/SessionRecord.h"
#include "tests/support/PdfTools.h"

#include "engine/TypingEngine.h"
#include "platform/HistoryFile.h"
#include "platform/Paths.h"
#include "statistics/RetrospectiveTable.h"
#include "statistics/SpeedGraph.h"
#include "platform/PdfPrinter.h"

#include <QImageReader>

#include "tests/support/TestMain.h"

namespace tst_historypages {

namespace {

StatisticsHistory::Entry session(const char *started, qint64 minutes, qint64 speed, qint64 typed, qint64 wrong)
{
    StatisticsHistory::Entry e;
    e.sessionStarted = QString::fromLatin1(started);
    e.sessionTerminated = QStringLiteral(" 10:15 ");
    e.typingDuration = minutes;
    e.averageSpeed = speed;
    e.charactersTyped = typed;
    e.wronglyTyped = wrong;
    return e;
}

// Three sessions, the newest first.
StatisticsHistory threeSessions()
{
    StatisticsHistory h;
    h.prepend(session(" 2024-03-05 08:00 ", 95, 150, 12000, 300));
    h.prepend(session(" 2024-03-06 20:30 ", 45, 180, 8100, 81));
    h.prepend(session(" 2024-03-07 09:05 ", 30, 213, 6390, 45));
    return h;
}

QString supportFile(const QString &name) { return QDir(Paths::supportFolder()).filePath(name); }

struct Quitting : ControllerFixture {
    Quitting()
    {
        c->settingsToArrange().createReport = true;
        c->sessionRecord().setLog({});
    }
};

const QString arrows = QStringLiteral("\u2B05 \u2B05 \u2B05");

// The non-empty lines of the file's text laid out as on the page, blanks
// squeezed: a row of the table is one line.
QStringList tableLines(const QString &path)
{
    QStringList out;
    const QString text = PdfTools::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const QString &line : text.split(u'\n')) {
        const QString squeezed = line.simplified().remove(u'\f');
        if (!squeezed.isEmpty())
            out.append(squeezed);
    }
    return out;
}

}

} // namespace tst_historypages
Q_DECLARE_METATYPE(StatisticsHistory)
namespace tst_historypages {

class TestHistoryPages : public QObject {
    Q_OBJECT
private slots:
    void tablePrintsHeadingLegendAndRows();
    void emptyTableIsOnePage();
    void tableInPiecesLooksLikeTheWholeText_data();
    void tableInPiecesLooksLikeTheWholeText();
    void rowsCrossPagesAsPrinted();
    void graphPages_data();
    void graphPages();
    void failedImageWriteStillShowsThisQuitsGraph();
    void quitMakesThePagesFromTheUpdatedHistory();
};

void TestHistoryPages::tablePrintsHeadingLegendAndRows()
{
    Quitting f;
    f.c->sessionRecord().setStatisticsHistory(threeSessions());
    f.c->sessionRecord().printRetrospectiveTable();

    QVERIFY(f.c->sessionRecord().report().text.isEmpty());
    const QString path = SessionRecord::reportFilePath(2);
    QCOMPARE(tableLines(path), (QStringList{"***** Statistics Summary in Retrospective *****",
                                            "(10 minutes or longer sessions only)",
                                            "A - session number",
                                            "B - session started at (date and time)",
                                            "C - session terminated at (time)",
                                            "D - typing duration (minutes)",
                                            "E - average typing speed (CPM)",
                                            "F - average typing speed (WPM)",
                                            "G - quantity of typed characters",
                                            "H - accuracy (%)",
                                            "A B C D E F G H",
                                            "1 2024-03-07 09:05 10:15 30 213 42 6390 99",
                                            "2 2024-03-06 20:30 10:15 45 180 36 8100 99",
                                            "3 2024-03-05 08:00 10:15 95 150 30 12000 97"}));
    QCOMPARE(f.c->sessionRecord().reportManifests()[2].pageHasContent, QList<bool>{true});
    QCOMPARE(PdfTools::pageCount(path), 1);

    // Each letter of the column header stands over the last character of its
    // column's values: the narrow blanks of the header match the rows' narrow separators.
    QMap<int, QList<PdfTools::Word>> lines;
    for (const PdfTools::Word &w : PdfTools::words(path))
        lines[qRound(w.box.bottom())].append(w);
    QList<PdfTools::Word> header;
    QList<QList<PdfTools::Word>> rows;
    for (const QList<PdfTools::Word> &line : lines) {
        QString letters;
        for (const PdfTools::Word &w : line)
            letters += w.text;
        if (letters == QLatin1String("ABCDEFGH"))
            header = line;
        else if (!header.isEmpty())
            rows.append(line);
    }
    QCOMPARE(header.size(), 8);
    QCOMPARE(rows.size(), 3);
    const int valueOfColumn[8] = {0, 2, 3, 4, 5, 6, 7, 8};   // B is a date and a time
    for (const QList<PdfTools::Word> &row : rows) {
        QCOMPARE(row.size(), 9);
        for (int column = 0; column < 8; ++column) {
            const double letter = header[column].box.right(), value = row[valueOfColumn[column]].box.right();
            QVERIFY2(qAbs(letter - value) < 1, qPrintable(QStringLiteral("column %1: %2 / %3").arg(column).arg(letter).arg(value)));
        }
    }
}

void TestHistoryPages::emptyTableIsOnePage()
{
    Quitting f;
    f.c->sessionRecord().setStatisticsHistory(StatisticsHistory());
    f.c->sessionRecord().printRetrospectiveTable();
    const QString path = SessionRecord::reportFilePath(2);
    QCOMPARE(PdfTools::pageCount(path), 1);
    const QStringList lines = tableLines(path);
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.last(), QStringLiteral("A B C D E F G H"));
    QCOMPARE(f.c->sessionRecord().reportManifests()[2].pageHasContent, QList<bool>{true});
}

// The table is printed a row at a time (a long history is never one text):
// its pages look as those of the whole text printed at once, pixel for pixel,
// and read back the same.
void TestHistoryPages::tableInPiecesLooksLikeTheWholeText_data()
{
    QTest::addColumn<StatisticsHistory>("history");
    QTest::newRow("no session") << StatisticsHistory();
    StatisticsHistory pages;   // more than two pages, so rows cross to new pages
    for (int k = 0; k < 110; ++k)
        pages.prepend(session(" 2024-03-07 09:05 ", 10 + k % 50, 150 + k, 3000 + 37 * k, k % 40));
    QTest::newRow("three pages") << pages;
    // 36 rows fill the first page and 48 each page after it: the last row
    // ends the second page, or stands alone on the third.
    StatisticsHistory full;
    for (int k = 0; k < 84; ++k)
        full.prepend(session(" 2024-03-07 09:05 ", 10 + k % 50, 150 + k, 3000 + 37 * k, k % 40));
    QTest::newRow("the last row ends a page") << full;
    full.prepend(session(" 2024-03-08 11:00 ", 15, 190, 3900, 19));
    QTest::newRow("the last row alone on its page") << full;
    StatisticsHistory unusual = threeSessions();
    // Wider numbers, a text in other letters, one with a control of its own,
    // a cell wide enough to wrap its row, and missing elements.
    unusual.prepend(session(" 2024-03-07 09:05 ", 123456, 99999, 1234567890, 12));
    unusual.prepend(session(" Übung am Morgen — 日本 ", 12, 200, 4000, 40));
    unusual.prepend(session("\ttab", 12, 200, 4000, 40));
    unusual.prepend(session(" a very long text that a foreign file might hold in place of a date and more ", 12, 200, 4000, 40));
    unusual.prepend(session("", 0, 0, 0, 0));
    for (int k = 0; k < 60; ++k)
        unusual.prepend(session(" 2024-03-08 10:00 ", 10, 180, 3600, 36));
    QTest::newRow("unusual rows") << unusual;
}

void TestHistoryPages::tableInPiecesLooksLikeTheWholeText()
{
    QFETCH(StatisticsHistory, history);
    QTemporaryDir dir;
    StyledText whole;
    RetrospectiveTable::append(whole, history);
    PdfPrinter::PageManifest wholePages;
    const QString wholePath = dir.filePath("whole.pdf");
    {
        QFile f(wholePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(PdfPrinter::render(whole, {}, &wholePages));
    }
    PdfPrinter::PageManifest piecePages;
    const QString piecesPath = dir.filePath("pieces.pdf");
    {
        QFile f(piecesPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(PdfPrinter::renderPieces(RetrospectiveTable::pieces(history), &piecePages));
    }
    QCOMPARE(piecePages, wholePages);
    const int pages = PdfTools::pageCount(wholePath);
    QCOMPARE(PdfTools::pageCount(piecesPath), pages);
    QCOMPARE(pages, int(wholePages.pageHasContent.size()));
    for (int p = 1; p <= pages; ++p) {
        QCOMPARE(PdfTools::text(piecesPath, p), PdfTools::text(wholePath, p));
        const QImage a = PdfTools::pagePicture(wholePath, p), b = PdfTools::pagePicture(piecesPath, p);
        QVERIFY(!a.isNull());
        QVERIFY2(a == b, qPrintable(QStringLiteral("page %1 differs").arg(p)));
    }
}

// The table as the quit prints it, a row at a time, over three pages: the
// text of each page as it stands in the file.
void TestHistoryPages::rowsCrossPagesAsPrinted()
{
    Quitting f;
    StatisticsHistory history;
    for (int k = 0; k < 85; ++k)
        history.prepend(session(qPrintable(QStringLiteral(" 2024-03-%1 09:05 ").arg(1 + k % 28, 2, 10, QChar(u'0'))),
                                10 + k, 100 + k, 2000 + k, k % 7));
    f.c->sessionRecord().setStatisticsHistory(history);
    f.c->sessionRecord().printRetrospectiveTable();
    const QString path = SessionRecord::reportFilePath(2);
    QCOMPARE(PdfTools::pageCount(path), 3);
    QCOMPARE(f.c->sessionRecord().reportManifests()[2].pageHasContent, (QList<bool>{true, true, true}));
    // The text reads column by column: the row numbers of each page first.
    const auto numbers = [](int from, int to) {
        QStringList n;
        for (int k = from; k <= to; ++k)
            n.append(QString::number(k));
        return n.join(u'\n');
    };
    QVERIFY(PdfTools::text(path, 1).contains(QStringLiteral("\nA\n") + numbers(1, 36) + QStringLiteral("\n\nB\n")));
    QVERIFY(PdfTools::text(path, 2).startsWith(numbers(37, 84) + QStringLiteral("\n\n2024-03-21 09:05\n")));
    QVERIFY(PdfTools::text(path, 2).contains(QStringLiteral("\n2002\n2001\n\n")));
    QVERIFY(PdfTools::text(path, 2).endsWith(QStringLiteral("\n100\n") + QStringLiteral("99\n").repeated(6) + QStringLiteral("\n")));
    // The oldest session alone on the last page.
    QCOMPARE(PdfTools::text(path, 3), QStringLiteral("85\n\n2024-03-01 09:05\n\n10:15\n\n10\n\n100\n\n20\n\n2000\n\n100\n\n"));
}

void TestHistoryPages::graphPages_data()
{
    QTest::addColumn<bool>("effective");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::newRow("average speed") << false << "graph.tiff" << 3
                                   << "***** Average Typing Speed Progress in Retrospective *****";
    QTest::newRow("effective speed") << true << "graph2.tiff" << 4
                                     << "***** Effective Typing Speed Progress in Retrospective *****";
}

void TestHistoryPages::graphPages()
{
    QFETCH(bool, effective);
    QFETCH(QString, image);
    QFETCH(int, number);
    QFETCH(QString, caption);
    QVERIFY2(QImageReader::supportedImageFormats().contains("tiff"),
             "no TIFF image plugin: install qt6-image-formats-plugins");
    Quitting f;
    f.c->sessionRecord().setStatisticsHistory(threeSessions());
    // An earlier quit's image is replaced.
    QImage older(10, 10, QImage::Format_ARGB32);
    older.fill(Qt::red);
    QVERIFY(older.save(supportFile(image), "TIFF"));

    if (effective)
        f.c->sessionRecord().printEffectiveSpeedGraph();
    else
        f.c->sessionRecord().printAverageSpeedGraph();

    QVERIFY(f.c->sessionRecord().report().text.isEmpty());
    const QImage saved(supportFile(image));
    QCOMPARE(saved.size(), QSize(842, 1202));
    QVERIFY(saved.hasAlphaChannel());
    QCOMPARE(qAlpha(saved.pixel(610, 100)), 0);                  // no background
    QCOMPARE(saved.pixel(20, 1100), qRgba(128, 128, 128, 255));  // the newest session's grey bar

    const QString path = SessionRecord::reportFilePath(number);
    QCOMPARE(PdfTools::pageCount(path), 1);
    QCOMPARE(f.c->sessionRecord().reportManifests()[size_t(number)].pageHasContent, QList<bool>{true});
    const QStringList lines = PdfTools::lines(path);
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join('\n')));
    QCOMPARE(lines.first(), caption);
    QCOMPARE(lines.last(), QStringLiteral("now %1 earlier (last 7 typing hours only)").arg(arrows));

    // The image drawn at this quit, whole, 421 x 601 points, between the caption and the line.
    const QList<PdfTools::Image> images = PdfTools::images(path);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images[0].pixels, QSize(842, 1202));
    QCOMPARE(images[0].points(), QSizeF(421, 601));
    // Kept without loss: no JPEG in the file.
    const QString list = PdfTools::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QVERIFY(list.contains(QStringLiteral(" smask ")));
    QVERIFY2(!list.contains(QStringLiteral("jpeg")), qPrintable(list));

    // The arrows print as arrows: there is ink where pdftotext finds them.
    const QImage page = PdfTools::pagePicture(path, 1);
    QVERIFY(!page.isNull());
    int found = 0;
    for (const PdfTools::Word &w : PdfTools::words(path)) {
        if (w.text != QStringLiteral("\u2B05"))
            continue;
        ++found;
        QVERIFY2(PdfTools::inkedArea(page.copy(w.box.toAlignedRect())).width() > w.box.width() / 2,
                 "an arrow without ink");
    }
    QCOMPARE(found, 3);
}

void TestHistoryPages::failedImageWriteStillShowsThisQuitsGraph()
{
    Quitting f;
    f.c->sessionRecord().setStatisticsHistory(threeSessions());
    // Neither removed nor replaced: a folder where the image file should be.
    QVERIFY(QDir().mkpath(supportFile(QStringLiteral("graph.tiff/inside"))));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not write \".*graph.tiff\": ")));
    f.c->sessionRecord().printAverageSpeedGraph();

    // The page holds the image drawn now, not whatever the path holds.
    const QString path = SessionRecord::reportFilePath(3);
    const QList<PdfTools::Image> images = PdfTools::images(path);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images[0].pixels, QSize(842, 1202));
    QVERIFY(f.c->sessionRecord().report().text.isEmpty());

    // The next graph goes on as usual.
    f.c->sessionRecord().printEffectiveSpeedGraph();
    QCOMPARE(QImage(supportFile(QStringLiteral("graph2.tiff"))).size(), QSize(842, 1202));
}

void TestHistoryPages::quitMakesThePagesFromTheUpdatedHistory()
{
    Quitting f;
    QVERIFY(HistoryFile::save(threeSessions(), f.c->sessionRecord().statAccuFileName()));
    f.c->sessionRecord().startSessionLog();
    f.c->sessionRecord().setSessionStartedDate(QDateTime(QDate(2024, 3, 8), QTime(9, 0)));
    f.c->sessionRecord().setClock([] { return QDateTime(QDate(2024, 3, 8), QTime(10, 0)); });
    ExerciseCounters &k = f.c->engine().editCounters();
    // Twenty typing minutes at 150 characters per minute, 30 of 3001 wrong.
    k.characterSumTot = 3001, k.characterSpeedSumTot = 3000, k.brownSumTot = 30, k.clockSumTot = 1200;

    f.c->sessionRecord().runLogSteps(true);

    QCOMPARE(f.c->sessionRecord().statisticsHistory().sessionCount(), 4);
    const QStringList table = tableLines(SessionRecord::reportFilePath(2));
    QVERIFY2(table.size() == 15, qPrintable(table.join('\n')));
    QCOMPARE(table[11], QStringLiteral("1 2024-03-08 09:00 10:00 20 150 30 3001 99"));
    QCOMPARE(table[14], QStringLiteral("4 2024-03-05 08:00 10:15 95 150 30 12000 97"));
    for (int number : {2, 3, 4})
        QCOMPARE(f.c->sessionRecord().reportManifests()[size_t(number)].pageCount(), 1);
    QVERIFY(QFile::exists(supportFile(QStringLiteral("graph.tiff"))));
    QVERIFY(QFile::exists(supportFile(QStringLiteral("graph2.tiff"))));
    QVERIFY(f.c->sessionRecord().report().text.isEmpty());
}

KLAVOLO_TEST_MAIN(TestHistoryPages)
} // namespace tst_historypages
#include "tst_historypages.moc"

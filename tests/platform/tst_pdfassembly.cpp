// Pages of several PDF files put together into a new document.

#include <QtTest>

#include "platform/PdfAssembly.h"
#include "platform/PdfPrinter.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestMain.h"

namespace tst_pdfassembly {

namespace {

// A PDF whose pages say "<name>1", "<name>2", ... one word a page.
QByteArray pagesNamed(const QString &name, int count)
{
    StyledText text;
    for (int p = 1; p <= count; ++p)
        text.append(QStringLiteral("%1%2%3").arg(p > 1 ? QStringLiteral("\f") : QString(), name).arg(p), {});
    return PdfPrinter::render(text, {});
}

}

class TestPdfAssembly : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    // Z is a missing file in a folder that does not exist either.
    QString file(const QString &letter) const
    {
        return folder.filePath((letter == u'Z' ? QStringLiteral("gone/") : QString()) + letter + QStringLiteral(".pdf"));
    }

    // "A1 B2r": page 1 of A, then page 2 of B turned a quarter.
    QList<PdfAssembly::Page> pagesOf(const QString &plan) const
    {
        QList<PdfAssembly::Page> parts;
        for (const QString &entry : plan.split(u' ')) {
            const QString number = entry.mid(1).remove(u'r');
            parts.append({file(entry.left(1)), number.toInt(), entry.endsWith(u'r') ? 90 : 0});
        }
        return parts;
    }
    // The written document, page by page, as a reader finds it.
    static void checkPages(const QString &out, const QStringList &pages, const QList<int> &rotations)
    {
        QVERIFY(PdfTools::checksClean(out));
        QCOMPARE(PdfTools::pageCount(out), int(pages.size()));
        for (int p = 1; p <= pages.size(); ++p) {
            QCOMPARE(PdfTools::text(out, p).trimmed(), pages[p - 1]);
            QCOMPARE(PdfTools::rotation(out, p), rotations[p - 1]);
            // A turned page lies on its side: wider than high, as a reader shows it.
            const QImage picture = PdfTools::pagePicture(out, p);
            QCOMPARE(picture.width() > picture.height(), rotations[p - 1] == 90);
        }
    }

private slots:
    void initTestCase();
    void assemble_data();
    void assemble();
    void assembleInto_data() { assemble_data(); }
    void assembleInto();
    void aFileWithoutRoomIsTold();
    void nothingReadableGivesNoDocument();
};

void TestPdfAssembly::initTestCase()
{
    QVERIFY(folder.isValid());
    const struct { const char *letter; int pages; } sources[] = {{"A", 3}, {"B", 2}, {"C", 1}};
    for (const auto &s : sources) {
        QFile f(file(QLatin1String(s.letter)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pagesNamed(QLatin1String(s.letter), s.pages));
    }
    // A long file, read a window at a time: longer than a window.
    {
        QFile f(file(QStringLiteral("L")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pagesNamed(QStringLiteral("L"), 800));
        QVERIFY2(f.size() > 2 * 256 * 1024, qPrintable(QString::number(f.size())));
    }
    QFile notPdf(file(QStringLiteral("N")));
    QVERIFY(notPdf.open(QIODevice::WriteOnly));
    notPdf.write("this is not a PDF\n");
}

void TestPdfAssembly::assemble_data()
{
    // The plan: "<file><page>[r]" (r: turned 90 degrees); M is a missing
    // file and N one that holds no PDF.  The result: one word per page, with
    // its rotation.
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QList<int>>("rotations");
    QTest::addColumn<int>("skipped");
    QTest::newRow("three files in a new order") << "C0 A2 A0 B1" << QStringList{"C1", "A3", "A1", "B2"}
                                                << QList<int>{0, 0, 0, 0} << 0;
    QTest::newRow("some pages turned") << "A0 B0r B1r C0" << QStringList{"A1", "B1", "B2", "C1"}
                                       << QList<int>{0, 90, 90, 0} << 0;
    QTest::newRow("a page twice, the second turned") << "A1 A1r" << QStringList{"A2", "A2"} << QList<int>{0, 90} << 0;
    QTest::newRow("a page twice, the first turned") << "A1r A1 B0" << QStringList{"A2", "A2", "B1"}
                                                    << QList<int>{90, 0, 0} << 0;
    QTest::newRow("a missing file adds nothing") << "A0 M0 B0r" << QStringList{"A1", "B1"} << QList<int>{0, 90} << 1;
    QTest::newRow("a file that is no PDF adds nothing") << "N0 N1 C0" << QStringList{"C1"} << QList<int>{0} << 2;
    QTest::newRow("pages all over a long file") << "L799 L0 A0 L400r L1 L798" << QStringList{"L800", "L1", "A1", "L401", "L2", "L799"}
                                                << QList<int>{0, 0, 0, 90, 0, 0} << 0;
    // No file can be made beside the first page's: the document is made in memory.
    QTest::newRow("the first file's folder missing") << "Z0 A0 L1r B1" << QStringList{"A1", "L2", "B2"}
                                                     << QList<int>{0, 90, 0} << 1;
    // Pages of a file each once in their order: that file becomes the
    // document, its other pages left out and the other files' put in among
    // its own.
    QTest::newRow("a whole file, pages of others around it") << "B1 A0 A1r C0 A2 B0r"
                                                             << QStringList{"B2", "A1", "A2", "C1", "A3", "B1"}
                                                             << QList<int>{0, 0, 90, 0, 0, 90} << 0;
    QTest::newRow("a whole file alone") << "A0 A1 A2r" << QStringList{"A1", "A2", "A3"} << QList<int>{0, 0, 90} << 0;
    QTest::newRow("a whole file after a missing one") << "M0 A0 A1 A2 C0r C0" << QStringList{"A1", "A2", "A3", "C1", "C1"}
                                                      << QList<int>{0, 0, 0, 90, 0} << 1;
    QTest::newRow("some pages of a long file in their order") << "L0 L1 L2 C0 L5 A1r" << QStringList{"L1", "L2", "L3", "C1", "L6", "A2"}
                                                              << QList<int>{0, 0, 0, 0, 0, 90} << 0;
    QTest::newRow("a page beyond the end adds nothing") << "C1 A3 A0" << QStringList{"A1"} << QList<int>{0} << 2;
}

void TestPdfAssembly::assemble()
{
    QFETCH(QString, plan);
    QFETCH(QStringList, pages);
    QFETCH(QList<int>, rotations);
    QFETCH(int, skipped);
    const QList<PdfAssembly::Page> parts = pagesOf(plan);

    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    const PdfAssembly::Result result = PdfAssembly::assemble(parts);
    // The document was written beside the first page's file and read back:
    // nothing is left there.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);

    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.skipped.size(), skipped);
    QCOMPARE(result.pageCount, int(pages.size()));
    const QString out = folder.filePath(QStringLiteral("out.pdf"));
    QFile f(out);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(result.pdf), result.pdf.size());
    f.close();
    checkPages(out, pages, rotations);
}

// The same documents written straight into an open file.
void TestPdfAssembly::assembleInto()
{
    QFETCH(QString, plan);
    QFETCH(QStringList, pages);
    QFETCH(QList<int>, rotations);
    QFETCH(int, skipped);
    const QList<PdfAssembly::Page> parts = pagesOf(plan);

    const QString out = folder.filePath(QStringLiteral("out.pdf"));
    QFile f(out);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    const PdfAssembly::Result result = PdfAssembly::assembleInto(parts, f.handle());
    f.close();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);

    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QVERIFY(!result.notWritten);
    QVERIFY(result.pdf.isEmpty());
    QCOMPARE(result.skipped.size(), skipped);
    QCOMPARE(result.pageCount, int(pages.size()));
    checkPages(out, pages, rotations);
}

// A file that takes no byte: the document was made, but not written, and why is told.
void TestPdfAssembly::aFileWithoutRoomIsTold()
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full here");
    const PdfAssembly::Result result =
        PdfAssembly::assembleInto({{file(QStringLiteral("L")), 0, 0}, {file(QStringLiteral("A")), 1, 90}}, full.handle());
    QVERIFY(result.notWritten);
    QVERIFY2(result.error.contains(QStringLiteral("No space left on device")), qPrintable(result.error));
    QCOMPARE(result.pageCount, 0);

    // Nothing to put together is no failure to write.
    const PdfAssembly::Result none = PdfAssembly::assembleInto({{file(QStringLiteral("M")), 0, 0}}, full.handle());
    QVERIFY(!none.notWritten);
    QVERIFY(!none.error.isEmpty());
}

void TestPdfAssembly::nothingReadableGivesNoDocument()
{
    const PdfAssembly::Result result =
        PdfAssembly::assemble({{file(QStringLiteral("M")), 0, 0}, {file(QStringLiteral("N")), 0, 90}});
    QVERIFY(result.pdf.isEmpty());
    QCOMPARE(result.pageCount, 0);
    QCOMPARE(result.skipped.size(), 2);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(PdfAssembly::assemble({}).pdf.isEmpty());
}

KLAVOLO_TEST_MAIN(TestPdfAssembly)
} // namespace tst_pdfassembly
#include "tst_pdfassembly.moc"

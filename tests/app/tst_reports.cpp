// The report switch, the session header and the printing of the session log
// into the report files.

#include <QtTest>

#include "tests/support/ControllerFixture.h"
#include "app/record/SessionRecord.h"
#include "tests/support/PdfTools.h"

#include "engine/TypingEngine.h"
#include "engine/RunLogLine.h"
#include "platform/PdfPrinter.h"
#include "text/Values.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QDialog>

#include "tests/support/TestMain.h"

namespace tst_reports {

namespace {

const QDateTime morning(QDate(2024, 3, 7), QTime(9, 5));

const QString usHeader = QStringLiteral("2024-03-07 09:05\nSession started\n\n"
                                        "Language/Layout: English (US)\nTyping priority: ");

// A running controller whose clock stands at `morning`.
struct Reporting : ControllerFixture {
    explicit Reporting(const QByteArray &layout = "us") : ControllerFixture(layout)
    {
        c->sessionRecord().setClock([] { return morning; });
    }
    // Sets the checkbox without a click and asks the record to follow it.
    void switchTo(bool ticked)
    {
        {
            const QSignalBlocker quiet(widgets().reportCreate);
            widgets().reportCreate->setChecked(ticked);
        }
        c->sessionRecord().changeReport();
    }
};

// The lines of words that pdftotext finds on the pages, each with its box.
QList<QRectF> lineBoxes(const QString &path)
{
    QMap<QPair<int, int>, QRectF> lines;
    for (const PdfTools::Word &w : PdfTools::words(path))
        lines[{w.page, qRound(w.box.top())}] |= w.box;
    return lines.values();
}

}

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void switchCombinations_data();
    void switchCombinations();
    void clickingOffAndOnStartsANewLog();
    void headerWithAFixedClock_data();
    void headerWithAFixedClock();
    void reportFiles_data();
    void reportFiles();
    void quitPrintsTheSessionLog();
    void failedPrintLeavesNoReportAndTheQuitGoesOn();
    void wideRunLogLineFitsThePage_data();
    void wideRunLogLineFitsThePage();
};

void TestReports::switchCombinations_data()
{
    QTest::addColumn<bool>("on");        // the report before
    QTest::addColumn<bool>("ticked");    // the checkbox
    QTest::addColumn<bool>("newLog");    // the header written afresh
    QTest::newRow("ticked while off: a new log") << false << true << true;
    QTest::newRow("unticked while on: frozen") << true << false << false;
    QTest::newRow("ticked while on: nothing") << true << true << false;
    QTest::newRow("unticked while off: nothing") << false << false << false;
}

void TestReports::switchCombinations()
{
    QFETCH(bool, on);
    QFETCH(bool, ticked);
    QFETCH(bool, newLog);
    Reporting f;
    const QDateTime earlier(QDate(2024, 3, 6), QTime(20, 0));
    f.c->settingsToArrange().createReport = on;
    f.c->sessionRecord().setSessionStartedDate(earlier);
    f.c->sessionRecord().setLog({});
    f.c->sessionRecord().appendToLog(QStringLiteral("an earlier session's lines\n"), TextStyle{});
    TextStyle grey;
    grey.background = Qt::gray;
    f.c->sessionRecord().appendToLog(QStringLiteral(" 42 "), grey);
    const StyledText before = f.c->sessionRecord().report();
    f.c->engine().editCounters().characterSum = 17;

    f.switchTo(ticked);

    QCOMPARE(f.c->settings().createReport, ticked);
    if (newLog) {
        QCOMPARE(f.c->sessionRecord().report().text, usHeader + "\"Quality\"\n");
        for (const StyledText::Run &run : f.c->sessionRecord().report().runs)
            QCOMPARE(run.style, TextStyle{});   // the header carries no attributes
        QCOMPARE(f.c->sessionRecord().sessionStartedDate(), morning);
    } else {
        QCOMPARE(f.c->sessionRecord().report().text, before.text);
        QCOMPARE(f.c->sessionRecord().report().runs, before.runs);
        QCOMPARE(f.c->sessionRecord().sessionStartedDate(), earlier);
    }
    QCOMPARE(f.c->engine().counters().characterSum, 17);   // the counters are not the switch's business
}

void TestReports::clickingOffAndOnStartsANewLog()
{
    Reporting f;
    widgets().prefsPanel->show();
    QVERIFY(widgets().reportCreate->isEnabled());
    f.c->settingsToArrange().createReport = true;
    f.c->sessionRecord().appendToLog(QStringLiteral("typed before\n"), TextStyle{});

    widgets().reportCreate->click();   // off
    QVERIFY(!f.c->settings().createReport);
    QVERIFY(f.c->sessionRecord().report().text.endsWith(QStringLiteral("typed before\n")));

    f.c->sessionRecord().setClock([] { return morning.addSecs(3600); });
    widgets().reportCreate->click();   // on again
    QVERIFY(f.c->settings().createReport);
    QVERIFY(!f.c->sessionRecord().report().text.contains(QStringLiteral("typed before")));
    QVERIFY(f.c->sessionRecord().report().text.startsWith(QStringLiteral("2024-03-07 10:05\nSession started\n")));
    QCOMPARE(f.c->sessionRecord().sessionStartedDate(), morning.addSecs(3600));
}

void TestReports::headerWithAFixedClock_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("last");
    QTest::newRow("Quantity") << 0 << "\"Quantity\"\n";
    QTest::newRow("Quality") << 1 << "\"Quality\"\n";
    QTest::newRow("Accuracy") << 2 << "\"Accuracy\"\n";
    QTest::newRow("out of range: no name, no line end") << 3 << "";
}

void TestReports::headerWithAFixedClock()
{
    QFETCH(int, priority);
    QFETCH(QString, last);
    Reporting f;
    f.c->sessionRecord().appendToLog(QStringLiteral("dropped"), TextStyle{});
    const int saved = programState().typingPriority();
    programState().chooseTypingPriority(priority);
    f.c->sessionRecord().startSessionLog();
    programState().chooseTypingPriority(saved);
    QCOMPARE(f.c->sessionRecord().report().text, usHeader + last);
    QCOMPARE(f.c->sessionRecord().sessionStartedDate(), morning);
}

void TestReports::reportFiles_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("report 1, left-to-right layout") << QByteArray("us") << 1 << false << true;
    QTest::newRow("report 1, right-to-left layout") << QByteArray("il") << 1 << true << true;
    QTest::newRow("report 2, right-to-left layout") << QByteArray("il") << 2 << false << true;
    QTest::newRow("report 4, right-to-left layout") << QByteArray("ara") << 4 << false << true;
    QTest::newRow("report 0: the log stays") << QByteArray("il") << 0 << false << false;
}

void TestReports::reportFiles()
{
    QFETCH(QByteArray, layout);
    QFETCH(int, number);
    QFETCH(bool, rightAligned);
    QFETCH(bool, emptied);
    Reporting f(layout);
    QCOMPARE(f.c->keyboardLayout().map().rightToLeft, layout != "us");
    f.c->sessionRecord().setLog({});
    f.c->sessionRecord().appendToLog(QStringLiteral("2024-03-07 09:05\nSession started\n\nTyping priority: \"Quality\"\n"),
                       TextStyle{});
    TextStyle grey;
    grey.background = Qt::gray;
    f.c->sessionRecord().appendToLog(QStringLiteral("Accuracy: "), TextStyle{});
    f.c->sessionRecord().appendToLog(QStringLiteral(" 98 % "), grey);
    const QString text = f.c->sessionRecord().report().text;

    QVERIFY(f.c->sessionRecord().printReport(number));

    const QString path = QDir(Paths::supportFolder()).filePath(QStringLiteral("report %1").arg(number));
    QCOMPARE(SessionRecord::reportFilePath(number), path);
    QCOMPARE(PdfTools::lines(path), (QStringList{"2024-03-07 09:05", "Session started", "Typing priority: \"Quality\"",
                                                 "Accuracy: 98 %"}));
    QCOMPARE(f.c->sessionRecord().reportManifests()[size_t(number)].pageCount(), PdfTools::pageCount(path));
    const QList<QRectF> lines = lineBoxes(path);
    QCOMPARE(lines.size(), 4);
    const qreal right = PdfTools::pageSize(path, 1).width() - 72;
    for (const QRectF &line : lines) {
        if (rightAligned)
            QVERIFY2(qAbs(line.right() - right) < 4, qPrintable(QString::number(line.right())));
        else
            QVERIFY2(qAbs(line.left() - 72) < 2, qPrintable(QString::number(line.left())));
    }
    QCOMPARE(f.c->sessionRecord().report().text, emptied ? QString() : text);
}

void TestReports::quitPrintsTheSessionLog()
{
    Reporting f;
    f.c->settingsToArrange().createReport = true;
    f.c->sessionRecord().startSessionLog();
    ExerciseCounters &k = f.c->engine().editCounters();
    k.characterSumTot = 300, k.brownSumTot = 12, k.characterSpeedSumTot = 290, k.clockSumTot = 150;

    f.c->sessionRecord().runLogSteps(true);

    const QString path = SessionRecord::reportFilePath(1);
    const QStringList lines = PdfTools::lines(path);
    QVERIFY2(lines.size() > 8, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(0, 4), (QStringList{"2024-03-07 09:05", "Session started", "Language/Layout: English (US)",
                                           "Typing priority: \"Quality\""}));
    QVERIFY(lines.indexOf(QStringLiteral("Session terminated")) > 3);
    QVERIFY(lines.indexOf(QStringLiteral("***** Statistics Summary *****")) > lines.indexOf("Session terminated"));
    QCOMPARE(lines.last(), QStringLiteral("Effective speed: 111 characters per minute / 22 words per minute"));
    QCOMPARE(f.c->sessionRecord().reportManifests()[1].pageHasContent, QList<bool>{true});
    QVERIFY(f.c->sessionRecord().report().text.isEmpty());
}

void TestReports::failedPrintLeavesNoReportAndTheQuitGoesOn()
{
    Reporting f;
    const QString path = SessionRecord::reportFilePath(1);
    f.c->sessionRecord().setReportManifest(1, {{true, true}});
    f.c->settingsToArrange().createReport = true;
    f.c->sessionRecord().appendToLog(QStringLiteral("this session\n"), TextStyle{});
    // The support folder is gone: no file can be written there.
    const QString folder = Paths::supportFolder();
    QVERIFY(QDir(folder).removeRecursively());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not print \".*report 1\": ")));
    f.c->sessionRecord().runLogSteps(false);   // returns: the quit goes on
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFileInfo::exists(folder));   // not made up behind the user's back
    QCOMPARE(f.c->sessionRecord().reportManifests()[1].pageCount(), 0);
    QVERIFY(f.c->sessionRecord().report().text.isEmpty());
}

// A run-log line of an imported text, as the line end appends it, printed in
// the session log: a line wider than the page's text is broken by the program
// into rows of the page's width, each after the first indented under the
// first row's text; the rows read back as the line.
void TestReports::wideRunLogLineFitsThePage_data()
{
    QTest::addColumn<int>("words");   // of "typing " in Lucida Grande 17
    QTest::addColumn<int>("rowCount");
    QTest::newRow("one row") << 3 << 1;
    QTest::newRow("wider than the page, narrower than 622 points") << 7 << 2;
    QTest::newRow("more than twice the page") << 11 << 3;
}

void TestReports::wideRunLogLineFitsThePage()
{
    QFETCH(int, words);
    QFETCH(int, rowCount);
    Reporting f;
    f.c->settingsToArrange().createReport = true;
    RunLogLine::Input in;
    QString typed;
    for (int w = 0; w < words; ++w)
        typed += QStringLiteral("typing%1 ").arg(w % 10);
    TextStyle style;
    style.background = Colors::lightGray();
    in.string.append(typed, style);
    in.stringNum = 7;
    in.speed = 123;
    in.content.drop = true;
    in.content.fileName = QStringLiteral("/home/user/lesson.txt");
    f.c->sessionRecord().appendRunLogLine(in);
    f.c->sessionRecord().printSessionLog();

    const QString path = SessionRecord::reportFilePath(1);
    // The words of the run-log line (the last thing in the log), by row.
    const QList<PdfTools::Word> all = PdfTools::words(path);
    const auto number = std::find_if(all.cbegin(), all.cend(), [](const PdfTools::Word &w) { return w.text == "007"; });
    QVERIFY(number != all.cend());
    QMap<int, QList<PdfTools::Word>> rows;
    for (auto w = number; w != all.cend(); ++w)
        if (w->page == number->page)
            rows[qRound(w->box.top())].append(*w);
    QCOMPARE(rows.size(), rowCount);
    const QRectF page = PdfPrinter::pageLayout().paintRect(QPageLayout::Point);
    const double left = PdfPrinter::pageLayout().paintRectPoints().left();
    QString read;
    double textStart = 0;   // of the first row's text after the prefix
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        QList<PdfTools::Word> line = row.value();
        if (row == rows.cbegin()) {
            QCOMPARE(line.mid(0, 3).size(), 3);
            QCOMPARE(line[0].text + " " + line[1].text + " " + line[2].text, QStringLiteral("007 123/ 24"));
            line = line.mid(3);
            QVERIFY(!line.isEmpty());
            textStart = line.first().box.left();
            QVERIFY(textStart > left + 100);
        } else {
            // Under the first row's text, not at the margin.
            QVERIFY2(std::abs(line.first().box.left() - textStart) < 3,
                     qPrintable(QStringLiteral("%1 at %2, text at %3").arg(line.first().text).arg(line.first().box.left()).arg(textStart)));
        }
        QVERIFY2(line.last().box.right() <= left + page.width() + 0.5,
                 qPrintable(QStringLiteral("%1 ends at %2").arg(line.last().text).arg(line.last().box.right())));
        for (const PdfTools::Word &w : line)
            read += w.text;
    }
    // Nothing lost or doubled (a row may break inside a word).
    QCOMPARE(read, QString(typed).remove(u' '));
}

KLAVOLO_TEST_MAIN(TestReports)
} // namespace tst_reports
#include "tst_reports.moc"

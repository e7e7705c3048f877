// The retrospective table of the statistics history: its heading and column
// header, the cells of a session, and the fonts and colours of every row.

#include <QtTest>

#include "text/Values.h"
#include "statistics/RetrospectiveTable.h"
#include "platform/HistoryFile.h"
#include "statistics/StatisticsHistory.h"
#include "tests/support/TestMain.h"

namespace tst_retrospectivetable {

namespace {

const QString heading = QStringLiteral("***** Statistics Summary in Retrospective *****\n"
                                       "(10 minutes or longer sessions only)\n\n"
                                       "A - session number\n"
                                       "B - session started at (date and time)\n"
                                       "C - session terminated at (time)\n"
                                       "D - typing duration (minutes)\n"
                                       "E - average typing speed (CPM)\n"
                                       "F - average typing speed (WPM)\n"
                                       "G - quantity of typed characters\n"
                                       "H - accuracy (%)\n\n");

const QString columnHeader = QStringLiteral("   A                  B       C     D     E     F       G     H\n");

StatisticsHistory::Entry entry(qint64 minutes, qint64 speed, qint64 typed = 3000, qint64 wrong = 45)
{
    StatisticsHistory::Entry e;
    e.sessionStarted = QStringLiteral(" 2024-03-07 09:05 ");
    e.sessionTerminated = QStringLiteral(" 10:15 ");
    e.typingDuration = minutes;
    e.charactersTyped = typed;
    e.wronglyTyped = wrong;
    e.averageSpeed = speed;
    return e;
}

// `rows` sessions, the newest (number 1) first.
StatisticsHistory historyOf(int rows)
{
    StatisticsHistory h;
    for (int n = rows; n >= 1; --n)
        h.prepend(entry(10 + n % 50, 100 + n));
    return h;
}

StatisticsHistory fromXml(const QByteArray &dict)
{
    StatisticsHistory h;
    const bool read = HistoryFile::fromPropertyList("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                          "<plist version=\"1.0\"><dict>" + dict + "</dict></plist>",
                                                          h);
    if (!read)
        qWarning("the property list of the test could not be read");
    return h;
}

TextStyle mono(double size, const QColor &foreground = {}, const QColor &background = {})
{
    TextStyle s;
    s.font = FontValue{Fonts::monospace, size};
    s.foreground = foreground;
    s.background = background;
    return s;
}

const int cellWidths[8] = {5, 18, 7, 5, 5, 5, 7, 5};

// Where the row numbered `number` starts: rows follow the column header, each
// followed by a spacer line holding one blank.
int rowStart(const StyledText &table, int number)
{
    int at = int(table.text.indexOf(columnHeader)) + int(columnHeader.size());
    for (int k = 1; k < number; ++k) {
        at = int(table.text.indexOf(u'\n', at)) + 1;   // the row
        at = int(table.text.indexOf(u'\n', at)) + 1;   // its spacer line
    }
    return at;
}

}

class TestRetrospectiveTable : public QObject {
    Q_OBJECT
private slots:
    void emptyHistoryGivesHeadingLegendAndColumnHeader();
    void cells_data();
    void cells();
    void rowStyles_data();
    void rowStyles();
    void oneSessionEndsWithItsSpacerLine();
    void damagedHistories_data();
    void damagedHistories();
    void tenThousandRows();
};

void TestRetrospectiveTable::emptyHistoryGivesHeadingLegendAndColumnHeader()
{
    StyledText table;
    RetrospectiveTable::append(table, StatisticsHistory());

    QCOMPARE(table.text, heading + columnHeader);
    QCOMPARE(columnHeader.size(), 64);
    for (int k = 0; k < heading.size(); ++k)
        QCOMPARE(table.styleAt(k), TextStyle{});   // no font, no colour
    const QList<int> narrow{5, 24, 32, 38, 44, 50, 58};
    for (int k = 0; k < columnHeader.size(); ++k)
        QCOMPARE(table.styleAt(int(heading.size()) + k), mono(narrow.contains(k) ? 2 : 12));
    QCOMPARE(table.attachments.size(), 0);
}

void TestRetrospectiveTable::cells_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<qint64>("speed");
    QTest::addColumn<qint64>("typed");
    QTest::addColumn<qint64>("wrong");
    QTest::addColumn<QStringList>("cells");
    const QString b = QStringLiteral(" 2024-03-07 09:05 "), c = QStringLiteral(" 10:15 ");
    QTest::newRow("speed 213, 3000 typed, 45 wrong")
        << 1 << qint64(12) << qint64(213) << qint64(3000) << qint64(45)
        << QStringList{"   1 ", b, c, "  12 ", " 213 ", "  42 ", "  3000 ", "  98 "};
    QTest::newRow("speed 4 is 0 words per minute")
        << 7 << qint64(10) << qint64(4) << qint64(40) << qint64(0)
        << QStringList{"   7 ", b, c, "  10 ", "   4 ", "   0 ", "    40 ", " 100 "};
    QTest::newRow("nothing typed: accuracy 0, no division")
        << 2 << qint64(600) << qint64(0) << qint64(0) << qint64(3)
        << QStringList{"   2 ", b, c, " 600 ", "   0 ", "   0 ", "     0 ", "   0 "};
    QTest::newRow("negative character count: accuracy 0")
        << 2 << qint64(11) << qint64(150) << qint64(-5) << qint64(3)
        << QStringList{"   2 ", b, c, "  11 ", " 150 ", "  30 ", "    -5 ", "   0 "};
    QTest::newRow("numbers wider than their columns widen their cells")
        << 10000 << qint64(123456) << qint64(-12345) << qint64(1234567) << qint64(1234567)
        << QStringList{"10000 ", b, c, "123456 ", "-12345 ", "-2469 ", "1234567 ", "   0 "};
    QTest::newRow("more mistakes than characters")
        << 3 << qint64(10) << qint64(100) << qint64(10) << qint64(30)
        << QStringList{"   3 ", b, c, "  10 ", " 100 ", "  20 ", "    10 ", " -200 "};
    QTest::newRow("stored beyond 32 bits: read as 32-bit numbers")
        << 4 << (qint64(1) << 32) + 15 << qint64(4294967296 + 200) << qint64(1000) << qint64(0)
        << QStringList{"   4 ", b, c, "  15 ", " 200 ", "  40 ", "  1000 ", " 100 "};
    QTest::newRow("the accuracy's product wraps around in 32 bits")
        << 5 << qint64(10) << qint64(100) << qint64(30000000) << qint64(0)
        << QStringList{"   5 ", b, c, "  10 ", " 100 ", "  20 ", "30000000 ", " -43 "};
}

void TestRetrospectiveTable::cells()
{
    QFETCH(int, number);
    QFETCH(qint64, minutes);
    QFETCH(qint64, speed);
    QFETCH(qint64, typed);
    QFETCH(qint64, wrong);
    QFETCH(QStringList, cells);
    QCOMPARE(RetrospectiveTable::cells(entry(minutes, speed, typed, wrong), number), cells);
}

void TestRetrospectiveTable::rowStyles_data()
{
    QTest::addColumn<int>("number");      // of the row, from 1
    QTest::addColumn<bool>("grey");       // else light grey
    QTest::addColumn<bool>("aIsBlack");   // A, C, E, G black and B, D, F, H white; else the other way round
    QTest::newRow("row 1") << 1 << true << true;
    QTest::newRow("row 2") << 2 << false << true;
    QTest::newRow("row 10") << 10 << false << true;
    QTest::newRow("row 11: the colours swap") << 11 << true << false;
    QTest::newRow("row 20") << 20 << false << false;
    QTest::newRow("row 21: they swap back") << 21 << true << true;
    QTest::newRow("row 25") << 25 << true << true;
}

void TestRetrospectiveTable::rowStyles()
{
    QFETCH(int, number);
    QFETCH(bool, grey);
    QFETCH(bool, aIsBlack);
    StyledText table;
    RetrospectiveTable::append(table, historyOf(25));
    QCOMPARE(table.text.count(QStringLiteral("\n \n")), 25);

    const QColor background = grey ? Colors::gray() : Colors::lightGray();
    QCOMPARE(background, grey ? QColor::fromRgbF(0.5, 0.5, 0.5) : QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3));
    int at = rowStart(table, number);
    QVERIFY(table.text.mid(at).startsWith(QString::asprintf("%4d ", number)));
    for (int column = 0; column < 8; ++column) {
        const bool black = (column % 2 == 0) == aIsBlack;
        const TextStyle cell = mono(12, black ? QColor(Qt::black) : QColor(Qt::white), background);
        for (int k = 0; k < cellWidths[column]; ++k, ++at)
            QVERIFY2(table.styleAt(at) == cell, qPrintable(QStringLiteral("column %1, character %2").arg(column).arg(k)));
        if (column < 7) {
            QCOMPARE(table.text[at], u' ');
            QCOMPARE(table.styleAt(at), mono(2));   // the narrow separator, no colours
            ++at;
        }
    }
    QCOMPARE(table.text.mid(at, 3), QStringLiteral("\n \n"));
    QCOMPARE(table.styleAt(at), TextStyle{});
    QCOMPARE(table.styleAt(at + 1), mono(1));   // the spacer line's blank
    QCOMPARE(table.styleAt(at + 2), TextStyle{});
}

void TestRetrospectiveTable::oneSessionEndsWithItsSpacerLine()
{
    StatisticsHistory h;
    h.prepend(entry(30, 200));
    StyledText table;
    RetrospectiveTable::append(table, h);
    // The row lines up under the column header: 57 wide characters and 7 narrow ones, like the header.
    QCOMPARE(table.text,
             heading + columnHeader + "   1   2024-03-07 09:05   10:15    30   200    40    3000    98 \n \n");
    QCOMPARE(table.runs.last(), (StyledText::Run{table.length() - 1, 1, TextStyle{}}));
}

void TestRetrospectiveTable::damagedHistories_data()
{
    QTest::addColumn<QByteArray>("dict");
    QTest::addColumn<QStringList>("rows");   // the row lines
    QTest::newRow("fewer numbers than sessions: the missing ones read 0")
        << QByteArray("<key>SessionStarted</key><array><string> a </string><string> b </string></array>"
                      "<key>SessionTerminated</key><array><string> x </string></array>"
                      "<key>AverageSpeed</key><array><integer>250</integer></array>"
                      "<key>CharactersTyped</key><array><integer>100</integer></array>"
                      "<key>WronglyTyped</key><array/><key>TypingDuration</key><array/>")
        << QStringList{"   1   a   x     0   250    50     100   100 ", "   2   b      0     0     0       0     0 "};
    QTest::newRow("more numbers than sessions: rows by \"SessionStarted\"")
        << QByteArray("<key>SessionStarted</key><array><string> a </string></array>"
                      "<key>AverageSpeed</key><array><integer>250</integer><integer>300</integer></array>")
        << QStringList{"   1   a      0   250    50       0     0 "};
    QTest::newRow("elements of other types read as empty texts and 0, a real rounded")
        << QByteArray("<key>SessionStarted</key><array><integer>5</integer></array>"
                      "<key>SessionTerminated</key><array><true/></array>"
                      "<key>TypingDuration</key><array><string>12</string></array>"
                      "<key>AverageSpeed</key><array><real>97.75</real></array>")
        << QStringList{"   1       0    98    19       0     0 "};
    QTest::newRow("no sessions, other arrays filled")
        << QByteArray("<key>SessionStarted</key><array/>"
                      "<key>AverageSpeed</key><array><integer>250</integer></array>")
        << QStringList{};
}

void TestRetrospectiveTable::damagedHistories()
{
    QFETCH(QByteArray, dict);
    QFETCH(QStringList, rows);
    StyledText table;
    RetrospectiveTable::append(table, fromXml(dict));
    QVERIFY(table.text.startsWith(heading + columnHeader));
    const QStringList lines = table.text.mid(heading.size() + columnHeader.size()).split(u'\n', Qt::SkipEmptyParts);
    QStringList rowLines;
    for (const QString &line : lines)
        if (line != QLatin1String(" "))
            rowLines.append(line);
    QCOMPARE(rowLines, rows);
}

void TestRetrospectiveTable::tenThousandRows()
{
    StatisticsHistory h;
    for (int n = 0; n < 10000; ++n)
        h.prepend(entry(10, 200));
    StyledText table;
    RetrospectiveTable::append(table, h);
    QCOMPARE(table.text.count(QStringLiteral("\n \n")), 10000);
    const int last = rowStart(table, 10000);
    // Five digits and a blank: the rest of the row moves one place to the right.
    QVERIFY(table.text.mid(last).startsWith(QStringLiteral("10000   2024-03-07 09:05 ")));
    QVERIFY(table.text.endsWith(QStringLiteral("  98 \n \n")));
    // Row 10000 is in the first band again (rows 9991 to 10000), on light grey.
    QCOMPARE(table.styleAt(last), mono(12, Qt::white, Colors::lightGray()));
}

KLAVOLO_TEST_GUILESS_MAIN(TestRetrospectiveTable)
} // namespace tst_retrospectivetable
#include "tst_retrospectivetable.moc"

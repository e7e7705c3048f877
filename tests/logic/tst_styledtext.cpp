// The runs of a styled text: appending, restyling a range inside or across
// runs, and joining neighbours of equal style.

#include <QtTest>

#include "text/StyledText.h"
#include "tests/support/TestMain.h"

namespace tst_styledtext {

namespace {

TextStyle styleOf(char name)
{
    TextStyle s;
    if (name == 'A')
        s.foreground = Qt::red;
    else if (name == 'B')
        s.background = Qt::gray;
    else if (name == 'C')
        s.font = FontValue{QStringLiteral("DejaVu Sans Mono"), 1};
    return s;
}

// "aa:A bb:B" appends "aa" in style A, then "bb" in style B; "_" is a blank,
// style D the default style.
StyledText build(const QString &pieces)
{
    StyledText t;
    for (const QString &piece : pieces.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList p = piece.split(u':');
        t.append(QString(p[0]).replace(u'_', u' '), styleOf(p[1][0].toLatin1()));
    }
    return t;
}

// "0-2:A 2-3:B" lists runs [0, 2) in A and [2, 3) in B.
QList<StyledText::Run> runs(const QString &list)
{
    QList<StyledText::Run> out;
    for (const QString &run : list.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList p = run.split(QRegularExpression(QStringLiteral("[-:]")));
        out.append({p[0].toInt(), p[1].toInt() - p[0].toInt(), styleOf(p[2][0].toLatin1())});
    }
    return out;
}

}

class TestStyledText : public QObject {
    Q_OBJECT
private slots:
    void setStyle_data();
    void setStyle();
    void appendingManyPiecesKeepsEveryRun();
};

void TestStyledText::setStyle_data()
{
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<char>("style");
    QTest::addColumn<QString>("expected");
    QTest::newRow("appended pieces") << "aaa:A ddd:B" << 0 << 0 << 'A' << "0-3:A 3-6:B";
    QTest::newRow("across two runs") << "aaa:A ddd:B" << 2 << 2 << 'C' << "0-2:A 2-4:C 4-6:B";
    QTest::newRow("over everything") << "aaa:A ddd:B" << 0 << 6 << 'A' << "0-6:A";
    QTest::newRow("inside one run") << "aaaaaa:A" << 2 << 2 << 'B' << "0-2:A 2-4:B 4-6:A";
    QTest::newRow("joins the run after") << "aa:A bb:B cc:C" << 1 << 1 << 'B' << "0-1:A 1-4:B 4-6:C";
    QTest::newRow("joins the run before") << "aa:A bb:B" << 2 << 1 << 'A' << "0-3:A 3-4:B";
    QTest::newRow("joins both") << "aa:A b:B cc:A" << 2 << 1 << 'A' << "0-5:A";
    QTest::newRow("the first run, later runs kept") << "aa:A bb:B cc:C" << 0 << 1 << 'C' << "0-1:C 1-2:A 2-4:B 4-6:C";
    QTest::newRow("the blank of a spacer line") << "x:B \n_\n:D" << 2 << 1 << 'C' << "0-1:B 1-2:D 2-3:C 3-4:D";
    QTest::newRow("beyond the end: cut") << "aa:A" << 1 << 10 << 'B' << "0-1:A 1-2:B";
    QTest::newRow("a start before the text counts from 0") << "aa:A" << -1 << 2 << 'B' << "0-2:B";
}

void TestStyledText::setStyle()
{
    QFETCH(QString, pieces);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(char, style);
    QFETCH(QString, expected);
    StyledText t = build(pieces);
    const QString text = t.text;
    t.setStyle(start, length, styleOf(style));
    QCOMPARE(t.runs, runs(expected));
    QCOMPARE(t.text, text);
}

void TestStyledText::appendingManyPiecesKeepsEveryRun()
{
    StyledText t;
    for (int k = 0; k < 20000; ++k)
        t.append(QStringLiteral("ab"), styleOf("AB"[k % 2]));
    QCOMPARE(t.runs.size(), 20000);
    QCOMPARE(t.runs.last(), (StyledText::Run{39998, 2, styleOf('B')}));
    QCOMPARE(t.styleAt(20001), styleOf('A'));
}

KLAVOLO_TEST_GUILESS_MAIN(TestStyledText)
} // namespace tst_styledtext
#include "tst_styledtext.moc"

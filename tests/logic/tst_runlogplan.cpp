// The run log's page plan and its file name rule: plain data in, plain data out.

#include <QtTest>

#include "settings/SettingsFormats.h"
#include "statistics/RunLogPlan.h"
#include "tests/support/TestMain.h"

namespace tst_runlogplan {

namespace {

// "xx." : three printed pages, the last of blanks only; "" : not printed.
QList<bool> pages(const QString &marks)
{
    QList<bool> out;
    for (QChar m : marks)
        out.append(m == u'x');
    return out;
}

// "1:0 0:0r": page 0 of "report 1", then page 0 of "report 0" turned 90 degrees.
QString describe(const QList<RunLogPlan::Page> &plan)
{
    QStringList out;
    for (const RunLogPlan::Page &p : plan) {
        QString entry = QStringLiteral("%1:%2").arg(p.report).arg(p.page);
        if (p.rotation == 90)
            entry += u'r';
        else if (p.rotation != 0)
            entry += QStringLiteral("@%1").arg(p.rotation);
        out.append(entry);
    }
    return out.join(u' ');
}

}

class TestRunLogPlan : public QObject {
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
    void nameRule_data();
    void nameRule();
    void storedNames_data();
    void storedNames();
};

void TestRunLogPlan::plan_data()
{
    QTest::addColumn<QString>("report0");
    QTest::addColumn<QString>("report1");
    QTest::addColumn<QString>("report2");
    QTest::addColumn<QString>("report3");
    QTest::addColumn<QString>("report4");
    QTest::addColumn<int>("images");
    QTest::addColumn<QString>("expected");

    // The keyboard pages: exactly the first c pages of "report 0", turned.
    QTest::newRow("c = 0: no keyboard page") << "." << "x" << "x" << "x" << "x" << 0 << "1:0 2:0 3:0 4:0";
    QTest::newRow("c = 1") << "x." << "x" << "x" << "x" << "x" << 1 << "1:0 0:0r 2:0 3:0 4:0";
    QTest::newRow("c = 2") << "xx" << "x" << "x" << "x" << "x" << 2 << "1:0 0:0r 0:1r 2:0 3:0 4:0";
    QTest::newRow("c = 3, a blank page after them") << "xxx." << "x" << "x" << "x" << "x" << 3
                                                    << "1:0 0:0r 0:1r 0:2r 2:0 3:0 4:0";
    QTest::newRow("c = 4") << "xxxx" << "x" << "x" << "x" << "x" << 4 << "1:0 0:0r 0:1r 0:2r 0:3r 2:0 3:0 4:0";
    QTest::newRow("c beyond the printed pages") << "xx" << "x" << "" << "" << "" << 4 << "1:0 0:0r 0:1r";
    QTest::newRow("keyboard images not printed") << "" << "x" << "" << "" << "" << 3 << "1:0";
    QTest::newRow("negative count") << "xx" << "x" << "" << "" << "" << -1 << "1:0";

    // A last page of blanks is left out, and only a last one.
    QTest::newRow("session log: blank last page") << "" << "xx." << "" << "" << "" << 0 << "1:0 1:1";
    QTest::newRow("session log: blank page inside") << "" << "x.x" << "" << "" << "" << 0 << "1:0 1:1 1:2";
    QTest::newRow("session log: two blank pages at the end") << "" << "x.." << "" << "" << "" << 0 << "1:0 1:1";
    QTest::newRow("table: blank last page") << "" << "x" << "xx." << "" << "" << 0 << "1:0 2:0 2:1";
    QTest::newRow("table: non-blank last page") << "" << "x" << "xx" << "" << "" << 0 << "1:0 2:0 2:1";
    QTest::newRow("table: one blank page") << "" << "x" << "." << "" << "" << 0 << "1:0";

    // The graphs: the first page of "report 3"; "report 4" keeps a page that holds the graph.
    QTest::newRow("one-page effective-speed graph stays") << "" << "x" << "" << "x" << "x" << 0 << "1:0 3:0 4:0";
    QTest::newRow("effective-speed graph and a blank page") << "" << "x" << "" << "x" << "x." << 0 << "1:0 3:0 4:0";
    QTest::newRow("effective-speed graph of two pages") << "" << "x" << "" << "x" << "xx" << 0 << "1:0 3:0 4:0 4:1";
    QTest::newRow("average-speed graph of several pages") << "" << "x" << "" << "xx." << "x" << 0 << "1:0 3:0 4:0";
    QTest::newRow("average-speed graph page of blanks") << "" << "x" << "" << "." << "" << 0 << "1:0 3:0";

    // Missing reports add no pages, and the others keep their order.
    QTest::newRow("nothing printed") << "" << "" << "" << "" << "" << 0 << "";
    QTest::newRow("only the graphs") << "" << "" << "" << "x" << "x" << 0 << "3:0 4:0";
    QTest::newRow("session log missing") << "xx" << "" << "x" << "x" << "x" << 2 << "0:0r 0:1r 2:0 3:0 4:0";
    QTest::newRow("everything") << "xxx." << "xxx." << "xx." << "xx" << "x." << 3
                                << "1:0 1:1 1:2 0:0r 0:1r 0:2r 2:0 2:1 3:0 4:0";
}

void TestRunLogPlan::plan()
{
    QFETCH(QString, report0);
    QFETCH(QString, report1);
    QFETCH(QString, report2);
    QFETCH(QString, report3);
    QFETCH(QString, report4);
    QFETCH(int, images);
    QFETCH(QString, expected);
    const RunLogPlan::Reports reports{pages(report0), pages(report1), pages(report2), pages(report3), pages(report4)};
    QCOMPARE(describe(RunLogPlan::plan(reports, images)), expected);
}

void TestRunLogPlan::nameRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no dot") << "/home/u/Desktop/My Log" << "/home/u/Desktop/My Log.pdf";
    QTest::newRow("another extension") << "/home/u/Desktop/My Log.txt" << "/home/u/Desktop/My Log.pdf";
    QTest::newRow("several dots, dotted folder") << "/home/u/Documents/Notes.2/week.3.log"
                                                 << "/home/u/Documents/Notes.2/week.pdf";
    QTest::newRow("already .pdf") << "/home/u/Desktop/Klavolo Run Log.pdf" << "/home/u/Desktop/Klavolo Run Log.pdf";
    QTest::newRow("leading dot") << "/home/u/Notes.2/.hidden" << "/home/u/Notes.2/.pdf";
    QTest::newRow("leading dot and more") << "/home/u/.log.txt" << "/home/u/.pdf";
    QTest::newRow("trailing dot") << "/home/u/Log." << "/home/u/Log.pdf";
    QTest::newRow("dotted folders, plain name") << "/home/u.v/my.logs/Log" << "/home/u.v/my.logs/Log.pdf";
}

void TestRunLogPlan::nameRule()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QString once = SettingsFormats::normalisedRunLogPath(path);
    QCOMPARE(once, expected);
    QCOMPARE(SettingsFormats::normalisedRunLogPath(once), once);   // the rule keeps its own result
}

void TestRunLogPlan::storedNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("usable");
    QTest::newRow("absolute") << "/home/u/Desktop/Klavolo Run Log.pdf" << true;
    QTest::newRow("absolute, no extension") << "/home/u/Log" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("file name only") << "Klavolo Run Log.pdf" << false;
    QTest::newRow("relative folder") << "logs/Log.pdf" << false;
    QTest::newRow("dot folder") << "./Log.pdf" << false;
    QTest::newRow("unexpanded tilde") << "~/Desktop/Log.pdf" << false;
}

void TestRunLogPlan::storedNames()
{
    QFETCH(QString, stored);
    QFETCH(bool, usable);
    QCOMPARE(SettingsFormats::isUsableRunLogPath(stored), usable);
}

KLAVOLO_TEST_GUILESS_MAIN(TestRunLogPlan)
} // namespace tst_runlogplan
#include "tst_runlogplan.moc"

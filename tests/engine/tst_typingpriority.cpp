#include "tests/TestFixture.h"

#include "platform/Controls.h"

#include <QAction>
#include <QComboBox>

class TestTypingPriority : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup() { TimerDriver::setManual(false); }
    void choosing_data();
    void choosing();
};

void TestTypingPriority::choosing_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("logged");
    QTest::newRow("menu Accuracy") << 1 << true << 2 << "Sign Handling: \"Accuracy\"\n";
    QTest::newRow("pop-up Quantity") << 1 << false << 0 << "Sign Handling: \"Quantity\"\n";
    QTest::newRow("the same again") << 1 << true << 1 << "";
}

void TestTypingPriority::choosing()
{
    QFETCH(int, start);
    QFETCH(bool, fromMenu);
    QFETCH(int, chosen);
    QFETCH(QString, logged);
    TestFixture f({{"TypingPriority", start}});
    f.start();
    Controller &c = *f.c;
    const QString before = c.report.text;
    QAction *items[] = {c.menuQuantityMain, c.menuQualityMain, c.menuAccuracyMain};
    if (fromMenu) {
        c.changeTypingPriority(items[chosen]);
    } else {
        PopUp::selectItemWithTag(c.priorityMenu, chosen);
        c.changeTypingPriority(c.priorityMenu);
    }
    QCOMPARE(globals::accuracy, chosen);
    QCOMPARE(PopUp::selectedTag(c.priorityMenu), chosen);
    QCOMPARE(c.report.text.mid(before.size()), logged);
    if (!logged.isEmpty())
        for (int k = 0; k < 3; ++k)
            QCOMPARE(items[k]->isChecked(), k == chosen);
}

QTEST_MAIN(TestTypingPriority)
#include "tst_typingpriority.moc"

#include "tests/TestFixture.h"
#include "app/record/SessionRecord.h"

#include "widgets/Controls.h"

#include <QAction>
#include <QComboBox>

#include "tests/support/TestMain.h"

namespace tst_typingpriority {

class TestTypingPriority : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup() { TimerDriver::setManual(false); }
    void choosing_data();
    void choosing();
    void menuMarksFromTheStart_data();
    void menuMarksFromTheStart();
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
    const QString before = c.sessionRecord().report().text;
    QAction *items[] = {widgets().menuQuantityMain, widgets().menuQualityMain, widgets().menuAccuracyMain};
    if (fromMenu) {
        items[chosen]->trigger();   // the item's wiring names its priority
    } else {
        // The pop-up acts: its wiring hands on the priority it shows.
        PopUp::selectItemWithTag(widgets().priorityMenu, chosen);
        emit widgets().priorityMenu->activated(widgets().priorityMenu->currentIndex());
    }
    QCOMPARE(programState().typingPriority(), chosen);
    QCOMPARE(PopUp::selectedTag(widgets().priorityMenu), chosen);
    QCOMPARE(c.sessionRecord().report().text.mid(before.size()), logged);
    for (int k = 0; k < 3; ++k)
        QCOMPARE(items[k]->isChecked(), k == chosen);
}

// The Mode menu marks the stored priority from the start on, and choosing the
// marked item again (the menu item toggles itself) keeps the mark.
void TestTypingPriority::menuMarksFromTheStart_data()
{
    QTest::addColumn<int>("stored");
    QTest::newRow("Quantity") << 0;
    QTest::newRow("Quality") << 1;
    QTest::newRow("Accuracy") << 2;
}

void TestTypingPriority::menuMarksFromTheStart()
{
    QFETCH(int, stored);
    TestFixture f({{"TypingPriority", stored}});
    f.awake();
    Controller &c = *f.c;
    QAction *items[] = {widgets().menuQuantityMain, widgets().menuQualityMain, widgets().menuAccuracyMain};
    for (int k = 0; k < 3; ++k)
        QCOMPARE(items[k]->isChecked(), k == stored);

    f.settle();   // the rest of the start-up: the first line
    const QString before = c.sessionRecord().report().text;
    QVERIFY(Interface::isReachable(items[stored]));
    items[stored]->trigger();
    QCOMPARE(programState().typingPriority(), stored);
    QCOMPARE(c.sessionRecord().report().text, before);
    for (int k = 0; k < 3; ++k)
        QCOMPARE(items[k]->isChecked(), k == stored);
}

KLAVOLO_TEST_MAIN(TestTypingPriority)
} // namespace tst_typingpriority
#include "tst_typingpriority.moc"

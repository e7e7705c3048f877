#include "tests/TestFixture.h"
#include "tests/support/TypingLines.h"
#include "engine/TypingEngine.h"

#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"

#include <QAction>

#include "tests/support/TestMain.h"

namespace tst_lineterminator {

using namespace KeyboardGeometry;

class TestLineTerminator : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup() { TimerDriver::setManual(false); }
    void choiceAtTheLineEnd_data();
    void choiceAtTheLineEnd();
    void choiceWithinTheLineOnlySetsTheChoice();
    void heldThumbsGetTheirLabelOnRelease();
};

void TestLineTerminator::choiceAtTheLineEnd_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("labels");   // Return, Tab, A, semicolon, thumb
    QTest::addColumn<int>("thumbSize");
    QTest::addColumn<QList<int>>("blink");
    QTest::newRow("Space") << 0 << QStringList{"", "", "5", "5", "1"} << 30 << QList<int>{68, 69, 53};
    QTest::newRow("Return") << 1 << QStringList{"5", "", "5", "", "1"} << 14 << QList<int>{54, 64, 65};
    QTest::newRow("Tab") << 2 << QStringList{"", "5", "", "5", "1"} << 14 << QList<int>{55, 36, 36};
}

void TestLineTerminator::choiceAtTheLineEnd()
{
    QFETCH(int, tag);
    QFETCH(QStringList, labels);
    QFETCH(int, thumbSize);
    QFETCH(QList<int>, blink);
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    TypingLines::showLineAt(c.engine(), 12, 12);
    QAction *items[] = {widgets().menuTermSpace, widgets().menuTermLF, widgets().menuTermTab};
    items[tag]->trigger();   // the item's wiring names its key
    QCOMPARE(c.settings().stringTerminator, uint32_t(tag));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(items[k]->isChecked(), k == tag);
    const int buttons[] = {ReturnKey, TabKey, fi[10], fi[0], LeftThumbMark};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(drawerView().visualKeys()[buttons[k]]->title(), labels[k]);
    QCOMPARE(drawerView().visualKeys()[RightThumbMark]->title(), QString("1"));
    QCOMPARE(drawerView().visualKeys()[LeftThumbMark]->titleSize(), thumbSize);
    QCOMPARE((QList<int>{c.typingLine().blinkingButtons()[0], c.typingLine().blinkingButtons()[1], c.typingLine().blinkingButtons()[2]}), blink);
}

void TestLineTerminator::choiceWithinTheLineOnlySetsTheChoice()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    TypingLines::showLineAt(c.engine(), 12, 3);
    c.typingLine().setBlinkingButtons({3, 36, 36});
    c.lineTerminator().changeStringTerminator(LineTerminator::Key::Tab);
    QCOMPARE(c.settings().stringTerminator, 2u);
    QVERIFY(widgets().menuTermTab->isChecked() && !widgets().menuTermSpace->isChecked());
    QCOMPARE(drawerView().visualKeys()[TabKey]->title(), QString());
    QCOMPARE(drawerView().visualKeys()[0]->title(), QString("5"));
    QCOMPARE(c.typingLine().blinkingButtons()[0], int16_t(3));
}

void TestLineTerminator::heldThumbsGetTheirLabelOnRelease()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    TypingLines::showLineAt(c.engine(), 4, 4);
    drawerView().visualKeys()[LeftThumbMark]->setTitle(KeyGuidance::bullet());
    c.lineTerminator().changeStringTerminator(LineTerminator::Key::Space);
    QCOMPARE(drawerView().visualKeys()[LeftThumbMark]->title(), KeyGuidance::bullet());
    QCOMPARE(drawerView().visualKeys()[LeftThumbMark]->alternateTitle(), QString("1"));
    QVERIFY(programState().largeKeyTitles()[LeftThumbMark]);
    c.lineTerminator().changeStringTerminator(LineTerminator::Key::Return);
    QVERIFY(!programState().largeKeyTitles()[LeftThumbMark]);
}

KLAVOLO_TEST_MAIN(TestLineTerminator)
} // namespace tst_lineterminator
#include "tst_lineterminator.moc"

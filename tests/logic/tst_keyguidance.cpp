// The key guidance as data: the finger hints, modifier marks and blink buttons
// of a keystroke, the held-key rule, the label reset and the pointer places.
#include <QtTest>

#include "engine/KeyGuidance.h"
#include "tests/support/TestMain.h"

namespace tst_keyguidance {

using namespace KeyGuidance;

namespace {

// What changed from `before` to `after`: "b=title@size" for a shown label,
// "b~alternate/buttonFont" for a label waiting for a key's release.
QStringList differences(const LabelState &before, const LabelState &after)
{
    QStringList out;
    for (int b = 0; b < buttonCount; ++b) {
        const ButtonLabel &x = before.buttons[size_t(b)], &y = after.buttons[size_t(b)];
        if (x.title != y.title || x.titleSize != y.titleSize)
            out << QStringLiteral("%1=%2@%3").arg(b).arg(y.title).arg(y.titleSize);
        if (x.alternateTitle != y.alternateTitle || x.buttonFont != y.buttonFont)
            out << QStringLiteral("%1~%2/%3").arg(b).arg(y.alternateTitle).arg(int(y.buttonFont));
    }
    return out;
}

FingerTable fingers(bool jis)
{
    FingerTable F = KeyboardGeometry::fingerTable;
    if (jis)
        F[10] = F[50] = -5;
    return F;
}

using Blink = QList<int>;

}

class TestKeyGuidance : public QObject {
    Q_OBJECT
private slots:
    void guidance_data();
    void guidance();
    void pressAndRelease();
    void resetAfterGuidance();
    void deleteHintAndErase();
    void pointers_data();
    void pointers();
};

void TestKeyGuidance::guidance_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<QList<int>>("held");   // key codes down before the guidance
    QTest::addColumn<bool>("jis");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<Blink>("blink");

    const QList<int> none;
    QTest::newRow("home key F takes the large digit")
        << 3 << false << none << false << QStringList{"3=2@30"} << Blink{3, 36, 36};
    QTest::newRow("G: index finger, home key F cleared")
        << 5 << false << none << false << QStringList{"3=@14", "5=2@30"} << Blink{5, 36, 36};
    QTest::newRow("Shift+J: left Shift, key A cleared")
        << 0x226 << false << none << false << QStringList{"0=@14", "38=2@30", "51=5@14"} << Blink{38, 51, 36};
    QTest::newRow("Shift+A: right Shift, key 41 cleared")
        << 0x200 << false << none << false << QStringList{"0=5@30", "41=@14", "52=5@14"} << Blink{0, 52, 36};
    QTest::newRow("Option+A: right Option, right home keys and thumb cleared")
        << 0x800 << false << none << false
        << QStringList{"0=5@30", "37=@14", "38=@14", "40=@14", "41=@14", "61=X@14", "69=@14"} << Blink{0, 61, 36};
    QTest::newRow("Shift+Option+K: left Option and left Shift")
        << 0xA28 << false << none << false
        << QStringList{"0=@14", "1=@14", "2=@14", "3=@14", "40=3@30", "51=X@14", "58=X@14", "68=@14"}
        << Blink{40, 58, 51};
    QTest::newRow("Space: both thumb marks")
        << 0x31 << false << none << false << QStringList{"68=1@30", "69=1@30"} << Blink{68, 69, 53};
    QTest::newRow("lost character guided as Space")
        << 0x200 << true << none << false << QStringList{"68=1@30", "69=1@30"} << Blink{68, 69, 53};
    QTest::newRow("Delete after a wrong keystroke")
        << 0x33 << false << none << false << QStringList{"41=@14", "63=5@30"} << Blink{63, 36, 36};
    QTest::newRow("dead-key stroke guided as its dead key")
        << -24 << false << none << false << QStringList{"24=5@30", "41=@14"} << Blink{24, 36, 36};
    QTest::newRow("key still held: digit waits, not blinked")
        << 5 << false << QList<int>{5} << false << QStringList{"3=@14", "5~2/1"} << Blink{36, 36, 36};
    QTest::newRow("held home key keeps its digit")
        << 5 << false << QList<int>{3} << false << QStringList{"5=2@30"} << Blink{5, 36, 36};
    QTest::newRow("held key cleared by a Shift hint: its waiting label goes")
        << 0x226 << false << QList<int>{0} << false << QStringList{"0~/0", "38=2@30", "51=5@14"}
        << Blink{38, 51, 36};
    QTest::newRow("Delete is written even on a held button")
        << 0x33 << false << QList<int>{51} << false << QStringList{"41=@14", "63=5@30"} << Blink{63, 36, 36};
    QTest::newRow("JIS yen key: right little finger")
        << 10 << false << none << true << QStringList{"10=5@30", "41=@14"} << Blink{10, 36, 36};
    QTest::newRow("ISO key 10: left little finger")
        << 10 << false << none << false << QStringList{"0=@14", "10=5@30"} << Blink{10, 36, 36};
}

void TestKeyGuidance::guidance()
{
    QFETCH(int, code);
    QFETCH(bool, lost);
    QFETCH(QList<int>, held);
    QFETCH(bool, jis);
    QFETCH(QStringList, changes);
    QFETCH(Blink, blink);

    LabelState state = restingState();
    for (int key : held)
        pressKey(state, key);
    const LabelState before = state;
    state.blinkButton = {1, 2, 3};   // whatever the last guidance left
    guideKeystroke(state, code, lost, fingers(jis));
    QCOMPARE(differences(before, state), changes);
    QCOMPARE((Blink{state.blinkButton[0], state.blinkButton[1], state.blinkButton[2]}), blink);
}

void TestKeyGuidance::pressAndRelease()
{
    LabelState state = restingState();
    QCOMPARE(state.buttons[41].title, QStringLiteral("5"));
    QCOMPARE(state.buttons[68].title, QStringLiteral("1"));
    QCOMPARE(state.buttons[5].title, QString());

    // A key held while its hint is set shows the hint large on release.
    pressKey(state, 40);
    QVERIFY(state.buttons[40].held());
    QCOMPARE(state.buttons[40].alternateTitle, QStringLiteral("3"));
    QVERIFY(!state.buttons[40].buttonFont);
    guideKeystroke(state, 40, false, fingers(false));
    QCOMPARE(state.buttons[40].title, bullet());
    releaseKey(state, 40);
    QCOMPARE(state.buttons[40].title, QStringLiteral("3"));
    QCOMPARE(state.buttons[40].titleSize, largeSize);

    // Space holds both thumb marks; Return, Tab and Delete have buttons of their own.
    pressKey(state, 49);
    QVERIFY(state.buttons[68].held() && state.buttons[69].held() && !state.buttons[49].held());
    releaseKey(state, 49);
    QCOMPARE(state.buttons[68].title, QStringLiteral("1"));
    QCOMPARE(state.buttons[68].titleSize, smallSize);
    QCOMPARE(buttonsOfKey(36), QList<int>{54});
    QCOMPARE(buttonsOfKey(48), QList<int>{55});
    QCOMPARE(buttonsOfKey(51), QList<int>{63});
    QCOMPARE(buttonsOfKey(53), QList<int>{});
}

void TestKeyGuidance::resetAfterGuidance()
{
    LabelState state = restingState();
    pressKey(state, 3);   // a home key held through the reset
    pressKey(state, 5);   // another key held through the reset
    guideKeystroke(state, 0xA0E, false, fingers(false));   // Shift+Option+E
    resetLabels(state);
    LabelState expected = restingState();
    expected.blinkButton = state.blinkButton;   // the reset leaves the blink buttons
    expected.buttons[3] = ButtonLabel{bullet(), QStringLiteral("2"), smallSize, false};
    expected.buttons[5] = ButtonLabel{bullet(), QString(), smallSize, false};
    expected.buttons[14].titleSize = largeSize;   // an emptied title keeps its font
    QCOMPARE(differences(expected, state).join(u' '), QString());
    releaseKey(state, 3);
    QCOMPARE(state.buttons[3].title, QStringLiteral("2"));
    QCOMPARE(state.buttons[3].titleSize, smallSize);
}

void TestKeyGuidance::deleteHintAndErase()
{
    // After a wrong key under Accuracy: the resting labels without the ; digit,
    // "5" on Delete in the font it has, the Delete key's blink buttons.
    LabelState state = restingState();
    guideKeystroke(state, 0x201, false, fingers(false));   // Shift+S was guided
    deleteHint(state);
    LabelState expected = restingState();
    expected.buttons[41].title.clear();
    expected.buttons[63].title = QStringLiteral("5");
    expected.buttons[1].titleSize = smallSize;
    expected.blinkButton = {63, 36, 36};
    QCOMPARE(differences(expected, state).join(u' '), QString());
    eraseDeleteHint(state);
    QCOMPARE(state.buttons[63].title, QString());

    // A held Delete key (Delete typed with no mistake pending) keeps its
    // bullet; its "5" waits for the release.
    state = restingState();
    pressKey(state, 51);
    pressKey(state, 41);
    deleteHint(state);
    QCOMPARE(state.buttons[63].title, bullet());
    QCOMPARE(state.buttons[63].alternateTitle, QStringLiteral("5"));
    QCOMPARE(state.buttons[41].title, bullet());
    QCOMPARE(state.buttons[41].alternateTitle, QString());
    releaseKey(state, 51);
    QCOMPARE(state.buttons[63].title, QStringLiteral("5"));
    eraseDeleteHint(state);
    QCOMPARE(state.buttons[63].title, QString());
}

void TestKeyGuidance::pointers_data()
{
    QTest::addColumn<double>("centre");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("textLine");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<double>("x");   // NaN: the pointers stay where they are

    QTest::newRow("level line") << 100.0 << 20.0 << false << false << 112.0;
    QTest::newRow("text line") << 200.0 << 30.0 << true << false << 209.0;
    QTest::newRow("right to left") << 100.0 << 20.0 << false << true << qQNaN();
}

void TestKeyGuidance::pointers()
{
    QFETCH(double, centre);
    QFETCH(double, width);
    QFETCH(bool, textLine);
    QFETCH(bool, rightToLeft);
    QFETCH(double, x);
    const std::optional<double> placed = pointerX(centre, width, textLine, rightToLeft);
    QCOMPARE(placed.has_value(), !qIsNaN(x));
    if (placed)
        QCOMPARE(*placed, x);
}

KLAVOLO_TEST_GUILESS_MAIN(TestKeyGuidance)
} // namespace tst_keyguidance
#include "tst_keyguidance.moc"

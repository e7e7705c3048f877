#include <QtTest>

#include <algorithm>
#include <map>
#include <set>

#include "keyboard/KeyboardGeometry.h"
#include "tests/support/TestMain.h"

namespace tst_keyboardgeometry {

using namespace KeyboardGeometry;
} // namespace tst_keyboardgeometry
Q_DECLARE_METATYPE(KeyboardGeometry::Geometry)
namespace tst_keyboardgeometry {

namespace {

const QList<std::pair<const char *, Geometry>> allGeometries = {
    {"ISO", Geometry::ISO}, {"ANSI", Geometry::ANSI}, {"JIS", Geometry::JIS}};

// The finger zones of the ISO keyboard, by key names: the little finger of
// the left hand types the key left of 1, 1, 2, Q, A, Z and the grave accent...
const std::map<int, std::set<int>> isoZones = {
    {5, {10, 18, 19, 12, 0, 6, 50}},
    {4, {20, 13, 1, 7}},
    {3, {21, 14, 2, 8}},
    {2, {23, 22, 15, 17, 3, 5, 9, 11}},
    {-2, {26, 28, 16, 32, 4, 38, 45, 46}},
    {-3, {25, 34, 40, 43}},
    {-4, {29, 31, 37, 47}},
    {-5, {27, 24, 35, 33, 30, 41, 39, 42, 44}},
    {0, {36, 48, 49}},
};

int expectedFinger(int keyCode, Geometry geometry)
{
    if (geometry == Geometry::JIS && (keyCode == 10 || keyCode == 50))
        return -5;
    for (const auto &[finger, keys] : isoZones)
        if (keys.count(keyCode))
            return finger;
    return 99;
}

// Strict overlap: rectangles that only touch do not overlap.
bool overlap(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Pairs allowed to overlap: the Return pieces on Return and on each other.
bool mayOverlap(int a, int b)
{
    const std::set<std::pair<int, int>> allowed = {
        {ReturnKey, ReturnUpperPiece}, {ReturnKey, ReturnJoiningPiece},
        {ReturnUpperPiece, ReturnJoiningPiece}, {SpaceBar, LeftThumbMark}, {SpaceBar, RightThumbMark}};
    return allowed.count({std::min(a, b), std::max(a, b)}) > 0;
}

// Frames of a visual keyboard's visible keys whose frame covers a row's band.
QList<std::pair<int, QRectF>> rowOf(const std::array<VisualButton, buttonCount> &keyboard, int rowBottom)
{
    QList<std::pair<int, QRectF>> row;
    for (int i = 0; i < KeyboardOverlay; ++i) {
        if (keyboard[i].hidden || i == ReturnJoiningPiece || i == LeftThumbMark || i == RightThumbMark)
            continue;
        const QRectF &f = keyboard[i].frame;
        if (f.y() <= rowBottom && f.y() + f.height() >= rowBottom + keyHeight)
            row.append({i, f});
    }
    std::sort(row.begin(), row.end(), [](const auto &a, const auto &b) { return a.second.x() < b.second.x(); });
    return row;
}

}

class TestKeyboardGeometry : public QObject {
    Q_OBJECT
private:
    void addGeometryRows()
    {
        QTest::addColumn<Geometry>("geometry");
        for (const auto &[name, geometry] : allGeometries)
            QTest::newRow(name) << geometry;
    }

private slots:
    void cleanup() { setFingersForGeometry(Geometry::ISO); }

    void typeCodes();

    void fingerOfEveryKey_data() { addGeometryRows(); }
    void fingerOfEveryKey();
    void pushedExactlyForRingAndIndexFingers();
    void homeKeyOfEachFinger_data();
    void homeKeyOfEachFinger();
    void onlyJisWritesTheFingerTable_data() { addGeometryRows(); }
    void onlyJisWritesTheFingerTable();

    void visualFrames_data();
    void visualFrames();
    void visualHiddenButtons_data();
    void visualHiddenButtons();
    void rowsHaveOnePixelGapsFromEdgeToEdge_data() { addGeometryRows(); }
    void rowsHaveOnePixelGapsFromEdgeToEdge();
    void visibleButtonsDoNotOverlap_data() { addGeometryRows(); }
    void visibleButtonsDoNotOverlap();
    void fingerZonesAlternateAlongEachRow_data() { addGeometryRows(); }
    void fingerZonesAlternateAlongEachRow();
    void restingLabelsAreTheFingerDigitsOfTheHomeKeys_data() { addGeometryRows(); }
    void restingLabelsAreTheFingerDigitsOfTheHomeKeys();
    void ownButtonSettings();

    void separationLineDividesTheHands_data() { addGeometryRows(); }
    void separationLineDividesTheHands();
    void capsLockFrameAndBumps_data() { addGeometryRows(); }
    void capsLockFrameAndBumps();
    void widgetRectFlipsTheVerticalAxis();

    void customisationFrames_data();
    void customisationFrames();
    void customisationHiddenButtons_data();
    void customisationHiddenButtons();
    void customisationHalvesSplitTheVisualKeys_data() { addGeometryRows(); }
    void customisationHalvesSplitTheVisualKeys();
    void customisationStatesTooltipsAndActions_data() { addGeometryRows(); }
    void customisationStatesTooltipsAndActions();
    void customisationButtonsDoNotOverlap_data() { addGeometryRows(); }
    void customisationButtonsDoNotOverlap();
};

void TestKeyboardGeometry::typeCodes()
{
    QCOMPARE(typeName(KeyboardType::ansi), QStringLiteral("ANSI"));
    QCOMPARE(typeName(KeyboardType::iso), QStringLiteral("ISO "));
    QCOMPARE(typeName(KeyboardType::jis), QStringLiteral("JIS "));
    QCOMPARE(typeName(KeyboardType::undetermined), QStringLiteral("????"));
    QCOMPARE(geometryOf(KeyboardType::ansi), Geometry::ANSI);
    QCOMPARE(geometryOf(KeyboardType::iso), Geometry::ISO);
    QCOMPARE(geometryOf(KeyboardType::jis), Geometry::JIS);
    QCOMPARE(geometryOf(KeyboardType::undetermined), Geometry::ISO);
    QCOMPARE(geometryOf(0), Geometry::ISO);
}

void TestKeyboardGeometry::fingerOfEveryKey()
{
    QFETCH(Geometry, geometry);
    int listed = 0;
    for (const auto &zone : isoZones)
        listed += int(zone.second.size());
    QCOMPARE(listed, keyCodeCount);  // every key code in exactly one zone

    setFingersForGeometry(geometry);
    const auto keyboard = visualKeyboard(geometry);
    for (int k = 0; k < keyCodeCount; ++k) {
        const int finger = expectedFinger(k, geometry);
        QVERIFY2(fingerOf(k, geometry) == finger, qPrintable(QString("key %1").arg(k)));
        QCOMPARE(int(F[k]), finger);
        QCOMPARE(keyboard[k].finger, finger);
    }
    for (int i = keyCodeCount; i < buttonCount; ++i)
        QCOMPARE(keyboard[i].finger, 0);
}

void TestKeyboardGeometry::pushedExactlyForRingAndIndexFingers()
{
    for (int k = 0; k < keyCodeCount; ++k) {
        const int magnitude = std::abs(expectedFinger(k, Geometry::ISO));
        QCOMPARE(on[k], magnitude == 2 || magnitude == 4);
    }
    for (int i = keyCodeCount; i < buttonCount; ++i)
        QVERIFY(!on[i]);
}

void TestKeyboardGeometry::homeKeyOfEachFinger_data()
{
    QTest::addColumn<int>("finger");
    QTest::addColumn<int>("keyCode");
    QTest::newRow("left little: A") << 5 << 0;
    QTest::newRow("left ring: S") << 4 << 1;
    QTest::newRow("left middle: D") << 3 << 2;
    QTest::newRow("left index: F") << 2 << 3;
    QTest::newRow("right index: J") << -2 << 38;
    QTest::newRow("right middle: K") << -3 << 40;
    QTest::newRow("right ring: L") << -4 << 37;
    QTest::newRow("right little: semicolon") << -5 << 41;
}

void TestKeyboardGeometry::homeKeyOfEachFinger()
{
    QFETCH(int, finger);
    QFETCH(int, keyCode);
    QCOMPARE(int(fi[finger + 5]), keyCode);
    QCOMPARE(homeKeyOf(finger), keyCode);
    QCOMPARE(int(F[keyCode]), finger);
    QCOMPARE(int(Y[keyCode]), 107);  // on the home row
}

void TestKeyboardGeometry::onlyJisWritesTheFingerTable()
{
    QFETCH(Geometry, geometry);
    setFingersForGeometry(Geometry::JIS);  // a previous build must not leak
    setFingersForGeometry(geometry);
    const int expected = geometry == Geometry::JIS ? -5 : 5;
    QCOMPARE(int(F[10]), expected);
    QCOMPARE(int(F[50]), expected);
    for (int k = 0; k < keyCodeCount; ++k)
        if (k != 10 && k != 50)
            QCOMPARE(F[k], fingerTable[k]);
}

void TestKeyboardGeometry::visualFrames_data()
{
    QTest::addColumn<Geometry>("geometry");
    QTest::addColumn<int>("button");
    QTest::addColumn<QRectF>("frame");  // a null rectangle: hidden
    struct Row {
        int button;
        const char *name;
        QRectF iso, ansi, jis;
    };
    const QRectF hidden;
    const QList<Row> rows = {
        {10, "ISO key left of 1", {12, 197, 42, 44}, hidden, {560, 197, 42, 44}},
        {18, "1", {55, 197, 42, 44}, {55, 197, 42, 44}, {12, 197, 74, 44}},
        {19, "2", {98, 197, 42, 44}, {98, 197, 42, 44}, {87, 197, 42, 44}},
        {20, "3", {141, 197, 42, 44}, {141, 197, 42, 44}, {130, 197, 42, 44}},
        {21, "4", {184, 197, 42, 44}, {184, 197, 42, 44}, {173, 197, 42, 44}},
        {23, "5", {227, 197, 42, 44}, {227, 197, 42, 44}, {216, 197, 42, 44}},
        {22, "6", {270, 197, 42, 44}, {270, 197, 42, 44}, {259, 197, 42, 44}},
        {26, "7", {313, 197, 42, 44}, {313, 197, 42, 44}, {302, 197, 42, 44}},
        {28, "8", {356, 197, 42, 44}, {356, 197, 42, 44}, {345, 197, 42, 44}},
        {25, "9", {399, 197, 42, 44}, {399, 197, 42, 44}, {388, 197, 42, 44}},
        {29, "0", {442, 197, 42, 44}, {442, 197, 42, 44}, {431, 197, 42, 44}},
        {27, "minus", {485, 197, 42, 44}, {485, 197, 42, 44}, {474, 197, 42, 44}},
        {24, "equals", {528, 197, 42, 44}, {528, 197, 42, 44}, {517, 197, 42, 44}},
        {42, "backslash", {560, 107, 42, 44}, {593, 152, 63, 44}, {560, 107, 42, 44}},
        {50, "grave accent", {66, 62, 42, 44}, {12, 197, 42, 44}, {539, 62, 42, 44}},
        {51, "left Shift", {12, 62, 53, 44}, {12, 62, 96, 44}, {12, 62, 96, 44}},
        {52, "right Shift", {539, 62, 117, 44}, {539, 62, 117, 44}, {582, 62, 74, 44}},
        {53, "space bar", {195, 17, 278, 44}, {195, 17, 278, 44}, {259, 17, 166, 44}},
        {54, "Return", {603, 107, 53, 89}, {560, 107, 96, 44}, {603, 107, 53, 89}},
        {57, "left Control", {12, 17, 64, 44}, {12, 17, 64, 44}, {12, 17, 81, 44}},
        {58, "left Option", {77, 17, 52, 44}, {77, 17, 52, 44}, {94, 17, 54, 44}},
        {59, "left Command", {130, 17, 64, 44}, {130, 17, 64, 44}, {149, 17, 54, 44}},
        {60, "right Command", {474, 17, 64, 44}, {474, 17, 64, 44}, {481, 17, 54, 44}},
        {61, "right Option", {539, 17, 52, 44}, {539, 17, 52, 44}, {536, 17, 54, 44}},
        {62, "right Control", {592, 17, 64, 44}, {592, 17, 64, 44}, {591, 17, 65, 44}},
        {63, "Delete", {571, 197, 85, 44}, {571, 197, 85, 44}, {603, 197, 53, 44}},
        {64, "Return upper piece", {593, 152, 11, 44}, hidden, {593, 152, 11, 44}},
        {65, "Return joining piece", {594, 153, 11, 42}, hidden, {594, 153, 11, 42}},
        {66, "Eisu", hidden, hidden, {204, 17, 54, 44}},
        {67, "Kana", hidden, hidden, {426, 17, 54, 44}},
        // the same in every geometry
        {0, "A", {87, 107, 42, 44}, {87, 107, 42, 44}, {87, 107, 42, 44}},
        {39, "apostrophe", {517, 107, 42, 44}, {517, 107, 42, 44}, {517, 107, 42, 44}},
        {44, "slash", {496, 62, 42, 44}, {496, 62, 42, 44}, {496, 62, 42, 44}},
        {55, "Tab", {12, 152, 64, 44}, {12, 152, 64, 44}, {12, 152, 64, 44}},
        {56, "Caps Lock", {12, 107, 74, 44}, {12, 107, 74, 44}, {12, 107, 74, 44}},
        {68, "left thumb mark", {260, 18, 42, 42}, {260, 18, 42, 42}, {260, 18, 42, 42}},
        {69, "right thumb mark", {302, 18, 42, 42}, {302, 18, 42, 42}, {302, 18, 42, 42}},
        {70, "overlay", {12, 17, 644, 224}, {12, 17, 644, 224}, {12, 17, 644, 224}},
        {36, "Return key code", hidden, hidden, hidden},
        {48, "Tab key code", hidden, hidden, hidden},
        {49, "Space key code", hidden, hidden, hidden},
    };
    for (const Row &row : rows) {
        QTest::addRow("ISO %d %s", row.button, row.name) << Geometry::ISO << row.button << row.iso;
        QTest::addRow("ANSI %d %s", row.button, row.name) << Geometry::ANSI << row.button << row.ansi;
        QTest::addRow("JIS %d %s", row.button, row.name) << Geometry::JIS << row.button << row.jis;
    }
}

void TestKeyboardGeometry::visualFrames()
{
    QFETCH(Geometry, geometry);
    QFETCH(int, button);
    QFETCH(QRectF, frame);
    const VisualButton b = visualKeyboard(geometry)[button];
    QCOMPARE(b.hidden, frame.isNull());
    if (!frame.isNull())
        QCOMPARE(b.frame, frame);
}

void TestKeyboardGeometry::visualHiddenButtons_data()
{
    QTest::addColumn<Geometry>("geometry");
    QTest::addColumn<QList<int>>("hidden");
    QTest::newRow("ISO") << Geometry::ISO << QList<int>{36, 48, 49, 66, 67};
    QTest::newRow("ANSI") << Geometry::ANSI << QList<int>{10, 36, 48, 49, 64, 65, 66, 67};
    QTest::newRow("JIS") << Geometry::JIS << QList<int>{36, 48, 49};
}

void TestKeyboardGeometry::visualHiddenButtons()
{
    QFETCH(Geometry, geometry);
    QFETCH(QList<int>, hidden);
    const auto keyboard = visualKeyboard(geometry);
    QList<int> actual;
    for (int i = 0; i < buttonCount; ++i)
        if (keyboard[i].hidden)
            actual << i;
    QCOMPARE(actual, hidden);
    QVERIFY(keyboard[alwaysHiddenButton].hidden);
}

void TestKeyboardGeometry::rowsHaveOnePixelGapsFromEdgeToEdge()
{
    QFETCH(Geometry, geometry);
    const auto keyboard = visualKeyboard(geometry);
    for (int rowBottom : rowBottoms) {
        const auto row = rowOf(keyboard, rowBottom);
        QVERIFY(row.size() >= 7);  // the bottom row has the fewest
        QCOMPARE(row.front().second.left(), 12.0);
        QCOMPARE(row.back().second.right(), 656.0);
        for (qsizetype n = 1; n < row.size(); ++n) {
            const auto &[left, leftFrame] = row[n - 1];
            const auto &[right, rightFrame] = row[n];
            // The upper Return piece reaches one pixel into Return's upper row.
            const qreal expectedGap = (left == ReturnUpperPiece && right == ReturnKey) ? -1 : 1;
            QVERIFY2(rightFrame.left() - leftFrame.right() == expectedGap,
                     qPrintable(QString("row %1: %2 then %3").arg(rowBottom).arg(left).arg(right)));
        }
    }
}

void TestKeyboardGeometry::visibleButtonsDoNotOverlap()
{
    QFETCH(Geometry, geometry);
    const auto keyboard = visualKeyboard(geometry);
    for (int a = 0; a < KeyboardOverlay; ++a)
        for (int b = a + 1; b < KeyboardOverlay; ++b)
            if (!keyboard[a].hidden && !keyboard[b].hidden && !mayOverlap(a, b))
                QVERIFY2(!overlap(keyboard[a].frame, keyboard[b].frame),
                         qPrintable(QString("%1 and %2").arg(a).arg(b)));
    // The thumb marks lie on the space bar; the overlay covers everything.
    const QRectF overlay = keyboard[KeyboardOverlay].frame;
    for (int i = 0; i < KeyboardOverlay; ++i)
        if (!keyboard[i].hidden)
            QVERIFY(overlay.contains(keyboard[i].frame));
    QVERIFY(keyboard[SpaceBar].frame.contains(keyboard[LeftThumbMark].frame));
    QVERIFY(keyboard[SpaceBar].frame.contains(keyboard[RightThumbMark].frame));
}

void TestKeyboardGeometry::fingerZonesAlternateAlongEachRow()
{
    QFETCH(Geometry, geometry);
    const auto keyboard = visualKeyboard(geometry);
    for (int rowBottom : rowBottoms) {
        QList<int> keys;
        for (const auto &[i, frame] : rowOf(keyboard, rowBottom))
            if (i < keyCodeCount)
                keys << i;
        for (qsizetype n = 1; n < keys.size(); ++n) {
            const VisualButton &a = keyboard[keys[n - 1]], &b = keyboard[keys[n]];
            QVERIFY2((a.finger > 0 && b.finger > 0) || (a.finger < 0 && b.finger < 0) || (a.finger == 2 && b.finger == -2),
                     qPrintable(QString("hands mixed: %1, %2").arg(keys[n - 1]).arg(keys[n])));
            if (a.finger == 2 && b.finger == -2)
                QVERIFY(a.pushed && b.pushed);
            else
                QVERIFY2((a.finger != b.finger) == (a.pushed != b.pushed),
                         qPrintable(QString("zones: %1, %2").arg(keys[n - 1]).arg(keys[n])));
        }
    }
}

void TestKeyboardGeometry::restingLabelsAreTheFingerDigitsOfTheHomeKeys()
{
    QFETCH(Geometry, geometry);
    const auto keyboard = visualKeyboard(geometry);
    std::set<int> labelled;
    for (int f : {2, 3, 4, 5, -2, -3, -4, -5}) {
        const VisualButton &b = keyboard[homeKeyOf(f)];
        QCOMPARE(b.title, QString::number(std::abs(f)));
        QCOMPARE(b.titleSize, smallTitleSize);
        labelled.insert(homeKeyOf(f));
    }
    for (int thumb : {LeftThumbMark, RightThumbMark}) {
        QCOMPARE(keyboard[thumb].title, QStringLiteral("1"));
        QCOMPARE(keyboard[thumb].titleSize, smallTitleSize);
        labelled.insert(thumb);
    }
    for (int i = 0; i < buttonCount; ++i)
        if (!labelled.count(i)) {
            QVERIFY2(keyboard[i].title.isEmpty(), qPrintable(QString::number(i)));
            QCOMPARE(keyboard[i].titleSize, largeTitleSize);
        }
    QCOMPARE(int(restingLabels.size()), int(labelled.size()));
}

void TestKeyboardGeometry::ownButtonSettings()
{
    for (const auto &[name, geometry] : allGeometries) {
        const auto keyboard = visualKeyboard(geometry);
        for (int i = 0; i < buttonCount; ++i) {
            QCOMPARE(keyboard[i].pushed, on[i] || i == ReturnJoiningPiece);
            QCOMPARE(keyboard[i].bordered, i != ReturnJoiningPiece && i != LeftThumbMark && i != RightThumbMark);
            QCOMPARE(keyboard[i].transparent, i == KeyboardOverlay);
            QCOMPARE(keyboard[i].action, i == KeyboardOverlay ? ButtonAction::KeyboardClicked : ButtonAction::None);
        }
    }
}

void TestKeyboardGeometry::separationLineDividesTheHands()
{
    QFETCH(Geometry, geometry);
    const auto keyboard = visualKeyboard(geometry);
    const auto bars = separationLine(geometry);
    // vertical bars 0, 2, 4, 6 stand in the number, Q, home and Shift rows
    const std::array<std::pair<int, int>, 4> verticalBars = {{{0, 197}, {2, 152}, {4, 107}, {6, 62}}};
    for (const auto &[bar, rowBottom] : verticalBars) {
        const qreal middle = bars[bar].center().x();
        QCOMPARE(bars[bar].width(), 3.0);
        QCOMPARE(bars[bar].height(), 48.0);
        QCOMPARE(bars[bar].y(), rowBottom - 2.0);  // 2 below to 2 above the keys
        for (int k = 0; k < keyCodeCount; ++k) {
            const VisualButton &key = keyboard[k];
            if (key.hidden || key.frame.y() != rowBottom)
                continue;
            if (key.finger > 0)
                QVERIFY2(key.frame.right() < middle, qPrintable(QString("left-hand key %1").arg(k)));
            else
                QVERIFY2(key.frame.left() > middle, qPrintable(QString("right-hand key %1").arg(k)));
        }
    }
    // bar 8 crosses the space bar where the thumb marks meet
    QVERIFY(bars[8].left() < keyboard[LeftThumbMark].frame.right());
    QVERIFY(bars[8].right() > keyboard[RightThumbMark].frame.left());
    // the horizontal bars join their vertical neighbours into one line: each
    // lies at the top of the lower bar and the bottom of the upper one
    struct Joint {
        int bar, left, right, upper, lower;
    };
    const std::array<Joint, 4> joints = {{{1, 2, 0, 0, 2}, {3, 2, 4, 2, 4}, {5, 4, 6, 4, 6}, {7, 8, 6, 6, 8}}};
    for (const Joint &j : joints) {
        QCOMPARE(bars[j.bar].height(), 3.0);
        QCOMPARE(bars[j.bar].left(), bars[j.left].left());
        QCOMPARE(bars[j.bar].right(), bars[j.right].right());
        QCOMPARE(bars[j.bar].y(), bars[j.upper].y());
        QCOMPARE(bars[j.bar].y() + 3, bars[j.lower].y() + 48);
    }
    if (geometry != Geometry::JIS)
        for (int r = 0; r < 9; ++r)
            QCOMPARE(bars[r], QRectF(XR[r], YR[r], WR[r], HR[r]));
}

void TestKeyboardGeometry::capsLockFrameAndBumps()
{
    QFETCH(Geometry, geometry);
    const auto keyboard = visualKeyboard(geometry);
    QRectF outline;
    for (const QRectF &bar : capsLockFrame()) {
        QCOMPARE(std::min(bar.width(), bar.height()), 3.0);
        outline = outline.united(bar);
    }
    QCOMPARE(outline, keyboard[CapsLock].frame.adjusted(-2, -2, 2, 2));

    const auto bumps = homeKeyBumps();
    const std::array<int, 2> bumpKeys = {homeKeyOf(2), homeKeyOf(-2)};  // F and J
    for (int n = 0; n < 2; ++n) {
        const QRectF &key = keyboard[bumpKeys[n]].frame;
        QCOMPARE(bumps[n].center().x(), key.center().x());
        QCOMPARE(bumps[n].y(), key.y() + 7);
    }
    QCOMPARE(drawerColourField(), QRectF(-20, -20, 725, 315));
}

void TestKeyboardGeometry::widgetRectFlipsTheVerticalAxis()
{
    QCOMPARE(widgetRect(QRectF(12, 17, 644, 224)), QRectF(12, 34, 644, 224));
    QCOMPARE(widgetRect(QRectF(12, 197, 42, 44)), QRectF(12, 34, 42, 44));
    QCOMPARE(widgetRect(QRectF(0, 0, 685, 275)), QRectF(0, 0, 685, 275));
    // the upper half of a key lies above its lower half on screen
    QVERIFY(widgetRect(QRectF(87, 129, 42, 22)).top() < widgetRect(QRectF(87, 107, 42, 22)).top());
}

void TestKeyboardGeometry::customisationFrames_data()
{
    QTest::addColumn<Geometry>("geometry");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRectF>("frame");
    const auto add = [](Geometry g, const char *name, int index, QRectF frame) {
        QTest::addRow("%s %d", name, index) << g << index << frame;
    };
    // ISO
    add(Geometry::ISO, "ISO", 0, {87, 107, 42, 22});
    add(Geometry::ISO, "ISO", 70, {87, 129, 42, 22});
    add(Geometry::ISO, "ISO", 10, {12, 197, 42, 22});
    add(Geometry::ISO, "ISO", 80, {12, 219, 42, 22});
    add(Geometry::ISO, "ISO", 50, {66, 62, 42, 22});
    add(Geometry::ISO, "ISO", 120, {66, 84, 42, 22});
    add(Geometry::ISO, "ISO", 54, {603, 107, 53, 89});
    add(Geometry::ISO, "ISO", 64, {593, 152, 11, 44});
    add(Geometry::ISO, "ISO", 65, {594, 153, 11, 42});
    add(Geometry::ISO, "ISO", 51, {12, 62, 53, 44});
    add(Geometry::ISO, "ISO", 63, {571, 197, 85, 44});
    // ANSI
    add(Geometry::ANSI, "ANSI", 50, {12, 197, 42, 22});
    add(Geometry::ANSI, "ANSI", 120, {12, 219, 42, 22});
    add(Geometry::ANSI, "ANSI", 51, {12, 62, 96, 44});
    add(Geometry::ANSI, "ANSI", 54, {560, 107, 96, 44});
    add(Geometry::ANSI, "ANSI", 42, {593, 152, 63, 22});
    add(Geometry::ANSI, "ANSI", 112, {593, 174, 63, 22});
    add(Geometry::ANSI, "ANSI", 18, {55, 197, 42, 22});
    // JIS
    add(Geometry::JIS, "JIS", 51, {12, 62, 96, 44});
    add(Geometry::JIS, "JIS", 18, {12, 197, 74, 22});
    add(Geometry::JIS, "JIS", 88, {12, 219, 74, 22});
    add(Geometry::JIS, "JIS", 19, {87, 197, 42, 22});
    add(Geometry::JIS, "JIS", 89, {87, 219, 42, 22});
    add(Geometry::JIS, "JIS", 23, {216, 197, 42, 22});
    add(Geometry::JIS, "JIS", 93, {216, 219, 42, 22});
    add(Geometry::JIS, "JIS", 22, {259, 197, 42, 22});
    add(Geometry::JIS, "JIS", 92, {259, 219, 42, 22});
    add(Geometry::JIS, "JIS", 24, {517, 197, 42, 22});
    add(Geometry::JIS, "JIS", 94, {517, 219, 42, 22});
    add(Geometry::JIS, "JIS", 63, {603, 197, 53, 44});
    add(Geometry::JIS, "JIS", 52, {582, 62, 74, 44});
    add(Geometry::JIS, "JIS", 10, {560, 197, 42, 22});
    add(Geometry::JIS, "JIS", 80, {560, 219, 42, 22});
    add(Geometry::JIS, "JIS", 50, {539, 62, 42, 22});
    add(Geometry::JIS, "JIS", 120, {539, 84, 42, 22});
    add(Geometry::JIS, "JIS", 53, {259, 17, 166, 44});
    add(Geometry::JIS, "JIS", 66, {204, 17, 54, 44});
    add(Geometry::JIS, "JIS", 59, {149, 17, 54, 44});
    add(Geometry::JIS, "JIS", 58, {94, 17, 54, 44});
    add(Geometry::JIS, "JIS", 57, {12, 17, 81, 44});
    add(Geometry::JIS, "JIS", 62, {591, 17, 65, 44});
    add(Geometry::JIS, "JIS", 67, {426, 17, 54, 44});
    add(Geometry::JIS, "JIS", 60, {481, 17, 54, 44});
    add(Geometry::JIS, "JIS", 61, {536, 17, 54, 44});
    add(Geometry::JIS, "JIS", 54, {603, 107, 53, 89});
    add(Geometry::JIS, "JIS", 64, {593, 152, 11, 44});
    add(Geometry::JIS, "JIS", 42, {560, 107, 42, 22});
}

void TestKeyboardGeometry::customisationFrames()
{
    QFETCH(Geometry, geometry);
    QFETCH(int, index);
    QFETCH(QRectF, frame);
    const CustomisationButton b = customisationKeyboard(geometry)[index];
    QVERIFY(!b.hidden);
    QCOMPARE(b.frame, frame);
}

void TestKeyboardGeometry::customisationHiddenButtons_data()
{
    QTest::addColumn<Geometry>("geometry");
    QTest::addColumn<QList<int>>("hidden");
    QTest::newRow("ISO") << Geometry::ISO << QList<int>{36, 48, 49, 66, 67, 68, 69, 106, 118, 119};
    QTest::newRow("ANSI") << Geometry::ANSI << QList<int>{10, 36, 48, 49, 64, 65, 66, 67, 68, 69, 80, 106, 118, 119};
    QTest::newRow("JIS") << Geometry::JIS << QList<int>{36, 48, 49, 68, 69, 106, 118, 119};
}

void TestKeyboardGeometry::customisationHiddenButtons()
{
    QFETCH(Geometry, geometry);
    QFETCH(QList<int>, hidden);
    const auto keyboard = customisationKeyboard(geometry);
    QList<int> actual;
    for (int i = 0; i < customisationButtonCount; ++i)
        if (keyboard[i].hidden)
            actual << i;
    QCOMPARE(actual, hidden);
}

void TestKeyboardGeometry::customisationHalvesSplitTheVisualKeys()
{
    QFETCH(Geometry, geometry);
    const auto visual = visualKeyboard(geometry);
    const auto custom = customisationKeyboard(geometry);
    for (int k = 0; k < keyCodeCount; ++k) {
        const QRectF key = visual[k].frame;
        QCOMPARE(custom[k].frame, QRectF(key.x(), key.y(), key.width(), 22));
        QCOMPARE(custom[upperHalfOf(k)].frame, QRectF(key.x(), key.y() + 22, key.width(), 22));
        QCOMPARE(custom[k].hidden, visual[k].hidden);
        QCOMPARE(custom[upperHalfOf(k)].hidden, visual[k].hidden);
    }
    for (int i = LeftShift; i <= Kana; ++i) {
        QCOMPARE(custom[i].frame, visual[i].frame);
        QCOMPARE(custom[i].hidden, visual[i].hidden);
    }
}

void TestKeyboardGeometry::customisationStatesTooltipsAndActions()
{
    QFETCH(Geometry, geometry);
    const auto keyboard = customisationKeyboard(geometry);
    for (int i = 0; i < customisationButtonCount; ++i) {
        const CustomisationButton &b = keyboard[i];
        const bool ownKey = i >= LeftShift && i <= Kana;
        const QString name = QString::number(i);
        QCOMPARE(b.clickTitle, name);
        QVERIFY2(b.displayEnabled == (ownKey && i != ReturnJoiningPiece), qPrintable(name));
        QCOMPARE(b.tooltip, QString::fromLatin1(ownKey ? notSelectableKeyTooltip : selectableKeyTooltip));
        QCOMPARE(b.clickAction, ownKey ? ButtonAction::ThisKeyIsNotSelectable : ButtonAction::None);
        QCOMPARE(b.pushed, isUpperHalf(i) ? on[keyCodeOfHalf(i)] : (on[i] || i == ReturnJoiningPiece));
        QCOMPARE(b.bordered, i != ReturnJoiningPiece);
        QCOMPARE(isKeyHalf(i), i < keyCodeCount || i >= shiftedOffset);
    }
}

void TestKeyboardGeometry::customisationButtonsDoNotOverlap()
{
    QFETCH(Geometry, geometry);
    const auto keyboard = customisationKeyboard(geometry);
    for (int a = 0; a < customisationButtonCount; ++a)
        for (int b = a + 1; b < customisationButtonCount; ++b)
            if (!keyboard[a].hidden && !keyboard[b].hidden && !mayOverlap(a, b))
                QVERIFY2(!overlap(keyboard[a].frame, keyboard[b].frame),
                         qPrintable(QString("%1 and %2").arg(a).arg(b)));
}

KLAVOLO_TEST_APPLESS_MAIN(TestKeyboardGeometry)
} // namespace tst_keyboardgeometry
#include "tst_keyboardgeometry.moc"

// The run-log line and what precedes it in the session log: the prefix, the
// content headings (level, OFF, empty selection, pasted and file texts), the
// column header once per run, the level note, the spacer, the fonts, the
// keys text, the break of a wide line on a grapheme boundary; and the trace
// that typed lines leave in the controller's session log.

#include <QtTest>
#include "app/lessons/Lessons.h"
#include "app/typing/LineStart.h"

#include "engine/RunLogLine.h"
#include "keyboard/LayoutMap.h"

#include "tests/support/ControllerFixture.h"
#include "app/typing/TypingSession.h"
#include "app/record/SessionRecord.h"
#include "tests/support/TypingLines.h"

#include "engine/TypingEngine.h"
#include "exercises/LevelModel.h"
#include "widgets/KeyButton.h"
#include "widgets/Controls.h"
#include "widgets/StyledTextPainter.h"

#include <QComboBox>
#include <QTextBoundaryFinder>

#include "tests/support/TestMain.h"

namespace tst_runlogline {

namespace {

constexpr char16_t combiningAcute = 0x0301;
constexpr char16_t saraAm = 0x0E33;

// The fixture layout: A "a"/"A", S "s"/"S", D "d", J "j", key 33 a combining
// acute, key 39 SARA AM, Option+A "æ"; key 10 "\" and key 50 "`" with Shift
// "|" and "~"; the JIS yen key 93 "¥" / "_" and underscore key 94 "_" / "ろ".
KeyTranslate fixtureTranslate()
{
    return [](int key, unsigned state, uint32_t) -> KeyTranslation {
        const bool shift = state & ModifierState::shift, option = state & ModifierState::option;
        if (option)
            return key == 0 && !shift ? KeyTranslation{QStringLiteral("æ")} : KeyTranslation{};
        switch (key) {
        case 0: return {shift ? QStringLiteral("A") : QStringLiteral("a")};
        case 1: return {shift ? QStringLiteral("S") : QStringLiteral("s")};
        case 2: return {shift ? QString() : QStringLiteral("d")};
        case 38: return {QStringLiteral("j")};
        case 33: return {QString(QChar(combiningAcute))};
        case 39: return {QString(QChar(saraAm))};
        case 49: return {QStringLiteral(" ")};
        case 10: return {shift ? QStringLiteral("|") : QStringLiteral("\\")};
        case 50: return {shift ? QStringLiteral("~") : QStringLiteral("`")};
        case 93: return {shift ? QStringLiteral("_") : QStringLiteral("¥")};
        case 94: return {shift ? QStringLiteral("ろ") : QStringLiteral("_")};
        default: return {};
        }
    };
}

// Every UTF-16 unit 10 wide, marks 0; fonts play no part.
double fixtureWidth(const QString &text, const FontValue &)
{
    double w = 0;
    for (QChar c : text)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            w += 10;
    return w;
}

const FontValue courier{QStringLiteral("Courier"), 17};
const FontValue lucida{QStringLiteral("Lucida Grande"), 17};
const FontValue monaco{QStringLiteral("Monaco"), 17};
const QColor red(255, 0, 0), grey(128, 128, 128), white(255, 255, 255);

// A typed line: "a" right (grey), "s" wrong (white on grey).
StyledText typedLine(const QString &text)
{
    StyledText s;
    for (int k = 0; k < text.size(); ++k)
        s.append(text.mid(k, 1), TextStyle{FontValue{QStringLiteral("DejaVu Sans"), 50}, k % 2 ? white : QColor(),
                                           k % 2 ? red : grey, false});
    return s;
}

StyledText columnHeader()
{
    StyledText h;
    h.append(QStringLiteral("NN  Speed   Training Content\n"), TextStyle{courier, {}, {}, false});
    return h;
}

// A level title as the level pop-up keeps it: " 05:" grey, two blanks, then
// the captions with hidden separators.
StyledText levelTitle(int level)
{
    StyledText t;
    t.append(QStringLiteral(" %1:").arg(level, 2, 10, QLatin1Char('0')), TextStyle{{}, white, grey, false});
    t.append(QStringLiteral("  "), TextStyle());
    const TextStyle hidden{FontValue{QStringLiteral("Lucida Grande"), 1}, QColor(0, 0, 0, 0), {}, false};
    const TextStyle bold{FontValue{QStringLiteral("Lucida Grande Bold"), 12}, {}, {}, false};
    t.append(QStringLiteral("l"), hidden);
    t.append(QStringLiteral("g"), bold);
    t.append(QStringLiteral("l"), hidden);
    t.append(QStringLiteral(" "), bold);
    t.append(QStringLiteral("h"), bold);
    t.append(QStringLiteral("l"), hidden);
    t.append(QStringLiteral(" "), bold);
    return t;
}

RunLogLine::Input input(const LayoutMap &map)
{
    RunLogLine::Input in;
    in.string = typedLine(QStringLiteral("asd ja"));
    in.stringNum = 1;
    in.speed = 123;
    in.content.theLevel = 4;
    in.content.levelInc = 0;
    in.content.select = {49, 0, 0x201, 38};
    in.content.keyZeroSelected = true;
    in.content.levelTitle = levelTitle(4);
    in.keys.translate = fixtureTranslate();
    in.keys.keyboardType = KeyboardType::iso;
    in.keys.map = &map;
    in.contentHeader = columnHeader();
    in.width = fixtureWidth;
    return in;
}

LayoutMap fixtureMap(uint32_t type)
{
    LayoutMap map;
    map.rebuild(fixtureTranslate(), type);
    return map;
}

// Which font each character of `text` has, as one letter: C Courier, L Lucida
// Grande, M Monaco, H Chalkboard, . none, m Monaco 1, ? any other.
QString fontLetters(const StyledText &text)
{
    QString out;
    for (int k = 0; k < text.length(); ++k) {
        const FontValue f = text.styleAt(k).font;
        if (!f.isValid())
            out += u'.';
        else if (f == courier)
            out += u'C';
        else if (f == lucida)
            out += u'L';
        else if (f == monaco)
            out += u'M';
        else if (f == FontValue{QStringLiteral("Chalkboard"), 17})
            out += u'H';
        else if (f == FontValue{QStringLiteral("Monaco"), 1})
            out += u'm';
        else
            out += u'?';
    }
    return out;
}

bool splitsAGrapheme(const QString &text, int at)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(at);
    return !graphemes.isAtBoundary();
}

}

} // namespace tst_runlogline
Q_DECLARE_METATYPE(RunLogLine::Content)
namespace tst_runlogline {

class TestRunLogLine : public QObject {
    Q_OBJECT
private slots:
    void prefixes_data();
    void prefixes();
    void entries_data();
    void entries();
    void rightToLeftFirstHeadingLeavesOutTheColumnHeader();
    void fonts_data();
    void fonts();
    void levelNoteKeepsTheTitleStyles();
    void keysText_data();
    void keysText();
    void rows_data();
    void rows();
    void breakFallsOnAGraphemeBoundary_data();
    void breakFallsOnAGraphemeBoundary();
    void lostCharacterLine();
    void appendingKeepsEveryStyle();
    void typedLinesLeaveTheirTrace();
    void reportOffLeavesNoTrace();
};

// ---- the prefix -------------------------------------------------------------------------

void TestRunLogLine::prefixes_data()
{
    QTest::addColumn<int>("stringNum");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("line 7 at 123") << 7 << 123 << "007 123/ 24 ";
    QTest::newRow("speed 999") << 12 << 999 << "012 999/199 ";
    QTest::newRow("speed 0") << 1 << 0 << "001   0/  0 ";
    QTest::newRow("speed 4: 0 words") << 999 << 4 << "999   4/  0 ";
    QTest::newRow("line 1000") << 1000 << 60 << "1000  60/ 12 ";
}

void TestRunLogLine::prefixes()
{
    QFETCH(int, stringNum);
    QFETCH(int, speed);
    QFETCH(QString, prefix);
    QCOMPARE(RunLogLine::prefix(stringNum, speed), prefix);
    // Only the first 12 characters take the prefix font, also of a longer prefix.
    const StyledText l = RunLogLine::line(typedLine("as"), stringNum, speed, lucida);
    QCOMPARE(l.text, prefix + "as");
    QCOMPARE(fontLetters(l), QString(12, u'C') + QString(prefix.size() - 12 + 2, u'L'));
}

// ---- what is appended ----------------------------------------------------------------

void TestRunLogLine::entries_data()
{
    QTest::addColumn<RunLogLine::Content>("content");
    QTest::addColumn<bool>("contentIsHeaded");
    QTest::addColumn<bool>("isHeaded");
    QTest::addColumn<QString>("before");   // what comes before the run-log line

    const LayoutMap map = fixtureMap(KeyboardType::iso);
    const RunLogLine::Content level = input(map).content;
    const QString column = "NN  Speed   Training Content\n";
    QTest::newRow("first level line") << level << false << false
                                      << "\nLevel: 04\nSelected keys: a S j\n" + column;
    RunLogLine::Content chosen = level;
    chosen.theLevel = 7;
    QTest::newRow("level chosen by the user") << chosen << false << true << "\nLevel: 07\nSelected keys: a S j\n";
    RunLogLine::Content promoted = level;
    promoted.theLevel = 5;
    promoted.levelTitle = levelTitle(5);
    QTest::newRow("after a promotion") << promoted << true << true << "Level: 05\nIntroduced keys: lgl hl \n";
    RunLogLine::Content same = level;
    same.levelInc = 3;
    QTest::newRow("same level") << same << true << true << " \n";
    RunLogLine::Content off = level;
    off.theLevel = 0;
    QTest::newRow("level OFF") << off << false << true << "\nLevel: OFF\nSelected keys: a S j\n";
    QTest::newRow("OFF, next line") << off << true << true << " \n";
    RunLogLine::Content empty = level;
    empty.select = {49, 0};
    empty.keyZeroSelected = false;
    QTest::newRow("empty selection")
        << empty << false << true << "\nLevel: 04\nSelected keys: ............ no characters selected \n";
    RunLogLine::Content keyZero = empty;
    keyZero.keyZeroSelected = true;
    QTest::newRow("key 0 selected") << keyZero << false << true << "\nLevel: 04\nSelected keys: a\n";
    RunLogLine::Content pasted = level;
    pasted.theLevel = 0;
    pasted.drop = true;
    pasted.isWeb = true;
    pasted.fileName = "/home/someone/old.rtf";
    QTest::newRow("pasted text") << pasted << false << false << "\nText imported from: Pasteboard\n" + column;
    RunLogLine::Content file = pasted;
    file.isWeb = false;
    QTest::newRow("file text") << file << false << true << "\nText imported from: /home/someone/old.rtf\n";
    RunLogLine::Content lastLine = file;
    lastLine.drop = false;
    lastLine.lastString = true;
    QTest::newRow("last line of a text") << lastLine << false << true
                                         << "\nText imported from: /home/someone/old.rtf\n";
    QTest::newRow("text, next line") << file << true << true << " \n";
}

void TestRunLogLine::entries()
{
    QFETCH(RunLogLine::Content, content);
    QFETCH(bool, contentIsHeaded);
    QFETCH(bool, isHeaded);
    QFETCH(QString, before);
    const LayoutMap map = fixtureMap(KeyboardType::iso);
    RunLogLine::Input in = input(map);
    in.content = content;
    RunLogLine::Headings headings{contentIsHeaded, isHeaded};
    const StyledText out = RunLogLine::entry(in, headings);
    QCOMPARE(out.text, before + "001 123/ 24 asd ja\n");
    QVERIFY(headings.contentIsHeaded);
    QVERIFY(headings.isHeaded);
    // The headings carry no styles; the column header keeps its own.
    const int headingEnd = int(before.indexOf("NN  Speed"));
    if (!contentIsHeaded) {
        for (int k = 0; k < (headingEnd < 0 ? before.size() : headingEnd); ++k)
            QCOMPARE(out.styleAt(k), TextStyle());
    }
    if (headingEnd >= 0)
        QCOMPARE(LineLayout::styledMid(out, headingEnd, 29).runs, columnHeader().runs);
}

void TestRunLogLine::rightToLeftFirstHeadingLeavesOutTheColumnHeader()
{
    const LayoutMap map = fixtureMap(KeyboardType::iso);
    RunLogLine::Input in = input(map);
    in.rightToLeft = true;
    RunLogLine::Headings headings;
    QVERIFY(!RunLogLine::entry(in, headings).text.contains("NN  Speed"));
    QVERIFY(headings.isHeaded && headings.contentIsHeaded);
    // The next heading of the run, left to right by then, has none either.
    in.rightToLeft = false;
    in.content.theLevel = 8;
    headings.contentIsHeaded = false;
    const StyledText next = RunLogLine::entry(in, headings);
    QVERIFY(next.text.startsWith("\nLevel: 08\n"));
    QVERIFY(!next.text.contains("NN  Speed"));
}

// ---- fonts -------------------------------------------------------------------------------

void TestRunLogLine::fonts_data()
{
    QTest::addColumn<bool>("textLine");
    QTest::addColumn<bool>("isProportional");
    QTest::addColumn<bool>("chalkboard");
    QTest::addColumn<QChar>("lineFont");
    QTest::newRow("text line") << true << true << true << QChar(u'L');
    QTest::newRow("text line, monospace setting") << true << false << false << QChar(u'L');
    QTest::newRow("level, proportional, no Chalkboard") << false << true << false << QChar(u'L');
    QTest::newRow("level, proportional, Chalkboard") << false << true << true << QChar(u'H');
    QTest::newRow("level, monospace") << false << false << true << QChar(u'M');
}

void TestRunLogLine::fonts()
{
    QFETCH(bool, textLine);
    QFETCH(bool, isProportional);
    QFETCH(bool, chalkboard);
    QFETCH(QChar, lineFont);
    const LayoutMap map = fixtureMap(KeyboardType::iso);
    RunLogLine::Input in = input(map);
    in.content.drop = textLine;
    in.content.levelInc = 2;
    in.isProportional = isProportional;
    in.chalkboardUsable = chalkboard;
    RunLogLine::Headings headings{true, true};
    const StyledText out = RunLogLine::entry(in, headings);
    // The spacer's blank in Monaco 1, the prefix in Courier, the line in its
    // font, the line breaks without attributes.
    QCOMPARE(out.text, QString(" \n001 123/ 24 asd ja\n"));
    QCOMPARE(fontLetters(out), "m." + QString(12, u'C') + QString(6, lineFont) + ".");
    QCOMPARE(out.styleAt(0).font, (FontValue{QStringLiteral("Monaco"), 1}));
    // The colours the line got while typed stay.
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(out.styleAt(14 + k).background, in.string.styleAt(k).background);
        QCOMPARE(out.styleAt(14 + k).foreground, in.string.styleAt(k).foreground);
    }
}

void TestRunLogLine::levelNoteKeepsTheTitleStyles()
{
    const StyledText title = levelTitle(12);
    const StyledText note = RunLogLine::levelNote(title);
    QCOMPARE(note.text, QString("Level: 12\nIntroduced keys: lgl hl \n"));
    const int at = int(note.text.indexOf("lgl hl"));
    QCOMPARE(LineLayout::styledMid(note, at, title.length() - 6).runs, LineLayout::styledMid(title, 6, 99).runs);
    QCOMPARE(note.styleAt(0), TextStyle());
    QCOMPARE(note.styleAt(note.length() - 1), TextStyle());
}

// ---- the keys text -----------------------------------------------------------------------

void TestRunLogLine::keysText_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<QList<int>>("select");
    QTest::addColumn<QString>("keys");
    const uint32_t iso = KeyboardType::iso, jis = KeyboardType::jis;
    QTest::newRow("planes") << iso << QList<int>{49, 0, 0x200, 0x800, 1, 0x201} << " a A æ s S";
    QTest::newRow("nothing typed: a blank") << iso << QList<int>{49, 0x202, 0xA00} << "    ";
    QTest::newRow("zero width and SARA AM: a blank") << iso << QList<int>{49, 0, 33, 39, 38} << " a     j";
    QTest::newRow("JIS yen and underscore keys")
        << jis << QList<int>{49, 10, 0x20A, 50, 0x232, 0} << " ¥ _ _ ろ a";
    QTest::newRow("ISO keys 10 and 50") << iso << QList<int>{49, 10, 0x20A, 50, 0x232} << " \\ | ` ~";
    QTest::newRow("Space only") << iso << QList<int>{49} << "";
}

void TestRunLogLine::keysText()
{
    QFETCH(uint32_t, type);
    QFETCH(QList<int>, select);
    QFETCH(QString, keys);
    const LayoutMap map = fixtureMap(type);
    RunLogLine::Content content;
    content.select = select;
    RunLogLine::Keys k{fixtureTranslate(), type, &map};
    QCOMPARE(RunLogLine::keysText(content, k, fixtureWidth), keys);
    // The program's own measure agrees on what has no width.
    QCOMPARE(RunLogLine::keysText(content, k, {}), keys);
}

// ---- the rows ----------------------------------------------------------------------------

void TestRunLogLine::rows_data()
{
    QTest::addColumn<double>("lineWidth");       // of the line after the prefix, which is 122 wide
    QTest::addColumn<double>("pageTextWidth");   // the printed page's
    QTest::addColumn<int>("rowCount");
    // A4 with the report margins leaves 451 points; the rows' text has 329 of them.
    QTest::newRow("A4: 450.9 wide, one row") << 328.9 << 451.0 << 1;
    QTest::newRow("A4: 451 wide, two rows") << 329.0 << 451.0 << 2;
    QTest::newRow("A4: 600 wide, two rows") << 478.0 << 451.0 << 2;
    QTest::newRow("A4: halves that just fit") << 657.0 << 451.0 << 2;
    QTest::newRow("A4: 822 wide, three rows") << 700.0 << 451.0 << 3;
    QTest::newRow("A4: 1500 wide, five rows") << 1378.0 << 451.0 << 5;
    QTest::newRow("Letter: 467.9 wide, one row") << 345.9 << 468.0 << 1;
    QTest::newRow("Letter: 468 wide, two rows") << 346.0 << 468.0 << 2;
}

void TestRunLogLine::rows()
{
    QFETCH(double, lineWidth);
    QFETCH(double, pageTextWidth);
    QFETCH(int, rowCount);
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    const StyledText l = RunLogLine::line(typedLine(text), 3, 200, lucida);
    // The prefix in Courier measures 122, the line in its font lineWidth.
    const LineLayout::TextWidth width = [lineWidth](const QString &t, const FontValue &font) {
        return font == courier ? 122 * t.size() / 12.0 : lineWidth * t.size() / 52.0;
    };
    const StyledText out = RunLogLine::rows(l, 12, width, pageTextWidth);
    const QStringList rows = out.text.split(u'\n');
    QCOMPARE(rows.size(), rowCount + 1);   // each row ends with a line break
    QCOMPARE(rows.last(), QString());
    if (rowCount == 1) {
        QCOMPARE(out.text, l.text + "\n");
        return;
    }
    // The line's text after the prefix in equal shares, every row after the
    // first indented by twelve blanks in Courier; each fits the page.
    const QList<int> breaks = RunLogLine::breakPositions(l.text, 12, rowCount);
    QCOMPARE(breaks.size(), rowCount - 1);
    if (rowCount == 2)
        QCOMPARE(breaks, QList<int>{(12 + 52 + 12) / 2});
    QString expected = l.text.left(breaks.first());
    for (int k = 0; k < breaks.size(); ++k)
        expected += "\n" + QString(12, u' ') + l.text.mid(breaks[k], (k + 1 < breaks.size() ? breaks[k + 1] : l.length()) - breaks[k]);
    QCOMPARE(out.text, expected + "\n");
    int at = 0;
    for (int r = 0; r < rowCount; ++r) {
        const StyledText row = LineLayout::styledMid(out, at, int(rows[r].size()));
        QVERIFY2(LineLayout::styledWidth(row, width) < pageTextWidth, qPrintable(rows[r]));
        if (r > 0) {
            for (int k = 0; k < 12; ++k)
                QCOMPARE(out.styleAt(at + k).font, courier);
            QCOMPARE(out.styleAt(at + 12), l.styleAt(breaks[r - 1]));
        }
        QCOMPARE(out.styleAt(at + int(rows[r].size())), TextStyle());   // the line break
        at += int(rows[r].size()) + 1;
    }
    QCOMPARE(out.styleAt(out.length() - 2), l.styleAt(l.length() - 1));
}

void TestRunLogLine::breakFallsOnAGraphemeBoundary_data()
{
    QTest::addColumn<QString>("text");
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");          // a surrogate pair
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"); // joined pair
    const QString eAcute = QStringLiteral("e") + QChar(combiningAcute) + QChar(0x0323);
    QTest::newRow("emoji") << face.repeated(60);
    QTest::newRow("emoji after an odd letter") << "x" + face.repeated(60);
    QTest::newRow("combining marks") << eAcute.repeated(70);
    QTest::newRow("marks after an odd letter") << "xy" + eAcute.repeated(70);
    QTest::newRow("joined emoji") << family.repeated(30);
    QTest::newRow("mixed") << (face + eAcute + "k" + family).repeated(20);
    QTest::newRow("one letter and its marks") << "a" + QString(300, QChar(combiningAcute)) + "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
}

void TestRunLogLine::breakFallsOnAGraphemeBoundary()
{
    QFETCH(QString, text);
    const StyledText l = RunLogLine::line(typedLine(text), 3, 200, lucida);
    const StyledText out = RunLogLine::rows(l, 12, fixtureWidth, 451);
    const QStringList rows = out.text.split(u'\n');
    QVERIFY(rows.size() > 2);   // broken
    // Nothing lost or doubled: the rows put together are the line.
    QString joined = rows[0];
    QList<int> breaks;
    for (qsizetype r = 1; r + 1 < rows.size(); ++r) {
        QVERIFY(rows[r].startsWith(QString(12, u' ')));
        breaks.append(int(joined.size()));
        joined += rows[r].mid(12);
    }
    QCOMPARE(joined, l.text);
    // The breaks of the line shared out among some number of rows (a break
    // that would leave a row empty is left out, so there may be fewer rows).
    int shares = 0;
    for (int n = 2; n <= l.length() && !shares; ++n)
        if (RunLogLine::breakPositions(l.text, 12, n) == breaks)
            shares = n;
    QVERIFY(shares >= int(rows.size()) - 1);
    for (int m : breaks) {
        QVERIFY(m > 12);   // never inside the prefix, and never a row of the prefix alone
        QVERIFY2(!splitsAGrapheme(l.text, m), qPrintable(QString::number(m)));
    }
    // Each share of the line breaks at the nearest boundary at or before it
    // (none lies between), unless that leaves a row without text.
    for (int k = 1; k < shares; ++k) {
        int boundary = 12 + (l.length() - 12) * k / shares;
        while (splitsAGrapheme(l.text, boundary))
            --boundary;
        if (boundary > 12 && boundary < l.length())
            QVERIFY2(breaks.contains(boundary), qPrintable(QString::number(boundary)));
    }
}

// ---- bad input ---------------------------------------------------------------------------

void TestRunLogLine::lostCharacterLine()
{
    const LayoutMap map = fixtureMap(KeyboardType::iso);
    RunLogLine::Input in = input(map);
    in.string.clear();
    in.string.append(QStringLiteral("#"), TextStyle{FontValue{QStringLiteral("DejaVu Sans"), 40}, white, red, false});
    in.speed = 0;
    in.stringNum = 4;
    RunLogLine::Headings headings{true, true};
    in.content.levelInc = 1;
    const StyledText out = RunLogLine::entry(in, headings);
    QCOMPARE(out.text, QString(" \n004   0/  0 #\n"));
    QCOMPARE(out.styleAt(14).background, red);
    QCOMPARE(out.styleAt(14).font, lucida);
}

void TestRunLogLine::appendingKeepsEveryStyle()
{
    // The session log grows a piece at a time without re-sorting what it
    // holds; the result is what putting the texts together gives.
    StyledText log;
    log.append(QStringLiteral("head\n"), TextStyle());
    log.appendImage(QImage(4, 4, QImage::Format_RGB32), QSizeF(4, 4));
    StyledText reference = log;
    const LayoutMap map = fixtureMap(KeyboardType::iso);
    RunLogLine::Input in = input(map);
    RunLogLine::Headings headings;
    for (int k = 0; k < 4; ++k) {
        in.stringNum = k + 1;
        StyledText piece = RunLogLine::entry(in, headings);
        if (k == 2)
            piece.appendImage(QImage(2, 2, QImage::Format_RGB32), QSizeF(2, 2));
        log.append(piece);
        reference = LineLayout::styledConcat(reference, piece);
        for (StyledText::Attachment a : piece.attachments) {
            a.position += reference.length() - piece.length();
            reference.attachments.append(a);
        }
    }
    QCOMPARE(log.text, reference.text);
    QCOMPARE(log.runs, reference.runs);
    QCOMPARE(log.attachments.size(), 2);
    QCOMPARE(log.attachments[1].position, reference.attachments[1].position);
    QVERIFY(log.attachmentAt(log.attachments[1].position));
}

// ---- through the controller --------------------------------------------------------------

namespace {

void press(Controller &c, int typed)
{
    c.typingSession().enterKeystroke(KeyPress::make(typed & 0xFF, uint32_t(typed) & ~0xFFu));
}

bool untilTyping()
{
    for (int t = 0; t < 400; ++t) {
        if (!programState().busy() && programState().lineBeingTyped())
            return true;
        TimerDriver::advance(0.5 / 60 * 1.0001);
    }
    return false;
}

void typeLine(Controller &c)
{
    const QList<int32_t> keys = c.typingLine().renderedLine().keys;
    for (int32_t code : keys) {
        TimerDriver::advance(0.2);
        press(c, std::abs(code));
    }
    press(c, 49);
    QVERIFY(untilTyping());
}

void startAtLevel(Controller &c, int level)
{
    c.settingsToArrange().level = level;
    PopUp::selectItemWithTag(widgets().levelMenu, level);
    const LevelModel::TrainingSet set = LevelModel::trainingSetFromLevel(c.settings().currentLevels[level]);
    c.lessons().takeTrainingSet(set);
    programState().chooseTypingPriority(0);
    widgets().metronomeStepper->setValue(0);
    c.lineStart().startNextLine();
    QVERIFY(untilTyping());
}

}

void TestRunLogLine::typedLinesLeaveTheirTrace()
{
    ControllerFixture f;
    Controller &c = *f.c;
    QVERIFY(c.settings().createReport);
    c.sessionRecord().startSessionLog();
    startAtLevel(c, 1);
    const int header = c.sessionRecord().report().length();
    // Five good lines promote level 1 to level 2 (factory rules); one more line there.
    for (int line = 0; line < 6; ++line)
        typeLine(c);
    QCOMPARE(c.settings().level, 2);
    QVERIFY(c.sessionRecord().contentIsHeaded() && c.sessionRecord().isHeaded());
    const QString log = c.sessionRecord().report().text.mid(header);
    const QStringList rows = log.split(u'\n');
    QCOMPARE(rows.value(0), QString());
    QCOMPARE(rows.value(1), QString("Level: 01"));
    QCOMPARE(rows.value(2), QString("Selected keys: f j"));
    QCOMPARE(rows.value(3), QString("NN  Speed   Training Content"));
    QVERIFY2(rows.value(4).startsWith("001 "), qPrintable(rows.value(4)));
    QCOMPARE(rows.value(5), QString(" "));
    QVERIFY(rows.value(6).startsWith("002 "));
    QVERIFY(rows.value(12).startsWith("005 "));
    // The promotion: the level note and the keys level 2 introduces, no heading.
    QCOMPARE(rows.value(13), QString("Level: 02"));
    QVERIFY2(rows.value(14).startsWith("Introduced keys: "), qPrintable(rows.value(14)));
    const int keys = header + int(log.indexOf("Introduced keys: ")) + 17;
    QCOMPARE(StyledTextPainter::visibleText(LineLayout::styledMid(c.sessionRecord().report(), keys, int(rows.value(14).size()) - 17)),
             QString("d k "));
    QVERIFY(rows.value(15).startsWith("006 "));
    QCOMPARE(log.count("Selected keys:"), 1);
    QCOMPARE(log.count("NN  Speed"), 1);
    // The prefix of a line shows its speed.
    const int speed = c.engine().counters().speed;
    QVERIFY(rows.value(15).startsWith(QString::asprintf("006 %3d/%3d ", speed, speed / 5)));

    // A level chosen by the user: a full heading, no second column header.
    PopUp::selectItemWithTag(widgets().levelMenu, 4);
    c.lessons().changeLevel(Lessons::Origin::Pick);
    QVERIFY(untilTyping());
    QVERIFY(!c.sessionRecord().contentIsHeaded());
    typeLine(c);
    const QString after = c.sessionRecord().report().text.mid(header + log.size());
    // (after the exercise summary that the change of level writes)
    const qsizetype heading = after.indexOf("\nLevel: 04\nSelected keys: ");
    QVERIFY2(heading >= 0, qPrintable(after));
    QVERIFY(after.indexOf("\n007 ") > heading);
    QVERIFY(!after.contains("NN  Speed"));
}

void TestRunLogLine::reportOffLeavesNoTrace()
{
    ControllerFixture f;
    Controller &c = *f.c;
    c.settingsToArrange().createReport = false;
    startAtLevel(c, 3);
    const StyledText before = c.sessionRecord().report();
    typeLine(c);
    typeLine(c);
    QCOMPARE(c.sessionRecord().report().text, before.text);
    QCOMPARE(c.engine().counters().stringNum, int16_t(2));
    QVERIFY(!c.sessionRecord().contentIsHeaded() && !c.sessionRecord().isHeaded());
}

KLAVOLO_TEST_MAIN(TestRunLogLine)
} // namespace tst_runlogline
#include "tst_runlogline.moc"

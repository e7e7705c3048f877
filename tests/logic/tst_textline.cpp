// Lines of an imported text with a fixed-width measurer: the cut at a word
// boundary, the blank rules, a character followed by a zero-width one, the
// end of the text, the room of `keys` for dead-key compositions, and the
// passes of a horizontally scrolling line with its right context.
#include <QtTest>

#include "exercises/LineRenderer.h"
#include "exercises/TextLine.h"
#include "tests/support/TextLayouts.h"
#include "tests/support/TestMain.h"

namespace tst_textline {

namespace {

const FontValue textFont{QStringLiteral("DejaVu Serif"), 40};
const QColor terminatorColour = QColor::fromRgbF(1, 1, 1, 1);

// Every UTF-16 unit `unit` wide, combining marks 0.
LineLayout::TextWidth fixedWidth(double unit)
{
    return [unit](const QString &text, const FontValue &) {
        double w = 0;
        for (QChar c : text)
            if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
                w += unit;
        return w;
    };
}

struct Built {
    RenderedLine line;
    TextSource::State state;
    TextLine::Result result;
    LevelModel::TrainingSet set;
};

struct Options {
    QString layout = QStringLiteral("us");
    int filePos = 0;
    bool scrolls = false;
    int factor = 1;
    double unit = 100;   // 6 characters to a line, 9 with scrolling at factor 1
};

Built build(const QString &text, const Options &o = {})
{
    static LayoutMap map;
    map = TextLayouts::mapOf(o.layout);
    LineRenderer::Setup rs;
    rs.map = &map;
    rs.translate = TextLayouts::translateOf(o.layout);
    rs.keyboardType = KeyboardType::iso;
    rs.drop = true;
    rs.theFont = textFont;
    rs.width = fixedWidth(o.unit);
    LineRenderer renderer(rs);

    Built b;
    b.state.fileContents = text;
    b.state.fileEnd = uint32_t(text.size());
    b.state.filePos = o.filePos;
    b.state.drop = true;
    b.state.doScrollingHorizontally = o.scrolls;
    b.state.fileName = QStringLiteral("text.rtf");
    TextMapping::Joker joker;
    TextLine::Setup setup;
    setup.map = &map;
    setup.theFactor = o.factor;
    setup.theFont = textFont;
    setup.theCyan = terminatorColour;
    setup.width = rs.width;
    b.result = TextLine::build(renderer, b.state, joker, b.set, setup);
    b.line = renderer.line();
    return b;
}

// The stretches of the keystrokes follow each other and cover the text.
bool rangesCoverText(const RenderedLine &line)
{
    int at = 0;
    for (int k = 0; k < line.keystrokeCount(); ++k) {
        if (line.ranges[k].start != at)
            return false;
        at += line.ranges[k].length;
    }
    return at == line.string.length() && line.ranges.size() == line.keys.size();
}

QString flags(const TextSource::State &s)
{
    return QString(s.drop ? "d" : "") + (s.lastString ? "l" : "");
}

RenderedLine plainLine(const QList<int> &keys, const QString &text)
{
    RenderedLine line;
    int at = 0;
    for (int code : keys) {
        line.keys.append(code);
        const int length = code < 0 ? 0 : 1;
        line.ranges.append({at, length});
        at += length;
    }
    line.string.append(text, TextStyle());
    return line;
}

}

class TestTextLine : public QObject {
    Q_OBJECT
private slots:
    void cutAndBlanks_data();
    void cutAndBlanks();
    void cutBackRules_data();
    void cutBackRules();
    void onlyBlanksLeftFinishesTheText();
    void keysNeverOverflow_data();
    void keysNeverOverflow();
    void zeroWidthTakesTheCompositionAlong();
    void textEndLightsOrAddsKeys();
    void horizontalScrolling_data();
    void horizontalScrolling();
};

void TestTextLine::cutAndBlanks_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("filePos");
    QTest::addColumn<QString>("flags");

    QTest::newRow("cut back to the word before the limit") << "us" << "ab cdefgh" << 0 << "ab" << 2 << "d";
    QTest::newRow("the next line drops the blank") << "us" << "ab cdefgh" << 2 << "cdefg" << 8 << "d";
    QTest::newRow("one word to the limit stays whole") << "us" << "abcdefghij" << 0 << "abcdef" << 6 << "d";
    QTest::newRow("a trailing blank alone goes") << "us" << "abcd  efgh" << 0 << "abcd" << 6 << "d";
    QTest::newRow("the text ends inside the line") << "us" << "abc de" << 0 << "abc de" << 0 << "l";
    QTest::newRow("inner runs of blanks") << "us" << "a   b" << 0 << "a b" << 0 << "l";
    QTest::newRow("line breaks, tabs and no-break spaces are blanks")
        << "us" << QString("a\n\t\u00A0b") << 0 << "a b" << 0 << "l";
    QTest::newRow("blanks at the text's end") << "us" << "ab   " << 0 << "ab" << 0 << "l";
    QTest::newRow("a line of blanks starts again after them") << "us" << "       ab" << 0 << "ab" << 0 << "l";
    QTest::newRow("a letter before a zero-width vowel moves on")
        << "th" << QString("\u0E01\u0E01\u0E01\u0E01\u0E01\u0E01\u0E34\u0E01") << 0
        << QString("\u0E01\u0E01\u0E01\u0E01\u0E01") << 5 << "d";
    QTest::newRow("dead-key compositions show the text's characters")
        << "de" << "éèê ab" << 0 << "éèê ab" << 0 << "l";
}

void TestTextLine::cutAndBlanks()
{
    QFETCH(QString, layout);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(QString, shown);
    QFETCH(int, filePos);
    QFETCH(QString, flags);

    Options o;
    o.layout = layout;
    o.filePos = start;
    const Built b = build(text, o);
    QVERIFY(!b.result.textFinished);
    QCOMPARE(b.line.string.text, shown);
    QCOMPARE(b.state.filePos, filePos);
    QCOMPARE(b.state.memoPos, start);
    QCOMPARE(tst_textline::flags(b.state), flags);
    QVERIFY(rangesCoverText(b.line));
    // Never starts or ends with a blank, never two in a row.
    QVERIFY(!b.line.keys.isEmpty() && b.line.keys.first() != 49 && b.line.keys.last() != 49);
    for (int k = 1; k < b.line.keystrokeCount(); ++k)
        QVERIFY(!(b.line.keys[k] == 49 && b.line.keys[k - 1] == 49));
    // The source text selects the line's stretch.
    QCOMPARE(b.result.selection.start, start);
    QVERIFY(b.result.selection.length >= shown.size());
}

void TestTextLine::cutBackRules_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("givenBack");

    const int a = 0, b = 11, d = -24;
    QTest::newRow("trailing Space only") << QList<int>{a, 49, b, 49} << "a b " << "a b" << 0;
    QTest::newRow("word and blanks go back") << QList<int>{a, b, 49, 49, b, b} << "ab  bb" << "ab" << 4;
    QTest::newRow("dead-key strokes are not counted") << QList<int>{a, b, 49, d, b, d, b} << "ab bb" << "ab" << 3;
    QTest::newRow("one keystroke before the blanks: kept whole") << QList<int>{a, 49, 49, b, b} << "a  bb" << "a  bb" << 0;
    QTest::newRow("no blank: kept whole") << QList<int>{a, b, a, b} << "abab" << "abab" << 0;
    QTest::newRow("only a leading blank: kept whole") << QList<int>{49, a, b} << " ab" << " ab" << 0;
    QTest::newRow("blanks before the only word: kept whole") << QList<int>{49, 49, a} << "  a" << "  a" << 0;
    QTest::newRow("one keystroke") << QList<int>{a} << "a" << "a" << 0;
}

void TestTextLine::cutBackRules()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(int, givenBack);

    RenderedLine line = plainLine(keys, text);
    QCOMPARE(TextLine::cutBack(line), givenBack);
    QCOMPARE(line.string.text, kept);
    QVERIFY(rangesCoverText(line));
}

void TestTextLine::onlyBlanksLeftFinishesTheText()
{
    for (bool scrolls : {false, true}) {
        Options o;
        o.filePos = 2;
        o.scrolls = scrolls;
        const Built b = build(QStringLiteral("ab  \n   "), o);
        QVERIFY(b.result.textFinished);
        QCOMPARE(tst_textline::flags(b.state), QString());
        QCOMPARE(b.state.fileName, QString());
        QCOMPARE(b.state.memoPos, 0);
        QCOMPARE(b.line.keystrokeCount(), 0);
    }
}

void TestTextLine::keysNeverOverflow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<int>("characters");

    // Each character takes two places: 75 fill `keys`.
    QTest::newRow("compositions only") << QString(200, u'é') << false << 75;
    QTest::newRow("compositions only, scrolling") << QString(200, u'é') << true << 75;
    // Plain characters: the line ends with one place left.
    QTest::newRow("plain characters") << QString(200, u'e') << false << 149;
    // Mixed: the line ends with the place for one more composition missing.
    QTest::newRow("one plain, then compositions") << QString("e") + QString(200, u'è') << false << 75;
}

void TestTextLine::keysNeverOverflow()
{
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    QFETCH(int, characters);

    Options o;
    o.layout = QStringLiteral("de");
    o.unit = 0.5;   // the width never ends these lines
    o.scrolls = scrolls;
    const Built b = build(text, o);
    QVERIFY(b.line.keystrokeCount() <= TextLine::maxKeystrokes);
    QCOMPARE(int(std::count_if(b.line.keys.begin(), b.line.keys.end(), [](int k) { return k >= 0; })), characters);
    QCOMPARE(b.state.filePos, characters);
    QVERIFY(rangesCoverText(b.line));
}

void TestTextLine::zeroWidthTakesTheCompositionAlong()
{
    // A composed last character followed by a zero-width one moves with its dead-key stroke.
    QList<TextLayouts::Key> keys = TextLayouts::germanKeys();
    keys.append({33, LayoutMap::Shift, QString(QChar(0x0301))});   // a combining acute of its own
    LayoutMap map;
    map.rebuild(TextLayouts::translateOf(keys), KeyboardType::iso);
    QVERIFY(map.half_dead_keys[size_t(LayoutMap::slot(33, LayoutMap::Shift))]);

    RenderedLine line = plainLine({0, 49, -24, 14}, QStringLiteral("a é"));
    QCOMPARE(TextLine::giveLastCharacterToZeroWidth(line, QChar(0x0301), map), 1);
    QCOMPARE(line.keys, (QList<int32_t>{0, 49}));
    QCOMPARE(line.string.text, QStringLiteral("a "));
    QCOMPARE(TextLine::giveLastCharacterToZeroWidth(line, QChar(u'x'), map), 0);

    RenderedLine single = plainLine({-24, 14}, QStringLiteral("é"));
    QCOMPARE(TextLine::giveLastCharacterToZeroWidth(single, QChar(0x0301), map), 0);
    QCOMPARE(single.keystrokeCount(), 2);
}

void TestTextLine::textEndLightsOrAddsKeys()
{
    // A text whose characters are all lost with Space as the joker adds no
    // key: key 0 joins so that level lines have one.
    Options o;
    o.layout = QStringLiteral("th");
    Built b = build(QStringLiteral("xy"), o);
    QCOMPARE(b.set.codes(), (QList<int>{49, 0}));
    QVERIFY(!b.result.lightTrainingSet);

    b = build(QStringLiteral("ab"));
    QCOMPARE(b.set.codes(), (QList<int>{49, 0, 11}));
    QVERIFY(b.result.lightTrainingSet);
}

void TestTextLine::horizontalScrolling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("right");      // stringR without its 14 trailing blanks
    QTest::addColumn<bool>("endColour");     // the right context's first blank is cyan
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("filePos");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("passes");

    QTest::newRow("the following line as right context")
        << "aaaa bbbb cccc dddd" << "aaaa" << " bbbb" << false << "d" << 4 << 4 << 3;
    QTest::newRow("the following line reaches the end")
        << "aaaa bbbb cc" << "aaaa" << " bbbb cc" << false << "d" << 4 << 4 << 3;
    QTest::newRow("the text ends with the line") << "aaaa bbbb" << "aaaa bbbb" << " " << true << "l" << 0 << 9 << 1;
    QTest::newRow("only blanks follow: the line is the last")
        << QString("aaaaa bb") + QString(10, u' ') << "aaaaa bb" << " " << true << "l" << 0 << 18 << 2;
}

void TestTextLine::horizontalScrolling()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, right);
    QFETCH(bool, endColour);
    QFETCH(QString, flags);
    QFETCH(int, filePos);
    QFETCH(int, selected);
    QFETCH(int, passes);

    Options o;
    o.scrolls = true;
    const Built b = build(text, o);
    QVERIFY(!b.result.textFinished);
    QCOMPARE(b.line.string.text, shown);
    QVERIFY(b.result.rightContext);
    QCOMPARE(b.result.stringR.text, right + QString(TextLine::rightContextBlanks, u' '));
    const TextStyle first = b.result.stringR.styleAt(0);
    QCOMPARE(first.font, textFont);
    QCOMPARE(first.background, endColour ? QColor::fromRgbF(0, 1, 1, 1) : terminatorColour);
    // The following line keeps its own styles.
    if (right.size() > 1)
        QCOMPARE(b.result.stringR.styleAt(1).font, textFont);
    QCOMPARE(tst_textline::flags(b.state), flags);
    QCOMPARE(b.state.filePos, filePos);
    QCOMPARE(b.result.selection, (TextLine::Selection{0, selected}));
    QCOMPARE(b.result.passes, passes);
    QVERIFY(rangesCoverText(b.line));
}

KLAVOLO_TEST_MAIN(TestTextLine)
} // namespace tst_textline
#include "tst_textline.moc"

// Rendering and layout of exercise lines from a fixture layout: the shown
// text, its styles and the stretch of every keystroke, the width probe, the
// fonts, whole level lines with their cut, the finishing steps and the
// placement of the line field.
#include <QtTest>

#include <random>

#include "exercises/LineLayout.h"
#include "exercises/LineRenderer.h"
#include "keyboard/KeyboardGeometry.h"
#include "keyboard/LayoutMap.h"
#include "tests/support/TestMain.h"

namespace tst_linerenderer {

namespace {

constexpr char16_t combiningAcute = 0x0301;
constexpr char16_t saraAm = 0x0E33;
constexpr char16_t probeWide = 0x00A7;   // '§': wider before an "a" than after it (fixture widths)

// The fixture layout.  Plain: A "a", S "s", D "d", J "j", K "k", M "m",
// key 24 a dead acute, key 33 a combining acute, key 39 SARA AM, key 30 '§',
// Space.  Shift gives capitals of A and S; Option+A "æ".  JIS: the yen key
// shows "¥".  `script` adds a character that makes the layout Thai or Arabic.
KeyTranslate fixtureTranslate(const QString &script = {})
{
    return [script](int key, unsigned state, uint32_t) -> KeyTranslation {
        const bool shift = state & ModifierState::shift, option = state & ModifierState::option;
        if (option)
            return key == 0 && !shift ? KeyTranslation{QStringLiteral("æ")} : KeyTranslation{QStringLiteral("a"), false, true};
        switch (key) {
        case 0: return {shift ? QStringLiteral("A") : QStringLiteral("a")};
        case 1: return {shift ? QStringLiteral("S") : QStringLiteral("s")};
        case 2: return {shift ? QString() : QStringLiteral("d")};
        case 38: return {QStringLiteral("j")};
        case 40: return {QStringLiteral("k")};
        case 46: return {QStringLiteral("m")};
        case 24: return {QStringLiteral("´"), true};
        case 33: return {QString(QChar(combiningAcute))};
        case 39: return {QString(QChar(saraAm))};
        case 30: return {QString(QChar(probeWide))};
        case 49: return {QStringLiteral(" ")};
        case 6: return {script};
        case 93: return {QStringLiteral("¥")};
        case 10: return {QStringLiteral("\\")};
        default: return {};
        }
    };
}

LayoutMap fixtureMap(const QString &script = {}, uint32_t type = KeyboardType::iso)
{
    LayoutMap map;
    map.rebuild(fixtureTranslate(script), type);
    return map;
}

// Every unit 10 wide, "m" 30, marks 0; a text starting with '§' and longer
// than it is 5 wider.  Fonts play no part.
double fixtureWidth(const QString &text, const FontValue &)
{
    double w = 0;
    for (QChar c : text) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
            continue;
        w += c == u'm' ? 30 : 10;
    }
    if (text.size() > 1 && text.at(0) == QChar(probeWide))
        w += 5;
    return w;
}

LineRenderer::Setup fixtureSetup(const LayoutMap &map, bool textMode = false)
{
    LineRenderer::Setup setup;
    setup.map = &map;
    setup.translate = fixtureTranslate(map.thai ? QStringLiteral("\u0E1F") : map.arabic ? QStringLiteral("\u0644") : QString());
    setup.keyboardType = KeyboardType::iso;
    setup.drop = textMode;
    setup.theFont = FontValue{QStringLiteral("DejaVu Serif"), 40};
    setup.width = fixtureWidth;
    setup.fontAvailable = [](const QString &) { return false; };
    return setup;
}

// Operations on a renderer: "k<code>" renders a keystroke (hex with 0x),
// "l<code>" a lost character shown as that key, "d<code>" a dead-key stroke,
// "c<code>:<char>" the text-mode entry.
void run(LineRenderer &renderer, const QStringList &ops)
{
    for (const QString &op : ops) {
        const QString arg = op.mid(1);
        const int colon = int(arg.indexOf(u':'));
        const int code = (colon < 0 ? arg : arg.left(colon)).toInt(nullptr, 0);
        switch (op.at(0).unicode()) {
        case 'k': QVERIFY(renderer.renderKeystroke(code)); break;
        case 'l': renderer.lostCode = true; QVERIFY(renderer.renderKeystroke(code)); break;
        case 'd': renderer.appendDeadKeyStroke(code); break;
        case 'c': renderer.renderCharacter(code, arg.mid(colon + 1)); break;
        default: QFAIL("unknown operation");
        }
    }
}

// One letter per colour: n none, B near black, W near white, V the second
// near white, b blue, m magenta, R red, w white, y yellow, r red background.
QChar colourCode(const QColor &c, bool background)
{
    if (!c.isValid())
        return background ? u'.' : u'n';
    if (c == LineRenderer::alternatingColour(true, false))
        return u'B';
    if (c == LineRenderer::alternatingColour(true, true))
        return u'W';
    if (c == LineRenderer::alternatingColour(false, true))
        return u'V';
    if (c == QColor::fromRgbF(0, 0, 1, 1))
        return u'b';
    if (c == QColor::fromRgbF(1, 0, 1, 1))
        return u'm';
    if (c == QColor::fromRgbF(1, 0, 0, 1))
        return background ? u'r' : u'R';
    if (c == QColor::fromRgbF(1, 1, 1, 1))
        return u'w';
    if (c == QColor::fromRgbF(1, 1, 0, 1))
        return u'y';
    return u'?';
}

QString foregrounds(const StyledText &t)
{
    QString s;
    for (int k = 0; k < t.length(); ++k)
        s += colourCode(t.styleAt(k).foreground, false);
    return s;
}

QString backgrounds(const StyledText &t)
{
    QString s;
    for (int k = 0; k < t.length(); ++k)
        s += colourCode(t.styleAt(k).background, true);
    return s;
}

// "start+length" per keystroke.
QString rangesText(const RenderedLine &line)
{
    QStringList parts;
    for (const CharacterRange &r : line.ranges)
        parts << QStringLiteral("%1+%2").arg(r.start).arg(r.length);
    return parts.join(u' ');
}

// The stretches tile the text: in order, without gaps or overlaps, to its end.
bool rangesTile(const RenderedLine &line)
{
    if (line.ranges.size() != line.keys.size())
        return false;
    int at = 0;
    for (const CharacterRange &r : line.ranges) {
        if (r.start != at || r.length < 0)
            return false;
        at += r.length;
    }
    return at == line.string.length();
}

bool everyUnitIn(const StyledText &t, const FontValue &font)
{
    for (int k = 0; k < t.length(); ++k)
        if (t.styleAt(k).font != font)
            return false;
    return true;
}

// Fingers of an ISO keyboard.
LevelLineGenerator::FingerTable isoFingers()
{
    LevelLineGenerator::FingerTable F{};
    for (int k = 0; k < 51; ++k)
        F[size_t(k)] = KeyboardGeometry::fingerTable[size_t(k)];
    return F;
}

}

class TestLineRenderer : public QObject {
    Q_OBJECT
private slots:
    void keystrokes_data();
    void keystrokes();
    void firstKeyProbe_data();
    void firstKeyProbe();
    void fonts_data();
    void fonts();
    void levelLines_data();
    void levelLines();
    void levelCut_data();
    void levelCut();
    void finishing_data();
    void finishing();
    void placement_data();
    void placement();
    void widthsByFontStretch();
};

void TestLineRenderer::keystrokes_data()
{
    QTest::addColumn<bool>("textMode");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("colourPhase");
    QTest::addColumn<uint32_t>("keyboardType");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QString>("fg");
    QTest::addColumn<QString>("bg");
    QTest::addColumn<QList<int>>("keys");

    const uint32_t iso = KeyboardType::iso;
    QTest::newRow("light: every second character uncoloured")
        << false << false << true << iso << QStringList{"k0", "k38", "k1", "k40"} << "ajsk"
        << "0+1 1+1 2+1 3+1" << "BnBn" << "...." << QList<int>{0, 38, 1, 40};
    QTest::newRow("dark: every character coloured")
        << false << true << false << iso << QStringList{"k0", "k38", "k1"} << "ajs"
        << "0+1 1+1 2+1" << "VWV" << "..." << QList<int>{0, 38, 1};
    QTest::newRow("level mark drawn on a space, the space uncoloured")
        << false << true << true << iso << QStringList{"k0", "k33", "k38"} << u"a \u0301j"_qs
        << "0+1 1+2 3+1" << "WnVW" << "...." << QList<int>{0, 33, 38};
    QTest::newRow("SARA AM after the first key sits on a space")
        << false << false << true << iso << QStringList{"k0", "k39"} << u"a \u0E33"_qs
        << "0+1 1+2" << "Bnn" << "..." << QList<int>{0, 39};
    QTest::newRow("Shift, Option, and a plane with nothing")
        << false << false << true << iso << QStringList{"k0x200", "k0x800", "k0x202", "k0x801"} << "Aæ  "
        << "0+1 1+1 2+1 3+1" << "BnBn" << "...." << QList<int>{0x200, 0x800, 0x202, 0x801};
    QTest::newRow("dead key shows its accent")
        << false << false << true << iso << QStringList{"k24", "k0"} << "´a"
        << "0+1 1+1" << "Bn" << ".." << QList<int>{24, 0};
    QTest::newRow("JIS yen key shows the yen sign")
        << false << false << true << KeyboardType::jis << QStringList{"k0", "k10"} << "a¥"
        << "0+1 1+1" << "Bn" << ".." << QList<int>{0, 10};
    QTest::newRow("text: dead-key composition and a lost character")
        << true << false << true << iso << QStringList{"d24", "c0:á", "l1"} << "ás"
        << "0+0 0+1 1+1" << "Bn" << ".r" << QList<int>{-24, 0, 1};
    QTest::newRow("text: a mark is not put on a space")
        << true << false << false << iso << QStringList{"k0", "k33"} << u"a\u0301"_qs
        << "0+1 1+1" << "nB" << ".." << QList<int>{0, 33};
}

void TestLineRenderer::keystrokes()
{
    QFETCH(bool, textMode);
    QFETCH(bool, dark);
    QFETCH(bool, colourPhase);
    QFETCH(uint32_t, keyboardType);
    QFETCH(QStringList, ops);
    QFETCH(QString, text);
    QFETCH(QString, ranges);
    QFETCH(QString, fg);
    QFETCH(QString, bg);
    QFETCH(QList<int>, keys);

    const LayoutMap map = fixtureMap(QString(), keyboardType);
    LineRenderer::Setup setup = fixtureSetup(map, textMode);
    setup.dark = dark;
    setup.keyboardType = keyboardType;
    LineRenderer renderer(setup);
    renderer.colourPhase = colourPhase;
    renderer.startLine();
    run(renderer, ops);

    const RenderedLine &line = renderer.line();
    QCOMPARE(line.string.text, text);
    QCOMPARE(rangesText(line), ranges);
    QVERIFY(rangesTile(line));
    QCOMPARE(foregrounds(line.string), fg);
    QCOMPARE(backgrounds(line.string), bg);
    QCOMPARE(QList<int>(line.keys.begin(), line.keys.end()), keys);
    QVERIFY(everyUnitIn(line.string, renderer.lineFont()));
    QVERIFY(!renderer.lostCode);
    // colourPhase flips once per rendered keystroke (dead-key strokes render nothing).
    const int rendered = int(std::count_if(ops.begin(), ops.end(), [](const QString &op) { return !op.startsWith(u'd'); }));
    QCOMPARE(renderer.colourPhase, colourPhase != (rendered % 2 == 1));
    // The previous-line copy is the line before the last rendered keystroke.
    QCOMPARE(renderer.previousLine().text, text.left(line.ranges.last().start));
}

void TestLineRenderer::firstKeyProbe_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("textMode");
    QTest::addColumn<bool>("refused");

    QTest::newRow("letter") << 0 << false << false;
    QTest::newRow("combining mark: no width") << 33 << false << true;
    QTest::newRow("SARA AM") << 39 << false << true;
    QTest::newRow("wider before an a than after it") << 30 << false << true;
    QTest::newRow("text mode refuses nothing") << 33 << true << false;
}

void TestLineRenderer::firstKeyProbe()
{
    QFETCH(int, code);
    QFETCH(bool, textMode);
    QFETCH(bool, refused);

    const LayoutMap map = fixtureMap();
    LineRenderer renderer(fixtureSetup(map, textMode));
    renderer.startLine();
    QCOMPARE(renderer.rejectsFirstKey(code), refused);
    QCOMPARE(renderer.renderKeystroke(code), !refused);
    QCOMPARE(renderer.line().keystrokeCount(), refused ? 0 : 1);
    QCOMPARE(renderer.previousKeystroke(), refused ? 49 : code);
    QCOMPARE(renderer.colourPhase, refused);   // a refusal renders nothing
}

void TestLineRenderer::fonts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("textMode");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");

    const QString latin, thai = QStringLiteral("\u0E1F");
    const QStringList all{"Chalkboard", "Comic Sans MS", "Garuda"};
    QTest::newRow("text line: the text font") << thai << true << true << all << "DejaVu Serif" << 40.0;
    QTest::newRow("first choice") << latin << false << true << all << "Chalkboard" << 47.4;
    QTest::newRow("second choice") << latin << false << true << QStringList{"Comic Sans MS"} << "Comic Sans MS" << 35.9;
    QTest::newRow("none installed") << latin << false << true << QStringList{} << "Lucida Grande" << 50.1;
    QTest::newRow("Thai") << thai << false << true << all << "Garuda" << 35.9;
    QTest::newRow("Thai, no Thai font") << thai << false << true << QStringList{"Chalkboard"} << "Lucida Grande" << 50.1;
    QTest::newRow("monospace") << thai << false << false << all << "Monaco" << 47.4;
}

void TestLineRenderer::fonts()
{
    QFETCH(QString, script);
    QFETCH(bool, textMode);
    QFETCH(bool, proportional);
    QFETCH(QStringList, installed);
    QFETCH(QString, family);
    QFETCH(double, size);

    const LayoutMap map = fixtureMap(script);
    LineRenderer::Setup setup = fixtureSetup(map, textMode);
    setup.isProportional = proportional;
    setup.fontAvailable = [installed](const QString &f) { return installed.contains(f); };
    LineRenderer renderer(setup);
    QCOMPARE(renderer.lineFont(), (FontValue{family, size}));
    QCOMPARE(renderer.levelWidthLimit(), script.isEmpty() ? 600.0 : 580.0);
}

void TestLineRenderer::levelLines_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("keys");   // the training set after Space
    QTest::addColumn<uint32_t>("seed");

    const QList<int> withMarks{0, 1, 38, 40, 33, 39, 30, 0x200};
    const QList<int> wide{0, 46, 38, 0x201};
    const QList<int> marksOnly{33, 39};
    for (uint32_t seed : {1u, 7u, 42u}) {
        QTest::addRow("marks, seed %u", seed) << QString() << withMarks << seed;
        QTest::addRow("wide letters, Thai, seed %u", seed) << QStringLiteral("\u0E1F") << wide << seed;
    }
    QTest::newRow("only marks: key 0 joins") << QString() << marksOnly << 3u;
}

void TestLineRenderer::levelLines()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, keys);
    QFETCH(uint32_t, seed);

    const LayoutMap map = fixtureMap(script);
    LineRenderer renderer(fixtureSetup(map));
    LevelModel::TrainingSet set;
    for (int code : keys)
        set.append(code);
    LevelLineGenerator::Situation situation;
    situation.F = isoFingers();
    auto engine = std::make_shared<std::mt19937>(seed);
    LevelLineGenerator generator([engine] { return int32_t((*engine)() >> 1); });

    for (int lineNumber = 0; lineNumber < 5; ++lineNumber) {
        const RenderedLine &line = renderer.renderLevelLine(generator, set, situation);
        QVERIFY(line.keystrokeCount() > 0);
        QCOMPARE(line.keys, generator.line());
        QVERIFY(rangesTile(line));
        QVERIFY(renderer.width(line.string) < renderer.levelWidthLimit());
        QVERIFY(line.keys.last() != 49);
        QVERIFY(!renderer.isCombiningMark(renderer.displayOf(line.keys.first())));
        // Each keystroke shows its translation, a mark on a space of its own.
        for (int k = 0; k < line.keystrokeCount(); ++k) {
            const QString display = renderer.displayOf(line.keys[k]);
            const QString shown = line.string.text.mid(line.ranges[k].start, line.ranges[k].length);
            QCOMPARE(shown, renderer.isCombiningMark(display) ? QStringLiteral(" ") + display : display);
        }
        QVERIFY(everyUnitIn(line.string, renderer.lineFont()));
        QCOMPARE(line.string.runs.isEmpty(), false);
        QVERIFY(line.string.runs.last().start + line.string.runs.last().length == line.string.length());
        // The line is full: it ended by width, so the dropped keystroke (and
        // a Space before it) would have reached the limit.
        QVERIFY(renderer.width(line.string) + 30 + 10 + 10 >= renderer.levelWidthLimit());
    }
    if (keys == QList<int>{33, 39})
        QVERIFY(set.contains(0));
}

void TestLineRenderer::levelCut_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<QString>("text");

    QTest::newRow("the overflowing key and a Space before it") << QList<int>{0, 49, 38, 49, 1} << 2 << "a j";
    QTest::newRow("the overflowing key") << QList<int>{0, 49, 38, 1} << 1 << "a j";
    QTest::newRow("the overflowing mark with its space") << QList<int>{0, 38, 33} << 1 << "aj";
    QTest::newRow("a single key") << QList<int>{0} << 1 << "";
    QTest::newRow("nothing") << QList<int>{} << 0 << "";
}

void TestLineRenderer::levelCut()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, dropped);
    QFETCH(QString, text);

    const LayoutMap map = fixtureMap();
    LineRenderer renderer(fixtureSetup(map));
    renderer.startLine();
    for (int code : codes)
        QVERIFY(renderer.renderKeystroke(code));
    RenderedLine line = renderer.line();
    QCOMPARE(LineLayout::cutLevelLine(line), dropped);
    QCOMPARE(line.string.text, text);
    QCOMPARE(line.keystrokeCount(), int(codes.size()) - dropped);
    QVERIFY(rangesTile(line));
    for (const StyledText::Run &run : line.string.runs)
        QVERIFY(run.start + run.length <= line.string.length());
}

void TestLineRenderer::finishing_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<bool>("lastString");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<int>("spaceInserted");
    QTest::addColumn<QString>("fg");
    QTest::addColumn<QString>("bg");
    QTest::addColumn<bool>("rightAligned");

    const QString latin, arabic = QStringLiteral("\u0644");
    QTest::newRow("text line of one dead-key character")
        << latin << false << true << QStringList{"d24", "c0:á"} << "á" << "0+0 0+1" << 0 << "b" << "y" << false;
    QTest::newRow("zero-width second character gets a space")
        << latin << true << false << QStringList{"k0", "k33", "k38"} << u"a \u0301j"_qs << "0+1 1+2 3+1" << 1
        << "bnnB" << "y..." << false;
    QTest::newRow("dead key then a zero-width character")
        << latin << true << false << QStringList{"d24", "c0:á", "k33"} << u"á \u0301"_qs << "0+0 0+1 1+2" << 1
        << "bnn" << "y.." << false;
    QTest::newRow("ordinary start")
        << latin << true << false << QStringList{"k0", "k1"} << "as" << "0+1 1+1" << 0 << "bn" << "w." << false;
    QTest::newRow("Option first: magenta")
        << latin << true << false << QStringList{"k0x800", "k1"} << "æs" << "0+1 1+1" << 0 << "mn" << "w." << false;
    QTest::newRow("lost first character: red on white")
        << latin << true << false << QStringList{"l1", "k0"} << "sa" << "0+1 1+1" << 0 << "Rn" << "w." << false;
    QTest::newRow("level line with a mark: one colour")
        << latin << false << false << QStringList{"k0", "k33", "k38", "k1"} << u"a \u0301js"_qs << "0+1 1+2 3+1 4+1" << 0
        << "bBBBB" << "w...." << false;
    QTest::newRow("level line: zero-width second is not spaced")
        << latin << false << false << QStringList{"k0", "k1"} << "as" << "0+1 1+1" << 0 << "bn" << "w." << false;
    QTest::newRow("Arabic text line: one colour, right aligned")
        << arabic << true << false << QStringList{"k0", "k1", "k38"} << "asj" << "0+1 1+1 2+1" << 0 << "bBB" << "w.."
        << true;
    QTest::newRow("last line of an Arabic text keeps alternating")
        << arabic << false << true << QStringList{"k0", "k1", "k38"} << "asj" << "0+1 1+1 2+1" << 0 << "bnB" << "w.."
        << true;
}

void TestLineRenderer::finishing()
{
    QFETCH(QString, script);
    QFETCH(bool, drop);
    QFETCH(bool, lastString);
    QFETCH(QStringList, ops);
    QFETCH(QString, text);
    QFETCH(QString, ranges);
    QFETCH(int, spaceInserted);
    QFETCH(QString, fg);
    QFETCH(QString, bg);
    QFETCH(bool, rightAligned);

    const LayoutMap map = fixtureMap(script);
    LineRenderer::Setup setup = fixtureSetup(map);
    setup.drop = drop;
    setup.lastString = lastString;
    LineRenderer renderer(setup);
    renderer.colourPhase = true;
    renderer.startLine();
    run(renderer, ops);
    RenderedLine line = renderer.line();
    renderer.finishColours(line);
    // (the first guidance reads the lost mark here)
    const bool lost = LineRenderer::isLostCharacter(line.string, 0);
    QCOMPARE(lost, ops.first().startsWith(u'l'));
    renderer.finishStart(line);

    QCOMPARE(line.string.text, text);
    QCOMPARE(rangesText(line), ranges);
    QVERIFY(rangesTile(line));
    QCOMPARE(line.spaceInserted, spaceInserted);
    QCOMPARE(foregrounds(line.string), fg);
    QCOMPARE(backgrounds(line.string), bg);
    QCOMPARE(line.rightAligned, rightAligned);
    QVERIFY(everyUnitIn(line.string, renderer.lineFont()));
}

void TestLineRenderer::placement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keystroke");       // the keystroke to type
    QTest::addColumn<bool>("lineStart");
    QTest::addColumn<bool>("scrolling");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<double>("centre");
    QTest::addColumn<bool>("underlined");   // the line's characters underlined (typed with Caps Lock)

    QTest::newRow("line start") << "ajs" << 0 << true << false << false << "ajs " << QRectF(-2, -60, 630, 60) << 5.0 << false;
    QTest::newRow("line start, right to left") << "ajs" << 0 << true << false << true << "ajs " << QRectF(2, -60, 630, 60) << 5.0 << false;
    QTest::newRow("after a keystroke the frame stays") << "ajs" << 2 << false << false << false << "ajs " << QRectF(7, 0, 500, 60) << 25.0 << false;
    QTest::newRow("underlined characters: the slot is not") << "ajs" << 2 << false << false << false << "ajs " << QRectF(7, 0, 500, 60) << 25.0 << true;
    QTest::newRow("one character: slot in its font") << "a" << 0 << true << false << false << "a " << QRectF(-2, -60, 630, 60) << 5.0 << true;
    QTest::newRow("dead-key stroke: centre of its character") << "<á" << 0 << true << false << false << "á " << QRectF(-2, -60, 630, 60) << 5.0 << false;
    QTest::newRow("horizontal scrolling") << "ajs" << 1 << true << true << false << "x. ajs  q" << QRectF(200 - 30 - 15, -60, 30 + 4 + 30 + 30, 60) << 200.0 << false;
    QTest::newRow("horizontal scrolling after a keystroke") << "ajs" << 2 << false << true << false << "x. ajs  q" << QRectF(200 - 30 - 25, 0, 30 + 4 + 30 + 30, 60) << 200.0 << false;
}

void TestLineRenderer::placement()
{
    QFETCH(QString, text);
    QFETCH(int, keystroke);
    QFETCH(bool, lineStart);
    QFETCH(bool, scrolling);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, shown);
    QFETCH(QRectF, frame);
    QFETCH(double, centre);
    QFETCH(bool, underlined);

    // The line: "<" marks a dead-key stroke before the next character.
    const LayoutMap map = fixtureMap();
    LineRenderer renderer(fixtureSetup(map, true));
    renderer.colourPhase = true;
    renderer.startLine();
    for (QChar c : text) {
        if (c == u'<')
            renderer.appendDeadKeyStroke(24);
        else
            renderer.renderCharacter(0, QString(c));
    }
    RenderedLine line = renderer.line();
    renderer.finishStart(line);
    if (underlined)
        line.string.restyle(0, line.string.length(), [](TextStyle &s) { s.underline = true; });

    LineLayout::PlaceContext context;
    context.horizontalScrolling = scrolling;
    context.rightToLeft = rightToLeft;
    context.stringL.append(QStringLiteral("x. "), TextStyle());
    context.stringR.append(QStringLiteral("  q"), TextStyle());
    context.theCyan = QColor(0, 200, 200);
    context.width = fixtureWidth;
    const std::optional<LineLayout::Frame> current =
        lineStart ? std::nullopt : std::optional<LineLayout::Frame>(LineLayout::Frame{7, 0, 500, 60});
    const LineLayout::Placement placement =
        LineLayout::placeLine(line.string, LineLayout::characterOfKeystroke(line, keystroke), context, current);

    QCOMPARE(placement.shown.text, shown);
    QCOMPARE(QRectF(placement.frame.x, placement.frame.y, placement.frame.width, placement.frame.height), frame);
    QCOMPARE(placement.centre, centre);
    if (!scrolling) {
        // The slot: a blank in the line's font on the terminator colour,
        // and nothing of the characters' marks.
        const TextStyle slot = placement.shown.styleAt(placement.shown.length() - 1);
        QCOMPARE(slot, (TextStyle{renderer.lineFont(), QColor(), context.theCyan, false}));
    } else {
        // The contexts keep their own styles around the line's.
        QCOMPARE(placement.shown.styleAt(3), line.string.styleAt(0));
        QCOMPARE(placement.shown.styleAt(0), TextStyle());
    }
}

void TestLineRenderer::widthsByFontStretch()
{
    QList<QPair<QString, QString>> calls;
    const LineLayout::TextWidth recording = [&calls](const QString &text, const FontValue &font) {
        calls.append({text, font.family});
        return double(text.size());
    };
    const FontValue a{QStringLiteral("A"), 10}, b{QStringLiteral("B"), 10};
    StyledText t;
    t.append(QStringLiteral("ab"), TextStyle{a, QColor(1, 2, 3), QColor()});
    t.append(QStringLiteral("cd"), TextStyle{a, QColor(), QColor(4, 5, 6)});
    t.append(QStringLiteral("e"), TextStyle{b, QColor(), QColor()});
    t.text += QStringLiteral("fg");   // no style: the plain font
    QCOMPARE(LineLayout::styledWidth(t, recording), 7.0);
    const QList<QPair<QString, QString>> expected{
        {"abcd", "A"}, {"e", "B"}, {"fg", LineLayout::plainFont().family}};
    QCOMPARE(calls, expected);

    // The program's measure sees real fonts.
    const LineLayout::TextWidth real = LineLayout::defaultTextWidth();
    QVERIFY(real(QStringLiteral("mm"), FontValue{QStringLiteral("DejaVu Sans"), 40})
            > real(QStringLiteral("m"), FontValue{QStringLiteral("DejaVu Sans"), 40}));
}

KLAVOLO_TEST_MAIN(TestLineRenderer)
} // namespace tst_linerenderer
#include "tst_linerenderer.moc"

// Zero-width characters while a text line is typed: letters with one and with
// two combining marks, typed right and wrong under the three priorities, get a
// marked space under each mark just ahead of the cursor, and lose it when the
// mark is typed; the finished line is the text as imported.  Only marked
// spaces are ever removed, and the cursor never goes before the line.  SARA AM
// in a Thai level line is marked with the character before it.
#include <QtTest>

#include "tests/support/TextLayouts.h"
#include "tests/support/TypingLines.h"

#include "engine/TypingEngine.h"
#include "engine/ZeroWidthSteps.h"
#include "exercises/LineRenderer.h"
#include "exercises/TextLine.h"
#include "tests/support/TestMain.h"

namespace tst_zerowidth {

namespace {

constexpr char16_t acute = 0x0301, diaeresis = 0x0308;

// A US-like layout with two combining marks of its own.
QList<TextLayouts::Key> markKeys()
{
    QList<TextLayouts::Key> keys = TextLayouts::usKeys();
    keys.append({33, LayoutMap::Plain, QString(QChar(acute))});
    keys.append({30, LayoutMap::Plain, QString(QChar(diaeresis))});
    return keys;
}

// "1" and "2" stand for the two marks in the tables.
QString withMarks(QString text)
{
    return text.replace(u'1', QChar(acute)).replace(u'2', QChar(diaeresis));
}

// The line as the table writes it: marks as "1" and "2", inserted spaces as "_".
QString shown(const RenderedLine &line)
{
    QString out = line.string.text;
    for (int at : line.insertedSpaces)
        out[at] = u'_';
    return out.replace(QChar(acute), u'1').replace(QChar(diaeresis), u'2');
}

bool rangesCoverText(const RenderedLine &line)
{
    int at = 0;
    for (int k = 0; k < line.keystrokeCount(); ++k) {
        if (line.ranges[k].start != at)
            return false;
        at += line.ranges[k].length;
    }
    return at == line.string.length();
}

struct Typist {
    LayoutMap map;
    KeyTranslate translate = TextLayouts::translateOf(markKeys());
    TypingEngine engine;
    RenderedLine start;

    // The text's line as the line builder leaves it, in the typing engine.
    explicit Typist(const QString &text)
    {
        map.rebuild(translate, KeyboardType::iso);
        LineRenderer::Setup rs;
        rs.map = &map;
        rs.translate = translate;
        rs.drop = true;
        rs.theFont = FontValue{QStringLiteral("DejaVu Sans"), 40};
        rs.width = [](const QString &t, const FontValue &) { return double(t.size()); };
        LineRenderer renderer(rs);
        TextSource::State state;
        state.fileContents = text;
        state.fileEnd = uint32_t(text.size());
        state.drop = true;
        TextMapping::Joker joker;
        LevelModel::TrainingSet set;
        TextLine::Setup setup;
        setup.map = &map;
        setup.width = rs.width;
        TextLine::build(renderer, state, joker, set, setup);
        start = renderer.line();
        renderer.setup().drop = state.drop;
        renderer.setup().lastString = state.lastString;
        renderer.finishStart(start);
        engine.setLayout(translate, &map, KeyboardType::iso);
        engine.setAfterKeyHook(&ZeroWidthSteps::run);
        engine.startLine(start, state.drop, state.lastString);
    }
};

}

class TestZeroWidth : public QObject {
    Q_OBJECT
private slots:
    void typingMarks_data();
    void typingMarks();
    void removalMends_data();
    void removalMends();
    void saraAmInLevelLines_data();
    void saraAmInLevelLines();
};

void TestZeroWidth::typingMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QStringList>("afterEach");   // the line after each character is typed
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("pattern");        // per character: r right, w wrong, d Delete

    struct Text {
        const char *name, *text, *atStart;
        QStringList afterEach;
    };
    const QList<Text> texts{
        {"one mark", "ba1c", "ba1c", {"ba_1c", "ba_1c", "ba1c", "ba1c"}},
        {"two marks", "ba12c", "ba12c", {"ba_12c", "ba_1_2c", "ba1_2c", "ba12c", "ba12c"}},
        {"one mark on the second character", "a1b", "a_1b", {"a_1b", "a1b", "a1b"}},
        {"two marks on the second character", "a12b", "a_12b", {"a_1_2b", "a1_2b", "a12b", "a12b"}},
        {"a mark on a space of the text", "b 1c", "b 1c", {"b 1c", "b 1c", "b 1c", "b 1c"}},
        {"a space of the text before two marks", "x 12y", "x 12y", {"x 1_2y", "x 1_2y", "x 1_2y", "x 12y", "x 12y"}},
    };
    const struct {
        const char *name;
        int priority;
        const char *pattern;
    } ways[] = {{"right", 0, "r"}, {"wrong", 0, "w"}, {"Quality, wrong then right", 1, "wr"},
                {"Accuracy, wrong, Delete, right", 2, "wdr"}};
    for (const Text &t : texts)
        for (const auto &way : ways)
            QTest::addRow("%s, %s", t.name, way.name)
                << QString::fromUtf8(t.text) << QString::fromUtf8(t.atStart) << t.afterEach << way.priority
                << QString::fromLatin1(way.pattern);
}

void TestZeroWidth::typingMarks()
{
    QFETCH(QString, text);
    QFETCH(QString, atStart);
    QFETCH(QStringList, afterEach);
    QFETCH(int, priority);
    QFETCH(QString, pattern);

    Typist t(withMarks(text));
    QCOMPARE(shown(t.engine.line()), atStart);
    TypingSettings settings;
    settings.accuracy = priority;
    const int wrongKey = TextLayouts::letterKey('v');

    int character = 0;
    while (!t.engine.atLineEnd()) {
        const int expected = t.engine.line().keys.at(int(t.engine.keystrokeIndex()));
        for (QChar step : pattern) {
            const int key = step == u'r' ? expected : step == u'd' ? 51 : wrongKey;
            const KeystrokeResult r = t.engine.enterKeystroke(KeyPress::make(key), settings);
            QCOMPARE(r.kind, KeystrokeResult::Kind::Judged);
            QVERIFY(r.textIndex <= uint32_t(t.engine.line().string.length()));
        }
        QVERIFY2(character < afterEach.size(), "more keystrokes than characters");
        QCOMPARE(shown(t.engine.line()), afterEach.at(character));
        QVERIFY(rangesCoverText(t.engine.line()));
        QCOMPARE(t.engine.line().spaceInserted, int32_t(t.engine.line().insertedSpaces.size()));
        ++character;
    }
    QCOMPARE(character, afterEach.size());
    // The finished line holds the text as it was imported.
    QCOMPARE(t.engine.line().string.text, withMarks(text));
    QCOMPARE(t.engine.line().spaceInserted, 0);
}

void TestZeroWidth::removalMends_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("inserted");   // marked spaces
    QTest::addColumn<int>("spaceInserted");      // the count as it stands
    QTest::addColumn<int>("keystrokeIndex");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("pos");

    // A count that says more than the marks: only marked spaces go.
    QTest::newRow("a space of the text under the cursor stays") << "x 1 2y" << QList<int>{3} << 2 << 1 << "x 1_2y" << 1;
    QTest::newRow("at the line's first character") << " _1b" << QList<int>{1} << 1 << 0 << " _1b" << 0;
    QTest::newRow("the marked space under the typed mark goes") << "a_1b" << QList<int>{1} << 1 << 1 << "a1b" << 1;
}

void TestZeroWidth::removalMends()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, inserted);
    QFETCH(int, spaceInserted);
    QFETCH(int, keystrokeIndex);
    QFETCH(QString, after);
    QFETCH(int, pos);

    // One keystroke per unit; an inserted space joins the mark standing on it.
    QString plain = withMarks(text).replace(u'_', u' ');
    RenderedLine line;
    line.string.append(plain, TextStyle());
    for (int k = 0; k < plain.size(); ++k) {
        if (inserted.contains(k))
            continue;
        const bool standsOnSpace = inserted.contains(k - 1);
        line.keys.append(k);
        line.ranges.append({standsOnSpace ? k - 1 : k, standsOnSpace ? 2 : 1});
    }
    line.insertedSpaces = inserted;
    line.spaceInserted = spaceInserted;

    uint32_t position = uint32_t(line.ranges[keystrokeIndex].start);
    bool firstInsertion = false;
    QList<StyledRange> changes;
    AfterKeyContext context{line, uint32_t(keystrokeIndex), position, true, firstInsertion, nullptr, changes,
                            [](QChar c) { return c.category() == QChar::Mark_NonSpacing; }};
    ZeroWidthSteps::run(AfterKeyStep::SpaceRemoval, context);
    QString got = line.string.text;
    for (int at : line.insertedSpaces)
        got[at] = u'_';
    QCOMPARE(got.replace(QChar(acute), u'1').replace(QChar(diaeresis), u'2'), after);
    QCOMPARE(int(position), pos);
    QVERIFY(rangesCoverText(line));
}

void TestZeroWidth::saraAmInLevelLines_data()
{
    QTest::addColumn<bool>("textLine");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("marked");

    QTest::newRow("Thai level line") << false << "th" << true;
    QTest::newRow("Thai text line") << true << "th" << false;
    QTest::newRow("other layout") << false << "us" << false;
}

void TestZeroWidth::saraAmInLevelLines()
{
    QFETCH(bool, textLine);
    QFETCH(QString, layout);
    QFETCH(bool, marked);

    const LayoutMap map = TextLayouts::mapOf(layout);
    RenderedLine line = makeLine({3, 2, 14}, QString::fromUtf8("ดกำ"));
    uint32_t position = 0;
    bool firstInsertion = false;
    QList<StyledRange> changes;
    AfterKeyContext context{line, 0, position, textLine, firstInsertion, &map, changes, {}};
    ZeroWidthSteps::run(AfterKeyStep::SaraAmMarking, context);
    const QColor blue = QColor::fromRgbF(0, 0, 1), white = QColor::fromRgbF(1, 1, 1);
    for (int k : {1, 2}) {
        const TextStyle s = line.string.styleAt(k);
        QCOMPARE(same(s.foreground, blue) && same(s.background, white), marked);
    }
}

KLAVOLO_TEST_GUILESS_MAIN(TestZeroWidth)
} // namespace tst_zerowidth
#include "tst_zerowidth.moc"

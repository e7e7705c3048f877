// What a finished line leaves behind: the scan for words typed with mistakes,
// the left context of a scrolling text, and, through the controller, the
// summaries and resets at the end of a line and at the end of an imported
// text, with the session log on and off, up to the round of mistyped words
// that follows the text.

#include "tests/support/ControllerFixture.h"
#include "app/typing/LineStart.h"
#include "app/typing/TypingSession.h"
#include "app/record/SessionRecord.h"

#include "engine/TextEnd.h"
#include "engine/TypingEngine.h"
#include "widgets/Controls.h"
#include "text/Rtf.h"
#include "widgets/StyledTextField.h"

#include <QComboBox>

#include <cstdlib>

#include "tests/support/TestMain.h"

namespace tst_textend {

namespace {

QColor grey() { return TypingEngine::gray(); }

// `text` typed right (light grey) except at `mistyped` (grey).
StyledText typedLine(const QString &text, const QList<int> &mistyped)
{
    StyledText line;
    TextStyle right;
    right.background = TypingEngine::lightGray();
    line.append(text, right);
    TextStyle wrong;
    wrong.background = grey();
    for (int k : mistyped)
        line.setStyle(k, 1, wrong);
    return line;
}

QString writeRtf(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(Rtf::write(text));
    return f.fileName();
}

void press(Controller &c, int code)
{
    c.typingSession().enterKeystroke(KeyPress::make(code & 0xFF, uint32_t(code) & ~0xFFu));
}

bool untilTyping()
{
    for (int t = 0; t < 400; ++t) {
        if (!programState().busy() && programState().lineBeingTyped())
            return true;
        TimerDriver::advance(1.0 / 240);
    }
    return false;
}

// Types the line, with a wrong key (X, key code 7) at the keystrokes `wrong`.
void typeLine(Controller &c, const QList<int> &wrong = {})
{
    const QList<int32_t> keys = c.typingLine().renderedLine().keys;
    for (int k = 0; k < keys.size(); ++k)
        press(c, wrong.contains(k) ? 7 : std::abs(keys[k]));
}

int occurrences(const QString &text, const QString &part) { return int(text.count(part)); }

}

class TestTextEnd : public QObject {
    Q_OBJECT
private slots:
    void init();
    void mistypedWords_data();
    void mistypedWords();
    void leftContextFramesTheLine();
    void endOfLine_data();
    void endOfLine();
    void lastLineOfAText_data();
    void lastLineOfAText();
    void scrollingTextGetsItsLeftContext();
};

void TestTextEnd::init()
{
}

void TestTextEnd::mistypedWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("mistyped");
    QTest::addColumn<QString>("words");

    QTest::newRow("two words, one with two mistakes")
        << "the quick brown fox" << QList<int>{5, 12, 13} << " quick quick quick brown brown brown";
    QTest::newRow("first character") << "the quick brown fox" << QList<int>{0} << " the the the";
    QTest::newRow("last character") << "the quick brown fox" << QList<int>{18} << " fox fox fox";
    QTest::newRow("a mistyped blank") << "the quick brown fox" << QList<int>{3} << "";
    QTest::newRow("punctuation belongs to the word") << "well, done" << QList<int>{1} << " well, well, well,";
    QTest::newRow("the same word twice") << "to be or not to be" << QList<int>{3, 17} << " be be be be be be";
    QTest::newRow("a one-word line") << "quail" << QList<int>{0, 4} << " quail quail quail";
    QTest::newRow("no mistakes") << "the quick brown fox" << QList<int>{} << "";
    QTest::newRow("blanks around a word") << "  jumpy  " << QList<int>{4} << " jumpy jumpy jumpy";
}

void TestTextEnd::mistypedWords()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, mistyped);
    QFETCH(QString, words);
    QCOMPARE(TextEnd::mistypedWords(typedLine(text, mistyped), grey()), words);
}

void TestTextEnd::leftContextFramesTheLine()
{
    const FontValue font{QStringLiteral("DejaVu Sans"), 50.1};
    StyledText line = typedLine(QStringLiteral("over the"), {2});
    line.setStyle(0, 4, TextStyle{font, QColor(Qt::black), TypingEngine::lightGray(), false});
    const StyledText context = TextEnd::leftContext(line, font);
    QCOMPARE(context.text, QStringLiteral(".") + QString(19, u' ') + QStringLiteral("over the "));
    QCOMPARE(context.styleAt(0), (TextStyle{font, {}, {}, false}));
    QCOMPARE(context.styleAt(19), (TextStyle{font, {}, {}, false}));
    for (int k = 0; k < line.length(); ++k)
        QCOMPARE(context.styleAt(20 + k), line.styleAt(k));
    QCOMPARE(context.styleAt(context.length() - 1), (TextStyle{font, {}, {}, false}));
}

// The steps after a finished line, on the state the line left: which summary
// is written, what is collected and what is reset.
void TestTextEnd::endOfLine_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<bool>("lastString");
    QTest::addColumn<int>("filePos");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("statistics");
    QTest::addColumn<QString>("summary");   // "", "end of text" (mistakes with the line break), "block"
    QTest::addColumn<bool>("collects");

    QTest::newRow("level line") << false << false << 0 << true << true << "" << false;
    QTest::newRow("text going on") << true << false << 40 << true << true << "" << true;
    QTest::newRow("text gone round, log on") << true << false << 0 << true << true << "end of text" << true;
    QTest::newRow("text gone round, log off") << true << false << 0 << false << true << "" << true;
    QTest::newRow("text gone round, nothing to sum") << true << false << 0 << true << false << "" << true;
    QTest::newRow("last line, log on") << false << true << 0 << true << true << "block" << true;
    QTest::newRow("last line, log off") << false << true << 0 << false << true << "" << true;
}

void TestTextEnd::endOfLine()
{
    QFETCH(bool, drop);
    QFETCH(bool, lastString);
    QFETCH(int, filePos);
    QFETCH(bool, report);
    QFETCH(bool, statistics);
    QFETCH(QString, summary);
    QFETCH(bool, collects);
    ControllerFixture f;
    Controller &c = *f.c;

    RenderedLine line;
    line.string = typedLine(QStringLiteral("the quick brown fox"), {5, 12});
    line.keys = QList<int32_t>(line.string.length(), 49);
    c.engine().startLine(line, drop, lastString);
    ExerciseCounters &k = c.engine().editCounters();
    k.characterSum = 40;
    k.characterSpeedSum = 38;
    k.brownSum = 3;
    k.brownString = 2;
    k.mistakeSum = 1;
    k.clockSum = 20;
    k.statistics = statistics;
    c.importedText().setUpState([&](TextSource::State &st) { st.drop = drop; });
    c.importedText().setUpState([&](TextSource::State &st) { st.lastString = lastString; });
    c.settingsToArrange().createReport = report;
    c.importedText().setUpState([&](TextSource::State &st) { st.isWeb = true; });
    c.sessionRecord().setContentIsHeaded(true);
    c.importedText().setUpState([&](TextSource::State &st) { st.doScrollingHorizontally = false; });
    c.importedText().setUpState([&](TextSource::State &st) { st.repeatContents = QStringLiteral(" dog dog dog"); });
    importedText().setUpState([&](TextSource::State &st) { st.filePos = filePos; });
    importedText().setUpState([&](TextSource::State &st) { st.memoPos = 21; });
    importedText().setUpState([&](TextSource::State &st) { st.fileName = QStringLiteral("/texts/fox.rtf"); });
    const QString logBefore = c.sessionRecord().report().text;

    c.textMode().endOfTextSteps();

    const QString added = c.sessionRecord().report().text.mid(logBefore.size());
    QCOMPARE(occurrences(added, "Characters typed, total: "), summary.isEmpty() ? 0 : 1);
    if (!summary.isEmpty()) {
        // The same characters; at the end of a text the line break after the
        // mistakes is part of their highlighted value.
        const int at = int(added.indexOf(QStringLiteral(" 3 \nAccuracy: ")));
        QVERIFY(at >= 0);
        const TextStyle lineBreak = c.sessionRecord().report().styleAt(int(logBefore.size()) + at + 3);
        QCOMPARE(lineBreak.background.isValid(), summary == "end of text");
    }
    // A summary folds the counters into the session's; the line's mistakes stay.
    QCOMPARE(c.engine().counters().characterSum, summary.isEmpty() ? 40 : 0);
    QCOMPARE(c.engine().counters().characterSumTot, summary.isEmpty() ? 0 : 40);
    QCOMPARE(c.engine().counters().mistakeSum, summary.isEmpty() ? 1 : 0);
    QCOMPARE(c.engine().counters().brownString, 2);
    QCOMPARE(c.engine().counters().statistics, statistics && summary.isEmpty());
    // The content header comes again after the text went round.
    QCOMPARE(c.sessionRecord().contentIsHeaded(), !(report && drop && filePos == 0));

    QVERIFY(!c.importedText().isWeb());
    QCOMPARE(c.importedText().repeatContents(), collects ? QStringLiteral(" dog dog dog quick quick quick brown brown brown")
                                        : QStringLiteral(" dog dog dog"));
    // The end of the text forgets it for the next start.
    QVERIFY(!c.importedText().lastString());
    QCOMPARE(importedText().importedFileName().isEmpty(), lastString);
    QCOMPARE(importedText().textLineStart(), lastString ? 0 : 21);
}

// A text's one line typed with a mistake, the session log on or off: the
// text is let go at once, and the mistyped word is the next text.
void TestTextEnd::lastLineOfAText_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("repeatText");
    QTest::newRow("log on") << true << false;
    QTest::newRow("log off") << false << false;
    QTest::newRow("repeating the text") << true << true;
}

void TestTextEnd::lastLineOfAText()
{
    QFETCH(bool, report);
    QFETCH(bool, repeatText);
    QTemporaryDir dir;
    const QString text = QStringLiteral("the quick brown fox");
    const QString path = writeRtf(dir, "fox.rtf", text);
    ControllerFixture f("us", KeyboardType::ansi,
                        {{"MemoRTF", path}, {"CreateReport", report}, {"repeatText", repeatText}});
    Controller &c = *f.c;
    widgets().metronomeStepper->setValue(0);
    programState().chooseTypingPriority(0);
    c.lineStart().startNextLine();
    QVERIFY(c.importedText().lastString() && !c.importedText().drop());
    QCOMPARE(c.engine().line().string.text, text);
    QCOMPARE(importedText().importedFileName(), path);
    QVERIFY(untilTyping());
    const QString logBefore = c.sessionRecord().report().text;

    typeLine(c, {5});   // the u of quick
    QCOMPARE(c.engine().keystrokeIndex(), c.engine().keystrokeCount());
    QVERIFY(!c.importedText().lastString() && !c.importedText().drop());
    QVERIFY(importedText().importedFileName().isEmpty());
    QCOMPARE(importedText().textLineStart(), 0);
    QCOMPARE(c.importedText().repeatContents(), repeatText ? QString() : QStringLiteral(" quick quick quick"));
    const QString added = c.sessionRecord().report().text.mid(logBefore.size());
    QCOMPARE(occurrences(added, "Characters typed, total: "), report ? 1 : 0);
    QCOMPARE(c.engine().counters().characterSum, report ? 0 : int(text.size()));
    QCOMPARE(c.engine().counters().brownString, 1);
    // Quitting now keeps no text to resume.
    c.settingsKeeper().saveSettings();
    QVERIFY(c.settingsStore()->stringForKey(QStringLiteral("MemoRTF")).isEmpty());

    // The terminator: the mistyped word three times is the next text, or the
    // text starts again.
    press(c, 49);
    QVERIFY(c.importedText().drop() || c.importedText().lastString());
    QCOMPARE(c.engine().line().string.text, repeatText ? text : QStringLiteral("quick quick quick"));
}

// A horizontally scrolling text: the finished line stands left of the next one.
void TestTextEnd::scrollingTextGetsItsLeftContext()
{
    QTemporaryDir dir;
    const QString text = QStringLiteral(
        "The quick brown fox jumps over the lazy dog while five wizards box jumpy quail, "
        "and a pack of my box with five dozen liquor jugs waits by the gate of the old town.");
    ControllerFixture f("us", KeyboardType::ansi,
                        {{"MemoRTF", writeRtf(dir, "fox.rtf", text)}, {"ScrollingHorizontally", true}});
    Controller &c = *f.c;
    widgets().metronomeStepper->setValue(0);
    c.lineStart().startNextLine();
    QVERIFY(c.importedText().drop() && c.textMode().textLineScrolls());
    QVERIFY(c.importedText().stringL().text.isEmpty());
    QVERIFY(untilTyping());
    typeLine(c);
    const StyledText finished = c.engine().line().string;
    QCOMPARE(c.importedText().stringL().text, QStringLiteral(".") + QString(19, u' ') + finished.text + QStringLiteral(" "));
    QCOMPARE(c.importedText().stringL().styleAt(20), finished.styleAt(0));
    QCOMPARE(c.importedText().stringL().styleAt(0).font, c.settings().font);

    // The next line goes on in place with it at its left.
    press(c, 49);
    QVERIFY(!programState().busy() && programState().lineBeingTyped());
    QVERIFY(widgets().viewScroll->styledText().text.startsWith(c.importedText().stringL().text + c.engine().line().string.text));
}

KLAVOLO_TEST_MAIN(TestTextEnd)
} // namespace tst_textend
#include "tst_textend.moc"

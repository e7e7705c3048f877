// Where a line's text comes from at its start: a file opened while launching,
// the resumed text, the repeat of a finished text or of its mistyped words,
// and a starting point chosen in the source text; with empty, unreadable and
// changed files, which lose neither the level nor the remembered text.
#include <QtTest>

#include "exercises/TextSource.h"
#include "text/Rtf.h"
#include "tests/support/TestMain.h"

namespace tst_textsource {

using TextSource::State;
using TextSource::Taken;

} // namespace tst_textsource
Q_DECLARE_METATYPE(TextSource::State)
namespace tst_textsource {

namespace {

const QMap<QString, QString> files{{QStringLiteral("open.rtf"), QStringLiteral("Hello")},
                                   {QStringLiteral("memo.rtf"), QStringLiteral("Some text here")},
                                   {QStringLiteral("empty.rtf"), QString()}};

std::optional<QString> readFake(const QString &path)
{
    if (!files.contains(path))
        return std::nullopt;
    return files.value(path);
}

// A program at start-up: level 7, nothing in memory.
State startUp()
{
    State s;
    s.theLevel = 7;
    return s;
}

// A text that has been typed to its end (the last line finished).
State finishedText()
{
    State s;
    s.theLevel = 0;
    s.fileContents = QStringLiteral("one two");
    s.fileEnd = 7;
    return s;
}

// A text in the middle of its lines.
State runningText()
{
    State s = finishedText();
    s.drop = true;
    s.filePos = 4;
    s.memoPos = 0;
    s.fileName = QStringLiteral("memo.rtf");
    return s;
}

QString describe(const State &s)
{
    return QStringLiteral("contents=%1 end=%2 pos=%3 memo=%4 name=%5 memoRTF=%6 repeat=%7 web=%8 drop=%9 last=%10 "
                          "first=%11 found=%12 dock=%13 scroll=%14 level=%15")
        .arg(s.fileContents)
        .arg(s.fileEnd)
        .arg(s.filePos)
        .arg(s.memoPos)
        .arg(s.fileName, s.memoRTF, s.repeatContents)
        .arg(s.isWeb)
        .arg(s.drop)
        .arg(s.lastString)
        .arg(s.first)
        .arg(s.isFound)
        .arg(s.fileInDock)
        .arg(s.doScrollingHorizontally)
        .arg(s.theLevel);
}

}

class TestTextSource : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void outcomes_data();
    void outcomes();
    void readsRtfFiles();
};

void TestTextSource::steps_data()
{
    QTest::addColumn<State>("before");
    QTest::addColumn<bool>("repeatText");
    QTest::addColumn<State>("after");

    // ---- a file opened while launching ----
    {
        State b = startUp();
        b.fileInDock = true;
        b.fileName = QStringLiteral("open.rtf");
        b.memoRTF = QStringLiteral("memo.rtf");
        b.memoPos = 3;
        State a = b;
        a.fileInDock = false;
        a.fileContents = QStringLiteral("Hello");
        a.fileEnd = 5;
        a.drop = a.first = a.doScrollingHorizontally = true;
        a.filePos = 0;
        a.theLevel = 0;
        a.memoRTF.clear();   // the opened file is not replaced by the remembered one
        QTest::newRow("launch: the opened file is taken") << b << false << a;

        b.fileName = QStringLiteral("empty.rtf");
        a = b;
        a.fileInDock = false;
        a.fileName.clear();
        a.memoPos = 0;
        QTest::newRow("launch: empty file keeps level and memory") << b << false << a;

        b.fileName = QStringLiteral("missing.rtf");
        a.fileName.clear();
        QTest::newRow("launch: unreadable file keeps level and memory") << b << false << a;

        b.fileName = QStringLiteral("open.rtf");
        b.isWeb = true;
        a = b;
        a.fileName = QStringLiteral("memo.rtf");
        a.memoRTF.clear();
        a.fileContents = QStringLiteral("Some text here");
        a.fileEnd = 14;
        a.filePos = 3;
        a.drop = a.first = a.doScrollingHorizontally = true;
        a.theLevel = 0;
        QTest::newRow("launch: not over a pasted text") << b << false << a;
    }

    // ---- the resume ----
    {
        State b = startUp();
        b.memoRTF = QStringLiteral("memo.rtf");
        b.memoPos = 5;
        State a = b;
        a.memoRTF.clear();
        a.fileName = QStringLiteral("memo.rtf");
        a.fileContents = QStringLiteral("Some text here");
        a.fileEnd = 14;
        a.filePos = 5;
        a.drop = a.first = a.doScrollingHorizontally = true;
        a.theLevel = 0;
        QTest::newRow("resume at the remembered line") << b << false << a;

        for (int outside : {14, 50, -3}) {
            b.memoPos = outside;
            State o = a;
            o.memoPos = 0;
            o.filePos = 0;
            QTest::addRow("resume: position %d outside the text", outside) << b << false << o;
        }

        b.memoPos = 5;
        b.memoRTF = QStringLiteral("missing.rtf");
        a = b;
        a.memoRTF.clear();
        a.memoPos = 0;
        QTest::newRow("resume: unreadable at start-up keeps the level") << b << false << a;

        b.memoRTF = QStringLiteral("empty.rtf");
        a = b;
        a.memoRTF.clear();
        a.memoPos = 0;
        a.fileName.clear();
        QTest::newRow("resume: empty file keeps the level") << b << false << a;

        // After a layout rebuild the text is in memory.
        b = runningText();
        b.drop = false;
        b.memoPos = 4;
        b.theLevel = 3;
        b.memoRTF = QStringLiteral("missing.rtf");
        a = b;
        a.memoRTF.clear();
        a.drop = a.first = a.doScrollingHorizontally = true;
        a.filePos = 4;
        a.theLevel = 0;
        QTest::newRow("resume: unreadable, the text in memory goes on") << b << false << a;

        b = startUp();
        b.memoRTF = QStringLiteral("memo.rtf");
        b.isFound = true;
        b.memoPos = 2;
        b.fileContents = QStringLiteral("abcdef");
        b.fileEnd = 6;
        a = b;
        a.isFound = false;
        a.drop = true;
        a.filePos = 2;
        QTest::newRow("resume waits while a start is chosen") << b << false << a;
    }

    // ---- the end of a text ----
    {
        const State b = finishedText();
        State a = b;
        a.drop = a.first = a.doScrollingHorizontally = true;
        QTest::newRow("repeat the whole text") << b << true << a;

        State w = b;
        w.repeatContents = QStringLiteral("wrong words");
        w.isWeb = true;
        a = w;
        a.fileContents = QStringLiteral("wrong words");
        a.fileEnd = 11;
        a.repeatContents.clear();
        a.isWeb = false;
        a.drop = a.first = a.doScrollingHorizontally = true;
        QTest::newRow("repeat the mistyped words") << w << false << a;

        State last = w;
        last.lastString = true;
        QTest::newRow("no repeat while the last line is shown") << last << false << last;

        QTest::newRow("level lines after a text") << b << false << b;
    }

    // ---- a chosen start ----
    {
        State b = runningText();
        b.isFound = true;
        b.memoPos = 4;
        b.filePos = 6;
        State a = b;
        a.isFound = false;
        a.filePos = 4;
        QTest::newRow("a chosen start while a text runs") << b << false << a;

        b = finishedText();
        b.isFound = true;
        b.memoPos = 2;
        b.repeatContents = QStringLiteral("again");
        a = b;
        a.isFound = false;
        a.filePos = 2;
        a.drop = true;
        QTest::newRow("a chosen start before the repeat of words") << b << false << a;

        const State r = runningText();
        QTest::newRow("a running text goes on") << r << true << r;
    }
}

void TestTextSource::steps()
{
    QFETCH(State, before);
    QFETCH(bool, repeatText);
    QFETCH(State, after);

    State s = before;
    TextSource::lineStart(s, TextSource::Settings{repeatText, true}, &readFake);
    QCOMPARE(describe(s), describe(after));
}

void TestTextSource::outcomes_data()
{
    QTest::addColumn<State>("before");
    QTest::addColumn<bool>("repeatText");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("effects");   // l level off, t text shown, s training set reset, r recent, c source controls, L stringL emptied

    State launch = startUp();
    launch.fileInDock = true;
    launch.fileName = QStringLiteral("open.rtf");
    QTest::newRow("launch") << launch << false << int(Taken::Launch) << "ltsr";
    launch.fileName = QStringLiteral("empty.rtf");
    QTest::newRow("launch refused") << launch << false << int(Taken::None) << "";

    State resume = startUp();
    resume.memoRTF = QStringLiteral("memo.rtf");
    QTest::newRow("resume") << resume << false << int(Taken::Resume) << "ltsr";

    QTest::newRow("repeat") << finishedText() << true << int(Taken::Repeat) << "ltcL";

    State found = runningText();
    found.isFound = true;
    QTest::newRow("chosen start") << found << false << int(Taken::ChosenStart) << "";
    QTest::newRow("nothing") << runningText() << false << int(Taken::None) << "";
}

void TestTextSource::outcomes()
{
    QFETCH(State, before);
    QFETCH(bool, repeatText);
    QFETCH(int, taken);
    QFETCH(QString, effects);

    State s = before;
    const TextSource::Outcome o = TextSource::lineStart(s, TextSource::Settings{repeatText, false}, &readFake);
    QCOMPARE(int(o.taken), taken);
    QString got;
    if (o.levelOff) got += u'l';
    if (o.showText) got += u't';
    if (o.resetTrainingSet) got += u's';
    if (o.noteRecentDocument) got += u'r';
    if (o.sourceControls) got += u'c';
    if (o.emptyStringL) got += u'L';
    QCOMPARE(got, effects);
    if (taken != int(Taken::None) && taken != int(Taken::ChosenStart))
        QVERIFY(!s.doScrollingHorizontally);   // copied from the setting
}

void TestTextSource::readsRtfFiles()
{
    // (Files themselves are read with the checks of an outside file: tst_outsidefile.)
    QCOMPARE(TextSource::rtfText(Rtf::write(QStringLiteral("Grüße\nzwei"))),
             std::optional<QString>(QStringLiteral("Grüße\nzwei")));
    QCOMPARE(TextSource::rtfText("just text"), std::nullopt);
    QCOMPARE(TextSource::rtfText(QByteArray()), std::nullopt);
}

KLAVOLO_TEST_GUILESS_MAIN(TestTextSource)
} // namespace tst_textsource
#include "tst_textsource.moc"

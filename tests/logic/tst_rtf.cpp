// The RTF reader and writer: a table of snippets, documents of word
// processors, damaged input, round trips.
#include <QtTest>
#include <QTextBlock>
#include <QTextDocument>

#include "text/Rtf.h"
#include "exercises/TextImport.h"

#include <QRandomGenerator>

#include "tests/support/TestMain.h"

Q_DECLARE_METATYPE(Rtf::Run)

namespace tst_rtf {

using Replacements = QList<std::pair<QString, QString>>;

class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void readsWhatAReaderSees_data();
    void readsWhatAReaderSees();
    void tablesLineForLine_data();
    void tablesLineForLine();
    void wordProcessorDocuments_data();
    void wordProcessorDocuments();
    void styles();
    void damaged_data();
    void damaged();
    void fillsDocument();
    void writes();
    void controlCharactersBecomeBlanks_data();
    void controlCharactersBecomeBlanks();
    void roundTrip_data();
    void roundTrip();
    void styledRoundTrip_data();
    void styledRoundTrip();
    void textDocumentRoundTrip();
    void keptFormIsTheTextReadBack_data();
    void keptFormIsTheTextReadBack();
    void keptFormOfAKeptTextIsTheSameString();
};

void TestRtf::reads_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    const QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n"
                            "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
                            "{\\colortbl;\\red255\\green255\\blue255;}\n"
                            "\\pard\\f0\\fs24 \\cf0 ";
    QTest::newRow("plain") << QByteArray("{\\rtf1 Hello world}") << "Hello world";
    QTest::newRow("delimiting space eaten") << QByteArray("{\\rtf1\\b Bold}") << "Bold";
    QTest::newRow("par line tab") << QByteArray("{\\rtf1 a\\par b\\line c\\tab d}") << "a\nb\nc\td";
    QTest::newRow("backslash newline is a paragraph") << head + "one\\\ntwo}" << "one\ntwo";
    QTest::newRow("raw line ends ignored") << QByteArray("{\\rtf1 a\r\nb\nc}") << "abc";
    QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 \\{x\\}\\\\}") << "{x}\\";
    QTest::newRow("hex cp1252") << head + "caf\\'e9 \\'93hi\\'94 \\'80}" << QString::fromUtf8("café “hi” €");
    QTest::newRow("unicode uc0") << head + "\\uc0\\u8220 hi\\u8221 }" << QString::fromUtf8("“hi”");
    QTest::newRow("unicode uc1 skips fallback") << QByteArray("{\\rtf1\\uc1 x\\u1513?y}") << QString::fromUtf8("xשy");
    QTest::newRow("unicode skips hex fallback") << QByteArray("{\\rtf1\\uc1 \\u233\\'e9!}") << QString::fromUtf8("é!");
    QTest::newRow("unicode uc2") << QByteArray("{\\rtf1\\uc2 \\u1488ab c}") << QString::fromUtf8("א c");
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1\\uc1 \\u-3913?}") << QString(QChar(0xF0B7));
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1\\uc0 \\u55357\\u56832 }") << QString::fromUtf8("😀");
    QTest::newRow("uc is scoped to its group") << QByteArray("{\\rtf1\\uc1 {\\uc0 \\u1488 x}\\u1489 yz}")
                                               << QString::fromUtf8("אxבz");
    QTest::newRow("hebrew") << head + "\\uc0\\u1513 \\u1500 \\u1493 \\u1501 }" << QString::fromUtf8("שלום");
    QTest::newRow("skips destinations")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Times;}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
                      "{\\*\\generator Word;}{\\pict\\pngblip 89504e47}{\\*\\expandedcolortbl;;}Body}")
        << "Body";
    QTest::newRow("ignorable destination with nested groups")
        << QByteArray("{\\rtf1 a{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt link}b}") << "alinkb";
    QTest::newRow("named characters")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~}")
        << QString::fromUtf8("—–•‘’“”\u00A0");
    QTest::newRow("cp1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << QString::fromUtf8("При");
    QTest::newRow("cp932 double byte") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0!}") << QString::fromUtf8("あ!");
    QTest::newRow("unknown code page as latin-1") << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'c4}")
                                                  << QString::fromUtf8("Ä");
    QTest::newRow("leading white space") << QByteArray("  \n{\\rtf1 ok}") << "ok";
    QTest::newRow("text after the document ignored") << QByteArray("{\\rtf1 ok}\n\0garbage", 18) << "ok";
    QTest::newRow("huge parameter") << QByteArray("{\\rtf1\\fs99999999999999999999 x}") << "x";
}

void TestRtf::reads()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const Rtf::Document d = Rtf::read(rtf);
    QVERIFY2(d.ok(), qPrintable(d.error));
    QCOMPARE(d.text, text);
}

// The text of a document is the body a reader sees.
void TestRtf::readsWhatAReaderSees_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("headers and footers out")
        << QByteArray("{\\rtf1{\\header\\pard\\plain Head\\par}{\\footerl Foot}{\\headerf First}{\\*\\footerr R}Body\\par}")
        << "Body\n";
    QTest::newRow("list labels out with their tab")
        << QByteArray("{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\listtext\\pard\\plain\\f3 \\'b7\\tab}Item\\par"
                      "{\\pntext\\pard\\plain 2.\\tab}{\\*\\pn\\pnlvlbody{\\pntxta .}}Next\\par}")
        << "Item\nNext\n";
    QTest::newRow("footnote without star out, its mark too")
        << QByteArray("{\\rtf1 word{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} The note.} goes on}")
        << "word goes on";
    QTest::newRow("index and contents entries out")
        << QByteArray("{\\rtf1 a{\\xe{\\v entry}}b{\\tc Contents}c}") << "abc";
    QTest::newRow("old-style field instruction out, result in")
        << QByteArray("{\\rtf1 See {\\field{\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt the page}}.}") << "See the page.";
    QTest::newRow("field and result marked ignorable stay")
        << QByteArray("{\\rtf1 a {\\*\\field{\\*\\fldinst HYPERLINK x}{\\*\\fldrslt link}} b"
                      "{\\field{\\*\\fldinst y}{\\fldrslt{\\*\\fldrslt c}}}}")
        << "a link bc";
    QTest::newRow("unknown ignorable destination out")
        << QByteArray("{\\rtf1 a{\\*\\unknown {nested} text \\'e9}b{\\*{\\x}y}c}") << "abc";
    QTest::newRow("comments and bookmarks out")
        << QByteArray("{\\rtf1 a{\\atnid X}\\chatn{\\annotation note}b{\\bkmkstart mark}c{\\revtbl {Unknown;}}d}")
        << "abcd";
    QTest::newRow("cells and rows end as lines")
        << QByteArray("{\\rtf1\\trowd\\cellx1\\cellx2\\intbl A\\cell B\\cell\\row\\intbl C\\cell\\cell\\row After\\par}")
        << "A\nB\nC\n\nAfter\n";
    // A nested table's cells end as lines, as an outer table's do; what
    // follows it in its outer cell (text, an empty paragraph, the cell's end)
    // goes on as anywhere else.
    QTest::newRow("nested cells")
        << QByteArray("{\\rtf1\\intbl a\\cell b\\nestcell{\\nonesttables x}c\\nestcell{\\*\\nesttableprops\\nestrow}"
                      "{\\nonesttables\\par}\\cell\\row d}")
        << "a\nb\nc\n\nd";
    QTest::newRow("nested table, then an empty paragraph in its cell")
        << QByteArray("{\\rtf1\\intbl\\itap2 b\\nestcell c\\nestcell{\\*\\nesttableprops\\nestrow}"
                      "\\pard\\intbl\\itap1\\par\\cell\\row d\\par}")
        << "b\nc\n\n\nd\n";
    QTest::newRow("nested table of two rows")
        << QByteArray("{\\rtf1\\intbl a\\cell\\itap2 b\\nestcell c\\nestcell{\\*\\nesttableprops\\nestrow}"
                      "d\\nestcell e\\nestcell{\\*\\nesttableprops\\nestrow}{\\nonesttables\\par}\\itap1\\cell"
                      "\\row After\\par}")
        << "a\nb\nc\nd\ne\n\nAfter\n";
    QTest::newRow("text after a nested table in its cell")
        << QByteArray("{\\rtf1\\intbl\\itap2 b\\nestcell{\\*\\nesttableprops\\nestrow}{\\nonesttables\\par}"
                      "\\itap1 more\\cell\\cell\\row d}")
        << "b\nmore\n\nd";
    QTest::newRow("an empty cell after the one with a nested table")
        << QByteArray("{\\rtf1\\intbl\\itap2 b\\nestcell{\\*\\nesttableprops\\nestrow}{\\nonesttables\\par}"
                      "\\itap1\\cell\\cell\\row d}")
        << "b\n\n\nd";
    // A row has the cells its definition declares (\cellx); a writer's
    // surplus \cell at its end is none of them and adds no line.
    QTest::newRow("cells beyond the row's definition")
        << QByteArray("{\\rtf1\\trowd\\cellx1\\cellx2\\intbl A\\cell\\cell\\cell\\cell\\row After\\par}")
        << "A\n\nAfter\n";
    QTest::newRow("a nested table's definition is its own")
        << QByteArray("{\\rtf1\\trowd\\cellx1\\cellx2\\intbl A\\cell\\itap2 b\\nestcell"
                      "{\\*\\nesttableprops\\trowd\\itap2\\cellx1\\nestrow}\\itap1\\cell\\row After\\par}")
        << "A\nb\n\nAfter\n";
    QTest::newRow("page, section, column and line breaks")
        << QByteArray("{\\rtf1 one\\page two\\sect three\\column four\\line five}") << "one\ntwo\nthree\nfour\nfive";
    QTest::newRow("a break after a paragraph adds no line")
        << QByteArray("{\\rtf1\\page one\\par\\page two\\par\\sect\\sectd{\\page}}") << "one\ntwo\n";
    QTest::newRow("font character sets")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}"
                      "{\\f2\\fcharset238 Arial;}{\\f3\\fcharset161{\\*\\panose 0}Arial;}}"
                      "\\f1\\'cf\\'f0\\'e8 \\f2\\'9e\\'e8 \\f3\\'c1\\'e1 \\f0\\'e9}")
        << QString::fromUtf8("При žč Αα é");
    QTest::newRow("font without a character set takes the document's")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fcharset1 X;}}\\f0\\'cf{\\f1\\'cf}\\f7\\'cf}")
        << QString::fromUtf8("ППП");
    QTest::newRow("code page of a font")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fnil\\cpg1251 A;\\f1\\fcharset238 B;}\\f0\\'cf\\f1\\'9e}")
        << QString::fromUtf8("Пž");
    QTest::newRow("default font, plain and groups")
        << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}}"
                      "\\'cf\\f0\\'cf\\plain\\'cf\\f0{\\f1\\'cf}\\'cf}")
        << QString::fromUtf8("ПÏППÏ");
    QTest::newRow("double-byte font")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset128 MS Mincho;}}\\f1\\'82\\'a0\\f0\\'e9}")
        << QString::fromUtf8("あé");
    QTest::newRow("symbol font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\froman\\fcharset2 Symbol;}}x{\\f1\\'b7 abg}{\\f1\\uc1\\u-3913?}"
                      "{\\uc1\\u-3913?}}")
        << QString::fromUtf8("x• αβγ•") + QChar(0xF0B7);   // outside the Symbol font a private-use character stays
    QTest::newRow("binary data skipped by its length")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin7 }{\\par}}b\\bin3 xyzc}") << "abc";
}

void TestRtf::readsWhatAReaderSees()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const Rtf::Document d = Rtf::read(rtf);
    QVERIFY2(d.ok(), qPrintable(d.error));
    QCOMPARE(d.text, text);
}

// The tables of three word processors, line for line as their reader
// (LibreOffice's text export) shows them, empty lines included: a row with a
// merged cell, a nested table of two rows in a cell, text after the nested
// table, and a last row with cells beyond its definition.  Each writer ends
// the nested table's cell in its own way: LibreOffice (from its own format)
// goes on with the text and redefines the row with the nested table's
// definition; LibreOffice from .docx ends the cell with an empty paragraph,
// defines the row again and adds two surplus cells; AbiWord ends the nested
// table with a paragraph of its own and the cell with another, and gives the
// nested row's definition its own level.
void TestRtf::tablesLineForLine_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    const QByteArray mergedRow = "\\pard Before:\\par\\trowd\\cellx6425\\cellx9638\\pard\\intbl Merged\\cell"
                                 "\\pard\\intbl Third\\cell\\row\\pard";
    const QByteArray nestedTable =
        "\\pard\\intbl\\itap2 in 1\\nestcell\\pard\\intbl\\itap2 in 2\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx1606\\cellx3213\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap2 in 3\\nestcell\\pard\\intbl\\itap2 in 4\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx1606\\cellx3213\\nestrow}{\\nonesttables\\par}";
    const QString table = QStringLiteral("Before:\nMerged\nThird\nLeft\nOuter\nin 1\nin 2\nin 3\nin 4\n");
    QTest::newRow("LibreOffice")
        << "{\\rtf1\\ansi" + mergedRow + "\\trowd\\cellx3213\\cellx6425\\cellx9638\\pard\\intbl Left\\cell"
               "\\pard\\intbl Outer\\par" + nestedTable + "\\pard\\intbl Two\\par\\pard\\intbl paragraphs\\cell\\cell\\row"
               "\\pard\\pard End.\\par}"
        << table + "Two\nparagraphs\nEnd.\n";
    QTest::newRow("LibreOffice from docx")
        << "{\\rtf1\\ansi" + mergedRow + "\\trowd\\cellx3213\\cellx6425\\cellx9638\\pard\\intbl Left\\cell"
               "\\pard\\intbl Outer\\par" + nestedTable + "\\pard\\intbl\\cell\\trowd\\cellx3213\\cellx6425\\cellx9638"
               "\\pard\\intbl Two\\par\\pard\\intbl paragraphs\\cell\\cell\\cell\\row\\pard\\pard End.\\par}"
        << table + "\nTwo\nparagraphs\nEnd.\n";
    QTest::newRow("AbiWord")
        << QByteArray("{\\rtf1\\ansi\\pard\\itap0 Before:\\par{\\trowd\\itap1\\cellx6460\\cellx9673"
                      "\\pard\\intbl\\itap1 Merged\\cell\\pard\\intbl\\itap1 Third\\cell\\row"
                      "\\trowd\\itap1\\cellx3247\\cellx6460\\cellx9673\\pard\\intbl\\itap1 Left\\cell"
                      "\\pard\\intbl\\itap1 Outer\\par{\\pard\\intbl\\itap2 in 1\\nestcell\\pard\\intbl\\itap2 in 2\\nestcell"
                      "\\itap2{\\*\\nesttableprops\\trowd\\itap2\\cellx1641\\cellx3248\\nestrow}"
                      "\\pard\\intbl\\itap2 in 3\\nestcell\\pard\\intbl\\itap2 in 4\\nestcell"
                      "\\itap2{\\*\\nesttableprops\\trowd\\itap2\\cellx1641\\cellx3248\\nestrow}}{\\*\\abiendtable}\\par"
                      "\\pard\\intbl\\itap1\\cell\\pard\\intbl\\itap1 Two\\par\\pard\\intbl\\itap1 paragraphs\\cell\\row}"
                      "{\\*\\abiendtable}\\par\\pard\\itap0 End.\\par}")
        << table + "\n\nTwo\nparagraphs\n\nEnd.\n";
}

void TestRtf::tablesLineForLine()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const Rtf::Document d = Rtf::read(rtf);
    QVERIFY2(d.ok(), qPrintable(d.error));
    QCOMPARE(d.text.split(u'\n'), text.split(u'\n'));
}

namespace {

// What a typist cannot tell apart: the exercise types every run of blanks,
// tabs and line breaks as one blank, so blanks at a line's end and empty
// lines are left out.  LibreOffice's export also begins with a byte-order mark.
QString typed(QString text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\t')))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

}

// Documents written by LibreOffice (directly, and from .docx and .doc), by
// AbiWord, and by hand in the shape of Word and WordPad (tests/fixtures/rtf,
// made by make_corpus.py there).  Beside each, NAME.txt is LibreOffice's text
// export of it; the reader's text is that export with these differences:
// - LibreOffice writes each list label after four blanks; list labels stay out.
// - LibreOffice writes a footnote's number after the word it marks; the note
//   is out, and so is its mark.
// - Rows name the other differences (the replacements: LibreOffice's text,
//   then the reader's) with their reasons.
void TestRtf::wordProcessorDocuments_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Replacements>("differences");
    const auto mark = [](const QString &word) { return std::pair(word + u'1', word); };
    QTest::newRow("LibreOffice, Latin") << "lo-latin" << Replacements{mark(QString::fromUtf8("Übermaß"))};
    QTest::newRow("LibreOffice from docx, Cyrillic") << "lo-docx-cyrillic" << Replacements{mark(QString::fromUtf8("чаю"))};
    QTest::newRow("LibreOffice from doc, Greek") << "lo-doc-greek" << Replacements{mark(QString::fromUtf8("κόσμε"))};
    QTest::newRow("LibreOffice, CJK") << "lo-cjk" << Replacements{mark(QString::fromUtf8("漢字"))};
    QTest::newRow("AbiWord, Latin") << "abiword-latin" << Replacements{mark(QString::fromUtf8("kůň"))};
    QTest::newRow("AbiWord, Cyrillic") << "abiword-cyrillic" << Replacements{mark(QString::fromUtf8("сноской"))};
    QTest::newRow("AbiWord, Greek and CJK") << "abiword-greek-cjk" << Replacements{mark(QString::fromUtf8("Σημείωση"))};
    QTest::newRow("AbiWord, lists") << "abiword-lists" << Replacements{};
    // LibreOffice keeps Symbol-font characters as private-use characters
    // (U+F0xx), which no keyboard types; the reader gives the characters the
    // font shows.
    QTest::newRow("Word, lists")
        << "word-lists"
        << Replacements{{u"x \uF0B7 y"_qs, u"x • y"_qs}, {u"\uF061\uF062\uF067"_qs, u"αβγ"_qs}};
    QTest::newRow("Word, fields and notes") << "word-fields" << Replacements{mark("note")};
    QTest::newRow("Word, tables") << "word-tables" << Replacements{};
    QTest::newRow("Word, Cyrillic and other character sets") << "word-cyrillic" << Replacements{};
    // LibreOffice decodes nothing in a font of the default character set
    // (\fcharset1); the reader takes the document's code page.
    QTest::newRow("Word, code pages") << "word-codepages" << Replacements{{u"Default set: \uFFFD"_qs, u"Default set: Ä"_qs}};
    QTest::newRow("Word, binary picture") << "word-bin" << Replacements{};
    QTest::newRow("WordPad") << "wordpad" << Replacements{};
}

void TestRtf::wordProcessorDocuments()
{
    QFETCH(QString, name);
    QFETCH(Replacements, differences);
    const QString folder = QStringLiteral(KLAVOLO_SOURCE_DIR "/tests/fixtures/rtf/");
    QFile rtfFile(folder + name + ".rtf");
    QFile textFile(folder + name + ".txt");
    QVERIFY2(rtfFile.open(QIODevice::ReadOnly), qPrintable(rtfFile.fileName()));
    QVERIFY2(textFile.open(QIODevice::ReadOnly), qPrintable(textFile.fileName()));

    QString expected = QString::fromUtf8(textFile.readAll());
    expected.remove(QRegularExpression(QStringLiteral("^    (?:•|\\d+\\.) "),
                                       QRegularExpression::MultilineOption));
    for (const auto &[libreOffice, reader] : differences) {
        QVERIFY2(expected.contains(libreOffice), qPrintable(libreOffice));
        expected.replace(libreOffice, reader);
    }
    const Rtf::Document d = Rtf::read(rtfFile.readAll());
    QVERIFY2(d.ok(), qPrintable(d.error));
    QCOMPARE(typed(d.text), typed(expected));
    // The tables read line for line, empty lines included.
    if (name == QLatin1String("word-tables")) {
        expected.remove(QChar(0xFEFF));
        QCOMPARE(d.text.split(u'\n'), expected.split(u'\n'));
    }
}

void TestRtf::styles()
{
    const Rtf::Document d = Rtf::read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                      "a\\b b\\i c\\b0 d\\i0 {\\cf1 e}{\\cf2\\b f}\\cf9 g\\b\\plain h}");
    QVERIFY2(d.ok(), qPrintable(d.error));
    QCOMPARE(d.text, QString("abcdefgh"));
    using S = Rtf::Style;
    const QList<Rtf::Run> expected = {
        {1, 1, S{true, false, {}}},
        {2, 1, S{true, true, {}}},
        {3, 1, S{false, true, {}}},
        {4, 1, S{false, false, QColor(255, 0, 0)}},
        {5, 1, S{true, false, QColor(0, 0, 255)}},
    };
    QCOMPARE(d.runs, expected);   // \cf9 (no such colour) is the default colour, \plain resets
}

void TestRtf::damaged_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("partial");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("empty") << QByteArray() << "" << "Not an RTF document";
    QTest::newRow("plain text") << QByteArray("Hello") << "" << "Not an RTF document";
    QTest::newRow("unclosed group") << QByteArray("{\\rtf1 Hello {\\b world") << "Hello world"
                                    << "ends inside 2 open group";
    QTest::newRow("lone backslash") << QByteArray("{\\rtf1 ab\\") << "ab" << "lone backslash";
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb" << "Bad hexadecimal escape";
    QTest::newRow("hex cut off") << QByteArray("{\\rtf1 a\\'e") << "ae" << "Bad hexadecimal escape";
    QTest::newRow("unicode at the end") << QByteArray("{\\rtf1\\uc5 x\\u1488") << QString::fromUtf8("xא")
                                        << "open group";
    QTest::newRow("binary noise") << QByteArray("{\\rtf1 \xff\xfe\x01\\\x02}", 13) << QString::fromUtf8("ÿþ") << "";
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x"
                                  << "x" << "open group";
    QTest::newRow("colour table never closed") << QByteArray("{\\rtf1{\\colortbl;\\red1") << "" << "open group";
    QTest::newRow("font table never closed") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204 Ar") << "" << "open group";
    QTest::newRow("binary data beyond the end") << QByteArray("{\\rtf1 a\\bin99 }}xy") << "a" << "open group";
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab" << "";
    QTest::newRow("ignorable mark at the end") << QByteArray("{\\rtf1 a{\\*") << "a" << "open group";
    QTest::newRow("font numbers and code pages beyond range")
        << QByteArray("{\\rtf1{\\fonttbl{\\f-7\\cpg-3 A;}{\\f99999999999\\fcharset99999999999 B;}}"
                      "\\f-7\\'c4\\f2147483647\\'c4}")
        << QString::fromUtf8("ÄÄ") << "";
}

void TestRtf::damaged()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, partial);
    QFETCH(QString, errorPart);
    const Rtf::Document d = Rtf::read(rtf);
    QCOMPARE(d.text, partial);
    if (errorPart.isEmpty())
        QVERIFY2(d.ok(), qPrintable(d.error));
    else
        QVERIFY2(d.error.contains(errorPart), qPrintable(d.error));
}

void TestRtf::fillsDocument()
{
    const Rtf::Document d = Rtf::read("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}One \\b two\\b0\\par "
                                      "\\i three\\i0  {\\cf1 four}}");
    QVERIFY2(d.ok(), qPrintable(d.error));
    QTextDocument doc;
    doc.setPlainText("old");
    Rtf::fill(doc, d);
    QCOMPARE(doc.toPlainText(), QString("One two\nthree four"));
    QCOMPARE(doc.blockCount(), 2);
    QTextCursor c(&doc);
    c.setPosition(5);   // inside "two"
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    c.setPosition(2);
    QVERIFY(c.charFormat().fontWeight() != int(QFont::Bold));
    c.setPosition(10);  // inside "three"
    QVERIFY(c.charFormat().fontItalic());
    c.setPosition(16);  // inside "four"
    QCOMPARE(c.charFormat().foreground().color(), QColor(0, 128, 0));
}

void TestRtf::writes()
{
    const QByteArray out = Rtf::write(QString::fromUtf8("a{b}\\c\td\né ש😀\r\nz"));
    QVERIFY(out.startsWith("{\\rtf1\\ansi"));
    QVERIFY(out.endsWith("}\n"));
    QVERIFY(out.contains("a\\{b\\}\\\\c\\tab d\\par\n\\u233?"));
    QVERIFY(out.contains("\\u1513?"));
    QVERIFY(out.contains("\\u-10179?\\u-8704?"));   // the surrogates of U+1F600, signed
    QVERIFY(out.contains("\\par\nz}"));
    for (char c : out)
        QVERIFY(uchar(c) < 0x80);
}

// What RTF cannot hold of a plain text: line ends come back as '\n', and
// every other control character but the tab as a blank, so that the words
// on either side of it stay apart.
void TestRtf::controlCharactersBecomeBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("vertical tab and form feed") << "alpha\vbeta\fgamma delta" << "alpha beta gamma delta";
    QTest::newRow("other controls") << QStringLiteral("a\u0001b\u001Bc\u001Fd\u007Fe") << "a b c d e";
    QTest::newRow("a null character") << QString("a") + QChar(0) + "b" << "a b";
    QTest::newRow("line ends and tabs") << "a\r\nb\rc\nd\te" << "a\nb\nc\nd\te";
}

void TestRtf::controlCharactersBecomeBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    const Rtf::Document d = Rtf::read(Rtf::write(text));
    QVERIFY2(d.ok(), qPrintable(d.error));
    QCOMPARE(d.text, readBack);
}

void TestRtf::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << "The quick brown fox.";
    QTest::newRow("specials") << "{}\\ \t tab\nnew line";
    QTest::newRow("accents and scripts") << QString::fromUtf8("Ærø café — «ß» Привет שלום ไทย 😀");
    QTest::newRow("leading spaces") << "  two\n  lines  ";
}

void TestRtf::roundTrip()
{
    QFETCH(QString, text);
    const Rtf::Document d = Rtf::read(Rtf::write(text));
    QVERIFY2(d.ok(), qPrintable(d.error));
    QCOMPARE(d.text, text);
}

void TestRtf::styledRoundTrip_data()
{
    using S = Rtf::Style;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Rtf::Run>>("runs");
    QTest::newRow("bold heading") << "Agreement\n\nBody text." << QList<Rtf::Run>{{0, 9, S{true, false, {}}}};
    QTest::newRow("bold across a paragraph") << "one\ntwo" << QList<Rtf::Run>{{2, 3, S{true, false, {}}}};
    QTest::newRow("every style")
        << "a b c d e"
        << QList<Rtf::Run>{{0, 1, S{true, false, {}}}, {2, 1, S{false, true, {}}}, {4, 1, S{true, true, {}}},
                           {6, 1, S{false, false, QColor(20, 60, 140)}}, {8, 1, S{true, false, QColor(0, 0, 0)}}};
    QTest::newRow("colours reused") << "xyz"
                                    << QList<Rtf::Run>{{0, 1, S{false, false, QColor(1, 2, 3)}},
                                                       {1, 1, S{true, false, QColor(4, 5, 6)}},
                                                       {2, 1, S{false, false, QColor(1, 2, 3)}}};
    QTest::newRow("styled specials") << QString::fromUtf8("{x}\\\tcafé 😀")
                                     << QList<Rtf::Run>{{0, 9, S{false, true, {}}}};
    QTest::newRow("styled end") << "plain BOLD" << QList<Rtf::Run>{{6, 4, S{true, false, {}}}};
}

void TestRtf::styledRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QList<Rtf::Run>, runs);
    const Rtf::Document d = Rtf::read(Rtf::write(Rtf::Document{text, runs, {}}));
    QVERIFY2(d.ok(), qPrintable(d.error));
    QCOMPARE(d.text, text);
    QCOMPARE(d.runs, runs);
}

// What fill() puts into a text document comes back out, and writes and reads
// as it was: the bold headings of a bundled document survive a save.
void TestRtf::textDocumentRoundTrip()
{
    const Rtf::Document original = Rtf::read("{\\rtf1{\\colortbl;\\red0\\green0\\blue0;\\red20\\green60\\blue140;}"
                                             "\\cf1 {\\b\\fs32\\cf2 Title}\\par\\par Body \\i text\\i0 .\\par{\\b In short}\\par end}");
    QVERIFY2(original.ok(), qPrintable(original.error));
    QTextDocument doc;
    Rtf::fill(doc, original);
    const Rtf::Document taken = Rtf::fromTextDocument(doc);
    QCOMPARE(taken.text, original.text);
    QCOMPARE(taken.runs, original.runs);
    const Rtf::Document saved = Rtf::read(Rtf::write(taken));
    QVERIFY2(saved.ok(), qPrintable(saved.error));
    QCOMPARE(saved.text, original.text);
    QCOMPARE(saved.runs, original.runs);
    QVERIFY(saved.runs.first().style.bold);
    QCOMPARE(saved.text.mid(saved.runs.first().start, saved.runs.first().length), QString("Title"));
    // Overlapping and out-of-range runs are left out, never written wrongly.
    const Rtf::Document odd = Rtf::read(Rtf::write(Rtf::Document{
        "abcdef", {{0, 3, {true, false, {}}}, {2, 2, {false, true, {}}}, {4, 9, {true, false, {}}}}, {}}));
    QVERIFY2(odd.ok(), qPrintable(odd.error));
    QCOMPARE(odd.text, QString("abcdef"));
    QCOMPARE(odd.runs, (QList<Rtf::Run>{{0, 3, {true, false, {}}}}));
}

// A pasted text is kept as RTF and typed in the form that reading it back
// gives; the loader works that form out on the text itself.
void TestRtf::keptFormIsTheTextReadBack_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("plain") << QStringLiteral("The quick brown fox.");
    QTest::newRow("empty") << QString();
    QTest::newRow("line ends") << QStringLiteral("a\r\nb\rc\nd\r\r\ne\n\rf\r");
    QTest::newRow("blanks after line ends") << QStringLiteral("a\n b\r\n  c\t d");
    QTest::newRow("tabs") << QStringLiteral("\ta\t\tb \t c");
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c) + QStringLiteral("x");
    QTest::newRow("every control character") << controls + QChar(0x7F) + QChar(0x80) + QChar(0x9F);
    QTest::newRow("escaped characters") << QStringLiteral("\\par {x} \\u1234? \\{\\}");
    QTest::newRow("beyond ASCII, then digits and marks")
        << QString::fromUtf8("caf\u00e9 12 \u00e9? \u20ac3 \u00a0\u2011\u2028\u2029 \ufffd\uffff");
    QTest::newRow("surrogate pairs and lone halves")
        << QString::fromUtf8("\U0001F600 x") + QChar(0xD800) + QStringLiteral("y") + QChar(0xDC00);
    // Random texts of every kind of character above.
    QRandomGenerator random(7);
    const QString pieces = QStringLiteral("ab \t\r\n\\{}?1") + QChar(0) + QChar(0x0B) + QChar(0x1F) + QChar(0x7F)
                           + QChar(0xE9) + QChar(0x2028) + QChar(0xD83D) + QChar(0xDE00) + QChar(0xFFFF);
    for (int n = 0; n < 20; ++n) {
        QString text;
        for (int k = 0; k < 400; ++k)
            text += pieces.at(random.bounded(int(pieces.size())));
        QTest::addRow("random %d", n) << text;
    }
}

void TestRtf::keptFormIsTheTextReadBack()
{
    QFETCH(QString, pasted);
    QCOMPARE(TextImport::keptForm(pasted), Rtf::read(Rtf::write(pasted)).text);
}

// A text that is already in its kept form is taken as it is: a pasted text
// of megabytes is held once, not twice.
void TestRtf::keptFormOfAKeptTextIsTheSameString()
{
    const QString pasted = QStringLiteral("one line\n\tand another\n").repeated(1000);
    const QString kept = TextImport::keptForm(pasted);
    QCOMPARE(kept, pasted);
    QCOMPARE(kept.constData(), pasted.constData());
}

KLAVOLO_TEST_MAIN(TestRtf)
} // namespace tst_rtf
#include "tst_rtf.moc"

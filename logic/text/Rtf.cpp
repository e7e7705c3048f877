#include "text/Rtf.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string_view>

namespace Rtf {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The characters of the Symbol font, 0x20..0xFF (0: no character).  Word
// writes them as bytes in that font or as U+F020..U+F0FF; a list bullet in
// Symbol is 0xB7.
constexpr std::array<char16_t, 224> symbolFont = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220D,
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    0xF8E5, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0xF8E6, 0xF8E7, 0x21B5,
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0xF8E8, 0xF8E9, 0xF8EA, 0x2211, 0xF8EB, 0xF8EC,
    0xF8ED, 0xF8EE, 0xF8EF, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3, 0xF8F4,
    0x0000, 0x232A, 0x222B, 0x2320, 0xF8F5, 0x2321, 0xF8F6, 0xF8F7,
    0xF8F8, 0xF8F9, 0xF8FA, 0xF8FB, 0xF8FC, 0xF8FD, 0xF8FE, 0x0000};

QString symbolCharacter(int byte)
{
    if (byte < 0x20 || byte > 0xFF || symbolFont[byte - 0x20] == 0)
        return {};
    return QString(QChar(symbolFont[byte - 0x20]));
}

// The code page that stands for the Symbol font's own encoding.
constexpr int symbolPage = -2;

// The code page of a font's \fcharset; 0 where the document's own applies.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;     // ANSI
    case 77: return 10000;   // Mac Roman
    case 128: return 932;    // Shift-JIS
    case 129: return 949;    // Hangul
    case 130: return 1361;   // Johab
    case 134: return 936;    // GB 2312
    case 136: return 950;    // Big5
    case 161: return 1253;   // Greek
    case 162: return 1254;   // Turkish
    case 163: return 1258;   // Vietnamese
    case 177: return 1255;   // Hebrew
    case 178: return 1256;   // Arabic
    case 186: return 1257;   // Baltic
    case 204: return 1251;   // Cyrillic
    case 222: return 874;    // Thai
    case 238: return 1250;   // Central European
    case 254: return 437;    // PC 437
    case 255: return 850;    // OEM
    default: return 0;       // 1 (default), 2 (symbol) and unknown sets
    }
}

// Turns the bytes of \'hh escapes (and raw 8-bit text) into characters, with
// one converter for each code page met, so that a double-byte page keeps its
// lead byte until the trail byte comes.
class CodePages {
public:
    QString decode(uchar byte, int page)
    {
        if (page == symbolPage)
            return symbolCharacter(byte);
        if (QStringDecoder *d = decoder(page)) {
            const char c = char(byte);
            return d->decode(QByteArrayView(&c, 1));
        }
        if (page == 1252 && byte >= 0x80 && byte < 0xA0)
            return QString(QChar(cp1252High[byte - 0x80]));
        return QString(QChar(byte));   // Latin-1 for pages without a converter
    }

private:
    std::map<int, std::unique_ptr<QStringDecoder>> decoders;   // null: Qt has no converter

    QStringDecoder *decoder(int page)
    {
        if (page == 1252 || page <= 0)
            return nullptr;
        auto it = decoders.find(page);
        if (it == decoders.end()) {
            const QByteArray name = page == 10000 ? QByteArray("macintosh")
                                    : page == 65001 ? QByteArray("UTF-8")
                                    : "windows-" + QByteArray::number(page);
            auto d = std::make_unique<QStringDecoder>(name.constData());
            if (!d->isValid() && page != 10000 && page != 65001)
                d = std::make_unique<QStringDecoder>(("cp" + QByteArray::number(page)).constData());
            if (!d->isValid())
                d.reset();
            it = decoders.emplace(page, std::move(d)).first;
        }
        return it->second.get();
    }
};

struct Font {
    int charset = -1;
    int codePage = 0;      // \cpgN, 0 when not given
    QString name;          // while the font table is read
    bool symbol = false;   // the Symbol font, whose characters have an encoding of their own
};

enum class Destination { Text, Skip, ColorTable, FontTable };

struct State {
    Style style;
    int colorIndex = 0;
    int uc = 1;
    int font = -1;          // \fN; -1: the default font (\deffN)
    bool starred = false;   // after \*: the group is skipped unless the next word is one the reader knows
    Destination destination = Destination::Text;
    bool rowProperties = false;   // a nested table's row properties (skipped, but their row definition counts)
};

// Destinations whose text a reader of the document does not see in the body
// (headers, footers, notes, list labels and list definitions, index and
// contents entries, field instructions, comments, bookmarks, the text for
// readers without nested tables), skipped even when their group does not
// begin with \*.
constexpr auto unseenDestinations = std::to_array<std::string_view>({
    "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate", "atnicn", "atnid", "atnparent",
    "atnref", "atntime", "bkmkend", "bkmkstart", "fldinst", "footer", "footerf", "footerl", "footerr",
    "footnote", "ftncn", "ftnsep", "ftnsepc", "header", "headerf", "headerl", "headerr", "info",
    "levelnumbers", "leveltext", "listname", "listoverridetable", "listtable", "listtext", "nonesttables",
    "pict", "pn", "pntext", "pntxta", "pntxtb", "revtbl", "stylesheet", "tc", "xe"});

bool isUnseenDestination(const QByteArray &word)
{
    const std::string_view w(word.constData(), size_t(word.size()));
    return std::find(unseenDestinations.begin(), unseenDestinations.end(), w) != unseenDestinations.end();
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    explicit Reader(const QByteArray &data) : in(data) {}

    Document run()
    {
        qsizetype start = 0;
        while (start < in.size() && QChar::isSpace(uchar(in[start])))
            ++start;
        if (!in.mid(start, 5).startsWith("{\\rtf")) {
            doc.error = QStringLiteral("Not an RTF document: it does not begin with \"{\\rtf\".");
            return doc;
        }
        pos = start;
        while (pos < in.size() && !finished) {
            const char c = in[pos];
            if (c == '{') {
                ++pos;
                if (!stack.isEmpty())
                    resolveStar();
                stack.append(stack.isEmpty() ? State() : stack.last());
                pendingSkip = 0;
            } else if (c == '}') {
                closeGroup();
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                ++pos;
            } else {
                ++pos;
                character(uchar(c));
            }
        }
        if (!finished && doc.error.isEmpty())
            fail(QStringLiteral("The document ends inside %1 open group(s).").arg(stack.size()));
        return doc;
    }

private:
    const QByteArray &in;
    qsizetype pos = 0;
    Document doc;
    QList<State> stack;
    QList<QColor> colors;
    int red = -1, green = -1, blue = -1;   // the colour-table entry being read
    QHash<int, Font> fonts;
    int fontBeingRead = -1;                // the font-table entry whose name is being read
    int defaultFont = -1;
    int documentPage = 1252;
    CodePages codePages;
    int pendingSkip = 0;   // fallback characters still to skip after \uN
    // The outer table's row: the cells its definition declares (-1 while no
    // definition is known), the cells ended since the row began, and the
    // definition being read (its nesting level, \itapN, and its cells).
    int declaredCells = -1;
    int cellsEnded = 0;
    bool definingRow = false;
    int definedLevel = 1;
    int definedCells = 0;
    bool finished = false;

    void fail(const QString &message)
    {
        if (doc.error.isEmpty())
            doc.error = message;
    }
    State &state() { return stack.last(); }
    bool skipping() const { return stack.last().destination != Destination::Text; }

    // A \* not followed by a destination the reader knows: the group is skipped.
    void resolveStar()
    {
        State &s = state();
        if (s.starred) {
            s.starred = false;
            s.destination = Destination::Skip;
        }
    }

    // The code page of the current font (the document's own where the font names none).
    int textPage()
    {
        const int number = state().font >= 0 ? state().font : defaultFont;
        const auto it = fonts.constFind(number);
        if (number < 0 || it == fonts.cend())
            return documentPage;
        if (it->symbol)
            return symbolPage;
        if (it->codePage > 0)
            return it->codePage;
        const int page = codePageOfCharset(it->charset);
        return page > 0 ? page : documentPage;
    }

    void closeGroup()
    {
        ++pos;
        pendingSkip = 0;
        stack.removeLast();
        if (stack.isEmpty())
            finished = true;   // the document's own group is closed: anything after it is ignored
    }

    // One fallback character after \uN (a character, \'hh or a control word).
    bool consumeFallback()
    {
        if (pendingSkip <= 0)
            return false;
        --pendingSkip;
        return true;
    }

    void character(uchar c)
    {
        resolveStar();
        if (consumeFallback())
            return;
        const Destination d = state().destination;
        if (d == Destination::ColorTable) {
            if (c == ';') {
                colors.append(red < 0 && green < 0 && blue < 0
                                  ? QColor()
                                  : QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255)));
                red = green = blue = -1;
            }
            return;
        }
        if (d == Destination::FontTable) {
            if (c == ';') {
                if (fontBeingRead >= 0) {
                    Font &font = fonts[fontBeingRead];
                    font.symbol = font.name.trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
                    font.name.clear();
                }
                fontBeingRead = -1;
            } else if (fontBeingRead >= 0 && c >= 0x20 && fonts[fontBeingRead].name.size() < 64) {
                fonts[fontBeingRead].name += QChar(c);
            }
            return;
        }
        if (d == Destination::Skip)
            return;
        if (c == '\t')
            put(QStringLiteral("\t"));
        else if (c >= 0x80)
            put(codePages.decode(c, textPage()));
        else if (c >= 0x20)
            put(textPage() == symbolPage ? symbolCharacter(c) : QString(QChar(c)));
    }

    void put(const QString &s)
    {
        if (s.isEmpty() || skipping())
            return;
        definingRow = false;
        const int start = int(doc.text.size());
        doc.text += s;
        const Style &style = state().style;
        if (style == Style())
            return;
        if (!doc.runs.isEmpty()) {
            Run &last = doc.runs.last();
            if (last.style == style && last.start + last.length == start) {
                last.length += int(s.size());
                return;
            }
        }
        doc.runs.append(Run{start, int(s.size()), style});
    }

    // A page, section or column break, or the end of a table row: the text
    // goes on on a line of its own.
    void breakLine()
    {
        if (!skipping() && !doc.text.isEmpty() && !doc.text.endsWith(QLatin1Char('\n')))
            put(QStringLiteral("\n"));
    }

    void control()
    {
        const qsizetype at = pos;
        ++pos;   // the backslash
        if (pos >= in.size()) {
            fail(QStringLiteral("The document ends with a lone backslash (offset %1).").arg(at));
            finished = true;
            return;
        }
        const char c = in[pos];
        if (!isLetter(c)) {
            ++pos;
            symbol(c, at);
            return;
        }
        const qsizetype wordStart = pos;
        while (pos < in.size() && isLetter(in[pos]))
            ++pos;
        const QByteArray name = in.mid(wordStart, pos - wordStart);
        bool hasParameter = false;
        bool negative = false;
        qint64 value = 0;
        if (pos < in.size() && in[pos] == '-' && pos + 1 < in.size() && isDigit(in[pos + 1])) {
            negative = true;
            ++pos;
        }
        while (pos < in.size() && isDigit(in[pos])) {
            hasParameter = true;
            if (value < 100000000000LL)   // far beyond every meaningful value: stop growing
                value = value * 10 + (in[pos] - '0');
            ++pos;
        }
        if (pos < in.size() && in[pos] == ' ')
            ++pos;   // the delimiting space belongs to the control word
        const int parameter = int(qBound<qint64>(-2147483647LL, negative ? -value : value, 2147483647LL));
        if (name == "bin") {
            // Binary data of the given length, whatever bytes it holds.
            resolveStar();
            pos += qMin<qint64>(qMax(0, parameter), in.size() - pos);
            return;
        }
        controlWord(name, hasParameter, parameter);
    }

    void symbol(char c, qsizetype at)
    {
        if (c == '*') {
            state().starred = true;
            return;
        }
        resolveStar();
        if (c == '\'') {
            const int high = pos < in.size() ? hexValue(in[pos]) : -1;
            const int low = pos + 1 < in.size() ? hexValue(in[pos + 1]) : -1;
            if (high < 0 || low < 0) {
                fail(QStringLiteral("Bad hexadecimal escape \\' at offset %1.").arg(at));
                return;
            }
            pos += 2;
            if (consumeFallback() || skipping())
                return;
            put(codePages.decode(uchar(high * 16 + low), textPage()));
            return;
        }
        if (consumeFallback())
            return;
        switch (c) {
        case '\\': case '{': case '}':
            if (state().destination == Destination::Text)
                put(QString(QChar(c)));
            break;
        case '~': put(QString(QChar(0x00A0))); break;
        case '_': put(QString(QChar(0x2011))); break;
        case '\n': case '\r': put(QStringLiteral("\n")); break;   // backslash-newline: a paragraph
        default: break;                                             // \- and unknown symbols
        }
    }

    void controlWord(const QByteArray &w, bool hasParameter, int parameter)
    {
        State &s = state();
        if (destinationWord(s, w) || tableEntry(s, w, hasParameter, parameter))
            return;
        if (w == "u" && hasParameter) {
            unicodeCharacter(s, parameter);
            return;
        }
        if (consumeFallback())
            return;
        if (rowWord(s, w, hasParameter, parameter))
            return;
        if (!documentWord(s, w, hasParameter, parameter) && !characterWord(w))
            formattingWord(s, w, hasParameter, parameter);
    }

    // A word that starts a destination (or one marked ignorable with \*):
    // where the group's text goes.  False for every other word.
    bool destinationWord(State &s, const QByteArray &w)
    {
        if (s.starred) {
            s.starred = false;
            // A field and its result are text even where the writer marked them ignorable.
            if (w != "field" && w != "fldrslt") {
                s.destination = Destination::Skip;
                s.rowProperties = w == "nesttableprops";
                return true;
            }
        }
        if (w == "fonttbl") {
            s.destination = s.destination == Destination::Text ? Destination::FontTable : Destination::Skip;
            return true;
        }
        if (isUnseenDestination(w)) {
            s.destination = Destination::Skip;
            return true;
        }
        if (w == "colortbl") {
            if (s.destination == Destination::Text)
                s.destination = Destination::ColorTable;
            return true;
        }
        return false;
    }

    // A word of the colour table (every word there) or of a font table entry.
    bool tableEntry(State &s, const QByteArray &w, bool hasParameter, int parameter)
    {
        if (s.destination == Destination::ColorTable) {
            const int v = hasParameter ? parameter : 0;
            if (w == "red") red = v;
            else if (w == "green") green = v;
            else if (w == "blue") blue = v;
            return true;
        }
        if (s.destination == Destination::FontTable) {
            if (w == "f" && hasParameter) {
                fontBeingRead = parameter;
                fonts[parameter] = Font();
                return true;
            }
            if ((w == "fcharset" || w == "cpg") && hasParameter && fontBeingRead >= 0) {
                (w == "cpg" ? fonts[fontBeingRead].codePage : fonts[fontBeingRead].charset) = parameter;
                return true;
            }
        }
        return false;
    }

    // \uN: the character N (negative values count from 65536), then `uc`
    // fallback characters to pass over.
    void unicodeCharacter(State &s, int parameter)
    {
        if (consumeFallback())
            return;
        int code = parameter < 0 ? parameter + 65536 : parameter;
        if (code < 0 || code > 0xFFFF)
            code = 0xFFFD;
        if (code >= 0xF020 && code <= 0xF0FF && !skipping() && textPage() == symbolPage)
            put(symbolCharacter(code - 0xF000));   // a Symbol character in the private-use area
        else
            put(QString(QChar(char16_t(code))));
        pendingSkip = s.uc;
    }

    // The document's and the group's code page, font and fallback count.
    bool documentWord(State &s, const QByteArray &w, bool hasParameter, int parameter)
    {
        if (w == "ansicpg" && hasParameter) documentPage = parameter;
        else if (w == "mac") documentPage = 10000;
        else if (w == "pc") documentPage = 437;
        else if (w == "pca") documentPage = 850;
        else if (w == "deff" && hasParameter) defaultFont = parameter;
        else if (w == "f" && hasParameter) s.font = parameter;
        else if (w == "uc") s.uc = qBound(0, hasParameter ? parameter : 1, 16);
        else return false;
        return true;
    }

    // A table's row definition and its nesting level: \trowd begins one,
    // \itapN (right after it) gives its level, each \cellxN declares a cell.
    // A definition without a level of its own is the outer table's, also
    // where it stands among a nested table's row properties (LibreOffice
    // writes the nested row's definition so, and reads it as the outer row's
    // from there on).  The words go on to the formatting: \itap is a
    // paragraph's nesting level too.
    bool rowWord(const State &s, const QByteArray &w, bool hasParameter, int parameter)
    {
        if (s.destination != Destination::Text && !s.rowProperties)
            return false;
        if (w == "trowd") {
            definingRow = true;
            definedLevel = 1;
            definedCells = 0;
            return true;
        }
        if (w == "itap" && definingRow && definedCells == 0) {
            definedLevel = hasParameter ? parameter : 1;
            return false;
        }
        if (w == "cellx" && definingRow) {
            ++definedCells;
            if (definedLevel <= 1)
                declaredCells = definedCells;
            return true;
        }
        return false;
    }

    // A word that stands for a character or a break.  A cell ends its line;
    // a cell beyond those its row declares (a writer's surplus \cell at a
    // row's end) is no cell of the row and adds no empty line, as in the
    // reader of the corpus (LibreOffice).
    bool characterWord(const QByteArray &w)
    {
        if (w == "cell" || w == "row" || w == "nestcell" || w == "nestrow")
            definingRow = false;
        if (w == "cell") {
            if (skipping())
                return true;
            ++cellsEnded;
            if (declaredCells >= 0 && cellsEnded > declaredCells)
                breakLine();
            else
                put(QStringLiteral("\n"));
        } else if (w == "row") {
            if (!skipping())
                cellsEnded = 0;
            breakLine();
        } else if (w == "par" || w == "line" || w == "nestcell") put(QStringLiteral("\n"));
        else if (w == "nestrow" || w == "page" || w == "sect" || w == "column") breakLine();
        else if (w == "tab") put(QStringLiteral("\t"));
        else if (w == "emdash") put(QString(QChar(0x2014)));
        else if (w == "endash") put(QString(QChar(0x2013)));
        else if (w == "bullet") put(QString(QChar(0x2022)));
        else if (w == "lquote") put(QString(QChar(0x2018)));
        else if (w == "rquote") put(QString(QChar(0x2019)));
        else if (w == "ldblquote") put(QString(QChar(0x201C)));
        else if (w == "rdblquote") put(QString(QChar(0x201D)));
        else return false;
        return true;
    }

    // Bold, italic, the text colour, and \plain that resets them.
    void formattingWord(State &s, const QByteArray &w, bool hasParameter, int parameter)
    {
        if (w == "b") s.style.bold = !hasParameter || parameter != 0;
        else if (w == "i") s.style.italic = !hasParameter || parameter != 0;
        else if (w == "cf") {
            s.colorIndex = hasParameter ? parameter : 0;
            s.style.color = s.colorIndex > 0 && s.colorIndex < colors.size() ? colors[s.colorIndex] : QColor();
        } else if (w == "plain") {
            s.style = Style();
            s.colorIndex = 0;
            s.font = -1;
        }
    }
};

} // namespace

Document read(const QByteArray &data) { return Reader(data).run(); }

void fill(QTextDocument &document, const Document &rtf)
{
    document.clear();
    QTextCursor cursor(&document);
    int at = 0;
    const auto insertPlain = [&](int end) {
        if (end > at)
            cursor.insertText(rtf.text.mid(at, end - at), QTextCharFormat());
        at = qMax(at, end);
    };
    for (const Run &run : rtf.runs) {
        if (run.start < at || run.start + run.length > rtf.text.size())
            continue;
        insertPlain(run.start);
        QTextCharFormat format;
        if (run.style.bold)
            format.setFontWeight(QFont::Bold);
        if (run.style.italic)
            format.setFontItalic(true);
        if (run.style.color.isValid())
            format.setForeground(run.style.color);
        cursor.insertText(rtf.text.mid(run.start, run.length), format);
        at = run.start + run.length;
    }
    insertPlain(int(rtf.text.size()));
}

Document fromTextDocument(const QTextDocument &document)
{
    Document out;
    const auto append = [&out](QString text, const QTextCharFormat &format) {
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        Style style;
        style.bold = format.fontWeight() >= QFont::DemiBold;
        style.italic = format.fontItalic();
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            style.color = format.foreground().color();
        const int start = int(out.text.size());
        out.text += text;
        if (style == Style() || text.isEmpty())
            return;
        if (!out.runs.isEmpty() && out.runs.last().style == style
            && out.runs.last().start + out.runs.last().length == start) {
            out.runs.last().length += int(text.size());
            return;
        }
        out.runs.append(Run{start, int(text.size()), style});
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The paragraph break before a block carries the block's character format.
        if (block != document.begin())
            append(QStringLiteral("\n"), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.isValid())
                append(fragment.text(), fragment.charFormat());
    }
    return out;
}

namespace {

void writeText(QByteArray &out, QStringView text)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '\t': out += "\\tab "; break;
        case '\r':
            if (k + 1 < text.size() && text[k + 1] == u'\n')
                ++k;
            out += "\\par\n";
            break;
        case '\n': out += "\\par\n"; break;
        default:
            if (c >= 0x20 && c < 0x7F)
                out += char(c);
            else if (c >= 0x80)   // RTF writes \u as a signed 16-bit number, with '?' as fallback
                out += "\\u" + QByteArray::number(c > 0x7FFF ? int(c) - 65536 : int(c)) + '?';
            else   // any other control character (VT, FF, ...) is a blank, which keeps the words apart
                out += ' ';
            break;
        }
    }
}

}

QByteArray write(const Document &document)
{
    const QString &text = document.text;
    // The runs that can be written: in order, inside the text, not overlapping.
    QList<Run> runs;
    for (const Run &run : document.runs) {
        if (run.length <= 0 || run.start < (runs.isEmpty() ? 0 : runs.last().start + runs.last().length)
            || run.start + qint64(run.length) > text.size())
            continue;
        runs.append(run);
    }
    // Every colour once, in the order of first use; index 0 is the default colour.
    QList<QRgb> colors;
    for (const Run &run : runs)
        if (run.style.color.isValid() && !colors.contains(run.style.color.rgb()))
            colors.append(run.style.color.rgb());

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\n";
    if (!colors.isEmpty()) {
        out += "{\\colortbl;";
        for (const QRgb color : colors)
            out += "\\red" + QByteArray::number(qRed(color)) + "\\green" + QByteArray::number(qGreen(color))
                   + "\\blue" + QByteArray::number(qBlue(color)) + ';';
        out += "}\n";
    }
    out += "\\f0\\fs24 ";
    qsizetype at = 0;
    for (const Run &run : runs) {
        writeText(out, QStringView(text).mid(at, run.start - at));
        out += '{';
        if (run.style.bold)
            out += "\\b";
        if (run.style.italic)
            out += "\\i";
        if (run.style.color.isValid())
            out += "\\cf" + QByteArray::number(colors.indexOf(run.style.color.rgb()) + 1);
        out += ' ';
        writeText(out, QStringView(text).mid(run.start, run.length));
        out += '}';
        at = run.start + run.length;
    }
    writeText(out, QStringView(text).mid(at));
    out += "}\n";
    return out;
}

QByteArray write(const QString &plainText) { return write(Document{plainText, {}, {}}); }

} // namespace Rtf

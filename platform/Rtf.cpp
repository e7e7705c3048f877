#include "platform/Rtf.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <memory>

namespace Rtf {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Turns the bytes of \'hh escapes (and raw 8-bit text) into characters.
class CodePage {
public:
    void select(int number)
    {
        page = number;
        decoder.reset();
        if (number == 1252 || number <= 0)
            return;
        const QByteArray name = number == 10000 ? QByteArray("macintosh")
                                : number == 65001 ? QByteArray("UTF-8")
                                : "windows-" + QByteArray::number(number);
        auto d = std::make_unique<QStringDecoder>(name.constData());
        if (!d->isValid() && number != 10000 && number != 65001)
            d = std::make_unique<QStringDecoder>(("cp" + QByteArray::number(number)).constData());
        if (d->isValid())
            decoder = std::move(d);
    }
    QString decode(uchar byte)
    {
        if (decoder) {
            const char c = char(byte);
            return decoder->decode(QByteArrayView(&c, 1));
        }
        if (page == 1252 && byte >= 0x80 && byte < 0xA0)
            return QString(QChar(cp1252High[byte - 0x80]));
        return QString(QChar(byte));   // Latin-1 for pages without a converter
    }

private:
    int page = 1252;
    std::unique_ptr<QStringDecoder> decoder;
};

enum class Destination { Text, Skip, ColorTable };

struct State {
    Style style;
    int colorIndex = 0;
    int uc = 1;
    Destination destination = Destination::Text;
};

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
    CodePage codePage;
    int pendingSkip = 0;   // fallback characters still to skip after \uN
    bool finished = false;

    void fail(const QString &message)
    {
        if (doc.error.isEmpty())
            doc.error = message;
    }
    State &state() { return stack.last(); }
    bool skipping() const { return stack.last().destination != Destination::Text; }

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
        if (d == Destination::Skip)
            return;
        if (c == '\t')
            put(QStringLiteral("\t"));
        else if (c >= 0x80)
            put(codePage.decode(c));
        else if (c >= 0x20)
            put(QString(QChar(c)));
    }

    void put(const QString &s)
    {
        if (s.isEmpty() || skipping())
            return;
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
        controlWord(name, hasParameter, parameter);
    }

    void symbol(char c, qsizetype at)
    {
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
            put(codePage.decode(uchar(high * 16 + low)));
            return;
        }
        if (c == '*') {
            state().destination = Destination::Skip;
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
        if (w == "fonttbl" || w == "stylesheet" || w == "info" || w == "pict") {
            s.destination = Destination::Skip;
            return;
        }
        if (w == "colortbl") {
            if (s.destination == Destination::Text)
                s.destination = Destination::ColorTable;
            return;
        }
        if (s.destination == Destination::ColorTable) {
            const int v = hasParameter ? parameter : 0;
            if (w == "red") red = v;
            else if (w == "green") green = v;
            else if (w == "blue") blue = v;
            return;
        }
        if (w == "u" && hasParameter) {
            if (consumeFallback())
                return;
            int code = parameter < 0 ? parameter + 65536 : parameter;
            if (code < 0 || code > 0xFFFF)
                code = 0xFFFD;
            put(QString(QChar(char16_t(code))));
            pendingSkip = s.uc;
            return;
        }
        if (consumeFallback())
            return;
        if (w == "ansicpg" && hasParameter) codePage.select(parameter);
        else if (w == "mac") codePage.select(10000);
        else if (w == "pc") codePage.select(437);
        else if (w == "pca") codePage.select(850);
        else if (w == "uc") s.uc = qBound(0, hasParameter ? parameter : 1, 16);
        else if (w == "par" || w == "line") put(QStringLiteral("\n"));
        else if (w == "tab") put(QStringLiteral("\t"));
        else if (w == "emdash") put(QString(QChar(0x2014)));
        else if (w == "endash") put(QString(QChar(0x2013)));
        else if (w == "bullet") put(QString(QChar(0x2022)));
        else if (w == "lquote") put(QString(QChar(0x2018)));
        else if (w == "rquote") put(QString(QChar(0x2019)));
        else if (w == "ldblquote") put(QString(QChar(0x201C)));
        else if (w == "rdblquote") put(QString(QChar(0x201D)));
        else if (w == "b") s.style.bold = !hasParameter || parameter != 0;
        else if (w == "i") s.style.italic = !hasParameter || parameter != 0;
        else if (w == "cf") {
            s.colorIndex = hasParameter ? parameter : 0;
            s.style.color = s.colorIndex > 0 && s.colorIndex < colors.size() ? colors[s.colorIndex] : QColor();
        } else if (w == "plain") {
            s.style = Style();
            s.colorIndex = 0;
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
            break;   // other control characters are dropped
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

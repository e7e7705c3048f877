#include "engine/RunLogLine.h"

#include "exercises/LineRenderer.h"
#include "keyboard/LayoutMap.h"
#include "text/Localization.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <memory>

namespace RunLogLine {

namespace {

constexpr int jisYenShift = 10 + 0x200;
constexpr int jisUnderscoreShift = 50 + 0x200;

const QString indent = QStringLiteral("            ");   // twelve blanks

// Gives [start, end) of `text` the font `font`, keeping colours and underlines.
void setFont(StyledText &text, int start, int end, const FontValue &font)
{
    text.restyle(start, end - start, [&font](TextStyle &s) { s.font = font; });
}

}

// ---- the pieces ------------------------------------------------------------------------

QString prefix(int stringNum, int speed)
{
    return QString::asprintf("%03d %3d/%3d ", stringNum, speed, speed / 5);
}

FontValue lineFont(bool textLine, bool isProportional, bool chalkboardUsable)
{
    if (textLine)
        return FontValue{QStringLiteral("Lucida Grande"), fontSize};
    if (!isProportional)
        return FontValue{QStringLiteral("Monaco"), fontSize};
    return FontValue{chalkboardUsable ? QStringLiteral("Chalkboard") : QStringLiteral("Lucida Grande"), fontSize};
}

FontValue prefixFont() { return FontValue{QStringLiteral("Courier"), fontSize}; }

bool chalkboardInstalled()
{
    // Asking the font database costs a fifth of a millisecond; the answer is
    // taken once per run.
    static const bool installed = [] {
        const QString chalkboard = QStringLiteral("Chalkboard");
        if (!QFontDatabase::hasFamily(chalkboard))
            return false;
        return QFontInfo(Fonts::font(chalkboard, 26)).family().compare(chalkboard, Qt::CaseInsensitive) == 0;
    }();
    return installed;
}

StyledText line(const StyledText &string, int stringNum, int speed, const FontValue &font)
{
    StyledText l;
    l.append(prefix(stringNum, speed), TextStyle());
    l.append(string);
    setFont(l, 0, l.length(), font);
    setFont(l, 0, prefixFontLength, prefixFont());
    return l;
}

int breakPosition(const QString &text, int prefixLength)
{
    const int length = int(text.size());
    const int middle = std::clamp((length + prefixFontLength) / 2, 0, length);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(middle);
    int m = middle;
    if (!graphemes.isAtBoundary())
        m = std::max(0, int(graphemes.toPreviousBoundary()));
    return std::max(m, std::clamp(prefixLength, 0, length));
}

StyledText rows(const StyledText &line, int prefixLength, const LineLayout::TextWidth &width)
{
    const LineLayout::TextWidth measure = width ? width : cachedTextWidth();
    StyledText out;
    if (LineLayout::styledWidth(line, measure) - prefixAllowance < rowLimit) {
        out = line;
        out.append(QStringLiteral("\n"), TextStyle());
        return out;
    }
    const int m = breakPosition(line.text, prefixLength);
    out = LineLayout::styledLeft(line, m);
    out.append(QStringLiteral("\n"), TextStyle());
    TextStyle indentStyle;
    indentStyle.font = prefixFont();
    out.append(indent, indentStyle);
    out.append(LineLayout::styledMid(line, m, line.length() - m));
    out.append(QStringLiteral("\n"), TextStyle());
    return out;
}

QString keysText(const Content &content, const Keys &keys, const LineLayout::TextWidth &width)
{
    const QList<int> &select = content.select;
    if (select.size() == 2 && select[1] == 0 && !content.keyZeroSelected)
        return QStringLiteral(" ") + localized("............ no characters selected ");
    const LineLayout::TextWidth measure = width ? width : cachedTextWidth();
    LineRenderer::Setup setup;
    setup.map = keys.map;
    setup.translate = keys.translate;
    setup.keyboardType = keys.keyboardType;
    const LineRenderer renderer(setup);
    QString k;
    for (qsizetype j = 1; j < select.size(); ++j) {
        const int code = select[j];
        QString character = renderer.displayOf(code);
        const int c = int(uint16_t(code));
        if (keys.keyboardType == KeyboardType::jis && keys.map
            && (c == 10 || c == jisYenShift || c == 50 || c == jisUnderscoreShift)) {
            const uint16_t jis = keys.map->jisCharacter(c & 0x1FF, c < 0x200 ? LayoutMap::Plain : LayoutMap::Shift);
            if (jis != 0)
                character = QString(QChar(jis));
        }
        if (character == QString(QChar(LineRenderer::saraAm)) || measure(character, FontValue()) == 0)
            character = QStringLiteral(" ");
        k += QStringLiteral(" ") + character;
    }
    return k;
}

StyledText contentHeading(const Content &content, const Keys &keys, const LineLayout::TextWidth &width)
{
    StyledText out;
    if (content.textLine()) {
        out.append(QStringLiteral("\n%1%2\n")
                       .arg(localized("Text imported from: "),
                            content.isWeb ? localized("Pasteboard") : content.fileName),
                   TextStyle());
        return out;
    }
    const QString k = keysText(content, keys, width);
    if (content.theLevel == 0)
        out.append(QStringLiteral("\n%1 %2").arg(localized("Level:"), localized("OFF")), TextStyle());
    else
        out.append(QStringLiteral("\n%1 %2").arg(localized("Level:")).arg(content.theLevel, 2, 10, QLatin1Char('0')),
                   TextStyle());
    out.append(QStringLiteral("\n%1%2\n").arg(localized("Selected keys:"), k), TextStyle());
    return out;
}

StyledText levelNote(const StyledText &levelTitle)
{
    StyledText out;
    out.append(QStringLiteral("%1 %2").arg(localized("Level:"), levelTitle.text.mid(1, 2)), TextStyle());
    out.append(QStringLiteral("\n%1 ").arg(localized("Introduced keys:")), TextStyle());
    out.append(LineLayout::styledMid(levelTitle, 6, levelTitle.length() - 6));
    out.append(QStringLiteral("\n"), TextStyle());
    return out;
}

StyledText spacer()
{
    StyledText out;
    TextStyle blank;
    blank.font = FontValue{QStringLiteral("Monaco"), 1};
    out.append(QStringLiteral(" "), blank);
    out.append(QStringLiteral("\n"), TextStyle());
    return out;
}

// ---- the whole entry ---------------------------------------------------------------------

StyledText entry(const Input &input, Headings &headings)
{
    const LineLayout::TextWidth measure = input.width ? input.width : cachedTextWidth();
    StyledText out;
    if (!headings.contentIsHeaded) {
        out = contentHeading(input.content, input.keys, measure);
        headings.contentIsHeaded = true;
        if (!headings.isHeaded) {
            headings.isHeaded = true;
            if (!input.rightToLeft)
                out.append(input.contentHeader);
        }
    } else if (input.content.theLevel != 0 && input.content.levelInc == 0) {
        out = levelNote(input.content.levelTitle);
    } else {
        out = spacer();
    }
    const FontValue font = lineFont(input.content.textLine(), input.isProportional, input.chalkboardUsable);
    const StyledText l = line(input.string, input.stringNum, input.speed, font);
    out.append(rows(l, int(prefix(input.stringNum, input.speed).size()), measure));
    return out;
}

LineLayout::TextWidth cachedTextWidth()
{
    auto metrics = std::make_shared<QHash<QString, std::shared_ptr<QFontMetricsF>>>();
    return [metrics](const QString &text, const FontValue &font) {
        const FontValue f = font.isValid() ? font : LineLayout::plainFont();
        const QString key = f.family + QLatin1Char('/') + QString::number(f.size);
        auto found = metrics->find(key);
        if (found == metrics->end())
            found = metrics->insert(key, std::make_shared<QFontMetricsF>(f.toQFont()));
        return found.value()->horizontalAdvance(text);
    };
}

}

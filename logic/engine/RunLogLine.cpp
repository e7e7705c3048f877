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

QList<int> breakPositions(const QString &text, int prefixLength, int rows)
{
    const int length = int(text.size());
    const int first = std::clamp(prefixLength, 0, length);
    const int shared = std::max(0, length - prefixFontLength);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    QList<int> breaks;
    for (int k = 1; k < rows; ++k) {
        int m = std::clamp(prefixFontLength + int(qint64(k) * shared / rows), 0, length);
        graphemes.setPosition(m);
        if (!graphemes.isAtBoundary())
            m = std::max(0, int(graphemes.toPreviousBoundary()));
        // Every row holds some of the line after the prefix.
        if (m <= first || m >= length || (!breaks.isEmpty() && m <= breaks.last()))
            continue;
        breaks.append(m);
    }
    return breaks;
}

StyledText rows(const StyledText &line, int prefixLength, const LineLayout::TextWidth &width, double pageTextWidth)
{
    const LineLayout::TextWidth measure = width ? width : cachedTextWidth();
    const double limit = rowLimit(pageTextWidth);
    auto fits = [&](const StyledText &row) { return LineLayout::styledWidth(row, measure) - prefixAllowance < limit; };
    StyledText out = line;
    out.append(QStringLiteral("\n"), TextStyle());
    if (pageTextWidth <= 0 || fits(line))
        return out;

    TextStyle indentStyle;
    indentStyle.font = prefixFont();
    // The fewest rows of which each fits; one character a row at most.
    const int most = std::max(2, line.length() - std::max(prefixLength, 0));
    QList<StyledText> candidate;
    for (int n = 2; n <= most; ++n) {
        const QList<int> breaks = breakPositions(line.text, prefixLength, n);
        if (breaks.isEmpty())
            continue;
        candidate.clear();
        candidate.append(LineLayout::styledLeft(line, breaks.first()));
        for (qsizetype k = 0; k < breaks.size(); ++k) {
            const int start = breaks[k];
            const int end = k + 1 < breaks.size() ? breaks[k + 1] : line.length();
            StyledText row;
            row.append(indent, indentStyle);
            row.append(LineLayout::styledMid(line, start, end - start));
            candidate.append(row);
        }
        if (std::all_of(candidate.cbegin(), candidate.cend(), fits))
            break;
    }
    if (candidate.isEmpty())
        return out;
    out.clear();
    for (const StyledText &row : std::as_const(candidate)) {
        out.append(row);
        out.append(QStringLiteral("\n"), TextStyle());
    }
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
    out.append(rows(l, int(prefix(input.stringNum, input.speed).size()), measure, input.pageTextWidth));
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
            found = metrics->insert(key, std::make_shared<QFontMetricsF>(Fonts::withoutLigatures(f.toQFont())));
        return found.value()->horizontalAdvance(text);
    };
}

}

#include "exercises/LineLayout.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>

namespace LineLayout {

FontValue plainFont() { return FontValue{QStringLiteral("Helvetica"), 12}; }

TextWidth defaultTextWidth()
{
    return [](const QString &text, const FontValue &font) {
        const FontValue f = font.isValid() ? font : plainFont();
        // A line is measured again on every keystroke, in the same fonts and
        // pieces: the widths are kept (per thread, bounded).
        thread_local QHash<QString, double> widths;
        const QString key = f.family + QLatin1Char('\n') + QString::number(f.size) + QLatin1Char('\n') + text;
        const auto found = widths.constFind(key);
        if (found != widths.constEnd())
            return *found;
        if (widths.size() >= 4096)
            widths.clear();
        const double width = QFontMetricsF(f.toQFont()).horizontalAdvance(text);
        widths.insert(key, width);
        return width;
    };
}

double styledWidth(const StyledText &text, const TextWidth &width)
{
    const TextWidth measure = width ? width : defaultTextWidth();
    QList<StyledText::Run> runs = text.runs;
    std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    // Stretches of one font: (start, end, font).
    double total = 0;
    int stretchStart = 0;
    FontValue stretchFont;   // invalid: plain text
    auto flush = [&](int end) {
        if (end > stretchStart)
            total += measure(text.text.mid(stretchStart, end - stretchStart),
                             stretchFont.isValid() ? stretchFont : plainFont());
    };
    auto extend = [&](int start, const FontValue &font) {
        if (font != stretchFont) {
            flush(start);
            stretchStart = start;
            stretchFont = font;
        }
    };
    int at = 0;
    for (const StyledText::Run &run : runs) {
        const int start = std::clamp(run.start, 0, text.length());
        const int end = std::clamp(run.start + run.length, start, text.length());
        if (start > at)
            extend(at, FontValue());
        if (end > start)
            extend(start, run.style.font);
        at = std::max(at, end);
    }
    if (at < text.length())
        extend(at, FontValue());
    flush(text.length());
    return total;
}

StyledText styledMid(const StyledText &text, int start, int count)
{
    start = std::clamp(start, 0, text.length());
    const int end = std::clamp(start + std::max(count, 0), start, text.length());
    StyledText out;
    out.text = text.text.mid(start, end - start);
    for (const StyledText::Run &run : text.runs) {
        const int s = std::max(run.start, start);
        const int e = std::min(run.start + run.length, end);
        if (e > s)
            out.runs.append({s - start, e - s, run.style});
    }
    std::sort(out.runs.begin(), out.runs.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    return out;
}

StyledText styledLeft(const StyledText &text, int count) { return styledMid(text, 0, count); }

StyledText styledConcat(const StyledText &a, const StyledText &b)
{
    StyledText out = a;
    const int offset = a.length();
    out.text += b.text;
    QList<StyledText::Run> runs = b.runs;
    std::sort(runs.begin(), runs.end(), [](const auto &x, const auto &y) { return x.start < y.start; });
    // Every run of `a` ends at or before the offset: those of `b` follow them.
    for (const StyledText::Run &run : std::as_const(runs)) {
        const int start = std::clamp(run.start, 0, b.length()) + offset;
        const int end = std::clamp(run.start + run.length, 0, b.length()) + offset;
        if (end <= start)
            continue;
        if (!out.runs.isEmpty() && out.runs.last().start + out.runs.last().length > start) {
            out.setStyle(start, end - start, run.style);   // overlapping runs: the slow way
            continue;
        }
        if (!out.runs.isEmpty() && out.runs.last().start + out.runs.last().length == start &&
            out.runs.last().style == run.style)
            out.runs.last().length += end - start;
        else
            out.runs.append({start, end - start, run.style});
    }
    return out;
}

void styledInsert(StyledText &text, int index, const QString &more, const TextStyle &style)
{
    index = std::clamp(index, 0, text.length());
    StyledText tail = styledMid(text, index, text.length() - index);
    text = styledLeft(text, index);
    text.append(more, style);
    text = styledConcat(text, tail);
}

void styledRemove(StyledText &text, int index, int count)
{
    index = std::clamp(index, 0, text.length());
    count = std::clamp(count, 0, text.length() - index);
    if (count == 0)
        return;
    text = styledConcat(styledLeft(text, index), styledMid(text, index + count, text.length() - index - count));
}

// Text index `at` loses `count` units: what lies after moves back.
static void shiftAfterRemoval(RenderedLine &line, int at, int count)
{
    for (CharacterRange &r : line.ranges) {
        if (r.start >= at + count)
            r.start -= count;
        else if (r.start + r.length > at) {
            // A stretch that overlaps the removed units keeps what lies outside them.
            const int end = std::max(r.start + r.length - count, at);
            r.start = std::min(r.start, at);
            r.length = std::max(0, end - r.start);
        } else if (r.start > at) {
            r.start = at;
        }
    }
    QList<int> kept;
    for (int index : std::as_const(line.insertedSpaces)) {
        if (index < at)
            kept.append(index);
        else if (index >= at + count)
            kept.append(index - count);
    }
    line.insertedSpaces = kept;
    line.spaceInserted = int32_t(kept.size());
}

void removeKeystrokes(RenderedLine &line, int from, int count)
{
    from = std::clamp(from, 0, line.keystrokeCount());
    count = std::clamp(count, 0, line.keystrokeCount() - from);
    if (count == 0)
        return;
    const int textStart = from < line.ranges.size() ? line.ranges[from].start : line.string.length();
    const int next = from + count;
    const int textEnd = next < line.ranges.size() ? line.ranges[next].start : line.string.length();
    line.keys.remove(from, count);
    line.ranges.remove(from, std::min<qsizetype>(count, line.ranges.size() - from));
    styledRemove(line.string, textStart, textEnd - textStart);
    shiftAfterRemoval(line, textStart, textEnd - textStart);
}

void insertSpace(RenderedLine &line, int index)
{
    index = std::clamp(index, 0, line.string.length());
    const TextStyle style = index < line.string.length() ? line.string.styleAt(index) : TextStyle();
    styledInsert(line.string, index, QStringLiteral(" "), style);
    // The space belongs to the character standing on it: the stretch that
    // starts here grows, those after it move on.
    for (CharacterRange &r : line.ranges) {
        if (r.start > index)
            ++r.start;
        else if (r.start == index && r.length > 0)
            ++r.length;
        else if (r.start < index && r.start + r.length > index)
            ++r.length;
    }
    for (int &at : line.insertedSpaces)
        if (at >= index)
            ++at;
    line.insertedSpaces.append(index);
    std::sort(line.insertedSpaces.begin(), line.insertedSpaces.end());
    line.spaceInserted = int32_t(line.insertedSpaces.size());
}

bool isInsertedSpace(const RenderedLine &line, int index)
{
    return line.insertedSpaces.contains(index) && index >= 0 && index < line.string.length() &&
           line.string.text.at(index) == u' ';
}

bool removeInsertedSpace(RenderedLine &line, int index)
{
    if (!isInsertedSpace(line, index))
        return false;
    styledRemove(line.string, index, 1);
    shiftAfterRemoval(line, index, 1);
    return true;
}

void keepKeystrokes(RenderedLine &line, int keystrokes)
{
    keystrokes = std::clamp(keystrokes, 0, line.keystrokeCount());
    if (keystrokes == line.keystrokeCount())
        return;
    const int end = keystrokes < line.ranges.size() ? line.ranges[keystrokes].start : line.string.length();
    line.keys.resize(keystrokes);
    line.ranges.resize(std::min<qsizetype>(keystrokes, line.ranges.size()));
    line.string = styledLeft(line.string, end);
    while (!line.insertedSpaces.isEmpty() && line.insertedSpaces.last() >= end)
        line.insertedSpaces.removeLast();
    line.spaceInserted = int32_t(line.insertedSpaces.size());
}

int cutLevelLine(RenderedLine &line)
{
    const int before = line.keystrokeCount();
    int keep = before;
    if (keep > 0)
        --keep;
    if (keep > 0 && line.keys[keep - 1] == 49)
        --keep;
    keepKeystrokes(line, keep);
    return before - keep;
}

CharacterRange characterOfKeystroke(const RenderedLine &line, int index)
{
    for (int k = std::max(index, 0); k < line.ranges.size(); ++k)
        if (line.ranges[k].length > 0)
            return line.ranges[k];
    return CharacterRange{line.string.length(), 0};
}

// The terminator slot after the line: a blank in `font` on `background`.  It
// stands for no character of the line and shows none of their marks
// (underline, colours): only its width comes from them.
static TextStyle terminatorSlot(const FontValue &font, const QColor &background)
{
    TextStyle slot;
    slot.font = font;
    slot.background = background;
    return slot;
}

// The font of the slot after a line that does not scroll: that of the line's
// second character (of its only one in a line of one).
static FontValue slotFont(const StyledText &string)
{
    return string.length() > 0 ? string.styleAt(string.length() > 1 ? 1 : 0).font : FontValue();
}

Placement placeLine(const StyledText &string, CharacterRange current, const PlaceContext &context,
                    const std::optional<Frame> &currentFrame)
{
    const TextWidth measure = context.width ? context.width : defaultTextWidth();
    auto widthOf = [&](const StyledText &t) { return styledWidth(t, measure); };

    const int start = std::clamp(current.start, 0, string.length());
    const int end = std::clamp(current.start + current.length, start, string.length());
    const double w1 = widthOf(styledLeft(string, end));
    const double w0 = widthOf(styledLeft(string, start));
    const double x = w1 - (w1 - w0) / 2;

    Placement placement;
    placement.frame = currentFrame.value_or(Frame{0, -containerHeight, containerWidth, containerHeight});
    if (context.horizontalScrolling) {
        const double left = widthOf(context.stringL);
        placement.frame.x = 200 - left - x;
        placement.frame.width = widthOf(string) + 4 + left + widthOf(context.stringR);
        placement.shown = styledConcat(styledConcat(context.stringL, string), context.stringR);
        placement.centre = 200;
        return placement;
    }
    if (!currentFrame) {
        placement.frame.x = context.rightToLeft ? 2 : -2;
        placement.frame.width = containerWidth;
    }
    placement.shown = string;
    placement.shown.append(QStringLiteral(" "), terminatorSlot(slotFont(string), context.theCyan));
    placement.centre = x;
    return placement;
}

Placement placeFinishedLine(const StyledText &string, const PlaceContext &context, const FontValue &textFont,
                            const Frame &currentFrame)
{
    const TextWidth measure = context.width ? context.width : defaultTextWidth();
    auto widthOf = [&](const StyledText &t) { return styledWidth(t, measure); };
    const QColor white = QColor::fromRgbF(1, 1, 1, 1);

    Placement placement;
    placement.frame = currentFrame;
    if (context.horizontalScrolling) {
        StyledText right = context.stringR;
        if (right.length() == 0) {
            TextStyle blank;
            blank.font = textFont;
            right.append(QStringLiteral(" "), blank);
        }
        right.setStyle(0, 1, terminatorSlot(right.styleAt(0).font, white));
        const double left = widthOf(context.stringL);
        const double x = widthOf(string) + measure(QStringLiteral(" "), textFont) / 2;
        placement.frame.x = 200 - x - left;
        placement.frame.width = widthOf(string) + 4 + left + widthOf(right);
        placement.shown = styledConcat(styledConcat(context.stringL, string), right);
        placement.centre = 200;
        return placement;
    }
    const TextStyle slot = terminatorSlot(slotFont(string), white);
    placement.shown = string;
    placement.shown.append(QStringLiteral(" "), slot);
    StyledText blank;
    blank.append(QStringLiteral(" "), slot);
    placement.centre = widthOf(placement.shown) - widthOf(blank) / 2;
    return placement;
}

}

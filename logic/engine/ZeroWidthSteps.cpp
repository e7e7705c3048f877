#include "engine/ZeroWidthSteps.h"

#include "exercises/LineLayout.h"
#include "keyboard/LayoutMap.h"

#include <algorithm>

namespace ZeroWidthSteps {

namespace {

constexpr char16_t saraAm = 0x0E33;

QColor blue() { return QColor::fromRgbF(0, 0, 1); }
QColor yellow() { return QColor::fromRgbF(1, 1, 0); }
QColor white() { return QColor::fromRgbF(1, 1, 1); }

// The text index after the character of the keystroke just judged.
int after(const AfterKeyContext &c)
{
    const CharacterRange r = LineLayout::characterOfKeystroke(c.line, int(c.keystrokeIndex));
    return r.start + r.length;
}

bool inside(const AfterKeyContext &c, int index) { return index >= 0 && index < c.line.string.length(); }

bool zeroWidthAt(const AfterKeyContext &c, int index)
{
    return inside(c, index) && c.isZeroWidth && c.isZeroWidth(c.line.string.text.at(index));
}

void paint(AfterKeyContext &c, int start, int length, const QColor &foreground, const QColor &background)
{
    StyledText &text = c.line.string;
    const int from = std::clamp(start, 0, text.length());
    const int to = std::clamp(start + length, from, text.length());
    for (int k = from; k < to; ++k) {
        TextStyle s = text.styleAt(k);
        if (foreground.isValid())
            s.foreground = foreground;
        s.background = background;
        text.setStyle(k, 1, s);
        c.changes.append({k, 1, s});
    }
}

void insertedSpaces(AfterKeyContext &c)
{
    if (!c.textLine)
        return;
    const int n = after(c);
    if (!zeroWidthAt(c, n + 1))
        return;
    if (!inside(c, n) || c.line.string.text.at(n) != u' ') {
        if (c.line.spaceInserted == 0)
            c.firstInsertion = true;
        LineLayout::insertSpace(c.line, n + 1);
        c.changes.append({n + 1, 1, c.line.string.styleAt(n + 1)});
    } else if (zeroWidthAt(c, n + 2)) {
        // The character at n already stands on a space: the next zero-width
        // character gets one of its own.
        LineLayout::insertSpace(c.line, n + 2);
        c.changes.append({n + 2, 1, c.line.string.styleAt(n + 2)});
    }
}

void zeroWidthMarking(AfterKeyContext &c)
{
    const int n = after(c);
    if (zeroWidthAt(c, n + 1))
        paint(c, n, 2, blue(), c.textLine ? yellow() : white());
}

void spaceRemoval(AfterKeyContext &c)
{
    if (c.line.spaceInserted <= 0)
        return;
    if (c.firstInsertion) {
        // The keystroke that inserted the first space removes none.
        c.firstInsertion = false;
        return;
    }
    // Only a space that was inserted goes, the one under the character just typed.
    if (int(c.keystrokeIndex) >= c.line.ranges.size())
        return;
    const int at = c.line.ranges[int(c.keystrokeIndex)].start;
    if (LineLayout::removeInsertedSpace(c.line, at) && int(c.textIndex) > at)
        c.textIndex -= 1;
}

void insertedSpaceBackground(AfterKeyContext &c)
{
    if (c.line.spaceInserted <= 0)
        return;
    const int n = after(c);
    if (inside(c, n))
        paint(c, n, 1, QColor(), yellow());
}

void saraAmMarking(AfterKeyContext &c)
{
    if (!c.map || !c.map->thai || c.textLine)
        return;
    const int n = after(c);
    if (inside(c, n + 1) && c.line.string.text.at(n + 1) == QChar(saraAm))
        paint(c, n, 2, blue(), white());
}

}

void run(AfterKeyStep step, AfterKeyContext &context)
{
    switch (step) {
    case AfterKeyStep::InsertedSpaces: insertedSpaces(context); break;
    case AfterKeyStep::ZeroWidthMarking: zeroWidthMarking(context); break;
    case AfterKeyStep::SpaceRemoval: spaceRemoval(context); break;
    case AfterKeyStep::InsertedSpaceBackground: insertedSpaceBackground(context); break;
    case AfterKeyStep::SaraAmMarking: saraAmMarking(context); break;
    }
}

}

#include "exercises/TextLine.h"

#include "exercises/LineRenderer.h"
#include "keyboard/LayoutMap.h"

namespace TextLine {

namespace {

constexpr int32_t space = LevelModel::spaceKey;

QColor cyan() { return QColor::fromRgbF(0, 1, 1, 1); }

bool atTextEnd(const TextSource::State &s)
{
    return s.filePos < 0 || uint32_t(s.filePos) >= s.fileEnd || s.filePos >= s.fileContents.size();
}

// The loop met the end of the text inside the line: it is the text's last
// line, and the keys the text needed are there for the level lines after it.
void textEndsInLine(TextSource::State &s, LevelModel::TrainingSet &set, Result &result)
{
    s.drop = false;
    s.lastString = true;
    if (set.top == 1)
        set.addKeyZeroIfOnlySpace();
    else
        result.lightTrainingSet = true;
}

// The key loop: characters from filePos until the line is full or the text ends.
void keyLoop(LineRenderer &renderer, TextSource::State &s, TextMapping::Joker &joker, LevelModel::TrainingSet &set,
             const Setup &setup, double limit, Result &result)
{
    const LineLayout::TextWidth measure = setup.width ? setup.width : LineLayout::defaultTextWidth();
    double width = 0;
    int characters = 0;
    for (;;) {
        if (atTextEnd(s)) {
            textEndsInLine(s, set, result);
            return;
        }
        const char16_t c = s.fileContents.at(s.filePos).unicode();
        const TextMapping::Keystrokes k = TextMapping::map(c, *setup.map, setup.resmart, joker, set);
        ++characters;
        if (k.composed()) {
            renderer.appendDeadKeyStroke(k.deadKey);
            renderer.renderCharacter(k.code, k.shown);
        } else {
            renderer.lostCode = k.lost;
            renderer.renderKeystroke(k.code);
        }
        const RenderedLine &line = renderer.line();
        const CharacterRange shown = line.ranges.last();
        // Without kerning the line is as wide as its characters together.
        width += measure(line.string.text.mid(shown.start, shown.length), setup.theFont);

        s.filePos += 1;
        if (atTextEnd(s)) {
            textEndsInLine(s, set, result);
            return;
        }
        // A composition takes two places of `keys`: the line ends before it could overflow.
        if (characters >= maxCharacters || line.keystrokeCount() > maxKeystrokes - 2 || width >= limit)
            return;
    }
}

}

// ---- the steps ---------------------------------------------------------------------------------

int cutBack(RenderedLine &line)
{
    const int keystrokeCount = line.keystrokeCount();
    if (keystrokeCount <= 1)
        return 0;
    if (line.keys.last() == space) {
        LineLayout::keepKeystrokes(line, keystrokeCount - 1);
        return 0;
    }
    int keep = keystrokeCount;
    int characters = 0;
    while (keep > 1 && line.keys[keep - 1] != space) {
        if (line.keys[keep - 1] >= 0)
            ++characters;
        --keep;
    }
    if (keep == 1)
        return 0;   // one word to the limit: the line stays whole
    while (keep > 1 && line.keys[keep - 1] == space) {
        ++characters;
        --keep;
    }
    if (keep == 1)
        return 0;
    LineLayout::keepKeystrokes(line, keep);
    return characters;
}

int giveLastCharacterToZeroWidth(RenderedLine &line, QChar next, const LayoutMap &map)
{
    if (next.unicode() == 0)
        return 0;
    for (int slot = 0; slot < LevelModel::slotCount; ++slot) {
        if (map.letU[size_t(slot)] != next.unicode())
            continue;
        if (!map.half_dead_keys[size_t(slot)])
            return 0;
        // The last character, with the dead-key stroke that composes it.
        int from = line.keystrokeCount() - 1;
        if (from > 0 && line.keys[from - 1] < 0)
            --from;
        if (from <= 0)
            return 0;
        LineLayout::keepKeystrokes(line, from);
        return 1;
    }
    return 0;
}

void removeLeadingBlanks(RenderedLine &line)
{
    int count = 0;
    while (count < line.keystrokeCount() && line.keys[count] == space)
        ++count;
    LineLayout::removeKeystrokes(line, 0, count);
}

void removeTrailingBlanks(RenderedLine &line)
{
    int keep = line.keystrokeCount();
    while (keep > 0 && line.keys[keep - 1] == space)
        --keep;
    LineLayout::keepKeystrokes(line, keep);
}

void collapseInnerBlanks(RenderedLine &line)
{
    for (int i = 0; i < line.keystrokeCount(); ++i) {
        if (line.keys[i] != space)
            continue;
        int j = i + 1;
        while (j < line.keystrokeCount() && line.keys[j] == space)
            ++j;
        if (j < line.keystrokeCount() && j > i + 1)
            LineLayout::removeKeystrokes(line, i + 1, j - i - 1);
    }
}

StyledText rightContext(const StyledText &followingLine, bool atEnd, const FontValue &theFont,
                        const QColor &theCyan)
{
    StyledText context;
    TextStyle first;
    first.font = theFont;
    first.background = atEnd ? cyan() : theCyan;
    context.append(QStringLiteral(" "), first);
    context = LineLayout::styledConcat(context, followingLine);
    context.append(QString(rightContextBlanks, u' '), TextStyle());
    return context;
}

// ---- the whole line ------------------------------------------------------------------------------

namespace {

// Renders a line from the read position, cut back to a word boundary and
// without blanks at its start; a line of nothing but blanks is passed over.
// True when only blanks were left up to the text's end (the line is empty).
bool renderLine(LineRenderer &renderer, TextSource::State &s, TextMapping::Joker &joker,
                LevelModel::TrainingSet &set, const Setup &setup, double limit, Result &result)
{
    for (;;) {
        renderer.startLine();
        keyLoop(renderer, s, joker, set, setup, limit, result);
        RenderedLine &line = renderer.line();

        if (s.drop) {
            // The keys of the text so far are lit.
            result.lightTrainingSet = true;
            s.filePos -= cutBack(line);
        }
        if (!atTextEnd(s))
            s.filePos -= giveLastCharacterToZeroWidth(line, s.fileContents.at(s.filePos), *setup.map);
        removeLeadingBlanks(line);
        if (line.keystrokeCount() > 0)
            return false;
        if (atTextEnd(s))
            return true;
        // Only blanks so far: the line starts again after them.
    }
}

// Nothing of the text was left to type: the text is finished and a level
// line is to be built instead.
void finishText(LineRenderer &renderer, TextSource::State &s, Result &result)
{
    s.drop = false;
    s.lastString = false;
    s.fileName.clear();
    s.memoPos = 0;
    renderer.startLine();
    result.textFinished = true;
}

// Only blanks follow the current line of a scrolling text: the current line is
// the text's last.
void keepCurrentLineAsLast(LineRenderer &renderer, TextSource::State &s, const RenderedLine &currentLine)
{
    renderer.line() = currentLine;
    s.filePos = int32_t(s.fileEnd);
    s.drop = false;
    s.lastString = true;
}

// The line after the current one of a scrolling text, for the right context;
// reading goes back to the current line's start.
StyledText takeFollowingLine(TextSource::State &s, const RenderedLine &line)
{
    // The following line may have reached the end; the current one has not.
    if (s.lastString) {
        s.drop = true;
        s.lastString = false;
    }
    s.filePos = s.memoPos;
    return line.string;
}

}

Result build(LineRenderer &renderer, TextSource::State &s, TextMapping::Joker &joker, LevelModel::TrainingSet &set,
             const Setup &setup)
{
    Result result;
    const bool scrolls = setup.scrolls(s);
    const double limit =
        scrolls ? LineLayout::scrollingWidthLimit(setup.theFactor) : LineLayout::levelWidthLimit(setup.thai);

    // The line starts where the text was left.
    s.memoPos = s.filePos;
    // A scrolling line takes three passes: the current line, the following
    // line (the right context) and the current line again.
    RenderedLine currentLine;
    StyledText following;
    for (int pass = 1;; ++pass) {
        result.passes = pass;
        const bool onlyBlanksLeft = renderLine(renderer, s, joker, set, setup, limit, result);
        if (onlyBlanksLeft && !(scrolls && pass == 2)) {
            finishText(renderer, s, result);
            return result;
        }
        if (!onlyBlanksLeft) {
            removeTrailingBlanks(renderer.line());
            collapseInnerBlanks(renderer.line());
        }
        // The text ending with the first pass's line: nothing follows it.
        if (!scrolls || pass == 3 || (pass == 1 && s.lastString))
            break;
        if (pass == 1) {
            currentLine = renderer.line();
        } else if (onlyBlanksLeft) {
            keepCurrentLineAsLast(renderer, s, currentLine);
            break;
        } else {
            following = takeFollowingLine(s, renderer.line());
        }
    }

    // The line in the source text; after the text's last line reading starts over.
    result.selection = Selection{s.memoPos, s.filePos - s.memoPos};
    if (atTextEnd(s))
        s.filePos = 0;

    if (scrolls) {
        result.rightContext = true;
        result.stringR = rightContext(following, s.lastString || s.filePos == 0, setup.theFont, setup.theCyan);
    }
    return result;
}

}

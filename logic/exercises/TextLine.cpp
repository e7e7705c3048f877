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
        if (characters >= maxCharacters || line.toP() > maxKeystrokes - 2 || width >= limit)
            return;
    }
}

}

// ---- the steps ---------------------------------------------------------------------------------

int cutBack(RenderedLine &line)
{
    const int toP = line.toP();
    if (toP <= 1)
        return 0;
    if (line.keys.last() == space) {
        LineLayout::keepKeystrokes(line, toP - 1);
        return 0;
    }
    int keep = toP;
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
        int from = line.toP() - 1;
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
    while (count < line.toP() && line.keys[count] == space)
        ++count;
    LineLayout::removeKeystrokes(line, 0, count);
}

void removeTrailingBlanks(RenderedLine &line)
{
    int keep = line.toP();
    while (keep > 0 && line.keys[keep - 1] == space)
        --keep;
    LineLayout::keepKeystrokes(line, keep);
}

void collapseInnerBlanks(RenderedLine &line)
{
    for (int i = 0; i < line.toP(); ++i) {
        if (line.keys[i] != space)
            continue;
        int j = i + 1;
        while (j < line.toP() && line.keys[j] == space)
            ++j;
        if (j < line.toP() && j > i + 1)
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

Result build(LineRenderer &renderer, TextSource::State &s, TextMapping::Joker &joker, LevelModel::TrainingSet &set,
             const Setup &setup)
{
    Result result;
    const bool scrolls = setup.scrolls(s);
    const double limit =
        scrolls ? LineLayout::scrollingWidthLimit(setup.theFactor) : LineLayout::levelWidthLimit(setup.thai);

    // The line starts where the text was left.
    s.memoPos = s.filePos;
    RenderedLine currentLine;        // the first pass's line
    StyledText following;            // the second pass's line
    bool onlyBlanksFollow = false;

    for (int pass = 1;; ++pass) {
        result.passes = pass;
        RenderedLine *line = nullptr;
        bool textFinished = false;
        for (;;) {
            renderer.startLine();
            keyLoop(renderer, s, joker, set, setup, limit, result);
            line = &renderer.line();

            if (s.drop) {
                // The keys of the text so far are lit.
                result.lightTrainingSet = true;
                s.filePos -= cutBack(*line);
            }
            if (!atTextEnd(s))
                s.filePos -= giveLastCharacterToZeroWidth(*line, s.fileContents.at(s.filePos), *setup.map);
            removeLeadingBlanks(*line);
            if (line->toP() > 0)
                break;
            if (atTextEnd(s)) {
                textFinished = true;
                break;
            }
            // Only blanks so far: the line starts again after them.
        }

        if (textFinished) {
            if (scrolls && pass == 2) {
                // Only blanks follow the current line: it is the text's last.
                onlyBlanksFollow = true;
            } else {
                s.drop = false;
                s.lastString = false;
                s.fileName.clear();
                s.memoPos = 0;
                renderer.startLine();
                result.textFinished = true;
                return result;
            }
        } else {
            removeTrailingBlanks(*line);
            collapseInnerBlanks(*line);
        }

        if (!scrolls)
            break;
        if (pass == 1) {
            if (s.lastString)
                break;   // the text ends with this line: nothing follows
            currentLine = *line;
            continue;
        }
        if (pass == 2) {
            if (onlyBlanksFollow) {
                renderer.line() = currentLine;
                s.filePos = int32_t(s.fileEnd);
                s.drop = false;
                s.lastString = true;
                break;
            }
            // The following line may have reached the end; the current one has not.
            if (s.lastString) {
                s.drop = true;
                s.lastString = false;
            }
            following = line->string;
            s.filePos = s.memoPos;
            continue;
        }
        break;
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

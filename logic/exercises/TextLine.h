#pragma once
// A line of an imported text: the characters from the read position are
// mapped to keystrokes and rendered until the line reaches its width limit,
// 150 characters, the end of the text, or until `keys` has fewer than two
// places left (a dead-key composition takes two).  Then the line is cut back
// to a word boundary, a character followed by a zero-width one moves to the
// next line with it, and surplus blanks go.  A horizontally scrolling line is
// built three times: itself, the following line (the right context), and
// itself again.  The line's stretch in the text is what the source-text view
// selects.
//
// It works on the renderer's working line and the imported-text state; widths
// are summed per keystroke from an injectable TextWidth (exact when kerning is
// off).  No window is involved: what the window has to show comes back in the
// Result.

#include <QColor>

#include <functional>

#include "exercises/LevelModel.h"
#include "exercises/LineLayout.h"
#include "exercises/RenderedLine.h"
#include "exercises/TextMapping.h"
#include "exercises/TextSource.h"
#include "text/StyledText.h"
#include "text/Values.h"

class LayoutMap;
class LineRenderer;

namespace TextLine {

constexpr int maxCharacters = 150;   // characters of a line
constexpr int maxKeystrokes = 150;   // places in `keys`
constexpr int rightContextBlanks = 14;

struct Setup {
    const LayoutMap *map = nullptr;
    bool resmart = true;
    bool rightToLeft = false;
    bool thai = false;
    int theFactor = 2;
    FontValue theFont;
    QColor theCyan;                  // the terminator colour
    LineLayout::TextWidth width;     // empty: LineLayout::defaultTextWidth()

    // Text mode with horizontal scrolling and a left-to-right layout.
    bool scrolls(const TextSource::State &state) const { return state.doScrollingHorizontally && !rightToLeft; }
};

struct Selection {
    int start = 0;
    int length = 0;
    bool operator==(const Selection &) const = default;
};

struct Result {
    // Nothing of the text was left to type: the text is finished (drop and
    // lastString cleared, fileName emptied, memoPos 0) and a level line is
    // to be built instead.
    bool textFinished = false;
    // The keys of the training set are to be lit on the customisation keyboard.
    bool lightTrainingSet = false;
    Selection selection;             // the line in the source text
    bool rightContext = false;       // stringR was built (horizontal scrolling)
    StyledText stringR;
    int passes = 0;                  // the passes made (1, or 3 with horizontal scrolling)
};

// Builds the line in `renderer.line()`.  `state` must be in text mode (drop set).
Result build(LineRenderer &renderer, TextSource::State &state, TextMapping::Joker &joker,
             LevelModel::TrainingSet &set, const Setup &setup);

// ---- the steps, on a line and the read position ----------------------------------------

// The cut back to a word boundary of a line whose loop ended inside the text:
// a trailing Space alone is dropped; otherwise the characters after the last
// Space and then the Spaces before them go back to the text.  A line whose
// only Space (or none) is its first keystroke is kept whole.  Returns the
// characters given back to the text (filePos moves back by as many).
int cutBack(RenderedLine &line);

// A line followed in the text by a zero-width character of the layout gives
// its last character (with its dead-key stroke) to the next line.  Returns the
// characters given back (0 or 1).  A line of one character keeps it.
int giveLastCharacterToZeroWidth(RenderedLine &line, QChar next, const LayoutMap &map);

// Removes the Spaces at the line's start; at its end; and all but the first of
// every run of Spaces inside it.
void removeLeadingBlanks(RenderedLine &line);
void removeTrailingBlanks(RenderedLine &line);
void collapseInnerBlanks(RenderedLine &line);

// The right context: a blank, the following line (as built by the second
// pass; none when the text ends with the current line) and 14 blanks; the
// first blank is in the text font on cyan at the text's end, else on
// theCyan.
StyledText rightContext(const StyledText &followingLine, bool atTextEnd, const FontValue &theFont,
                        const QColor &theCyan);

}

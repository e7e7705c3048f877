#pragma once
// The layout of the typing line without its widgets: text widths, the width
// limits of a line, the cut that ends a level line, the stretch of text that
// a keystroke occupies, and the placement of the line field (what it shows,
// its frame and the centre of the character to type, where the pointers go).
//
// Widths come from an injectable TextWidth, so that tests decide them; the
// program measures with QFontMetricsF (defaultTextWidth).
//
// Frames are given as the line's container sees them: origin at its
// BOTTOM-LEFT corner, y growing upwards, the container 630 x 60.  A field at
// y = -60 lies just below the container (a new line before it slides in), one
// at y = 0 fills it.  In Qt's top-left coordinates the field's top is
// containerHeight - y - height.

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

#include "exercises/RenderedLine.h"
#include "text/StyledText.h"
#include "text/Values.h"

namespace LineLayout {

// ---- widths ---------------------------------------------------------------------

// Width in pixels of `text` set in `font`.  An invalid font stands for text
// without attributes, measured in `plainFont`.
using TextWidth = std::function<double(const QString &text, const FontValue &font)>;

// The font of text that carries no font attribute (the system's default for
// unstyled text: Helvetica 12, which the program maps to its proportional font).
FontValue plainFont();

// QFontMetricsF::horizontalAdvance of the text in the font (needs a
// QGuiApplication).
TextWidth defaultTextWidth();

// Width of a styled text: the sum of the widths of its maximal stretches set
// in one font (colours do not split a stretch).  Text outside every run is in
// plainFont().  `width` empty: defaultTextWidth().
double styledWidth(const StyledText &text, const TextWidth &width);

// ---- styled text pieces -----------------------------------------------------------

// The first `count` UTF-16 units of `text` with their styles.
StyledText styledLeft(const StyledText &text, int count);
// `count` units from `start` (clamped), with their styles, moved to start at 0.
StyledText styledMid(const StyledText &text, int start, int count);
// `a` followed by `b`, each keeping its styles.
StyledText styledConcat(const StyledText &a, const StyledText &b);
// Inserts `more` at `index` in `text` with `style`; the runs after it move on.
void styledInsert(StyledText &text, int index, const QString &more, const TextStyle &style);
// Removes `count` units from `index` (clamped); the runs after them move back.
void styledRemove(StyledText &text, int index, int count);

// ---- width limits -------------------------------------------------------------------

inline constexpr double containerWidth = 630;
inline constexpr double containerHeight = 60;

// A line that does not scroll horizontally stays narrower than this: 600, or
// 580 with a Thai layout (measured in the line's rendering fonts).
constexpr double levelWidthLimit(bool thai) { return 600 - 20 * (thai ? 1 : 0); }
// A horizontally scrolling text line (measured with the whole line in the
// text font): theFactor × 626 taken as an integer, × 100 / 72.
constexpr double scrollingWidthLimit(int theFactor) { return double(theFactor * 626) * 100.0 / 72.0; }

// ---- the cut ---------------------------------------------------------------------------

// Keeps the first `keystrokes` keystrokes of the line: their codes, their
// ranges and the text up to where the first dropped keystroke began.
void keepKeystrokes(RenderedLine &line, int keystrokes);

// The end of a level line: the keystroke that ended the loop (the one that
// made the line reach its width limit, or the 150th) is dropped, and when the
// line then ends with a Space, that Space too.  Returns how many keystrokes
// were dropped (0 for an empty line).
int cutLevelLine(RenderedLine &line);

// Removes keystrokes [from, from + count) with the text they stand for (from
// the start of the first one's stretch to the start of the next kept one's);
// the stretches and inserted spaces after them move back.
void removeKeystrokes(RenderedLine &line, int from, int count);

// ---- spaces under zero-width characters ---------------------------------------------

// Inserts a space at text index `index`, in the style of the character there,
// for the zero-width character at `index` to stand on; the space joins that
// character's stretch and is marked as inserted.
void insertSpace(RenderedLine &line, int index);
// Removes the space at `index` when it is one that insertSpace put there;
// false (nothing changes) for any other character.
bool removeInsertedSpace(RenderedLine &line, int index);
bool isInsertedSpace(const RenderedLine &line, int index);

// ---- the character to type ----------------------------------------------------------

// The stretch of the line that keystroke `index` types, for the cursor, its
// colours and the pointers.  A dead-key stroke occupies nothing of its own: it
// stands for the character that its base key completes, the next keystroke
// with a stretch.  An index at or past the end gives the empty stretch at the
// line's end (the terminator slot).
CharacterRange characterOfKeystroke(const RenderedLine &line, int index);

// ---- placement of the line field -------------------------------------------------------

struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Frame &) const = default;
};

struct PlaceContext {
    // Text line (drop or lastString) with horizontal scrolling in effect and a
    // left-to-right layout.
    bool horizontalScrolling = false;
    bool rightToLeft = false;
    StyledText stringL;   // left context (horizontal scrolling only)
    StyledText stringR;   // right context (horizontal scrolling only)
    QColor theCyan;       // the terminator slot's background
    TextWidth width;      // empty: defaultTextWidth()
};

struct Placement {
    StyledText shown;     // what the line field shows
    Frame frame;          // the line field's frame in the container
    double centre = 0;    // x of the current character's centre, for the pointers
};

// `placeLine`: `current` is the stretch of the character to type (from
// characterOfKeystroke).  At the line start pass no frame: the field goes
// below the container (y = -60, height 60) and, without horizontal scrolling,
// to x = -2 (2 with a right-to-left layout), width 630.  After a keystroke
// pass the field's current frame: it keeps y and height, and without
// horizontal scrolling also x and width.
//
// Without horizontal scrolling the field shows the line followed by one
// blank, the terminator slot: set in the font of the line's second character
// (of its only one when it has one), on the background theCyan, and with
// nothing else of that character (no underline, no colour); the centre is
// that of the current character in the line.  With horizontal
// scrolling it shows stringL, the line and stringR; the field moves so that
// the current character's centre is at x = 200, which is the centre returned.
Placement placeLine(const StyledText &string, CharacterRange current, const PlaceContext &context,
                    const std::optional<Frame> &currentFrame = std::nullopt);

// The finished line, waiting for its terminator, in the field's `currentFrame`.
// The terminator slot has a white background; `centre` is the middle of the
// slot, where the terminator markers go.
//
// Without horizontal scrolling the field keeps its frame and shows the line
// followed by the slot, a blank in the font of the line's second character
// (of its only one) and nothing else of it; the centre is the line's width
// with the blank, less half the blank.  With horizontal scrolling the field shows stringL, the line and
// stringR, whose first character (its blank before the following line) is
// the slot; the field moves so that the middle of the slot, the line's width
// and half a blank of `textFont`, is at x = 200, which is the centre returned.
// A stringR without characters gets a blank of `textFont` for the slot.
Placement placeFinishedLine(const StyledText &string, const PlaceContext &context, const FontValue &textFont,
                            const Frame &currentFrame);

}

#pragma once
// The trace a finished line leaves in the session log while the report is on:
// a heading whenever the training content changed (the source of an imported
// text, or the level and its selected keys), the column header once per run,
// a note after a promotion by the level rules, and the line itself with its
// number, its speed and the colours it got while typed, in 17-pixel fonts,
// broken into rows that fit the printed page when it is too wide.
//
// Plain data in, styled text out: the typing session gathers the state at the
// line end, the session record appends what comes back to the session log
// and keeps the two heading flags.  Widths come from an injectable TextWidth (tests decide them; the
// program measures with cached font metrics).

#include <QList>
#include <QString>

#include <cstdint>

#include "exercises/LineLayout.h"
#include "keyboard/KeyTranslation.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "text/StyledText.h"
#include "text/Values.h"

class LayoutMap;

namespace RunLogLine {

inline constexpr double fontSize = 17;
// The prefix font covers this many characters, also of a longer prefix.
inline constexpr int prefixFontLength = 12;
// A row holds the prefix (or the indent of twelve blanks under it) and a
// piece of the line: its width less the prefix allowance must stay below the
// row limit, the printed page's text width less the allowance; a wider line
// is broken into rows.
inline constexpr double prefixAllowance = 122;
inline constexpr double rowLimit(double pageTextWidth) { return pageTextWidth - prefixAllowance; }

// The training content as the line end finds it.
struct Content {
    // An imported text: a line cut from it (drop) or its last line
    // (lastString); from the clipboard (isWeb) or from the file fileName.
    bool drop = false;
    bool lastString = false;
    bool isWeb = false;
    QString fileName;
    // A level line: the level (0 is OFF), the lines finished at it since the
    // level last changed, the training set select[0..top) (Space first) and
    // whether the customisation keyboard's button 0 is lit.
    int theLevel = 0;
    int levelInc = 0;
    QList<int> select;
    bool keyZeroSelected = false;
    // The level pop-up's selected item's styled title: the level number at
    // characters 1 and 2, the captions of the keys new at the level from
    // character 6.
    StyledText levelTitle;

    bool textLine() const { return drop || lastString; }
};

// The keyboard layout as the keys text reads it.
struct Keys {
    KeyTranslate translate;                    // the current layout's key translation
    uint32_t keyboardType = KeyboardType::ansi;
    const LayoutMap *map = nullptr;            // the JIS yen and underscore keys
};

struct Input {
    StyledText string;   // the finished line with the colours it got while typed
    int stringNum = 0;   // its number in the run
    int speed = 0;       // characters per minute, 0..999
    Content content;
    Keys keys;
    bool isProportional = true;     // level lines in a proportional font
    bool rightToLeft = false;
    bool chalkboardUsable = false;  // see chalkboardInstalled()
    StyledText contentHeader;       // the column header
    LineLayout::TextWidth width;    // empty: cachedTextWidth()
    double pageTextWidth = 0;       // the printed page's text width in points
};

// What the session log already carries: the heading of the current content
// (cleared by every change of content), the column header (once per run).
struct Headings {
    bool contentIsHeaded = false;
    bool isHeaded = false;
};

// ---- the pieces ------------------------------------------------------------------------

// "%03d %3d/%3d ": the line number, the speed and the speed / 5 (integer
// division); 12 characters, 13 for a line number above 999.
QString prefix(int stringNum, int speed);

// The font of the whole run-log line: "Lucida Grande" for an imported text;
// for a level line "Chalkboard" when usable, else "Lucida Grande", or
// "Monaco" without the proportional setting.  All at 17.
FontValue lineFont(bool textLine, bool isProportional, bool chalkboardUsable);
FontValue prefixFont();   // "Courier" 17

// A family named "Chalkboard" is installed and a 26-pixel font of it can be
// made (asked once per run).
bool chalkboardInstalled();

// The run-log line L: the prefix and the line with its colours, all in
// `font`, the first 12 characters in the prefix font.
StyledText line(const StyledText &string, int stringNum, int speed, const FontValue &font);

// Where a wide line breaks into `rows` rows: the text after the first twelve
// characters is shared out in equal numbers of characters, each break moved
// back to the nearest grapheme boundary at or before it (a surrogate pair or
// a letter with its combining marks is never parted) and never into the first
// `prefixLength` characters.  Two rows break at (length + 12) / 2.  A break
// that would leave a row empty is left out.
QList<int> breakPositions(const QString &text, int prefixLength, int rows);

// L and a line break when its width less 122 is below the row limit of the
// page; otherwise L broken into the fewest rows (from two on) of which each
// stays below it, every row after the first indented by twelve blanks in the
// prefix font and ended by a line break.
StyledText rows(const StyledText &line, int prefixLength, const LineLayout::TextWidth &width, double pageTextWidth);

// The selected keys: a blank and the character of each keystroke of the
// training set after Space (a character without width, and SARA AM, shown
// as a blank; JIS keys 10 and 50 as the yen and underscore keys); a blank and
// "............ no characters selected " when the set holds only key 0 and
// that key is not lit.
QString keysText(const Content &content, const Keys &keys, const LineLayout::TextWidth &width);

// The heading of the content, without styles: the text's source, or the
// level and the selected keys.
StyledText contentHeading(const Content &content, const Keys &keys, const LineLayout::TextWidth &width);

// The note after a promotion by the level rules: the level from the title's
// characters 1 and 2, then the introduced keys, the title from character 6
// with its styles.
StyledText levelNote(const StyledText &levelTitle);

// The spacer between two lines of one content: a blank in "Monaco" 1 and a
// line break.
StyledText spacer();

// ---- the whole entry ---------------------------------------------------------------------

// Everything appended to the session log for one finished line, in order: the
// content heading (then the column header, once per run and not when the
// first heading is written under a right-to-left layout), or the level note,
// or the spacer; then the rows of the run-log line.  Updates `headings`.
StyledText entry(const Input &input, Headings &headings);

// Text widths as the printed pages lay the text out (no ligatures), from font
// metrics kept per font (each copy shares one cache).
LineLayout::TextWidth cachedTextWidth();

}

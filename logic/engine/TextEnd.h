#pragma once
// What a finished line of an imported text leaves behind: the words typed
// with mistakes, collected three times each to be typed once more after the
// text, and the left context with which a horizontally scrolling text shows
// the finished line before the next one.

#include <QColor>
#include <QString>

#include "text/StyledText.h"
#include "text/Values.h"

namespace TextEnd {

// The words of `line` that hold a mistyped character (one whose background is
// `mistyped` and which is not a blank), in line order, each as " w w w".  A
// word is the longest run of characters other than U+0020 around it, its
// punctuation included; a word with several mistakes is taken once, the same
// word mistyped in two places twice; a mistyped blank takes nothing.
QString mistypedWords(const StyledText &line, const QColor &mistyped);

// The left context of the next line of a horizontally scrolling text: a full
// stop and 19 blanks in `font`, the finished line with its colours, a blank in
// `font`.
StyledText leftContext(const StyledText &line, const FontValue &font);

}

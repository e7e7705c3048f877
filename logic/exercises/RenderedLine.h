#pragma once
// An exercise line as the typing line shows it: its keystroke codes, its styled
// text, and for each keystroke the stretch of UTF-16 units of the text that it
// stands for, so that the cursor, the colouring and the judgement never drift
// from the characters.

#include <QList>
#include <cstdint>

#include "text/StyledText.h"

struct CharacterRange {
    int start = 0;
    int length = 0;   // 0: the keystroke shows nothing of its own (a dead key's first stroke)
    bool operator==(const CharacterRange &) const = default;
};

struct RenderedLine {
    QList<int32_t> keys;             // keystroke codes; the line's keystrokeCount is keys.size()
    StyledText string;               // the line as shown
    QList<CharacterRange> ranges;    // one per keystroke, in order, never overlapping
    int32_t spaceInserted = 0;       // spaces the line holds that no keystroke typed
    QList<int> insertedSpaces;       // where they stand (text indices, ascending); as many as spaceInserted
    bool rightAligned = false;       // the paragraph is aligned right (right-to-left layouts)

    int keystrokeCount() const { return int(keys.size()); }
};

#pragma once
// The fit of the exercise font to the typing line.  The height of a one-space
// string in the chosen font decides: without FitFont a font whose space is 12
// to 60 pixels high is kept; a lower one is fitted to just above 15, a higher
// one to just above 60; with FitFont every font is fitted to just above 60.
// The fit tries whole sizes from 11 upward, then tenths below the first whole
// size that is high enough.

#include <functional>

#include "platform/Values.h"

namespace FontFit {

using Measure = std::function<double(const FontValue &font)>;

// Whole sizes tried at most; a font that never grows higher than the target
// (a fixed-size font) stops at the last one instead of searching forever.
constexpr int largestSize = 1000;

FontValue fit(const FontValue &selected, bool fitFont, const Measure &spaceHeight);

}

#include "exercises/FontFit.h"

namespace FontFit {

FontValue fit(const FontValue &selected, bool fitFont, const Measure &spaceHeight)
{
    auto sized = [&selected](double size) {
        FontValue f = selected;
        f.size = size;
        return f;
    };
    double h = spaceHeight(selected);
    if (!fitFont && h >= 12 && h <= 60)
        return selected;
    const double target = !fitFont && h < 15 ? 15 : 60;

    int k = 10;
    do {
        ++k;
        h = spaceHeight(sized(k));
    } while (h <= target && k < largestSize);

    int m = 0;
    double size = k;
    do {
        ++m;
        size = (k - 1) + m / 10.0;
        h = spaceHeight(sized(size));
    } while (h <= target && m < 10);
    return sized(size);
}

}

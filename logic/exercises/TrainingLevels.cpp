#include "exercises/TrainingLevels.h"

namespace TrainingLevels {

Levels factoryLevels()
{
    const auto &T = levelDefaults;
    Levels levels;
    levels.reserve(levelCount);
    levels.append(Level{T[0]});
    // Levels 1..15 add the home row outward, then the rows above and below, a pair at a time.
    for (int k = 1; k <= 15; ++k)
        levels.append(levels[k - 1] + Level{T[2 * k - 1], T[2 * k]});
    // Level 16 adds every key of levels 1..15 again, with Shift.
    Level shifted = levels[15];
    for (int k = 1; k <= 15; ++k)
        shifted += Level{T[2 * k - 1] + shiftedOffset, T[2 * k] + shiftedOffset};
    levels.append(shifted);
    // Levels 17..22 add the number row in pairs; 23..28 the same pairs with Shift.
    for (int k = 16; k <= 21; ++k)
        levels.append(levels[k] + Level{T[2 * k - 1], T[2 * k]});
    for (int k = 16; k <= 21; ++k)
        levels.append(levels[k + 6] + Level{T[2 * k - 1] + shiftedOffset, T[2 * k] + shiftedOffset});
    levels.append(levels[28] + Level{30, 33, 39, 42, 50});
    levels.append(levels[29] + Level{100, 103, 109, 112, 120});
    return levels;
}

}

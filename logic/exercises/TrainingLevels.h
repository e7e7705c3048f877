#pragma once
// The training levels: thirty-one ordered lists of level entries.  An entry is
// a key code k (0..50) for the key alone or k + 70 for the key with Shift;
// level 0 ("OFF") is the space bar alone.

#include <QList>
#include <array>

using Level = QList<int>;
using Levels = QList<Level>;

namespace TrainingLevels {

constexpr int levelCount = 31;
constexpr int shiftedOffset = 70;
constexpr int spaceKey = 49;

// The keys in the order in which the factory levels introduce them.
inline constexpr std::array<int, 43> levelDefaults = {
    49, 3, 38, 2, 40, 1, 37, 0, 41, 5, 4, 17, 16, 15, 32, 14, 34, 13, 31, 12, 35, 11,
    45, 9, 46, 8, 43, 7, 47, 6, 44, 22, 26, 23, 28, 21, 25, 20, 29, 19, 27, 18, 24};

// The thirty-one factory levels, each a list of its own.
Levels factoryLevels();

}

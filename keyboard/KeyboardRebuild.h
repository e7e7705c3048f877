#pragma once
// The parts of the keyboard rebuild that need no window: the line-width
// factor, the exercise-font fit, the cleaning of the levels for the keyboard
// geometry, the increments of the levels, the training set of the current
// level and the titles of the level menu.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "exercises/TrainingLevels.h"
#include "platform/StyledText.h"

class LayoutMap;

namespace KeyboardRebuild {

// The line-width factor: when the popup changed, the flag is cleared and the
// factor becomes the tag of its selected item.
int lineWidthFactor(bool &factorChanged, int theFactor, int selectedTag);

// The exercise-font fit.  `spaceHeight(size)` measures the height of a single
// space set in the chosen font at `size`.  Without "FitFont" a font whose
// space is 12 to 60 high is kept at `fontSize`; otherwise the size grows in
// whole points from 11 until the space is taller than the target (15 for a
// small font without "FitFont", else 60), then in tenths within the last
// point.  Sizes never exceed `maxSize`, so a font that never grows tall enough
// ends at `maxSize` instead of looping forever.
double fittedFontSize(bool fitFont, double fontSize, const std::function<double(double)> &spaceHeight,
                      double maxSize = 200);

// On an ANSI keyboard every level loses the entries 10 and 80 (the key left
// of 1, which it lacks) from its second entry on; other geometries keep them.
void cleanLevels(Levels &levels, uint32_t keyboardType);

// increments[t] for t = 1..30: the entries of level t from the second on
// that level t - 1 does not hold from its second entry on (all of them for
// t = 1).  increments[0] is left as it is; `increments` grows to 31 lists.
void updateIncrements(Levels &increments, const Levels &levels);

// The training set of a level: `select`[0] is Space (49), then the level's
// entries from the second on as keystroke codes (k, or k + 0x200 for k + 70);
// `top` counts the used entries.  `selectedHalves` are the key halves to show
// as selected (every entry from the second on).  At most 102 entries are
// taken, the size of `select`.
struct TrainingSet {
    int16_t top = 1;
    std::array<int16_t, 102> select{};
    QList<int> selectedHalves;
};
TrainingSet trainingSet(const Level &level);

// The level menu's item title for a level: the first four characters of the
// item's current title (its label), two spaces, then either a notice
// ("no characters selected" in red when the level has at most one entry,
// "no characters introduced" in yellow when it adds nothing) or the key caps
// of the level's new keys, separated by spaces, with hidden separators.
// `displayTitle(half)` gives the display title of a key half.
struct LevelMenuTitle {
    StyledText title;
    bool truncateTail = true;   // a paragraph that truncates at its tail
};
LevelMenuTitle levelMenuTitle(const QString &currentTitle, const Level &level, const Level &increment,
                              const std::function<QString(int half)> &displayTitle);
// The titles of the items tagged 1..30 (index t - 1), from the items' current
// titles (index = tag; entry 0, "OFF", is not used) and the map's key halves.
QList<LevelMenuTitle> levelMenuTitles(const QStringList &currentTitles, const Levels &levels,
                                      const Levels &increments, const LayoutMap &map);

// Removes from every level (entries from the second on, last first) each key
// whose slot holds no character under the layout: an entry c < 70 looks at
// slot c, an entry c >= 70 at slot c - 70 + 51.  For use when the layout
// differs from the one the levels were last cleaned for.
void removeKeysWithoutCharacter(Levels &levels, const std::array<uint16_t, 512> &letU);

}

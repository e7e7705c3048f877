#pragma once
// The parts of the keyboard rebuild that need no window and depend on the
// layout or the fonts: the line-width factor, the exercise-font fit and the
// titles of the level menu.  The level work of a rebuild belongs to the level
// model (exercises/LevelModel.h): cleaning the levels for the keyboard type
// (cleanLevelsForKeyboard), the increments and the training set of the
// current level (trainingSetFromLevel) of the keys the layout types
// (typableLevel with LayoutMap::hasCharacter; the levels keep the others).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "exercises/TrainingLevels.h"
#include "text/StyledText.h"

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
// point: the first size that exceeds, found by halving the range (a space
// never shrinks as the size grows).  Sizes never exceed `maxSize`, so a font
// that never grows tall enough ends at `maxSize`.
double fittedFontSize(bool fitFont, double fontSize, const std::function<double(double)> &spaceHeight,
                      double maxSize = 200);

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
// titles (index = tag; entry 0, "OFF", is not used), the levels, their
// increments (LevelModel::increments) and the map's key halves.  Each title
// carries its level in two digits at characters 1 and 2 (written over the
// current title's) and the captions of its new keys from character 6: the
// session log's level note reads both there.
QList<LevelMenuTitle> levelMenuTitles(const QStringList &currentTitles, const Levels &levels,
                                      const Levels &increments, const LayoutMap &map);

}

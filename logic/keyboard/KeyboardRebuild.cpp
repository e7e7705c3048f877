#include "keyboard/KeyboardRebuild.h"

#include <algorithm>
#include <cmath>

#include "keyboard/AttributedTitle.h"
#include "keyboard/LayoutMap.h"
#include "text/Localization.h"

namespace KeyboardRebuild {

int lineWidthFactor(bool &factorChanged, int theFactor, int selectedTag)
{
    if (!factorChanged)
        return theFactor;
    factorChanged = false;
    return selectedTag;
}

double fittedFontSize(bool fitFont, double fontSize, const std::function<double(double)> &spaceHeight,
                      double maxSize)
{
    const float h = float(spaceHeight(fontSize));
    if (!fitFont && h >= 12 && h <= 60)
        return fontSize;
    const float target = (!fitFont && h < 15) ? 15.0f : 60.0f;
    auto exceeds = [&](double size) { return float(spaceHeight(size)) > target; };
    // A space grows with the size, so the first whole size that exceeds lies
    // between a size that does not and one that does, and is found by halving
    // that stretch.  Each measurement loads the font at a size of its own,
    // which is what start-up would otherwise spend most on here: the stretch
    // is first looked for where the size measured above points (a space grows
    // about in proportion to the size), in steps that double.
    const int low = 11, high = std::max(11, int(std::ceil(maxSize)));
    int below = low - 1;   // a size that does not exceed (low - 1: as good as one)
    int above = high;      // a size that exceeds, once measured
    const double guess = h > 0 && fontSize > 0 ? std::ceil(double(target) * fontSize / double(h)) : 0;
    if (std::isfinite(guess) && guess >= low && guess <= high) {
        int step = 1;
        if (exceeds(guess)) {
            above = int(guess);
            while (above - step >= low && exceeds(above - step)) {
                above -= step;
                step *= 2;
            }
            below = std::max(low - 1, above - step);
        } else {
            below = int(guess);
            while (below + step < high && !exceeds(below + step)) {
                below += step;
                step *= 2;
            }
            if (below + step < high)
                above = below + step;
            else if (below == high || !exceeds(high))
                return maxSize;
        }
    } else if (!exceeds(high)) {
        return maxSize;
    }
    while (above - below > 1) {
        const int middle = (below + above) / 2;
        if (exceeds(middle))
            above = middle;
        else
            below = middle;
    }
    const int whole = above;
    int first = 1, last = 10;                  // tenths; 10 stands for `whole` itself
    while (first < last) {
        const int middle = (first + last) / 2;
        if (exceeds((whole - 1) + middle / 10.0))
            last = middle;
        else
            first = middle + 1;
    }
    return first < 10 ? (whole - 1) + first / 10.0 : whole;
}

LevelMenuTitle levelMenuTitle(const QString &currentTitle, const Level &level, const Level &increment,
                              const std::function<QString(int half)> &displayTitle)
{
    QString text = currentTitle.left(4) + QStringLiteral("  ");
    enum { NothingSelected, NothingNew, NewKeys } kind = NewKeys;
    if (increment.isEmpty()) {
        if (level.size() <= 1) {
            kind = NothingSelected;
            text += localized("............ no characters selected ");
        } else {
            kind = NothingNew;
            text += localized("............ no characters introduced ");
        }
    } else {
        text += displayTitle(increment.first()).size() == 25 ? QStringLiteral(" ") : QStringLiteral("l");
        for (int c : increment)
            text += LayoutMap::displayedCharacter(displayTitle(c)) + QStringLiteral("l ");
    }

    AttributedTitle t(text);
    const int length = t.length();
    const QColor white(255, 255, 255), gray(128, 128, 128), red(255, 0, 0), yellow(255, 255, 0);
    t.setBackground(0, 4, gray);
    t.setForeground(0, 4, white);
    if (kind == NothingSelected) {
        t.setBackground(5, length - 5, red);
        t.setForeground(5, length - 5, white);
        t.setForeground(5, 13, red);
    } else if (kind == NothingNew) {
        t.setBackground(5, length - 5, yellow);
        t.setForeground(5, 13, yellow);
    }
    t.setFont(0, length, FontValue{QStringLiteral("Lucida Grande Bold"), 12});
    if (kind == NewKeys) {
        const FontValue hidden{QStringLiteral("Lucida Grande"), 1};
        const QColor clear(0, 0, 0, 0);
        t.setFont(6, 1, hidden);
        t.setForeground(6, 1, clear);
        for (int j = 0; 3 * j + 8 < length; ++j) {
            t.setFont(3 * j + 8, 1, hidden);
            t.setForeground(3 * j + 8, 1, clear);
        }
    }
    LevelMenuTitle result;
    result.title = t.styledText();
    return result;
}

QList<LevelMenuTitle> levelMenuTitles(const QStringList &currentTitles, const Levels &levels,
                                      const Levels &increments, const LayoutMap &map)
{
    auto displayTitle = [&map](int half) {
        return half >= 0 && half < LayoutMap::halfCount ? map.halves[size_t(half)].title.text : QString();
    };
    QList<LevelMenuTitle> titles;
    for (int t = 1; t < TrainingLevels::levelCount; ++t) {
        // The session log's level note reads the level at characters 1 and 2.
        QString label = currentTitles.value(t).left(4).leftJustified(4, QLatin1Char(' '));
        label.replace(1, 2, QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0')));
        titles.append(levelMenuTitle(label, levels.value(t), increments.value(t), displayTitle));
    }
    return titles;
}

}

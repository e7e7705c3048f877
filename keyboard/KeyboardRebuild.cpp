#include "keyboard/KeyboardRebuild.h"

#include "keyboard/AttributedTitle.h"
#include "keyboard/LayoutMap.h"
#include "platform/KeyCodes.h"
#include "platform/Localization.h"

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
    int whole = 11;
    while (!exceeds(whole)) {
        if (whole >= maxSize)
            return maxSize;
        ++whole;
    }
    for (int tenth = 1; tenth < 10; ++tenth) {
        const double size = (whole - 1) + tenth / 10.0;
        if (exceeds(size))
            return size;
    }
    return whole;
}

void cleanLevels(Levels &levels, uint32_t keyboardType)
{
    if (keyboardType != KeyboardTypeCode::ansi)
        return;
    for (Level &level : levels)
        for (qsizetype j = level.size() - 1; j >= 1; --j)
            if (level[j] == KeyCodes::isoSection || level[j] == KeyCodes::isoSection + TrainingLevels::shiftedOffset)
                level.removeAt(j);
}

void updateIncrements(Levels &increments, const Levels &levels)
{
    while (increments.size() < TrainingLevels::levelCount)
        increments.append(Level());
    for (int t = 1; t < TrainingLevels::levelCount; ++t) {
        Level &inc = increments[t];
        inc.clear();
        if (t >= levels.size())
            continue;
        const Level &level = levels[t];
        const Level below = t - 1 < levels.size() ? levels[t - 1] : Level();
        for (qsizetype j = 1; j < level.size(); ++j) {
            bool known = false;
            if (t >= 2)
                for (qsizetype m = 1; m < below.size() && !known; ++m)
                    known = below[m] == level[j];
            if (!known)
                inc.append(level[j]);
        }
    }
}

TrainingSet trainingSet(const Level &level)
{
    TrainingSet set;
    set.select[0] = KeyCodes::space;
    const int count = int(std::min<qsizetype>(level.size(), qsizetype(set.select.size())));
    set.top = int16_t(std::max(count, 1));
    for (int j = 1; j < count; ++j) {
        const int c = level[j];
        set.selectedHalves.append(c);
        set.select[size_t(j)] = int16_t(c < TrainingLevels::shiftedOffset ? c
                                                                           : (c - TrainingLevels::shiftedOffset) + 0x200);
    }
    return set;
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
    for (int t = 1; t < TrainingLevels::levelCount; ++t)
        titles.append(levelMenuTitle(currentTitles.value(t), levels.value(t), increments.value(t), displayTitle));
    return titles;
}

void removeKeysWithoutCharacter(Levels &levels, const std::array<uint16_t, 512> &letU)
{
    for (Level &level : levels)
        for (qsizetype j = level.size() - 1; j >= 1; --j) {
            const int c = level[j];
            const int slot = c < TrainingLevels::shiftedOffset ? c : c - TrainingLevels::shiftedOffset + LayoutMap::keyCount;
            if (slot < 0 || slot >= int(letU.size()) || letU[size_t(slot)] == 0)
                level.removeAt(j);
        }
}

}

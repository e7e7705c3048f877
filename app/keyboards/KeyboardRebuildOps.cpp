#include "app/Controller.h"
#include "app/lessons/Lessons.h"
#include "app/lessons/LevelBook.h"
#include "app/PreferencesPanel.h"

#include "app/ControlWiring.h"
#include "exercises/LevelModel.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "keyboard/KeyboardRebuild.h"
#include "widgets/Controls.h"
#include "engine/TypingEngine.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetricsF>

namespace {

// The height of a single space set in `family` at `size` pixels.
double spaceHeight(const QString &family, double size)
{
    return QFontMetricsF(Fonts::font(family, size)).height();
}

}

void Controller::restart(QObject *)
{
    // The line-width factor chosen in the preferences.
    preferencesPanel().takePendingFactor();

    // The exercise font, fitted to the typing line.
    takeChosenFont(FontPanel::selectedFont().isValid() ? FontPanel::selectedFont() : settings().font);

    // What depends on the layout starts afresh.
    engine().clearKeyStatistics();
    importedText().forgetJoker();
    levelBook().forgetCopiedLevel();

    // The layout character map and the key caps of the customisation keyboard.
    rebuildLayoutMap();

    // The ISO key left of 1 does not exist on ANSI keyboards.
    LevelModel::cleanLevelsForKeyboard(settings().currentLevels, settings().keyboardType);
    // A layout chosen during the run also takes from the levels the keys it
    // cannot type (the first build of a run leaves the stored levels alone).
    if (keyboardLayout().replacedEarlierLayout())
        LevelModel::removeUntypableEntries(settings().currentLevels, [this](int slot) { return keyboardLayout().map().hasCharacter(slot); });

    // What each level adds to the one below it.
    levelBook().countIncrements();

    // The training set of the current level.
    lessons().takeTrainingSet(LevelModel::trainingSetFromLevel(settings().currentLevels.value(settings().level)));

    // The level menu's titles show the keys each level introduces.
    lessons().updateLevelMenuTitles();

    // The main window fades in (with the wall, at the first start in full screen).
    fadeIn();
}

void Controller::takeChosenFont(const FontValue &chosen)
{
    if (settings().font == chosen && !preferencesPanel().refitPending())
        return;
    preferencesPanel().refitTaken();
    const double size = KeyboardRebuild::fittedFontSize(settings().fitFont, chosen.size, [&](double s) {
        const FontValue sized{chosen.family, s};
        return measureSpaceHeight ? measureSpaceHeight(sized) : spaceHeight(chosen.family, s);
    });
    settings().font = FontValue{chosen.family, size};
    FontPanel::setSelectedFont(settings().font);
}

void Controller::rebuildLayoutMap()
{
    keyboardLayout().rebuild(settings().keyboardType);

    for (int b = 0; b < selectionKeys.size(); ++b) {
        if (!KeyboardGeometry::isKeyHalf(b))
            continue;
        const LayoutMap::KeyHalf &half = keyboardLayout().map().halves[size_t(b)];
        selectionKeys[b]->setStyledTitle(half.title, half.centred);
        KeyButton *click = selectionClickAreas[b];
        click->setEnabled(half.clickEnabled);
        ControlWiring::wire(click, &QAbstractButton::clicked, lessons(),
                            half.selectable ? &Lessons::switchOnOff : &Lessons::thisKeyIsNotSelectable);
        click->setToolTip(half.toolTip);
    }
    const LayoutMap::ScriptControls locks = keyboardLayout().map().applyScriptSettings(settings().scrollingHorizontally, settings().mixedStringFont);
    Matrix::setEnabled(scrollingDirection, locks.scrollingDirectionEnabled);
    if (!locks.scrollingDirectionEnabled)
        Matrix::selectCellWithTag(scrollingDirection, settings().scrollingHorizontally ? 1 : 0);
    Matrix::setEnabled(theMixedStringFont, locks.mixedStringFontEnabled);
    if (!locks.mixedStringFontEnabled)
        Matrix::selectCellWithTag(theMixedStringFont, settings().mixedStringFont ? 1 : 0);
}

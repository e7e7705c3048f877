#include "app/Controller.h"

#include "app/ControlWiring.h"
#include "app/Globals.h"
#include "exercises/LevelModel.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "keyboard/KeyboardRebuild.h"
#include "widgets/Controls.h"
#include "platform/KeyboardLayouts.h"
#include "widgets/StyledTextPainter.h"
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
    theFactor = KeyboardRebuild::lineWidthFactor(factorChanged, theFactor, PopUp::selectedTag(factor));

    // The exercise font, fitted to the typing line.
    takeChosenFont(FontPanel::selectedFont().isValid() ? FontPanel::selectedFont() : theFont);

    // What depends on the layout starts afresh.
    engine().keyStatistics.clear();
    joker = false;
    pasteboardFull = false;

    // The layout character map and the key caps of the customisation keyboard.
    rebuildLayoutMap();

    // The ISO key left of 1 does not exist on ANSI keyboards.
    LevelModel::cleanLevelsForKeyboard(currentLevels, keyboard_type);
    // A layout chosen during the run also takes from the levels the keys it
    // cannot type (the first build of a run leaves the stored levels alone).
    if (const int32_t number = KeyboardLayouts::layoutNumber(layoutIdentifier); number != memIdentifier) {
        if (memIdentifier != 0)
            LevelModel::removeUntypableEntries(currentLevels, [this](int slot) { return layoutMap.hasCharacter(slot); });
        memIdentifier = number;
    }

    // What each level adds to the one below it.
    increments = LevelModel::increments(currentLevels);

    // The training set of the current level.
    takeTrainingSet(LevelModel::trainingSetFromLevel(currentLevels.value(theLevel)));

    // The level menu's titles show the keys each level introduces.
    updateLevelMenuTitles();

    // The main window fades in (with the wall, at the first start in full screen).
    fadeIn();
}

void Controller::takeChosenFont(const FontValue &chosen)
{
    if (theFont == chosen && !changeFit)
        return;
    changeFit = false;
    const double size = KeyboardRebuild::fittedFontSize(theFitFont, chosen.size, [&](double s) {
        const FontValue sized{chosen.family, s};
        return measureSpaceHeight ? measureSpaceHeight(sized) : spaceHeight(chosen.family, s);
    });
    theFont = FontValue{chosen.family, size};
    FontPanel::setSelectedFont(theFont);
}

void Controller::rebuildLayoutMap()
{
    translator = keyboardLayouts().translator();
    layoutIdentifier = layouts->layoutIdentifier();
    layoutMap.rebuild(translator ? translator->function() : KeyTranslate{}, keyboard_type);
    letU = layoutMap.letU;
    rightToLeft = layoutMap.rightToLeft;
    currentKeyboardLayoutName = layouts->layoutDisplayName();
    takeEngineLayout();

    for (int b = 0; b < butTONS.size(); ++b) {
        if (!KeyboardGeometry::isKeyHalf(b))
            continue;
        const LayoutMap::KeyHalf &half = layoutMap.halves[size_t(b)];
        butTONS[b]->setStyledTitle(half.title, half.centred);
        KeyButton *click = butTOns[b];
        click->setEnabled(half.clickEnabled);
        ControlWiring::wire(click, &QAbstractButton::clicked, *this,
                            half.selectable ? &Controller::switchOnOff : &Controller::thisKeyIsNotSelectable);
        click->setToolTip(half.toolTip);
    }
    const LayoutMap::ScriptControls locks = layoutMap.applyScriptSettings(scrollingHorizontally, isProportional);
    Matrix::setEnabled(scrollingDirection, locks.scrollingDirectionEnabled);
    if (!locks.scrollingDirectionEnabled)
        Matrix::selectCellWithTag(scrollingDirection, scrollingHorizontally ? 1 : 0);
    Matrix::setEnabled(theMixedStringFont, locks.mixedStringFontEnabled);
    if (!locks.mixedStringFontEnabled)
        Matrix::selectCellWithTag(theMixedStringFont, isProportional ? 1 : 0);
}

void Controller::takeTrainingSet(const LevelModel::TrainingSet &set)
{
    for (int b = 0; b < butTONS.size(); ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            butTONS[b]->setEnabled(false);
    const LevelModel::Buttons lit = LevelModel::buttonsOfTrainingSet(set);
    for (int b = 0; b < butTONS.size() && b < int(lit.size()); ++b)
        if (lit[size_t(b)])
            butTONS[b]->setEnabled(true);
    select = set.select;
    top = set.top;
}

void Controller::updateLevelMenuTitles()
{
    if (!levelMenu->itemDelegate()->inherits("StyledItemDelegate"))
        levelMenu->setItemDelegate(new StyledItemDelegate(levelMenu));
    QStringList current;
    for (int k = 0; k < levelMenu->count(); ++k)
        current.append(levelMenu->itemText(PopUp::indexOfItemWithTag(levelMenu, k)));
    const QList<KeyboardRebuild::LevelMenuTitle> made =
        KeyboardRebuild::levelMenuTitles(current, currentLevels, increments, layoutMap);
    for (int t = 1; t <= made.size() && t < levelMenu->count(); ++t) {
        const int index = PopUp::indexOfItemWithTag(levelMenu, t);
        const StyledText &title = made[t - 1].title;
        levelMenu->setItemData(index, QVariant::fromValue(title), StyledItemDelegate::StyledTextRole);
        levelMenu->setItemText(index, StyledTextPainter::visibleText(title));
    }
}

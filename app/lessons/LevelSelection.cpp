// Level selection: the level pop-up, the level commands, copy and paste of a
// level in customise mode, the restore of the factory levels and the five
// level-advance rule pop-ups.  The level logic itself is the level model's.

#include "app/Controller.h"
#include "app/record/SessionRecord.h"

#include "app/MainWindow.h"
#include "app/lessons/LevelBook.h"
#include "exercises/LevelModel.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QComboBox>

namespace {

constexpr double blinkSeconds = 0.1;

// Every key half of the customisation keyboard (0..50 and 70..120) goes dark.
void darkenCustomisationKeyboard(const QList<KeyButton *> &selectionKeys)
{
    for (int b = 0; b < selectionKeys.size(); ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            selectionKeys[b]->setEnabled(false);
}

// The key halves take the lit state given; the other buttons stay as they are.
void lightCustomisationKeyboard(const QList<KeyButton *> &selectionKeys, const LevelModel::Buttons &lit)
{
    for (int b = 0; b < selectionKeys.size() && b < int(lit.size()); ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            selectionKeys[b]->setEnabled(lit[size_t(b)]);
}

QComboBox *popUpOf(QObject *sender, QComboBox *fallback)
{
    if (auto *popUp = qobject_cast<QComboBox *>(sender))
        return popUp;
    return fallback;
}

}

// ---- the level change ---------------------------------------------------------------

void Controller::changeLevel(QObject *sender)
{
    // An imported text is given up.
    importedText().giveUp();

    // A pick in the pop-up starts the level's counters afresh; the
    // controller's own senders cleared what they need themselves.
    if (sender != this) {
        sessionRecord().headNextContent();
        levelBook().restartCounting();
    }

    // The level controls rest while the change is made.
    menuLevel->setEnabled(false);
    levelMenu->setEnabled(false);

    // The level is the one the pop-up shows.
    settings().level = PopUp::selectedTag(levelMenu);

    // Level "OFF" keeps the keyboard and the training set as they are.
    if (settings().level != 0) {
        const Level &level = settings().currentLevels.value(settings().level);
        lightCustomisationKeyboard(selectionKeys, LevelModel::buttonsForLevelChange(level, settings().keyboardType));
        levelBook().setTrainingSet(LevelModel::trainingSetFromLevel(level));
    }

    // A pending pop-up opening after a restore silences the change.
    if (!levelBook().levelMenuOpenRequested())
        sounds().play(SoundSlot::On);

    if (programState().customiseMode()) {
        // In customise mode the exercise is not restarted; the housekeeping tick rebuilds the level.
        levelBook().markEdited();
        levelMenu->setEnabled(true);
        menuLevel->setEnabled(true);
        return;
    }

    // The stretch of exercise ends; the first line of the new level follows.
    window->setWindowTitle(keyboardLayout().title());
    importedText().leaveForLevel();
    levelBook().markLevelChanged();
    customize(this);
}

// ---- the level commands --------------------------------------------------------------

namespace {

void runLevelCommand(Controller &c, LevelModel::LevelCommand command)
{
    c.controls().menuLevel->setEnabled(false);
    c.controls().levelMenu->setEnabled(false);
    c.levelBook().restartCounting();
    c.sessionRecord().setContentIsHeaded(false);
    const LevelModel::LevelCommandResult result = LevelModel::levelCommand(command, c.settings().level);
    if (result.refused) {
        c.controls().levelMenu->setEnabled(true);
        c.controls().menuLevel->setEnabled(true);
        if (result.wrongSound)
            c.sounds().playAfresh(SoundSlot::Wrong);
        return;
    }
    PopUp::selectItemWithTag(c.controls().levelMenu, result.target);
    c.changeLevel(&c);
}

}

void Controller::levelFirst(QObject *) { runLevelCommand(*this, LevelModel::LevelCommand::First); }
void Controller::levelLast(QObject *) { runLevelCommand(*this, LevelModel::LevelCommand::Last); }
void Controller::levelNext(QObject *) { runLevelCommand(*this, LevelModel::LevelCommand::Next); }
void Controller::levelPrevious(QObject *) { runLevelCommand(*this, LevelModel::LevelCommand::Previous); }
void Controller::levelOff(QObject *) { runLevelCommand(*this, LevelModel::LevelCommand::Off); }

void Controller::levelMenuOpen(QObject *)
{
    sounds().play(SoundSlot::On);
    // The user's pick then arrives as the pop-up's changeLevel:.
    levelMenu->showPopup();
}

// ---- copy and paste of a level ------------------------------------------------------------

void Controller::levelCopy(QObject *)
{
    levelBook().copyLevel();
    menuPaste->setEnabled(true);
    darkenCustomisationKeyboard(selectionKeys);
    sounds().play(SoundSlot::Begin);
    // Only the latest blink is kept; an earlier one still fires.
    levelBook().keepCopyBlink(Timer::scheduled(blinkSeconds, [this](Timer *t) { blinkCopy(t); }, false, this));
}

void Controller::blinkCopy(QObject *)
{
    // Every entry lights up again, Space included (unlike a level change).
    lightCustomisationKeyboard(selectionKeys, LevelModel::buttonsOfLevel(settings().currentLevels.value(settings().level)));
}

void Controller::levelPaste(QObject *)
{
    menuLevel->setEnabled(false);
    levelMenu->setEnabled(false);
    levelBook().pasteLevel();
    darkenCustomisationKeyboard(selectionKeys);
    levelBook().keepCopyBlink(Timer::scheduled(blinkSeconds, [this](Timer *t) { blinkPaste(t); }, false, this));
}

void Controller::blinkPaste(QObject *)
{
    // Lights the pasted keys, rebuilds the training set, marks the level edited
    // and gives the level controls back.
    changeLevel(this);
}

// ---- the factory levels -------------------------------------------------------------------

void Controller::restoreDefaultLevels(QObject *)
{
    menuLevel->setEnabled(false);
    levelMenu->setEnabled(false);
    // The housekeeping tick opens the pop-up afterwards; the change stays silent.
    levelBook().restoreDefaultLevels([this](int slot) { return keyboardLayout().map().hasCharacter(slot); });
    changeLevel(levelMenu);
}

// ---- the level-advance rules -----------------------------------------------------------------

void Controller::changeTheRule_1(QObject *sender)
{
    QList<int> tags;
    QList<bool> enabled;
    for (int k = 0; k < rule_4->count(); ++k) {
        tags.append(PopUp::tagOfItem(rule_4, k));
        enabled.append(PopUp::isItemEnabled(rule_4, k));
    }
    const LevelModel::RuleFourPopup r =
        LevelModel::changeTheRule_1(PopUp::selectedTag(popUpOf(sender, rule_1)), settings().rule1, settings().rule4, tags, enabled);
    if (!r.changed)
        return;
    settings().rule1 = r.theRule_1;
    for (int k = 0; k < rule_4->count() && k < r.enabled.size(); ++k)
        PopUp::setItemEnabled(rule_4, k, r.enabled[k]);
    settings().rule4 = r.theRule_4;
    if (r.selectedIndex != rule_4->currentIndex())
        rule_4->setCurrentIndex(r.selectedIndex);
}

void Controller::changeTheRule_2(QObject *sender) { settings().rule2 = PopUp::selectedTag(popUpOf(sender, rule_2)); }
void Controller::changeTheRule_3(QObject *sender) { settings().rule3 = PopUp::selectedTag(popUpOf(sender, rule_3)); }
void Controller::changeTheRule_4(QObject *sender) { settings().rule4 = PopUp::selectedTag(popUpOf(sender, rule_4)); }
void Controller::changeTheRule_5(QObject *sender) { settings().rule5 = PopUp::selectedTag(popUpOf(sender, rule_5)); }

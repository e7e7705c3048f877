// The settings load at start-up: the crash check, the load of the stored
// settings (with their repairs), and the settings shown in the controls, one
// function per panel.

#include "app/Controller.h"
#include "app/lessons/LevelBook.h"
#include "app/Toolbar.h"
#include "app/record/SessionRecord.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "engine/Metronome.h"
#include "exercises/LevelModel.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <cstdio>

void Controller::loadSettings()
{
    settingsRepairs_.clear();
    // The recovery after a crash writes the levels and the run-log path as they
    // are in memory: their factory contents.
    const Settings factory = Settings::factory(Paths::desktopFolder());
    for (int k = 0; k < TrainingLevels::levelCount; ++k)
        settings().currentLevels[k] = levelBook().defaultLevels()[k];
    settings().runLogName = factory.runLogName;

    // Whether this version's agreement was accepted, as the settings tell it
    // before anything of this run is written.
    lifecycle().takeAcceptedVersion(settingsStore_->storedValue(QStringLiteral("VersionNumber")).toString());

    crashCheck();

    settings_ = Settings::load(*settingsStore_, factory, &settingsRepairs_);
    sounds().setOn(settings().localSoundOn);
    programState().setWallShown(settings().showBackground);
    programState().setTypingPriority(settings().typingPriority);
    importedText().resumeAt(settings().memoPos);

    showAppearanceSettings();
    showMetronomeSettings();
    showSoundSettings();
    showLessonSettings();
    showGeneralSettings();

    if (!settingsRepairs().isEmpty())
        std::fprintf(stderr, "klavolo: settings out of range or of the wrong kind were set back to their factory values: %s\n",
                     qPrintable(settingsRepairs().join(QStringLiteral(", "))));
}

void Controller::showAppearanceSettings()
{
    screenColorWell->setColor(settings().backgroundColor);
    FontPanel::setSelectedFont(settings().font);
    if (!settings().mixedStringFont)
        Matrix::selectCellWithTag(theMixedStringFont, 0);
    if (settings().fitFont)
        fitFont->setChecked(true);

    windowColorWell->setColor(settings().windowColor);
    windowIsTextured->setChecked(settings().windowIsTextured);
    if (!settings().windowIsTextured) {
        const QColor color = windowColorWell->color();
        for (QWidget *w : std::initializer_list<QWidget *>{window, prefsPanel, licensePanel, panel, theAboutWindow,
                                                           showRTFPanel, theColorPanel})
            paintBackground(w, color);
    }

    terminatorColorWell->setColor(settings().terminatorColor);
    settings().terminatorColor = terminatorColorWell->color();
}

void Controller::showMetronomeSettings()
{
    popStepperIncrement->setCurrentIndex(settings().stepperIncrement - 1);
    metronomeStepper->setIncrement(settings().stepperIncrement);

    metronomeStepper->setValue(settings().metronomeFrequency);
    metronomeInput->setValue(settings().metronomeFrequency);
    housekeeping().beatAt(settings().metronomeFrequency);
    Matrix::setEnabled(metronome, settings().metronomeFrequency != 0);
    menuMetronomeOff->setChecked(settings().metronomeFrequency != 0);
}

void Controller::showSoundSettings()
{
    if (!sounds().on())
        muteButton->setChecked(!muteButton->isChecked());
    sounds().showSettings();
}

void Controller::showLessonSettings()
{
    PopUp::selectItemWithTag(levelMenu, settings().level);

    PopUp::selectItemWithTag(priorityMenu, programState().typingPriority());
    menuQuantityMain->setChecked(programState().typingPriority() == 0);
    menuQualityMain->setChecked(programState().typingPriority() == 1);
    menuAccuracyMain->setChecked(programState().typingPriority() == 2);

    PopUp::selectItemWithTag(rule_2, settings().rule2);
    PopUp::selectItemWithTag(rule_1, settings().rule1);
    PopUp::selectItemWithTag(rule_3, settings().rule3);
    PopUp::selectItemWithTag(factor, settings().factor);
    // The rule-4 items below rule 1 cannot be chosen.
    {
        QList<int> tags;
        QList<bool> enabled;
        for (int k = 0; k < rule_4->count(); ++k) {
            tags.append(PopUp::tagOfItem(rule_4, k));
            enabled.append(PopUp::isItemEnabled(rule_4, k));
        }
        const LevelModel::RuleFourPopup r = LevelModel::applyRuleFourConstraint(settings().rule1, settings().rule4, tags, enabled);
        for (int k = 0; k < r.enabled.size(); ++k)
            PopUp::setItemEnabled(rule_4, k, r.enabled[k]);
        settings().rule4 = r.theRule_4;
        rule_4->setCurrentIndex(r.selectedIndex);
    }
    PopUp::selectItemWithTag(rule_5, settings().rule5);
}

void Controller::showGeneralSettings()
{
    if (!settings().createReport)
        reportCreate->setChecked(false);
    sessionRecord().showRunLogName();

    drawerButton->setChecked(!settings().drawerOpen);
    menuDrawer->setChecked(settings().drawerOpen);
    if (!settings().drawerClose)
        Matrix::selectCellWithTag(drawerClose, 0);
    if (!settings().drawerDown)
        Matrix::selectCellWithTag(drawerDown, 0);

    Matrix::selectCellWithTag(stringChange, settings().scrolling ? 1 : 0);
    Matrix::selectCellWithTag(scrollingDirection, settings().scrollingHorizontally ? 1 : 0);
    if (!programState().wallShown())
        menuBackground->setChecked(false);

    menuTermSpace->setChecked(settings().stringTerminator == 0);
    menuTermLF->setChecked(settings().stringTerminator == 1);
    menuTermTab->setChecked(settings().stringTerminator == 2);
    menuRepeatText->setChecked(settings().repeatText);

    if (!settings().checkAtStartup)
        Matrix::selectCellWithTag(checkAtStartup, 0);
    if (!settings().resmart)
        Matrix::selectCellWithTag(resmarting, 0);
    menuShowToolbar->setChecked(toolbar().isVisible());
}

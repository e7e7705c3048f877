// The housekeeping timer `layouter`: one tick beats the metronome, keeps the
// About window and the wall in their places, runs the typing clock, copies
// the sound titles, tidies the colour and font panels, watches the keyboard
// layout, rebuilds an edited level and the level pop-up's titles, watches
// the clipboard, shows waiting file problems and watches the appearance.

#include "app/Controller.h"

#include "views/AboutWindow.h"
#include "app/Globals.h"
#include "app/MyParentWindow.h"
#include "views/MyWindow.h"
#include "engine/TypingEngine.h"
#include "engine/TypingSpeed.h"
#include "exercises/LevelModel.h"
#include "widgets/KeyButton.h"
#include "widgets/Alert.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"
#include "platform/KeyboardLayouts.h"
#include "text/Localization.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QToolBar>

void Controller::manageLayouter(QObject *)
{
    // 1. The metronome beat.
    if (Matrix::isEnabled(metronome) && metronomeStepper && metronomeStepper->value() > 0) {
        metronomeTaktSum = metronomeTaktSum + 1;
        if (metronomeTaktSum >= metronomeTakt) {
            metronomeTaktSum = 0;
            if (window && window->isActiveWindow())
                playSlotAfresh(soundMetronome);
            metronomeSwitch = !metronomeSwitch;
            Matrix::selectCellWithTag(metronome, metronomeSwitch ? 1 : 0);
        }
    }

    // 2. The About window stays in front while it is shown.
    if (theAboutWindow && theAboutWindow->isVisible() && !theAboutWindow->isActiveWindow()) {
        theAboutWindow->raise();
        theAboutWindow->activateWindow();
    }

    // 3. The wall comes back behind the main window when the program is active.
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (active && globals::screenFull && wall && window && wall->isHidden()) {
        wall->show();
        window->raise();
    }

    // 4. (The main window repaints what changed by itself.)

    // 5. The clock.
    TypingEngine &e = engine();
    if (e.clockArmed()) {
        e.tick(layouterInc);
        clockSum = e.counters.clockSum;
        const TypingSpeed::MinutesSeconds clock = TypingSpeed::minutesSeconds(clockSum);
        mins = int16_t(clock.mins);
        secs = int16_t(clock.secs);
        showClock(QString(), timing1->palette().color(QPalette::WindowText));
    }
    manageClock = e.clockArmed();

    // 6. The wall goes while another program is active.
    if (!active && globals::screenFull && wall && wall->isVisible())
        wall->hide();

    // 7. The copies of the sound titles.
    const std::pair<QString *, QComboBox *> copies[] = {{&globals::soundOffTitle, soundOff},
                                                        {&globals::soundWrongTitle, soundWrong},
                                                        {&globals::soundEndTitle, soundEnd},
                                                        {&globals::soundBeginTitle, soundBegin}};
    for (const auto &[copy, slot] : copies)
        if (slot && *copy != slot->currentText())
            *copy = slot->currentText();

    // 8. A drawer drag counts until the next tick.
    drawerTouched = false;

    // 9. The colour and font panels.
    const bool prefsShown = prefsPanel && prefsPanel->isVisible();
    const bool colourShown = ColorPanel::exists() && ColorPanel::shared()->isVisible();
    if (!prefsShown && colourShown) {
        ColorPanel::shared()->hide();
        for (ColorWell *well : {windowColorWell, screenColorWell, terminatorColorWell})
            if (well)
                well->deactivate();
    }
    if (!prefsShown && FontPanel::exists() && FontPanel::shared()->isVisible())
        FontPanel::shared()->hide();
    if (prefsShown) {
        const bool anyActive = (screenColorWell && screenColorWell->isActive())
                               || (windowColorWell && windowColorWell->isActive())
                               || (terminatorColorWell && terminatorColorWell->isActive());
        if (colourShown && !anyActive)
            ColorPanel::shared()->hide();
        if (screenColorWell && screenColorWell->isActive())
            changeFullscreenColor(this);
        if (windowColorWell && windowColorWell->isActive())
            changeWindowColor(this);
        if (terminatorColorWell && terminatorColorWell->isActive())
            changeTerminatorColor(this);
    }

    // 10. The layout watch: the identifier is cheap, the name is looked up
    // only when the identifier changed.
    if (!globals::waiT && !(window && Alerts::hasSheet(window)) && layouts) {
        const QString identifier = layouts->layoutIdentifier();
        if (identifier != watchedLayoutIdentifier || watchedLayoutName.isNull()) {
            watchedLayoutIdentifier = identifier;
            watchedLayoutName = layouts->layoutDisplayName();
        }
        if (watchedLayoutName == currentKeyboardLayoutName) {
            if (switchBox && !switchBox->isHidden())
                switchBox->hide();
        } else {
            if (newKeyboardLayoutName != watchedLayoutName)
                newKeyboardLayoutName = watchedLayoutName;
            if (alternativeLayout && alternativeLayout->text() != newKeyboardLayoutName)
                alternativeLayout->setText(newKeyboardLayoutName);
            if (switchBox && switchBox->isHidden())
                switchBox->show();
        }
    }

    // 11. (Ctrl+Q reaches the Quit command through its shortcut.)

    // 12. The level edited on the customisation keyboard.
    if (!levelModifying && levelEdited) {
        levelModifying = true;
        levelMenu->setEnabled(false);
        menuLevel->setEnabled(false);
        if (theLevel != 0 && theLevel < currentLevels.size()) {
            levelEdited = false;
            LevelModel::Buttons lit{};
            for (int b = 0; b < butTONS.size() && b < int(lit.size()); ++b)
                lit[size_t(b)] = butTONS[b]->isEnabledTo(butTONS[b]->parentWidget());
            currentLevels[theLevel] = LevelModel::levelFromButtons(lit);
            increments = LevelModel::increments(currentLevels);
        }
        // The titles are built again only when a level list changed.
        if (!titledLevelsKnown || titledLevels != currentLevels) {
            updateLevelMenuTitles();
            titledLevels = currentLevels;
            titledLevelsKnown = true;
        }
        levelMenu->setEnabled(true);
        menuLevel->setEnabled(true);
        levelModifying = false;
        if (levelMenuOpenFlag) {
            levelMenuOpenFlag = false;
            levelMenuOpen(this);
        }
    }

    // 13. The clipboard watch (what the clipboard's change signal last said:
    // its text is never read here).
    if (!globals::waiT) {
        const bool full = clipboardHasText;
        if (inPasteboard != full)
            inPasteboard = full;
        if (menuPasteboard) {
            if (menuPasteboard->isEnabled() != full)
                menuPasteboard->setEnabled(full);
            if (menuPasteboard->isChecked())
                menuPasteboard->setChecked(false);
        }
        if (window)
            if (QAction *paste = window->findChild<QAction *>(globals::PasteToolbarItemIdentifier))
                if (paste->isEnabled() != full)
                    paste->setEnabled(full);
    }

    // 14. A problem with the user's files waits until no other sheet is open.
    if (!pendingFileNotices.isEmpty() && !globals::waiT && !showingFileNotices && canShowFileNotices()
        && !Alerts::hasSheet(window))
        showFileNotices();

    // 15. The appearance watch: a change interrupts the session.
    const bool dark = Appearance::isDark();
    if (dark != theDark) {
        theDark = dark;
        Appearance::usePalette(dark);
        const QColor ink = dark ? QColor(Qt::yellow) : QColor(Qt::blue);
        for (QLabel *pointer : {pointerBot, pointerTop, pointerBotSolid, pointerTopSolid}) {
            QPalette p = pointer->palette();
            p.setColor(QPalette::WindowText, ink);
            pointer->setPalette(p);
        }
        changeLayout(this);
    }
}

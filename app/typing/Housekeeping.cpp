// The housekeeping timer (Housekeeping), and its tick: one tick beats the metronome, keeps the
// About window in front, runs the typing clock, tidies the colour and font
// panels, watches the keyboard layout, rebuilds an edited level and the level
// pop-up's titles, brings the paste commands in line with what the clipboard's
// change signal last said, shows waiting file problems and watches the
// appearance.  The wall's return on activation follows its signal (the
// controller's connectSignals).

#include "app/typing/Housekeeping.h"
#include "app/views/MainWindowView.h"
#include "app/views/WallView.h"
#include "app/views/Views.h"
#include "app/FileNotices.h"
#include "app/views/AboutView.h"
#include "app/views/PreferencesView.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "views/Wall.h"
#include "engine/Metronome.h"
#include "widgets/Alert.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"
#include "widgets/ColorPanel.h"
#include "widgets/FontPanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>

Housekeeping::Housekeeping(QObject *owner, Parts parts)
    : owner_(owner),
      settings_(parts.settingsChanges.settings()), settingsChanges_(parts.settingsChanges),
      programState_(parts.programState),
      sounds_(parts.sounds),
      keyboardLayout_(parts.keyboardLayout),
      fileNotices_(parts.fileNotices),
      lifecycle_(parts.lifecycle),
      views_(parts.views)
{
    // The loaded metronome frequency sets the timer's period.
    QObject::connect(&settingsChanges_, &SettingsChanges::reloaded, owner_, [this] { beatAt(settings_.metronomeFrequency); });
}

Housekeeping::~Housekeeping() { stop(); }

MainWindow *Housekeeping::mainWindow() const { return views_.main ? views_.main->window() : nullptr; }

void Housekeeping::start()
{
    stop();
    timer_ = Timer::scheduled(double(interval_), [this](Timer *) { tick(); }, true, owner_);
}

void Housekeeping::stop()
{
    if (timer_)
        timer_->invalidate();
}

void Housekeeping::restWhileLineComesIn()
{
    if (!lifecycle_.restartPending())
        stop();
}

void Housekeeping::takeTimer(Timer *timer)
{
    if (timer_ && timer_ != timer)
        timer_->invalidate();
    timer_ = timer;
}

void Housekeeping::beatWith(const MetronomeTiming &timing)
{
    metronomeTakt_ = timing.ticksPerBeat;
    metronomeTaktSum_ = timing.ticksPerBeat;   // the first tick beats
    interval_ = timing.period;
}

void Housekeeping::beatOff()
{
    interval_ = 0.5f;
    metronomeTaktSum_ = 3;
}

void Housekeeping::beatAt(int frequency)
{
    const MetronomeTiming timing = metronomeTiming(frequency, int16_t(metronomeTakt_));
    interval_ = timing.period;
    if (frequency != 0) {
        metronomeTakt_ = timing.ticksPerBeat;
        metronomeTaktSum_ = metronomeTakt_;
    }
}

bool Housekeeping::countTick()
{
    metronomeTaktSum_ = metronomeTaktSum_ + 1;
    if (metronomeTaktSum_ < metronomeTakt_)
        return false;
    metronomeTaktSum_ = 0;
    metronomeSwitch_ = !metronomeSwitch_;
    return true;
}

void Housekeeping::setBeat(int32_t ticksPerBeat, int32_t ticksCounted, bool metronomeSwitch)
{
    metronomeTakt_ = ticksPerBeat;
    metronomeTaktSum_ = ticksCounted;
    metronomeSwitch_ = metronomeSwitch;
}

// ---- the tick ----------------------------------------------------------------------------------------

void Housekeeping::tick()
{
    beatMetronome();
    keepAboutWindowInFront();
    emit clockRunRequested();
    // A drawer drag counts until the next tick.
    forgetDrawerDrag();
    tidyColourAndFontPanels();
    watchLayout();
    emit editedLevelTakeRequested();
    showPasteState();
    // A problem with the user's files waits until no other sheet is open.
    if (!programState_.busy() && fileNotices_.readyToShow() && !Alerts::hasSheet(mainWindow()))
        fileNotices_.show();
    watchAppearance();
}

void Housekeeping::beatMetronome()
{
    const MainWindowView *main = views_.main;
    if (!main || !main->metronomeOn() || main->metronomeFrequency() <= 0)
        return;
    if (!countTick())
        return;
    if (mainWindow() && mainWindow()->isActiveWindow())
        sounds_.playAfresh(SoundSlot::Metronome);
    views_.main->showMetronomeBeat(metronomeSwitch());
}

// The About window stays in front while it is shown.  (Following the focus
// change instead would fight a modal dialog over the focus at event speed.)
void Housekeeping::keepAboutWindowInFront()
{
    AboutWindow *about = views_.about ? views_.about->window() : nullptr;
    if (about && about->isVisible() && !about->isActiveWindow()) {
        about->raise();
        about->activateWindow();
    }
}

// The colour and font panels live while the preferences are shown; an
// active colour well passes the panel's colour on at every tick (and keeps
// the panel in front).
void Housekeeping::tidyColourAndFontPanels()
{
    const bool prefsShown = views_.preferences && views_.preferences->isShown();
    const bool colourShown = ColorPanel::exists() && ColorPanel::shared()->isVisible();
    if (!prefsShown && colourShown) {
        ColorPanel::shared()->hide();
        if (views_.preferences)
            views_.preferences->deactivateColourWells();
    }
    if (!prefsShown && FontPanel::exists() && FontPanel::shared()->isVisible())
        FontPanel::shared()->hide();
    // The colour panel serves only an active well.
    if (prefsShown && colourShown && !ColorWell::activeWell())
        ColorPanel::shared()->hide();
}

// The layout watch: a layout other than the keyboard's shows the switch box
// with its name.
void Housekeeping::watchLayout()
{
    if (programState_.busy() || (mainWindow() && Alerts::hasSheet(mainWindow())) || !keyboardLayout_.watchable())
        return;
    const std::optional<QString> offered = keyboardLayout_.watch();
    if (!views_.main)
        return;
    if (!offered) {
        views_.main->withdrawLayoutSwitch();
        return;
    }
    views_.main->offerLayoutSwitch(*offered);
}

// The paste commands as the clipboard's change signal last left it (its text
// is never read here); busy, they are left alone.  A paste command that finds
// the clipboard empty after all undoes itself before this brings it in line.
void Housekeeping::showPasteState()
{
    if (programState_.busy())
        return;
    const bool full = clipboardHasText();
    if (MainWindowView *main = views_.main) {
        using Command = MainWindowView::Command;
        if (main->commandEnabled(Command::PasteText) != full)
            main->setCommandEnabled(Command::PasteText, full);
        if (main->commandChecked(Command::PasteText))
            main->checkCommand(Command::PasteText, false);
    }
    emit clipboardFollowRequested(full);
}

// The appearance watch: a change interrupts the session.
void Housekeeping::watchAppearance()
{
    const bool dark = Appearance::isDark();
    if (dark == lifecycle_.darkAppearance())
        return;
    lifecycle_.useDarkAppearance(dark);
    Appearance::usePalette(dark);
    emit appearanceChanged();
}

// The wall comes back behind the main window when the program becomes
// active (the application delegate has done its part before).
void Housekeeping::bringBackWall(Qt::ApplicationState state)
{
    Wall *wall = views_.main ? views_.main->wall().window() : nullptr;
    MainWindow *window = mainWindow();
    if (state == Qt::ApplicationActive && programState_.wallShown() && wall && window && wall->isHidden()) {
        wall->show();
        window->raise();
    }
}

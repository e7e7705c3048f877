// The housekeeping timer (Housekeeping), and its tick: one tick beats the metronome, keeps the
// About window in front, runs the typing clock, tidies the colour and font
// panels, watches the keyboard layout, rebuilds an edited level and the level
// pop-up's titles, brings the paste commands in line with what the clipboard's
// change signal last said, shows waiting file problems and watches the
// appearance.  The wall's return on activation and the sound titles' copies
// follow their signals (connectSignals).

#include "app/typing/Housekeeping.h"
#include "app/Controller.h"
#include "app/lessons/Lessons.h"
#include "app/typing/TypingSession.h"
#include "app/Toolbar.h"
#include "app/FileNotices.h"
#include "program/ToolbarModel.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "views/Wall.h"
#include "engine/Metronome.h"
#include "engine/TypingEngine.h"
#include "engine/TypingSpeed.h"
#include "exercises/LevelModel.h"
#include "widgets/KeyButton.h"
#include "widgets/Alert.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"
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

Housekeeping::Housekeeping(QObject *owner, Settings &settings, const InterfaceControls &controls,
                           std::function<void(Timer *)> tick)
    : owner_(owner), settings_(settings), controls_(controls), tick_(std::move(tick))
{
}

Housekeeping::~Housekeeping() { stop(); }

void Housekeeping::start()
{
    stop();
    timer_ = Timer::scheduled(double(interval_), tick_, true, owner_);
}

void Housekeeping::stop()
{
    if (timer_)
        timer_->invalidate();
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

// ---- the controller's tick ------------------------------------------------------------------------------

void Controller::housekeepingTick(QObject *)
{
    beatMetronome();
    keepAboutWindowInFront();
    runClock();
    // A drawer drag counts until the next tick.
    housekeeping().forgetDrawerDrag();
    tidyColourAndFontPanels();
    watchLayout();
    lessons().takeEditedLevel();
    showPasteState();
    // A problem with the user's files waits until no other sheet is open.
    if (!programState().busy() && fileNotices().readyToShow()
        && !Alerts::hasSheet(window))
        fileNotices().show();
    watchAppearance();
}

void Controller::beatMetronome()
{
    if (!Matrix::isEnabled(metronome) || !metronomeStepper || metronomeStepper->value() <= 0)
        return;
    if (!housekeeping().countTick())
        return;
    if (window && window->isActiveWindow())
        sounds().playAfresh(SoundSlot::Metronome);
    Matrix::selectCellWithTag(metronome, housekeeping().metronomeSwitch() ? 1 : 0);
}

// The About window stays in front while it is shown.  (Following the focus
// change instead would fight a modal dialog over the focus at event speed.)
void Controller::keepAboutWindowInFront()
{
    if (theAboutWindow && theAboutWindow->isVisible() && !theAboutWindow->isActiveWindow()) {
        theAboutWindow->raise();
        theAboutWindow->activateWindow();
    }
}

void Controller::runClock()
{
    TypingEngine &e = engine();
    if (e.clockArmed()) {
        // The tick shows the typing clock; the time itself comes from the
        // engine's monotonic clock, so a late tick loses none of it.
        e.tick();
        const TypingSpeed::MinutesSeconds clock = TypingSpeed::minutesSeconds(e.counters().clockSum);
        typingLine().setClock(clock);
        typingSession().showClock(QString(), timing1->palette().color(QPalette::WindowText));
    }
}

// The colour and font panels live while the preferences are shown; an
// active colour well passes the panel's colour on at every tick (and keeps
// the panel in front).
void Controller::tidyColourAndFontPanels()
{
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
    // The colour panel serves only an active well.
    if (prefsShown && colourShown && !ColorWell::activeWell())
        ColorPanel::shared()->hide();
}

// The layout watch: a layout other than the keyboard's shows the switch box
// with its name.
void Controller::watchLayout()
{
    if (programState().busy() || (window && Alerts::hasSheet(window)) || !keyboardLayout().watchable())
        return;
    const std::optional<QString> offered = keyboardLayout().watch();
    if (!offered) {
        if (switchBox && !switchBox->isHidden())
            switchBox->hide();
        return;
    }
    if (alternativeLayout && alternativeLayout->text() != *offered)
        alternativeLayout->setText(*offered);
    if (switchBox && switchBox->isHidden())
        switchBox->show();
}

// The paste commands as the clipboard's change signal last left it (its text
// is never read here); busy, they are left alone.  A paste command that finds
// the clipboard empty after all undoes itself before this brings it in line.
void Controller::showPasteState()
{
    if (programState().busy())
        return;
    const bool full = housekeeping().clipboardHasText();
    if (menuPasteboard) {
        if (menuPasteboard->isEnabled() != full)
            menuPasteboard->setEnabled(full);
        if (menuPasteboard->isChecked())
            menuPasteboard->setChecked(false);
    }
    toolbar().followClipboard(full);
}

// The appearance watch: a change interrupts the session.
void Controller::watchAppearance()
{
    const bool dark = Appearance::isDark();
    if (dark == lifecycle().darkAppearance())
        return;
    lifecycle().useDarkAppearance(dark);
    Appearance::usePalette(dark);
    showAppearance();
    typingSession().changeLayout(this);
}

// The wall comes back behind the main window when the program becomes
// active (the application delegate has done its part before).
void Controller::bringBackWall(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && programState().wallShown() && wall && window && wall->isHidden()) {
        wall->show();
        window->raise();
    }
}

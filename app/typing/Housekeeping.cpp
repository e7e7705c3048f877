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
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QSocketNotifier>

#include <algorithm>
#include <cmath>

namespace {

// While the timer rests, every event the program gets wakes it, except the
// resting timer's own and what Qt does after the fact: the painting and the
// layouts a beat leaves behind, objects told of their children coming and
// going (the timers replaced), deletions.  An event that changes nothing
// wakes it for no more than a beat.
class WakeFilter : public QObject {
public:
    explicit WakeFilter(Housekeeping &housekeeping) : housekeeping(housekeeping) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::LayoutRequest:
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
        case QEvent::ChildRemoved:
        case QEvent::DeferredDelete:
            return false;
        case QEvent::Timer:
            // The resting timer runs on a QTimer of its own; a window's own
            // timer spaces its updates.
            if (watched->isWindowType() || (housekeeping.timer() && watched->parent() == housekeeping.timer()))
                return false;
            break;
        default:
            break;
        }
        housekeeping.wake();
        return false;
    }

private:
    Housekeeping &housekeeping;
};

}

Housekeeping::Housekeeping(QObject *owner, Parts parts)
    : owner_(owner), parts_(parts)
{
    // The loaded metronome frequency sets the timer's period.
    connect(&parts_.settingsChanges, &SettingsChanges::reloaded, this, [this] { beatAt(settings().metronomeFrequency); });
}

Housekeeping::~Housekeeping() { stop(); }

const Settings &Housekeeping::settings() const { return parts_.settingsChanges.settings(); }

MainWindow *Housekeeping::mainWindow() const { return parts_.views.main ? parts_.views.main->window() : nullptr; }

void Housekeeping::start()
{
    stop();
    timer_ = Timer::scheduled(double(interval_), [this](Timer *grid) { tickOnGrid(grid); }, true, owner_);
}

void Housekeeping::stop()
{
    endRest();
    if (timer_)
        timer_->invalidate();
}

void Housekeeping::restWhileLineComesIn()
{
    if (!parts_.lifecycle.restartPending())
        stop();
}

void Housekeeping::takeTimer(Timer *timer)
{
    endRest();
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

// ---- the rest between beats ----------------------------------------------------------------------------

double Housekeeping::keptPeriod(double seconds)
{
    // The event loop's timers count whole milliseconds (Timer::scheduled).
    if (TimerDriver::isManual())
        return seconds;
    return std::max(0, int(seconds * 1000.0 + 0.5)) / 1000.0;
}

void Housekeeping::tickOnGrid(Timer *grid)
{
    lastTickAt_ = TimerDriver::now();
    tick();
    if (timer_ == grid && grid->isValid() && mayRest())
        rest();
}

// The timer rests only right after a beat, when nothing but the next beat
// would change before it: not busy, no sheet, no About window to keep in
// front, no panel to tidy or colour to pass on, no problem waiting to be
// shown, no drawer drag to forget, the layout told of its changes (the
// appearance always is), and nothing waiting elsewhere (the typing clock stands, no
// level edit waits to be taken).
bool Housekeeping::mayRest()
{
    if (!restCheck_ || !parts_.views.main)
        return false;
    // A running metronome lets the timer rest only right after a beat, and
    // only where a beat takes more than one tick; without beats any tick will do.
    if (beating() && (metronomeTakt_ < 2 || metronomeTaktSum_ != 0))
        return false;
    if (parts_.programState.busy() || drawerTouched_ || (mainWindow() && Alerts::hasSheet(mainWindow())))
        return false;
    const AboutWindow *about = parts_.views.about ? parts_.views.about->window() : nullptr;
    if (about && about->isVisible())
        return false;
    if ((parts_.views.preferences && parts_.views.preferences->isShown()) || (ColorPanel::exists() && ColorPanel::shared()->isVisible())
        || (FontPanel::exists() && FontPanel::shared()->isVisible()))
        return false;
    if (!parts_.fileNotices.pending().isEmpty() || parts_.fileNotices.isShowing())
        return false;
    if (parts_.keyboardLayout.watchable() && parts_.keyboardLayout.watchDescriptor() < 0)
        return false;
    return restCheck_();
}

bool Housekeeping::beating() const
{
    const MainWindowView *main = parts_.views.main;
    return main && main->metronomeOn() && main->metronomeFrequency() > 0;
}

void Housekeeping::rest()
{
    Timer *grid = timer_;
    gridPeriod_ = grid->interval();
    restsBetweenBeats_ = beating();
    // Without beats the resting timer looks in once a minute's worth of
    // ticks, on the same grid.
    const double beat = keptPeriod(gridPeriod_) * (restsBetweenBeats_ ? metronomeTakt_ : quietTicks);
    timer_ = Timer::scheduled(beat, [this](Timer *resting) { restingBeat(resting); }, true, owner_);
    grid->invalidate();
    resting_ = true;
    ++rests_;
    // A change of layout told by the desktop wakes the ticks; the next one reads it.
    const int descriptor = parts_.keyboardLayout.watchable() ? parts_.keyboardLayout.watchDescriptor() : -1;
    if (layoutNotices_ && int(layoutNotices_->socket()) != descriptor) {
        delete layoutNotices_;
        layoutNotices_ = nullptr;
    }
    if (descriptor >= 0 && !layoutNotices_) {
        layoutNotices_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        QObject::connect(layoutNotices_, &QSocketNotifier::activated, this, [this] { wake(); });
    }
    if (layoutNotices_)
        layoutNotices_->setEnabled(true);
    if (!wakeFilter_)
        wakeFilter_ = std::make_unique<WakeFilter>(*this);
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(wakeFilter_.get());
        filterInstalled_ = true;
    }
}

void Housekeeping::endRest()
{
    resting_ = false;
    // Woken, the notices wait for the next look of the layout watch.
    if (layoutNotices_)
        layoutNotices_->setEnabled(false);
    if (filterInstalled_) {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(wakeFilter_.get());
        filterInstalled_ = false;
    }
}

void Housekeeping::restingBeat(Timer *resting)
{
    if (timer_ != resting)
        return;
    lastTickAt_ = TimerDriver::now();
    // The ticks since the last beat are counted; this one beats.  (A
    // metronome that does not run counts no ticks.)
    if (restsBetweenBeats_)
        metronomeTaktSum_ += metronomeTakt_ - 1;
    tick();
    if (timer_ != resting || !resting->isValid() || mayRest())
        return;
    // Something needs every tick again.
    endRest();
    timer_ = Timer::scheduled(gridPeriod_, [this](Timer *grid) { tickOnGrid(grid); }, true, owner_);
    resting->invalidate();
}

void Housekeeping::wake()
{
    if (!resting_)
        return;
    endRest();
    // The ticks of the grid that fell since the last one run count as they
    // would have; the next one due runs.
    const double period = keptPeriod(gridPeriod_);
    const double now = TimerDriver::now();
    const double most = restsBetweenBeats_ ? metronomeTakt_ - 1 : quietTicks - 1;
    const int fallen = int(std::clamp(std::floor((now - lastTickAt_) / period + 1e-9), 0.0, most));
    if (restsBetweenBeats_)
        metronomeTaktSum_ += fallen;
    lastTickAt_ += fallen * period;
    const double due = std::max(0.0, lastTickAt_ + period - now);
    Timer *resting = timer_;
    timer_ = Timer::scheduled(due, [this](Timer *shot) { resumeTicking(shot); }, false, owner_);
    if (resting)
        resting->invalidate();
}

void Housekeeping::resumeTicking(Timer *shot)
{
    if (timer_ != shot)
        return;
    Timer *grid = Timer::scheduled(gridPeriod_, [this](Timer *t) { tickOnGrid(t); }, true, owner_);
    timer_ = grid;
    tickOnGrid(grid);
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
    if (!parts_.programState.busy() && parts_.fileNotices.readyToShow() && !Alerts::hasSheet(mainWindow()))
        parts_.fileNotices.show();
    watchAppearance();
}

void Housekeeping::beatMetronome()
{
    const MainWindowView *main = parts_.views.main;
    if (!main || !main->metronomeOn() || main->metronomeFrequency() <= 0)
        return;
    if (!countTick())
        return;
    if (mainWindow() && mainWindow()->isActiveWindow())
        parts_.sounds.playAfresh(SoundSlot::Metronome);
    parts_.views.main->showMetronomeBeat(metronomeSwitch());
}

// The About window stays in front while it is shown.  (Following the focus
// change instead would fight a modal dialog over the focus at event speed.)
void Housekeeping::keepAboutWindowInFront()
{
    AboutWindow *about = parts_.views.about ? parts_.views.about->window() : nullptr;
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
    const bool prefsShown = parts_.views.preferences && parts_.views.preferences->isShown();
    const bool colourShown = ColorPanel::exists() && ColorPanel::shared()->isVisible();
    if (!prefsShown && colourShown) {
        ColorPanel::shared()->hide();
        if (parts_.views.preferences)
            parts_.views.preferences->deactivateColourWells();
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
    if (parts_.programState.busy() || (mainWindow() && Alerts::hasSheet(mainWindow())) || !parts_.keyboardLayout.watchable())
        return;
    // Resting, a notice of the desktop's wakes the ticks: while none came
    // since the last look, the layout is the one seen then.
    if (resting_ && layoutNotices_ && layoutNotices_->isEnabled())
        return;
    const std::optional<QString> offered = parts_.keyboardLayout.watch();
    if (!parts_.views.main)
        return;
    if (!offered) {
        parts_.views.main->withdrawLayoutSwitch();
        return;
    }
    parts_.views.main->offerLayoutSwitch(*offered);
}

// The paste commands as the clipboard's change signal last left it (its text
// is never read here); busy, they are left alone.  A paste command that finds
// the clipboard empty after all undoes itself before this brings it in line.
void Housekeeping::showPasteState()
{
    if (parts_.programState.busy())
        return;
    const bool full = clipboardHasText();
    if (MainWindowView *main = parts_.views.main) {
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
    if (dark == parts_.lifecycle.darkAppearance())
        return;
    parts_.lifecycle.useDarkAppearance(dark);
    Appearance::usePalette(dark);
    emit appearanceChanged();
}

// The wall comes back behind the main window when the program becomes
// active (the application delegate has done its part before).
void Housekeeping::bringBackWall(Qt::ApplicationState state)
{
    Wall *wall = parts_.views.main ? parts_.views.main->wall().window() : nullptr;
    MainWindow *window = mainWindow();
    if (state == Qt::ApplicationActive && parts_.programState.wallShown() && wall && window && wall->isHidden()) {
        wall->show();
        window->raise();
    }
}

// The quit commands and the closing animation: the interface is emptied, the
// typing line slides out, the drawer closes, the main window and then the wall
// fade out, and a second terminate request ends the program.  During a rebuild
// (a restart pending) the animation ends in the rebuild instead of quitting.

#include "app/quit/ClosingAnimation.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"

#include "app/Application.h"
#include "app/InterfaceControls.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/texts/ImportedText.h"
#include "app/texts/SourceTextPanel.h"
#include "app/typing/Housekeeping.h"
#include "app/views/PanelViews.h"
#include "app/views/Views.h"
#include "app/window/WindowAndDrawer.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "engine/TypingEngine.h"
#include "views/Wall.h"
#include "widgets/Alert.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/StyledTextField.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/TickAnimation.h"
#include "platform/Compositor.h"
#include "widgets/TopLevelWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// The line slides up 2 pixels a tick, 58 in all.
constexpr int slideOutTicks = 29;
constexpr double slideOutInterval = 0.5 / 116.0;
// The main window and then the wall fade out over a second each, in 30 ticks.
constexpr int fadeTicks = 30;
constexpr float fadeInterval = 1.0f / 30.0f;

// A stage that waits for a signal continues at its next emission only, and
// asking for it twice makes it once.
constexpr Qt::ConnectionType continuation = Qt::ConnectionType(Qt::SingleShotConnection | Qt::UniqueConnection);

}

ClosingAnimation::ClosingAnimation(SettingsChanges &settingsChanges, ProgramState &programState, Lifecycle &lifecycle,
                                   TypingEngine &engine, ImportedText &importedText,
                                   const KeyboardLayout &keyboardLayout, Toolbar &toolbar, Sounds &sounds,
                                   Housekeeping &housekeeping, SourceTextPanel &sourceTextPanel,
                                   WindowAndDrawer &windowAndDrawer, const InterfaceControls &controls,
                                   const Views &views, Steps steps, QObject *parent)
    : QObject(parent), settings(settingsChanges.settings()), settingsChanges(settingsChanges),
      programState(programState), lifecycle(lifecycle), engine(engine), importedText(importedText),
      keyboardLayout(keyboardLayout), toolbar(toolbar), sounds(sounds), housekeeping(housekeeping),
      sourceTextPanel(sourceTextPanel), windowAndDrawer(windowAndDrawer), controls(controls), views(views),
      steps(std::move(steps))
{
}

// ---- the quit command -------------------------------------------------------------

void ClosingAnimation::quit(QObject *)
{
    programState.setQuitFromOutside(false);
    if (Application *application = Application::instance())
        application->terminate(this);
}

// ---- the start: the interface is emptied ----------------------------------------

void ClosingAnimation::start()
{
    closePanels();
    // Another busy phase runs: only its panels close.
    if (programState.busy() && !lifecycle.restartPending())
        return;

    // A confirmed restore of the default settings shows the default sounds and toolbar again.
    if (lifecycle.defaultsRestoredAtQuit()) {
        sounds.restoreDefaults();
        toolbar.resetToDefaultSet();
    }
    emptyInterface();

    // Customise mode has no line to slide out.
    if (programState.customiseMode()) {
        closeDrawer();
        return;
    }
    showFingerNumbersOnly();
    // A rebuild has stopped the housekeeping timer already.
    if (!lifecycle.restartPending())
        housekeeping.stop();

    TickAnimation *animation =
        lifecycle.startAnimation(slideOutInterval, slideOutTicks, [this](int tick) { slideLineOut(tick); }, this);
    connect(animation, &TickAnimation::finished, this, &ClosingAnimation::lineSlidOut, Qt::SingleShotConnection);
}

// The About window, the colour panel and the preferences close.
void ClosingAnimation::closePanels()
{
    const InterfaceControls &c = controls;
    if (views.about && views.about->window()->isVisible())
        views.about->window()->hide();
    PreferencesView &preferences = *views.preferences;
    if (preferences.isShown() && ColorPanel::exists() && ColorPanel::shared()->isVisible()) {
        ColorPanel::shared()->hide();
        preferences.deactivateColourWells();
    }
    if (preferences.isShown())
        preferences.hide();
}

// The program goes busy: the working controls, the menus and the toolbar go,
// a line being typed is abandoned, and the source text closes so that the
// window takes its normal height again.
void ClosingAnimation::emptyInterface()
{
    const InterfaceControls &c = controls;
    views.main->hideSpeed();
    views.main->setClockShown(false);
    windowAndDrawer.setBusy(true);
    if (engine.clockArmed()) {
        // The line is abandoned: finished lines keep their time, this one gives its time back.
        steps.abandonTypingLine();
        views.main->setMetronomeOn(false);
        c.menuMetronomeOff->setEnabled(false);
    }

    for (QAction *item : {c.modeMenu, c.menuPreferences, c.menuShowHide, c.menuCheck, c.menuFile, c.menuLevel,
                          c.menuAbout, c.menuHandling, c.modeMenuI, c.modeMenuII, c.windowMenu, c.menuMini,
                          c.menuMisc, c.menuSelect, c.menuCopy, c.menuPaste, c.menuRestore, c.menuDrawer})
        item->setEnabled(false);

    if (toolbar.isShown()) {
        importedText.forgetClipboardOrigin();
        c.window->setWindowTitle(keyboardLayout.title());
        toolbar.hideWhileBusy();
    }

    c.menuSource->setEnabled(false);
    c.menuSource->setChecked(false);
    if (!c.showSourceButton->isHidden()) {
        c.showSourceButton->hide();
        c.showSourceTitle->hide();
        sourceTextPanel.closeSourceText(SourceTextPanel::ToolbarDuringResize::Kept);
    }
}

// The pointers go and the keyboard shows only the finger numbers.
void ClosingAnimation::showFingerNumbersOnly()
{
    if (!keyboardLayout.map().rightToLeft)
        views.main->hidePointers();
    for (int k = 0; k < 70 && k < programState.visualKeys().size(); ++k)
        programState.visualKeys()[k]->setTitle(QString());
    if (programState.capsLockOverlay())
        programState.capsLockOverlay()->hide();
    for (const KeyboardGeometry::RestingLabel &label : KeyboardGeometry::restingLabels) {
        if (label.button >= programState.visualKeys().size())
            continue;
        KeyButton *button = programState.visualKeys()[label.button];
        button->setTitleSize(KeyboardGeometry::smallTitleSize);
        button->setTitle(QString::fromLatin1(label.title));
    }
}

// ---- the line slides out ---------------------------------------------------------

void ClosingAnimation::slideLineOut(int tick)
{
    const InterfaceControls &c = controls;
    // A finished line waits in the second field.
    StyledTextField *field = c.viewScroll;
    if (engine.atLineEnd() && !keyboardLayout.map().rightToLeft) {
        field = c.viewScrollPlus;
        c.viewScroll->clear();
    }
    // The field rises 2 pixels a tick above its place in the line.
    QRect frame = field->geometry();
    frame.moveTop(c.viewString->height() - frame.height() - 2 * tick);
    field->setGeometry(frame);
    if (tick < slideOutTicks)
        c.viewString->update();
}

void ClosingAnimation::lineSlidOut()
{
    engine.clearText();
    importedText.clearContext();
    controls.viewScroll->clear();
    controls.viewScrollPlus->clear();
    closeDrawer();
}

// ---- the drawer closes -------------------------------------------------------------

void ClosingAnimation::closeDrawer()
{
    if (!settings.drawerOpen && !programState.customiseMode()) {
        fadeOutWindow();
        return;
    }
    connect(controls.drawer, &Drawer::closed, this, &ClosingAnimation::fadeOutWindow, continuation);
    controls.drawer->toggle();
}

// ---- the window fades out -------------------------------------------------------

void ClosingAnimation::fadeOutWindow()
{
    const InterfaceControls &c = controls;
    if (programState.customiseMode()) {
        programState.setCustomiseMode(false);
        Alerts::endSheets(c.window, ProgramState::customiseModeAlerts());
        c.drawerButton->show();
        c.menuDrawer->setEnabled(true);
    }
    TickAnimation *animation = lifecycle.startAnimation(Compositor::fadeTickInterval(fadeInterval), fadeTicks,
                                                        [this](int tick) { windowFadeOutStep(tick); }, this);
    connect(animation, &TickAnimation::finished, this, &ClosingAnimation::windowFadedOut, Qt::SingleShotConnection);
}

void ClosingAnimation::windowFadeOutStep(int tick)
{
    TopLevelWindows::setAlphaValue(controls.window, (float(fadeTicks) - float(tick)) / float(fadeTicks));
}

// With the wall shown the wall fades out next; a rebuild starts again instead
// of quitting.
void ClosingAnimation::windowFadedOut()
{
    if (programState.wallShown() && !lifecycle.restartPending()) {
        TickAnimation *animation = lifecycle.startAnimation(Compositor::fadeTickInterval(fadeInterval), fadeTicks,
                                                            [this](int tick) { wallFadeOutStep(tick); }, this);
        connect(animation, &TickAnimation::finished, this, [this] { steps.terminateAfterAnimation(); },
                Qt::SingleShotConnection);
    } else if (!lifecycle.restartPending()) {
        steps.terminateAfterAnimation();
    } else {
        rebuildAfterClosing();
    }
}

// A rebuild: the wall stays, the keyboard and the line start again.
void ClosingAnimation::rebuildAfterClosing()
{
    const InterfaceControls &c = controls;
    c.view->show();
    c.viewI->hide();
    c.displayString->setText(QString());
    c.displayString->hide();
    c.viewString->show();
    settingsChanges.set(Setting::memoRTF, importedText.importedFileName());
    c.viewScrollPlus->clear();
    c.viewScroll->clear();
    steps.restart();
}

// ---- the wall fades out ----------------------------------------------------------

void ClosingAnimation::wallFadeOutStep(int tick)
{
    const double full = views.preferences->colour(PreferencesView::Well::Screen).alphaF();
    TopLevelWindows::setAlphaValue(controls.wall, full * (float(fadeTicks) - float(tick)) / float(fadeTicks));
}

// The quit commands and the closing animation: the interface is emptied, the
// typing line slides out, the drawer closes, the main window and then the wall
// fade out, and a second terminate request ends the program.  During a rebuild
// (a restart pending) the animation ends in the rebuild instead of quitting.

#include "app/quit/ClosingAnimation.h"
#include "app/quit/QuitSequence.h"
#include "app/views/MainWindowView.h"
#include "app/views/WallView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/Views.h"

#include "app/Application.h"
#include "app/views/DrawerView.h"
#include "app/views/PreferencesView.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/texts/ImportedText.h"
#include "app/texts/SourceTextPanel.h"
#include "app/typing/Housekeeping.h"
#include "app/views/AboutView.h"
#include "app/window/WindowAndDrawer.h"
#include "app/settings/SettingsChanges.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "engine/TypingEngine.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/ColorPanel.h"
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

ClosingAnimation::ClosingAnimation(SettingsChanges &settingsChanges, ProgramState &programState, Lifecycle &lifecycle,
                                   TypingEngine &engine, ImportedText &importedText,
                                   const KeyboardLayout &keyboardLayout, Toolbar &toolbar, Sounds &sounds,
                                   Housekeeping &housekeeping, SourceTextPanel &sourceTextPanel,
                                   WindowAndDrawer &windowAndDrawer, QuitSequence &quitSequence, const Views &views,
                                   QObject *parent)
    : QObject(parent), settings(settingsChanges.settings()), settingsChanges(settingsChanges), programState(programState), lifecycle(lifecycle), engine(engine),
      importedText(importedText), keyboardLayout(keyboardLayout), toolbar(toolbar), sounds(sounds),
      housekeeping(housekeeping), sourceTextPanel(sourceTextPanel), windowAndDrawer(windowAndDrawer),
      quitSequence(quitSequence), views(views)
{
}

// ---- the quit command -------------------------------------------------------------

void ClosingAnimation::quit()
{
    programState.quitAskedFromInside();
    if (Application *application = Application::instance())
        application->terminate();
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

    TickAnimation *animation = lifecycle.startAnimation(
        Lifecycle::lineSlideOutInterval, Lifecycle::lineSlideOutTicks, [this](int tick) { slideLineOut(tick); }, this);
    connect(animation, &TickAnimation::finished, this, &ClosingAnimation::lineSlidOut, Qt::SingleShotConnection);
}

// The About window, the colour panel and the preferences close.
void ClosingAnimation::closePanels()
{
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
    using Command = MainWindowView::Command;
    MainWindowView &window = *views.main;
    window.hideSpeed();
    window.setClockShown(false);
    programState.beginBusySpell();
    if (engine.clockArmed()) {
        // The line is abandoned: finished lines keep their time, this one gives its time back.
        emit typingLineAbandonRequested();
        window.setMetronomeOn(false);
        window.setCommandEnabled(Command::Metronome, false);
    }

    window.setTypingMenusEnabled(false);

    if (toolbar.isShown()) {
        importedText.forgetClipboardOrigin();
        window.window()->setWindowTitle(keyboardLayout.title());
        toolbar.hideWhileBusy();
    }

    const bool sourceTextShown = window.sourceStrip().sourceTextButtonShown();
    window.sourceStrip().withdrawSourceTextButton();
    if (sourceTextShown)
        sourceTextPanel.closeSourceText(SourceTextPanel::ToolbarDuringResize::Kept);
}

// The pointers go and the keyboard shows only the finger numbers.
void ClosingAnimation::showFingerNumbersOnly()
{
    if (!keyboardLayout.map().rightToLeft)
        views.main->hidePointers();
    for (int k = 0; k < 70 && k < views.drawer->visualKeys().size(); ++k)
        views.drawer->visualKeys()[k]->setTitle(QString());
    if (views.drawer->capsLockOverlay())
        views.drawer->capsLockOverlay()->hide();
    for (const KeyboardGeometry::RestingLabel &label : KeyboardGeometry::restingLabels) {
        if (label.button >= views.drawer->visualKeys().size())
            continue;
        KeyButton *button = views.drawer->visualKeys()[label.button];
        button->setTitleSize(KeyboardGeometry::smallTitleSize);
        button->setTitle(QString::fromLatin1(label.title));
    }
}

// ---- the line slides out ---------------------------------------------------------

void ClosingAnimation::slideLineOut(int tick)
{
    using LineField = MainWindowView::LineField;
    // A finished line waits in the second field.
    LineField field = LineField::Typing;
    if (engine.atLineEnd() && !keyboardLayout.map().rightToLeft) {
        field = LineField::Finished;
        views.main->clearLineField(LineField::Typing);
    }
    // The field rises 2 pixels a tick above its place in the line.
    views.main->raiseLineField(field, 2 * tick);
    if (tick < Lifecycle::lineSlideOutTicks)
        views.main->updateTypingStrip();
}

void ClosingAnimation::lineSlidOut()
{
    engine.clearText();
    importedText.clearContext();
    views.main->clearLineField(MainWindowView::LineField::Typing);
    views.main->clearLineField(MainWindowView::LineField::Finished);
    closeDrawer();
}

// ---- the drawer closes -------------------------------------------------------------

void ClosingAnimation::closeDrawer()
{
    if (!settings.drawerOpen && !programState.customiseMode()) {
        fadeOutWindow();
        return;
    }
    connect(views.drawer->window(), &Drawer::closed, this, &ClosingAnimation::fadeOutWindow, Lifecycle::continuation);
    views.drawer->toggle();
}

// ---- the window fades out -------------------------------------------------------

void ClosingAnimation::fadeOutWindow()
{
    if (programState.customiseMode()) {
        programState.leaveCustomiseMode();   // its alerts end with it
        views.main->showDrawerButton();
        views.main->setCommandEnabled(MainWindowView::Command::KeyboardDrawer, true);
    }
    TickAnimation *animation = lifecycle.startAnimation(Compositor::fadeTickInterval(Lifecycle::fadeInterval), Lifecycle::fadeTicks,
                                                        [this](int tick) { windowFadeOutStep(tick); }, this);
    connect(animation, &TickAnimation::finished, this, &ClosingAnimation::windowFadedOut, Qt::SingleShotConnection);
}

void ClosingAnimation::windowFadeOutStep(int tick)
{
    TopLevelWindows::setAlphaValue(views.main->window(), (float(Lifecycle::fadeTicks) - float(tick)) / float(Lifecycle::fadeTicks));
}

// With the wall shown the wall fades out next; a rebuild starts again instead
// of quitting.
void ClosingAnimation::windowFadedOut()
{
    if (programState.wallShown() && !lifecycle.restartPending()) {
        TickAnimation *animation = lifecycle.startAnimation(Compositor::fadeTickInterval(Lifecycle::fadeInterval), Lifecycle::fadeTicks,
                                                            [this](int tick) { wallFadeOutStep(tick); }, this);
        connect(animation, &TickAnimation::finished, this, [this] { quitSequence.terminateAfterAnimation(); },
                Qt::SingleShotConnection);
    } else if (!lifecycle.restartPending()) {
        // The animation is over: the program asks to terminate, as the animation's own request.
        quitSequence.terminateAfterAnimation();
    } else {
        rebuildAfterClosing();
    }
}

// A rebuild: the wall stays, the keyboard and the line start again.
void ClosingAnimation::rebuildAfterClosing()
{
    using LineField = MainWindowView::LineField;
    views.drawer->showKeyboard(DrawerView::Keyboard::Visual);
    views.main->clearPrompt();
    views.main->showTypingLine();
    importedText.resumeAfterRebuild();
    views.main->clearLineField(LineField::Finished);
    views.main->clearLineField(LineField::Typing);
    emit restartRequested();
}

// ---- the wall fades out ----------------------------------------------------------

void ClosingAnimation::wallFadeOutStep(int tick)
{
    const double full = views.preferences->colour(PreferencesView::Well::Screen).alphaF();
    views.main->wall().setAlpha(full * (float(Lifecycle::fadeTicks) - float(tick)) / float(Lifecycle::fadeTicks));
}

// The start-up's stages: the busy beginning, the appearance, the agreement
// after its fade, the wall's and the main window's fade-in, and the drawer and
// the first line at their end.

#include "app/startup/StartUpStages.h"
#include "app/views/MainWindowView.h"
#include "app/views/WallView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/Views.h"

#include "app/Documents.h"
#include "app/views/DrawerView.h"
#include "app/views/PreferencesView.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Toolbar.h"
#include "app/UpdateCheckAndWebLinks.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/record/SessionRecord.h"
#include "app/views/AboutView.h"
#include "app/views/HelpView.h"
#include "app/views/LicenseView.h"
#include "app/window/WindowAndDrawer.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "views/Wall.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/KeyButton.h"
#include "widgets/TopLevelWindows.h"
#include "widgets/StartupTrace.h"
#include "widgets/TickAnimation.h"
#include "platform/Compositor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextBrowser>

namespace {

void centre(QWidget *w)
{
    if (QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}
}

StartUpStages::StartUpStages(SettingsChanges &settingsChanges, ProgramState &programState, Lifecycle &lifecycle,
                             KeyboardLayout &keyboardLayout, Toolbar &toolbar, Documents &documents,
                             UpdateCheckAndWebLinks &updateCheckAndWebLinks, SessionRecord &sessionRecord,
                             WindowAndDrawer &windowAndDrawer, const Views &views, QObject *parent)
    : QObject(parent), settings(settingsChanges.settings()), settingsChanges(settingsChanges), programState(programState), lifecycle(lifecycle),
      keyboardLayout(keyboardLayout), toolbar(toolbar), documents(documents),
      updateCheckAndWebLinks(updateCheckAndWebLinks), sessionRecord(sessionRecord), windowAndDrawer(windowAndDrawer),
      views(views)
{
}

void StartUpStages::lineInPlace()
{
    if (lifecycle.lastRunWasForcedToQuit())
        toolbar.resetToDefaultSet();
    if (documents.showsAboutAtStartUp() || toolbar.showsAgain())
        toolbar.show();
    programState.firstBuildEnds();
    documents.startUpOver();
}

void StartUpStages::beginStartUp()
{
    programState.beginBusySpell(BusyControls::WorkingAndApplyButton);
    centre(views.about->window());
    views.about->showVersion(lifecycle.versionNumber());
    sessionRecord.startRun();
}

void StartUpStages::takeAppearance()
{
    lifecycle.useDarkAppearance(Appearance::isDark());
    Appearance::usePalette(lifecycle.darkAppearance());
    showAppearance();
}

// The pointers and the keys of both keyboards in the colours of the appearance.
void StartUpStages::showAppearance()
{
    const bool dark = lifecycle.darkAppearance();
    const QColor ink = dark ? QColor(Qt::yellow) : QColor(Qt::blue);
    views.main->setPointerInk(ink);
    views.license->showScrollThumbs();
    views.help->showScrollThumbs();
    views.main->sourceStrip().showSourceTextScrollThumbs();
    KeyButton::setDarkAppearance(dark);
    for (const QList<KeyButton *> &keys : {views.drawer->visualKeys(), views.drawer->customisationKeys()})
        for (KeyButton *key : keys)
            key->update();
}

void StartUpStages::showAgreementAfterFade() { documents.showAgreement(); }

void StartUpStages::fadeIn()
{
    MainWindowView &main = *views.main;
    main.traceFirstPaints();
    qCInfo(lcStartup, "the main window shows after a fade of %.1f ms", (programState.wallShown() && programState.firstBuild() ? 31 : 1) * 1000.0 * Compositor::fadeTickInterval(Lifecycle::fadeInterval));
    if (!(programState.wallShown() && programState.firstBuild())) {
        main.wall().setOpacity(views.preferences->colour(PreferencesView::Well::Screen).alphaF());
        fadeInWindow();
        return;
    }
    // At the first start the wall fades in first, the window after it.
    main.wall().showInPlace();
    if (documents.showsAboutAtStartUp())
        views.about->window()->raise();
    main.window()->raise();
    TickAnimation *animation = lifecycle.startAnimation(Compositor::fadeTickInterval(Lifecycle::fadeInterval), Lifecycle::fadeTicks,
                                                        [this](int tick) { wallFadeInStep(tick); }, this);
    connect(animation, &TickAnimation::finished, this, &StartUpStages::fadeInWindow, Qt::SingleShotConnection);
}

void StartUpStages::wallFadeInStep(int tick)
{
    views.main->wall().setOpacity(views.preferences->colour(PreferencesView::Well::Screen).alphaF() * double(tick) / double(Lifecycle::fadeTicks));
}

void StartUpStages::fadeInWindow()
{
    // The window comes at the fade's first step, whichever tick that is.
    TickAnimation *animation = lifecycle.startAnimation(Compositor::fadeTickInterval(Lifecycle::fadeInterval), Lifecycle::fadeTicks, [this, shown = false](int tick) mutable {
        if (!shown) {
            shown = true;
            showWindowForFadeIn();
        }
        windowFadeInStep(tick);
    }, this);
    connect(animation, &TickAnimation::finished, this, &StartUpStages::windowFadedIn, Qt::SingleShotConnection);
}

void StartUpStages::windowFadeInStep(int tick)
{
    views.main->window()->setWindowOpacity(double(float(tick) / float(Lifecycle::fadeTicks)));
}

// The main window comes transparent, titled with the layout, without its
// toolbar, centred with room for the drawer below it.
void StartUpStages::showWindowForFadeIn()
{
    QWidget *window = views.main->window();
    keyboardLayout.readCurrentName();
    window->setWindowOpacity(0.0);
    TopLevelWindows::showPaintedOnce(window);
    window->raise();
    window->activateWindow();
    views.main->focusTypingField();
    window->setWindowTitle(keyboardLayout.title());
    toolbar.hide();
    centre(window);
    if (QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        const int block = window->frameGeometry().height() + views.drawer->builtSize().height();
        window->move(window->x(), area.top() + std::max(0, (area.height() - block) / 2));
    }
    lifecycle.rememberNormalWindowFrame(window->geometry());
}

// The About window shown during the start goes, the update check runs when
// its count-down is over, and the first line is asked for: once the drawer
// has opened, when it is to be open.
void StartUpStages::windowFadedIn()
{
    if (documents.showsAboutAtStartUp()) {
        views.about->window()->hide();
        if (programState.wallShown()) {
            views.main->wall().showInPlace();
            views.main->window()->raise();
        }
    }
    if (settings.checkAtStartup) {
        if (settings.countDown <= 0) {
            programState.updateCheckStartsAtStartUp();
            updateCheckAndWebLinks.checkForUpdates();
        } else {
            settingsChanges.set(Setting::countDown, settings.countDown - 1);
        }
    }
    if (settings.drawerOpen) {
        connect(views.drawer->window(), &Drawer::opened, this, &StartUpStages::nextLineRequested, Lifecycle::continuation);
        windowAndDrawer.toggleDrawer();
        return;
    }
    emit nextLineRequested();
}

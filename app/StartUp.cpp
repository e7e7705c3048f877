// The start-up sequence: from the loaded interface to the request for the
// first exercise line.

#include "app/Controller.h"
#include "app/window/WindowAndDrawer.h"
#include "app/Toolbar.h"
#include "app/Documents.h"
#include "app/UpdateCheckAndWebLinks.h"
#include "app/record/SessionRecord.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "views/Wall.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/KeyButton.h"
#include "platform/KeyboardLayouts.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"
#include "widgets/StartupTrace.h"
#include "widgets/TickAnimation.h"
#include "platform/Compositor.h"

#include <QAction>
#include <QTextBrowser>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

namespace {

// The wall and the main window fade in over a second each, in 30 ticks.
constexpr int fadeTicks = 30;
constexpr float fadeInterval = 1.0f / 30.0f;

void centre(QWidget *w)
{
    if (QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}
}

void Controller::startUp()
{
    // Every window takes the appearance's palette before the first one shows.
    Appearance::usePalette(Appearance::isDark());
    setUpInterface();
    loadSettings();
    beginStartUp();
    keyboardTypeChooser().detectKeyboardType();
    takeAppearance();
}

void Controller::beginStartUp()
{
    windowAndDrawer().setBusy(true, BusyControls::WorkingAndApplyButton);
    centre(theAboutWindow);
    versionNumber->setText(lifecycle().versionNumber());
    if (settings().createReport)
        sessionRecord().startSessionLog();
}

void Controller::takeAppearance()
{
    lifecycle().useDarkAppearance(Appearance::isDark());
    Appearance::usePalette(lifecycle().darkAppearance());
    showAppearance();
}

// The pointers and the keys of both keyboards in the colours of the appearance.
void Controller::showAppearance()
{
    const bool dark = lifecycle().darkAppearance();
    const QColor ink = dark ? QColor(Qt::yellow) : QColor(Qt::blue);
    for (QLabel *pointer : {pointerBot, pointerTop, pointerBotSolid, pointerTopSolid}) {
        QPalette p = pointer->palette();
        p.setColor(QPalette::WindowText, ink);
        pointer->setPalette(p);
    }
    for (QAbstractScrollArea *view : std::initializer_list<QAbstractScrollArea *>{scrollTextView, showView, findTextView})
        Appearance::showScrollThumbs(view);
    KeyButton::setDarkAppearance(dark);
    for (const QList<KeyButton *> &keys : {programState().visualKeys(), selectionKeys})
        for (KeyButton *key : keys)
            key->update();
}

void Controller::keyboardTypeKnown()
{
    if (lifecycle().agreementAccepted()) {
        buildKeyboards(this);
        return;
    }
    // A new version: its agreement must be accepted first.
    settingsStore()->setString(QStringLiteral("VersionNumber"), QString());
    syncSettings();
    TickAnimation *animation = lifecycle().startAnimation(0.001, 1, {}, this);
    connect(animation, &TickAnimation::finished, this, &Controller::showAgreementAfterFade, Qt::SingleShotConnection);
}

void Controller::showAgreementAfterFade() { documents().showAgreement(); }

void Controller::fadeIn()
{
    StartupTrace::watchFirstPaint(wall, "wall first painted");
    StartupTrace::watchFirstPaint(window, "main window first painted");
    qCInfo(lcStartup, "the main window shows after a fade of %.1f ms", (programState().wallShown() && programState().firstBuild() ? 31 : 1) * 1000.0 * Compositor::fadeTickInterval(fadeInterval));
    if (!(programState().wallShown() && programState().firstBuild())) {
        wall->setWindowOpacity(screenColorWell->color().alphaF());
        fadeInWindow();
        return;
    }
    // At the first start the wall fades in first, the window after it.
    wall->show();
    if (documents().showsAboutAtStartUp())
        theAboutWindow->raise();
    window->raise();
    TickAnimation *animation = lifecycle().startAnimation(Compositor::fadeTickInterval(fadeInterval), fadeTicks, [this](int tick) { openDrawerII(tick); }, this);
    connect(animation, &TickAnimation::finished, this, &Controller::fadeInWindow, Qt::SingleShotConnection);
}

void Controller::openDrawerII(int tick)
{
    wall->setWindowOpacity(screenColorWell->color().alphaF() * double(tick) / double(fadeTicks));
}

void Controller::fadeInWindow()
{
    // The window comes at the fade's first step, whichever tick that is.
    TickAnimation *animation = lifecycle().startAnimation(Compositor::fadeTickInterval(fadeInterval), fadeTicks, [this, shown = false](int tick) mutable {
        if (!shown) {
            shown = true;
            showWindowForFadeIn();
        }
        openDrawerIII(tick);
    }, this);
    connect(animation, &TickAnimation::finished, this, &Controller::windowFadedIn, Qt::SingleShotConnection);
}

void Controller::openDrawerIII(int tick)
{
    window->setWindowOpacity(double(float(tick) / float(fadeTicks)));
}

// The main window comes transparent, titled with the layout, without its
// toolbar, centred with room for the drawer below it.
void Controller::showWindowForFadeIn()
{
    keyboardLayout().readCurrentName();
    window->setWindowOpacity(0.0);
    window->show();
    window->raise();
    window->activateWindow();
    theTextField->setFocus();
    window->setWindowTitle(keyboardLayout().title());
    toolbar().hide();
    centre(window);
    if (QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        const int block = window->frameGeometry().height() + drawerSize_.height();
        window->move(window->x(), area.top() + std::max(0, (area.height() - block) / 2));
    }
    lifecycle().rememberNormalWindowFrame(window->geometry());
}

// The About window shown during the start goes, the update check runs when
// its count-down is over, and the first line is asked for: once the drawer
// has opened, when it is to be open.
void Controller::windowFadedIn()
{
    if (documents().showsAboutAtStartUp()) {
        theAboutWindow->hide();
        if (programState().wallShown()) {
            wall->show();
            window->raise();
        }
    }
    if (settings().checkAtStartup) {
        if (settings().countDown <= 0) {
            programState().setUpdateCheckFromStartUp(true);
            updateCheckAndWebLinks().checkForUpdates();
        } else {
            --settings().countDown;
        }
    }
    if (settings().drawerOpen) {
        connect(drawer, &Drawer::opened, this, &Controller::nextLineRequested, continuation);
        windowAndDrawer().toggleDrawer();
        return;
    }
    emit nextLineRequested();
}

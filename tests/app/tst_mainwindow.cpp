// The main window, the background wall, the keyboard drawer and the closing
// animation, driven through the controller on the manual clock.

#include "engine/TypingEngine.h"
#include "tests/support/TypingLines.h"
#include <QtTest>

#include "widgets/StyledTextField.h"
#include "widgets/TickAnimation.h"

#include "views/AboutWindow.h"
#include "app/Controller.h"
#include "app/lessons/LevelBook.h"
#include "tests/support/CurrentProgramState.h"
#include "app/Interface.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "views/Wall.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "platform/KeyboardLayouts.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "platform/SettingsStore.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "platform/Timer.h"
#include "widgets/TopLevelWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr double slideTick = 0.5 / 116.0;   // the line's slide-out
constexpr double fadeTick = 1.0f / 30.0f;   // the window and wall fades (sec / n, in single precision)
constexpr double drawerTick = Drawer::slideInterval;

void stop(QPointer<Timer> &t)
{
    if (t)
        t->invalidate();
}

bool animating(const Controller &c) { return c.lifecycle().runningAnimation() && c.lifecycle().runningAnimation()->isRunning(); }

// A controller with its interface and keyboards, in the middle of typing a
// line: drawer open (unless asked otherwise), wall shown, window opaque.
struct Frame {
    QTemporaryDir home;
    std::unique_ptr<Controller> c;
    std::unique_ptr<Interface> ui;
    double wallAlpha = 0;

    explicit Frame(bool drawerOpen = true)
    {
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
        qputenv("XKB_DEFAULT_LAYOUT", "us");
        qputenv("XKB_DEFAULT_MODEL", "pc105");
        SettingsStore::resetStandard();
        TimerDriver::setManual(true);
        c = std::make_unique<Controller>();
        ui = std::make_unique<Interface>(*c);
        Application::instance()->setController(c.get());
        KeyboardLayouts::Options options;
        options.askXServer = false;
        options.defaultKeyboardFile = home.filePath("no-keyboard-file");
        c->keyboardLayout().setService(std::make_shared<KeyboardLayouts>(options));
        c->keyboardLayout().setHardwareType([] { return KeyboardType::ansi; });
        c->setUpInterface();
        c->loadSettings();
        c->settings.keyboardType = KeyboardType::ansi;
        c->buildKeyboards(c.get());
        // Whatever the build started (the start-up fade) is not under test.
        c->lifecycle().stopAnimation();
        stop(c->housekeepingTimer);
        c->typingLine().stopBlinkTimer();
        c->levelBook().stopCopyBlink();

        // Typing a line.
        programState().setBusy(false);
        programState().setFirstBuild(false);
        programState().setTypingLine(true);
        c->lifecycle().restartDone();
        c->window->show();
        TopLevelWindows::setAlphaValue(c->window, 1);
        wallAlpha = c->screenColorWell->color().alphaF();
        TopLevelWindows::setAlphaValue(c->wall, wallAlpha);
        TopLevelWindows::orderBelow(c->wall, c->window);
        for (QWidget *w : std::initializer_list<QWidget *>{c->levelMenu, c->editButton, c->drawerButton, c->priorityMenu,
                                                           c->metronomeInput})
            w->setEnabled(true);
        for (QAction *a : {c->menuDrawer, c->menuFile, c->menuLevel, c->modeMenu})
            a->setEnabled(true);
        c->settings.drawerOpen = drawerOpen;
        if (drawerOpen) {
            c->drawer->open();
            TimerDriver::runUntilIdle();
        }
        c->viewScroll->setStyledText([] { StyledText t; t.append("asdf jklö", {}); return t; }());
        c->viewScroll->move(0, 0);
        c->viewScrollPlus->setStyledText([] { StyledText t; t.append("next", {}); return t; }());
        TypingLines::showLineAt(c->engine(), 20, 5, "asdf");
        for (QLabel *pointer : {c->pointerBot, c->pointerTop, c->pointerBotSolid, c->pointerTopSolid})
            pointer->show();
        c->speedField->show();
        c->housekeepingTimer = Timer::scheduled(0.5, [](Timer *) {}, true);
        output().events.clear();
    }
    ~Frame()
    {
        c->lifecycle().stopAnimation();
        stop(c->housekeepingTimer);
        Application::instance()->setController(nullptr);
        delete c->wall;
        ui.reset();
        c.reset();
        SettingsStore::resetStandard();
        TimerDriver::setManual(false);
    }
    RecordingSoundOutput &output() { return static_cast<RecordingSoundOutput &>(c->sounds().player().output()); }
    QStringList played() { return output().played(); }
    static void ticks(double interval, int count)
    {
        for (int k = 0; k < count; ++k)
            TimerDriver::advance(interval);
    }
    double windowAlpha() const { return TopLevelWindows::alphaValue(c->window); }
    double wallAlphaNow() const { return TopLevelWindows::alphaValue(c->wall); }
};

// Records the requests of the next line; the controller's own line builder
// is taken away, so that only the request is seen.
struct LineRequests {
    QSignalSpy spy;
    explicit LineRequests(Controller *c) : spy(c, &Controller::nextLineRequested)
    {
        QObject::disconnect(c, &Controller::nextLineRequested, c, &Controller::startNextLine);
    }
    int count() const { return int(spy.count()); }
};

QtMessageHandler previousHandler = nullptr;
// The offscreen platform cannot raise windows nor make them transparent, and says so every time.
void quietAboutOffscreenLimits(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

}

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // the wall and the main window
    void wallComesAndGoes_data();
    void wallComesAndGoes();
    void clickOnTheWall_data();
    void clickOnTheWall();
    void closeButtonAsksToTerminateWithoutAnimation();
    void windowKeepsItsSize();
    void aboutWindowStaysInFront();
    // the drawer
    void toggleDrawer_data();
    void toggleDrawer();
    void drawerSoundStartsAfresh();
    void chainsContinueOnceAtTheirDrawerMove_data();
    void chainsContinueOnceAtTheirDrawerMove();
    void userDragsTheDrawer_data();
    void userDragsTheDrawer();
    void drawerPreferences();
    // the application
    void leavingTheApplication();
    void comingBackToTheApplication();
    void minimisingHidesTheApplication();
    void secondStartReopens();
    // quitting
    void quitCommandsAskToTerminate_data();
    void quitCommandsAskToTerminate();
    void closingAnimationRunsItsStagesInOrder();
    void withoutWallItEndsAfterTheWindowFade();
    void withDrawerClosedTheFadeFollowsTheSlide();
    void customiseModeHasNoSlideOut();
    void theLineThatSlidesOut_data();
    void theLineThatSlidesOut();
    void rebuildInsteadOfQuitting();
    void busyPhaseOnlyClosesThePanels();
    void sourceTextClosesFirst();
    void changeModeClicksTheEditButton();
    void picturesWhenAsked();
};

void TestMainWindow::initTestCase() { previousHandler = qInstallMessageHandler(quietAboutOffscreenLimits); }

// ---- the wall and the main window ------------------------------------------------

void TestMainWindow::wallComesAndGoes_data()
{
    QTest::addColumn<bool>("byZoom");
    QTest::newRow("menu command") << false;
    QTest::newRow("zoom button") << true;
}

void TestMainWindow::wallComesAndGoes()
{
    QFETCH(bool, byZoom);
    Frame f;
    Controller &c = *f.c;
    const QRect frame = c.window->geometry();
    auto toggle = [&] {
        if (byZoom)
            c.window->showMaximized();
        else
            c.toggleWall(c.menuBackground);
    };
    toggle();
    QVERIFY(!programState().wallShown());
    QVERIFY(!c.wall->isVisible());
    QVERIFY(!c.menuBackground->isChecked());
    QCOMPARE(f.played(), QStringList{c.sounds().popUp(SoundSlot::Off)->currentText()});
    toggle();
    QVERIFY(programState().wallShown());
    QVERIFY(c.wall->isVisible());
    QVERIFY(c.menuBackground->isChecked());
    QCOMPARE(f.played(), (QStringList{c.sounds().popUp(SoundSlot::Off)->currentText(), c.sounds().popUp(SoundSlot::On)->currentText()}));
    // The window's frame never changes.
    QVERIFY(!(c.window->windowState() & Qt::WindowMaximized));
    QCOMPARE(c.window->geometry().size(), frame.size());
    QVERIFY(c.window->isVisible());
}

void TestMainWindow::clickOnTheWall_data()
{
    QTest::addColumn<bool>("wellActive");
    QTest::newRow("preferences closed") << false;
    QTest::newRow("wall colour being chosen") << true;
}

void TestMainWindow::clickOnTheWall()
{
    QFETCH(bool, wellActive);
    Frame f;
    Controller &c = *f.c;
    if (wellActive) {
        c.prefsPanel->show();
        c.screenColorWell->activate();
        QVERIFY(c.theColorPanel->isVisible());
    }
    QTest::mouseClick(c.wall, Qt::LeftButton, {}, QPoint(400, 300));
    QVERIFY(!c.wall->isVisible());
    QVERIFY(!programState().wallShown());
    QVERIFY(!c.menuBackground->isChecked());
    QCOMPARE(f.played(), QStringList{c.sounds().popUp(SoundSlot::Off)->currentText()});
    QVERIFY(!c.screenColorWell->isActive());
    QVERIFY(!c.theColorPanel->isVisible());
    c.prefsPanel->hide();
}

void TestMainWindow::closeButtonAsksToTerminateWithoutAnimation()
{
    Frame f;
    Controller &c = *f.c;
    QSignalSpy animationRequests(&c, &Controller::closingAnimationRequested);
    QVERIFY(!c.window->close());
    QVERIFY(c.window->isVisible());
    QVERIFY(programState().terminateRequested());
    QVERIFY(programState().quitFromOutside());   // left alone: the answer quits at once
    QCOMPARE(animationRequests.count(), 0);
    QVERIFY(!animating(c));
}

void TestMainWindow::windowKeepsItsSize()
{
    Frame f;
    Controller &c = *f.c;
    QCOMPARE(c.window->minimumSize(), c.window->maximumSize());
}

void TestMainWindow::aboutWindowStaysInFront()
{
    Frame f;
    Controller &c = *f.c;
    c.theAboutWindow->show();
    emit qApp->focusWindowChanged(c.window->windowHandle());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(c.theAboutWindow));
    // Once the About window is key it stays so.
    c.windowDidBecomeKey(c.theAboutWindow);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(c.theAboutWindow));
    c.theAboutWindow->hide();
    c.windowDidBecomeKey(c.window);
    QVERIFY(!c.theAboutWindow->isVisible());
}

// ---- the drawer --------------------------------------------------------------------

void TestMainWindow::toggleDrawer_data()
{
    QTest::addColumn<bool>("startOpen");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("customise");
    QTest::newRow("closes") << true << false << false;
    QTest::newRow("opens") << false << false << false;
    QTest::newRow("closes while busy") << true << true << false;
    QTest::newRow("opens while busy") << false << true << false;
    QTest::newRow("closes in customise mode") << true << false << true;
    QTest::newRow("opens in customise mode") << false << false << true;
}

void TestMainWindow::toggleDrawer()
{
    QFETCH(bool, startOpen);
    QFETCH(bool, busy);
    QFETCH(bool, customise);
    Frame f(startOpen);
    Controller &c = *f.c;
    LineRequests requests(&c);
    const bool visualKeyboard = !c.view->isHidden();
    programState().setBusy(busy);
    programState().setCustomiseMode(customise);
    c.drawerButton->click();   // sends toggleDrawer:
    QCOMPARE(f.played(), QStringList{c.sounds().popUp(SoundSlot::Smile)->currentText()});
    QVERIFY(!c.drawerButton->isEnabled() && !c.editButton->isEnabled() && !c.menuDrawer->isEnabled());
    QCOMPARE(c.settings.drawerOpen, !startOpen);
    QCOMPARE(c.drawerButton->isChecked(), startOpen);
    QCOMPARE(c.menuDrawer->isChecked(), !startOpen);
    QCOMPARE(c.drawer->state(), startOpen ? Drawer::Closing : Drawer::Opening);

    Frame::ticks(drawerTick, Drawer::slideSteps - 1);
    QVERIFY(!c.drawerButton->isEnabled() && !c.editButton->isEnabled() && !c.menuDrawer->isEnabled());
    Frame::ticks(drawerTick, 1);
    QCOMPARE(c.drawer->state(), startOpen ? Drawer::Closed : Drawer::Open);
    QCOMPARE(c.editButton->isEnabled(), !busy);
    QCOMPARE(c.drawerButton->isEnabled(), !busy && !customise);
    QCOMPARE(c.menuDrawer->isEnabled(), !busy && !customise);
    QCOMPARE(c.menuDrawer->isChecked(), !startOpen);
    // A user's toggle continues no chain: no line, no fade, no keyboard swap.
    QCOMPARE(requests.count(), 0);
    QVERIFY(!animating(c));
    QCOMPARE(!c.view->isHidden(), visualKeyboard);
    QVERIFY(c.viewI->isHidden());
    QCOMPARE(programState().busy(), busy);
}

void TestMainWindow::drawerSoundStartsAfresh()
{
    Frame f;
    Controller &c = *f.c;
    const QString sonar = c.sounds().popUp(SoundSlot::Smile)->currentText();
    c.toggleDrawer(c.drawerButton);
    TimerDriver::runUntilIdle(1);
    c.toggleDrawer(c.menuDrawer);
    // The first sound still plays: it is stopped and played again.
    QCOMPARE(f.output().events.mid(f.output().events.size() - 2), (QStringList{"stop " + sonar, "play " + sonar}));
    QCOMPARE(c.drawer->state(), Drawer::Opening);
}

void TestMainWindow::chainsContinueOnceAtTheirDrawerMove_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("startOpen");
    QTest::addColumn<bool>("continues");   // at the end of the slide the stage starts
    QTest::newRow("start-up: the first line once the drawer is open") << 0 << false << true;
    QTest::newRow("customise mode left: the line once the drawer is open") << 1 << false << true;
    QTest::newRow("closing: the window fade once the drawer is shut") << 2 << true << true;
    QTest::newRow("customise mode entered: the keyboards swap once the drawer is shut") << 3 << true << true;
    // A stage that waits for an opening lets a closing pass, and goes on at the next opening.
    QTest::newRow("start-up waits for an opening") << 0 << true << false;
}

void TestMainWindow::chainsContinueOnceAtTheirDrawerMove()
{
    QFETCH(int, stage);
    QFETCH(bool, startOpen);
    QFETCH(bool, continues);
    Frame f(startOpen);
    Controller &c = *f.c;
    LineRequests requests(&c);
    // What each stage's continuation does, counted.
    auto reached = [&]() -> int {
        switch (stage) {
        case 0:
        case 1:
            return requests.count();
        case 2:
            return animating(c) ? 1 : 0;
        default:
            return c.viewI->isHidden() ? 0 : 1;
        }
    };
    c.settings.checkAtStartup = false;
    c.settings.drawerOpen = true;
    switch (stage) {
    case 0:
        c.windowFadedIn();
        break;
    case 1:
        c.customizeIII();
        break;
    case 2:
        c.closeDrawerII(&c);
        break;
    default:
        c.hideButton();
        break;
    }
    QCOMPARE(c.drawer->state(), startOpen ? Drawer::Closing : Drawer::Opening);
    Frame::ticks(drawerTick, Drawer::slideSteps - 1);
    QCOMPARE(reached(), 0);
    Frame::ticks(drawerTick, 1);
    QCOMPARE(reached(), continues ? 1 : 0);
    if (!continues) {
        c.drawer->toggle();
        Frame::ticks(drawerTick, Drawer::slideSteps);
        QCOMPARE(reached(), 1);
    }
    if (stage >= 2)
        return;   // the fade and the customise mode go on by themselves
    // Spent: the next moves continue nothing.
    c.drawer->toggle();
    TimerDriver::advance(1);
    c.drawer->toggle();
    TimerDriver::advance(1);
    QCOMPARE(requests.count(), 1);
}

void TestMainWindow::userDragsTheDrawer_data()
{
    QTest::addColumn<bool>("customise");
    QTest::newRow("typing") << false;
    QTest::newRow("customise mode") << true;
}

void TestMainWindow::userDragsTheDrawer()
{
    QFETCH(bool, customise);
    Frame f;
    Controller &c = *f.c;
    programState().setCustomiseMode(customise);
    const QSize size = c.drawer->contentSize();
    QCOMPARE(size, c.drawerSize);
    c.drawer->beginEdgeDrag();
    c.drawer->dragEdgeBy(40);
    QVERIFY(c.drawerTouched);
    QCOMPARE(c.drawer->contentSize(), size);
    QCOMPARE(c.drawer->height(), size.height());
    c.drawer->dragEdgeBy(-size.height());
    c.drawer->endEdgeDrag();
    QVERIFY(!c.drawerTouched);
    if (customise) {
        QCOMPARE(c.drawer->state(), Drawer::Open);
        QVERIFY(c.settings.drawerOpen);
        QVERIFY(f.played().isEmpty());
        return;
    }
    QCOMPARE(c.drawer->state(), Drawer::Closing);
    QVERIFY(!c.settings.drawerOpen);
    QVERIFY(!c.menuDrawer->isChecked());
    QVERIFY(c.drawerButton->isChecked());
    QCOMPARE(f.played(), QStringList{c.sounds().popUp(SoundSlot::Smile)->currentText()});
    TimerDriver::runUntilIdle(1);
    QCOMPARE(c.drawer->state(), Drawer::Closed);
    QVERIFY(c.drawerButton->isEnabled() && c.menuDrawer->isEnabled());
    // Without a drag since the last housekeeping tick the drawer just closes.
    c.drawer->open();
    TimerDriver::runUntilIdle(1);
    f.output().events.clear();
    c.drawer->close();
    QCOMPARE(c.drawer->state(), Drawer::Closing);
    QVERIFY(f.played().isEmpty());
}

void TestMainWindow::drawerPreferences()
{
    Frame f;
    Controller &c = *f.c;
    const auto start = c.drawer->state();
    c.drawerClose->button(1)->click();
    QVERIFY(c.settings.drawerClose);
    c.drawerClose->button(0)->click();
    QVERIFY(!c.settings.drawerClose);
    c.drawerDown->button(0)->click();
    QVERIFY(!c.settings.drawerDown);
    c.drawerDown->button(1)->click();
    QVERIFY(c.settings.drawerDown);
    QCOMPARE(c.drawer->state(), start);
    QCOMPARE(TimerDriver::pendingCount(), 1);   // the housekeeping timer only: nothing moves
}

// ---- the application ------------------------------------------------------------

void TestMainWindow::leavingTheApplication()
{
    Frame f;
    Controller &c = *f.c;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    // Two keys held: one with a large label, one with a small one.
    KeyButton *a = programState().visualKeys()[0], *s = programState().visualKeys()[1];
    a->setAlternateTitle("a");
    a->setTitle(c.bullet);
    programState().largeKeyTitles()[0] = true;
    s->setAlternateTitle("s");
    s->setTitle(c.bullet);
    programState().largeKeyTitles()[1] = false;
    programState().capsLockOverlay()->show();
    c.prefsPanel->show();

    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!c.wall->isVisible());
    QVERIFY(!c.prefsPanel->isVisible());
    QCOMPARE(a->title(), QString("a"));
    QCOMPARE(a->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE(s->title(), QString("s"));
    QCOMPARE(s->titleSize(), KeyboardGeometry::smallTitleSize);
    QVERIFY(programState().capsLockOverlay()->isHidden());

    // Hidden, the wall is left to the hiding.
    TopLevelWindows::orderBelow(c.wall, c.window);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    c.applicationWillHide();
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(c.wall->isVisible());
}

void TestMainWindow::comingBackToTheApplication()
{
    Frame f;
    Controller &c = *f.c;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!c.wall->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(c.wall->isVisible());
    QVERIFY(c.window->isVisible());
    QVERIFY(!c.hide);
    // Without the wall, nothing brings it back.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    programState().setWallShown(false);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!c.wall->isVisible());
}

void TestMainWindow::minimisingHidesTheApplication()
{
    Frame f;
    Controller &c = *f.c;
    c.window->showMinimized();
    QVERIFY(c.hide);
    QVERIFY(!c.wall->isVisible());
    c.window->showNormal();
    QVERIFY(c.wall->isVisible());
    QVERIFY(c.window->isVisible());
    // Coming back active ends the hiding.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(c.wall->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!c.hide);
}

void TestMainWindow::secondStartReopens()
{
    Frame f;
    Controller &c = *f.c;
    c.window->hide();
    c.handOver({});
    QVERIFY(c.window->isVisible());
    QVERIFY(!c.applicationShouldHandleReopen(Application::instance(), true));
}

// ---- quitting -------------------------------------------------------------------

namespace {
// A quit command of the controller, as a data-table column.
struct QuitCommand {
    void (Controller::*run)(QObject *sender) = nullptr;
};
}

Q_DECLARE_METATYPE(QuitCommand)

void TestMainWindow::quitCommandsAskToTerminate_data()
{
    QTest::addColumn<QuitCommand>("action");
    QTest::newRow("term:") << QuitCommand{&Controller::term};
    QTest::newRow("qui:") << QuitCommand{&Controller::qui};
}

void TestMainWindow::quitCommandsAskToTerminate()
{
    QFETCH(QuitCommand, action);
    Frame f;
    programState().setBusy(true);   // the answer quits at once
    (f.c.get()->*action.run)(f.c.get());
    QVERIFY(!programState().quitFromOutside());
    QVERIFY(programState().terminateRequested());
}

void TestMainWindow::closingAnimationRunsItsStagesInOrder()
{
    Frame f;
    Controller &c = *f.c;
    QPointer<Timer> housekeepingTimer = c.housekeepingTimer;
    c.startClosingAnimation();

    // The interface is emptied.
    QVERIFY(programState().busy());
    QVERIFY(c.speedField->isHidden() && c.speedBox->isHidden() && c.timing1->isHidden() && c.timing2->isHidden());
    QVERIFY(!c.theProgressIndicator->isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{c.levelMenu, c.editButton, c.drawerButton, c.priorityMenu,
                                                       c.metronomeInput})
        QVERIFY(!w->isEnabled());
    for (QAction *a : {c.menuDrawer, c.menuFile, c.menuLevel, c.modeMenu})
        QVERIFY(!a->isEnabled());
    QVERIFY(c.pointerBot->isHidden() && c.pointerTopSolid->isHidden());
    QVERIFY(!housekeepingTimer || !housekeepingTimer->isValid());
    // Only the finger numbers are left on the keyboard.
    QStringList titles;
    for (int k = 0; k < 70; ++k)
        if (!programState().visualKeys()[k]->title().isEmpty())
            titles << QString("%1:%2").arg(k).arg(programState().visualKeys()[k]->title());
    QCOMPARE(titles, (QStringList{"0:5", "1:4", "2:3", "3:2", "37:4", "38:2", "40:3", "41:5", "68:1", "69:1"}));
    QCOMPARE(programState().visualKeys()[3]->titleSize(), KeyboardGeometry::smallTitleSize);

    // 1. The line slides up 2 pixels a tick, 29 ticks.
    const int rest = c.viewScroll->y();
    for (int k = 1; k <= 28; ++k) {
        Frame::ticks(slideTick, 1);
        QCOMPARE(c.viewScroll->y(), rest - 2 * k);
        QCOMPARE(c.drawer->state(), Drawer::Open);
    }
    Frame::ticks(slideTick, 1);
    QCOMPARE(c.viewScroll->y(), rest - 58);
    QVERIFY(c.viewScroll->text().isEmpty() && c.viewScrollPlus->text().isEmpty());
    QVERIFY(c.engine().line().string.text.isEmpty());

    // 2. The drawer closes; its did-close starts the window fade.
    QCOMPARE(c.drawer->state(), Drawer::Closing);
    QVERIFY(!animating(c));
    Frame::ticks(drawerTick, Drawer::slideSteps);
    QCOMPARE(c.drawer->state(), Drawer::Closed);
    QVERIFY(animating(c));
    QCOMPARE(f.windowAlpha(), 1.0);

    // 3. The window fades out over 30 ticks.
    for (int k = 1; k <= 30; ++k) {
        Frame::ticks(fadeTick, 1);
        QCOMPARE(f.windowAlpha(), double((30.0f - float(k)) / 30.0f));
        QCOMPARE(f.wallAlphaNow(), f.wallAlpha);
    }
    QVERIFY(!programState().terminateRequested());

    // 4. Then the wall, and the terminate request at its end.
    for (int k = 1; k <= 30; ++k) {
        QVERIFY(!programState().terminateRequested());
        Frame::ticks(fadeTick, 1);
        QCOMPARE(f.wallAlphaNow(), f.wallAlpha * (30.0f - float(k)) / 30.0f);
    }
    QVERIFY(programState().terminateRequested());
    QCOMPARE(TimerDriver::pendingCount(), 0);
}

void TestMainWindow::withoutWallItEndsAfterTheWindowFade()
{
    Frame f;
    Controller &c = *f.c;
    c.toggleWall(&c);
    QVERIFY(!programState().wallShown());
    c.startClosingAnimation();
    Frame::ticks(slideTick, 29);
    Frame::ticks(drawerTick, Drawer::slideSteps);
    Frame::ticks(fadeTick, 29);
    QVERIFY(!programState().terminateRequested());
    Frame::ticks(fadeTick, 1);
    QCOMPARE(f.windowAlpha(), 0.0);
    QVERIFY(programState().terminateRequested());
    QCOMPARE(TimerDriver::pendingCount(), 0);
    QCOMPARE(f.wallAlphaNow(), f.wallAlpha);
}

void TestMainWindow::withDrawerClosedTheFadeFollowsTheSlide()
{
    Frame f(false);
    Controller &c = *f.c;
    c.startClosingAnimation();
    Frame::ticks(slideTick, 29);
    QCOMPARE(c.drawer->state(), Drawer::Closed);
    QVERIFY(animating(c));   // the fade, waiting for no drawer
    QCOMPARE(f.windowAlpha(), 1.0);
    Frame::ticks(fadeTick, 1);
    QCOMPARE(f.windowAlpha(), double(29.0f / 30.0f));
    Frame::ticks(fadeTick, 59);
    QVERIFY(programState().terminateRequested());
}

void TestMainWindow::customiseModeHasNoSlideOut()
{
    Frame f;
    Controller &c = *f.c;
    programState().setCustomiseMode(true);
    c.drawerButton->hide();
    c.menuDrawer->setEnabled(false);
    QStringList titles;
    for (int k = 0; k < 70; ++k)
        titles << programState().visualKeys()[k]->title();
    const QRect line = c.viewScroll->geometry();

    c.startClosingAnimation();
    // No slide: the drawer closes at once, keyboard and line stay as they are.
    QCOMPARE(c.drawer->state(), Drawer::Closing);
    QCOMPARE(c.viewScroll->geometry(), line);
    for (int k = 0; k < 70; ++k)
        QCOMPARE(programState().visualKeys()[k]->title(), titles[k]);
    Frame::ticks(drawerTick, Drawer::slideSteps);
    QCOMPARE(c.drawer->state(), Drawer::Closed);
    // Customise mode ends and the drawer button comes back.
    QVERIFY(!programState().customiseMode());
    QVERIFY(!c.drawerButton->isHidden());
    QVERIFY(c.menuDrawer->isEnabled());
    Frame::ticks(fadeTick, 30);
    QCOMPARE(f.windowAlpha(), 0.0);
    QVERIFY(!programState().terminateRequested());
    Frame::ticks(fadeTick, 30);
    QVERIFY(programState().terminateRequested());
    QCOMPARE(c.viewScroll->geometry(), line);
}

void TestMainWindow::theLineThatSlidesOut_data()
{
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("plusMoves");
    QTest::newRow("line being typed") << false << false << false;
    QTest::newRow("finished line") << true << false << true;
    QTest::newRow("finished right-to-left line") << true << true << false;
}

void TestMainWindow::theLineThatSlidesOut()
{
    QFETCH(bool, finished);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, plusMoves);
    Frame f;
    Controller &c = *f.c;
    if (finished)
        c.engine().placeCursor(c.engine().toP(), 0);
    c.keyboardLayout().setRightToLeft(rightToLeft);
    c.viewScrollPlus->move(0, 0);
    const int rest = 0;
    c.startClosingAnimation();
    QCOMPARE(c.pointerBot->isHidden(), !rightToLeft);
    Frame::ticks(slideTick, 1);
    StyledTextField *moving = plusMoves ? c.viewScrollPlus : c.viewScroll;
    StyledTextField *still = plusMoves ? c.viewScroll : c.viewScrollPlus;
    QCOMPARE(moving->y(), rest - 2);
    QCOMPARE(still->y(), rest);
    // A finished line's first field is emptied from the first tick on.
    QCOMPARE(c.viewScroll->text().isEmpty(), plusMoves);
    Frame::ticks(slideTick, 28);
    QCOMPARE(moving->y(), rest - 58);
    QCOMPARE(still->y(), rest);
}

void TestMainWindow::rebuildInsteadOfQuitting()
{
    Frame f;
    Controller &c = *f.c;
    // A session interruption: keyboard and line are to be rebuilt.
    c.lifecycle().restartAfterClosing();
    importedText().setUpState([&](TextSource::State &st) { st.fileName = "/somewhere/text.rtf"; });
    c.viewI->show();
    c.view->hide();
    c.displayString->setText("Select keys");
    c.displayString->show();
    c.engine().keyStatistics.sumKey[0][3] = 7;
    QPointer<Timer> housekeepingTimer = c.housekeepingTimer;
    c.startClosingAnimation();
    QVERIFY(housekeepingTimer && housekeepingTimer->isValid());   // the interruption has seen to it
    Frame::ticks(slideTick, 29);
    Frame::ticks(drawerTick, Drawer::slideSteps);
    Frame::ticks(fadeTick, 29);
    QCOMPARE(c.engine().keyStatistics.sumKey[0][3], 7);
    Frame::ticks(fadeTick, 1);
    // The rebuild started: restart: clears what depends on the layout.
    QCOMPARE(c.engine().keyStatistics.sumKey[0][3], 0);
    QVERIFY(!programState().terminateRequested());
    QVERIFY(!c.view->isHidden());
    QVERIFY(c.viewI->isHidden());
    QVERIFY(c.displayString->isHidden());
    QVERIFY(c.displayString->text().isEmpty());
    QVERIFY(!c.viewString->isHidden());
    QCOMPARE(c.settings.memoRTF, importedText().importedFileName());
    QVERIFY(c.viewScroll->text().isEmpty() && c.viewScrollPlus->text().isEmpty());
    // The wall is left alone.
    QCOMPARE(f.wallAlphaNow(), f.wallAlpha);
    QVERIFY(c.wall->isVisible());
}

void TestMainWindow::busyPhaseOnlyClosesThePanels()
{
    Frame f;
    Controller &c = *f.c;
    programState().setBusy(true);
    c.theAboutWindow->show();
    c.prefsPanel->show();
    c.windowColorWell->activate();
    QVERIFY(c.theColorPanel->isVisible());
    c.startClosingAnimation();
    QVERIFY(!c.theAboutWindow->isVisible());
    QVERIFY(!c.prefsPanel->isVisible());
    QVERIFY(!c.theColorPanel->isVisible());
    QVERIFY(!c.windowColorWell->isActive());
    // Nothing else: no slide, the controls as they were.
    QVERIFY(!animating(c));
    QVERIFY(c.levelMenu->isEnabled());
    QVERIFY(!c.speedField->isHidden());
    QVERIFY(c.housekeepingTimer->isValid());
}

void TestMainWindow::sourceTextClosesFirst()
{
    Frame f;
    Controller &c = *f.c;
    c.lifecycle().rememberNormalWindowFrame(c.window->geometry());
    c.window->setFixedSize(c.window->width(), c.window->height() + 200);
    QTRY_COMPARE(c.window->height(), c.lifecycle().normalWindowFrame().height() + 200);
    c.showSourceButton->show();
    c.showSourceTitle->show();
    c.findTextView->show();
    c.menuSource->setEnabled(true);
    c.menuSource->setChecked(true);
    c.startClosingAnimation();
    QVERIFY(c.showSourceButton->isHidden() && c.showSourceTitle->isHidden() && c.findTextView->isHidden());
    QVERIFY(!c.menuSource->isEnabled() && !c.menuSource->isChecked());
    QTRY_COMPARE(c.window->height(), c.lifecycle().normalWindowFrame().height());
    QCOMPARE(c.window->width(), c.lifecycle().normalWindowFrame().width());
    // The slide starts only now.
    QVERIFY(animating(c));
}

void TestMainWindow::changeModeClicksTheEditButton()
{
    Frame f;
    Controller &c = *f.c;
    QSignalSpy clicks(c.editButton, &QPushButton::clicked);
    c.changeMode(c.modeMenuI);
    QCOMPARE(clicks.count(), 1);
}

// With KLAVOLO_SCREENSHOT_DIR set (and a real display), saves pictures of the
// whole screen: the window with its drawer open, half open and closed, on the
// wall and without it.
void TestMainWindow::picturesWhenAsked()
{
    const QString dir = qEnvironmentVariable("KLAVOLO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KLAVOLO_SCREENSHOT_DIR is not set");
    Frame f;
    Controller &c = *f.c;
    auto shoot = [&](const char *name) {
        QTest::qWait(400);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + ".png"));
    };
    c.viewScroll->setStyledText([] { StyledText t; t.append("<span style='font-size:40px'>asdf jkl; fjdk</span>", {}); return t; }());
    // A wall colour that the black screen of a bare X server does not hide.
    c.screenColorWell->setColor(QColor::fromRgbF(0.15f, 0.3f, 0.55f, 0.7f));
    c.wall->setColor(c.screenColorWell->color());
    shoot("drawer-open");
    c.toggleDrawer(c.drawerButton);
    Frame::ticks(drawerTick, Drawer::slideSteps / 2);
    shoot("drawer-half");
    Frame::ticks(drawerTick, Drawer::slideSteps / 2);
    shoot("drawer-closed");
    c.toggleWall(&c);
    c.toggleDrawer(c.drawerButton);
    Frame::ticks(drawerTick, Drawer::slideSteps);
    shoot("wall-hidden");
    c.toggleWall(&c);
    c.startClosingAnimation();
    Frame::ticks(slideTick, 14);
    shoot("closing-line-sliding");
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"

// The main window, the background wall, the keyboard drawer and the closing
// animation, driven through the controller on the manual clock.

#include "engine/TypingEngine.h"
#include "app/typing/LineStart.h"
#include "app/lessons/CustomiseMode.h"
#include "tests/support/TypingLines.h"
#include <QtTest>

#include "widgets/StyledTextField.h"
#include "widgets/TickAnimation.h"

#include "views/AboutWindow.h"
#include "app/Controller.h"
#include "app/lessons/LevelBook.h"
#include "app/ControlWiring.h"
#include "app/quit/ClosingAnimation.h"
#include "app/startup/StartUpStages.h"
#include "app/window/WindowAndDrawer.h"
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
        c->settingsKeeper().loadSettings();
        c->settings().keyboardType = KeyboardType::ansi;
        c->visualKeyboards().buildKeyboards();
        // Whatever the build started (the start-up fade) is not under test.
        c->lifecycle().stopAnimation();
        c->housekeeping().stop();
        c->typingLine().stopBlinkTimer();
        c->levelBook().stopCopyBlink();

        // Typing a line.
        programState().setBusy(false);
        programState().setFirstBuild(false);
        programState().setLineBeingTyped(true);
        c->lifecycle().restartDone();
        c->controls().window->show();
        TopLevelWindows::setAlphaValue(c->controls().window, 1);
        wallAlpha = c->controls().screenColorWell->color().alphaF();
        TopLevelWindows::setAlphaValue(c->controls().wall, wallAlpha);
        TopLevelWindows::orderBelow(c->controls().wall, c->controls().window);
        for (QWidget *w : std::initializer_list<QWidget *>{c->controls().levelMenu, c->controls().editButton, c->controls().drawerButton, c->controls().priorityMenu,
                                                           c->controls().metronomeInput})
            w->setEnabled(true);
        for (QAction *a : {c->controls().menuDrawer, c->controls().menuFile, c->controls().menuLevel, c->controls().modeMenu})
            a->setEnabled(true);
        c->settings().drawerOpen = drawerOpen;
        if (drawerOpen) {
            c->controls().drawer->open();
            TimerDriver::runUntilIdle();
        }
        c->controls().viewScroll->setStyledText([] { StyledText t; t.append("asdf jklö", {}); return t; }());
        c->controls().viewScroll->move(0, 0);
        c->controls().viewScrollPlus->setStyledText([] { StyledText t; t.append("next", {}); return t; }());
        TypingLines::showLineAt(c->engine(), 20, 5, "asdf");
        for (QLabel *pointer : {c->controls().pointerBot, c->controls().pointerTop, c->controls().pointerBotSolid, c->controls().pointerTopSolid})
            pointer->show();
        c->controls().speedField->show();
        c->housekeeping().takeTimer(Timer::scheduled(0.5, [](Timer *) {}, true));
        output().events.clear();
    }
    ~Frame()
    {
        c->lifecycle().stopAnimation();
        c->housekeeping().stop();
        Application::instance()->setController(nullptr);
        delete c->controls().wall;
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
    double windowAlpha() const { return TopLevelWindows::alphaValue(c->controls().window); }
    double wallAlphaNow() const { return TopLevelWindows::alphaValue(c->controls().wall); }
};

// Records the requests of the next line; the controller's own line builder
// is taken away, so that only the request is seen.
struct LineRequests {
    QSignalSpy spy;
    explicit LineRequests(Controller *c) : spy(c, &Controller::nextLineRequested)
    {
        QObject::disconnect(c, &Controller::nextLineRequested, &c->lineStart(), &LineStart::startNextLine);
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
    void controlsCallTheirOwners();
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
    const QRect frame = c.controls().window->geometry();
    auto toggle = [&] {
        if (byZoom)
            c.controls().window->showMaximized();
        else
            c.windowAndDrawer().toggleWall(c.controls().menuBackground);
    };
    toggle();
    QVERIFY(!programState().wallShown());
    QVERIFY(!c.controls().wall->isVisible());
    QVERIFY(!c.controls().menuBackground->isChecked());
    QCOMPARE(f.played(), QStringList{c.sounds().popUp(SoundSlot::Off)->currentText()});
    toggle();
    QVERIFY(programState().wallShown());
    QVERIFY(c.controls().wall->isVisible());
    QVERIFY(c.controls().menuBackground->isChecked());
    QCOMPARE(f.played(), (QStringList{c.sounds().popUp(SoundSlot::Off)->currentText(), c.sounds().popUp(SoundSlot::On)->currentText()}));
    // The window's frame never changes.
    QVERIFY(!(c.controls().window->windowState() & Qt::WindowMaximized));
    QCOMPARE(c.controls().window->geometry().size(), frame.size());
    QVERIFY(c.controls().window->isVisible());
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
        c.controls().prefsPanel->show();
        c.controls().screenColorWell->activate();
        QVERIFY(c.controls().theColorPanel->isVisible());
    }
    QTest::mouseClick(c.controls().wall, Qt::LeftButton, {}, QPoint(400, 300));
    QVERIFY(!c.controls().wall->isVisible());
    QVERIFY(!programState().wallShown());
    QVERIFY(!c.controls().menuBackground->isChecked());
    QCOMPARE(f.played(), QStringList{c.sounds().popUp(SoundSlot::Off)->currentText()});
    QVERIFY(!c.controls().screenColorWell->isActive());
    QVERIFY(!c.controls().theColorPanel->isVisible());
    c.controls().prefsPanel->hide();
}

void TestMainWindow::closeButtonAsksToTerminateWithoutAnimation()
{
    Frame f;
    Controller &c = *f.c;
    QSignalSpy animationRequests(&c, &Controller::closingAnimationRequested);
    QVERIFY(!c.controls().window->close());
    QVERIFY(c.controls().window->isVisible());
    QVERIFY(programState().terminateRequested());
    QVERIFY(programState().quitFromOutside());   // left alone: the answer quits at once
    QCOMPARE(animationRequests.count(), 0);
    QVERIFY(!animating(c));
}

void TestMainWindow::windowKeepsItsSize()
{
    Frame f;
    Controller &c = *f.c;
    QCOMPARE(c.controls().window->minimumSize(), c.controls().window->maximumSize());
}

void TestMainWindow::aboutWindowStaysInFront()
{
    Frame f;
    Controller &c = *f.c;
    c.controls().theAboutWindow->show();
    emit qApp->focusWindowChanged(c.controls().window->windowHandle());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(c.controls().theAboutWindow));
    // Once the About window is key it stays so.
    c.windowAndDrawer().windowDidBecomeKey(c.controls().theAboutWindow);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(c.controls().theAboutWindow));
    c.controls().theAboutWindow->hide();
    c.windowAndDrawer().windowDidBecomeKey(c.controls().window);
    QVERIFY(!c.controls().theAboutWindow->isVisible());
}

// The window's, the wall's and the drawer's controls call the operations of
// the object that owns them, and the mode menu's items the customise mode's.
void TestMainWindow::controlsCallTheirOwners()
{
    Frame f;
    const struct { const char *name; ControlWiring::HandlerId handler; } controls[] = {
        {"drawerButton", &WindowAndDrawer::toggleDrawer},
        {"menuDrawer", &WindowAndDrawer::toggleDrawer},
        {"menuBackground", &WindowAndDrawer::toggleWall},
        {"menuMini", &WindowAndDrawer::miniaturize},
        {"menuOpenWindow", &WindowAndDrawer::openWindow},
        {"drawerClose", &WindowAndDrawer::changeDrawerClose},
        {"drawerDown", &WindowAndDrawer::changeDrawerOpen},
        {"modeMenuI", &CustomiseMode::changeMode},
        {"modeMenuII", &CustomiseMode::changeMode},
    };
    for (const auto &control : controls) {
        QObject *found = nullptr;
        for (QWidget *window : f.ui->windows())
            if (!found)
                found = window->findChild<QObject *>(QLatin1String(control.name));
        QVERIFY2(found, control.name);
        QVERIFY2(ControlWiring::handlerOf(found) == control.handler, control.name);
    }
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
    const bool visualKeyboard = !c.controls().view->isHidden();
    programState().setBusy(busy);
    programState().setCustomiseMode(customise);
    c.controls().drawerButton->click();   // sends toggleDrawer:
    QCOMPARE(f.played(), QStringList{c.sounds().popUp(SoundSlot::Smile)->currentText()});
    QVERIFY(!c.controls().drawerButton->isEnabled() && !c.controls().editButton->isEnabled() && !c.controls().menuDrawer->isEnabled());
    QCOMPARE(c.settings().drawerOpen, !startOpen);
    QCOMPARE(c.controls().drawerButton->isChecked(), startOpen);
    QCOMPARE(c.controls().menuDrawer->isChecked(), !startOpen);
    QCOMPARE(c.controls().drawer->state(), startOpen ? Drawer::Closing : Drawer::Opening);

    Frame::ticks(drawerTick, Drawer::slideSteps - 1);
    QVERIFY(!c.controls().drawerButton->isEnabled() && !c.controls().editButton->isEnabled() && !c.controls().menuDrawer->isEnabled());
    Frame::ticks(drawerTick, 1);
    QCOMPARE(c.controls().drawer->state(), startOpen ? Drawer::Closed : Drawer::Open);
    QCOMPARE(c.controls().editButton->isEnabled(), !busy);
    QCOMPARE(c.controls().drawerButton->isEnabled(), !busy && !customise);
    QCOMPARE(c.controls().menuDrawer->isEnabled(), !busy && !customise);
    QCOMPARE(c.controls().menuDrawer->isChecked(), !startOpen);
    // A user's toggle continues no chain: no line, no fade, no keyboard swap.
    QCOMPARE(requests.count(), 0);
    QVERIFY(!animating(c));
    QCOMPARE(!c.controls().view->isHidden(), visualKeyboard);
    QVERIFY(c.controls().viewI->isHidden());
    QCOMPARE(programState().busy(), busy);
}

void TestMainWindow::drawerSoundStartsAfresh()
{
    Frame f;
    Controller &c = *f.c;
    const QString sonar = c.sounds().popUp(SoundSlot::Smile)->currentText();
    c.windowAndDrawer().toggleDrawer(c.controls().drawerButton);
    TimerDriver::runUntilIdle(1);
    c.windowAndDrawer().toggleDrawer(c.controls().menuDrawer);
    // The first sound still plays: it is stopped and played again.
    QCOMPARE(f.output().events.mid(f.output().events.size() - 2), (QStringList{"stop " + sonar, "play " + sonar}));
    QCOMPARE(c.controls().drawer->state(), Drawer::Opening);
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
            return c.controls().viewI->isHidden() ? 0 : 1;
        }
    };
    c.settings().checkAtStartup = false;
    c.settings().drawerOpen = true;
    switch (stage) {
    case 0:
        c.startUpStages().windowFadedIn();
        break;
    case 1:
        c.customiseMode().customizeIII();
        break;
    case 2:
        c.closingAnimation().closeDrawer();
        break;
    default:
        c.customiseMode().hideButton();
        break;
    }
    QCOMPARE(c.controls().drawer->state(), startOpen ? Drawer::Closing : Drawer::Opening);
    Frame::ticks(drawerTick, Drawer::slideSteps - 1);
    QCOMPARE(reached(), 0);
    Frame::ticks(drawerTick, 1);
    QCOMPARE(reached(), continues ? 1 : 0);
    if (!continues) {
        c.controls().drawer->toggle();
        Frame::ticks(drawerTick, Drawer::slideSteps);
        QCOMPARE(reached(), 1);
    }
    if (stage >= 2)
        return;   // the fade and the customise mode go on by themselves
    // Spent: the next moves continue nothing.
    c.controls().drawer->toggle();
    TimerDriver::advance(1);
    c.controls().drawer->toggle();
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
    const QSize size = c.controls().drawer->contentSize();
    QCOMPARE(size, c.visualKeyboards().drawerSize());
    c.controls().drawer->beginEdgeDrag();
    c.controls().drawer->dragEdgeBy(40);
    QVERIFY(c.housekeeping().drawerTouched());
    QCOMPARE(c.controls().drawer->contentSize(), size);
    QCOMPARE(c.controls().drawer->height(), size.height());
    c.controls().drawer->dragEdgeBy(-size.height());
    c.controls().drawer->endEdgeDrag();
    QVERIFY(!c.housekeeping().drawerTouched());
    if (customise) {
        QCOMPARE(c.controls().drawer->state(), Drawer::Open);
        QVERIFY(c.settings().drawerOpen);
        QVERIFY(f.played().isEmpty());
        return;
    }
    QCOMPARE(c.controls().drawer->state(), Drawer::Closing);
    QVERIFY(!c.settings().drawerOpen);
    QVERIFY(!c.controls().menuDrawer->isChecked());
    QVERIFY(c.controls().drawerButton->isChecked());
    QCOMPARE(f.played(), QStringList{c.sounds().popUp(SoundSlot::Smile)->currentText()});
    TimerDriver::runUntilIdle(1);
    QCOMPARE(c.controls().drawer->state(), Drawer::Closed);
    QVERIFY(c.controls().drawerButton->isEnabled() && c.controls().menuDrawer->isEnabled());
    // Without a drag since the last housekeeping tick the drawer just closes.
    c.controls().drawer->open();
    TimerDriver::runUntilIdle(1);
    f.output().events.clear();
    c.controls().drawer->close();
    QCOMPARE(c.controls().drawer->state(), Drawer::Closing);
    QVERIFY(f.played().isEmpty());
}

void TestMainWindow::drawerPreferences()
{
    Frame f;
    Controller &c = *f.c;
    const auto start = c.controls().drawer->state();
    c.controls().drawerClose->button(1)->click();
    QVERIFY(c.settings().drawerClose);
    c.controls().drawerClose->button(0)->click();
    QVERIFY(!c.settings().drawerClose);
    c.controls().drawerDown->button(0)->click();
    QVERIFY(!c.settings().drawerDown);
    c.controls().drawerDown->button(1)->click();
    QVERIFY(c.settings().drawerDown);
    QCOMPARE(c.controls().drawer->state(), start);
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
    a->setTitle(KeyGuidance::bullet());
    programState().largeKeyTitles()[0] = true;
    s->setAlternateTitle("s");
    s->setTitle(KeyGuidance::bullet());
    programState().largeKeyTitles()[1] = false;
    programState().capsLockOverlay()->show();
    c.controls().prefsPanel->show();

    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!c.controls().wall->isVisible());
    QVERIFY(!c.controls().prefsPanel->isVisible());
    QCOMPARE(a->title(), QString("a"));
    QCOMPARE(a->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE(s->title(), QString("s"));
    QCOMPARE(s->titleSize(), KeyboardGeometry::smallTitleSize);
    QVERIFY(programState().capsLockOverlay()->isHidden());

    // Hidden, the wall is left to the hiding.
    TopLevelWindows::orderBelow(c.controls().wall, c.controls().window);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    c.windowAndDrawer().applicationWillHide();
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(c.controls().wall->isVisible());
}

void TestMainWindow::comingBackToTheApplication()
{
    Frame f;
    Controller &c = *f.c;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!c.controls().wall->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(c.controls().wall->isVisible());
    QVERIFY(c.controls().window->isVisible());
    QVERIFY(!c.windowAndDrawer().hideRequested());
    // Without the wall, nothing brings it back.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    programState().setWallShown(false);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!c.controls().wall->isVisible());
}

void TestMainWindow::minimisingHidesTheApplication()
{
    Frame f;
    Controller &c = *f.c;
    c.controls().window->showMinimized();
    QVERIFY(c.windowAndDrawer().hideRequested());
    QVERIFY(!c.controls().wall->isVisible());
    c.controls().window->showNormal();
    QVERIFY(c.controls().wall->isVisible());
    QVERIFY(c.controls().window->isVisible());
    // Coming back active ends the hiding.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(c.controls().wall->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!c.windowAndDrawer().hideRequested());
}

void TestMainWindow::secondStartReopens()
{
    Frame f;
    Controller &c = *f.c;
    c.controls().window->hide();
    c.handOver({});
    QVERIFY(c.controls().window->isVisible());
    QVERIFY(!c.windowAndDrawer().applicationShouldHandleReopen(Application::instance(), true));
}

// ---- quitting -------------------------------------------------------------------

void TestMainWindow::quitCommandsAskToTerminate_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("Quit") << "menuQuit";
    QTest::newRow("Close") << "menuClose";
}

// Both menu items are the one quit command.
void TestMainWindow::quitCommandsAskToTerminate()
{
    QFETCH(QString, item);
    Frame f;
    Controller &c = *f.c;
    QAction *command = c.controls().window->findChild<QAction *>(item);
    QVERIFY(command);
    QVERIFY(ControlWiring::handlerOf(command) == &ClosingAnimation::quit);
    c.controls().windowMenu->setEnabled(true);
    programState().setQuitFromOutside(true);
    programState().setBusy(true);   // the answer quits at once
    command->trigger();
    QVERIFY(!programState().quitFromOutside());
    QVERIFY(programState().terminateRequested());
}

void TestMainWindow::closingAnimationRunsItsStagesInOrder()
{
    Frame f;
    Controller &c = *f.c;
    QPointer<Timer> housekeepingTimer = c.housekeeping().timer();
    c.closingAnimation().start();

    // The interface is emptied.
    QVERIFY(programState().busy());
    QVERIFY(c.controls().speedField->isHidden() && c.controls().speedBox->isHidden() && c.controls().timing1->isHidden() && c.controls().timing2->isHidden());
    QVERIFY(!c.controls().theProgressIndicator->isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{c.controls().levelMenu, c.controls().editButton, c.controls().drawerButton, c.controls().priorityMenu,
                                                       c.controls().metronomeInput})
        QVERIFY(!w->isEnabled());
    for (QAction *a : {c.controls().menuDrawer, c.controls().menuFile, c.controls().menuLevel, c.controls().modeMenu})
        QVERIFY(!a->isEnabled());
    QVERIFY(c.controls().pointerBot->isHidden() && c.controls().pointerTopSolid->isHidden());
    QVERIFY(!housekeepingTimer || !housekeepingTimer->isValid());
    // Only the finger numbers are left on the keyboard.
    QStringList titles;
    for (int k = 0; k < 70; ++k)
        if (!programState().visualKeys()[k]->title().isEmpty())
            titles << QString("%1:%2").arg(k).arg(programState().visualKeys()[k]->title());
    QCOMPARE(titles, (QStringList{"0:5", "1:4", "2:3", "3:2", "37:4", "38:2", "40:3", "41:5", "68:1", "69:1"}));
    QCOMPARE(programState().visualKeys()[3]->titleSize(), KeyboardGeometry::smallTitleSize);

    // 1. The line slides up 2 pixels a tick, 29 ticks.
    const int rest = c.controls().viewScroll->y();
    for (int k = 1; k <= 28; ++k) {
        Frame::ticks(slideTick, 1);
        QCOMPARE(c.controls().viewScroll->y(), rest - 2 * k);
        QCOMPARE(c.controls().drawer->state(), Drawer::Open);
    }
    Frame::ticks(slideTick, 1);
    QCOMPARE(c.controls().viewScroll->y(), rest - 58);
    QVERIFY(c.controls().viewScroll->text().isEmpty() && c.controls().viewScrollPlus->text().isEmpty());
    QVERIFY(c.engine().line().string.text.isEmpty());

    // 2. The drawer closes; its did-close starts the window fade.
    QCOMPARE(c.controls().drawer->state(), Drawer::Closing);
    QVERIFY(!animating(c));
    Frame::ticks(drawerTick, Drawer::slideSteps);
    QCOMPARE(c.controls().drawer->state(), Drawer::Closed);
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
    c.windowAndDrawer().toggleWall();
    QVERIFY(!programState().wallShown());
    c.closingAnimation().start();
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
    c.closingAnimation().start();
    Frame::ticks(slideTick, 29);
    QCOMPARE(c.controls().drawer->state(), Drawer::Closed);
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
    c.controls().drawerButton->hide();
    c.controls().menuDrawer->setEnabled(false);
    QStringList titles;
    for (int k = 0; k < 70; ++k)
        titles << programState().visualKeys()[k]->title();
    const QRect line = c.controls().viewScroll->geometry();

    c.closingAnimation().start();
    // No slide: the drawer closes at once, keyboard and line stay as they are.
    QCOMPARE(c.controls().drawer->state(), Drawer::Closing);
    QCOMPARE(c.controls().viewScroll->geometry(), line);
    for (int k = 0; k < 70; ++k)
        QCOMPARE(programState().visualKeys()[k]->title(), titles[k]);
    Frame::ticks(drawerTick, Drawer::slideSteps);
    QCOMPARE(c.controls().drawer->state(), Drawer::Closed);
    // Customise mode ends and the drawer button comes back.
    QVERIFY(!programState().customiseMode());
    QVERIFY(!c.controls().drawerButton->isHidden());
    QVERIFY(c.controls().menuDrawer->isEnabled());
    Frame::ticks(fadeTick, 30);
    QCOMPARE(f.windowAlpha(), 0.0);
    QVERIFY(!programState().terminateRequested());
    Frame::ticks(fadeTick, 30);
    QVERIFY(programState().terminateRequested());
    QCOMPARE(c.controls().viewScroll->geometry(), line);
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
        c.engine().placeCursor(c.engine().keystrokeCount(), 0);
    c.keyboardLayout().setRightToLeft(rightToLeft);
    c.controls().viewScrollPlus->move(0, 0);
    const int rest = 0;
    c.closingAnimation().start();
    QCOMPARE(c.controls().pointerBot->isHidden(), !rightToLeft);
    Frame::ticks(slideTick, 1);
    StyledTextField *moving = plusMoves ? c.controls().viewScrollPlus : c.controls().viewScroll;
    StyledTextField *still = plusMoves ? c.controls().viewScroll : c.controls().viewScrollPlus;
    QCOMPARE(moving->y(), rest - 2);
    QCOMPARE(still->y(), rest);
    // A finished line's first field is emptied from the first tick on.
    QCOMPARE(c.controls().viewScroll->text().isEmpty(), plusMoves);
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
    c.controls().viewI->show();
    c.controls().view->hide();
    c.controls().displayString->setText("Select keys");
    c.controls().displayString->show();
    c.engine().editKeyStatistics().sumKey[0][3] = 7;
    QPointer<Timer> housekeepingTimer = c.housekeeping().timer();
    c.closingAnimation().start();
    QVERIFY(housekeepingTimer && housekeepingTimer->isValid());   // the interruption has seen to it
    Frame::ticks(slideTick, 29);
    Frame::ticks(drawerTick, Drawer::slideSteps);
    Frame::ticks(fadeTick, 29);
    QCOMPARE(c.engine().keyStatistics().sumKey[0][3], 7);
    Frame::ticks(fadeTick, 1);
    // The rebuild started: restart: clears what depends on the layout.
    QCOMPARE(c.engine().keyStatistics().sumKey[0][3], 0);
    QVERIFY(!programState().terminateRequested());
    QVERIFY(!c.controls().view->isHidden());
    QVERIFY(c.controls().viewI->isHidden());
    QVERIFY(c.controls().displayString->isHidden());
    QVERIFY(c.controls().displayString->text().isEmpty());
    QVERIFY(!c.controls().viewString->isHidden());
    QCOMPARE(c.settings().memoRTF, importedText().importedFileName());
    QVERIFY(c.controls().viewScroll->text().isEmpty() && c.controls().viewScrollPlus->text().isEmpty());
    // The wall is left alone.
    QCOMPARE(f.wallAlphaNow(), f.wallAlpha);
    QVERIFY(c.controls().wall->isVisible());
}

void TestMainWindow::busyPhaseOnlyClosesThePanels()
{
    Frame f;
    Controller &c = *f.c;
    programState().setBusy(true);
    c.controls().theAboutWindow->show();
    c.controls().prefsPanel->show();
    c.controls().windowColorWell->activate();
    QVERIFY(c.controls().theColorPanel->isVisible());
    c.closingAnimation().start();
    QVERIFY(!c.controls().theAboutWindow->isVisible());
    QVERIFY(!c.controls().prefsPanel->isVisible());
    QVERIFY(!c.controls().theColorPanel->isVisible());
    QVERIFY(!c.controls().windowColorWell->isActive());
    // Nothing else: no slide, the controls as they were.
    QVERIFY(!animating(c));
    QVERIFY(c.controls().levelMenu->isEnabled());
    QVERIFY(!c.controls().speedField->isHidden());
    QVERIFY(c.housekeeping().timer()->isValid());
}

void TestMainWindow::sourceTextClosesFirst()
{
    Frame f;
    Controller &c = *f.c;
    c.lifecycle().rememberNormalWindowFrame(c.controls().window->geometry());
    c.controls().window->setFixedSize(c.controls().window->width(), c.controls().window->height() + 200);
    QTRY_COMPARE(c.controls().window->height(), c.lifecycle().normalWindowFrame().height() + 200);
    c.controls().showSourceButton->show();
    c.controls().showSourceTitle->show();
    c.controls().findTextView->show();
    c.controls().menuSource->setEnabled(true);
    c.controls().menuSource->setChecked(true);
    c.closingAnimation().start();
    QVERIFY(c.controls().showSourceButton->isHidden() && c.controls().showSourceTitle->isHidden() && c.controls().findTextView->isHidden());
    QVERIFY(!c.controls().menuSource->isEnabled() && !c.controls().menuSource->isChecked());
    QTRY_COMPARE(c.controls().window->height(), c.lifecycle().normalWindowFrame().height());
    QCOMPARE(c.controls().window->width(), c.lifecycle().normalWindowFrame().width());
    // The slide starts only now.
    QVERIFY(animating(c));
}

void TestMainWindow::changeModeClicksTheEditButton()
{
    Frame f;
    Controller &c = *f.c;
    QSignalSpy clicks(c.controls().editButton, &QPushButton::clicked);
    c.customiseMode().changeMode(c.controls().modeMenuI);
    QCOMPARE(clicks.count(), 1);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"

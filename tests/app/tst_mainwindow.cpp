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
#include "app/Sounds.h"
#include "app/lessons/LevelBook.h"
#include "app/ControlWiring.h"
#include "app/quit/ClosingAnimation.h"
#include "app/startup/StartUpStages.h"
#include "app/window/WindowAndDrawer.h"
#include "app/PreferencesPanel.h"
#include "tests/support/UnderTest.h"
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

#include "tests/support/TestMain.h"

namespace tst_mainwindow {

namespace {

constexpr double slideTick = 0.5 / 116.0;   // the line's slide-out
constexpr double fadeTick = 1.0f / 30.0f;   // the window and wall fades (sec / n, in single precision)
constexpr double drawerTick = Drawer::slideInterval;

// The tick a slide shows after `k` of its ticks: they come faster than the
// screen's frames, so they are stepped a whole frame's worth at a time, and
// the last one (`count`) at its own time.
int tickShown(int k, int count, double interval)
{
    const int perStep = TickAnimation::ticksPerStep(interval);
    return k >= count ? count : k - k % perStep;
}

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
        makeUnderTest(c, ui);
        Application::instance()->setDelegate(c.get());
        KeyboardLayouts::Options options;
        options.askXServer = false;
        options.defaultKeyboardFile = home.filePath("no-keyboard-file");
        c->keyboardLayout().setService(std::make_shared<KeyboardLayouts>(options));
        c->keyboardLayout().setHardwareType([] { return KeyboardType::ansi; });
        c->setUpInterface();
        c->settingsKeeper().loadSettings();
        c->settingsToArrange().keyboardType = KeyboardType::ansi;
        c->visualKeyboards().buildKeyboards();
        // Whatever the build started (the start-up fade) is not under test.
        c->lifecycle().stopAnimation();
        c->housekeeping().stop();
        c->typingLine().stopBlinkTimer();
        c->levelBook().stopCopyBlink();

        // Typing a line.
        programState().endQuietBusySpell();
        programState().firstBuildEnds();
        programState().lineStarts();
        c->lifecycle().restartDone();
        widgets().window->show();
        TopLevelWindows::setAlphaValue(widgets().window, 1);
        wallAlpha = widgets().screenColorWell->color().alphaF();
        TopLevelWindows::setAlphaValue(widgets().wall, wallAlpha);
        TopLevelWindows::orderBelow(widgets().wall, widgets().window);
        for (QWidget *w : std::initializer_list<QWidget *>{widgets().levelMenu, widgets().editButton, widgets().drawerButton, widgets().priorityMenu,
                                                           widgets().metronomeInput})
            w->setEnabled(true);
        for (QAction *a : {widgets().menuDrawer, widgets().menuFile, widgets().menuLevel, widgets().modeMenu})
            a->setEnabled(true);
        c->settingsToArrange().drawerOpen = drawerOpen;
        if (drawerOpen) {
            widgets().drawer->open();
            TimerDriver::runUntilIdle();
        }
        widgets().viewScroll->setStyledText([] { StyledText t; t.append("asdf jklö", {}); return t; }());
        widgets().viewScroll->move(0, 0);
        widgets().viewScrollPlus->setStyledText([] { StyledText t; t.append("next", {}); return t; }());
        TypingLines::showLineAt(c->engine(), 20, 5, "asdf");
        for (QLabel *pointer : {widgets().pointerBot, widgets().pointerTop, widgets().pointerBotSolid, widgets().pointerTopSolid})
            pointer->show();
        widgets().speedField->show();
        c->housekeeping().takeTimer(Timer::scheduled(0.5, [](Timer *) {}, true));
        output().events.clear();
    }
    ~Frame()
    {
        c->lifecycle().stopAnimation();
        c->housekeeping().stop();
        Application::instance()->setDelegate(nullptr);
        dropUnderTest(c, ui);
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
    double windowAlpha() const { return TopLevelWindows::alphaValue(widgets().window); }
    double wallAlphaNow() const { return TopLevelWindows::alphaValue(widgets().wall); }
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
    const QRect frame = widgets().window->geometry();
    auto toggle = [&] {
        if (byZoom)
            widgets().window->showMaximized();
        else
            c.windowAndDrawer().toggleWall();
    };
    toggle();
    QVERIFY(!programState().wallShown());
    QVERIFY(!widgets().wall->isVisible());
    QVERIFY(!widgets().menuBackground->isChecked());
    QCOMPARE(f.played(), QStringList{c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()});
    toggle();
    QVERIFY(programState().wallShown());
    QVERIFY(widgets().wall->isVisible());
    QVERIFY(widgets().menuBackground->isChecked());
    QCOMPARE(f.played(), (QStringList{c.views().preferences->soundPopUp(SoundSlot::Off)->currentText(), c.views().preferences->soundPopUp(SoundSlot::On)->currentText()}));
    // The window's frame never changes.
    QVERIFY(!(widgets().window->windowState() & Qt::WindowMaximized));
    QCOMPARE(widgets().window->geometry().size(), frame.size());
    QVERIFY(widgets().window->isVisible());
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
        widgets().prefsPanel->show();
        widgets().screenColorWell->activate();
        QVERIFY(widgets().theColorPanel()->isVisible());
    }
    QTest::mouseClick(widgets().wall, Qt::LeftButton, {}, QPoint(400, 300));
    QVERIFY(!widgets().wall->isVisible());
    QVERIFY(!programState().wallShown());
    QVERIFY(!widgets().menuBackground->isChecked());
    QCOMPARE(f.played(), QStringList{c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()});
    QVERIFY(!widgets().screenColorWell->isActive());
    QVERIFY(!widgets().theColorPanel() || !widgets().theColorPanel()->isVisible());
    widgets().prefsPanel->hide();
}

void TestMainWindow::closeButtonAsksToTerminateWithoutAnimation()
{
    Frame f;
    Controller &c = *f.c;
    QSignalSpy animationRequests(&c, &Controller::closingAnimationRequested);
    QVERIFY(!widgets().window->close());
    QVERIFY(widgets().window->isVisible());
    QVERIFY(programState().terminateRequested());
    QVERIFY(programState().quitFromOutside());   // left alone: the answer quits at once
    QCOMPARE(animationRequests.count(), 0);
    QVERIFY(!animating(c));
}

void TestMainWindow::windowKeepsItsSize()
{
    Frame f;
    Controller &c = *f.c;
    QCOMPARE(widgets().window->minimumSize(), widgets().window->maximumSize());
}

void TestMainWindow::aboutWindowStaysInFront()
{
    Frame f;
    Controller &c = *f.c;
    widgets().theAboutWindow->show();
    emit qApp->focusWindowChanged(widgets().window->windowHandle());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(widgets().theAboutWindow));
    // Once the About window is key it stays so.
    c.windowAndDrawer().windowDidBecomeKey(widgets().theAboutWindow);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(widgets().theAboutWindow));
    widgets().theAboutWindow->hide();
    c.windowAndDrawer().windowDidBecomeKey(widgets().window);
    QVERIFY(!widgets().theAboutWindow->isVisible());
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
        {"drawerClose", &PreferencesPanel::changeOnOff},
        {"drawerDown", &PreferencesPanel::changeOnOff},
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
    const bool visualKeyboard = !widgets().view->isHidden();
    if (busy)
        programState().beginQuietBusySpell();
    else
        programState().endQuietBusySpell();
    if (customise)
        programState().enterCustomiseMode();
    else
        programState().leaveCustomiseMode();
    widgets().drawerButton->click();   // sends toggleDrawer:
    QCOMPARE(f.played(), QStringList{c.views().preferences->soundPopUp(SoundSlot::Smile)->currentText()});
    QVERIFY(!widgets().drawerButton->isEnabled() && !widgets().editButton->isEnabled() && !widgets().menuDrawer->isEnabled());
    QCOMPARE(c.settings().drawerOpen, !startOpen);
    QCOMPARE(widgets().drawerButton->isChecked(), startOpen);
    QCOMPARE(widgets().menuDrawer->isChecked(), !startOpen);
    QCOMPARE(widgets().drawer->state(), startOpen ? Drawer::Closing : Drawer::Opening);

    Frame::ticks(drawerTick, Drawer::slideSteps - 1);
    QVERIFY(!widgets().drawerButton->isEnabled() && !widgets().editButton->isEnabled() && !widgets().menuDrawer->isEnabled());
    Frame::ticks(drawerTick, 1);
    QCOMPARE(widgets().drawer->state(), startOpen ? Drawer::Closed : Drawer::Open);
    QCOMPARE(widgets().editButton->isEnabled(), !busy);
    QCOMPARE(widgets().drawerButton->isEnabled(), !busy && !customise);
    QCOMPARE(widgets().menuDrawer->isEnabled(), !busy && !customise);
    QCOMPARE(widgets().menuDrawer->isChecked(), !startOpen);
    // A user's toggle continues no chain: no line, no fade, no keyboard swap.
    QCOMPARE(requests.count(), 0);
    QVERIFY(!animating(c));
    QCOMPARE(!widgets().view->isHidden(), visualKeyboard);
    QVERIFY(widgets().viewI->isHidden());
    QCOMPARE(programState().busy(), busy);
}

void TestMainWindow::drawerSoundStartsAfresh()
{
    Frame f;
    Controller &c = *f.c;
    const QString sonar = c.views().preferences->soundPopUp(SoundSlot::Smile)->currentText();
    c.windowAndDrawer().toggleDrawer();
    TimerDriver::runUntilIdle(1);
    c.windowAndDrawer().toggleDrawer();
    // The first sound still plays: it is stopped and played again.
    QCOMPARE(f.output().events.mid(f.output().events.size() - 2), (QStringList{"stop " + sonar, "play " + sonar}));
    QCOMPARE(widgets().drawer->state(), Drawer::Opening);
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
            return widgets().viewI->isHidden() ? 0 : 1;
        }
    };
    c.settingsToArrange().checkAtStartup = false;
    c.settingsToArrange().drawerOpen = true;
    switch (stage) {
    case 0:
        c.startUpStages().windowFadedIn();
        break;
    case 1:
        c.customiseMode().showVisualKeyboard();
        break;
    case 2:
        c.closingAnimation().closeDrawer();
        break;
    default:
        c.customiseMode().hideButton();
        break;
    }
    QCOMPARE(widgets().drawer->state(), startOpen ? Drawer::Closing : Drawer::Opening);
    Frame::ticks(drawerTick, Drawer::slideSteps - 1);
    QCOMPARE(reached(), 0);
    Frame::ticks(drawerTick, 1);
    QCOMPARE(reached(), continues ? 1 : 0);
    if (!continues) {
        widgets().drawer->toggle();
        Frame::ticks(drawerTick, Drawer::slideSteps);
        QCOMPARE(reached(), 1);
    }
    if (stage >= 2)
        return;   // the fade and the customise mode go on by themselves
    // Spent: the next moves continue nothing.
    widgets().drawer->toggle();
    TimerDriver::advance(1);
    widgets().drawer->toggle();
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
    if (customise)
        programState().enterCustomiseMode();
    else
        programState().leaveCustomiseMode();
    const QSize size = widgets().drawer->contentSize();
    QCOMPARE(size, c.visualKeyboards().drawerSize());
    widgets().drawer->beginEdgeDrag();
    widgets().drawer->dragEdgeBy(40);
    QVERIFY(c.housekeeping().drawerTouched());
    QCOMPARE(widgets().drawer->contentSize(), size);
    QCOMPARE(widgets().drawer->height(), size.height());
    widgets().drawer->dragEdgeBy(-size.height());
    widgets().drawer->endEdgeDrag();
    QVERIFY(!c.housekeeping().drawerTouched());
    if (customise) {
        QCOMPARE(widgets().drawer->state(), Drawer::Open);
        QVERIFY(c.settings().drawerOpen);
        QVERIFY(f.played().isEmpty());
        return;
    }
    QCOMPARE(widgets().drawer->state(), Drawer::Closing);
    QVERIFY(!c.settings().drawerOpen);
    QVERIFY(!widgets().menuDrawer->isChecked());
    QVERIFY(widgets().drawerButton->isChecked());
    QCOMPARE(f.played(), QStringList{c.views().preferences->soundPopUp(SoundSlot::Smile)->currentText()});
    TimerDriver::runUntilIdle(1);
    QCOMPARE(widgets().drawer->state(), Drawer::Closed);
    QVERIFY(widgets().drawerButton->isEnabled() && widgets().menuDrawer->isEnabled());
    // Without a drag since the last housekeeping tick the drawer just closes.
    widgets().drawer->open();
    TimerDriver::runUntilIdle(1);
    f.output().events.clear();
    widgets().drawer->close();
    QCOMPARE(widgets().drawer->state(), Drawer::Closing);
    QVERIFY(f.played().isEmpty());
}

void TestMainWindow::drawerPreferences()
{
    Frame f;
    Controller &c = *f.c;
    const auto start = widgets().drawer->state();
    widgets().drawerClose->button(1)->click();
    QVERIFY(c.settings().drawerClose);
    widgets().drawerClose->button(0)->click();
    QVERIFY(!c.settings().drawerClose);
    widgets().drawerDown->button(0)->click();
    QVERIFY(!c.settings().drawerDown);
    widgets().drawerDown->button(1)->click();
    QVERIFY(c.settings().drawerDown);
    QCOMPARE(widgets().drawer->state(), start);
    QCOMPARE(TimerDriver::pendingCount(), 1);   // the housekeeping timer only: nothing moves
}

// ---- the application ------------------------------------------------------------

void TestMainWindow::leavingTheApplication()
{
    Frame f;
    Controller &c = *f.c;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    // Two keys held: one with a large label, one with a small one.
    KeyButton *a = drawerView().visualKeys()[0], *s = drawerView().visualKeys()[1];
    a->setAlternateTitle("a");
    a->setTitle(KeyGuidance::bullet());
    programState().largeKeyTitles()[0] = true;
    s->setAlternateTitle("s");
    s->setTitle(KeyGuidance::bullet());
    programState().largeKeyTitles()[1] = false;
    drawerView().capsLockOverlay()->show();
    widgets().prefsPanel->show();

    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!widgets().wall->isVisible());
    QVERIFY(!widgets().prefsPanel->isVisible());
    QCOMPARE(a->title(), QString("a"));
    QCOMPARE(a->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE(s->title(), QString("s"));
    QCOMPARE(s->titleSize(), KeyboardGeometry::smallTitleSize);
    QVERIFY(drawerView().capsLockOverlay()->isHidden());

    // Hidden, the wall is left to the hiding.
    TopLevelWindows::orderBelow(widgets().wall, widgets().window);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    c.windowAndDrawer().applicationWillHide();
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(widgets().wall->isVisible());
}

void TestMainWindow::comingBackToTheApplication()
{
    Frame f;
    Controller &c = *f.c;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!widgets().wall->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(widgets().wall->isVisible());
    QVERIFY(widgets().window->isVisible());
    QVERIFY(!c.windowAndDrawer().hideRequested());
    // Without the wall, nothing brings it back.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    programState().wallTakenDown();
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!widgets().wall->isVisible());
}

void TestMainWindow::minimisingHidesTheApplication()
{
    Frame f;
    Controller &c = *f.c;
    widgets().window->showMinimized();
    QVERIFY(c.windowAndDrawer().hideRequested());
    QVERIFY(!widgets().wall->isVisible());
    widgets().window->showNormal();
    QVERIFY(widgets().wall->isVisible());
    QVERIFY(widgets().window->isVisible());
    // Coming back active ends the hiding.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(widgets().wall->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!c.windowAndDrawer().hideRequested());
}

void TestMainWindow::secondStartReopens()
{
    Frame f;
    Controller &c = *f.c;
    widgets().window->hide();
    c.handOver({});
    QVERIFY(widgets().window->isVisible());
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
    QAction *command = widgets().window->findChild<QAction *>(item);
    QVERIFY(command);
    QVERIFY(ControlWiring::handlerOf(command) == &ClosingAnimation::quit);
    widgets().windowMenu->setEnabled(true);
    programState().quitAskedFromOutside();
    programState().beginQuietBusySpell();   // the answer quits at once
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
    QVERIFY(widgets().speedField->isHidden() && widgets().speedBox->isHidden() && widgets().timing1->isHidden() && widgets().timing2->isHidden());
    QVERIFY(!widgets().theProgressIndicator->isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{widgets().levelMenu, widgets().editButton, widgets().drawerButton, widgets().priorityMenu,
                                                       widgets().metronomeInput})
        QVERIFY(!w->isEnabled());
    for (QAction *a : {widgets().menuDrawer, widgets().menuFile, widgets().menuLevel, widgets().modeMenu})
        QVERIFY(!a->isEnabled());
    QVERIFY(widgets().pointerBot->isHidden() && widgets().pointerTopSolid->isHidden());
    QVERIFY(!housekeepingTimer || !housekeepingTimer->isValid());
    // Only the finger numbers are left on the keyboard.
    QStringList titles;
    for (int k = 0; k < 70; ++k)
        if (!drawerView().visualKeys()[k]->title().isEmpty())
            titles << QString("%1:%2").arg(k).arg(drawerView().visualKeys()[k]->title());
    QCOMPARE(titles, (QStringList{"0:5", "1:4", "2:3", "3:2", "37:4", "38:2", "40:3", "41:5", "68:1", "69:1"}));
    QCOMPARE(drawerView().visualKeys()[3]->titleSize(), KeyboardGeometry::smallTitleSize);

    // 1. The line slides up 2 pixels a tick, 29 ticks (shown a frame at a time).
    QVERIFY(TickAnimation::ticksPerStep(slideTick) > 1);
    const int rest = widgets().viewScroll->y();
    for (int k = 1; k <= 28; ++k) {
        Frame::ticks(slideTick, 1);
        QCOMPARE(widgets().viewScroll->y(), rest - 2 * tickShown(k, 29, slideTick));
        QCOMPARE(widgets().drawer->state(), Drawer::Open);
    }
    Frame::ticks(slideTick, 1);
    QCOMPARE(widgets().viewScroll->y(), rest - 58);
    QVERIFY(widgets().viewScroll->text().isEmpty() && widgets().viewScrollPlus->text().isEmpty());
    QVERIFY(c.engine().line().string.text.isEmpty());

    // 2. The drawer closes; its did-close starts the window fade.
    QCOMPARE(widgets().drawer->state(), Drawer::Closing);
    QVERIFY(!animating(c));
    Frame::ticks(drawerTick, Drawer::slideSteps);
    QCOMPARE(widgets().drawer->state(), Drawer::Closed);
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
    QCOMPARE(widgets().drawer->state(), Drawer::Closed);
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
    programState().enterCustomiseMode();
    widgets().drawerButton->hide();
    widgets().menuDrawer->setEnabled(false);
    QStringList titles;
    for (int k = 0; k < 70; ++k)
        titles << drawerView().visualKeys()[k]->title();
    const QRect line = widgets().viewScroll->geometry();

    c.closingAnimation().start();
    // No slide: the drawer closes at once, keyboard and line stay as they are.
    QCOMPARE(widgets().drawer->state(), Drawer::Closing);
    QCOMPARE(widgets().viewScroll->geometry(), line);
    for (int k = 0; k < 70; ++k)
        QCOMPARE(drawerView().visualKeys()[k]->title(), titles[k]);
    Frame::ticks(drawerTick, Drawer::slideSteps);
    QCOMPARE(widgets().drawer->state(), Drawer::Closed);
    // Customise mode ends and the drawer button comes back.
    QVERIFY(!programState().customiseMode());
    QVERIFY(!widgets().drawerButton->isHidden());
    QVERIFY(widgets().menuDrawer->isEnabled());
    Frame::ticks(fadeTick, 30);
    QCOMPARE(f.windowAlpha(), 0.0);
    QVERIFY(!programState().terminateRequested());
    Frame::ticks(fadeTick, 30);
    QVERIFY(programState().terminateRequested());
    QCOMPARE(widgets().viewScroll->geometry(), line);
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
    widgets().viewScrollPlus->move(0, 0);
    const int rest = 0;
    c.closingAnimation().start();
    QCOMPARE(widgets().pointerBot->isHidden(), !rightToLeft);
    const int firstStep = TickAnimation::ticksPerStep(slideTick);   // the first frame's ticks
    Frame::ticks(slideTick, firstStep);
    StyledTextField *moving = plusMoves ? widgets().viewScrollPlus : widgets().viewScroll;
    StyledTextField *still = plusMoves ? widgets().viewScroll : widgets().viewScrollPlus;
    QCOMPARE(moving->y(), rest - 2 * firstStep);
    QCOMPARE(still->y(), rest);
    // A finished line's first field is emptied from the first step on.
    QCOMPARE(widgets().viewScroll->text().isEmpty(), plusMoves);
    Frame::ticks(slideTick, 29 - firstStep);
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
    widgets().viewI->show();
    widgets().view->hide();
    widgets().displayString->setText("Select keys");
    widgets().displayString->show();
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
    QVERIFY(!widgets().view->isHidden());
    QVERIFY(widgets().viewI->isHidden());
    QVERIFY(widgets().displayString->isHidden());
    QVERIFY(widgets().displayString->text().isEmpty());
    QVERIFY(!widgets().viewString->isHidden());
    QCOMPARE(c.settings().memoRTF, importedText().importedFileName());
    QVERIFY(widgets().viewScroll->text().isEmpty() && widgets().viewScrollPlus->text().isEmpty());
    // The wall is left alone.
    QCOMPARE(f.wallAlphaNow(), f.wallAlpha);
    QVERIFY(widgets().wall->isVisible());
}

void TestMainWindow::busyPhaseOnlyClosesThePanels()
{
    Frame f;
    Controller &c = *f.c;
    programState().beginQuietBusySpell();
    widgets().theAboutWindow->show();
    widgets().prefsPanel->show();
    widgets().windowColorWell->activate();
    QVERIFY(widgets().theColorPanel()->isVisible());
    c.closingAnimation().start();
    QVERIFY(!widgets().theAboutWindow->isVisible());
    QVERIFY(!widgets().prefsPanel->isVisible());
    QVERIFY(!widgets().theColorPanel()->isVisible());
    QVERIFY(!widgets().windowColorWell->isActive());
    // Nothing else: no slide, the controls as they were.
    QVERIFY(!animating(c));
    QVERIFY(widgets().levelMenu->isEnabled());
    QVERIFY(!widgets().speedField->isHidden());
    QVERIFY(c.housekeeping().timer()->isValid());
}

void TestMainWindow::sourceTextClosesFirst()
{
    Frame f;
    Controller &c = *f.c;
    c.lifecycle().rememberNormalWindowFrame(widgets().window->geometry());
    widgets().window->setFixedSize(widgets().window->width(), widgets().window->height() + 200);
    QTRY_COMPARE(widgets().window->height(), c.lifecycle().normalWindowFrame().height() + 200);
    widgets().showSourceButton->show();
    widgets().showSourceTitle->show();
    widgets().findTextView->show();
    widgets().menuSource->setEnabled(true);
    widgets().menuSource->setChecked(true);
    c.closingAnimation().start();
    QVERIFY(widgets().showSourceButton->isHidden() && widgets().showSourceTitle->isHidden() && widgets().findTextView->isHidden());
    QVERIFY(!widgets().menuSource->isEnabled() && !widgets().menuSource->isChecked());
    QTRY_COMPARE(widgets().window->height(), c.lifecycle().normalWindowFrame().height());
    QCOMPARE(widgets().window->width(), c.lifecycle().normalWindowFrame().width());
    // The slide starts only now.
    QVERIFY(animating(c));
}

void TestMainWindow::changeModeClicksTheEditButton()
{
    Frame f;
    Controller &c = *f.c;
    QSignalSpy clicks(widgets().editButton, &QPushButton::clicked);
    c.customiseMode().changeMode();
    QCOMPARE(clicks.count(), 1);
}

int runTests(int argc, char **argv)
{
    Application app(argc, argv);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_mainwindow

#include "tst_mainwindow.moc"

// Pictures of Klavolo's windows for a person to look at, saved as PNG files in
// the folder KLAVOLO_SCREENSHOT_DIR names.  Not a test: scripts/screenshots
// runs each function below in a process of its own on an X server of its own
// (`scripts/screenshots DIR [FUNCTION...]`).  A picture that cannot be made
// fails the run.

#include "tests/support/ControllerFixture.h"
#include "app/typing/LineStart.h"
#include "app/Application.h"
#include "app/lessons/LevelBook.h"
#include "app/Toolbar.h"
#include "app/quit/ClosingAnimation.h"
#include "app/window/WindowAndDrawer.h"
#include "app/Documents.h"

#include "app/MainWindow.h"
#include "exercises/LevelModel.h"
#include "keyboard/KeyboardGeometry.h"
#include "text/Random.h"
#include "views/ToolbarCustomisationDialog.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/TopLevelWindows.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>

namespace {

constexpr double lineTick = 0.5 / 60;      // the line's slide-in
constexpr double slideTick = 0.5 / 116.0;  // the line's slide-out at the closing animation

void ticks(double interval, int count)
{
    for (int k = 0; k < count; ++k)
        TimerDriver::advance(interval);
}

// Runs the line's slide-in until typing starts; false when it does not.
bool untilTyping(int limit = 100)
{
    for (int t = 0; t < limit; ++t) {
        TimerDriver::advance(lineTick * 1.0001);
        if (!programState().busy())
            return true;
    }
    return false;
}

}

class Screenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowsAndPanels();
    void screenWithDrawerAndWall();
    void keyboards();
    void levelLine();
    void documents();
    void toolbar();

private:
    QString save(QWidget *widget, const QString &name) const;
    QDir dir;
};

void Screenshots::initTestCase()
{
    const QString folder = qEnvironmentVariable("KLAVOLO_SCREENSHOT_DIR");
    QVERIFY2(!folder.isEmpty(), "KLAVOLO_SCREENSHOT_DIR names no folder (scripts/screenshots DIR sets it)");
    QVERIFY(QDir().mkpath(folder));
    dir = QDir(folder);
}

void Screenshots::init()
{
    Random::seed(20240611);
    TimerDriver::setManual(true);
    Alerts::setResponder([](const AlertContent &) { return Alerts::firstButton; });
}

void Screenshots::cleanup()
{
    Alerts::setResponder({});
    TimerDriver::setManual(false);
}

QString Screenshots::save(QWidget *widget, const QString &name) const
{
    const QString file = dir.filePath(name + QStringLiteral(".png"));
    return widget->grab().save(file) ? file : QString();
}

// The main window as set up, the preferences' tabs, the keyboard-type
// chooser, the About window and the agreement panel.
void Screenshots::windowsAndPanels()
{
    TestFixture f;
    Controller &c = *f.c;
    c.setUpInterface();
    widgets().window->setWindowOpacity(1);
    widgets().window->show();
    QVERIFY(!save(widgets().window, "main").isEmpty());
    widgets().prefsPanel->show();
    for (int k = 0; k < widgets().theTabView->count(); ++k) {
        widgets().theTabView->setCurrentIndex(k);
        QVERIFY(!save(widgets().prefsPanel, QStringLiteral("prefs-%1").arg(k)).isEmpty());
    }
    widgets().panel->show();
    QVERIFY(!save(widgets().panel, "chooser").isEmpty());
    widgets().theAboutWindow->show();
    QVERIFY(!save(widgets().theAboutWindow, "about").isEmpty());
    widgets().licensePanel->show();
    QVERIFY(!save(widgets().licensePanel, "license").isEmpty());
}

// The whole screen (a real display): the program as started, typing a line
// with its drawer open, half open and closed, without the wall, and the line
// sliding out at the closing animation.
void Screenshots::screenWithDrawerAndWall()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (scripts/screenshots starts one)");
    ControllerFixture f("us", KeyboardType::ansi);
    Controller &c = *f.c;
    // A wall colour that the black screen of a bare X server does not hide.
    widgets().screenColorWell->setColor(QColor::fromRgbF(0.15f, 0.3f, 0.55f, 0.7f));
    widgets().wall->setColor(widgets().screenColorWell->color());
    TopLevelWindows::setAlphaValue(widgets().wall, 0.7);
    widgets().wall->show();
    widgets().window->show();
    TopLevelWindows::setAlphaValue(widgets().window, 1);
    TopLevelWindows::orderBelow(widgets().wall, widgets().window);
    c.settingsToArrange().drawerOpen = true;
    widgets().drawer->open();
    TimerDriver::runUntilIdle();
    c.settingsToArrange().level = 16;
    c.levelBook().setTrainingSet(LevelModel::trainingSetFromLevel(c.settings().currentLevels[16]));
    c.lineStart().startNextLine();
    QVERIFY(untilTyping());

    auto shoot = [&](const char *name) {
        QTest::qWait(400);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(dir.filePath(QLatin1String(name) + ".png")));
    };
    shoot("drawer-open");
    c.windowAndDrawer().toggleDrawer();
    ticks(Drawer::slideInterval, Drawer::slideSteps / 2);
    shoot("drawer-half");
    ticks(Drawer::slideInterval, Drawer::slideSteps / 2);
    shoot("drawer-closed");
    c.windowAndDrawer().toggleWall();
    c.windowAndDrawer().toggleDrawer();
    ticks(Drawer::slideInterval, Drawer::slideSteps);
    shoot("wall-hidden");
    c.windowAndDrawer().toggleWall();
    c.closingAnimation().start();
    ticks(slideTick, 14);
    shoot("closing-line-sliding");
    c.lifecycle().stopAnimation();
}

// Both keyboards of each geometry: the visual keyboard and the customisation one.
void Screenshots::keyboards()
{
    for (uint32_t type : {KeyboardType::ansi, KeyboardType::iso, KeyboardType::jis}) {
        ControllerFixture f("us", type, {{"KeyboardType", type}});
        const QString name = KeyboardGeometry::typeName(type).trimmed().toLower();
        widgets().drawer->show();
        QVERIFY(!save(widgets().drawer, "keyboard-" + name).isEmpty());
        widgets().view->hide();
        widgets().viewI->show();
        QVERIFY(!save(widgets().drawer, "customisation-" + name).isEmpty());
    }
}

// The main window with a level line below, sliding in and ready, and the
// keyboard with the first key's hint.
void Screenshots::levelLine()
{
    ControllerFixture f;
    Controller &c = *f.c;
    widgets().window->setWindowOpacity(1);
    widgets().window->show();
    widgets().drawer->show();
    c.settingsToArrange().level = 16;
    c.levelBook().setTrainingSet(LevelModel::trainingSetFromLevel(c.settings().currentLevels[16]));
    c.lineStart().startNextLine();
    QVERIFY(!save(widgets().window, "line-below").isEmpty());
    ticks(lineTick * 1.0001, 15);
    QVERIFY(!save(widgets().window, "line-sliding").isEmpty());
    QVERIFY(untilTyping());
    QVERIFY(!save(widgets().window, "line-ready").isEmpty());
    QVERIFY(!save(widgets().drawer, "line-keyboard").isEmpty());
}

// The agreement panel, and the help panel with each document in both appearances.
void Screenshots::documents()
{
    {
        TestFixture f({{"VersionNumber", "0.1 (1)"}});   // a new version: the agreement panel
        f.start();
        QVERIFY(widgets().licensePanel->isVisible());
        QVERIFY(!save(widgets().licensePanel, "license-panel").isEmpty());
        widgets().licensePanel->hide();
    }
    TestFixture f;
    f.start();
    // Each document, named in the pictures by the number the help items once carried.
    const std::pair<Documents::Help, int> documents[] = {
        {Documents::Help::Agreement, 0}, {Documents::Help::Acknowledgements, 1}, {Documents::Help::HowTo, 14}};
    for (const auto &[help, tag] : documents)
        for (bool dark : {false, true}) {
            f.c->lifecycle().useDarkAppearance(dark);
            f.c->documents().showHelp(help);
            if (dark) {
                QPalette p = widgets().showView->palette();
                p.setColor(QPalette::Base, QColor(40, 40, 40));
                widgets().showView->setPalette(p);
            }
            QVERIFY(!save(widgets().showRTFPanel,
                          QStringLiteral("help-%1%2").arg(tag).arg(dark ? "-dark" : "")).isEmpty());
            widgets().showView->setPalette(QPalette());
        }
    widgets().showRTFPanel->hide();
}

// The toolbar with its default items, and its customisation dialog.
void Screenshots::toolbar()
{
    TestFixture f;
    Controller &c = *f.c;
    f.awake();
    c.applicationDidFinishLaunching();
    programState().endQuietBusySpell();
    c.toolbar().validateVisibleItems();
    QToolBar *bar = c.toolbar().bar();
    QVERIFY(bar);
    bar->resize(640, 48);
    QVERIFY(!save(bar, "toolbar").isEmpty());
    QMenu *menu = bar->findChild<QMenu *>(QStringLiteral("toolbarContextMenu"));
    QVERIFY(menu && !menu->actions().isEmpty());
    menu->actions().first()->trigger();
    ToolbarCustomisationDialog *dialog = c.toolbar().customisationDialog();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(!save(dialog, "toolbar-customisation").isEmpty());
    dialog->hide();
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    Screenshots pictures;
    return QTest::qExec(&pictures, argc, argv);
}

#include "Screenshots.moc"

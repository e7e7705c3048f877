#include <QtTest>

#include "app/Controller.h"
#include "app/Sounds.h"
#include "app/lessons/LevelBook.h"
#include "exercises/TrainingLevels.h"
#include "app/lessons/Lessons.h"
#include "app/quit/QuitSequence.h"
#include "app/keyboards/VisualKeyboards.h"
#include "tests/support/UnderTest.h"
#include "app/Interface.h"
#include "app/Application.h"
#include "app/ApplicationDelegate.h"
#include "app/MainWindow.h"
#include "views/Wall.h"
#include "settings/SettingsFormats.h"
#include "statistics/StatisticsHistory.h"
#include "widgets/KeyButton.h"
#include "widgets/Controls.h"
#include "platform/KeyboardLayouts.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "platform/CrashMark.h"
#include "tests/support/ReadOnlyFolder.h"
#include "platform/HistoryFile.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "text/Rtf.h"
#include "app/typing/LineStart.h"
#include "app/texts/ImportedText.h"

#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_quitsequence {

namespace {

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The program as it runs: a controller with its interface and keyboards, the
// stored settings loaded, idle (no busy phase), its main window shown.
struct Running {
    QTemporaryDir &home;
    std::unique_ptr<Controller> c;
    std::unique_ptr<Interface> ui;
    QWidget *mainWindow() const { return ui->windows().value(0); }

    explicit Running(QTemporaryDir &folder, bool withKeyboards = true) : home(folder)
    {
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
        qputenv("XKB_DEFAULT_LAYOUT", "us");
        qputenv("XKB_DEFAULT_MODEL", "pc105");
        SettingsStore::resetStandard();
        makeUnderTest(c, ui);
        KeyboardLayouts::Options options;
        options.askXServer = false;
        options.defaultKeyboardFile = home.filePath("no-keyboard-file");
        c->keyboardLayout().setService(std::make_shared<KeyboardLayouts>(options));
        c->keyboardLayout().setHardwareType([] { return KeyboardType::ansi; });
        c->setUpInterface();
        c->settingsKeeper().loadSettings();
        if (withKeyboards) {
            // This version's agreement counts as accepted: the keyboards are built at once.
            c->settingsStore()->setString("VersionNumber", c->lifecycle().versionNumber());
            c->lifecycle().acceptAgreement();
            c->keyboardTypeChooser().detectKeyboardType();
            c->lifecycle().stopAnimation();   // no start-up fade
        }
        widgets().window->show();
        programState().endQuietBusySpell();
        Application::instance()->setDelegate(c.get());
    }
    ~Running()
    {
        Application::instance()->setDelegate(nullptr);
        dropUnderTest(c, ui);
        SettingsStore::resetStandard();
    }
    QString settingsFile() const { return home.filePath("config/Klavolo/Klavolo.json"); }
    QJsonObject file() const { return readJson(settingsFile()); }
};

void storeSettings(QTemporaryDir &home, const QVariantMap &stored)
{
    SettingsStore s(home.filePath("config/Klavolo/Klavolo.json"));
    for (auto it = stored.begin(); it != stored.end(); ++it)
        s.setObject(it.key(), it.value());
    s.sync();
}

// A tag of the pop-up other than `unlike`: its last item's, else its first's.
int otherTag(const QComboBox *popUp, int unlike)
{
    const int last = PopUp::tagOfItem(popUp, popUp->count() - 1);
    return last != unlike ? last : PopUp::tagOfItem(popUp, 0);
}

// Every setting changed from its factory value, as a user would leave it; the
// values the file must then hold.
QVariantMap changeEverySetting(Controller &c)
{
    widgets().screenColorWell->setColor(QColor(51, 102, 153, 128));
    c.settingsToArrange().stepperIncrement = 3;
    widgets().popStepperIncrement->setCurrentIndex(2);
    c.settingsToArrange().createReport = false;
    c.settingsToArrange().drawerOpen = false;
    c.settingsToArrange().font = FontValue{Fonts::monospace, 33};
    c.settingsToArrange().keyboardType = KeyboardType::iso;
    c.settingsChanges().set(Setting::layoutNumber, 5);
    c.sounds().setOn(false);
    c.housekeeping().controlDidChange(90);
    c.settingsToArrange().mixedStringFont = false;
    c.settingsToArrange().scrolling = false;
    programState().wallTakenDown();
    c.views().preferences->soundPopUp(SoundSlot::Begin)->setCurrentIndex(1);
    c.views().preferences->soundPopUp(SoundSlot::End)->setCurrentIndex(3);
    c.views().preferences->soundPopUp(SoundSlot::Off)->setCurrentIndex(4);
    c.views().preferences->soundPopUp(SoundSlot::On)->setCurrentIndex(5);
    c.views().preferences->soundPopUp(SoundSlot::Right)->setCurrentIndex(6);
    c.views().preferences->soundPopUp(SoundSlot::Wrong)->setCurrentIndex(8);
    c.views().preferences->soundPopUp(SoundSlot::Metronome)->setCurrentIndex(10);
    c.views().preferences->soundPopUp(SoundSlot::Smile)->setCurrentIndex(12);
    c.settingsToArrange().stringTerminator = 1;
    c.settingsToArrange().repeatText = true;
    programState().chooseTypingPriority(2);
    widgets().windowColorWell->setColor(QColor(10, 20, 30));
    c.settingsToArrange().windowIsTextured = false;
    c.settingsToArrange().soundFiles = QStringList(8, "noname");
    c.settingsToArrange().soundFiles[2] = "/home/u/sounds/bell.wav";
    c.settingsToArrange().checkAtStartup = false;
    c.settingsToArrange().initialDate = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone(2 * 3600));
    c.settingsToArrange().level = 12;
    c.settingsToArrange().currentLevels[5] = Level{49, 0, 1, 2, 71};
    c.settingsToArrange().rule1 = otherTag(widgets().rule_1, 5);
    c.settingsToArrange().rule2 = otherTag(widgets().rule_2, 1);
    c.settingsToArrange().rule3 = otherTag(widgets().rule_3, 3);
    c.settingsToArrange().rule4 = PopUp::tagOfItem(widgets().rule_4, widgets().rule_4->count() - 1);
    c.settingsToArrange().rule5 = otherTag(widgets().rule_5, 0);
    c.settingsToArrange().runLogName = "/home/u/Logs/My Log.pdf";
    c.settingsToArrange().drawerClose = true;
    c.settingsToArrange().drawerDown = false;
    c.settingsToArrange().scrollingHorizontally = false;
    importedText().setUpState([&](TextSource::State &st) { st.fileName = "/home/u/texts/lesson.rtf"; });
    importedText().setUpState([&](TextSource::State &st) { st.memoPos = 345; });
    c.settingsToArrange().resetToolbar = false;
    c.settingsToArrange().resmart = false;
    c.settingsToArrange().fitFont = false;
    c.settingsToArrange().factor = 1;
    c.settingsToArrange().countDown = 3;
    widgets().terminatorColorWell->setColor(QColor(0, 255, 255));

    return {
        {"BackgroundColor", Colors::toVariant(QColor(51, 102, 153, 128))},
        {"StepperIncrement", 3},
        {"CreateReport", false},
        {"DrawerOpen", false},
        {"FontForText", FontValue{Fonts::monospace, 33}.toVariant()},
        {"KeyboardType", qint64(0x49534F20)},
        {"LayoutNumber", 5},
        {"LocalSoundOn", false},
        {"MetronomeFrequence", 90},
        {"TheMixedStringFont", false},
        {"Scrolling", false},
        {"ShowBackground", false},
        {"SoundBegin", 1},
        {"SoundEnd", 3},
        {"SoundOff", 4},
        {"SoundOn", 5},
        {"SoundRight", 6},
        {"SoundWrong", 8},
        {"StringTerminator", 1},
        {"repeatText", true},
        {"TypingPriority", 2},
        {"VersionNumber", c.lifecycle().versionNumber()},
        {"WindowColor", Colors::toVariant(QColor(10, 20, 30))},
        {"WindowIsTextured", false},
        {"SoundMetronome", 10},
        {"SoundSmile", 12},
        {"SoundFiles", QVariantList{"noname", "noname", "/home/u/sounds/bell.wav", "noname", "noname", "noname",
                                    "noname", "noname"}},
        {"SUCheckAtStartup", false},
        {"TheInitialDate", "2024-05-06 07:08:09 +0200"},
        {"TheLevel", 12},
        {"CurrentLevels", Settings::levelsAsSetting(c.settings().currentLevels)},
        {"MistakeMax", c.settings().rule2},
        {"IncMin", c.settings().rule1},
        {"RunLogName", "/home/u/Logs/My Log.pdf"},
        {"DrawerClose", true},
        {"DrawerDown", false},
        {"ScrollingHorizontally", false},
        {"MemoRTF", "/home/u/texts/lesson.rtf"},
        {"MemoPos", 345},
        {"ResetToolbar", false},
        {"Resmart", false},
        {"Rule_3", c.settings().rule3},
        {"FitFont", 0},
        {"Factor", 1},
        {"Rule_4", c.settings().rule4},
        {"Rule_5", c.settings().rule5},
        {"CountDown", 3},
        {"theCyanColor", Colors::toVariant(QColor(0, 255, 255))},
    };
}

// Compares the file with the expected values key by key.
void expectKeys(const QJsonObject &file, const QVariantMap &expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QVERIFY2(file.contains(it.key()), qPrintable(it.key()));
        const QJsonValue want = QJsonValue::fromVariant(it.value());
        QVERIFY2(file.value(it.key()) == want,
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(it.key(), QJsonDocument(QJsonArray{file.value(it.key())}).toJson(QJsonDocument::Compact),
                                     QJsonDocument(QJsonArray{want}).toJson(QJsonDocument::Compact))));
    }
}

// Stands in for the closing animation: starts (busy) when the controller asks
// for it and, once the run loop goes on, sends its marked last request.
struct ClosingAnimationStandIn {
    QObject observer;
    int started = 0;
    std::function<void()> atEnd;
    explicit ClosingAnimationStandIn(Controller &c)
    {
        atEnd = [&c] { c.quitSequence().terminateAfterAnimation(); };
        QObject::connect(&c, &Controller::closingAnimationRequested, &observer, [this] {
            ++started;
            programState().beginQuietBusySpell();
            QTimer::singleShot(0, &observer, [this] { atEnd(); });
        });
    }
};

// A delegate that writes down what the application tells it and keeps the
// program running.
struct DelegateStandIn : ApplicationDelegate {
    QStringList heard;
    void applicationWillBecomeActive() override {}
    void applicationWillResignActive() override {}
    void windowDidBecomeKey(QWidget *) override {}
    void applicationTerminateRequested(bool fromOutside) override
    {
        heard << (fromOutside ? "requested from outside" : "requested");
    }
    bool applicationShouldTerminate() override
    {
        heard << (Application::instance()->answeringOutsideRequest() ? "asked, outside" : "asked");
        return false;
    }
    bool applicationOpenFile(const QString &) override { return false; }
    void applicationDidFinishLaunching() override {}
};

enum class Path { QuitCommand, CloseWindow, Sigterm };

// Sends the request of a quit path the way the program does.
void quitBy(Path path, Controller &c)
{
    switch (path) {
    case Path::QuitCommand:   // the Quit command: clears quitFromOutside, then asks
        programState().quitAskedFromInside();
        Application::instance()->terminate();
        break;
    case Path::CloseWindow:
        widgets().window->close();
        break;
    case Path::Sigterm:
        ::raise(SIGTERM);
        break;
    }
}

}

} // namespace tst_quitsequence
Q_DECLARE_METATYPE(tst_quitsequence::Path)
namespace tst_quitsequence {

class TestQuitSequence : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everySettingIsSavedOnEveryPath_data();
    void everySettingIsSavedOnEveryPath();
    void aLoadGivesBackWhatWasSaved();
    void theQuitCommandSavesOnceAndLeavesAfterTheAnimation();
    void requestsAfterTheWorkSaveNothingMore();
    void aQuitWhileBusySavesAndQuitsAtOnce();
    void theQuitCommandEndsAfterTheClosingAnimation();
    void aPendingAgreementOnlyForgetsTheVersion();
    void theFactoryRestoreWritesFactoryValuesAndKeepsTheHistory_data();
    void theFactoryRestoreWritesFactoryValuesAndKeepsTheHistory();
    void levelOffComesFromTheCustomisationKeyboard();
    void levelOffAsTheQuitSavesIt_data();
    void levelOffAsTheQuitSavesIt();
    void levelOffInMemoryIsWhatTheQuitSaves_data();
    void levelOffInMemoryIsWhatTheQuitSaves();
    void aQuitDuringTheSoundPanelKeepsTheConfirmedSound();
    void theAnswerWaitsForTheEndSound_data();
    void theAnswerWaitsForTheEndSound();
    void theProgramSavesOnSigterm();
    void aQuitThatCannotSaveIsNoCrash_data();
    void aQuitThatCannotSaveIsNoCrash();
    void theDelegateIsToldOfARequestBeforeAnyoneElse_data();
    void theDelegateIsToldOfARequestBeforeAnyoneElse();

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QSignalSpy> answers;
};

void TestQuitSequence::initTestCase()
{
    Application::instance()->listenForOutsideQuits();
}

void TestQuitSequence::init()
{
    home = std::make_unique<QTemporaryDir>();
    answers = std::make_unique<QSignalSpy>(Application::instance(), &Application::terminateAnswered);
}

void TestQuitSequence::everySettingIsSavedOnEveryPath_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<QList<bool>>("replies");
    QTest::newRow("Quit command") << Path::QuitCommand << QList<bool>{false, true};
    QTest::newRow("closing the window") << Path::CloseWindow << QList<bool>{true};
    QTest::newRow("SIGTERM") << Path::Sigterm << QList<bool>{true};
}

void TestQuitSequence::everySettingIsSavedOnEveryPath()
{
    QFETCH(Path, path);
    QFETCH(QList<bool>, replies);
    Running r(*home);
    ClosingAnimationStandIn animation(*r.c);
    QVERIFY(QFile::exists(CrashMark::runningPath(r.settingsFile())));
    const QVariantMap expected = changeEverySetting(*r.c);

    quitBy(path, *r.c);
    QTRY_COMPARE(answers->size(), replies.size());
    for (int k = 0; k < replies.size(); ++k)
        QCOMPARE(answers->at(k).at(0).toBool(), replies[k]);
    QCOMPARE(animation.started, path == Path::QuitCommand ? 1 : 0);

    const QJsonObject file = r.file();
    expectKeys(file, expected);
    QCOMPARE(file.value("ForcedQuit").toBool(true), false);
    QVERIFY(!QFile::exists(CrashMark::runningPath(r.settingsFile())));
    QVERIFY(!QFile::exists(CrashMark::unsavedPath(r.settingsFile())));
    QVERIFY(!file.contains("AlertSuppress"));
    QCOMPARE(file.size(), 49);   // the 48 keys of the save and "ForcedQuit"
}

void TestQuitSequence::aLoadGivesBackWhatWasSaved()
{
    QJsonObject saved;
    QVariantMap expected;
    {
        Running r(*home);
        expected = changeEverySetting(*r.c);
        quitBy(Path::CloseWindow, *r.c);
        QTRY_COMPARE(answers->size(), 1);
        saved = r.file();
    }
    // The next start: no recovery, every field as it was left.
    Running next(*home, false);
    Controller &c = *next.c;
    QVERIFY(!c.lifecycle().lastRunWasForcedToQuit());
    QVERIFY(c.settingsRepairs().isEmpty());
    QCOMPARE(c.settings().level, 12);
    QCOMPARE(programState().typingPriority(), 2);
    QCOMPARE(c.settings().keyboardType, KeyboardType::iso);
    QCOMPARE(c.settings().font, (FontValue{Fonts::monospace, 33}));
    QCOMPARE(widgets().screenColorWell->color().rgba(), QColor(51, 102, 153, 128).rgba());
    QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::End)->currentIndex(), 3);
    QCOMPARE(widgets().metronomeStepper->value(), 90);
    QCOMPARE(c.settings().currentLevels[5], (Level{49, 0, 1, 2, 71}));
    QCOMPARE(c.settings().memoRTF, QString("/home/u/texts/lesson.rtf"));
    QCOMPARE(c.settings().initialDate, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone(2 * 3600)));
    QVERIFY(!c.settings().fitFont && !c.settings().createReport && !c.sounds().on() && !programState().wallShown());

    // Saving what was loaded writes the same file again: the save mirrors the load.
    c.settingsKeeper().saveSettings();
    c.settingsStore()->sync();
    QJsonObject again = next.file();
    for (const char *notLoaded : {"LayoutNumber", "ForcedQuit"}) {
        saved.remove(notLoaded);
        again.remove(notLoaded);
    }
    for (auto it = saved.begin(); it != saved.end(); ++it)
        QVERIFY2(again.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(again.size(), saved.size());
}

void TestQuitSequence::theQuitCommandSavesOnceAndLeavesAfterTheAnimation()
{
    Running r(*home);
    ClosingAnimationStandIn animation(*r.c);
    bool levelOnDiskAtTheEnd = false;
    animation.atEnd = [&] {
        // While the animation ran, the settings and the orderly-quit mark were on disk already.
        levelOnDiskAtTheEnd = r.file().value("TheLevel").toInt() == 12 && !r.file().value("ForcedQuit").toBool(true);
        r.c->quitSequence().terminateAfterAnimation();
    };
    changeEverySetting(*r.c);
    quitBy(Path::QuitCommand, *r.c);
    QCOMPARE(answers->size(), 1);
    QCOMPARE(answers->at(0).at(0).toBool(), false);   // cancelled: the animation runs
    QCOMPARE(animation.started, 1);
    QVERIFY(programState().terminateRequested());
    QTRY_COMPARE(answers->size(), 2);
    QCOMPARE(answers->at(1).at(0).toBool(), true);
    QVERIFY(levelOnDiskAtTheEnd);
    QVERIFY(!r.c->lifecycle().answeringAnimationEnd());
}

void TestQuitSequence::requestsAfterTheWorkSaveNothingMore()
{
    // The closing animation's own request, and a signal or a close during the
    // animation: quit at once, nothing written again.
    for (Path late : {Path::Sigterm, Path::CloseWindow}) {
        QTemporaryDir folder;
        Running r(folder);
        ClosingAnimationStandIn animation(*r.c);
        animation.atEnd = [] {};   // the animation is still running
        changeEverySetting(*r.c);
        answers->clear();
        quitBy(Path::QuitCommand, *r.c);
        QCOMPARE(answers->size(), 1);
        QVERIFY(programState().busy());

        // What the animation does to the interface must not reach the file.
        r.c->settingsToArrange().level = 3;
        r.c->settingsToArrange().resetToolbar = true;
        quitBy(late, *r.c);
        QTRY_COMPARE(answers->size(), 2);
        QCOMPARE(answers->at(1).at(0).toBool(), true);
        QCOMPARE(r.file().value("TheLevel").toInt(), 12);
        QCOMPARE(r.file().value("ResetToolbar").toBool(true), false);
        QCOMPARE(r.file().value("ForcedQuit").toBool(true), false);
        QCOMPARE(animation.started, 1);
    }
}

void TestQuitSequence::aQuitWhileBusySavesAndQuitsAtOnce()
{
    Running r(*home);
    ClosingAnimationStandIn animation(*r.c);
    const QVariantMap expected = changeEverySetting(*r.c);
    programState().beginQuietBusySpell();   // a rebuild, a scroll-in or a mode switch is running
    quitBy(Path::QuitCommand, *r.c);
    QCOMPARE(answers->size(), 1);
    QCOMPARE(answers->at(0).at(0).toBool(), true);
    QCOMPARE(animation.started, 0);
    expectKeys(r.file(), expected);
    QCOMPARE(r.file().value("ForcedQuit").toBool(true), false);
}

void TestQuitSequence::theQuitCommandEndsAfterTheClosingAnimation()
{
    // The Quit command saves, runs the closing animation, and its last request ends the program.
    TimerDriver::setManual(true);
    Running r(*home);
    r.c->lifecycle().restartDone();   // the first line was set up: no rebuild is pending
    changeEverySetting(*r.c);
    quitBy(Path::QuitCommand, *r.c);
    QCOMPARE(answers->size(), 1);
    QCOMPARE(answers->at(0).at(0).toBool(), false);
    QCOMPARE(r.file().value("TheLevel").toInt(), 12);
    TimerDriver::runUntilIdle();
    QCOMPARE(answers->size(), 2);
    QCOMPARE(answers->at(1).at(0).toBool(), true);
    TimerDriver::setManual(false);
}

void TestQuitSequence::aPendingAgreementOnlyForgetsTheVersion()
{
    storeSettings(*home, {{"TheLevel", 7}, {"VersionNumber", "0.9 (1)"}});
    Running r(*home);
    widgets(r.mainWindow()).window->hide();
    widgets(r.mainWindow()).licensePanel->show();
    programState().beginQuietBusySpell();
    changeEverySetting(*r.c);
    quitBy(Path::Sigterm, *r.c);
    QTRY_COMPARE(answers->size(), 1);
    QCOMPARE(answers->at(0).at(0).toBool(), true);
    const QJsonObject file = r.file();
    QCOMPARE(file.value("VersionNumber").toString("unset"), QString());
    QCOMPARE(file.value("ForcedQuit").toBool(true), false);
    QCOMPARE(file.value("TheLevel").toInt(), 7);
    QVERIFY(!file.contains("TypingPriority"));
    widgets(r.mainWindow()).licensePanel->hide();
}

namespace {
// Where the user is when the restore is confirmed.
enum class RestoreAt { Level12, LevelOffKeysLit, LevelOffText };
}

void TestQuitSequence::theFactoryRestoreWritesFactoryValuesAndKeepsTheHistory_data()
{
    QTest::addColumn<int>("at");
    QTest::newRow("level 12") << int(RestoreAt::Level12);
    QTest::newRow("level OFF, keys lit") << int(RestoreAt::LevelOffKeysLit);
    QTest::newRow("level OFF, a text's keys lit") << int(RestoreAt::LevelOffText);
}

void TestQuitSequence::theFactoryRestoreWritesFactoryValuesAndKeepsTheHistory()
{
    QFETCH(int, at);
    const QString history = home->filePath("data/Klavolo/statAccu");
    writeFile(history, "months of typing");
    const QString text = home->filePath("fox.rtf");
    writeFile(text, Rtf::write(QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(6)));
    if (RestoreAt(at) == RestoreAt::LevelOffText)
        storeSettings(*home, {{"MemoRTF", text}, {"MemoPos", 0}});
    Running r(*home);
    if (RestoreAt(at) == RestoreAt::LevelOffText) {
        // The remembered text comes back at level OFF and lights its keys.
        r.c->lineStart().startNextLine();
        QVERIFY(r.c->importedText().drop());
        QCOMPARE(r.c->settings().level, 0);
    }
    changeEverySetting(*r.c);
    r.c->settingsToArrange().createReport = true;
    switch (RestoreAt(at)) {
    case RestoreAt::Level12:
        break;
    case RestoreAt::LevelOffKeysLit:
        r.c->settingsToArrange().level = 0;
        r.c->lessons().takeTrainingSet(LevelModel::trainingSetFromLevel({49, 0, 1, 2, 3}));
        QCOMPARE(r.c->settings().currentLevels[0], (Level{49, 0, 1, 2, 3}));
        break;
    case RestoreAt::LevelOffText:
        r.c->settingsToArrange().level = 0;
        QVERIFY(r.c->settings().currentLevels[0].size() > 5);
        break;
    }
    const QDateTime initDate = r.c->settings().initialDate;
    r.c->lifecycle().restoreDefaultsAtQuit();
    Application::instance()->terminate();   // the alert's quit button
    QCOMPARE(answers->size(), 1);
    QCOMPARE(answers->at(0).at(0).toBool(), true);

    const QJsonObject file = r.file();
    const QVariantMap factory = r.c->settingsStore()->registeredDefaults();
    for (const QString &key : Settings::keys()) {
        if (key == "VersionNumber" || key == "TheInitialDate" || key == "ForcedQuit")
            continue;
        QVERIFY2(file.value(key) == QJsonValue::fromVariant(factory.value(key)), qPrintable(key));
    }
    QCOMPARE(file.value("VersionNumber").toString(), r.c->lifecycle().versionNumber());
    QCOMPARE(file.value("TheInitialDate").toString(), SettingsFormats::dateText(initDate));
    QCOMPARE(file.value("LayoutNumber").toInt(-1), 0);
    QCOMPARE(file.value("KeyboardType").toInteger(), qint64(0x414E5349));
    QCOMPARE(file.value("AlertSuppress").toBool(true), false);
    QCOMPARE(file.value("ForcedQuit").toBool(true), false);
    QCOMPARE(file.value("CurrentLevels").toArray().size(), 31);
    QCOMPARE(file.value("RunLogName").toString(), Paths::desktopFolder() + "/Klavolo Run Log.pdf");
    QCOMPARE(file.size(), 50);

    // In memory too, for the run-log steps that follow.
    QCOMPARE(r.c->settings().currentLevels, r.c->levelBook().defaultLevels());
    QCOMPARE(r.c->settings().runLogName, Paths::desktopFolder() + "/Klavolo Run Log.pdf");
    // The history is kept aside, not deleted.
    QVERIFY(!QFile::exists(history));
    QFile backup(history + ".bak");
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), QByteArray("months of typing"));
}

void TestQuitSequence::levelOffComesFromTheCustomisationKeyboard()
{
    Running r(*home);
    Controller &c = *r.c;
    QCOMPARE(widgets().selectionKeys.size(), 121);
    c.settingsToArrange().level = 0;
    for (KeyButton *b : widgets().selectionKeys)
        b->setEnabled(false);
    c.settingsKeeper().saveSettings();
    QCOMPARE(c.settings().currentLevels[0], (Level{49}));

    for (int b : {75, 3, 38, 0})   // Shift+F, F, J, A
        widgets().selectionKeys[b]->setEnabled(true);
    widgets().selectionKeys[60]->setEnabled(true);   // a modifier's button is no key
    widgets().viewI->setEnabled(false);        // the drawer's state does not matter
    c.settingsKeeper().saveSettings();
    QCOMPARE(c.settings().currentLevels[0], (Level{49, 0, 3, 38, 75}));
    c.settingsStore()->sync();
    QCOMPARE(r.file().value("CurrentLevels").toArray().at(0).toArray(), (QJsonArray{49, 0, 3, 38, 75}));

    // Another level: the levels are written as they are.
    c.settingsToArrange().level = 2;
    widgets().selectionKeys[1]->setEnabled(true);
    c.settingsKeeper().saveSettings();
    QCOMPARE(c.settings().currentLevels[0], (Level{49, 0, 3, 38, 75}));
}

namespace {
// What the user does before the quit, in the level OFF cases.
enum class LevelOffSteps { ToggleAtOff, ToggleAtOffThenLevel5, Level5ThenOff, NoKeyboard };
}

void TestQuitSequence::levelOffAsTheQuitSavesIt_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("startLevel");
    QTest::addColumn<QVariantList>("savedLevelOff");
    // Level OFF is stored as {Space, D, S}; the keyboard lights S and D at the start.
    QTest::newRow("a key lit at level OFF") << int(LevelOffSteps::ToggleAtOff) << 0 << QVariantList{49, 1, 2, 3};
    QTest::newRow("a key lit at level OFF, then level 5")
        << int(LevelOffSteps::ToggleAtOffThenLevel5) << 0 << QVariantList{49, 2, 1};
    QTest::newRow("level 5, then level OFF: its keys stay lit") << int(LevelOffSteps::Level5ThenOff) << 5 << QVariantList{};
    QTest::newRow("a quit before the keyboards are built") << int(LevelOffSteps::NoKeyboard) << 0 << QVariantList{49, 2, 1};
}

// The quit saves as level OFF the keys lit on the customisation keyboard when
// the level is OFF at the quit and the keyboard is built, else level OFF as it
// was loaded.
void TestQuitSequence::levelOffAsTheQuitSavesIt()
{
    QFETCH(int, steps);
    QFETCH(int, startLevel);
    QFETCH(QVariantList, savedLevelOff);
    QVariantList levels = Settings::levelsAsSetting(TrainingLevels::factoryLevels());
    levels[0] = QVariantList{49, 2, 1};
    storeSettings(*home, {{"TheLevel", startLevel}, {"CurrentLevels", levels}});
    const auto step = LevelOffSteps(steps);
    Running r(*home, step != LevelOffSteps::NoKeyboard);
    Controller &c = *r.c;
    const auto pickLevel = [&c](int level) {
        widgets().levelMenu->setCurrentIndex(PopUp::indexOfItemWithTag(widgets().levelMenu, level));
        c.lessons().changeLevel(Lessons::Origin::Pick);
    };
    switch (step) {
    case LevelOffSteps::ToggleAtOff:
        c.lessons().switchOnOff(3);   // F
        break;
    case LevelOffSteps::ToggleAtOffThenLevel5:
        c.lessons().switchOnOff(3);
        pickLevel(5);
        break;
    case LevelOffSteps::Level5ThenOff: {
        pickLevel(0);
        // The keys of level 5 (all typable with us): Space first, then the
        // plain keys and the Shift keys in ascending order.
        QList<int> keys = c.settings().currentLevels[5];
        keys.removeAll(49);
        std::sort(keys.begin(), keys.end());
        savedLevelOff = {49};
        for (int k : keys)
            savedLevelOff.append(k);
        break;
    }
    case LevelOffSteps::NoKeyboard:
        QCOMPARE(widgets().selectionKeys.size(), 0);
        break;
    }
    c.settingsKeeper().saveSettings();
    c.settingsStore()->sync();
    QCOMPARE(r.file().value("CurrentLevels").toArray().at(0).toArray(), QJsonArray::fromVariantList(savedLevelOff));
}

namespace {
// What the user does at level OFF before anything is saved.
enum class LitAtOff { Toggle, ToggleThenLevel5, Level5ThenOff, NoKeyboard, CopyDarkens, CopyBlinks, ToggleThenLayoutRebuild };
}

void TestQuitSequence::levelOffInMemoryIsWhatTheQuitSaves_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("startLevel");
    QTest::addColumn<Level>("levelOff");
    // Level OFF is stored as {Space, D, S}; the keyboard lights S and D at the start.
    QTest::newRow("a key lit") << int(LitAtOff::Toggle) << 0 << Level{49, 1, 2, 3};
    QTest::newRow("a key lit, then level 5: level OFF as loaded") << int(LitAtOff::ToggleThenLevel5) << 0 << Level{49, 2, 1};
    QTest::newRow("level 5, then level OFF: its keys lit") << int(LitAtOff::Level5ThenOff) << 5 << Level{};
    QTest::newRow("no keyboard built") << int(LitAtOff::NoKeyboard) << 0 << Level{49, 2, 1};
    // The copy darkens every key half; the blink lights level OFF as loaded.
    QTest::newRow("copy: the keys dark") << int(LitAtOff::CopyDarkens) << 0 << Level{49};
    QTest::newRow("copy, then the blink") << int(LitAtOff::CopyBlinks) << 0 << Level{49, 1, 2};
    // The rebuild lights level OFF as loaded again, not the toggled keys.
    QTest::newRow("a key lit, then the keyboard rebuilt") << int(LitAtOff::ToggleThenLayoutRebuild) << 0 << Level{49, 1, 2};
}

// Before any quit, the settings in memory hold as level OFF what the quit
// saves: the lit keys at level OFF once the keyboard is built, level OFF as
// loaded otherwise; the other levels stay as loaded.
void TestQuitSequence::levelOffInMemoryIsWhatTheQuitSaves()
{
    QFETCH(int, steps);
    QFETCH(int, startLevel);
    QFETCH(Level, levelOff);
    QVariantList levels = Settings::levelsAsSetting(TrainingLevels::factoryLevels());
    levels[0] = QVariantList{49, 2, 1};
    storeSettings(*home, {{"TheLevel", startLevel}, {"CurrentLevels", levels}});
    const auto step = LitAtOff(steps);
    // The blink after a copy waits on the manual clock.
    struct ManualClock {
        explicit ManualClock(bool on) { TimerDriver::setManual(on); }
        ~ManualClock() { TimerDriver::setManual(false); }
    } clock(step == LitAtOff::CopyDarkens || step == LitAtOff::CopyBlinks);
    Running r(*home, step != LitAtOff::NoKeyboard);
    Controller &c = *r.c;
    const auto pickLevel = [&c](int level) {
        widgets().levelMenu->setCurrentIndex(PopUp::indexOfItemWithTag(widgets().levelMenu, level));
        c.lessons().changeLevel(Lessons::Origin::Pick);
    };
    switch (step) {
    case LitAtOff::Toggle:
        c.lessons().switchOnOff(3);   // F
        break;
    case LitAtOff::ToggleThenLevel5:
        c.lessons().switchOnOff(3);
        QCOMPARE(c.settings().currentLevels[0], (Level{49, 1, 2, 3}));
        pickLevel(5);
        break;
    case LitAtOff::Level5ThenOff: {
        pickLevel(0);
        QList<int> keys = c.settings().currentLevels[5];
        keys.removeAll(49);
        std::sort(keys.begin(), keys.end());
        levelOff = {49};
        levelOff.append(keys);
        break;
    }
    case LitAtOff::NoKeyboard:
        QCOMPARE(widgets().selectionKeys.size(), 0);
        break;
    case LitAtOff::CopyDarkens:
    case LitAtOff::CopyBlinks:
        programState().enterCustomiseMode();
        c.lessons().levelCopy();
        QCOMPARE(c.levelBook().copiedLevel(), (Level{49, 2, 1}));
        if (step == LitAtOff::CopyBlinks)
            TimerDriver::advance(0.11);
        break;
    case LitAtOff::ToggleThenLayoutRebuild:
        c.lessons().switchOnOff(3);
        QCOMPARE(c.settings().currentLevels[0], (Level{49, 1, 2, 3}));
        c.visualKeyboards().restart();
        break;
    }
    QCOMPARE(c.settings().currentLevels[0], levelOff);
    Levels others = c.settings().currentLevels.mid(1);
    QCOMPARE(others, TrainingLevels::factoryLevels().mid(1));

    const Levels inMemory = c.settings().currentLevels;
    c.settingsKeeper().saveSettings();
    c.settingsStore()->sync();
    QCOMPARE(r.file().value("CurrentLevels").toArray().at(0).toArray(),
             QJsonArray::fromVariantList(Settings::levelsAsSetting(inMemory).at(0).toList()));
    QCOMPARE(c.settings().currentLevels, inMemory);
    if (programState().customiseMode())
        programState().leaveCustomiseMode();
}

void TestQuitSequence::aQuitDuringTheSoundPanelKeepsTheConfirmedSound()
{
    Running r(*home);
    Controller &c = *r.c;
    c.views().preferences->soundPopUp(SoundSlot::Wrong)->setCurrentIndex(c.views().preferences->soundPopUp(SoundSlot::Wrong)->count() - 1);   // the assign command, its panel open
    c.sounds().setConfirmedChoice(SoundSlot::Wrong, 4);                                        // the slot's confirmed sound
    c.settingsKeeper().saveSettings();
    c.settingsStore()->sync();
    QCOMPARE(r.file().value("SoundWrong").toInt(), 4);
}

void TestQuitSequence::theAnswerWaitsForTheEndSound_data()
{
    QTest::addColumn<bool>("soundsOn");
    QTest::newRow("sounds on") << true;
    QTest::newRow("sounds off") << false;
}

void TestQuitSequence::theAnswerWaitsForTheEndSound()
{
    QFETCH(bool, soundsOn);
    Running r(*home);
    Controller &c = *r.c;
    // The player's clock moves 50 ms at every look, so the wait ends by the
    // number of checks, not by time.
    qint64 clock = 0;
    c.sounds().player().setClock([&clock] { return clock += 50; });
    c.sounds().setOn(true);
    c.sounds().player().play(c.views().preferences->soundPopUp(SoundSlot::End)->currentText());
    QVERIFY(c.sounds().player().isPlaying(c.views().preferences->soundPopUp(SoundSlot::End)->currentText()));
    c.sounds().setOn(soundsOn);
    programState().beginQuietBusySpell();   // the last row of the reply: busy, the program's own Quit
    quitBy(Path::QuitCommand, c);
    QCOMPARE(answers->size(), 1);
    QCOMPARE(answers->at(0).at(0).toBool(), true);
    const qint64 after = clock;
    const qint64 ends = c.sounds().player().durationMs(c.views().preferences->soundPopUp(SoundSlot::End)->currentText()) + SoundPlayer::playingGraceMs;
    if (soundsOn)
        QVERIFY2(after > ends, qPrintable(QString::number(after)));
    else
        QVERIFY2(after < ends, qPrintable(QString::number(after)));
}

void TestQuitSequence::theProgramSavesOnSigterm()
{
    // The real program, started on stored settings and ended by SIGTERM.
    storeSettings(*home, {{"TheLevel", 12}, {"TypingPriority", 2}, {"SoundEnd", 3}});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home->filePath("config"));
    env.insert("XDG_DATA_HOME", home->filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home->filePath("runtime"));
    QDir().mkpath(home->filePath("runtime"));
    QFile::setPermissions(home->filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString settings = home->filePath("config/Klavolo/Klavolo.json");

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(KLAVOLO_BINARY, {});
    QVERIFY(program.waitForStarted());
    // Running: the crash mark is on disk.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(CrashMark::runningPath(settings)), 10000);
    const QDir runtime(home->filePath("runtime"), "*.socket");
    QTRY_VERIFY_WITH_TIMEOUT(!runtime.entryList(QDir::System | QDir::Files).isEmpty(), 10000);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QJsonObject file = readJson(settings);
    QCOMPARE(file.value("ForcedQuit").toBool(true), false);
    QCOMPARE(file.value("TheLevel").toInt(), 12);
    QCOMPARE(file.value("TypingPriority").toInt(), 2);
    QCOMPARE(file.value("SoundEnd").toInt(), 3);
    QCOMPARE(file.size(), 49);
    QVERIFY(!QFile::exists(CrashMark::runningPath(settings)));
    QVERIFY(runtime.entryList(QDir::System | QDir::Files).isEmpty());   // the single-instance socket is gone
}

// The real program, quit by SIGTERM while its settings folder cannot take
// the settings: the folder is on a small disk of its own (a tmpfs) that
// fills up while it runs, or turned read-only (a read-only bind mount).  Its
// save fails and is told, yet the quit was an orderly one.  The next start,
// with the folder as it was, is no crash recovery: it keeps the settings
// saved before and the history, and says that the last quit could not save.
void TestQuitSequence::aQuitThatCannotSaveIsNoCrash_data()
{
    QTest::addColumn<bool>("readOnly");   // else full
    QTest::newRow("a full disk") << false;
    QTest::newRow("a folder turned read-only") << true;
}

void TestQuitSequence::aQuitThatCannotSaveIsNoCrash()
{
    QFETCH(bool, readOnly);
    if (::geteuid() != 0)
        QSKIP(readOnly ? "needs root: the settings folder is mounted read-only"
                       : "needs root: the settings folder is a tmpfs of its own");
    const QString config = home->filePath("config");
    QVERIFY(QDir().mkpath(config));
    if (!readOnly && ::mount("tmpfs", QFile::encodeName(config).constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("no tmpfs can be mounted here");
    const auto unmount = qScopeGuard([&] {
        if (!readOnly)
            ::umount2(QFile::encodeName(config).constData(), MNT_DETACH);
    });

    storeSettings(*home, {{"VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")"},
                          {"TheLevel", 7},
                          {"TypingPriority", 0},
                          {"CreateReport", false}});
    const QString settings = home->filePath("config/Klavolo/Klavolo.json");
    const QString history = home->filePath("data/Klavolo/statAccu");
    StatisticsHistory months;
    for (const char *started : {" 2026-01-01 09:00 ", " 2026-02-01 09:00 ", " 2026-03-01 09:00 "}) {
        StatisticsHistory::Entry e;
        e.sessionStarted = QString::fromLatin1(started);
        e.sessionTerminated = QStringLiteral(" 09:30 ");
        e.typingDuration = 30;
        months.prepend(e);
    }
    writeFile(history, HistoryFile::toXml(months));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home->path());
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_DATA_HOME", home->filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home->filePath("runtime"));
    env.insert("KLAVOLO_SOUND_OUTPUT", "none");
    QDir().mkpath(home->filePath("runtime"));
    QFile::setPermissions(home->filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QDir runtime(home->filePath("runtime"), "*.socket");
    const QDir quitNotes(home->filePath("runtime"), "*.quit");
    // Runs the program until its start-up has marked the run, then
    // `meanwhile`, then SIGTERM, then `after`; `said` is what it said on
    // standard error.
    auto run = [&](const std::function<void()> &meanwhile, const std::function<void()> &after, QString &said) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(KLAVOLO_BINARY, {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!runtime.entryList(QDir::System | QDir::Files).isEmpty(), 10000);
        // (A program that keeps the mark in its settings has it there by now.)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(CrashMark::runningPath(settings)) || readJson(settings).value("ForcedQuit").toBool(),
                                 10000);
        meanwhile();
        program.terminate();
        const bool finished = program.waitForFinished(20000);
        after();
        QVERIFY(finished);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        said = QString::fromLocal8Bit(program.readAllStandardError());
    };

    const QString filler = config + "/filler";
    std::unique_ptr<ReadOnlyFolder> unwritable;
    QString first;
    run(
        [&] {
            if (readOnly) {
                unwritable = std::make_unique<ReadOnlyFolder>(home->filePath("config/Klavolo"));
                QVERIFY(unwritable->holds());
                return;
            }
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (fill.write(block) == block.size()) {
            }
        },
        [&] { unwritable.reset(); }, first);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(first.contains("Klavolo could not save its settings."), qPrintable(first));
    QVERIFY2(first.contains(readOnly ? "Read-only file system" : "No space left on device"), qPrintable(first));
    QCOMPARE(readJson(settings).value("TheLevel").toInt(), 7);
    // A mark that stays where it was is noted, and said, once.
    QCOMPARE(first.split('\n').filter(CrashMark::runningPath(settings)).size(), readOnly ? 1 : 0);
    QCOMPARE(quitNotes.entryList(QDir::Files).size(), readOnly ? 1 : 0);

    if (!readOnly)
        QVERIFY(QFile::remove(filler));
    QString second;
    run([] {}, [] {}, second);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(second.contains("Klavolo could not save its settings when it last quit."), qPrintable(second));
    // Neither the settings nor the history were set back; this quit saves them.
    const QJsonObject file = readJson(settings);
    QCOMPARE(file.value("TheLevel").toInt(), 7);
    QCOMPARE(file.value("TypingPriority").toInt(), 0);
    QVERIFY(!QFile::exists(history + ".bak"));
    StatisticsHistory kept;
    QFile historyFile(history);
    QVERIFY(historyFile.open(QIODevice::ReadOnly));
    QVERIFY(HistoryFile::fromPropertyList(historyFile.readAll(), kept));
    QCOMPARE(kept.sessionCount(), 3);
    QVERIFY(!QFile::exists(CrashMark::runningPath(settings)));
    QVERIFY(!QFile::exists(CrashMark::unsavedPath(settings)));
    QVERIFY(quitNotes.entryList(QDir::Files).isEmpty());
}

// The request is marked with the delegate (from outside or not) before the
// application tells anyone of it, then the delegate answers it.
void TestQuitSequence::theDelegateIsToldOfARequestBeforeAnyoneElse_data()
{
    QTest::addColumn<bool>("fromOutside");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("terminate") << false << QStringList{"requested", "signal", "asked", "answered later"};
    QTest::newRow("from outside") << true
                                  << QStringList{"requested from outside", "signal", "asked, outside", "answered later"};
}

void TestQuitSequence::theDelegateIsToldOfARequestBeforeAnyoneElse()
{
    QFETCH(bool, fromOutside);
    QFETCH(QStringList, heard);
    Application *app = Application::instance();
    DelegateStandIn delegate;
    app->setDelegate(&delegate);
    QObject listener;
    connect(app, &Application::terminateRequested, &listener, [&delegate] { delegate.heard << "signal"; });
    connect(app, &Application::terminateAnswered, &listener,
            [&delegate](bool now) { delegate.heard << (now ? "answered now" : "answered later"); });
    if (fromOutside)
        app->terminateFromOutside();
    else
        app->terminate();
    app->setDelegate(nullptr);
    QCOMPARE(delegate.heard, heard);
    QVERIFY(!app->answeringOutsideRequest());
}

int runTests(int argc, char **argv)
{
    Application app(argc, argv);
    TestQuitSequence test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_quitsequence

#include "tst_quitsequence.moc"

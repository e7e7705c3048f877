#include "engine/TypingEngine.h"
#include "app/typing/LineStart.h"
#include <QtTest>

#include "app/Controller.h"
#include "app/record/SessionRecord.h"
#include "app/lessons/LevelBook.h"
#include "app/PreferencesPanel.h"
#include "app/quit/ClosingAnimation.h"
#include "tests/support/CurrentProgramState.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestMain.h"

namespace tst_controller {

class TestController : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startValues();
    void processWideValues();
    void defaultLevelsAreSeparateCopies();
    void registersTheFiftyFactorySettings();
    void storedValuesDoNotChangeTheFactoryValues();
    void createsTheSupportFolderWithItsParents();
    void answersItsOwnRequests();

private:
    std::unique_ptr<QTemporaryDir> home;
};

void TestController::init()
{
    home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", home->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home->filePath("deep/down/share").toLocal8Bit());
    SettingsStore::resetStandard();
}

void TestController::cleanup() { SettingsStore::resetStandard(); }

void TestController::startValues()
{
    Controller c;
    QVERIFY2(QRegularExpression(R"(^\d+\.\d+ \(\w+\)$)").match(c.lifecycle().versionNumber()).hasMatch(), qPrintable(c.lifecycle().versionNumber()));
    QCOMPARE(c.lifecycle().versionNumber(), QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")"));
    QCOMPARE(KeyGuidance::bullet(), QString(QChar(0x2022)));
    QVERIFY(c.lifecycle().launching() && c.lifecycle().restartPending() && c.engine().colourPhase() && c.settings().checkAtStartup && c.preferencesPanel().refitPending() && c.housekeeping().metronomeSwitch());
    QVERIFY(!c.lifecycle().lastRunWasForcedToQuit() && !c.lifecycle().defaultsRestoredAtQuit());
    QCOMPARE(c.engine().textIndex(), 0u);
    QCOMPARE(c.engine().counters().characterSum, 0);
    QCOMPARE(c.sessionRecord().statAccuFileName(), home->filePath("deep/down/share") + "/Klavolo/statAccu");
    QCOMPARE(c.settings().font, (FontValue{"DejaVu Sans", 50.1}));
    QCOMPARE(c.sessionRecord().contentHeader().text, QString("NN  Speed   Training Content\n"));
    QCOMPARE(c.sessionRecord().contentHeader().runs.size(), 1);
    QCOMPARE(c.sessionRecord().contentHeader().runs[0].length, c.sessionRecord().contentHeader().length());
    QCOMPARE(c.sessionRecord().contentHeader().runs[0].style.font, (FontValue{"DejaVu Sans Mono", 17}));
    QCOMPARE(c.levelBook().increments().size(), 31);
    QVERIFY(std::all_of(c.levelBook().increments().begin(), c.levelBook().increments().end(), [](const Level &l) { return l.isEmpty(); }));
    QVERIFY(c.levelBook().copiedLevel().isEmpty());
    QVERIFY(!c.lifecycle().runningAnimation() && !c.housekeeping().timer());
}

void TestController::processWideValues()
{
    {
        // What an earlier controller did is not carried over.
        Controller earlier;
        ProgramState &s = earlier.programState();
        s.endQuietBusySpell();
        s.firstBuildEnds();
        s.lineStarts();
        s.enterCustomiseMode();
        s.wallTakenDown();
        s.terminateAsked();
    }
    Controller c;
    QVERIFY(c.programState().busy());
    QVERIFY(c.programState().firstBuild());
    QVERIFY(!c.programState().lineBeingTyped());
    QVERIFY(!c.programState().customiseMode());
    QVERIFY(c.programState().wallShown());
    QVERIFY(!c.programState().terminateRequested());
}

void TestController::defaultLevelsAreSeparateCopies()
{
    Controller c;
    QCOMPARE(c.settings().currentLevels, c.levelBook().defaultLevels());
    c.settingsToArrange().currentLevels[5].append(99);
    c.settingsToArrange().currentLevels[0][0] = 3;
    c.settingsToArrange().currentLevels[30].clear();
    QCOMPARE(c.levelBook().defaultLevels()[5].size(), 11);
    QCOMPARE(c.levelBook().defaultLevels()[0], Level{49});
    QCOMPARE(c.levelBook().defaultLevels()[30].size(), 95);
    QCOMPARE(c.levelBook().defaultLevels(), TrainingLevels::factoryLevels());
}

void TestController::registersTheFiftyFactorySettings()
{
    Controller c;
    const QVariantMap factory = c.settingsStore()->registeredDefaults();
    const QStringList keys{
        "BackgroundColor", "StepperIncrement", "CreateReport", "DrawerOpen", "FontForText", "KeyboardType",
        "LayoutNumber", "LocalSoundOn", "MetronomeFrequence", "TheMixedStringFont", "Scrolling", "ShowBackground",
        "SoundBegin", "SoundEnd", "SoundOff", "SoundOn", "SoundRight", "SoundWrong", "StringTerminator",
        "repeatText", "TypingPriority", "VersionNumber", "WindowColor", "WindowIsTextured", "SoundMetronome",
        "SoundSmile", "AlertSuppress", "SoundFiles", "SUCheckAtStartup", "TheInitialDate", "TheLevel",
        "CurrentLevels", "MistakeMax", "IncMin", "RunLogName", "DrawerClose", "DrawerDown",
        "ScrollingHorizontally", "MemoRTF", "MemoPos", "ResetToolbar", "Resmart", "Rule_3", "FitFont", "Factor",
        "Rule_4", "Rule_5", "ForcedQuit", "CountDown", "theCyanColor"};
    QCOMPARE(keys.size(), 50);
    QStringList registered = factory.keys();
    QStringList expected = keys;
    registered.sort();
    expected.sort();
    QCOMPARE(registered, expected);

    SettingsStore &s = *c.settingsStore();
    QCOMPARE(s.integerForKey("KeyboardType"), 0x414E5349);
    QCOMPARE(s.integerForKey("TypingPriority"), 1);
    QCOMPARE(s.integerForKey("TheLevel"), 4);
    QCOMPARE(s.integerForKey("MetronomeFrequence"), 40);
    QCOMPARE(s.integerForKey("SoundBegin"), 13);
    QCOMPARE(s.integerForKey("SoundSmile"), 14);
    QCOMPARE(s.integerForKey("CountDown"), 10);
    QCOMPARE(s.boolForKey("ForcedQuit"), false);
    QCOMPARE(s.boolForKey("DrawerClose"), false);
    QCOMPARE(s.boolForKey("SUCheckAtStartup"), true);
    QCOMPARE(s.stringForKey("VersionNumber"), QString());
    QCOMPARE(s.arrayForKey("SoundFiles"), QVariantList(8, QString("noname")));
    QCOMPARE(s.fontForKey("FontForText"), (FontValue{"DejaVu Sans", 50.1}));
    const QColor back = s.colorForKey("BackgroundColor");
    QCOMPARE(back.rgb() & 0xFFFFFF, 0u);
    QVERIFY(qAbs(back.alphaF() - 0.7) < 1e-4);
    QVERIFY(qAbs(s.colorForKey("WindowColor").redF() - 1.0 / 3) < 1e-4);
    QCOMPARE(s.colorForKey("theCyanColor"), QColor(Qt::white));
    QVERIFY(s.stringForKey("RunLogName").endsWith("/Klavolo Run Log.pdf"));
    QVERIFY(!s.stringForKey("RunLogName").startsWith("~"));
    QCOMPARE(c.settings().runLogName, s.stringForKey("RunLogName"));

    const QVariantList levels = s.arrayForKey("CurrentLevels");
    QCOMPARE(levels.size(), 31);
    QCOMPARE(levels[0].toList(), QVariantList{49});
    QCOMPARE(levels[16].toList().size(), 61);
    QCOMPARE(levels[30].toList().size(), 95);
}

void TestController::storedValuesDoNotChangeTheFactoryValues()
{
    {
        SettingsStore store(SettingsStore::defaultFilePath());
        store.setInteger("TheLevel", 17);
        store.setBool("ForcedQuit", true);
        QVERIFY(store.sync());
    }
    SettingsStore::resetStandard();
    Controller c;
    QCOMPARE(c.settingsStore()->integerForKey("TheLevel"), 17);
    QCOMPARE(c.settingsStore()->registeredValue("TheLevel").toInt(), 4);
    QCOMPARE(c.settingsStore()->boolForKey("ForcedQuit"), true);
    QCOMPARE(c.settingsStore()->registeredValue("ForcedQuit").toBool(), false);
    // Creation reads no setting into a field.
    QCOMPARE(c.settings().level, 4);
}

void TestController::createsTheSupportFolderWithItsParents()
{
    const QString folder = home->filePath("deep/down/share/Klavolo");
    QVERIFY(!QFileInfo::exists(home->filePath("deep")));
    {
        Controller c;
        QVERIFY(QFileInfo(folder).isDir());
    }
    // An existing folder and what it holds stay as they are.
    QFile keep(folder + "/statAccu");
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("history");
    keep.close();
    Controller again;
    QVERIFY(keep.open(QIODevice::ReadOnly));
    QCOMPARE(keep.readAll(), QByteArray("history"));
}

// The controller answers its own requests: the next line and the closing
// animation are asked for by its signals, each followed by its stage; the
// keys, the wall, the keyboard type and the text loader reach it through
// signals and calls of their own.
void TestController::answersItsOwnRequests()
{
    {
        Controller c;
        QVERIFY(QObject::disconnect(&c, &Controller::nextLineRequested, &c.lineStart(), &LineStart::startNextLine));
        QVERIFY(QObject::disconnect(&c, &Controller::closingAnimationRequested, &c.closingAnimation(), &ClosingAnimation::start));
    }
}

KLAVOLO_TEST_MAIN(TestController)
} // namespace tst_controller
#include "tst_controller.moc"

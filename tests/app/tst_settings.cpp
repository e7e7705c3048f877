// The typed settings: their keys, a settings file written by the version
// before them, the choices their checks take, the repairs they report, and
// their changes told with their keys.

#include "tests/support/Widgets.h"
#include <QtTest>

#include "app/Controller.h"
#include "tests/support/CurrentProgramState.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/typing/Housekeeping.h"
#include "app/Interface.h"
#include "app/settings/SettingsChanges.h"
#include "settings/Settings.h"
#include "settings/SettingsFormats.h"
#include "widgets/Controls.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>

#include "tests/support/TestMain.h"

namespace tst_settings {

namespace {

// Settings kept in memory.
struct Memory : SettingsSource, SettingsSink {
    QVariantMap values;
    bool hasStoredValue(const QString &key) const override { return values.contains(key); }
    QVariant storedValue(const QString &key) const override { return values.value(key); }
    void setObject(const QString &key, const QVariant &value) override { values.insert(key, value); }
};

// A settings file that the version before the typed settings wrote at a quit,
// after every setting had been changed from its factory value.
const QString previousFile = QStringLiteral(KLAVOLO_SOURCE_DIR "/tests/fixtures/settings/Klavolo.json");

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Sets `field` to `value` (not its factory value): the change is told once,
// with the key whose stored value it moves, and moves no other.
template <typename T>
void checkChange(const SettingsField<T> &field, const T &value)
{
    Settings settings = Settings::factory("/home/u/Desktop");
    SettingsChanges changes(settings);
    QSignalSpy told(&changes, &SettingsChanges::changed);
    const QVariantMap before = settings.values();
    changes.set(field, value);
    QVERIFY2(settings.*field.member == value, field.key);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).at(0).toString(), QString(field.key));
    const QVariantMap after = settings.values();
    for (const QString &key : Settings::keys())
        QVERIFY2((after.value(key) == before.value(key)) == (key != QLatin1String(field.key)),
                 qPrintable(QStringLiteral("%1 set, %2 moved or not").arg(field.key, key)));
}

}

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void theKeysAreThoseOfTheFile();
    void nothingStoredLoadsTheFactoryValues();
    void aFileOfTheVersionBeforeLoadsToItsValues();
    void aFileOfTheVersionBeforeReachesTheControls();
    void whatWasLoadedIsSavedAsItWasWritten();
    void repairsAreReportedInTheOrderOfTheFile();
    void theChoicesAreThoseOfTheControls();
    void aChangeIsToldOnceWithItsKey();
    void theKeysWrittenAtOnceReachTheFileAsTheyAreSet_data();
    void theKeysWrittenAtOnceReachTheFileAsTheyAreSet();
    void aChangeIsInTheSettingsAtOnceAndInTheFileAtTheSave_data();
    void aChangeIsInTheSettingsAtOnceAndInTheFileAtTheSave();
};

void TestSettings::theKeysAreThoseOfTheFile()
{
    // The keys as the settings file has always had them.
    const QStringList keys{
        "BackgroundColor", "StepperIncrement", "CreateReport", "DrawerOpen", "FontForText", "KeyboardType",
        "LayoutNumber", "LocalSoundOn", "MetronomeFrequence", "TheMixedStringFont", "Scrolling", "ShowBackground",
        "SoundBegin", "SoundEnd", "SoundOff", "SoundOn", "SoundRight", "SoundWrong", "StringTerminator",
        "repeatText", "TypingPriority", "VersionNumber", "WindowColor", "WindowIsTextured", "SoundMetronome",
        "SoundSmile", "AlertSuppress", "SoundFiles", "SUCheckAtStartup", "TheInitialDate", "TheLevel",
        "CurrentLevels", "MistakeMax", "IncMin", "RunLogName", "DrawerClose", "DrawerDown",
        "ScrollingHorizontally", "MemoRTF", "MemoPos", "ResetToolbar", "Resmart", "Rule_3", "FitFont", "Factor",
        "Rule_4", "Rule_5", "ForcedQuit", "CountDown", "theCyanColor"};
    QCOMPARE(Settings::keys(), keys);

    const Settings factory = Settings::factory("/home/u/Desktop");
    QCOMPARE(factory.values().keys().size(), 50);
    for (const QString &key : keys)
        QVERIFY2(factory.value(key).isValid(), qPrintable(key));

    // The save writes every key but the two written when they change.
    Memory saved;
    factory.save(saved);
    QStringList written = keys;
    written.removeAll("AlertSuppress");
    written.removeAll("ForcedQuit");
    written.removeAll("TheInitialDate");   // the factory has no date yet
    QStringList savedKeys = saved.values.keys();
    written.sort();
    QCOMPARE(savedKeys, written);
}

void TestSettings::nothingStoredLoadsTheFactoryValues()
{
    const Settings factory = Settings::factory("/home/u/Desktop");
    Memory nothing;
    QStringList repairs;
    const Settings loaded = Settings::load(nothing, factory, &repairs);
    QVERIFY(repairs.isEmpty());
    for (const QString &key : Settings::keys())
        if (key != "TheInitialDate")
            QVERIFY2(loaded.value(key) == factory.value(key), qPrintable(key));
    QVERIFY(qAbs(loaded.initialDate.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(loaded.runLogName, QString("/home/u/Desktop/Klavolo Run Log.pdf"));
    QCOMPARE(loaded.font, (FontValue{"DejaVu Sans", 50.1}));
    QCOMPARE(loaded.soundFiles, QStringList(8, "noname"));
    QCOMPARE(loaded.currentLevels, TrainingLevels::factoryLevels());
}

void TestSettings::aFileOfTheVersionBeforeLoadsToItsValues()
{
    QTemporaryDir home;
    const QString path = home.filePath("Klavolo.json");
    QVERIFY(QFile::copy(previousFile, path));
    SettingsStore store(path);
    QVERIFY(store.damageReport().isEmpty());
    QStringList repairs;
    const Settings s = Settings::load(store, Settings::factory(home.path()), &repairs);
    QVERIFY2(repairs.isEmpty(), qPrintable(repairs.join(", ")));

    QCOMPARE(s.backgroundColor.name(QColor::HexArgb), QString("#80336699"));
    QCOMPARE(s.stepperIncrement, int16_t(3));
    QVERIFY(!s.createReport && !s.drawerOpen);
    QCOMPARE(s.font, (FontValue{"DejaVu Sans Mono", 33}));
    QCOMPARE(s.keyboardType, 0x49534F20u);   // 'ISO '
    QCOMPARE(s.layoutNumber, 5);
    QVERIFY(!s.localSoundOn);
    QCOMPARE(s.metronomeFrequency, 90);
    QVERIFY(!s.mixedStringFont && !s.scrolling && !s.showBackground);
    QCOMPARE(s.sounds, (std::array<int32_t, 8>{10, 12, 1, 3, 6, 8, 5, 4}));
    QCOMPARE(s.stringTerminator, 2u);
    QVERIFY(s.repeatText);
    QCOMPARE(s.typingPriority, 2);
    QCOMPARE(s.versionNumber, QString("1.0 (1)"));
    QCOMPARE(s.windowColor.name(QColor::HexArgb), QString("#ff0a141e"));
    QVERIFY(!s.windowIsTextured);
    QVERIFY(s.alertSuppress);
    QCOMPARE(s.soundFiles, (QStringList{"noname", "noname", "/home/u/sounds/bell.wav", "noname", "noname", "noname",
                                        "noname", "noname"}));
    QVERIFY(!s.checkAtStartup);
    QCOMPARE(s.initialDate, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone(2 * 3600)));
    QCOMPARE(s.level, 12);
    Levels levels = TrainingLevels::factoryLevels();
    levels[5] = Level{49, 0, 1, 2, 71};
    levels[7] = Level{};
    QCOMPARE(s.currentLevels, levels);
    QCOMPARE(s.rule1, 8);
    QCOMPARE(s.rule2, 3);
    QCOMPARE(s.rule3, 10);
    QCOMPARE(s.rule4, 25);
    QCOMPARE(s.rule5, 150);
    QCOMPARE(s.runLogName, QString("/home/u/Logs/My Log.pdf"));
    QVERIFY(s.drawerClose && !s.drawerDown && !s.scrollingHorizontally);
    QCOMPARE(s.memoRTF, QString("/home/u/texts/lesson.rtf"));
    QCOMPARE(s.memoPos, 345);
    QVERIFY(!s.resetToolbar && !s.resmart && !s.fitFont);
    QCOMPARE(s.factor, 1);
    QVERIFY(!s.forcedQuit);
    QCOMPARE(s.countDown, 3);
    QCOMPARE(s.terminatorColor.name(QColor::HexArgb), QString("#ff00ffff"));
}

void TestSettings::aFileOfTheVersionBeforeReachesTheControls()
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    SettingsStore::resetStandard();
    QDir().mkpath(QFileInfo(SettingsStore::defaultFilePath()).absolutePath());
    QVERIFY(QFile::copy(previousFile, SettingsStore::defaultFilePath()));
    {
        Controller c;
        Interface ui(c);
        c.setUpInterface();
        c.settingsKeeper().loadSettings();
        QVERIFY(c.settingsRepairs().isEmpty());
        QVERIFY(!c.lifecycle().lastRunWasForcedToQuit());
        QCOMPARE(widgets().screenColorWell->color().name(QColor::HexArgb), QString("#80336699"));
        QCOMPARE(widgets().windowColorWell->color().name(QColor::HexArgb), QString("#ff0a141e"));
        QCOMPARE(c.settings().terminatorColor.name(QColor::HexArgb), QString("#ff00ffff"));
        QCOMPARE(c.settings().stepperIncrement, int16_t(3));
        QCOMPARE(widgets().popStepperIncrement->currentIndex(), 2);
        QCOMPARE(c.settings().font, (FontValue{"DejaVu Sans Mono", 33}));
        QCOMPARE(c.settings().keyboardType, 0x49534F20u);
        QCOMPARE(c.settings().layoutNumber, 0);   // the layout service sets it, not the load
        QVERIFY(!c.sounds().on() && !c.programState().wallShown());
        QCOMPARE(c.programState().typingPriority(), 2);
        QCOMPARE(c.importedText().textLineStart(), 345);
        QCOMPARE(c.settings().metronomeFrequency, 90);
        QCOMPARE(widgets().metronomeStepper->value(), 90);
        QList<int> shown;
        for (QComboBox *slot : c.views().preferences->soundPopUps())
            shown.append(slot->currentIndex());
        QCOMPARE(shown, (QList<int>{10, 12, 1, 3, 6, 8, 5, 4}));
        QCOMPARE(c.sounds().confirmedChoices(), (std::array<int32_t, 9>{0, 10, 12, 1, 3, 6, 8, 5, 4}));
        QCOMPARE(c.settings().stringTerminator, 2u);
        QVERIFY(widgets().menuTermTab->isChecked());
        QCOMPARE(c.settings().level, 12);
        QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 12);
        QCOMPARE(c.settings().currentLevels[5], (Level{49, 0, 1, 2, 71}));
        QCOMPARE(c.settings().currentLevels[7], Level{});
        QCOMPARE(QList<int>({c.settings().rule1, c.settings().rule2, c.settings().rule3, c.settings().rule4, c.settings().rule5}),
                 QList<int>({8, 3, 10, 25, 150}));
        QCOMPARE(PopUp::selectedTag(widgets().rule_4), 25);
        QCOMPARE(c.settings().runLogName, QString("/home/u/Logs/My Log.pdf"));
        QVERIFY(c.settings().drawerClose && !c.settings().drawerDown && !c.settings().scrollingHorizontally);
        QCOMPARE(c.settings().memoRTF, QString("/home/u/texts/lesson.rtf"));
        QVERIFY(!c.settings().resetToolbar && !c.settings().resmart && !c.settings().fitFont && !c.settings().checkAtStartup && c.settings().repeatText);
        QVERIFY(!c.settings().mixedStringFont && !c.settings().scrolling && !c.settings().windowIsTextured && !c.settings().createReport && !c.settings().drawerOpen);
        QCOMPARE(c.settings().factor, 1);
        QCOMPARE(c.settings().countDown, 3);
        QCOMPARE(c.settings().initialDate, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone(2 * 3600)));
        QCOMPARE(c.settings().soundFiles[2], QString("/home/u/sounds/bell.wav"));
    }
    SettingsStore::resetStandard();
}

void TestSettings::whatWasLoadedIsSavedAsItWasWritten()
{
    QTemporaryDir home;
    const QString path = home.filePath("Klavolo.json");
    QVERIFY(QFile::copy(previousFile, path));
    const QJsonObject before = readJson(previousFile);
    {
        SettingsStore store(path);
        Settings::load(store, Settings::factory(home.path())).save(store);
        QVERIFY(store.sync());
    }
    const QJsonObject after = readJson(path);
    QCOMPARE(after.keys(), before.keys());
    for (const QString &key : before.keys())
        QVERIFY2(after.value(key) == before.value(key), qPrintable(key));
}

void TestSettings::repairsAreReportedInTheOrderOfTheFile()
{
    Memory damaged;
    damaged.values = {{"theCyanColor", "cyan"}, {"CountDown", "soon"}, {"Rule_4", 7}, {"BackgroundColor", 3},
                      {"SoundSmile", 99}, {"FontForText", QVariantMap{{"family", "Mono"}}}, {"Factor", 9},
                      {"LayoutNumber", "seven"}};
    QStringList repairs;
    const Settings factory = Settings::factory("/home/u/Desktop");
    const Settings s = Settings::load(damaged, factory, &repairs);
    QCOMPARE(repairs, (QStringList{"BackgroundColor", "FontForText", "SoundSmile", "Rule_4", "CountDown", "theCyanColor"}));
    QCOMPARE(s.terminatorColor, QColor(Qt::white));
    QCOMPARE(s.font, factory.font);
    QCOMPARE(s.sounds[size_t(SoundSlot::Smile)], 14);
    QCOMPARE(s.rule4, 10);
    QCOMPARE(s.factor, 2);   // lowered, not repaired
    QCOMPARE(s.countDown, 10);
}

void TestSettings::theChoicesAreThoseOfTheControls()
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    SettingsStore::resetStandard();
    {
        Controller c;
        Interface ui(c);
        c.setUpInterface();
        auto tags = [](const QComboBox *popUp) {
            QList<int> t;
            for (int k = 0; k < popUp->count(); ++k)
                t.append(PopUp::tagOfItem(popUp, k));
            return t;
        };
        QCOMPARE(Settings::rule1Tags(), tags(widgets().rule_1));
        QCOMPARE(Settings::rule2Tags(), tags(widgets().rule_2));
        QCOMPARE(Settings::rule3Tags(), tags(widgets().rule_3));
        QCOMPARE(Settings::rule4Tags(), tags(widgets().rule_4));
        QCOMPARE(Settings::rule5Tags(), tags(widgets().rule_5));
        QCOMPARE(Settings::stepperIncrementChoices, widgets().popStepperIncrement->count());
        // A sound pop-up ends in the command that assigns a sound file.
        for (QComboBox *slot : c.views().preferences->soundPopUps())
            QCOMPARE(Settings::soundChoices(), slot->count() - 1);
    }
    SettingsStore::resetStandard();
}

void TestSettings::aChangeIsToldOnceWithItsKey()
{
    Levels levels = TrainingLevels::factoryLevels();
    levels[5] = Level{49, 0, 1, 2, 71};
    checkChange(Setting::backgroundColor, QColor(1, 2, 3));
    checkChange(Setting::stepperIncrement, int16_t(3));
    checkChange(Setting::createReport, false);
    checkChange(Setting::drawerOpen, false);
    checkChange(Setting::font, FontValue{"DejaVu Sans Mono", 33});
    checkChange(Setting::keyboardType, 0x49534F20u);
    checkChange(Setting::layoutNumber, 3);
    checkChange(Setting::localSoundOn, false);
    checkChange(Setting::metronomeFrequency, 90);
    checkChange(Setting::mixedStringFont, false);
    checkChange(Setting::scrolling, false);
    checkChange(Setting::showBackground, false);
    checkChange(Setting::stringTerminator, 2u);
    checkChange(Setting::repeatText, true);
    checkChange(Setting::typingPriority, 2);
    checkChange(Setting::versionNumber, QString("9.1 (91)"));
    checkChange(Setting::windowColor, QColor(10, 20, 30));
    checkChange(Setting::windowIsTextured, false);
    checkChange(Setting::alertSuppress, true);
    checkChange(Setting::soundFiles, QStringList(soundSlotCount, "/home/u/sounds/bell.wav"));
    checkChange(Setting::checkAtStartup, false);
    checkChange(Setting::initialDate, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone(2 * 3600)));
    checkChange(Setting::level, 12);
    checkChange(Setting::currentLevels, levels);
    checkChange(Setting::rule1, 8);
    checkChange(Setting::rule2, 3);
    checkChange(Setting::rule3, 10);
    checkChange(Setting::rule4, 25);
    checkChange(Setting::rule5, 150);
    checkChange(Setting::runLogName, QString("/home/u/Logs/My Log.pdf"));
    checkChange(Setting::drawerClose, true);
    checkChange(Setting::drawerDown, false);
    checkChange(Setting::scrollingHorizontally, false);
    checkChange(Setting::memoRTF, QString("/home/u/texts/lesson.rtf"));
    checkChange(Setting::memoPos, 345);
    checkChange(Setting::resetToolbar, false);
    checkChange(Setting::resmart, false);
    checkChange(Setting::fitFont, false);
    checkChange(Setting::factor, 1);
    checkChange(Setting::forcedQuit, true);
    checkChange(Setting::countDown, 3);
    checkChange(Setting::terminatorColor, QColor(Qt::cyan));
}

void TestSettings::theKeysWrittenAtOnceReachTheFileAsTheyAreSet_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("value");
    QTest::addColumn<bool>("written");
    QTest::newRow("alert suppressed") << "AlertSuppress" << true << true;
    QTest::newRow("no update check") << "SUCheckAtStartup" << false << true;
    QTest::newRow("update check") << "SUCheckAtStartup" << true << true;
    QTest::newRow("drawer closed, saved at quit") << "DrawerOpen" << false << false;
}

void TestSettings::theKeysWrittenAtOnceReachTheFileAsTheyAreSet()
{
    QFETCH(QString, key);
    QFETCH(bool, value);
    QFETCH(bool, written);
    QTemporaryDir home;
    const QString path = home.filePath("Klavolo.json");
    SettingsStore store(path);
    Controller c;
    c.settingsKeeper().useSettingsStore(&store);
    const SettingsField<bool> field = key == "AlertSuppress"      ? Setting::alertSuppress
                                      : key == "SUCheckAtStartup" ? Setting::checkAtStartup
                                                                  : Setting::drawerOpen;
    c.settingsChanges().set(field, value);
    const QJsonObject file = readJson(path);
    QCOMPARE(file.contains(key), written);
    if (written)
        QCOMPARE(file.value(key).toBool(), value);
}

// A change is in the settings the moment it is made, told with its key, and
// so in the file the save writes, in the file's format; no other key moves.
// The keys the save once gathered from the controls and the program's state
// at the quit, changed through SettingsChanges after a load of the file the
// version before wrote; and changes the user makes in a window (or the
// program in its state), from no file.
void TestSettings::aChangeIsInTheSettingsAtOnceAndInTheFileAtTheSave_data()
{
    using Change = std::function<void(SettingsChanges &)>;
    using Step = std::function<void(Controller &)>;
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("afterALoad");   // of the file the version before wrote
    QTest::addColumn<Step>("step");
    QTest::addColumn<QVariant>("written");   // null: the running version
    // A change through SettingsChanges, after a load.
    const auto set = [](const char *row, const QString &key, Change change, const QVariant &written) {
        QTest::newRow(row) << key << true << Step([=](Controller &c) { change(c.settingsChanges()); }) << written;
    };
    const QColor wall(10, 20, 30, 40), window(50, 60, 70), terminator(0, 128, 255);
    set("wall colour", "BackgroundColor", Change([=](SettingsChanges &c) { c.set(Setting::backgroundColor, wall); }),
        QVariant(Colors::toVariant(wall)));
    set("window colour", "WindowColor", Change([=](SettingsChanges &c) { c.set(Setting::windowColor, window); }),
        QVariant(Colors::toVariant(window)));
    set("terminator colour", "theCyanColor",
        Change([=](SettingsChanges &c) { c.set(Setting::terminatorColor, terminator); }),
        QVariant(Colors::toVariant(terminator)));
    set("sounds on", "LocalSoundOn", Change([](SettingsChanges &c) { c.set(Setting::localSoundOn, true); }),
        QVariant(true));
    set("metronome", "MetronomeFrequence", Change([](SettingsChanges &c) { c.set(Setting::metronomeFrequency, 120); }),
        QVariant(120));
    set("wall", "ShowBackground", Change([](SettingsChanges &c) { c.set(Setting::showBackground, true); }),
        QVariant(true));
    set("priority", "TypingPriority", Change([](SettingsChanges &c) { c.set(Setting::typingPriority, 0); }),
        QVariant(0));
    set("layout", "LayoutNumber", Change([](SettingsChanges &c) { c.set(Setting::layoutNumber, 4); }), QVariant(4));
    set("version", "VersionNumber",
        Change([](SettingsChanges &c) { c.set(Setting::versionNumber, QString("9.1 (91)")); }),
        QVariant(QString("9.1 (91)")));
    set("text", "MemoRTF", Change([](SettingsChanges &c) { c.set(Setting::memoRTF, QString("/home/u/b.rtf")); }),
        QVariant(QString("/home/u/b.rtf")));
    set("place", "MemoPos", Change([](SettingsChanges &c) { c.set(Setting::memoPos, 17); }), QVariant(17));
    set("toolbar", "ResetToolbar", Change([](SettingsChanges &c) { c.set(Setting::resetToolbar, true); }),
        QVariant(true));
    for (SoundSlot slot : soundSlots) {
        const char *key = Settings::soundKeys()[size_t(slot)];
        set(key, key, Change([slot](SettingsChanges &c) { c.setSound(slot, 16); }), QVariant(16));
    }

    // A change the user makes in a window, or the program in its state, from no file.
    QTest::newRow("wall colour well") << "BackgroundColor" << false
                                      << Step([=](Controller &) { widgets().screenColorWell->setColor(wall); })
                                      << QVariant(Colors::toVariant(wall));
    QTest::newRow("window colour well") << "WindowColor" << false
                                        << Step([=](Controller &) { widgets().windowColorWell->setColor(window); })
                                        << QVariant(Colors::toVariant(window));
    QTest::newRow("mute button") << "LocalSoundOn" << false << Step([](Controller &c) { c.sounds().switchOnOrOff(); })
                                 << QVariant(false);
    QTest::newRow("sound pop-up") << "SoundEnd" << false << Step([](Controller &c) {
        c.views().preferences->soundPopUp(SoundSlot::End)->setCurrentIndex(3);
        c.sounds().choose(SoundSlot::End);
    }) << QVariant(3);
    QTest::newRow("sound default") << "SoundWrong" << false << Step([](Controller &c) {
        c.views().preferences->soundPopUp(SoundSlot::Wrong)->setCurrentIndex(5);
        c.sounds().restoreDefaults();   // "Thud"
    }) << QVariant(2);
    QTest::newRow("metronome stepper") << "MetronomeFrequence" << false
                                       << Step([](Controller &c) { c.housekeeping().controlDidChange(90); })
                                       << QVariant(90);
    QTest::newRow("wall taken down") << "ShowBackground" << false
                                     << Step([](Controller &c) { c.programState().wallTakenDown(); })
                                     << QVariant(false);
    QTest::newRow("priority chosen") << "TypingPriority" << false
                                     << Step([](Controller &c) { c.programState().chooseTypingPriority(2); })
                                     << QVariant(2);
    QTest::newRow("agreement accepted") << "VersionNumber" << false
                                        << Step([](Controller &c) { c.lifecycle().acceptAgreement(); })
                                        << QVariant();   // the running version
}

void TestSettings::aChangeIsInTheSettingsAtOnceAndInTheFileAtTheSave()
{
    using Step = std::function<void(Controller &)>;
    QFETCH(QString, key);
    QFETCH(bool, afterALoad);
    QFETCH(Step, step);
    QFETCH(QVariant, written);
    QTemporaryDir home;
    const QString path = home.filePath("Klavolo.json");
    if (afterALoad) {
        QVERIFY(QFile::copy(previousFile, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QJsonObject before = readJson(path);
    {
        SettingsStore store(path);
        Controller c;
        Interface ui(c);
        c.settingsKeeper().useSettingsStore(&store);
        c.setUpInterface();
        c.settingsKeeper().loadSettings();
        if (written.isNull())
            written = c.lifecycle().versionNumber();
        QSignalSpy told(&c.settingsChanges(), &SettingsChanges::changed);
        step(c);
        // In the settings before any save, and told...
        QCOMPARE(QJsonValue::fromVariant(c.settings().value(key)), QJsonValue::fromVariant(written));
        QVERIFY(told.contains(QVariantList{key}));
        // ...and so in the file.
        c.settingsKeeper().saveSettings();
        QVERIFY(store.sync());
        QCOMPARE(readJson(path).value(key), QJsonValue::fromVariant(written));
    }
    const QJsonObject after = readJson(path);
    QCOMPARE(after.value(key), QJsonValue::fromVariant(written));
    // The rest as the load left it: the file's values, but for this run's own
    // (the layout number, the version whose agreement was not accepted) and
    // the crash flag the start-up raised.
    for (const QString &other : before.keys()) {
        if (other == key || other == "LayoutNumber" || other == "VersionNumber" || other == "ForcedQuit")
            continue;
        QVERIFY2(after.value(other) == before.value(other), qPrintable(other));
    }
}

KLAVOLO_TEST_MAIN(TestSettings)
} // namespace tst_settings
#include "tst_settings.moc"

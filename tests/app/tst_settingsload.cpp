#include <QtTest>

#include "app/Controller.h"
#include "app/PreferencesPanel.h"
#include "app/Sounds.h"
#include "app/lessons/LevelBook.h"
#include "tests/support/UnderTest.h"
#include "app/Interface.h"
#include "app/MainWindow.h"
#include "settings/SettingsFormats.h"
#include "widgets/Alert.h"
#include "widgets/ColorPanel.h"
#include "widgets/Controls.h"
#include "widgets/FontPanel.h"
#include "platform/CrashMark.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>

#include "tests/support/TestMain.h"

namespace tst_settingsload {

using Check = std::function<void(Controller &)>;
} // namespace tst_settingsload
Q_DECLARE_METATYPE(tst_settingsload::Check)
namespace tst_settingsload {

// A controller with its interface, started on the given stored settings.
struct Started {
    std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
    std::unique_ptr<Controller> c;
    std::unique_ptr<Interface> ui;
    QWidget *mainWindow() const { return ui->windows().value(0); }

    QString settingsFile() const { return home->filePath("config/Klavolo/Klavolo.json"); }
    QString supportFolder() const { return home->filePath("data/Klavolo"); }

    void store(const QVariantMap &stored)
    {
        qputenv("XDG_CONFIG_HOME", home->filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", home->filePath("data").toLocal8Bit());
        SettingsStore::resetStandard();
        SettingsStore s(settingsFile());
        for (auto it = stored.begin(); it != stored.end(); ++it)
            s.setObject(it.key(), it.value());
        s.sync();
        SettingsStore::resetStandard();
    }
    void start()
    {
        makeUnderTest(c, ui);
        c->setUpInterface();
        c->settingsKeeper().loadSettings();
    }
    QJsonObject file() const
    {
        QFile f(settingsFile());
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    ~Started()
    {
        dropUnderTest(c, ui);
        SettingsStore::resetStandard();
    }
};

static bool paintedWith(QWidget *w, const QColor &color)
{
    return w->autoFillBackground() && w->palette().color(QPalette::Window) == color;
}

class TestSettingsLoad : public QObject {
    Q_OBJECT
private slots:
    void storedValuesReachFieldsAndControls_data();
    void storedValuesReachFieldsAndControls();
    void initialDateTextRoundTrips();
    void crashFlagIsWrittenAndSyncedAtOnce();
    void recoveryAfterAnAbnormalEndKeepsTheHistoryAside_data();
    void recoveryAfterAnAbnormalEndKeepsTheHistoryAside();
    void damagedValuesAreRepaired();
    void ruleValuesOffTheirPopUpsAreRepaired_data();
    void ruleValuesOffTheirPopUpsAreRepaired();
    void numbersOfTheWrongKindAreRepaired_data();
    void numbersOfTheWrongKindAreRepaired();
    void damagedFileStartsOnFactoryValues();
    void restoreAsksForConfirmation();
};

void TestSettingsLoad::storedValuesReachFieldsAndControls_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<Check>("check");

    QTest::newRow("first start") << QVariantMap{} << Check([](Controller &c) {
        QCOMPARE(c.settings().level, 4);
        QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 4);
        QCOMPARE(programState().typingPriority(), 1);
        QCOMPARE(PopUp::selectedTag(widgets().priorityMenu), 1);
        QVERIFY(widgets().menuTermSpace->isChecked() && !widgets().menuTermLF->isChecked() && !widgets().menuTermTab->isChecked());
        QCOMPARE(c.settings().countDown, 10);
        QVERIFY(qAbs(c.settings().initialDate.secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(c.settings().runLogName.endsWith("/Klavolo Run Log.pdf"));
        QCOMPARE(widgets().runLogPath->currentText(), c.settings().runLogName);
        QCOMPARE(c.settings().factor, 2);
        QCOMPARE(PopUp::selectedTag(widgets().factor), 2);
        QCOMPARE(c.settings().rule4, 10);
        QCOMPARE(PopUp::selectedTag(widgets().rule_4), 10);
        QVERIFY(!PopUp::isItemEnabled(widgets().rule_4, 3));   // tagged 4, below rule 1 (5)
        QVERIFY(PopUp::isItemEnabled(widgets().rule_4, 4));    // tagged 5
        QCOMPARE(c.settings().metronomeFrequency, 40);
        QCOMPARE(widgets().metronomeStepper->value(), 40);
        QCOMPARE(widgets().metronomeInput->value(), 40);
        QVERIFY(widgets().menuMetronomeOff->isChecked());
        QCOMPARE(c.settings().stepperIncrement, int16_t(5));
        QCOMPARE(widgets().metronomeStepper->increment(), 5.0);
        QCOMPARE(c.settings().font, (FontValue{"DejaVu Sans", 50.1}));
        QCOMPARE(FontPanel::selectedFont(), c.settings().font);
        QCOMPARE(c.settings().soundFiles, QStringList(8, "noname"));
        QVERIFY(c.settingsRepairs().isEmpty());
        QVERIFY(!c.lifecycle().lastRunWasForcedToQuit());
        QVERIFY(c.settings().windowIsTextured && widgets().windowIsTextured->isChecked());
        QVERIFY(c.sounds().on() && !widgets().menuSoundSetOFF->isChecked() && !widgets().muteButton->isChecked());
        QVERIFY(c.settings().drawerOpen && !widgets().drawerButton->isChecked() && widgets().menuDrawer->isChecked());
        QCOMPARE(c.settings().terminatorColor, QColor(Qt::white));
        QCOMPARE(widgets().terminatorColorWell->color(), QColor(Qt::white));
        QVERIFY(qAbs(widgets().screenColorWell->color().alphaF() - 0.7) < 1e-3);
    });

    const struct { int f; int takt; double period; } metronome[] = {
        {0, 3, 0.5}, {40, 3, 0.5}, {59, 3, 60.0 / 177}, {60, 2, 0.5}, {119, 2, 60.0 / 238}, {120, 1, 0.5}};
    for (const auto &m : metronome)
        QTest::addRow("metronome %d", m.f) << QVariantMap{{"MetronomeFrequence", m.f}} << Check([m](Controller &c) {
            QCOMPARE(c.settings().metronomeFrequency, m.f);
            QCOMPARE(c.housekeeping().ticksPerBeat(), m.takt);
            QCOMPARE(c.housekeeping().ticksCounted(), m.takt);
            QCOMPARE(c.housekeeping().interval(), float(m.period));
            QCOMPARE(Matrix::isEnabled(widgets().metronome), m.f != 0);
            QCOMPARE(widgets().menuMetronomeOff->isChecked(), m.f != 0);
        });

    QTest::newRow("terminator Return") << QVariantMap{{"StringTerminator", 1}} << Check([](Controller &c) {
        QCOMPARE(c.settings().stringTerminator, 1u);
        QVERIFY(!widgets().menuTermSpace->isChecked() && widgets().menuTermLF->isChecked() && !widgets().menuTermTab->isChecked());
    });
    QTest::newRow("terminator Tab") << QVariantMap{{"StringTerminator", 2}} << Check([](Controller &c) {
        QVERIFY(!widgets().menuTermSpace->isChecked() && !widgets().menuTermLF->isChecked() && widgets().menuTermTab->isChecked());
    });
    QTest::newRow("factor 3 is lowered to 2") << QVariantMap{{"Factor", 3}} << Check([](Controller &c) {
        QCOMPARE(c.settings().factor, 2);
        QCOMPARE(PopUp::selectedTag(widgets().factor), 2);
    });
    QTest::newRow("factor 1 stays") << QVariantMap{{"Factor", 1}} << Check([](Controller &c) {
        QCOMPARE(c.settings().factor, 1);
        QCOMPARE(PopUp::selectedTag(widgets().factor), 1);
    });
    QTest::newRow("rule 4 raised to rule 1") << QVariantMap{{"IncMin", 8}, {"Rule_4", 5}} << Check([](Controller &c) {
        QCOMPARE(c.settings().rule1, 8);
        QCOMPARE(c.settings().rule4, 8);
        QCOMPARE(PopUp::selectedTag(widgets().rule_4), 8);
        for (int k = 0; k < widgets().rule_4->count(); ++k)
            if (PopUp::tagOfItem(widgets().rule_4, k) < 8)
                QVERIFY(!PopUp::isItemEnabled(widgets().rule_4, k));
    });
    QTest::newRow("rule 4 above rule 1 stays") << QVariantMap{{"IncMin", 5}, {"Rule_4", 10}} << Check([](Controller &c) {
        QCOMPARE(c.settings().rule4, 10);
        QCOMPARE(PopUp::selectedTag(widgets().rule_4), 10);
    });
    QTest::newRow("run log without extension") << QVariantMap{{"RunLogName", "/home/u/Log"}} << Check([](Controller &c) {
        QCOMPARE(c.settings().runLogName, QString("/home/u/Log.pdf"));
        QCOMPARE(widgets().runLogPath->currentText(), QString("/home/u/Log.pdf"));
        QCOMPARE(PopUp::selectedTag(widgets().runLogPath), 0);
    });
    QTest::newRow("run log in dotted folders") << QVariantMap{{"RunLogName", "/home/u.v/my.logs/Log.old.pdf"}}
                                               << Check([](Controller &c) {
        QCOMPARE(c.settings().runLogName, QString("/home/u.v/my.logs/Log.pdf"));
    });
    // A stored name that is empty or relative would put the run log somewhere
    // nobody chose (".pdf" in the working folder): the default path instead.
    for (const char *stored : {"", "Log.pdf", "logs/Log", "~/Desktop/Log.pdf"})
        QTest::addRow("run log name \"%s\": the default", stored)
            << QVariantMap{{"RunLogName", QString::fromUtf8(stored)}} << Check([](Controller &c) {
            QCOMPARE(c.settings().runLogName, Paths::desktopFolder() + "/Klavolo Run Log.pdf");
            QCOMPARE(widgets().runLogPath->currentText(), c.settings().runLogName);
            QCOMPARE(PopUp::selectedTag(widgets().runLogPath), 0);
            QVERIFY(c.settingsRepairs().contains("RunLogName"));
        });
    QTest::newRow("count-down carries over") << QVariantMap{{"CountDown", 3}} << Check([](Controller &c) {
        QCOMPARE(c.settings().countDown, 3);
    });
    QTest::newRow("untextured window colours seven windows")
        << QVariantMap{{"WindowIsTextured", false}, {"WindowColor", Colors::toVariant(QColor(10, 20, 30))}}
        << Check([](Controller &c) {
        QVERIFY(!c.settings().windowIsTextured && !widgets().windowIsTextured->isChecked());
        for (QWidget *w : std::initializer_list<QWidget *>{widgets().window, widgets().prefsPanel, widgets().licensePanel, widgets().panel,
                                                           widgets().theAboutWindow, widgets().showRTFPanel,
                                                           ColorPanel::shared()})   // made now, after the load
            QVERIFY2(paintedWith(w, QColor(10, 20, 30)), qPrintable(w->objectName()));
    });
    QTest::newRow("textured window paints none") << QVariantMap{{"WindowColor", Colors::toVariant(QColor(10, 20, 30))}}
                                                 << Check([](Controller &c) {
        QVERIFY(!paintedWith(widgets().window, QColor(10, 20, 30)));
        QCOMPARE(widgets().windowColorWell->color(), QColor(10, 20, 30));
    });
    QTest::newRow("sounds off") << QVariantMap{{"LocalSoundOn", false}} << Check([](Controller &c) {
        QVERIFY(!c.sounds().on());
        QVERIFY(widgets().menuSoundSetOFF->isChecked());
        QVERIFY(widgets().muteButton->isChecked());
    });
    QTest::newRow("drawer closed") << QVariantMap{{"DrawerOpen", false}} << Check([](Controller &c) {
        QVERIFY(!c.settings().drawerOpen && widgets().drawerButton->isChecked() && !widgets().menuDrawer->isChecked());
    });
    QTest::newRow("no background") << QVariantMap{{"ShowBackground", false}} << Check([](Controller &c) {
        QVERIFY(!programState().wallShown());
        QVERIFY(!widgets().menuBackground->isChecked());
    });
    QTest::newRow("priority and level") << QVariantMap{{"TypingPriority", 2}, {"TheLevel", 12}} << Check([](Controller &c) {
        QCOMPARE(programState().typingPriority(), 2);
        QCOMPARE(PopUp::selectedTag(widgets().priorityMenu), 2);
        QCOMPARE(c.settings().level, 12);
        QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 12);
    });
    QTest::newRow("stepper increment") << QVariantMap{{"StepperIncrement", 3}} << Check([](Controller &c) {
        QCOMPARE(c.settings().stepperIncrement, int16_t(3));
        QCOMPARE(widgets().popStepperIncrement->currentIndex(), 2);
        QCOMPARE(widgets().metronomeStepper->increment(), 3.0);
    });
    QTest::newRow("colours and font")
        << QVariantMap{{"BackgroundColor", Colors::toVariant(QColor(0, 0, 255, 128))},
                       {"theCyanColor", Colors::toVariant(QColor(0, 255, 255))},
                       {"FontForText", FontValue{"DejaVu Sans Mono", 40}.toVariant()}}
        << Check([](Controller &c) {
        QCOMPARE(widgets().screenColorWell->color().rgba(), QColor(0, 0, 255, 128).rgba());
        QCOMPARE(c.settings().terminatorColor, QColor(0, 255, 255));
        QCOMPARE(c.settings().font, (FontValue{"DejaVu Sans Mono", 40}));
        QCOMPARE(FontPanel::selectedFont(), c.settings().font);
    });
    QTest::newRow("stored levels") << QVariantMap{{"CurrentLevels", [] {
        QVariantList levels = Settings::levelsAsSetting(TrainingLevels::factoryLevels());
        levels[3] = QVariantList{49, 0, 1, 71};
        return levels;
    }()}} << Check([](Controller &c) {
        QCOMPARE(c.settings().currentLevels[3], (Level{49, 0, 1, 71}));
        QCOMPARE(c.settings().currentLevels[4], TrainingLevels::factoryLevels()[4]);
        QCOMPARE(c.levelBook().defaultLevels()[3], TrainingLevels::factoryLevels()[3]);
    });
    QTest::newRow("initial date") << QVariantMap{{"TheInitialDate", "2025-03-01 10:20:30 +0100"}} << Check([](Controller &c) {
        QCOMPARE(c.settings().initialDate.toUTC(), QDateTime(QDate(2025, 3, 1), QTime(9, 20, 30), Qt::UTC));
    });
    QTest::newRow("unreadable initial date") << QVariantMap{{"TheInitialDate", "yesterday"}} << Check([](Controller &c) {
        QVERIFY(!c.settings().initialDate.isValid());
    });
    QTest::newRow("options off")
        << QVariantMap{{"TheMixedStringFont", false}, {"Scrolling", false}, {"SUCheckAtStartup", false},
                       {"DrawerClose", true}, {"DrawerDown", false}, {"ScrollingHorizontally", false},
                       {"Resmart", false}, {"repeatText", true}, {"CreateReport", false}, {"FitFont", 1}}
        << Check([](Controller &c) {
        QCOMPARE(Matrix::selectedTag(widgets().theMixedStringFont), 0);
        QCOMPARE(Matrix::selectedTag(widgets().stringChange), 0);
        QCOMPARE(Matrix::selectedTag(widgets().checkAtStartup), 0);
        QVERIFY(!c.settings().checkAtStartup);
        QCOMPARE(Matrix::selectedTag(widgets().drawerClose), 1);
        QCOMPARE(Matrix::selectedTag(widgets().drawerDown), 0);
        QCOMPARE(Matrix::selectedTag(widgets().scrollingDirection), 0);
        QCOMPARE(Matrix::selectedTag(widgets().resmarting), 0);
        QVERIFY(c.settings().repeatText && widgets().menuRepeatText->isChecked());
        QVERIFY(!c.settings().createReport && !widgets().reportCreate->isChecked());
        QVERIFY(c.settings().fitFont && widgets().fitFont->isChecked());
    });
    QTest::newRow("imported text to resume") << QVariantMap{{"MemoRTF", "/home/u/text.rtf"}, {"MemoPos", 345}}
                                             << Check([](Controller &c) {
        QCOMPARE(c.settings().memoRTF, QString("/home/u/text.rtf"));
        QCOMPARE(importedText().textLineStart(), 345);
    });
}

void TestSettingsLoad::storedValuesReachFieldsAndControls()
{
    QFETCH(QVariantMap, stored);
    QFETCH(Check, check);
    Started s;
    s.store(stored);
    s.start();
    check(*s.c);
}

void TestSettingsLoad::initialDateTextRoundTrips()
{
    const QDateTime date(QDate(2026, 12, 14), QTime(18, 30, 5), QTimeZone(-5 * 3600));
    QCOMPARE(SettingsFormats::dateText(date), QString("2026-12-14 18:30:05 -0500"));
    QCOMPARE(SettingsFormats::parseDateText(SettingsFormats::dateText(date)), date);
    QVERIFY(!SettingsFormats::parseDateText("2026-12-14").isValid());
}

void TestSettingsLoad::crashFlagIsWrittenAndSyncedAtOnce()
{
    Started s;
    s.store({{"TheLevel", 9}});
    s.start();
    QVERIFY(QFile::exists(CrashMark::runningPath(s.settingsFile())));   // on disk already
    QVERIFY(!s.file().value("ForcedQuit").toBool());   // (the settings are not the mark's place)
    QCOMPARE(s.c->settings().level, 9);
    QVERIFY(!s.c->lifecycle().lastRunWasForcedToQuit());
}

void TestSettingsLoad::recoveryAfterAnAbnormalEndKeepsTheHistoryAside_data()
{
    QTest::addColumn<QString>("stored");     // "VersionNumber" before the crash
    QTest::addColumn<QString>("recovered");  // after the recovery
    const QString running = KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")";
    // This version's agreement stays accepted; one never accepted is offered again.
    QTest::newRow("agreement accepted") << running << running;
    QTest::newRow("agreement of an older version") << "0.9 (1)" << QString();
    QTest::newRow("agreement never accepted") << QString() << QString();
}

void TestSettingsLoad::recoveryAfterAnAbnormalEndKeepsTheHistoryAside()
{
    QFETCH(QString, stored);
    QFETCH(QString, recovered);
    Started s;
    s.store({{"ForcedQuit", true}, {"TheLevel", 12}, {"TypingPriority", 2}, {"LayoutNumber", 7},
             {"TheInitialDate", "2020-01-01 00:00:00 +0000"}, {"VersionNumber", stored},
             {"SoundFiles", QVariantList(8, "/home/u/a.wav")}});
    QDir().mkpath(s.supportFolder());
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(s.supportFolder() + "/statAccu", "months of history");
    write(s.supportFolder() + "/statAccu.bak", "an older backup");
    s.start();

    Controller &c = *s.c;
    QVERIFY(c.lifecycle().lastRunWasForcedToQuit());   // the notice waits for the first line
    QCOMPARE(c.settings().level, 4);
    QCOMPARE(programState().typingPriority(), 1);
    QCOMPARE(c.settings().soundFiles, QStringList(8, "noname"));
    QVERIFY(qAbs(c.settings().initialDate.secsTo(QDateTime::currentDateTime())) < 60);

    const QJsonObject file = s.file();
    QCOMPARE(file.value("VersionNumber").toString(), recovered);
    QVERIFY(!file.contains("TheInitialDate"));
    QCOMPARE(file.value("LayoutNumber").toInt(), 7);
    QCOMPARE(file.value("ForcedQuit").toBool(), true);
    QCOMPARE(file.value("TheLevel").toInt(), 4);
    QCOMPARE(file.value("CurrentLevels").toArray().size(), 31);
    QCOMPARE(file.value("RunLogName").toString(), c.settings().runLogName);

    QVERIFY(!QFile::exists(s.supportFolder() + "/statAccu"));
    QFile backup(s.supportFolder() + "/statAccu.bak");
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), QByteArray("months of history"));
}

void TestSettingsLoad::damagedValuesAreRepaired()
{
    QVariantList levels = Settings::levelsAsSetting(TrainingLevels::factoryLevels());
    levels[2] = QVariantList{49, 3, 200, 38, -3};
    QVariantList longLevel;
    for (int k = 0; k < 103; ++k)
        longLevel << 3;
    levels[5] = longLevel;
    Started s;
    s.store({{"CurrentLevels", levels}, {"TheLevel", 99}, {"StringTerminator", 7}, {"TypingPriority", -1},
             {"MemoPos", -5}, {"Factor", -2}, {"MetronomeFrequence", 1000}, {"SoundFiles", QVariantList{"a"}},
             {"SoundBegin", 500}, {"StepperIncrement", 0}});
    s.start();
    Controller &c = *s.c;
    QCOMPARE(c.settings().currentLevels[2], (Level{49, 3, 38}));
    QCOMPARE(c.settings().currentLevels[5], TrainingLevels::factoryLevels()[5]);
    QCOMPARE(c.settings().level, 4);
    QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 4);
    QCOMPARE(c.settings().stringTerminator, 0u);
    QVERIFY(widgets().menuTermSpace->isChecked());
    QCOMPARE(programState().typingPriority(), 1);
    QCOMPARE(importedText().textLineStart(), 0);
    QCOMPARE(c.settings().factor, 2);
    QCOMPARE(c.settings().metronomeFrequency, 40);
    QCOMPARE(c.settings().soundFiles.size(), 8);
    QCOMPARE(c.settings().stepperIncrement, int16_t(5));
    QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::Begin)->currentIndex(), 13);
    for (const char *key : {"CurrentLevels", "TheLevel", "StringTerminator", "TypingPriority", "MemoPos", "Factor",
                            "MetronomeFrequence", "SoundFiles", "SoundBegin", "StepperIncrement"})
        QVERIFY2(c.settingsRepairs().contains(key), key);

    // Too few levels: all stay at their factory contents.
    Started t;
    t.store({{"CurrentLevels", levels.mid(0, 30)}});
    t.start();
    QCOMPARE(t.c->settings().currentLevels, TrainingLevels::factoryLevels());
    QVERIFY(t.c->settingsRepairs().contains("CurrentLevels"));
}

// The rule settings are chosen from pop-ups: a stored value that no item
// offers takes the factory value, and the pop-up shows it.
void TestSettingsLoad::ruleValuesOffTheirPopUpsAreRepaired_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("loaded");
    const struct { const char *key; int factory; int offered; } rules[] = {
        {"IncMin", 5, 8}, {"MistakeMax", 1, 0}, {"Rule_3", 3, 10}, {"Rule_4", 10, 25}, {"Rule_5", 0, 250}};
    for (const auto &r : rules) {
        QTest::newRow(qPrintable(QStringLiteral("%1 offered").arg(r.key))) << r.key << QVariant(r.offered) << r.offered;
        QTest::newRow(qPrintable(QStringLiteral("%1 between items").arg(r.key))) << r.key << QVariant(7) << r.factory;
        QTest::newRow(qPrintable(QStringLiteral("%1 negative").arg(r.key))) << r.key << QVariant(-1) << r.factory;
        QTest::newRow(qPrintable(QStringLiteral("%1 huge").arg(r.key))) << r.key << QVariant(qint64(1) << 40) << r.factory;
    }
}

void TestSettingsLoad::ruleValuesOffTheirPopUpsAreRepaired()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(int, loaded);
    Started s;
    s.store({{key, stored}});
    s.start();
    Controller &c = *s.c;
    const QMap<QString, std::pair<int32_t, QComboBox *>> rule{
        {"IncMin", {c.settings().rule1, widgets().rule_1}}, {"MistakeMax", {c.settings().rule2, widgets().rule_2}}, {"Rule_3", {c.settings().rule3, widgets().rule_3}},
        {"Rule_4", {c.settings().rule4, widgets().rule_4}}, {"Rule_5", {c.settings().rule5, widgets().rule_5}}};
    QCOMPARE(rule[key].first, loaded);
    QCOMPARE(PopUp::selectedTag(rule[key].second), loaded);
    QCOMPARE(c.settingsRepairs().contains(key), stored != QVariant(loaded));
}

void TestSettingsLoad::numbersOfTheWrongKindAreRepaired_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Check>("check");
    const Check level = [](Controller &c) { QCOMPARE(c.settings().level, 4); };
    const Check frequency = [](Controller &c) { QCOMPARE(c.settings().metronomeFrequency, 40); };
    const Check rule2 = [](Controller &c) { QCOMPARE(c.settings().rule2, 1); };
    const Check countDown = [](Controller &c) { QCOMPARE(c.settings().countDown, 10); };
    const Check keyboard = [](Controller &c) { QCOMPARE(c.settings().keyboardType, 0x414E5349u); };
    const Check soundEnd = [](Controller &c) { QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::End)->currentIndex(), 7); };
    // Beyond the 64-bit range (once undefined behaviour), and of another kind.
    QTest::newRow("1e300 as a level") << "TheLevel" << QVariant(1e300) << level;
    QTest::newRow("-1e300 as a frequency") << "MetronomeFrequence" << QVariant(-1e300) << frequency;
    QTest::newRow("1e300 as a rule") << "MistakeMax" << QVariant(1e300) << rule2;
    QTest::newRow("1e300 as a countdown") << "CountDown" << QVariant(1e300) << countDown;
    QTest::newRow("text as a level") << "TheLevel" << QVariant("twelve") << level;
    QTest::newRow("number text as a level") << "TheLevel" << QVariant("12") << level;
    QTest::newRow("list as a sound") << "SoundEnd" << QVariant(QVariantList{3}) << soundEnd;
    QTest::newRow("object as a keyboard type") << "KeyboardType" << QVariant(QVariantMap{{"a", 1}}) << keyboard;
    QTest::newRow("truth value as a rule") << "MistakeMax" << QVariant(true) << rule2;
    QTest::newRow("text as a countdown") << "CountDown" << QVariant("soon") << countDown;
}

void TestSettingsLoad::numbersOfTheWrongKindAreRepaired()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(Check, check);
    Started s;
    s.store({{key, stored}});
    s.start();
    check(*s.c);
    QCOMPARE(s.c->settingsRepairs(), QStringList{key});
}

void TestSettingsLoad::damagedFileStartsOnFactoryValues()
{
    Started s;
    s.store({});
    QDir().mkpath(QFileInfo(s.settingsFile()).absolutePath());
    QFile f(s.settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\"TheLevel\": 12, \"Forced");
    f.close();
    s.start();
    QCOMPARE(s.c->settings().level, 4);
    QVERIFY(QFile::exists(s.settingsFile() + ".damaged"));
    QVERIFY(QFile::exists(CrashMark::runningPath(s.settingsFile())));
}

void TestSettingsLoad::restoreAsksForConfirmation()
{
    Started s;
    s.store({});
    s.start();
    Alerts::clearLog();
    int answer = 1001;
    Alerts::setResponder([&](const AlertContent &) { return answer; });
    widgets(s.mainWindow()).prefsPanel->show();
    s.c->preferencesPanel().restoreDefaultSettings();
    QVERIFY(widgets(s.mainWindow()).prefsPanel->isHidden());
    QCOMPARE(Alerts::log().size(), 1);
    QCOMPARE(Alerts::log()[0].buttons, (QStringList{"Confirm", "Cancel"}));
    QCOMPARE(Alerts::log()[0].message,
             QString("The default settings will be restored\nafter the next start\n\nApplication will be terminated"));
    QVERIFY(Alerts::log()[0].critical);
    QVERIFY(!s.c->lifecycle().defaultsRestoredAtQuit());

    answer = 1000;
    s.c->preferencesPanel().restoreDefaultSettings();
    QVERIFY(s.c->lifecycle().defaultsRestoredAtQuit());
    Alerts::setResponder({});
}

KLAVOLO_TEST_MAIN(TestSettingsLoad)
} // namespace tst_settingsload
#include "tst_settingsload.moc"

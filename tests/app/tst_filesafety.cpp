// No sequence of crashes, resets and failed writes loses a session of the
// statistics history, and the user hears of every file that could not be
// written or was set aside.

#include <QtTest>

#include "app/Controller.h"
#include "app/FileNotices.h"
#include "app/record/SessionRecord.h"
#include "app/quit/QuitSequence.h"
#include "tests/support/UnderTest.h"
#include "app/Interface.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "engine/TypingEngine.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "platform/KeyboardLayouts.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "platform/SettingsStore.h"
#include "platform/HistoryBackup.h"
#include "platform/HistoryFile.h"
#include "statistics/StatisticsHistory.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadOnlyFolder.h"
#include "platform/CrashMark.h"

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_filesafety {

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A history of sessions named by their start texts.
QByteArray historyOf(const QStringList &sessions)
{
    StatisticsHistory h;
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
        StatisticsHistory::Entry e;
        e.sessionStarted = *it;
        e.sessionTerminated = QStringLiteral(" 12:00 ");
        e.typingDuration = 11;
        h.prepend(e);
    }
    return HistoryFile::toXml(h);
}

QStringList sessionsIn(const QString &path)
{
    QStringList names;
    StatisticsHistory h;
    if (HistoryFile::fromPropertyList(readFile(path), h))
        for (int k = 0; k < h.sessionCount(); ++k)
            names << h.entry(k).sessionStarted;
    return names;
}

// Every session of the history and of all its backups.
QStringList everySession(const QString &history)
{
    QStringList all = sessionsIn(history) + sessionsIn(HistoryBackup::backupPath(history));
    for (const QString &dated : HistoryBackup::datedBackups(history))
        all += sessionsIn(dated);
    all.sort();
    return all;
}

// A file's contents in the table below: a number of sessions, "damaged", or
// nothing at all.
constexpr int none = -2, damaged = -1;

QByteArray contentsFor(int kind, const QString &prefix)
{
    if (kind == damaged)
        return "months of typing, damaged";
    QStringList sessions;
    for (int k = 0; k < kind; ++k)
        sessions << QStringLiteral("%1 %2").arg(prefix).arg(k);
    return historyOf(sessions);
}

// The program on a home folder: a controller with its interface, started on
// the stored settings (the crash check and the load), its window shown.
struct Run {
    QString home;
    std::unique_ptr<Controller> c;
    std::unique_ptr<Interface> ui;

    // `wholeStartUp`: the program's own start-up (startUp()), not only the
    // settings load; `keepsAnswers`: the keyboard type the user gives is kept
    // where the program keeps it.
    explicit Run(const QString &folder, bool wholeStartUp = false, bool keepsAnswers = false) : home(folder)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/data"));
        qputenv("XKB_DEFAULT_LAYOUT", "us");
        qputenv("XKB_DEFAULT_MODEL", "pc105");
        SettingsStore::resetStandard();
        makeUnderTest(c, ui);
        // As the program keeps it beside its single-instance lock.
        QDir().mkpath(home + "/runtime");
        c->settingsKeeper().keepQuitNoteAt(quitNote());
        KeyboardLayouts::Options options;
        options.askXServer = false;
        options.defaultKeyboardFile = home + "/no-keyboard-file";
        c->keyboardLayout().setService(std::make_shared<KeyboardLayouts>(options));
        c->keyboardLayout().setHardwareType([] { return KeyboardType::ansi; });
        if (keepsAnswers)
            c->keyboardLayout().setAnswerPath(home + "/config/Klavolo/keyboard type");
        if (wholeStartUp) {
            c->startUp();
        } else {
            c->setUpInterface();
            c->settingsKeeper().loadSettings();
        }
        widgets().window->show();
        programState().endQuietBusySpell();
        Application::instance()->setDelegate(c.get());
    }
    ~Run()
    {
        Application::instance()->setDelegate(nullptr);
        dropUnderTest(c, ui);
        SettingsStore::resetStandard();
    }
    QString history() const { return home + "/data/Klavolo/statAccu"; }
    QString settings() const { return home + "/config/Klavolo/Klavolo.json"; }
    QString quitNote() const { return home + "/runtime/klavolo.quit"; }
    // A session of `seconds` typing time ends with a quit by closing the window.
    void quitAfter(float seconds, const QString &started)
    {
        c->settingsToArrange().createReport = true;
        c->sessionRecord().setSessionStartedDate(QDateTime::fromString(started.trimmed(), "yyyy-MM-dd HH:mm"));
        ExerciseCounters &k = c->engine().editCounters();
        k.characterSumTot = 3000, k.characterSpeedSumTot = 2990, k.clockSumTot = seconds;
        widgets().window->close();
    }
};

// Standard error, caught in a file while it lives.
struct StandardError {
    QTemporaryFile file;
    int saved = -1;
    StandardError()
    {
        std::fflush(stderr);
        if (file.open()) {
            saved = ::dup(2);
            ::dup2(file.handle(), 2);
        }
    }
    ~StandardError() { restore(); }
    void restore()
    {
        std::fflush(stderr);
        if (saved >= 0) {
            ::dup2(saved, 2);
            ::close(saved);
            saved = -1;
        }
    }
    // The lines said so far that hold `text`.
    int lines(const QString &text)
    {
        std::fflush(stderr);
        QFile said(file.fileName());
        if (!said.open(QIODevice::ReadOnly))
            return -1;
        return int(QString::fromUtf8(said.readAll()).split('\n').filter(text).size());
    }
};

// The settings left by a run that did not end in an orderly quit.
void storeCrashFlag(const QString &home)
{
    SettingsStore s(home + "/config/Klavolo/Klavolo.json");
    s.setBool("ForcedQuit", true);
    s.setString("VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")");
    s.sync();
}

// Stands in for the closing animation: it starts (busy) when the controller
// asks for it, and its last request follows once the run loop goes on.
struct ClosingAnimationStandIn {
    QObject observer;
    int started = 0;
    explicit ClosingAnimationStandIn(Controller &c)
    {
        QObject::connect(&c, &Controller::closingAnimationRequested, &observer, [this, &c] {
            ++started;
            programState().beginQuietBusySpell();
            QTimer::singleShot(0, &observer, [&c] { c.quitSequence().terminateAfterAnimation(); });
        });
    }
};


// While it lives, a folder where a save fails: filled up (no room left), or
// turned read-only.  holds() tells whether it could be made so.
struct UnwritableFolder {
    std::unique_ptr<FullDisk> full;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    UnwritableFolder(const QString &folder, bool turnedReadOnly)
    {
        if (turnedReadOnly)
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
        else
            full = std::make_unique<FullDisk>(folder, 0);
    }
    bool holds() const { return !readOnly || readOnly->holds(); }
};

// The two ways a settings folder stops taking the save, and what is told.
void cannotSaveRows()
{
    QTest::addColumn<bool>("readOnly");   // else full
    QTest::addColumn<QString>("reason");
    QTest::newRow("a full disk") << false << "No space left on device";
    QTest::newRow("a folder turned read-only") << true << ReadOnlyFolder::reason();
}
}

class TestFileSafety : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Application::instance()->listenForOutsideQuits(); }
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        answers = std::make_unique<QSignalSpy>(Application::instance(), &Application::terminateAnswered);
        Alerts::clearLog();
        Alerts::setResponder([](const AlertContent &) { return 1000; });
    }
    void cleanup()
    {
        Alerts::setResponder({});
        answers.reset();
        home.reset();
    }

    // ---- the backup of the history ----------------------------------------------------
    void aBackupWithSessionsIsNeverReplaced_data()
    {
        QTest::addColumn<int>("history");
        QTest::addColumn<int>("backup");
        QTest::addColumn<int>("backupAfter");   // sessions in statAccu.bak afterwards (damaged: the damaged bytes)
        QTest::addColumn<int>("datedAfter");    // the same for the one dated backup, none: there is none
        QTest::newRow("no history") << none << 3 << 3 << none;
        QTest::newRow("a history without sessions") << 0 << 3 << 3 << none;
        QTest::newRow("no backup yet") << 3 << none << 3 << none;
        QTest::newRow("a backup without sessions") << 2 << 0 << 2 << none;
        QTest::newRow("both hold sessions, the history fewer") << 1 << 3 << 1 << 3;
        QTest::newRow("both hold sessions, the history more") << 4 << 2 << 4 << 2;
        QTest::newRow("a damaged backup") << 2 << damaged << 2 << damaged;
        QTest::newRow("a damaged history") << damaged << 3 << damaged << 3;
    }
    void aBackupWithSessionsIsNeverReplaced()
    {
        QFETCH(int, history);
        QFETCH(int, backup);
        QFETCH(int, backupAfter);
        QFETCH(int, datedAfter);
        const QString path = home->filePath("statAccu");
        const QString bak = HistoryBackup::backupPath(path);
        if (history != none)
            writeFile(path, contentsFor(history, "new"));
        if (backup != none)
            writeFile(bak, contentsFor(backup, "old"));
        const QStringList before = everySession(path);

        const HistoryBackup::Result result = HistoryBackup::keepAside(path);
        QVERIFY(result.error.isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(everySession(path), before);
        QCOMPARE(readFile(bak), contentsFor(backupAfter, backupAfter == backup ? "old" : "new"));
        const QStringList dated = HistoryBackup::datedBackups(path);
        QCOMPARE(dated.size(), datedAfter == none ? 0 : 1);
        if (datedAfter != none) {
            QCOMPARE(result.datedBackup, dated[0]);
            QCOMPARE(readFile(dated[0]), contentsFor(datedAfter, "old"));
        }
    }

    void theNewestDatedBackupsStay()
    {
        const QString path = home->filePath("statAccu");
        for (int round = 0; round < 8; ++round) {
            writeFile(path, historyOf({QStringLiteral("round %1").arg(round)}));
            if (QFile::exists(HistoryBackup::backupPath(path))) {
                // Each backup dated a day after the one before.
                QFile bak(HistoryBackup::backupPath(path));
                QVERIFY(bak.open(QIODevice::ReadWrite));
                QVERIFY(bak.setFileTime(QDateTime(QDate(2026, 1, 1 + round), QTime(9, 0)), QFileDevice::FileModificationTime));
            }
            QVERIFY(HistoryBackup::keepAside(path).keptAside);
        }
        const QStringList dated = HistoryBackup::datedBackups(path);
        QCOMPARE(dated.size(), HistoryBackup::keptDatedBackups);
        QVERIFY2(dated.first().endsWith("statAccu-2026-01-04-090000.bak"), qPrintable(dated.first()));
        QCOMPARE(sessionsIn(dated.first()), QStringList{"round 2"});
        QCOMPARE(sessionsIn(dated.last()), QStringList{"round 6"});
        QCOMPARE(sessionsIn(HistoryBackup::backupPath(path)), QStringList{"round 7"});
    }

    // ---- crashes, quits and a folder that cannot be written ----------------------------
    void crashQuitCrashKeepsEverySession_data()
    {
        QTest::addColumn<float>("typingSeconds");
        QTest::newRow("a counted session between the crashes") << 700.0f;
        QTest::newRow("a short session between the crashes") << 30.0f;
    }
    void crashQuitCrashKeepsEverySession()
    {
        QFETCH(float, typingSeconds);
        storeCrashFlag(home->path());
        const QStringList months{" 2026-01-01 09:00 ", " 2026-02-01 09:00 ", " 2026-03-01 09:00 "};
        writeFile(home->filePath("data/Klavolo/statAccu"), historyOf(months));
        QStringList expected = months;
        {
            Run first(home->path());   // the crash recovery puts the history aside
            QVERIFY(first.c->lifecycle().lastRunWasForcedToQuit());
            QCOMPARE(sessionsIn(HistoryBackup::backupPath(first.history())), months);
            first.quitAfter(typingSeconds, " 2026-04-01 09:00 ");
            QTRY_COMPARE(answers->size(), 1);
            if (typingSeconds >= 600)
                expected << " 2026-04-01 09:00 ";
            expected.sort();
            QCOMPARE(everySession(first.history()), expected);
        }
        {
            Run second(home->path());   // an ordinary start; the run then ends in a crash
            QVERIFY(!second.c->lifecycle().lastRunWasForcedToQuit());
        }
        Run third(home->path());        // the second recovery
        QVERIFY(third.c->lifecycle().lastRunWasForcedToQuit());
        QVERIFY(!QFile::exists(third.history()));
        expected.sort();
        QCOMPARE(everySession(third.history()), expected);
        QCOMPARE(sessionsIn(HistoryBackup::backupPath(third.history())).size(), typingSeconds >= 600 ? 1 : 3);
    }

    void aReadOnlyConfigFolderLosesNoSession()
    {
        // The crash flag cannot be cleared: every start is a recovery.  Each
        // start is a process of its own, as it is for the program.
        storeCrashFlag(home->path());
        const QStringList months{" 2026-01-01 09:00 ", " 2026-02-01 09:00 "};
        writeFile(home->filePath("data/Klavolo/statAccu"), historyOf(months));
        for (const char *folder : {"", "config", "data", "data/Klavolo"})
            OrdinaryUser::permit(home->filePath(folder), true);
        OrdinaryUser::permit(home->filePath("data/Klavolo/statAccu"), true);
        OrdinaryUser::permit(home->filePath("config/Klavolo"), false);
        QStringList expected = months;
        for (int run = 0; run < 3; ++run) {
            const QString started = QStringLiteral(" 2026-04-0%1 09:00 ").arg(run + 1);
            QProcess start;
            start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            start.start(QCoreApplication::applicationFilePath(), {"--one-run", home->path(), started});
            QVERIFY(start.waitForFinished(60000));
            // A recovery, told once that the settings cannot be saved.
            QCOMPARE(QString::fromUtf8(start.readAllStandardOutput()).trimmed(),
                     QString("recovery; told: %1").arg(home->filePath("config/Klavolo/Klavolo.json")));
            QCOMPARE(start.exitCode(), 0);
            expected << started;
            expected.sort();
            QCOMPARE(everySession(home->filePath("data/Klavolo/statAccu")), expected);
        }
        OrdinaryUser::permit(home->filePath("config/Klavolo"), true);
    }

    // ---- telling the user --------------------------------------------------------------
    void theUserHearsOnceOfAFileProblem_data()
    {
        QTest::addColumn<bool>("readOnly");   // else a damaged settings file
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        QTest::newRow("settings that cannot be written")
            << true << "Klavolo could not save its settings." << "ermission denied";
        QTest::newRow("a damaged settings file") << false << "The settings file was damaged and has been set aside."
                                                 << "Klavolo.json.damaged";
    }
    void theUserHearsOnceOfAFileProblem()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        const QString settings = home->filePath("config/Klavolo/Klavolo.json");
        writeFile(settings, readOnly ? QByteArray("{}") : QByteArray("{\"TheLevel\": 1"));
        for (const char *folder : {"", "config", "data"})
            OrdinaryUser::permit(home->filePath(folder), true);
        OrdinaryUser::permit(home->filePath("config/Klavolo"), !readOnly);
        OrdinaryUser user;
        Run r(home->path());
        QCOMPARE(Alerts::log().size(), 0);   // nothing shown before the window is in use

        r.c->housekeeping().tick();         // the housekeeping tick shows it
        QCOMPARE(Alerts::log().size(), 1);
        const AlertContent alert = Alerts::log().at(0);
        QCOMPARE(alert.message, message);
        QVERIFY2(alert.informative.contains(settings), qPrintable(alert.informative));
        QVERIFY2(alert.informative.contains(reason), qPrintable(alert.informative));

        // The same file again: no second alert this run.
        r.c->settingsStore()->setBool("SUCheckAtStartup", false);
        r.c->settingsKeeper().syncSettings();
        r.c->housekeeping().tick();
        QCOMPARE(Alerts::log().size(), 1);
        OrdinaryUser::permit(home->filePath("config/Klavolo"), true);
    }

    void aQuitFromTheInterfaceTellsBeforeLeaving()
    {
        writeFile(home->filePath("data/Klavolo/statAccu"), historyOf({" 2026-01-01 09:00 "}));
        const QByteArray before = readFile(home->filePath("data/Klavolo/statAccu"));
        Run r(home->path());
        ClosingAnimationStandIn animation(*r.c);
        r.c->settingsToArrange().createReport = true;
        r.c->engine().editCounters().clockSumTot = 700;
        {
            FullDisk full(home->filePath("data/Klavolo"), 0);
            programState().quitAskedFromInside();   // the Quit command
            Application::instance()->terminate();
        }
        // The answer waits for the user: the alerts first (the history, then
        // the run log, whose pages had no room either), the closing animation after them.
        QCOMPARE(answers->size(), 1);
        QCOMPARE(answers->at(0).at(0).toBool(), false);
        QCOMPARE(Alerts::log().size(), 2);
        QCOMPARE(Alerts::log()[0].message, QString("Klavolo could not save the statistics history."));
        QVERIFY(Alerts::log()[0].informative.contains(r.history()));
        QVERIFY(Alerts::log()[0].informative.contains("No space left on device"));
        QCOMPARE(Alerts::log()[1].message, QString("Klavolo could not write the run log."));
        QTRY_COMPARE(answers->size(), 2);
        QCOMPARE(animation.started, 1);
        QCOMPARE(answers->at(1).at(0).toBool(), true);
        QCOMPARE(readFile(r.history()), before);
        QCOMPARE(Alerts::log().size(), 2);
    }

    // The run log of a quit from the window: a full desktop sends it to the
    // support folder, a full support folder leaves no page to put together;
    // either is told in the window with its reason and where the run log went.
    void aRunLogThatCannotBeWrittenIsTold_data()
    {
        QTest::addColumn<QString>("fullFolder");
        QTest::addColumn<QStringList>("told");       // in the alert on the run log, besides its path
        QTest::addColumn<bool>("copyKept");          // "last run log.pdf" in the support folder
        QTest::newRow("a full desktop") << "Desktop"
                                        << QStringList{"No space left on device", "last run log.pdf"} << true;
        QTest::newRow("a full support folder")
            << "data/Klavolo" << QStringList{"No space left on device", "data/Klavolo", "was left as it was"} << false;
    }
    void aRunLogThatCannotBeWrittenIsTold()
    {
        QFETCH(QString, fullFolder);
        QFETCH(QStringList, told);
        QFETCH(bool, copyKept);
        Run r(home->path());
        ClosingAnimationStandIn animation(*r.c);
        QVERIFY(QDir().mkpath(home->filePath("Desktop")));
        const QString runLog = home->filePath("Desktop/Klavolo Run Log.pdf");
        writeFile(runLog, "the run log of the last quit");
        r.c->settingsToArrange().runLogName = runLog;
        r.c->settingsToArrange().createReport = true;
        r.c->sessionRecord().startSessionLog();
        {
            FullDisk full(home->filePath(fullFolder), 100);
            programState().quitAskedFromInside();   // the Quit command
            Application::instance()->terminate();
        }
        QTRY_COMPARE(answers->size(), 2);
        QCOMPARE(readFile(runLog), QByteArray("the run log of the last quit"));
        const QString copy = SessionRecord::lastRunLogPath();
        QCOMPARE(QFile::exists(copy), copyKept);
        QList<AlertContent> aboutTheRunLog;
        for (const AlertContent &alert : Alerts::log())
            if (alert.message == QStringLiteral("Klavolo could not write the run log."))
                aboutTheRunLog.append(alert);
        QCOMPARE(aboutTheRunLog.size(), 1);
        const QString details = aboutTheRunLog[0].informative;
        QVERIFY2(details.contains(runLog), qPrintable(details));
        for (const QString &text : told)
            QVERIFY2(details.contains(text), qPrintable(details));
        if (copyKept)
            QVERIFY2(details.contains(copy), qPrintable(details));
    }

    void aQuitFromASignalTellsNoOne()
    {
        writeFile(home->filePath("data/Klavolo/statAccu"), historyOf({" 2026-01-01 09:00 "}));
        const QByteArray before = readFile(home->filePath("data/Klavolo/statAccu"));
        Run r(home->path());
        r.c->settingsToArrange().createReport = true;
        r.c->engine().editCounters().clockSumTot = 700;
        {
            FullDisk full(home->filePath("data/Klavolo"), 100);
            ::raise(SIGTERM);
            QTRY_COMPARE(answers->size(), 1);
        }
        QCOMPARE(answers->at(0).at(0).toBool(), true);   // at once, without waiting for anyone
        QCOMPARE(Alerts::log().size(), 0);
        // Said on standard error: the history, and the run log that had no room for its pages.
        QCOMPARE(r.c->fileNotices().toldFiles(), (QStringList{r.history(), r.c->settings().runLogName}));
        QCOMPARE(readFile(r.history()), before);
    }

    // ---- a quit killed while the run log is made ---------------------------------------
    // The quit writes the settings (with the mark of an orderly quit) first,
    // and the history before it prints a page of the run log: a kill while
    // the history is written keeps the settings and every stored session (this
    // session's may be lost), a kill while the run log is made costs only the
    // run log.  The quit runs in a program of its own, killed the moment it
    // begins to write the file of the row.
    void aKillWhileTheRunLogIsMadeCostsOnlyTheRunLog_data()
    {
        QTest::addColumn<QString>("moment");   // the name of the file whose writing is the moment
        QTest::addColumn<bool>("sessionKept");   // this session is in the history (else it may be)
        QTest::newRow("the history") << "statAccu" << false;
        QTest::newRow("the session log's page") << "report 1" << true;
        QTest::newRow("the table of the sessions") << "report 2" << true;
        QTest::newRow("the second graph's image") << "graph2.tiff" << true;
        QTest::newRow("the run log itself") << "Klavolo Run Log.pdf" << true;
    }
    void aKillWhileTheRunLogIsMadeCostsOnlyTheRunLog()
    {
        QFETCH(QString, moment);
        QFETCH(bool, sessionKept);
        // A long history, so that the run log takes a while.
        QStringList months;
        for (int k = 0; k < 10000; ++k)
            months << QStringLiteral(" 2020-01-01 %1 ").arg(k, 5, 10, QLatin1Char('0'));
        writeFile(home->filePath("data/Klavolo/statAccu"), historyOf(months));
        QVERIFY(QDir().mkpath(home->filePath("Desktop")));

        QProcess quit;
        quit.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quit.start(QCoreApplication::applicationFilePath(), {"--killed-quit", home->path(), moment});
        QVERIFY(quit.waitForFinished(120000));
        QCOMPARE(quit.exitStatus(), QProcess::CrashExit);   // killed, at the moment
        QVERIFY(!quit.readAllStandardOutput().contains("not killed"));

        Run next(home->path());
        QVERIFY(!next.c->lifecycle().lastRunWasForcedToQuit());
        QCOMPARE(next.c->settings().level, 9);   // the run's own setting
        QStringList expected = months;
        if (sessionKept || sessionsIn(next.history()).contains(" 2026-04-01 09:00 "))
            expected << " 2026-04-01 09:00 ";
        expected.sort();
        QCOMPARE(everySession(next.history()), expected);
        QCOMPARE(sessionsIn(next.history()).size(), expected.size());
    }

    // ---- the next start ----------------------------------------------------------------
    // A quit from outside (a signal, logging out) cannot show what went wrong:
    // the next start tells it, once, and clears what a killed quit left.
    void aQuitFromOutsideIsToldAtTheNextStart()
    {
        const QString folder = home->filePath("data/Klavolo");
        const QString runLog = home->filePath("no such folder/Klavolo Run Log.pdf");
        {
            Run first(home->path());
            first.c->settingsToArrange().createReport = true;
            first.c->settingsToArrange().runLogName = runLog;
            first.c->sessionRecord().startSessionLog();
            ::raise(SIGTERM);
            QTRY_COMPARE(answers->size(), 1);
            QCOMPARE(Alerts::log().size(), 0);
        }
        QVERIFY(QFile::exists(SessionRecord::lastRunLogPath()));
        // What a quit killed while it wrote left behind, some time ago.
        const QStringList left{"report 1.klavolo-2x7q", "statAccu.klavolo-k3", "graph2.tiff.gqf7g6"};
        for (const QString &name : left) {
            writeFile(QDir(folder).filePath(name), "half written");
            QFile file(QDir(folder).filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }

        {
            Run next(home->path(), true);
            for (const QString &name : left)
                QVERIFY2(!QFile::exists(QDir(folder).filePath(name)), qPrintable(name));
            next.c->housekeeping().tick();
            QCOMPARE(Alerts::log().size(), 1);
            const AlertContent alert = Alerts::log().at(0);
            QCOMPARE(alert.message, QString("Klavolo could not write the run log."));
            QVERIFY2(alert.informative.contains(runLog), qPrintable(alert.informative));
            QVERIFY2(alert.informative.contains(SessionRecord::lastRunLogPath()), qPrintable(alert.informative));
        }
        Run again(home->path(), true);
        again.c->housekeeping().tick();
        QCOMPARE(Alerts::log().size(), 1);   // told once
    }

    // A run killed while it wrote a file left the write's temporary file
    // beside it.  The next start removes those of every file the program
    // writes: the settings (and the mark of a run under way, a copy of damaged
    // ones), the keyboard type, the history, the reports and images, the kept
    // notices and pasted text, the run log and its copy, the desktop's list of
    // recent files.  Nothing else goes: not a name like theirs, not one newer
    // than the start, not a link or a folder of such a name, not another user's.
    void aStartRemovesWhatKilledWritesLeft()
    {
        const QString config = home->filePath("config/Klavolo");
        const QString support = home->filePath("data/Klavolo");
        const QString desktop = home->filePath("Desktop");
        QVERIFY(QDir().mkpath(support));
        QVERIFY(QDir().mkpath(desktop));
        {
            SettingsStore s(config + "/Klavolo.json");
            s.setString(Setting::runLogName.key, desktop + "/Klavolo Run Log.pdf");
            s.setString("VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")");
            QVERIFY(s.sync());
        }
        writeFile(config + "/Klavolo.json.damaged", "{\"TheLevel\": \"seven\"}");   // a copy kept before

        const QStringList removed{config + "/Klavolo.json.klavolo-x3f9q",
                                  config + "/Klavolo.json.running.klavolo-0",
                                  config + "/Klavolo.json.damaged.klavolo-zz",
                                  config + "/Klavolo.json.damaged-2.klavolo-a7",
                                  config + "/keyboard type.klavolo-k2",
                                  support + "/statAccu.klavolo-1a",
                                  support + "/report 2.klavolo-7",
                                  support + "/graph2.tiff.klavolo-g",
                                  support + "/quit notices.json.klavolo-q",
                                  support + "/last import.rtf.klavolo-r",
                                  support + "/last run log.pdf.klavolo-c",
                                  desktop + "/Klavolo Run Log.pdf.klavolo-p3",
                                  home->filePath("data/recently-used.xbel.klavolo-b")};
        QStringList kept{config + "/Klavolo.json.damaged",
                         config + "/Klavolo.json.bak",
                         config + "/Klavolo.json.x3f9q",
                         config + "/Klavolo.json.klavolo-UPPER",
                         config + "/Klavolo.json.klavolo-abcdefg",
                         config + "/Klavolo.jsonx.klavolo-ab",
                         config + "/notes.klavolo-ab",
                         support + "/notes.rtf.klavolo-ab",
                         desktop + "/My Klavolo Run Log.pdf.klavolo-ab",
                         home->filePath("data/recently-used.xbel.tmp")};
        const qint64 earlier = QDateTime::currentSecsSinceEpoch() - 60;
        auto touch = [](const QString &path, qint64 when) {
            const timespec times[2] = {{when, 0}, {when, 0}};
            return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
        };
        for (const QString &path : removed + kept) {
            if (!QFile::exists(path))
                writeFile(path, "half written");
            QVERIFY2(touch(path, earlier), qPrintable(path));
        }
        // Written after the start began (a write going on now).
        for (const QString &path : {config + "/Klavolo.json.klavolo-new", support + "/statAccu.klavolo-new"}) {
            writeFile(path, "being written");
            QVERIFY(touch(path, earlier + 3600));
            kept << path;
        }
        // A link and folders of such names.
        QVERIFY(QFile::link(config + "/Klavolo.json.bak", config + "/Klavolo.json.klavolo-ln"));
        for (const QString &folder : {config + "/keyboard type.klavolo-dir", support + "/report 1.klavolo-dir"})
            QVERIFY(QDir().mkdir(folder));
        for (const QString &path : {config + "/Klavolo.json.klavolo-ln", config + "/keyboard type.klavolo-dir",
                                    support + "/report 1.klavolo-dir"}) {
            QVERIFY(touch(path, earlier));
            kept << path;
        }
        if (OtherUser::available()) {
            const QString others = config + "/Klavolo.json.klavolo-other";
            writeFile(others, "another user's");
            QVERIFY(OtherUser::own(others));
            QVERIFY(touch(others, earlier));
            kept << others;
        }

        Run next(home->path(), true, true);
        auto lies = [](const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); };
        for (const QString &path : removed)
            QVERIFY2(!lies(path), qPrintable(path + " is still there"));
        for (const QString &path : std::as_const(kept))
            QVERIFY2(lies(path), qPrintable(path + " was removed"));
        QCOMPARE(readFile(config + "/Klavolo.json.bak"), QByteArray("half written"));
    }

    // ---- a failed settings save ----------------------------------------------------------
    // A settings file that cannot be written is told in the window once a run,
    // however often the run syncs it, and said once on standard error:
    // whether it fails because the folder filled up during the run or from
    // the start (a link the user made to another user's file).
    void aFailedSettingsSaveIsToldOnce_data()
    {
        QTest::addColumn<bool>("fromTheStart");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a full disk at the quit") << false << "No space left on device";
        QTest::newRow("a link to another user's file") << true << "ermission denied";
    }
    void aFailedSettingsSaveIsToldOnce()
    {
        QFETCH(bool, fromTheStart);
        QFETCH(QString, reason);
        if (fromTheStart && ::geteuid() != 0)
            QSKIP("needs root: the file is root's, the program runs with an ordinary user's file access");
        const QString settings = home->filePath("config/Klavolo/Klavolo.json");
        writeFile(settings, "{}");
        std::unique_ptr<OrdinaryUser> user;
        if (fromTheStart) {
            // Another user's settings file, which the user may read, not write.
            const QString others = home->filePath("others/Klavolo.json");
            writeFile(others, "{\"TheLevel\": 6}");
            QVERIFY(QFile::remove(settings));
            QVERIFY(QFile::link(others, settings));
            for (const char *folder : {"", "config", "config/Klavolo", "data"})
                OrdinaryUser::permit(home->filePath(folder), true);
            OrdinaryUser::permit(home->filePath("others"), false);
            OrdinaryUser::permit(others, false);
            user = std::make_unique<OrdinaryUser>();
        }
        StandardError said;
        {
            Run r(home->path());
            ClosingAnimationStandIn animation(*r.c);
            r.c->settingsToArrange().createReport = false;
            // The start writes no setting: a file that cannot be written is
            // found by the quit's save.
            r.c->housekeeping().tick();
            QCOMPARE(Alerts::log().size(), 0);
            {
                std::unique_ptr<FullDisk> full;
                if (!fromTheStart)
                    full = std::make_unique<FullDisk>(home->filePath("config/Klavolo"), 0);
                programState().quitAskedFromInside();   // the Quit command
                Application::instance()->terminate();
            }
            QTRY_COMPARE(answers->size(), 2);
            QCOMPARE(animation.started, 1);
        }
        said.restore();
        user.reset();
        QList<AlertContent> aboutTheSettings;
        for (const AlertContent &alert : Alerts::log())
            if (alert.message == QStringLiteral("Klavolo could not save its settings."))
                aboutTheSettings.append(alert);
        QCOMPARE(aboutTheSettings.size(), 1);
        const AlertContent alert = aboutTheSettings.at(0);
        QVERIFY2(alert.informative.contains(settings), qPrintable(alert.informative));
        QVERIFY2(alert.informative.contains(reason), qPrintable(alert.informative));
        QCOMPARE(said.lines("Klavolo could not save its settings."), 1);
    }

    // An orderly quit whose save fails (the folder filled up or turned
    // read-only during the run) is no crash: the next start, with the folder
    // as it was, keeps the settings saved before and the history, and tells
    // once that the last quit could not save; no recovery notice waits for the
    // first line.  The quit (its answer, then the closing animation's end)
    // takes the mark away, or notes that it could not, once.
    void aQuitThatCannotSaveIsNoCrash_data()
    {
        cannotSaveRows();
    }
    void aQuitThatCannotSaveIsNoCrash()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        const QString settings = home->filePath("config/Klavolo/Klavolo.json");
        writeFile(settings, QJsonDocument(QJsonObject{{"TheLevel", 7}, {"TypingPriority", 0},
                                                      {"VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")"}})
                                .toJson());
        const QStringList months{" 2026-01-01 09:00 ", " 2026-02-01 09:00 "};
        writeFile(home->filePath("data/Klavolo/statAccu"), historyOf(months));
        StandardError said;
        {
            Run first(home->path());
            ClosingAnimationStandIn animation(*first.c);
            first.c->settingsToArrange().createReport = false;
            first.c->settingsChanges().set(Setting::level, 9);
            {
                // (Until the closing animation's last request is answered.)
                const UnwritableFolder unwritable(home->filePath("config/Klavolo"), readOnly);
                if (!unwritable.holds())
                    QSKIP("no read-only bind mount can be made here");
                programState().quitAskedFromInside();   // the Quit command
                Application::instance()->terminate();
                QTRY_COMPARE(answers->size(), 2);
            }
            QCOMPARE(Alerts::log().size(), 1);
            QCOMPARE(Alerts::log().at(0).message, QString("Klavolo could not save its settings."));
            QVERIFY2(Alerts::log().at(0).informative.contains(reason), qPrintable(Alerts::log().at(0).informative));
        }
        said.restore();
        // The mark stays in the read-only folder, and the note of the quit
        // says so once.
        QCOMPARE(said.lines(CrashMark::runningPath(settings)), readOnly ? 1 : 0);
        QCOMPARE(QFile::exists(CrashMark::runningPath(settings)), readOnly);
        QCOMPARE(QJsonDocument::fromJson(readFile(settings)).object().value("TheLevel").toInt(), 7);
        Alerts::clearLog();

        Run next(home->path());
        QVERIFY(!next.c->lifecycle().lastRunWasForcedToQuit());
        QCOMPARE(next.c->settings().level, 7);
        QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 7);
        QCOMPARE(programState().typingPriority(), 0);
        QCOMPARE(sessionsIn(next.history()), months);
        QVERIFY(!QFile::exists(HistoryBackup::backupPath(next.history())));
        next.c->housekeeping().tick();
        QCOMPARE(Alerts::log().size(), 1);
        QCOMPARE(Alerts::log().at(0).message, QString("Klavolo could not save its settings when it last quit."));
        QVERIFY2(Alerts::log().at(0).informative.contains(settings), qPrintable(Alerts::log().at(0).informative));
        QVERIFY(!QFile::exists(next.quitNote()));   // this start's mark replaced it
    }

    // A quit from outside (a signal) whose save fails keeps its notice for
    // the next start, which tells the failure once, with its reason: not
    // again as the mark of the unsaved quit.
    void aQuitFromOutsideThatCannotSaveIsToldOnce_data()
    {
        cannotSaveRows();
    }
    void aQuitFromOutsideThatCannotSaveIsToldOnce()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        const QString settings = home->filePath("config/Klavolo/Klavolo.json");
        writeFile(settings, QJsonDocument(QJsonObject{{"TheLevel", 7}, {"VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")"}})
                                .toJson());
        {
            Run first(home->path());
            first.c->settingsToArrange().createReport = false;
            first.c->settingsChanges().set(Setting::level, 9);
            const UnwritableFolder unwritable(home->filePath("config/Klavolo"), readOnly);
            if (!unwritable.holds())
                QSKIP("no read-only bind mount can be made here");
            ::raise(SIGTERM);
            QTRY_COMPARE(answers->size(), 1);
            QCOMPARE(Alerts::log().size(), 0);
        }
        QVERIFY(QFile::exists(FileNotices::keptPath()));

        Run next(home->path(), true);
        QCOMPARE(next.c->settings().level, 7);
        next.c->housekeeping().tick();
        next.c->housekeeping().tick();
        QCOMPARE(Alerts::log().size(), 1);
        const AlertContent alert = Alerts::log().at(0);
        QCOMPARE(alert.message, QString("Klavolo could not save its settings."));
        for (const QString &told : {QString("At Klavolo's last quit:"), settings, reason})
            QVERIFY2(alert.informative.contains(told), qPrintable(alert.informative));
    }

    // Values of the wrong kind (edited by hand) take their factory values, as
    // the alert says; the file as it was is kept beside the one the quit
    // writes.  Where no copy can be kept, the file is left as it is and
    // nothing is saved over it.
    void valuesOfTheWrongKindAreKeptInACopy_data()
    {
        QTest::addColumn<bool>("copyKept");   // else the folder cannot be written
        QTest::newRow("a folder of the user's") << true;
        QTest::newRow("a folder that cannot be written") << false;
    }
    void valuesOfTheWrongKindAreKeptInACopy()
    {
        QFETCH(bool, copyKept);
        if (!copyKept && ::geteuid() != 0)
            QSKIP("needs root: the folder is root's, the program runs with an ordinary user's file access");
        const QString settings = home->filePath("config/Klavolo/Klavolo.json");
        const QByteArray edited = "{\"TheLevel\": \"seven\", \"Scrolling\": false, \"SoundFiles\": \"none\"}";
        writeFile(settings, edited);
        std::unique_ptr<OrdinaryUser> user;
        if (!copyKept) {
            for (const char *folder : {"", "config", "data"})
                OrdinaryUser::permit(home->filePath(folder), true);
            OrdinaryUser::permit(home->filePath("config/Klavolo"), false);
            user = std::make_unique<OrdinaryUser>();
        }
        {
            Run r(home->path());
            QCOMPARE(r.c->settings().level, 4);
            QVERIFY(!r.c->settings().scrolling);   // what could be read stays
            r.c->housekeeping().tick();
            QVERIFY(!Alerts::log().isEmpty());
            const AlertContent alert = Alerts::log().at(0);
            QCOMPARE(alert.message, QString("Some settings were damaged and have been set back to their factory values."));
            for (const char *key : {"TheLevel", "SoundFiles"})
                QVERIFY2(alert.informative.contains(key), qPrintable(alert.informative));
            QVERIFY2(alert.informative.contains(copyKept ? settings + ".damaged" : "no setting is saved to it"),
                     qPrintable(alert.informative));
            r.c->settingsKeeper().saveSettings();
            r.c->quitSequence().markOrderlyQuit();
        }
        user.reset();
        OrdinaryUser::permit(home->filePath("config/Klavolo"), true);
        if (copyKept) {
            QCOMPARE(readFile(settings + ".damaged"), edited);
            const QJsonObject saved = QJsonDocument::fromJson(readFile(settings)).object();
            QCOMPARE(saved.value("TheLevel").toInt(), 4);
            QCOMPARE(saved.value("Scrolling").toBool(true), false);
        } else {
            QCOMPARE(readFile(settings), edited);
            QVERIFY(!QFile::exists(settings + ".damaged"));
        }
    }

    // ---- a history that is no file ------------------------------------------------------
    // At the history's name a named pipe (a read would wait for a writer for
    // good), a link to /dev/zero (an endless read) or a huge file: the quit
    // neither waits nor reads it whole.  What is no file is left as it is and
    // told; a huge file is kept aside as damaged and a new history begun.
    // The settings are saved all the same.
    void aHistoryThatIsNoFileStopsNoQuit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("a link to /dev/zero") << "zero";
        QTest::newRow("a file of 300 MB") << "huge";
    }
    void aHistoryThatIsNoFileStopsNoQuit()
    {
        QFETCH(QString, kind);
        const QString history = home->filePath("data/Klavolo/statAccu");
        QVERIFY(QDir().mkpath(QFileInfo(history).absolutePath()));
        const QByteArray name = QFile::encodeName(history);
        if (kind == "pipe") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == "zero") {
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        } else {
            QFile huge(history);   // sparse: it takes no room on the disk
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(qint64(300) * 1024 * 1024));
        }
        struct stat before {};
        QCOMPARE(::lstat(name.constData(), &before), 0);
        {
            Run r(home->path());
            r.c->settingsToArrange().level = 9;
            QElapsedTimer clock;
            clock.start();
            r.quitAfter(700, " 2026-04-01 09:00 ");
            QTRY_COMPARE(answers->size(), 1);
            QVERIFY2(clock.elapsed() < 20000, "the quit waited for the history");
            QVERIFY(r.c->fileNotices().toldFiles().contains(kind == "huge" ? history + ".damaged" : history));
        }
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        if (kind == "huge") {
            QCOMPARE(QFileInfo(history + ".damaged").size(), qint64(300) * 1024 * 1024);
            QCOMPARE(sessionsIn(history), QStringList{" 2026-04-01 09:00 "});
        } else {
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode, before.st_mode);
        }
        Run next(home->path());
        QVERIFY(!next.c->lifecycle().lastRunWasForcedToQuit());
        QCOMPARE(next.c->settings().level, 9);
    }

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QSignalSpy> answers;
};

// One start of the program on the home folder `argv[2]` as an ordinary user:
// a session of twelve typing minutes begun at `argv[3]`, ended by closing the
// window.  Says whether the start was a recovery and which files were told of.
int oneRun(int argc, char **argv)
{
    // The run log goes to this home folder too, where the user may write.
    qputenv("HOME", argv[2]);
    Application app(argc, argv);
    OrdinaryUser user;
    Run r(QString::fromLocal8Bit(argv[2]));
    const bool recovery = r.c->lifecycle().lastRunWasForcedToQuit();
    r.quitAfter(720, QString::fromLocal8Bit(argv[3]));
    std::printf("%s; told: %s\n", recovery ? "recovery" : "ordinary start", qPrintable(r.c->fileNotices().toldFiles().join(", ")));
    return 0;
}

// A quit with the report on, killed (SIGKILL) the moment it begins to write
// the file named `argv[3]` (in the support folder or on the desktop) of the
// home folder `argv[2]`: a session of twelve typing minutes begun at
// " 2026-04-01 09:00 ", the level 9 chosen, ended by closing the window.
// Says "not killed" when the moment never came.
int killedQuit(int argc, char **argv)
{
    const QString home = QString::fromLocal8Bit(argv[2]);
    const QByteArray moment = argv[3];
    qputenv("HOME", argv[2]);
    Application app(argc, argv);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    for (const QString &folder : {home + "/data/Klavolo", home + "/Desktop"})
        ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    std::thread([watch, moment] {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QByteArray(event->name).startsWith(moment))
                    ::kill(::getpid(), SIGKILL);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }).detach();
    Run r(home);
    r.c->settingsToArrange().level = 9;
    r.quitAfter(720, " 2026-04-01 09:00 ");
    std::printf("not killed\n");
    return 0;
}

int runTests(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--one-run")
        return oneRun(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--killed-quit")
        return killedQuit(argc, argv);
    Application app(argc, argv);
    TestFileSafety test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_filesafety

#include "tst_filesafety.moc"

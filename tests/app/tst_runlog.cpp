// The run log: put together at quit from this quit's report files, written
// atomically to its path (or kept in the support folder when that fails), and
// its file chosen in the preferences.

#include <QtTest>

#include "tests/support/ControllerFixture.h"
#include "app/record/SessionRecord.h"
#include "app/quit/QuitSequence.h"
#include "tests/support/OtherUser.h"
#include "app/FileNotices.h"
#include "tests/support/PdfTools.h"

#include "tests/support/CurrentProgramState.h"
#include "engine/TypingEngine.h"
#include "widgets/Controls.h"
#include "widgets/FileDialogs.h"
#include "platform/Paths.h"
#include "statistics/RunLogPlan.h"

#include <QComboBox>

#include <algorithm>
#include <QDialog>
#include <QDirIterator>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_runlog {

namespace {

const QDateTime morning(QDate(2024, 3, 7), QTime(9, 5));

// A running controller with the report on, its clock at `morning`, and its
// run log in a folder of its own.
struct Quitting : ControllerFixture {
    Quitting()
    {
        c->sessionRecord().setClock([] { return morning; });
        c->settingsToArrange().createReport = true;
        QDir().mkpath(home.filePath("Desktop"));
        c->settingsToArrange().runLogName = home.filePath("Desktop/Klavolo Run Log.pdf");
        c->sessionRecord().showRunLogName();
    }
    // Prints `pages` (separated by form feeds) to "report <number>".
    void print(int number, const QString &pages)
    {
        c->sessionRecord().setLog({});
        c->sessionRecord().appendToLog(pages, {});
        QVERIFY(c->sessionRecord().printReport(number));
    }
    // The words of each page of the run log, and the rotation of each page.
    QStringList pageTexts() const
    {
        QStringList out;
        for (int p = 1, n = PdfTools::pageCount(c->settings().runLogName); p <= n; ++p)
            out << PdfTools::text(c->settings().runLogName, p).simplified();
        return out;
    }
    QList<int> rotations() const
    {
        QList<int> out;
        for (int p = 1, n = PdfTools::pageCount(c->settings().runLogName); p <= n; ++p)
            out << PdfTools::rotation(c->settings().runLogName, p);
        return out;
    }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// While it lives, this thread's file accesses are checked as those of an
// ordinary user, even when the test runs as root (whom folder permissions do
// not stop).
struct OrdinaryUser {
    static constexpr uid_t nobody = 65534;
    const bool root = geteuid() == 0;
    bool active = false;
    OrdinaryUser()
    {
        if (!root)
            return;
        setfsuid(nobody);
        active = int(setfsuid(uid_t(-1))) == int(nobody);
        if (!active)
            setfsuid(0);
    }
    ~OrdinaryUser()
    {
        if (active)
            setfsuid(0);
    }
};

// Every folder below (and with) `folder` open to everyone.
void openToEveryone(const QString &folder)
{
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                     | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(folder, all);
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile::setPermissions(path, QFileInfo(path).isDir() ? all : all & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    }
}

}

class TestRunLog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void quitWritesTheRunLog();
    void pagesOfThisQuit_data();
    void pagesOfThisQuit();
    void staleReportsStayOut();
    void failedReportIsLeftOut();
    void unwritableFolderKeepsTheOldRunLog();
    void aLinkOfAnotherUserIsNotWrittenThrough();
    void chooser_data();
    void chooser();
    void chooserPanel();
};

void TestRunLog::init()
{
    FileDialogs::setResponder({});
}

void TestRunLog::cleanup()
{
    FileDialogs::setResponder({});
}

void TestRunLog::quitWritesTheRunLog()
{
    Quitting f;
    f.c->sessionRecord().startSessionLog();
    ExerciseCounters &k = f.c->engine().editCounters();
    k.characterSumTot = 300, k.brownSumTot = 12, k.characterSpeedSumTot = 290, k.clockSumTot = 150;
    writeAll(f.c->settings().runLogName, "the run log of the last quit");

    f.c->sessionRecord().runLogSteps(true);

    const QString log = f.c->settings().runLogName;
    QVERIFY(PdfTools::checksClean(log));
    // The session log first, then the table and the two graphs of this quit.
    RunLogPlan::Reports printed;
    for (size_t n = 0; n < printed.size(); ++n)
        printed[n] = f.c->sessionRecord().reportManifests()[n].pageHasContent;
    const QList<RunLogPlan::Page> plan = RunLogPlan::plan(printed, 0);
    QCOMPARE(PdfTools::pageCount(log), int(plan.size()));
    for (int r : {1, 2, 3, 4})
        QVERIFY2(std::any_of(plan.begin(), plan.end(), [r](const RunLogPlan::Page &p) { return p.report == r; }),
                 qPrintable(QString::number(r)));
    const int sessionLogPages = f.c->sessionRecord().reportManifests()[1].pageCount();
    const QStringList lines = PdfTools::lines(log, 1);
    QCOMPARE(lines.mid(0, 2), (QStringList{"2024-03-07 09:05", "Session started"}));
    QCOMPARE(PdfTools::lines(log, sessionLogPages).last(),
             QStringLiteral("Effective speed: 111 characters per minute / 22 words per minute"));
    for (int page = 1; page <= int(plan.size()); ++page)
        QCOMPARE(PdfTools::rotation(log, page), 0);
    // Nothing else was left beside it.
    QCOMPARE(QDir(QFileInfo(log).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Klavolo Run Log.pdf"});
    QVERIFY(!QFile::exists(SessionRecord::lastRunLogPath()));
}

void TestRunLog::pagesOfThisQuit_data()
{
    // What each report printed (pages separated by "|", "-" for none), the
    // keyboard image count, and the run log's pages ("~" marks a page turned
    // a quarter turn).
    QTest::addColumn<QString>("keyboards");
    QTest::addColumn<QString>("sessionLog");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("averageGraph");
    QTest::addColumn<QString>("effectiveGraph");
    QTest::addColumn<int>("images");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("no key typed") << " " << "L1" << "T1" << "G1" << "E1" << 0
                                  << QStringList{"L1", "T1", "G1", "E1"};
    QTest::newRow("one keyboard") << "K1| " << "L1" << "T1" << "G1" << "E1" << 1
                                  << QStringList{"L1", "~K1", "T1", "G1", "E1"};
    QTest::newRow("four keyboards") << "K1|K2|K3|K4" << "L1|L2" << "T1" << "G1" << "E1" << 4
                                    << QStringList{"L1", "L2", "~K1", "~K2", "~K3", "~K4", "T1", "G1", "E1"};
    QTest::newRow("blank last pages left out") << "K1|K2| " << "L1|L2| " << "T1| " << "G1|G2" << "E1| " << 2
                                               << QStringList{"L1", "L2", "~K1", "~K2", "T1", "G1", "E1"};
    QTest::newRow("last pages with text stay") << "-" << "L1|L2" << "T1|T2" << "G1" << "E1|E2" << 0
                                               << QStringList{"L1", "L2", "T1", "T2", "G1", "E1", "E2"};
    QTest::newRow("graphs not printed") << "K1" << "L1" << "T1" << "-" << "-" << 1
                                        << QStringList{"L1", "~K1", "T1"};
    QTest::newRow("only the session log") << "-" << "L1| " << "-" << "-" << "-" << 0 << QStringList{"L1"};
}

void TestRunLog::pagesOfThisQuit()
{
    QFETCH(QString, keyboards);
    QFETCH(QString, sessionLog);
    QFETCH(QString, table);
    QFETCH(QString, averageGraph);
    QFETCH(QString, effectiveGraph);
    QFETCH(int, images);
    QFETCH(QStringList, pages);
    Quitting f;
    f.c->sessionRecord().removeReportFiles();
    const QString printed[] = {keyboards, sessionLog, table, averageGraph, effectiveGraph};
    for (int n = 0; n < 5; ++n)
        if (printed[n] != QLatin1String("-"))
            f.print(n, QString(printed[n]).replace(u'|', u'\f'));

    f.c->sessionRecord().assembleRunLog(images);

    QVERIFY(PdfTools::checksClean(f.c->settings().runLogName));
    QStringList expectedTexts;
    QList<int> expectedRotations;
    for (const QString &p : pages) {
        expectedTexts << QString(p).remove(u'~');
        expectedRotations << (p.startsWith(u'~') ? 90 : 0);
    }
    QCOMPARE(f.pageTexts(), expectedTexts);
    QCOMPARE(f.rotations(), expectedRotations);
}

void TestRunLog::staleReportsStayOut()
{
    Quitting f;
    // An earlier quit left every report file; this one draws no keyboard image.
    QVERIFY(Paths::createSupportFolder());
    for (int n = 0; n < 5; ++n)
        f.print(n, QStringLiteral("STALE%1|STALE").arg(n));
    f.c->sessionRecord().setLog({});
    f.c->sessionRecord().startSessionLog();

    f.c->sessionRecord().runLogSteps(true);

    // Nothing was typed: "report 0" is printed anew from an empty text.
    QCOMPARE(f.c->sessionRecord().reportManifests()[0].pageHasContent, QList<bool>{false});
    QVERIFY(!PdfTools::text(SessionRecord::reportFilePath(0)).contains(QStringLiteral("STALE")));
    const QString text = PdfTools::text(f.c->settings().runLogName);
    QVERIFY(text.contains(QStringLiteral("Session started")));
    QVERIFY2(!text.contains(QStringLiteral("STALE")), qPrintable(text));
}

void TestRunLog::failedReportIsLeftOut()
{
    Quitting f;
    f.print(1, QStringLiteral("L1"));
    f.print(2, QStringLiteral("T1"));
    // The table's print failed: its manifest is empty, whatever file lies there.
    f.c->sessionRecord().setReportManifest(2, {});
    f.c->sessionRecord().assembleRunLog(0);
    QCOMPARE(f.pageTexts(), QStringList{"L1"});

    // Nothing printed at all: the run log of the last quit stays as it is.
    writeAll(f.c->settings().runLogName, "the run log of the last quit");
    f.c->sessionRecord().removeReportFiles();
    f.c->sessionRecord().assembleRunLog(0);
    QCOMPARE(readAll(f.c->settings().runLogName), QByteArray("the run log of the last quit"));
    QVERIFY(!QFile::exists(SessionRecord::lastRunLogPath()));
    QCOMPARE(f.c->fileNotices().toldFiles(), QStringList{f.c->settings().runLogName});
    const QString details = f.c->fileNotices().pending().last().details;
    QVERIFY2(details.contains(QStringLiteral("was left as it was")), qPrintable(details));
}

void TestRunLog::unwritableFolderKeepsTheOldRunLog()
{
    Quitting f;
    programState().quitAskedFromOutside();
    f.c->sessionRecord().startSessionLog();
    const QString folder = f.home.filePath("locked");
    QVERIFY(QDir().mkpath(folder));
    f.c->settingsToArrange().runLogName = folder + "/Klavolo Run Log.pdf";
    writeAll(f.c->settings().runLogName, "the run log of the last quit");
    QVERIFY(Paths::createSupportFolder());
    openToEveryone(f.home.path());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::ExeOther);
    OrdinaryUser ordinary;
    if (ordinary.root && !ordinary.active)
        QSKIP("file accesses cannot be checked as an ordinary user's here");

    const TerminateReply reply = f.c->quitSequence().applicationShouldTerminate(nullptr);
    // Told (on standard error: the quit came from outside) with the reason and where the run log went.
    QCOMPARE(f.c->fileNotices().toldFiles(), QStringList{f.c->settings().runLogName});
    const QString details = f.c->fileNotices().pending().last().details;
    QVERIFY2(details.contains(QStringLiteral("ermission denied")), qPrintable(details));
    QVERIFY2(details.contains(SessionRecord::lastRunLogPath()), qPrintable(details));

    QCOMPARE(reply, TerminateReply::Now);   // the quit goes on
    QCOMPARE(readAll(f.c->settings().runLogName), QByteArray("the run log of the last quit"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Klavolo Run Log.pdf"});   // no partial file
    QCOMPARE(PdfTools::lines(SessionRecord::lastRunLogPath()).mid(0, 2),
             (QStringList{"2024-03-07 09:05", "Session started"}));
    QVERIFY(PdfTools::checksClean(SessionRecord::lastRunLogPath()));
}

// The run log chosen in a shared folder (sticky, open to everyone, like
// /tmp), where another user has laid a link of that name to a file of the
// user's: the quit does not write through it (the file stays as it was) and
// keeps the run log in the support folder, as for any run log it cannot write.
void TestRunLog::aLinkOfAnotherUserIsNotWrittenThrough()
{
    if (!OtherUser::available())
        QSKIP("only root can give a file to another user");
    Quitting f;
    programState().quitAskedFromOutside();
    f.c->sessionRecord().startSessionLog();
    const QString notes = f.home.filePath("notes.txt");
    writeAll(notes, "the user's notes");
    const QString shared = f.home.filePath("shared");
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                              | QFile::WriteOther | QFile::ExeOther));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    f.c->settingsToArrange().runLogName = shared + "/Klavolo Run Log.pdf";
    QVERIFY(QFile::link(notes, f.c->settings().runLogName));
    QVERIFY(OtherUser::own(f.c->settings().runLogName));

    const TerminateReply reply = f.c->quitSequence().applicationShouldTerminate(nullptr);

    QCOMPARE(reply, TerminateReply::Now);
    // Told (on standard error: the quit came from outside) with the reason and where the run log went.
    QCOMPARE(f.c->fileNotices().toldFiles(), QStringList{f.c->settings().runLogName});
    const QString details = f.c->fileNotices().pending().last().details;
    QVERIFY2(details.contains(QStringLiteral("another user")), qPrintable(details));
    QVERIFY2(details.contains(SessionRecord::lastRunLogPath()), qPrintable(details));
    QCOMPARE(readAll(notes), QByteArray("the user's notes"));
    QVERIFY(QFileInfo(f.c->settings().runLogName).isSymLink());
    QCOMPARE(QDir(shared).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Klavolo Run Log.pdf"});
    QCOMPARE(PdfTools::lines(SessionRecord::lastRunLogPath()).mid(0, 2),
             (QStringList{"2024-03-07 09:05", "Session started"}));
}

void TestRunLog::chooser_data()
{
    // The item chosen (tag), what the save panel answers ("" cancels), a file
    // lying at that name after the rule, the answer to the question that
    // then comes (1000: replace), the resulting name ("" for the old one) and
    // whether the off sound plays after the on sound.
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("offSound");
    QTest::newRow("tag 1: back to the path") << 1 << "-" << "" << 0 << "" << false;
    QTest::newRow("tag 0: nothing") << 0 << "-" << "" << 0 << "" << false;
    QTest::newRow("OK: the rule applies") << 2 << "Notes.2/week.3.log" << "" << 0 << "Notes.2/week.pdf" << false;
    QTest::newRow("OK: no dot") << 2 << "Notes.2/week" << "" << 0 << "Notes.2/week.pdf" << false;
    QTest::newRow("OK: a leading dot") << 2 << "Notes.2/.hidden" << "" << 0 << "Notes.2/.pdf" << false;
    QTest::newRow("Cancel") << 2 << "" << "" << 0 << "" << true;
    QTest::newRow("a file there: replace") << 2 << "Notes.2/week.3.log" << "Notes.2/week.pdf" << 1000
                                           << "Notes.2/week.pdf" << false;
    QTest::newRow("a file there: cancel") << 2 << "Notes.2/week.3.log" << "Notes.2/week.pdf" << 1001 << "" << true;
    QTest::newRow("a file at the chosen name only") << 2 << "Notes.2/week.3.log" << "Notes.2/week.3.log" << 0
                                                    << "Notes.2/week.pdf" << false;
    QTest::newRow("the run log itself: no question") << 2 << "Desktop/Klavolo Run Log.pdf"
                                                     << "Desktop/Klavolo Run Log.pdf" << 0
                                                     << "Desktop/Klavolo Run Log.pdf" << false;
}

void TestRunLog::chooser()
{
    QFETCH(int, tag);
    QFETCH(QString, answer);
    QFETCH(QString, existing);
    QFETCH(int, question);
    QFETCH(QString, result);
    QFETCH(bool, offSound);
    Quitting f;
    const QString before = f.c->settings().runLogName;
    QDir().mkpath(f.home.filePath("Notes.2"));
    if (!existing.isEmpty())
        writeAll(f.home.filePath(existing), "a file of the user's");
    int panels = 0;
    FileDialogs::setResponder([&](const FileQuestion &) {
        ++panels;
        return answer.isEmpty() ? QString() : f.home.filePath(answer);
    });
    int asked = 0;
    AlertContent alert;
    Alerts::setResponder([&](const AlertContent &a) {
        ++asked;
        alert = a;
        return question;
    });
    f.newSounds();

    QComboBox *popUp = widgets().runLogPath;
    popUp->setCurrentIndex(PopUp::indexOfItemWithTag(popUp, tag));
    emit popUp->activated(popUp->currentIndex());   // as a choice in the pop-up sends it

    const QString expected = result.isEmpty() ? before : f.home.filePath(result);
    QCOMPARE(f.c->settings().runLogName, expected);
    QCOMPARE(PopUp::selectedTag(popUp), 0);
    QCOMPARE(popUp->itemText(PopUp::indexOfItemWithTag(popUp, 0)), expected);
    QCOMPARE(panels, tag == 2 ? 1 : 0);
    QCOMPARE(asked, question ? 1 : 0);
    if (asked) {
        QVERIFY2(alert.message.contains(QStringLiteral("\"week.pdf\"")), qPrintable(alert.message));
        QCOMPARE(alert.buttons.size(), 2);
    }
    QStringList sounds;
    if (tag == 2)
        sounds << f.c->views().preferences->soundPopUp(SoundSlot::On)->currentText();
    if (offSound)
        sounds << f.c->views().preferences->soundPopUp(SoundSlot::Off)->currentText();
    QCOMPARE(f.newSounds(), sounds);
    // Choosing writes nothing.
    if (existing.isEmpty() && !result.isEmpty())
        QVERIFY(!QFile::exists(expected));
    if (!existing.isEmpty())
        QCOMPARE(readAll(f.home.filePath(existing)), QByteArray("a file of the user's"));
}

void TestRunLog::chooserPanel()
{
    for (const bool textured : {true, false}) {
        Quitting f;
        f.c->settingsToArrange().windowIsTextured = textured;
        widgets().windowColorWell->setColor(QColor(10, 120, 30));
        f.c->settingsToArrange().runLogName = f.home.filePath("Notes.2/My Log.pdf");
        FileQuestion seen;
        FileDialogs::setResponder([&](const FileQuestion &panel) {
            seen = panel;
            return QString();
        });
        PopUp::selectItemWithTag(widgets().runLogPath, 2);
        f.c->sessionRecord().customizeRunLogName(SessionRecord::RunLogItem::ChooseAnother);
        QCOMPARE(seen.title, QStringLiteral("Klavolo - Save Run Log As..."));
        QCOMPARE(seen.message, QStringLiteral("Customize run log's file name and location:"));
        QCOMPARE(seen.prompt, QStringLiteral("Save"));
        QCOMPARE(seen.folder, f.home.filePath("Notes.2"));
        QVERIFY(seen.save);
        QVERIFY(!seen.confirmOverwrite);
        QVERIFY(seen.fileName.isEmpty());
        QVERIFY(seen.types.isEmpty());
        QCOMPARE(seen.background, textured ? QColor() : QColor(10, 120, 30));
    }
}

KLAVOLO_TEST_MAIN(TestRunLog)
} // namespace tst_runlog
#include "tst_runlog.moc"

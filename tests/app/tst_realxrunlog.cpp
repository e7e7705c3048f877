// The run log on the real program: a quit killed while it writes the run log
// leaves the run log's temporary beside it on the desktop, and the next start
// removes it (and nothing else of the desktop).

#include "tests/support/RealX.h"

#include "platform/HistoryFile.h"
#include "statistics/StatisticsHistory.h"

#include <QDateTime>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_realxrunlog {

class TestRealXRunLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { server.stop(); }
    void aRunLogKilledWhileWrittenIsGoneAtTheNextStart();

private:
    RealX::Server server;
};

namespace {

const QString runLogName = QStringLiteral("Klavolo Run Log.pdf");
const QString temporaryStart = runLogName + QStringLiteral(".klavolo-");

// A history of `sessions` sessions, so that the run log has pages to write.
StatisticsHistory history(int sessions)
{
    StatisticsHistory h;
    const QDateTime first(QDate(2020, 1, 1), QTime(9, 0));
    for (int n = sessions - 1; n >= 0; --n)
        h.prepend(StatisticsHistory::makeEntry(first.addSecs(qint64(n) * 3600), first.addSecs(qint64(n) * 3600 + 1800),
                                               30, 6000 + n % 500, 60 + n % 40, 200 + n % 90));
    return h;
}

// What `folder` holds.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Waits until a run-log temporary in the folder `watch` follows is written
// to, and kills the program at that moment.  False, with the reason in `why`,
// when the program ended without writing one, or wrote none in `timeoutMs`
// (under the sanitizers, on two cores shared with other work, the reports
// written before the run log took over four minutes).
bool killWhileTheRunLogIsWritten(int watch, RealX::Program &program, int timeoutMs, QString *why)
{
    QElapsedTimer clock;
    clock.start();
    alignas(inotify_event) char buffer[8192];
    while (clock.elapsed() < timeoutMs) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 200) <= 0) {
            QCoreApplication::processEvents();   // the program's end
            if (!program.running()) {
                *why = QStringLiteral("the program %1 after %2 ms without writing a run log")
                           .arg(program.ending())
                           .arg(clock.elapsed());
                return false;
            }
            continue;
        }
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len && QFile::decodeName(event->name).startsWith(temporaryStart)) {
                ::kill(pid_t(program.pid()), SIGKILL);
                return true;
            }
        }
    }
    *why = QStringLiteral("no run log written in %1 ms; the program is %2").arg(timeoutMs).arg(program.ending());
    return false;
}

}

void TestRealXRunLog::initTestCase()
{
    REALX_SKIP_UNLESS_AVAILABLE();
    QVERIFY2(server.start(), qPrintable(server.error()));
    QVERIFY(server.setKeyboard(QStringLiteral("us"), QString(), QStringLiteral("pc104")));
}

void TestRealXRunLog::aRunLogKilledWhileWrittenIsGoneAtTheNextStart()
{
    RealX::Program program(server);
    const QString desktop = QDir(program.homePath()).filePath(QStringLiteral("Desktop"));
    QVERIFY(QDir().mkpath(desktop));
    QVERIFY(QDir().mkpath(program.dataPath()));
    // Enough sessions that the run log takes a while to write.
    QString error;
    QVERIFY2(HistoryFile::save(history(20000), QDir(program.dataPath()).filePath(QStringLiteral("statAccu")), &error),
             qPrintable(error));
    const QVariantMap settings{{"VersionNumber", RealX::Program::versionText()},
                               {"ForcedQuit", false},
                               {"CreateReport", true},
                               {"ShowBackground", false},
                               {"DrawerOpen", false},
                               {"SUCheckAtStartup", false}};
    program.storeSettings(settings);
    // Files of the user's on the desktop with names like the temporary's.
    const QStringList users{runLogName + QStringLiteral(".bak"), runLogName + QStringLiteral(".klavolo-notes.txt")};
    for (const QString &name : users) {
        QFile file(QDir(desktop).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }

    QVERIFY(program.start());
    QVERIFY2(!program.waitForMainWindow().isEmpty(), qPrintable(program.standardError()));
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(desktop).constData(), IN_MODIFY) >= 0);
    // The quit from outside (a logout): the history, the reports, then the run log.
    ::kill(pid_t(program.pid()), SIGTERM);
    // Within the fifteen minutes CTest gives this test (tests/CMakeLists.txt),
    // with the start before and the next start after.
    QString why;
    QVERIFY2(killWhileTheRunLogIsWritten(watch, program, 840000, &why), qPrintable(why + '\n' + program.standardError()));
    QVERIFY(!program.waitForQuit(10000));   // killed
    QStringList left = entriesOf(desktop);
    for (const QString &name : users)
        QVERIFY(left.removeOne(name));
    QCOMPARE(left.size(), 1);   // the run log's temporary, and no run log
    const QString leftover = QDir(desktop).filePath(left[0]);
    QVERIFY2(left[0].startsWith(temporaryStart), qPrintable(left[0]));
    QVERIFY(QFileInfo(leftover).size() > 0);

    // The next start, in a later second than the kill's last write.
    const qint64 written = QFileInfo(leftover).lastModified().toSecsSinceEpoch();
    QVERIFY(RealX::waitUntil([&] { return QDateTime::currentSecsSinceEpoch() > written; }, 3000));
    QVERIFY(program.start());
    QVERIFY2(!program.waitForMainWindow().isEmpty(), qPrintable(program.standardError()));
    QCOMPARE(entriesOf(desktop), users);
    program.stop();
}

KLAVOLO_TEST_MAIN(TestRealXRunLog)
} // namespace tst_realxrunlog
#include "tst_realxrunlog.moc"

#include <QtTest>

#include "platform/SingleInstance.h"
#include "tests/support/OtherUser.h"
#include "tests/support/LockFiles.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <future>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_singleinstance {

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceHandsItsFilesOver();
    void aLockLeftByAnEndedInstanceIsTakenOver();
    void aQuitLongerThanTheWaitIsWaitedFor();
    void aPrimaryThatNeverAnswersIsGivenUp();
    void realProgramHandsOverAndEndsOnSigterm();
    void aStartWhileTheRunningOneQuitsComesUp();
    void theLockAndTheSocketLieInAPrivateFolder_data();
    void theLockAndTheSocketLieInAPrivateFolder();
    void aRuntimeFolderMadeAfterTheLockHoldsBoth();
    void noHandOverFromAnotherUser();
    void noFilesToAnotherUsersSocket();
    void aLockAndSocketLaidInTheTemporaryFolderAreNotUsed();
    void theSocketIsOpenToItsUserOnly();
    void aHandOverArrivingInPiecesIsTaken_data();
    void aHandOverArrivingInPiecesIsTaken();
    void aLockOfAnotherUserIsTakenOverOrToldAtOnce_data();
    void aLockOfAnotherUserIsTakenOverOrToldAtOnce();
    void aLockNobodyHoldsIsTakenOverAtOnce_data();
    void aLockNobodyHoldsIsTakenOverAtOnce();
    void aLockHeldByARunningProgramIsWaitedFor_data();
    void aLockHeldByARunningProgramIsWaitedFor();
};

// A later start, in a thread of its own while the primary instance's run
// loop answers.
static std::future<SingleInstance::Start> startLater(const QString &key, const QStringList &files, int waitMs)
{
    return std::async(std::launch::async, [=] { return SingleInstance(key).start(files, waitMs); });
}

static bool ready(const std::future<SingleInstance::Start> &later)
{
    return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

namespace {


// A program of another user's that lays a socket (and a lock) where it
// likes, or connects to one and sends bytes: this test program, started again
// (a copy that the other user may run) with these arguments:
//   --other-user listen SOCKET [LOCK]: listens; prints "ready", then
//     "data N" for the bytes every connection sends, until it is killed;
//   --other-user send SOCKET HEX: connects, sends, prints "answer HEX" of
//     what comes back before the connection closes.
int otherUsersProgram(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const QByteArray mode = argv[2];
    const char *path = argv[3];
    if (mode == "start" && argc > 4) {
        // A start of the program's own, in the runtime folder `path`.
        qputenv("XDG_RUNTIME_DIR", path);
        SingleInstance instance(QString::fromLocal8Bit(argv[4]));
        QElapsedTimer clock;
        clock.start();
        const SingleInstance::Start result = instance.start({}, 10000, 120000);
        std::printf("start %d after %lld ms: %s\n", int(result), qint64(clock.elapsed()),
                    qPrintable(instance.problem()));
        std::fflush(stdout);
        return 0;
    }
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (mode == "listen") {
        if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::chmod(path, 0777) != 0
            || ::listen(s, 8) != 0)
            return 1;
        if (argc > 4) {
            // A lock as QLockFile writes it, naming this running program.
            char exe[4096] = {};
            const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
            char host[256] = {};
            ::gethostname(host, sizeof host - 1);
            FILE *lock = std::fopen(argv[4], "w");
            if (!lock || length <= 0)
                return 1;
            std::fprintf(lock, "%d\n%s\n%s\n", int(::getpid()), QFileInfo(QString::fromLocal8Bit(exe)).fileName().toLocal8Bit().constData(), host);
            std::fclose(lock);
        }
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) {
            const int c = ::accept(s, nullptr, nullptr);
            if (c < 0)
                continue;
            timeval wait {2, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(c, buffer, sizeof buffer)) > 0) {
                std::printf("data %d\n", int(n));
                std::fflush(stdout);
            }
            ::close(c);
        }
    }
    if (argc < 5 || ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return 1;
    const QByteArray bytes = QByteArray::fromHex(argv[4]);
    // A program that refuses the connection may close it before the bytes
    // are all sent: that is an answer too (none), not a signal that ends
    // this program unheard.
    if (::send(s, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) != bytes.size())
        std::fprintf(stderr, "other user: the send ended early: %s\n", std::strerror(errno));
    timeval wait {5, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray answer;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(s, buffer, sizeof buffer)) > 0)
        answer.append(buffer, n);
    std::printf("answer %s\n", answer.toHex().constData());
    std::fflush(stdout);
    return 0;
}

struct OtherUsersProgram {
    QTemporaryDir folder;
    QProcess process;
    QByteArray output;
    explicit OtherUsersProgram(const QStringList &arguments)
    {
        // A copy of this program in a folder the other user may enter; it
        // keeps its name, which says which test the copy runs.
        const QString self = QCoreApplication::applicationFilePath();
        const QString copy = folder.filePath(QFileInfo(self).fileName());
        QFile::copy(self, copy);
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        ::chmod(QFile::encodeName(copy).constData(), 0755);
        process.setWorkingDirectory(QStringLiteral("/"));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        OtherUser::start(process, copy, QStringList{QStringLiteral("--other-user")} + arguments);
    }
    ~OtherUsersProgram()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QByteArray read()
    {
        output += process.readAllStandardOutput();
        return output;
    }
    bool waitFor(const QByteArray &text, int ms = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!read().contains(text) && clock.elapsed() < ms && process.state() != QProcess::NotRunning)
            process.waitForReadyRead(100);
        return read().contains(text);
    }
};

bool canRunOtherUsersProgram() { return OtherUser::canRun(); }

// A hand-over of `files`, as a start sends it.
QByteArray handOverBytes(const QStringList &files)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QByteArray("klavolo-handover-1") << files;
    return bytes;
}

// The real program with folders of its own (a runtime folder among them), and
// the paths of its lock and its socket.
struct RealProgramFolders {
    QTemporaryDir home;
    QString runtime = home.filePath(QStringLiteral("runtime"));
    QString lockPath, socketPath;
    RealProgramFolders()
    {
        QDir().mkdir(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        Environment config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        Environment variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const SingleInstance paths;
        lockPath = paths.lockPath();
        socketPath = paths.socketPath();
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KLAVOLO_SOUND_OUTPUT", "none");
        return env;
    }
};


// What a lock says, as QLockFile writes it: a process number, its program, the host.
QByteArray lockNaming(qint64 pid, const QString &program)
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// The number of a process that has ended.
qint64 endedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    if (!ended.waitForStarted())
        return 0;
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    return pid;
}

// A lock file as a start finds it: "empty", naming an "ended" process, or
// naming this test's own process ("running" or "holder"), which runs.
bool layLock(const QString &path, const QString &says)
{
    QFile lock(path);
    if (!lock.open(QIODevice::WriteOnly))
        return false;
    if (says == "ended")
        lock.write(lockNaming(endedProcess(), QStringLiteral("klavolo")));
    else if (says == "running" || says == "holder")
        lock.write(lockNaming(QCoreApplication::applicationPid(),
                              QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    return true;
}

bool isPrivateFolderOfTheUser(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

}

void TestSingleInstance::secondInstanceHandsItsFilesOver()
{
    const QString key = QStringLiteral("klavolo-test-%1").arg(QCoreApplication::applicationPid());
    auto primary = std::make_unique<SingleInstance>(key);
    QVERIFY(primary->becomePrimary());
    QSignalSpy spy(primary.get(), &SingleInstance::handedOver);

    auto second = startLater(key, {"/home/u/one.rtf", "/home/u/two words.rtf"}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(second), 60000);
    QCOMPARE(second.get(), SingleInstance::Start::HandedOver);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{"/home/u/one.rtf", "/home/u/two words.rtf"}));

    // Without files the hand-over asks the running program to come to the front.
    auto third = startLater(key, {}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(third), 60000);
    QCOMPARE(third.get(), SingleInstance::Start::HandedOver);
    QCOMPARE(spy.count(), 2);
    QVERIFY(spy.at(1).at(0).toStringList().isEmpty());

    // A primary instance that is quitting takes nothing: the later start
    // waits for it to be gone and comes up itself.
    primary->stopListening();
    auto fourth = startLater(key, {"/home/u/three.rtf"}, 5000);
    QTest::qWait(500);
    QVERIFY(!ready(fourth));   // still waiting
    const int taken = spy.count();
    primary.reset();   // the quitting one is gone
    QTRY_VERIFY_WITH_TIMEOUT(ready(fourth), 60000);
    QCOMPARE(fourth.get(), SingleInstance::Start::Primary);
    QCOMPARE(taken, 2);
}

void TestSingleInstance::aLockLeftByAnEndedInstanceIsTakenOver()
{
    const QString key = QStringLiteral("klavolo-test-stale-%1").arg(QCoreApplication::applicationPid());
    {
        SingleInstance first(key);
        QVERIFY(first.becomePrimary());
    }
    SingleInstance next(key);
    QVERIFY(next.becomePrimary());
    // Nobody listens on a key that was never taken.
    SingleInstance lonely(key + "-other");
    QVERIFY(!lonely.handOver({}, 300));
}

// A quitting primary refuses every hand-over at once; the later start waits
// for it for as long as it keeps refusing, not only for the silence allowed
// to a primary that does not answer at all.
void TestSingleInstance::aQuitLongerThanTheWaitIsWaitedFor()
{
    const QString key = QStringLiteral("klavolo-test-long-quit-%1").arg(QCoreApplication::applicationPid());
    auto primary = std::make_unique<SingleInstance>(key);
    QVERIFY(primary->becomePrimary());
    primary->stopListening();
    auto later = startLater(key, {}, 300);
    QTest::qWait(1500);   // five times the silence allowed
    QVERIFY(!ready(later));
    primary.reset();
    QTRY_VERIFY_WITH_TIMEOUT(ready(later), 60000);
    QCOMPARE(later.get(), SingleInstance::Start::Primary);
}

// A primary that takes the connection but never answers (hung) is given up
// after the silence allowed, with a message rather than a wait without end.
void TestSingleInstance::aPrimaryThatNeverAnswersIsGivenUp()
{
    const QString key = QStringLiteral("klavolo-test-hung-%1").arg(QCoreApplication::applicationPid());
    SingleInstance hung(key);
    QVERIFY(hung.acquire());
    QLocalServer deaf;   // accepts, never reads
    QLocalServer::removeServer(hung.socketPath());
    QVERIFY(deaf.listen(hung.socketPath()));
    QElapsedTimer clock;
    clock.start();
    auto later = std::async(std::launch::async, [key] { return SingleInstance(key).start({}, 300, 60000); });
    QTRY_VERIFY_WITH_TIMEOUT(ready(later), 20000);
    QCOMPARE(later.get(), SingleInstance::Start::NoAnswer);
    QVERIFY(clock.elapsed() < 20000);
}

void TestSingleInstance::realProgramHandsOverAndEndsOnSigterm()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    const QString socket = SingleInstance().socketPath();

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(KLAVOLO_BINARY, {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);

    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    second.start(KLAVOLO_BINARY, {home.filePath("lesson.rtf")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();   // SIGTERM
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(socket));
}

void TestSingleInstance::aStartWhileTheRunningOneQuitsComesUp()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    const QString socket = SingleInstance().socketPath();
    // A history of a thousand sessions keeps the quit busy for a second or two
    // (its table is printed and it is written again): a start in that time
    // used to hand itself to the quitting program and end, and then nothing
    // was running.  Built with the sanitizers, that quit takes ten times as
    // long, and more on a busy machine (30 s seen at a load of 30 on eight
    // cores; three thousand sessions took 108 s there): each end is waited for
    // as long as two such quits.
    QDir().mkpath(home.filePath("data/Klavolo"));
    QFile history(home.filePath("data/Klavolo/statAccu"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const char *key : {"SessionStarted", "SessionTerminated"}) {
        xml += QByteArray("<key>") + key + "</key>\n<array>\n";
        for (int k = 0; k < 1000; ++k)
            xml += "<string> 2024-03-07 23:50 </string>\n";
        xml += "</array>\n";
    }
    history.write(xml + "</dict>\n</plist>\n");
    history.close();
    const int quitWait = 120000;

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(KLAVOLO_BINARY, {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);

    first.terminate();   // SIGTERM: the quit runs, writing the history
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(KLAVOLO_BINARY, {});
    QVERIFY2(first.waitForFinished(quitWait), "the first start's quit did not end in two minutes");
    QCOMPARE(first.exitCode(), 0);

    // The second start waited for the first to be gone and came up.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 20000);
    QTest::qWait(500);
    QCOMPARE(second.state(), QProcess::Running);
    second.terminate();   // its quit writes the same history: as long a wait as for the first
    QVERIFY2(second.waitForFinished(quitWait), "the second start's quit did not end in two minutes");
    QCOMPARE(second.exitCode(), 0);
}

// The folder of the lock and the socket: the user's runtime folder when it is
// one (missing: made), else a folder of the program's own in the user's cache
// folder, never the temporary folder that all users share.
void TestSingleInstance::theLockAndTheSocketLieInAPrivateFolder_data()
{
    QTest::addColumn<QString>("runtime");   // XDG_RUNTIME_DIR: "unset", "empty", or a folder in the test's folder
    QTest::addColumn<bool>("used");
    QTest::newRow("unset") << "unset" << false;
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("a relative name") << "relative" << false;
    QTest::newRow("a private folder") << "private" << true;
    QTest::newRow("a missing folder") << "missing" << true;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("a folder others may enter") << "open" << false;
    QTest::newRow("a folder of another user") << "other's" << false;
}

void TestSingleInstance::theLockAndTheSocketLieInAPrivateFolder()
{
    QFETCH(QString, runtime);
    QFETCH(bool, used);
    if (runtime == "other's" && !OtherUser::available())
        QSKIP("only root can give a folder to another user");
    QTemporaryDir home;
    Environment cache("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")));
    QString folder = home.filePath("runtime");
    if (runtime == "private" || runtime == "open" || runtime == "other's") {
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), runtime == "open" ? 0755 : 0700), 0);
        if (runtime == "other's")
            QVERIFY(OtherUser::own(folder));
    } else if (runtime == "file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (runtime == "unset") {
        folder = QString();
    } else if (runtime == "empty") {
        folder = "";
    } else if (runtime == "relative") {
        folder = "runtime";
    }
    Environment variable("XDG_RUNTIME_DIR", folder.isNull() ? QByteArray() : QFile::encodeName(folder));
    const QString key = QStringLiteral("klavolo-test-folder-%1").arg(QCoreApplication::applicationPid());

    SingleInstance instance(key);
    QVERIFY(instance.becomePrimary());
    const QString socketFolder = QFileInfo(instance.socketPath()).absolutePath();
    QVERIFY2(isPrivateFolderOfTheUser(socketFolder), qPrintable(socketFolder));
    QVERIFY(QFileInfo::exists(socketFolder + "/" + key + ".lock"));
    QVERIFY(QFileInfo::exists(instance.socketPath()));
    if (used)
        QCOMPARE(socketFolder, folder);
    else
        QVERIFY2(socketFolder.startsWith(home.filePath("cache/Klavolo/runtime-")), qPrintable(socketFolder));
    QVERIFY(QFileInfo(QDir::tempPath()) != QFileInfo(socketFolder));
    // A folder that others may enter stays as it was.
    if (runtime == "open")
        QCOMPARE(QFileInfo(folder).permissions() & QFile::ExeOther, QFile::ExeOther);
}

// The runtime folder named but missing at the start (the program's windows
// make it a moment later): the lock and the socket are in the same folder,
// and a later start finds the running one there.
void TestSingleInstance::aRuntimeFolderMadeAfterTheLockHoldsBoth()
{
    QTemporaryDir home;
    const QString runtime = home.filePath("runtime");
    Environment variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString key = QStringLiteral("klavolo-test-late-runtime-%1").arg(QCoreApplication::applicationPid());
    SingleInstance primary(key);
    QVERIFY(primary.acquire());
    QDir().mkdir(runtime);   // as Qt makes a missing runtime folder
    QVERIFY(primary.listen());
    QSignalSpy spy(&primary, &SingleInstance::handedOver);

    auto second = startLater(key, {"/home/u/one.rtf"}, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(second), 60000);
    QCOMPARE(second.get(), SingleInstance::Start::HandedOver);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QFileInfo(primary.socketPath()).absolutePath(), runtime);
}

// A start of another user's reaching the running program's socket (were it
// where others can reach it) hands it nothing: the program looks at who is
// at the other end first.
void TestSingleInstance::noHandOverFromAnotherUser()
{
    if (!canRunOtherUsersProgram())
        QSKIP("needs root and setpriv to run a program as another user");
    QTemporaryDir runtime;
    Environment variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString key = QStringLiteral("klavolo-test-other-start-%1").arg(QCoreApplication::applicationPid());
    SingleInstance primary(key);
    QVERIFY(primary.becomePrimary());
    QSignalSpy spy(&primary, &SingleInstance::handedOver);
    // Open the way to the socket.
    QCOMPARE(::chmod(QFile::encodeName(runtime.path()).constData(), 0711), 0);
    QCOMPARE(::chmod(QFile::encodeName(primary.socketPath()).constData(), 0777), 0);

    OtherUsersProgram other({"send", primary.socketPath(), QString::fromLatin1(handOverBytes({"/home/u/planted.rtf"}).toHex())});
    // The other user's start ends by itself once the program has closed the
    // connection; the event loop runs meanwhile, so that the program serves it.
    QElapsedTimer clock;
    clock.start();
    while (other.process.state() != QProcess::NotRunning && clock.elapsed() < 60000)
        QTest::qWait(50);
    QVERIFY2(other.process.state() == QProcess::NotRunning, "the other user's start did not end within a minute");
    QVERIFY2(other.process.exitStatus() == QProcess::NormalExit && other.process.exitCode() == 0,
             qPrintable(QStringLiteral("the other user's start ended with status %1 (%2)")
                            .arg(other.process.exitCode())
                            .arg(other.process.exitStatus() == QProcess::NormalExit ? "exited" : "killed by a signal")));
    QCOMPARE(spy.count(), 0);
    QVERIFY2(other.read().trimmed() == "answer", other.output.constData());   // closed unanswered

    // A start of the user's own is still taken (in the folder closed again:
    // a start uses no folder that others may enter).
    QCOMPARE(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    auto own = startLater(key, {"/home/u/own.rtf"}, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(own), 60000);
    QCOMPARE(own.get(), SingleInstance::Start::HandedOver);
    QCOMPARE(spy.count(), 1);
}

// A socket of another user's where the running program's should be (were its
// folder open to others) gets no file names: the start looks at who listens.
void TestSingleInstance::noFilesToAnotherUsersSocket()
{
    if (!canRunOtherUsersProgram())
        QSKIP("needs root and setpriv to run a program as another user");
    QTemporaryDir runtime, shared;
    Environment variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString key = QStringLiteral("klavolo-test-other-socket-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(key);
    QVERIFY(running.acquire());   // the lock is held: a later start hands over

    OtherUsersProgram other({"listen", shared.filePath("socket")});
    QVERIFY(other.waitFor("ready"));
    QVERIFY(QFile::rename(shared.filePath("socket"), running.socketPath()));

    auto later = startLater(key, {"/home/u/secret plans.rtf"}, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(later), 30000);
    QVERIFY(later.get() != SingleInstance::Start::HandedOver);
    QTest::qWait(300);
    QVERIFY2(!other.read().contains("data"), other.output.constData());
}

// Another user lays a lock and a socket in the temporary folder under the
// names a start used to look for there: the start neither waits for that
// lock nor hands its files to that socket; it comes up with the files.
void TestSingleInstance::aLockAndSocketLaidInTheTemporaryFolderAreNotUsed()
{
    if (!canRunOtherUsersProgram())
        QSKIP("needs root and setpriv to run a program as another user");
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.remove("XDG_RUNTIME_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KLAVOLO_SOUND_OUTPUT", "none");
    Environment config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    Environment cache("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")));
    Environment runtime("XDG_RUNTIME_DIR", QByteArray());
    const QString key = SingleInstance::defaultKey();
    const QString planted = QDir::tempPath() + "/" + key;
    struct Remove {
        QString planted;
        ~Remove()
        {
            QFile::remove(planted + ".socket");
            QFile::remove(planted + ".lock");
        }
    } remove{planted};
    const QString socket = home.filePath("cache/Klavolo/runtime-%1/%2.socket").arg(QSysInfo::machineHostName(), key);

    OtherUsersProgram other({"listen", planted + ".socket", planted + ".lock"});
    QVERIFY(other.waitFor("ready"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(KLAVOLO_BINARY, {home.filePath("lesson.rtf")});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket) || program.state() != QProcess::Running, 20000);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(QFileInfo::exists(socket));
    QVERIFY2(!other.read().contains("data"), other.output.constData());

    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!other.read().contains("data"), other.output.constData());
}

// The socket is the user's alone from the moment it has its name; nothing
// else is left in the folder, and a quitting program takes it away.
void TestSingleInstance::theSocketIsOpenToItsUserOnly()
{
    QTemporaryDir runtime;
    Environment variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString key = QStringLiteral("klavolo-test-socket-mode-%1").arg(QCoreApplication::applicationPid());
    SingleInstance primary(key);
    QVERIFY(primary.becomePrimary());
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(primary.socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_uid, ::geteuid());
    QCOMPARE(int(info.st_mode & 0777), 0700);
    QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             (QStringList{key + ".lock", key + ".socket"}));
    primary.stopListening();
    QVERIFY(!QFileInfo::exists(primary.socketPath()));
    QVERIFY(!primary.handOver({}, 300));
}

// A start whose hand-over reaches the running program in pieces (a long list
// of files, a busy machine) is answered once the whole of it is there; one
// that goes away half-way hands nothing over and stops nobody.
void TestSingleInstance::aHandOverArrivingInPiecesIsTaken_data()
{
    QTest::addColumn<int>("cut");   // bytes sent before the pause
    QTest::addColumn<bool>("finished");   // false: the connection ends at the cut
    QTest::newRow("tag cut") << 7 << true;
    QTest::newRow("file list cut") << 40 << true;
    QTest::newRow("gone in the tag") << 7 << false;
    QTest::newRow("gone in the file list") << 40 << false;
}

void TestSingleInstance::aHandOverArrivingInPiecesIsTaken()
{
    QFETCH(int, cut);
    QFETCH(bool, finished);
    const QString key = QStringLiteral("klavolo-test-pieces-%1").arg(QCoreApplication::applicationPid());
    SingleInstance primary(key);
    QVERIFY(primary.becomePrimary());
    QSignalSpy spy(&primary, &SingleInstance::handedOver);
    const QStringList files{"/home/u/one.rtf", "/home/u/two words.rtf"};
    const QByteArray bytes = handOverBytes(files);
    QVERIFY(bytes.size() > cut);

    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(primary.socketPath()).constData(), sizeof address.sun_path - 1);
    QCOMPARE(::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::write(s, bytes.constData(), size_t(cut)), ssize_t(cut));
    QTest::qWait(200);
    QCOMPARE(spy.count(), 0);
    if (!finished) {
        ::close(s);
        QTest::qWait(200);
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(::write(s, bytes.constData() + cut, size_t(bytes.size() - cut)), ssize_t(bytes.size() - cut));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), files);
        ::close(s);
    }
    // The program still takes the next start's files.
    auto later = startLater(key, {"/home/u/three.rtf"}, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(later), 60000);
    QCOMPARE(later.get(), SingleInstance::Start::HandedOver);
    QCOMPARE(spy.last().at(0).toStringList(), QStringList{"/home/u/three.rtf"});
}

// A lock under the user's own name in the user's runtime folder that another
// user left there (root's, after a killed `sudo -E klavolo`): Qt cannot take
// it over (it opens it for writing first), and a start used to wait two
// minutes for it with nothing on screen.  One that nobody holds is taken
// over; one that a running program holds is told at once, with its path.
void TestSingleInstance::aLockOfAnotherUserIsTakenOverOrToldAtOnce_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("left by an ended program") << false;
    QTest::newRow("held by a running program") << true;
}

void TestSingleInstance::aLockOfAnotherUserIsTakenOverOrToldAtOnce()
{
    QFETCH(bool, held);
    if (!canRunOtherUsersProgram())
        QSKIP("needs root and setpriv to run a program as another user");
    // The user is the other user here; the lock's owner is root.
    QTemporaryDir top;
    ::chmod(QFile::encodeName(top.path()).constData(), 0755);
    const QString runtime = top.filePath("runtime");
    QVERIFY(QDir().mkdir(runtime));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    QVERIFY(OtherUser::own(runtime));
    const QString key = QStringLiteral("klavolo-%1-test").arg(OtherUser::id());
    const QString lockPath = runtime + "/" + key + ".lock";
    QLockFile root(lockPath);
    if (held) {
        QVERIFY(root.tryLock(0));
    } else {
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("99999999\nklavolo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    QCOMPARE(::chmod(QFile::encodeName(lockPath).constData(), 0644), 0);

    OtherUsersProgram start({"start", runtime, key});
    QVERIFY(start.waitFor("start", 20000));
    const QByteArray said = start.read();
    const QList<QByteArray> words = said.split(' ');
    QVERIFY2(words.size() > 3, said.constData());
    QVERIFY2(words[3].toInt() < 5000, said.constData());
    if (held) {
        QCOMPARE(words[1].toInt(), int(SingleInstance::Start::NoLock));
        QVERIFY2(said.contains(QFile::encodeName(lockPath)), said.constData());
    } else {
        // (Its lock went with it when it ended.)
        QCOMPARE(words[1].toInt(), int(SingleInstance::Start::Primary));
    }
    root.unlock();
}

// A lock of the user's own that no running program holds: an empty one (the
// program was killed, or the disk was full, as it made it), one naming a
// process that has ended, one naming a process that runs but does not hold
// it (process numbers are used again).  The real program takes it over at
// once and comes up; it used to wait two minutes for an empty one or one
// naming a running process, then end with "does not answer", and the lock
// stayed for the next start.
void TestSingleInstance::aLockNobodyHoldsIsTakenOverAtOnce_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("empty") << "empty";
    QTest::newRow("naming an ended process") << "ended";
    QTest::newRow("naming a running process that does not hold it") << "running";
}

void TestSingleInstance::aLockNobodyHoldsIsTakenOverAtOnce()
{
    QFETCH(QString, left);
    RealProgramFolders folders;
    QVERIFY(layLock(folders.lockPath, left));

    QProcess program;
    program.setProcessEnvironment(folders.environment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(KLAVOLO_BINARY, {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folders.socketPath) || program.state() != QProcess::Running, 30000);
    QCOMPARE(program.state(), QProcess::Running);
    // It holds the lock, and a later start hands over to it.
    QVERIFY(isHeld(folders.lockPath));
    QProcess second;
    second.setProcessEnvironment(folders.environment());
    second.start(KLAVOLO_BINARY, {});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(program.state(), QProcess::Running);

    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(folders.lockPath));   // gone with it
}

// A lock that a running program holds is that program's, whatever it says:
// a start waits for it as for a Klavolo that is quitting, and comes up once
// it is let go.
void TestSingleInstance::aLockHeldByARunningProgramIsWaitedFor_data()
{
    QTest::addColumn<QString>("says");
    QTest::newRow("naming the process that holds it") << "holder";
    QTest::newRow("empty (its program is making it)") << "empty";
    QTest::newRow("naming an ended process") << "ended";
}

void TestSingleInstance::aLockHeldByARunningProgramIsWaitedFor()
{
    QFETCH(QString, says);
    RealProgramFolders folders;
    QVERIFY(layLock(folders.lockPath, says));
    const int holder = ::open(QFile::encodeName(folders.lockPath).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);

    QProcess program;
    program.setProcessEnvironment(folders.environment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(KLAVOLO_BINARY, {});
    QVERIFY(program.waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(program.state(), QProcess::Running);   // waiting
    QVERIFY(!QFileInfo::exists(folders.socketPath));
    QVERIFY(QFileInfo::exists(folders.lockPath));

    // The holder lets go as a quitting Klavolo does: the file goes, then the lock.
    QVERIFY(QFile::remove(folders.lockPath));
    ::close(holder);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folders.socketPath) || program.state() != QProcess::Running, 30000);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(isHeld(folders.lockPath));
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
}

int runTests(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--other-user") == 0)
        return otherUsersProgram(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_singleinstance
#include "tst_singleinstance.moc"

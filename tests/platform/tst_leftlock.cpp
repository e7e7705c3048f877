#include <QtTest>

#include "platform/LeftLock.h"
#include "tests/support/LockFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_leftlock {

class TestLeftLock : public QObject {
    Q_OBJECT
private slots:
    void aLockNobodyHoldsIsRemoved_data();
    void aLockNobodyHoldsIsRemoved();
    void theLockIsHeldWhileItIsRemoved();
};

namespace {

// The owner of "another user's" lock (root can give a file away).
constexpr uid_t otherUser = 65534;


// A lock file as QLockFile writes it, naming this running program.
bool writeLock(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
               + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
               + QSysInfo::machineHostName().toUtf8() + '\n');
    return true;
}

// The system call a process is stopped in ("87 ..." is unlink on x86-64),
// empty when it runs.
QByteArray systemCall(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/syscall").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// A lock that nobody holds is removed, the user's own or another user's (a
// killed `sudo -E klavolo` leaves root's); one that a running program holds
// stays and is told with its path.
void TestLeftLock::aLockNobodyHoldsIsRemoved_data()
{
    QTest::addColumn<bool>("others");
    QTest::addColumn<bool>("held");
    QTest::newRow("the user's own, left") << false << false;
    QTest::newRow("the user's own, held") << false << true;
    QTest::newRow("another user's, left") << true << false;
    QTest::newRow("another user's, held") << true << true;
}

void TestLeftLock::aLockNobodyHoldsIsRemoved()
{
    QFETCH(bool, others);
    QFETCH(bool, held);
    if (others && ::geteuid() != 0)
        QSKIP("only root can give a lock to another user");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("app.lock"));
    QVERIFY(writeLock(path));
    if (others)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), otherUser, otherUser), 0);
    int holder = -1;
    if (held) {
        holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    const QString said = LeftLock::takeOver(path);
    if (holder >= 0)
        ::close(holder);
    if (held) {
        QVERIFY(QFileInfo::exists(path));
        QVERIFY2(said.contains(path) && said.contains(QLatin1String("held by a running program")), qPrintable(said));
        QCOMPARE(said.contains(QLatin1String("another user")), others);
    } else {
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QVERIFY(!QFileInfo::exists(path));
    }
}

// The lock is removed while the remover holds it: a program that wants the
// lock at that moment finds it held and leaves it alone, rather than taking
// it over and then losing the lock it made to the removal.  The removal is
// held up (strace delays the system call) to look at that moment.
void TestLeftLock::theLockIsHeldWhileItIsRemoved()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a lock to another user");
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("app.lock"));
    QVERIFY(writeLock(path));
    QCOMPARE(::chown(QFile::encodeName(path).constData(), otherUser, otherUser), 0);

    QProcess remover;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // (The leak check of a sanitized build traces the process itself.)
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    remover.setProcessEnvironment(env);
    remover.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    remover.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                           QStringLiteral("-e"), QStringLiteral("trace=unlink,unlinkat"), QStringLiteral("-e"),
                           QStringLiteral("inject=unlink,unlinkat:delay_enter=3000000"),
                           QCoreApplication::applicationFilePath(), QStringLiteral("--take-over"), path});
    QVERIFY(remover.waitForStarted());
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += remover.readAllStandardOutput()).contains('\n'), 20000);
    const qint64 pid = output.split(' ').value(1).trimmed().toLongLong();
    QVERIFY2(pid > 0, output.constData());
    // The remover is inside its removal of the lock.
    QTRY_VERIFY_WITH_TIMEOUT(systemCall(pid).startsWith("87 ") || systemCall(pid).startsWith("263 "), 20000);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(isHeld(path));
    // A start at that moment finds the lock held.
    const QString said = LeftLock::takeOver(path);
    QVERIFY2(said.contains(QLatin1String("held by a running program")), qPrintable(said));

    QVERIFY(remover.waitForFinished(30000));
    output += remover.readAllStandardOutput();
    QVERIFY2(output.contains("\nremoved\n"), output.constData());
    QVERIFY(!QFileInfo::exists(path));
}

int runTests(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--take-over") == 0) {
        // The remover: says its process number, then takes the lock over.
        std::printf("pid %lld\n", qint64(::getpid()));
        std::fflush(stdout);
        const QString said = LeftLock::takeOver(QString::fromLocal8Bit(argv[2]));
        std::printf("%s\n", said.isEmpty() ? "removed" : qPrintable(said));
        std::fflush(stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestLeftLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_leftlock
#include "tst_leftlock.moc"

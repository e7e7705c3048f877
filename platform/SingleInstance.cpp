#include "platform/SingleInstance.h"

#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Whether `path` is a folder of the user's that nobody else may enter.  A
// missing one is made, closed to others (as Qt makes a missing runtime
// folder).  A folder of the program's own (`own`) is made with its parents,
// and closed when others may enter it; any other such folder is refused.
bool isPrivateFolder(const QString &path, bool own, QString *why)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 && errno == ENOENT) {
        if (own)
            QDir().mkpath(QFileInfo(path).absolutePath());
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            *why = QStringLiteral("%1 cannot be made: %2").arg(path, errorText(errno));
            return false;
        }
    }
    if (::stat(name.constData(), &info) != 0) {
        *why = QStringLiteral("%1: %2").arg(path, errorText(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *why = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        *why = QStringLiteral("%1 belongs to another user").arg(path);
        return false;
    }
    if ((info.st_mode & 077) != 0 && !(own && ::chmod(name.constData(), 0700) == 0)) {
        *why = QStringLiteral("%1 is open to other users").arg(path);
        return false;
    }
    return true;
}

// Whether the other end of a local connection runs as this user.
bool peerIsUser(qintptr descriptor)
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    return descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0
        && peer.uid == ::geteuid();
}

const char magic[] = "klavolo-handover-1";
const char confirmation[] = "klavolo-handover-taken";
}

SingleInstance::SingleInstance(const QString &k, QObject *parent) : QObject(parent), key(k)
{
    // Chosen once, before the lock: the lock and the socket must lie in the
    // same folder in this start and in every other, whatever the program
    // makes of the runtime folder later on.
    QString whyNot;
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, false, &whyNot)) {
        folder_ = runtime;
        return;
    }
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Klavolo/runtime-") + QSysInfo::machineHostName();
    if (isPrivateFolder(own, true, &problem_))
        folder_ = own;
}

SingleInstance::~SingleInstance()
{
    if (server)
        server->close();
}

QString SingleInstance::defaultKey()
{
    const QByteArray hash = QCryptographicHash::hash(SettingsStore::defaultFilePath().toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("klavolo-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

QString SingleInstance::socketPath() const { return folder_ + QLatin1Char('/') + key + QStringLiteral(".socket"); }

bool SingleInstance::acquire()
{
    if (folder_.isEmpty())
        return false;
    lock = std::make_unique<QLockFile>(folder_ + QLatin1Char('/') + key + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);   // a lock whose process is gone is stale at once
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            problem_ = QStringLiteral("%1 cannot be made").arg(lock->fileName());
        lock.reset();
        return false;
    }
    return true;
}

bool SingleInstance::listen()
{
    if (!lock)
        return false;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath());   // left over by an earlier crash
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return server->listen(socketPath());
}

void SingleInstance::stopListening()
{
    accepting = false;
    if (server)
        server->close();
}

void SingleInstance::readConnection()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Files only from a start of this user's (the folder keeps others
        // out; this holds even where it would not).
        if (!peerIsUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto consume = [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QByteArray tag;
            QStringList files;
            in >> tag >> files;
            if (!in.commitTransaction())
                return;   // wait for the rest
            if (tag != magic || !accepting) {
                socket->abort();
                return;
            }
            QByteArray answer;
            QDataStream out(&answer, QIODevice::WriteOnly);
            out << QByteArray(confirmation);
            socket->write(answer);
            socket->disconnectFromServer();   // after the answer is written
            emit handedOver(files);
        };
        connect(socket, &QLocalSocket::readyRead, this, consume);
        if (socket->bytesAvailable() > 0)
            consume();
    }
}

bool SingleInstance::handOver(const QStringList &files, int timeoutMs)
{
    return tryHandOver(files, timeoutMs) == Attempt::Confirmed;
}

SingleInstance::Attempt SingleInstance::tryHandOver(const QStringList &files, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(std::min(timeoutMs, 200)))
        return socket.state() == QLocalSocket::UnconnectedState ? Attempt::Refused : Attempt::Silent;
    // The files go only to a program of this user's.
    if (!peerIsUser(socket.socketDescriptor())) {
        socket.abort();
        return Attempt::Foreign;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QByteArray(magic) << files;
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs))
        return socket.state() == QLocalSocket::UnconnectedState ? Attempt::Refused : Attempt::Silent;
    // The primary confirms; one that is quitting closes the connection unread.
    QByteArray received;
    for (;;) {
        received += socket.readAll();
        QDataStream in(&received, QIODevice::ReadOnly);
        QByteArray answer;
        in >> answer;
        if (in.status() == QDataStream::Ok)
            return answer == confirmation ? Attempt::Confirmed : Attempt::Refused;
        if (socket.state() == QLocalSocket::UnconnectedState)
            return Attempt::Refused;   // closed without a whole answer
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return Attempt::Silent;
        if (!socket.waitForReadyRead(int(left)) && socket.state() != QLocalSocket::UnconnectedState)
            return Attempt::Silent;
    }
}

SingleInstance::Start SingleInstance::start(const QStringList &files, int waitMs, int quitWaitMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 silence = 0;
    for (;;) {
        if (acquire())
            return Start::Primary;
        if (!problem_.isEmpty())
            return Start::NoLock;
        QElapsedTimer attempt;
        attempt.start();
        switch (tryHandOver(files, 3000)) {
        case Attempt::Confirmed:
            return Start::HandedOver;
        case Attempt::Foreign:
            return Start::Foreign;
        case Attempt::Silent:
            silence += attempt.elapsed();
            break;
        case Attempt::Refused:
            break;   // starting or quitting: it is alive and busy
        }
        if (silence > waitMs || clock.elapsed() > std::max(waitMs, quitWaitMs))
            return Start::NoAnswer;
        QThread::msleep(50);
    }
}

#include "platform/SingleInstance.h"

#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <unistd.h>

namespace {
QString runtimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QString::fromLocal8Bit(runtime);
    return QDir::tempPath();
}
const char magic[] = "klavolo-handover-1";
const char confirmation[] = "klavolo-handover-taken";
}

SingleInstance::SingleInstance(const QString &k, QObject *parent) : QObject(parent), key(k) {}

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

QString SingleInstance::socketPath() const { return runtimeFolder() + QLatin1Char('/') + key + QStringLiteral(".socket"); }

bool SingleInstance::acquire()
{
    lock = std::make_unique<QLockFile>(runtimeFolder() + QLatin1Char('/') + key + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);   // a lock whose process is gone is stale at once
    if (!lock->tryLock(0)) {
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
        QElapsedTimer attempt;
        attempt.start();
        switch (tryHandOver(files, 3000)) {
        case Attempt::Confirmed:
            return Start::HandedOver;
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

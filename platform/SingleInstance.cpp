#include "platform/SingleInstance.h"

#include "platform/LeftLock.h"
#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
bool peerIsUser(int descriptor)
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0
        && peer.uid == ::geteuid();
}

// The address of the socket at `path`; false when the path does not fit.
bool socketAddress(const QByteArray &path, sockaddr_un *address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads what has arrived on the non-blocking socket `fd` into `bytes`.
// False once the other end has closed the connection (or it broke).
bool readAvailable(int fd, QByteArray &bytes)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            bytes.append(buffer, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Writes all of `bytes` to the non-blocking socket `fd`, waiting for room
// until `deadline` (ms on `clock`).  1: written; 0: no room in time; -1: the
// connection is closed.
int writeAll(int fd, const QByteArray &bytes, const QElapsedTimer &clock, qint64 deadline)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n >= 0) {
            done += n;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0)
            return 0;
        pollfd room {fd, POLLOUT, 0};
        if (::poll(&room, 1, int(left)) < 0 && errno != EINTR)
            return -1;
    }
    return 1;
}

// What a lock says to a reader: this process, its program and its host, one
// a line, as Qt's lock files say it (an earlier Klavolo reads them so).
QByteArray lockContents()
{
    char program[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    const QByteArray name = length > 0 ? QByteArray(program, qsizetype(length)) : QByteArray("klavolo");
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return QByteArray::number(qint64(::getpid())) + '\n' + name.mid(name.lastIndexOf('/') + 1) + '\n' + host + '\n';
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

const char magic[] = "klavolo-handover-1";
const char confirmation[] = "klavolo-handover-taken";
// Connections from later starts that may wait to be taken.
const int backlog = 50;
}

// A connection from a later start: it sends its hand-over and waits for the
// confirmation.
class SingleInstance::Connection : public QObject {
public:
    Connection(int descriptor, QObject *parent)
        : QObject(parent), fd(descriptor), readable(descriptor, QSocketNotifier::Read, this)
    {
    }
    ~Connection() override { close(); }
    void close()
    {
        readable.setEnabled(false);
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    int fd;
    QSocketNotifier readable;
    QByteArray received;
};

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
    closeListener();
    if (lock < 0)
        return;
    // The file goes while this still holds it: a start that opened it a
    // moment ago finds, once it has it locked, that it is no longer the lock.
    const QByteArray name = QFile::encodeName(lockPath());
    struct stat held {}, named {};
    if (::fstat(lock, &held) == 0 && ::lstat(name.constData(), &named) == 0 && sameFile(held, named))
        ::unlink(name.constData());
    ::close(lock);
}

QString SingleInstance::defaultKey()
{
    const QByteArray hash = QCryptographicHash::hash(SettingsStore::defaultFilePath().toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("klavolo-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

QString SingleInstance::socketPath() const { return folder_ + QLatin1Char('/') + key + QStringLiteral(".socket"); }

QString SingleInstance::lockPath() const { return folder_ + QLatin1Char('/') + key + QStringLiteral(".lock"); }

QString SingleInstance::quitNotePath() const { return folder_ + QLatin1Char('/') + key + QStringLiteral(".quit"); }

bool SingleInstance::acquire()
{
    if (folder_.isEmpty())
        return false;
    if (lock >= 0)
        return true;
    const QString path = lockPath();
    const QByteArray name = QFile::encodeName(path);
    // A lock that goes or is replaced while this start looks at it is looked
    // at again; a few rounds settle it.
    for (int round = 0; round < 10; ++round) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        const int openError = errno;
        struct stat opened {};
        if (fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int error = errno;
                ::close(fd);
                if (error == EWOULDBLOCK)
                    return false;   // a running program holds it
                if (error == EINTR)
                    continue;
                problem_ = QStringLiteral("%1 cannot be locked: %2").arg(path, errorText(error));
                return false;
            }
            // Locked: it is the lock as long as it still has its name (the
            // program that held it removes it before it lets go).
            struct stat named {};
            if (::lstat(name.constData(), &named) == 0 && sameFile(named, opened)) {
                // What it says is for readers only: the lock is the flock, so
                // a lock that cannot be written (a full disk) holds all the same.
                const QByteArray contents = lockContents();
                const bool said = ::ftruncate(fd, 0) == 0
                    && ::pwrite(fd, contents.constData(), size_t(contents.size()), 0) == contents.size();
                Q_UNUSED(said);
                lock = fd;
                return true;
            }
            ::close(fd);
            continue;
        }
        if (fd >= 0)
            ::close(fd);
        struct stat there {};
        if (fd < 0 && ::lstat(name.constData(), &there) != 0) {
            problem_ = QStringLiteral("%1 cannot be made: %2").arg(path, errorText(openError));
            return false;
        }
        // Something that is no lock of the user's lies at its name: a lock
        // that another user left here (a killed `sudo -E klavolo`), a link, a
        // pipe.  It is removed when nobody holds it; else it is told at once,
        // with its path: no start waits for it.
        const QString inTheWay = LeftLock::takeOver(path);
        if (!inTheWay.isEmpty()) {
            problem_ = inTheWay;
            return false;
        }
    }
    problem_ = QStringLiteral("%1 cannot be taken over").arg(path);
    return false;
}

bool SingleInstance::listen()
{
    if (lock < 0 || listener >= 0)
        return false;
    const QByteArray path = QFile::encodeName(socketPath());
    sockaddr_un address;
    if (!socketAddress(path, &address))
        return false;
    QFile::remove(socketPath());   // left over by an earlier crash
    // The socket is made in a folder of its own and closed to other users
    // before it takes the name that a later start looks for.
    QByteArray made = QFile::encodeName(folder_) + "/XXXXXX";
    if (!::mkdtemp(made.data()))
        return false;
    const QByteArray temporary = made + "/s";
    sockaddr_un temporaryAddress;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool listens = fd >= 0 && socketAddress(temporary, &temporaryAddress)
        && ::bind(fd, reinterpret_cast<sockaddr *>(&temporaryAddress), sizeof temporaryAddress) == 0
        && ::listen(fd, backlog) == 0 && ::chmod(temporary.constData(), S_IRWXU) == 0
        && ::rename(temporary.constData(), path.constData()) == 0;
    if (!listens) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
    }
    ::rmdir(made.constData());
    if (!listens)
        return false;
    listener = fd;
    listening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listening, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::closeListener()
{
    if (listener < 0)
        return;
    // (This may run inside the notifier's own signal.)
    listening->setEnabled(false);
    listening->deleteLater();
    listening = nullptr;
    ::close(listener);
    listener = -1;
    QFile::remove(socketPath());
}

void SingleInstance::stopListening()
{
    accepting = false;
    closeListener();
}

void SingleInstance::acceptConnections()
{
    while (listener >= 0) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                closeListener();   // the socket broke: later starts find none
            return;
        }
        // Files only from a start of this user's (the folder keeps others
        // out; this holds even where it would not).
        if (!peerIsUser(fd)) {
            ::close(fd);
            continue;
        }
        auto *connection = new Connection(fd, this);
        connect(&connection->readable, &QSocketNotifier::activated, this,
                [this, connection] { readHandOver(connection); });
        readHandOver(connection);
    }
}

void SingleInstance::readHandOver(Connection *connection)
{
    if (connection->fd < 0)
        return;
    const bool open = readAvailable(connection->fd, connection->received);
    QDataStream in(connection->received);
    QByteArray tag;
    QStringList files;
    in >> tag >> files;
    const bool whole = in.status() == QDataStream::Ok;
    if (!whole && open)
        return;   // wait for the rest
    // Gone before the whole hand-over, not ours, or this program is quitting:
    // the connection is closed unanswered.
    bool taken = whole && tag == magic && accepting;
    if (taken) {
        QByteArray answer;
        QDataStream out(&answer, QIODevice::WriteOnly);
        out << QByteArray(confirmation);
        QElapsedTimer clock;
        clock.start();
        taken = writeAll(connection->fd, answer, clock, 3000) == 1;
    }
    connection->close();   // after the answer is written
    connection->deleteLater();
    if (taken)
        emit handedOver(files);
}

bool SingleInstance::handOver(const QStringList &files, int timeoutMs)
{
    return tryHandOver(files, timeoutMs) == Attempt::Confirmed;
}

SingleInstance::Attempt SingleInstance::tryHandOver(const QStringList &files, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    sockaddr_un address;
    if (!socketAddress(QFile::encodeName(socketPath()), &address))
        return Attempt::Refused;
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd < 0)
        return Attempt::Refused;
    // A primary whose queue of connections is full is tried again for a
    // moment; nobody listening refuses at once.
    const int connectMs = std::min(timeoutMs, 200);
    while (::connect(socket.fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (errno == EISCONN)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EINPROGRESS && errno != EALREADY)
            return Attempt::Refused;
        if (clock.elapsed() >= connectMs)
            return Attempt::Silent;
        QThread::msleep(5);
    }
    // The files go only to a program of this user's.
    if (!peerIsUser(socket.fd))
        return Attempt::Foreign;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QByteArray(magic) << files;
    QElapsedTimer writing;
    writing.start();
    switch (writeAll(socket.fd, bytes, writing, timeoutMs)) {
    case -1:
        return Attempt::Refused;
    case 0:
        return Attempt::Silent;
    default:
        break;
    }
    // The primary confirms; one that is quitting closes the connection unread.
    QByteArray received;
    for (;;) {
        const bool open = readAvailable(socket.fd, received);
        QDataStream in(received);
        QByteArray answer;
        in >> answer;
        if (in.status() == QDataStream::Ok)
            return answer == confirmation ? Attempt::Confirmed : Attempt::Refused;
        if (!open)
            return Attempt::Refused;   // closed without a whole answer
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return Attempt::Silent;
        pollfd ready {socket.fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left));
        if (polled == 0 || (polled < 0 && errno != EINTR))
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

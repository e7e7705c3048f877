#pragma once
// One running program per user and settings file.  The first start becomes the
// primary instance and listens on a local socket; a later start hands its file
// arguments (or a plain request to come to the front) to the primary one and
// then exits, so that it never reads the primary's crash flag as a crash.
// The primary confirms every hand-over; one that is quitting does not, and
// the later start waits for it to be gone and comes up itself.
//
// The lock and the socket lie in one folder of the user's that nobody else
// may enter, chosen once before the lock: the user's runtime folder
// ($XDG_RUNTIME_DIR, made when it is named but missing), else a folder of
// the program's own in the user's cache folder (~/.cache/Klavolo/runtime-
// <host>), made private.  Never a shared folder such as /tmp, where another
// user could lay a lock or a socket in the way.  Both ends of a hand-over
// check that the other one runs as the same user.
//
// The lock is a file that the primary instance holds an flock on for as long
// as it runs: whether a program runs is told by the lock itself, never by the
// process number written in it (numbers are used again).  A lock that nobody
// holds (left by a killed program, empty when the kill came before it was
// written) is simply taken: its file is locked where it lies.  The primary
// removes the file while it still holds it, so that no later start can lock
// a file that is on its way out.
//
// The socket is a plain Unix stream socket, open to its user only (made
// under a temporary name, closed to others, then moved into place), served
// from the run loop: the start needs no network library.

#include <QObject>
#include <QStringList>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` tells programs apart that use different settings (tests use their
    // own folders); by default it comes from the settings file's path.
    explicit SingleInstance(const QString &key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();

    // The folder of the lock and the socket (see above); empty when there is
    // none that is private, and then problem() says why.
    QString folder() const { return folder_; }
    QString problem() const { return problem_; }

    // Tries to become the primary instance (needs no application object).
    // False: another instance runs (it holds the lock), or problem() says why
    // there is no lock.
    bool acquire();
    // As the primary instance: starts listening for hand-overs (needs the
    // application object).
    bool listen();
    bool becomePrimary() { return acquire() && listen(); }

    // As a secondary instance: passes the (absolute) file paths to the primary
    // instance, or asks it to come to the front when there are none.  True
    // once the primary has confirmed it; false when it could not be reached
    // or did not answer within `timeoutMs` (it is starting, or quitting).
    bool handOver(const QStringList &files, int timeoutMs = 3000);

    // As the primary instance that is quitting: takes no more hand-overs, so
    // that a start from now on waits for this one to be gone.
    void stopListening();

    // The start of a program: it becomes the primary instance, or hands its
    // files to the running one.  A running one that is quitting refuses them
    // at once: then this one waits for it to be gone (for as long as it keeps
    // refusing, at most `quitWaitMs`; a long history can keep a quit busy for
    // a while on a slow machine) and becomes the primary instance.  One that
    // takes the connection but never answers is given up after `waitMs` of
    // silence.
    // NoLock: no private folder, or the lock cannot be made there, or a lock
    // that another user left there cannot be taken over (problem() says why,
    // at once); Foreign: the socket is another user's, and nothing was
    // handed to it.
    enum class Start { Primary, HandedOver, NoAnswer, NoLock, Foreign };
    Start start(const QStringList &files, int waitMs = 10000, int quitWaitMs = 120000);

    QString socketPath() const;
    QString lockPath() const;
    // Beside them, the note of an orderly quit whose mark of the running
    // program could not be taken away (platform/CrashMark).
    QString quitNotePath() const;

signals:
    // The primary instance received a hand-over: files to open, or none to
    // just come to the front.
    void handedOver(const QStringList &files);

private:
    class Connection;
    void acceptConnections();
    void readHandOver(Connection *connection);
    void closeListener();
    // One attempt at a hand-over: confirmed; refused (nobody listens, or the
    // connection was closed unanswered: the primary is starting or
    // quitting); or silent (no answer within `timeoutMs`).
    // Foreign: the socket is another user's; nothing was sent.
    enum class Attempt { Confirmed, Refused, Silent, Foreign };
    Attempt tryHandOver(const QStringList &files, int timeoutMs);

    QString key;
    QString folder_;
    QString problem_;
    int lock = -1;   // the lock file, locked while this is the primary instance
    int listener = -1;   // the listening socket
    QSocketNotifier *listening = nullptr;
    bool accepting = true;
};

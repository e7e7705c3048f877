#pragma once
// Problems with the user's files: a settings file or history that could not
// be written, a damaged file set aside.  Each is said at once on standard
// error (the same problem of the same file once a run) and, the first time
// this run for that file, in an alert on the main window: the housekeeping
// tick shows the waiting alerts when no other sheet is open, a quit asked
// from the interface shows them before the program leaves.  A quit that
// cannot show them (a signal, logging out) keeps them in a file for the next
// start, which tells them as its own.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Sounds;
struct Views;

class FileNotices {
public:
    struct Notice {
        QString file, message, details;
    };

    // The alerts go on the main window of `views` (read as the interface
    // fills it in), with the sound of a wrong key.
    FileNotices(const Views &views, Sounds &sounds);

    // A file of the user's could not be written, or a damaged one was set aside.
    void tell(const QString &file, const QString &message, const QString &details);

    // Whether the alerts can be shown now: the main window is on screen and
    // the quit being answered (if any) did not come from outside (a signal,
    // logging out).
    bool canShow() const;
    // Whether alerts wait, none is on screen and they can be shown now.
    bool readyToShow() const;
    // Shows the waiting alerts one after the other on the main window, then
    // runs `then` (at once when there is none).
    void show(std::function<void()> then = {});

    // "quit notices.json" in the support folder.
    static QString keptPath();
    // Keeps the waiting alerts in the file at `path` (see above); nothing
    // when none waits.  False when they could not be kept.
    bool keepWaiting(const QString &path) const;
    // Tells the alerts an earlier run kept in `path`, and removes the file:
    // each is told once.  Returns those of them that wait to be shown.
    QList<Notice> tellKept(const QString &path);
    // Shows no alert for `file` after all (another one tells its problem);
    // standard error has heard of it.
    void withdraw(const QString &file);

    bool isShowing() const { return showing; }
    // Told, not shown yet.
    const QList<Notice> &pending() const { return waiting; }
    // The files told of this run.
    const QStringList &toldFiles() const { return told; }

private:
    const Views &views;
    Sounds &sounds;
    QList<Notice> waiting;
    QStringList told;
    QStringList said;   // on standard error: file and message
    bool showing = false;
};

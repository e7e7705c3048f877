#pragma once
// The application object.  Every quit path goes through terminate(), which
// marks the request and asks the quit sequence whether to quit now.

#include <QApplication>
#include <QPointer>

class ApplicationDelegate;
class QAction;

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    // The one who answers activation, the key window and terminate requests.
    void setDelegate(ApplicationDelegate *delegate) { this->delegate = delegate; }

    static Application *instance();

    // Turns the quit requests from outside the program into terminateFromOutside():
    // SIGTERM, SIGINT and SIGHUP, and the session manager's request to save
    // before logging out.
    void listenForOutsideQuits();

    // The menu items' shortcuts work in every window of the program, as the
    // menu bar's do: a hidden menu bar (the main window waits behind the
    // agreement or the keyboard-type chooser) fires none, so each window the
    // program shows takes the items as its own.  Menus and other pop-ups are
    // left out, and so are panels that hold the whole program until answered
    // (file panels), which take only the shortcut of `quitItem`: it cancels
    // them and then quits.  Ends with `owner`.
    static void shareShortcutsWithEveryWindow(const QList<QAction *> &items, QAction *quitItem, QObject *owner);

    // Whether an answer has let the program go: the event loop is ending, or,
    // when the request came before it ran, must not be entered.
    bool quitGranted() const { return granted; }
    // Whether the request being answered came from outside (a signal, the
    // session manager): nothing may wait for the user then.
    bool answeringOutsideRequest() const { return outsideRequest; }

    // The widget the key event now being delivered was sent to (none while
    // no key is on its way).  A key its widget lets go of goes on to the
    // widget's parents: an event filter that meets it there learns here
    // where it was aimed.
    QWidget *keyReceiver() const;

protected:
    bool notify(QObject *receiver, QEvent *event) override;

public slots:
    // Marks the request with the delegate and asks it; ends the event loop
    // when it answers "now".  The windows are not asked to close: the answer
    // decides.
    void terminate();
    // A quit from outside the program (a signal, the session manager).
    void terminateFromOutside();

signals:
    // A terminate request is about to be answered: every answer leads to the
    // end of the program, at once or after the closing animation.
    void terminateRequested();
    // Every answer to a terminate request: true when it let the program go.
    void terminateAnswered(bool quitNow);

private:
    ApplicationDelegate *delegate = nullptr;
    bool granted = false;
    bool outsideRequest = false;
    QPointer<QWidget> keyReceiver_;
};

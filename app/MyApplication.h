#pragma once
// The application object.  Every quit path goes through terminate(), which
// marks the request and asks the controller whether to quit now.

#include <QApplication>

class Controller;

class MyApplication : public QApplication {
    Q_OBJECT
public:
    MyApplication(int &argc, char **argv);

    void setController(Controller *controller) { delegate = controller; }
    Controller *controller() const { return delegate; }

    static MyApplication *instance();

public slots:
    // Sets selfTerminator and asks the controller; quits when it answers "now".
    void terminate(QObject *sender);
    // A quit from outside the program (a signal, the session manager).
    void terminateFromOutside();

private:
    Controller *delegate = nullptr;
};

#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so that
// a signal ends the program through its ordinary quit path instead of abruptly.

#include <QObject>

class QSocketNotifier;

class SignalBridge : public QObject {
    Q_OBJECT
public:
    explicit SignalBridge(QObject *parent = nullptr);
    ~SignalBridge() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier *notifier = nullptr;
};

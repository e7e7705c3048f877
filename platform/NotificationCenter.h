#pragma once
// Named notifications, delivered synchronously inside post() to every observer
// of that name in the order the observers registered.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

struct Notification {
    QString name;
    QObject *object = nullptr;   // the poster, or whatever it chose to pass
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // Registers `handler` for `name`; `observer` only serves to remove the
    // registration again (and to drop it when the observer is destroyed).
    void addObserver(QObject *observer, const QString &name, Handler handler);
    void removeObserver(QObject *observer);
    void removeObserver(QObject *observer, const QString &name);

    void post(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});
    void post(const Notification &notification);

    int observerCount(const QString &name) const;

private:
    struct Entry {
        QPointer<QObject> observer;
        bool hadObserver = false;
        QString name;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries;
};

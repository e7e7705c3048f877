#include "platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler)
{
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->hadObserver = observer != nullptr;
    entry->name = name;
    entry->handler = std::move(handler);
    entries.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(QObject *observer)
{
    for (auto &e : entries)
        if (e->observer == observer)
            e->removed = true;
    std::erase_if(entries, [](const auto &e) { return e->removed; });
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    for (auto &e : entries)
        if (e->observer == observer && e->name == name)
            e->removed = true;
    std::erase_if(entries, [](const auto &e) { return e->removed; });
}

void NotificationCenter::post(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification &notification)
{
    // Take a snapshot: a handler may register or remove observers while we deliver.
    std::vector<std::shared_ptr<Entry>> receivers;
    for (const auto &e : entries)
        if (e->name == notification.name)
            receivers.push_back(e);
    for (const auto &e : receivers) {
        if (e->removed || (e->hadObserver && e->observer.isNull()))
            continue;
        e->handler(notification);
    }
    std::erase_if(entries, [](const auto &e) { return e->removed || (e->hadObserver && e->observer.isNull()); });
}

int NotificationCenter::observerCount(const QString &name) const
{
    return int(std::count_if(entries.begin(), entries.end(), [&](const auto &e) {
        return e->name == name && !e->removed && !(e->hadObserver && e->observer.isNull());
    }));
}

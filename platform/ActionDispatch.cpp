#include "platform/ActionDispatch.h"

#include <QMetaMethod>
#include <QPointer>

namespace ActionDispatch {

static QPointer<QObject> &target()
{
    static QPointer<QObject> t;
    return t;
}

void setDefaultTarget(QObject *t) { target() = t; }
QObject *defaultTarget() { return target(); }

QByteArray methodName(const char *action)
{
    QByteArray name(action);
    int colon = name.indexOf(':');
    if (colon >= 0)
        name.truncate(colon);
    return name;
}

namespace {
// The index of the method that takes the action, and whether it takes the sender.
struct Method {
    int index = -1;
    bool takesSender = false;
};
Method methodFor(const QMetaObject *meta, const char *action)
{
    const QByteArray name = methodName(action);
    if (int index = meta->indexOfMethod(QByteArray(name + "(QObject*)").constData()); index >= 0)
        return {index, true};
    return {meta->indexOfMethod(QByteArray(name + "()").constData()), false};
}
}

bool answers(const char *action, const QObject *to)
{
    const QObject *receiver = to ? to : target().data();
    return receiver && action && *action && methodFor(receiver->metaObject(), action).index >= 0;
}

bool sendAction(const char *action, QObject *to, QObject *sender)
{
    QObject *receiver = to ? to : target().data();
    if (!receiver || !action)
        return false;
    const QMetaObject *meta = receiver->metaObject();
    const Method method = methodFor(meta, action);
    if (method.index < 0)
        return false;
    if (method.takesSender)
        return meta->method(method.index).invoke(receiver, Qt::DirectConnection, Q_ARG(QObject *, sender));
    return meta->method(method.index).invoke(receiver, Qt::DirectConnection);
}

}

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

bool sendAction(const char *action, QObject *to, QObject *sender)
{
    QObject *receiver = to ? to : target().data();
    if (!receiver || !action)
        return false;
    const QByteArray name = methodName(action);
    const QMetaObject *meta = receiver->metaObject();
    int index = meta->indexOfMethod(QByteArray(name + "(QObject*)").constData());
    if (index >= 0)
        return meta->method(index).invoke(receiver, Qt::DirectConnection, Q_ARG(QObject *, sender));
    index = meta->indexOfMethod(QByteArray(name + "()").constData());
    if (index >= 0)
        return meta->method(index).invoke(receiver, Qt::DirectConnection);
    return false;
}

}

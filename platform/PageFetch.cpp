#include "platform/PageFetch.h"

#include "platform/LoadableModule.h"

#include <QMutex>
#include <QObject>
#include <QUrl>

namespace PageFetch {

namespace {

using Fetch = void (*)(const QUrl *, int, QObject *, const Done *);

struct Module {
    QMutex mutex;
    QString path;   // set by setModule(); empty: the installed one
    bool tried = false;
    Fetch entry = nullptr;
    QString failure;
};

Module &module()
{
    static Module m;
    return m;
}

// The module with the network work, loaded once (again after setModule()).
Fetch loadModule(QString *problem)
{
    Module &m = module();
    QMutexLocker locked(&m.mutex);
    if (!m.tried) {
        m.tried = true;
        m.entry = reinterpret_cast<Fetch>(LoadableModule::entry(QStringLiteral("libklavolo_net.so"),
                                                                QStringLiteral(KLAVOLO_NET_MODULE),
                                                                "klavolo_fetch_page", &m.failure, m.path));
    }
    if (!m.entry)
        *problem = m.failure;
    return m.entry;
}

}

void get(const QUrl &url, int timeoutMs, QObject *owner, Done done)
{
    QString problem;
    if (const Fetch entry = loadModule(&problem)) {
        entry(&url, timeoutMs, owner, &done);
        return;
    }
    qWarning("klavolo: the network module could not be loaded: %s", qPrintable(problem));
    QMetaObject::invokeMethod(owner, [done] { done(true, QByteArray()); }, Qt::QueuedConnection);
}

void setModule(const QString &path)
{
    Module &m = module();
    QMutexLocker locked(&m.mutex);
    m.path = path;
    m.tried = false;
    m.entry = nullptr;
    m.failure.clear();
}

}

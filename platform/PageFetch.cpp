#include "platform/PageFetch.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <dlfcn.h>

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

// The module with the network work, loaded once: beside the program, under
// lib/klavolo of the prefix where it is installed, else where the build put it.
Fetch loadModule(QString *problem)
{
    Module &m = module();
    QMutexLocker locked(&m.mutex);
    if (!m.tried) {
        m.tried = true;
        QStringList candidates;
        if (!m.path.isEmpty()) {
            candidates << m.path;
        } else {
            if (QCoreApplication::instance())
                candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/libklavolo_net.so")
                           << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/klavolo/libklavolo_net.so");
            candidates << QStringLiteral(KLAVOLO_NET_MODULE);
        }
        for (const QString &path : candidates) {
            if (!QFile::exists(path))
                continue;
            void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                m.failure = QString::fromLocal8Bit(dlerror());
                continue;
            }
            m.entry = reinterpret_cast<Fetch>(dlsym(handle, "klavolo_fetch_page"));
            if (m.entry)
                break;
            m.failure = QStringLiteral("%1 has no entry point").arg(path);
        }
        if (!m.entry && m.failure.isEmpty())
            m.failure = QStringLiteral("libklavolo_net.so was not found");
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

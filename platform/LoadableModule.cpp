#include "platform/LoadableModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <dlfcn.h>

namespace LoadableModule {

void *entry(const QString &fileName, const QString &builtAt, const char *symbol, QString *failure,
            const QString &path)
{
    QStringList candidates;
    if (!path.isEmpty()) {
        candidates << path;
    } else {
        if (QCoreApplication::instance())
            candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName
                       << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/klavolo/") + fileName;
        candidates << builtAt;
    }
    failure->clear();
    for (const QString &candidate : candidates) {
        if (!QFile::exists(candidate))
            continue;
        void *module = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            *failure = QString::fromLocal8Bit(dlerror());
            continue;
        }
        if (void *found = dlsym(module, symbol))
            return found;
        *failure = QStringLiteral("%1 has no entry point").arg(candidate);
    }
    if (failure->isEmpty())
        *failure = QStringLiteral("%1 was not found").arg(path.isEmpty() ? fileName : path);
    return nullptr;
}

}

#include "platform/SoundModule.h"

#include "platform/LoadableModule.h"

#include <QMutex>

namespace SoundModule {

namespace {

struct Module {
    QMutex mutex;
    QString path;        // set by setModule(); empty: the installed one
    bool tried = false;
    Entries entries;
    QString failure;
    bool told = false;   // the failure went to standard error
};

Module &module()
{
    static Module m;
    return m;
}

}

Entries entries(QString *failure)
{
    Module &m = module();
    QMutexLocker locked(&m.mutex);
    if (!m.tried) {
        m.tried = true;
        const QString file = QStringLiteral("libklavolo_sound.so");
        const QString builtAt = QStringLiteral(KLAVOLO_SOUND_MODULE);
        const auto entry = [&](const char *symbol) {
            return m.failure.isEmpty() ? LoadableModule::entry(file, builtAt, symbol, &m.failure, m.path) : nullptr;
        };
        m.entries.newDevice = reinterpret_cast<NewDevice>(entry("klavolo_sound_device"));
        m.entries.clearMute = reinterpret_cast<ClearMute>(entry("klavolo_sound_clear_mute"));
        m.entries.decode = reinterpret_cast<Decode>(entry("klavolo_sound_decode"));
        if (!m.entries)
            m.entries = Entries();
    }
    if (!m.entries) {
        if (!m.told) {
            m.told = true;
            qWarning("klavolo: the sound module could not be loaded: %s", qPrintable(m.failure));
        }
        if (failure)
            *failure = m.failure;
    }
    return m.entries;
}

void setModule(const QString &path)
{
    Module &m = module();
    QMutexLocker locked(&m.mutex);
    m.path = path;
    m.tried = false;
    m.entries = Entries();
    m.failure.clear();
    m.told = false;
}

}

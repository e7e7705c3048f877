#include "platform/SoundOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

SoundOutput::~SoundOutput() = default;

DeviceSoundOutput::DeviceSoundOutput()
    : owner(std::make_unique<QObject>()), devices(std::make_unique<QMediaDevices>())
{
    deviceFound = !QMediaDevices::audioOutputs().isEmpty();
    QObject::connect(devices.get(), &QMediaDevices::audioOutputsChanged, owner.get(),
                     [this] { deviceFound = !QMediaDevices::audioOutputs().isEmpty(); });
}

DeviceSoundOutput::~DeviceSoundOutput()
{
    qDeleteAll(effects);
}

void DeviceSoundOutput::load(const QString &name, const QString &wavPath)
{
    unload(name);
    auto *effect = new QSoundEffect(owner.get());
    effect->setSource(QUrl::fromLocalFile(wavPath));    // read in the background
    effects.insert(name, effect);
}

void DeviceSoundOutput::unload(const QString &name)
{
    if (QSoundEffect *effect = effects.take(name)) {
        effect->stop();
        delete effect;
    }
}

void DeviceSoundOutput::play(const QString &name)
{
    if (!deviceFound)
        return;
    if (QSoundEffect *effect = effects.value(name)) {
        if (effect->isPlaying())
            effect->stop();
        effect->play();              // a sound still loading starts when it is ready
    }
}

void DeviceSoundOutput::stop(const QString &name)
{
    if (QSoundEffect *effect = effects.value(name))
        effect->stop();
}

bool DeviceSoundOutput::isPlaying(const QString &name) const
{
    const QSoundEffect *effect = effects.value(name);
    return deviceFound && effect && effect->isPlaying();
}

bool DeviceSoundOutput::isReady(const QString &name) const
{
    const QSoundEffect *effect = effects.value(name);
    return effect && effect->status() == QSoundEffect::Ready;
}

void RecordingSoundOutput::load(const QString &name, const QString &wavPath)
{
    events << "load " + name;
    files.insert(name, wavPath);
    sounding.remove(name);
}

void RecordingSoundOutput::unload(const QString &name)
{
    events << "unload " + name;
    files.remove(name);
    sounding.remove(name);
}

void RecordingSoundOutput::play(const QString &name)
{
    events << "play " + name;
    sounding.insert(name);
}

void RecordingSoundOutput::stop(const QString &name)
{
    events << "stop " + name;
    sounding.remove(name);
}

QStringList RecordingSoundOutput::played() const
{
    QStringList out;
    for (const QString &e : events)
        if (e.startsWith("play "))
            out << e.mid(5);
    return out;
}

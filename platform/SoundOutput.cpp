#include "platform/SoundOutput.h"

#include "platform/SoundModule.h"

#include <utility>

SoundOutput::~SoundOutput() = default;

// The connection to the sound server is the sound module's (libpulse), loaded
// here when it is not yet: with the player that the program makes as its
// sounds are set up, so that the first sound played waits for no loading.
// Without the module the output is silent, as without a server.
DeviceSoundOutput::DeviceSoundOutput(const QString &server)
{
    if (const SoundModule::Entries module = SoundModule::entries())
        device.reset(module.newDevice(&server));
}

DeviceSoundOutput::~DeviceSoundOutput() = default;

QString DeviceSoundOutput::cacheName(const QString &name) { return SoundModule::cacheName(name); }

void DeviceSoundOutput::load(const QString &name, SoundSamples samples)
{
    if (device)
        device->load(name, std::move(samples));
}

void DeviceSoundOutput::unload(const QString &name)
{
    if (device)
        device->unload(name);
}

void DeviceSoundOutput::play(const QString &name)
{
    if (device)
        device->play(name);
}

void DeviceSoundOutput::stop(const QString &name)
{
    if (device)
        device->stop(name);
}

bool DeviceSoundOutput::isPlaying(const QString &name) const { return device && device->isPlaying(name); }

bool DeviceSoundOutput::hasDevice(int waitMs) { return device && device->hasDevice(waitMs); }

bool DeviceSoundOutput::isReady(const QString &name) const { return device && device->isReady(name); }

void RecordingSoundOutput::load(const QString &name, SoundSamples samples)
{
    events << "load " + name;
    sounds.insert(name, std::move(samples));
    sounding.remove(name);
}

void RecordingSoundOutput::unload(const QString &name)
{
    events << "unload " + name;
    sounds.remove(name);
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

Pcm16 RecordingSoundOutput::samples(const QString &name) const
{
    const SoundSamples make = sounds.value(name);
    return make ? make() : Pcm16{};
}

#pragma once
// Where the sound player's sounds are heard.  The player hands each named
// sound over once, as a way to make its samples, and then only says play and
// stop.  An output asks for the samples only when it can play them, so a
// program without a sound server never makes a sound at all.
//
// DeviceSoundOutput plays through the PulseAudio server (or PipeWire's pulse
// server): each sound is uploaded once into the server's sample cache and
// played there by name, as desktop event sounds are.  Nothing is written to
// disk.  A sound is playing from its play until the server has started it and
// then for its own length (or until the server ends its stream sooner): the
// server keeps a stream long after it was heard, for as long as its sink
// buffers ahead.  The connection itself is made in the sound module
// (libklavolo_sound.so, see platform/SoundModule.h), which a DeviceSoundOutput
// loads when it is made.  RecordingSoundOutput only writes down what it was asked, for tests
// and for running silent.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "text/WavFile.h"

namespace SoundModule {
class Device;
}

// Makes the samples of a sound; may be called on another thread than the one
// that handed it over, and more than once.
using SoundSamples = std::function<Pcm16()>;

class SoundOutput {
public:
    virtual ~SoundOutput();
    // Makes the sound that `samples` gives ready under `name`, in place of what
    // that name had before.  Costs nothing until the sound is first played.
    virtual void load(const QString &name, SoundSamples samples) = 0;
    // Stops and forgets the sound under `name`.
    virtual void unload(const QString &name) = 0;
    // Starts the sound from its beginning (from the beginning again when it is
    // still sounding).  Never waits for the sound.
    virtual void play(const QString &name) = 0;
    virtual void stop(const QString &name) = 0;
    // What the output believes; see SoundPlayer::isPlaying for the bound.
    virtual bool isPlaying(const QString &name) const = 0;
};

class DeviceSoundOutput : public SoundOutput {
public:
    // `server` is a PulseAudio server address ("unix:/run/user/1000/pulse/native");
    // empty means the default server (PULSE_SERVER, the client configuration, ...).
    // Nothing is connected until a sound is played or hasDevice() is asked.
    explicit DeviceSoundOutput(const QString &server = {});
    ~DeviceSoundOutput() override;

    void load(const QString &name, SoundSamples samples) override;
    void unload(const QString &name) override;
    void play(const QString &name) override;
    void stop(const QString &name) override;
    bool isPlaying(const QString &name) const override;

    // Connects to the sound server when not yet done and waits up to `waitMs`
    // for the answer: true when sounds can be heard.  Without a server play()
    // does nothing and no sound counts as playing.
    bool hasDevice(int waitMs = 2000);
    // The sound is in the server's sample cache and starts at once.
    bool isReady(const QString &name) const;
    // The name the sound has in the server's sample cache.
    static QString cacheName(const QString &name);

private:
    std::unique_ptr<SoundModule::Device> device;   // null without the sound module
};

class RecordingSoundOutput : public SoundOutput {
public:
    // "load Name", "unload Name", "play Name", "stop Name", in call order.
    QStringList events;
    QHash<QString, SoundSamples> sounds;     // name -> the samples loaded under it
    QSet<QString> sounding;                   // played and neither stopped nor finished

    void load(const QString &name, SoundSamples samples) override;
    void unload(const QString &name) override;
    void play(const QString &name) override;
    void stop(const QString &name) override;
    bool isPlaying(const QString &name) const override { return sounding.contains(name); }

    // The sound came to its end by itself.
    void finish(const QString &name) { sounding.remove(name); }
    // The "play" events alone, as the names played.
    QStringList played() const;
    // The samples loaded under `name` (made now); empty when none.
    Pcm16 samples(const QString &name) const;
};

#pragma once
// Where the sound player's sounds are heard.  The player hands each named
// sound over once as a WAV file and then only says play and stop, so an output
// can load the data ahead and start a sound without delay.
//
// DeviceSoundOutput plays on the default audio device with QSoundEffect.
// RecordingSoundOutput only writes down what it was asked, for tests.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QSoundEffect;
class QMediaDevices;
class QObject;

class SoundOutput {
public:
    virtual ~SoundOutput();
    // Makes the 16-bit PCM WAV file at `wavPath` ready under `name`, in place
    // of what that name had before.
    virtual void load(const QString &name, const QString &wavPath) = 0;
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
    DeviceSoundOutput();
    ~DeviceSoundOutput() override;

    void load(const QString &name, const QString &wavPath) override;
    void unload(const QString &name) override;
    void play(const QString &name) override;
    void stop(const QString &name) override;
    bool isPlaying(const QString &name) const override;

    // An audio output device exists.  Without one, play() does nothing and no
    // sound counts as playing.
    bool hasDevice() const { return deviceFound; }
    // The sound's data has been read and it can start at once.
    bool isReady(const QString &name) const;

private:
    std::unique_ptr<QObject> owner;          // parent of the effects
    std::unique_ptr<QMediaDevices> devices;
    QHash<QString, QSoundEffect *> effects;
    bool deviceFound = false;
};

class RecordingSoundOutput : public SoundOutput {
public:
    // "load Name", "unload Name", "play Name", "stop Name", in call order.
    QStringList events;
    QHash<QString, QString> files;            // name -> WAV file loaded under it
    QSet<QString> sounding;                   // played and neither stopped nor finished

    void load(const QString &name, const QString &wavPath) override;
    void unload(const QString &name) override;
    void play(const QString &name) override;
    void stop(const QString &name) override;
    bool isPlaying(const QString &name) const override { return sounding.contains(name); }

    // The sound came to its end by itself.
    void finish(const QString &name) { sounding.remove(name); }
    // The "play" events alone, as the names played.
    QStringList played() const;
};

#pragma once
// The registry of named sounds and their player.  At construction it holds the
// program's own sounds (SoundSynth) under their names; custom sound files are
// decoded and registered under names of their own ("Custom1" ... "Custom8").
// A name is held by one sound at a time: registering a name again replaces
// its sound.  Each sound is handed to the output once, as the way to make its
// samples: our own sounds are made only when the output first needs them, so
// starting the player costs next to nothing, and playing never waits.
//
// Playing needs no audio device: without one nothing is heard, nothing
// blocks, and isPlaying() is false.  isPlaying() is bounded by the sound's
// own length, so waiting for the end of a sound always ends.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/SoundOutput.h"

class SoundPlayer {
public:
    // Plays through the sound server (DeviceSoundOutput).
    SoundPlayer();
    // Plays through `output` (tests pass a RecordingSoundOutput).
    explicit SoundPlayer(std::unique_ptr<SoundOutput> output);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // "Custom1" for slot 0 up to "Custom8" for slot 7.
    static QString customSoundName(int slot);
    // How long after its start a sound may still count as playing beyond its
    // own length (the audio service's latency).
    static constexpr int playingGraceMs = 500;

    bool contains(const QString &name) const;
    // The registered names: our own sounds in pop-up order, then the others in
    // the order they were first registered.
    QStringList names() const;
    // The length of the sound in milliseconds; -1 for a name that holds no sound.
    int durationMs(const QString &name) const;
    // The file a custom sound was registered from; empty for our own sounds.
    QString sourceFile(const QString &name) const;

    // Decodes the sound file at `path` and registers it under `name`.  Returns
    // the empty string on success, otherwise a sentence saying why the file was
    // refused; a refused file changes nothing (a sound registered earlier
    // under `name` stays).  A MIDI file is refused: MIDI is not played.  A
    // long file is cut to its beginning; `cut` then says so.
    QString registerFile(const QString &name, const QString &path, bool *cut = nullptr);

    // Starts the sound `name`.  A sound that is still playing goes on as it is
    // (false, as for a name that holds no sound or a silent sound).
    bool play(const QString &name);
    // Starts the sound `name` from the beginning, stopping it first when it is
    // still playing.  False for a name that holds no sound or a silent sound.
    bool playAfresh(const QString &name);
    void stop(const QString &name);
    // The sound was started and has not ended: the output says it is playing,
    // and no more than durationMs(name) + playingGraceMs have passed since.
    bool isPlaying(const QString &name) const;

    SoundOutput &output() const { return *out; }
    // Milliseconds on a steady clock; tests set a clock of their own.
    void setClock(std::function<qint64()> clock);

private:
    struct Sound {
        bool audible = false;     // the sound has samples to play
        QString source;           // the custom file, empty for our own sounds
        int durationMs = 0;
        qint64 startedAt = -1;    // clock time of the last start, -1 when stopped
    };

    void replace(const QString &name, Sound sound, SoundSamples samples);
    void start(Sound &sound, const QString &name);

    std::unique_ptr<SoundOutput> out;
    QHash<QString, Sound> sounds;
    QStringList order;
    std::function<qint64()> now;
};

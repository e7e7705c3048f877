#pragma once
// The sound module (libklavolo_sound.so): what talks to the sound server
// (libpulse) and what reads sound files (libsndfile).  Those two libraries
// bring some fifteen others with them (codecs, systemd, gcrypt, ...), which
// would cost every start memory and relocation time even when no sound ever
// plays, so only the module links them.  The program loads it when a device
// output, an output mute or a sound file's samples are first wanted; a
// program that runs silent (KLAVOLO_SOUND_OUTPUT=none) maps it only when it
// reads a custom sound file.
//
// Everything the module shares with the program is declared here and needs
// nothing of the program's own code: the module resolves no symbol of the
// program.

#include <QString>

#include "platform/OutputMute.h"
#include "platform/SoundFileDecoder.h"
#include "platform/SoundOutput.h"

namespace SoundModule {

// The module's connection to the sound server, behind DeviceSoundOutput (see
// there for what each call does).
class Device {
public:
    virtual ~Device() = default;
    virtual void load(const QString &name, SoundSamples samples) = 0;
    virtual void unload(const QString &name) = 0;
    virtual void play(const QString &name) = 0;
    virtual void stop(const QString &name) = 0;
    virtual bool isPlaying(const QString &name) const = 0;
    virtual bool hasDevice(int waitMs) = 0;
    virtual bool isReady(const QString &name) const = 0;
};

// The name a sound has in the server's sample cache.
inline QString cacheName(const QString &name) { return QStringLiteral("klavolo-") + name; }

// The module's entry points.
using NewDevice = Device *(*)(const QString *server);
using ClearMute = OutputMute::Result (*)(const QString *server, int timeoutMs);
// Reads the sound file open at `fd` (closed by the call) into `result`;
// `fileName` names it in the messages.
using Decode = void (*)(int fd, const QString *fileName, SoundFileDecoder::Result *result);

struct Entries {
    NewDevice newDevice = nullptr;
    ClearMute clearMute = nullptr;
    Decode decode = nullptr;
    explicit operator bool() const { return newDevice && clearMute && decode; }
};

// The module's entry points, loaded once, by whichever thread first asks
// (again after setModule()).  Empty when the module cannot be loaded: then
// `failure` says why, and the first failure is told on standard error.
Entries entries(QString *failure = nullptr);

// The module to load instead of the one installed with the program (tests
// name a missing one); empty: the installed one.  A module once loaded stays.
void setModule(const QString &path);

}

#pragma once
// Clearing the mute state of the default audio output, which picking a sound
// in the preferences does before it plays the sound.  PulseOutputMute talks to
// the PulseAudio server (or PipeWire's pulse server) through the sound module
// (see platform/SoundModule.h); RecordingOutputMute only counts, so that tests
// never touch the machine's audio.

#include <QString>

class OutputMute {
public:
    enum class Result {
        Unmuted,        // the default output was muted and is not any more
        WasNotMuted,    // nothing was changed
        Failed,         // the server refused or did not answer in time
        NoServer,       // no sound server to ask: nothing happened
    };

    virtual ~OutputMute();
    // Reads the default output's mute state and clears it when it is set.
    virtual Result clearDefaultOutputMute() = 0;
};

class PulseOutputMute : public OutputMute {
public:
    // `server` is a PulseAudio server address such as "unix:/run/user/1000/pulse/native";
    // empty means the default server (PULSE_SERVER, the client configuration, ...).
    explicit PulseOutputMute(const QString &server = {});
    Result clearDefaultOutputMute() override;

    // The longest the call waits for the server to answer.
    static constexpr int timeoutMs = 2000;

private:
    QString server;
};

class RecordingOutputMute : public OutputMute {
public:
    int calls = 0;
    Result answer = Result::WasNotMuted;
    Result clearDefaultOutputMute() override
    {
        ++calls;
        return answer;
    }
};

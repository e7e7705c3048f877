#include "platform/OutputMute.h"

#include "platform/SoundModule.h"

OutputMute::~OutputMute() = default;

PulseOutputMute::PulseOutputMute(const QString &server) : server(server) {}

// The server is asked in the sound module (libpulse), loaded now when it is
// not yet.  Without the module there is no server to ask.
OutputMute::Result PulseOutputMute::clearDefaultOutputMute()
{
    const SoundModule::Entries module = SoundModule::entries();
    return module ? module.clearMute(&server, timeoutMs) : Result::NoServer;
}

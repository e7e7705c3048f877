// The decoder of custom sound files: any file is read without harm, and what
// it gives is a sound of what an event sound needs.

#include "fuzz/FuzzTarget.h"
#include "platform/SoundFileDecoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {
QString scratchFile()
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("sound"));
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = scratchFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const SoundFileDecoder::Result r = SoundFileDecoder::decode(path);
    switch (r.kind) {
    case SoundFileDecoder::Kind::Audio:
        FUZZ_CHECK(r.sound.channels >= 1 && r.sound.channels <= SoundFileDecoder::mostChannels);
        FUZZ_CHECK(r.sound.sampleRate >= 1 && r.sound.sampleRate <= SoundFileDecoder::highestRate);
        FUZZ_CHECK(!r.sound.samples.empty() && r.sound.samples.size() % size_t(r.sound.channels) == 0);
        FUZZ_CHECK(r.sound.samples.size() / size_t(r.sound.channels)
                   <= size_t(SoundFileDecoder::longestSeconds) * size_t(r.sound.sampleRate));
        break;
    case SoundFileDecoder::Kind::Midi:
        FUZZ_CHECK(r.sound.samples.empty());
        break;
    case SoundFileDecoder::Kind::Unreadable:
        FUZZ_CHECK(!r.error.isEmpty());
        break;
    }
    return 0;
}

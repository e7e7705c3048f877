// The sound module's side of the sound file reader: decodes with libsndfile,
// which only the module links (see platform/SoundModule.h).  The program opens
// and checks the file and hands the module its descriptor.

#include "platform/SoundModule.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <sndfile.h>
#include <vector>

namespace {

SoundFileDecoder::Result refused(const QString &why)
{
    SoundFileDecoder::Result r;
    r.kind = SoundFileDecoder::Kind::Unreadable;
    r.error = why;
    return r;
}

SoundFileDecoder::Result decode(int fd, const QString &fileName)
{
    using namespace SoundFileDecoder;
    SF_INFO format{};
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &format, SF_TRUE);   // closes fd
    if (!file)
        return refused(QStringLiteral("\"%1\" is not a sound file that can be read: %2")
                           .arg(fileName, QString::fromLocal8Bit(sf_strerror(nullptr))));
    if (format.channels <= 0 || format.samplerate <= 0) {
        sf_close(file);
        return refused(QStringLiteral("\"%1\" holds no sound.").arg(fileName));
    }
    if (format.channels > mostChannels || format.samplerate > highestRate) {
        sf_close(file);
        return refused(QStringLiteral("\"%1\" has %2 channels at %3 samples a second; a sound may have at most %4 "
                                      "channels at %5 samples a second.")
                           .arg(fileName)
                           .arg(format.channels)
                           .arg(format.samplerate)
                           .arg(mostChannels)
                           .arg(highestRate));
    }
    Result r;
    r.kind = Kind::Audio;
    r.sound.sampleRate = format.samplerate;
    r.sound.channels = format.channels;
    // Read as floating point in [-1, 1] (libsndfile scales every format so;
    // reading floating-point files as integers directly would not scale them)
    // and convert to 16 bits, clipping what lies beyond full scale.  Read in
    // blocks: the frame count of compressed formats is only an estimate.
    // Reading stops after the longest sound's frames.
    const sf_count_t mostFrames = sf_count_t(longestSeconds) * format.samplerate;
    constexpr sf_count_t block = 8192;
    std::vector<float> buffer(size_t(block) * size_t(format.channels));
    r.sound.samples.reserve(size_t(std::clamp<sf_count_t>(format.frames, 0, mostFrames)) * size_t(format.channels));
    sf_count_t frames = 0;
    while (frames < mostFrames) {
        const sf_count_t got = sf_readf_float(file, buffer.data(), std::min(block, mostFrames - frames));
        if (got <= 0)
            break;
        frames += got;
        const size_t values = size_t(got) * size_t(format.channels);
        for (size_t i = 0; i < values; ++i) {
            // NaN (a damaged floating-point file) is silence.
            const double v = std::isfinite(buffer[i]) ? double(buffer[i]) * 32768.0 : 0.0;
            r.sound.samples.push_back(qint16(std::lround(std::clamp(v, -32768.0, 32767.0))));
        }
    }
    // Whether anything follows the frames read.
    r.cut = frames >= mostFrames && sf_readf_float(file, buffer.data(), 1) > 0;
    sf_close(file);
    if (r.sound.samples.empty())
        return refused(QStringLiteral("\"%1\" holds no sound.").arg(fileName));
    return r;
}

} // namespace

extern "C" Q_DECL_EXPORT void klavolo_sound_decode(int fd, const QString *fileName, SoundFileDecoder::Result *result)
{
    *result = decode(fd, *fileName);
}

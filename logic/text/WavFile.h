#pragma once
// 16-bit PCM sound data and its WAV file form, the one form the sound output
// plays.  Our own sounds and decoded custom files both end up as this.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct Pcm16 {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<qint16> samples;   // interleaved, `channels` values per frame

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    // The length in milliseconds, rounded up.
    int durationMs() const;
    bool isSilent() const;         // no sample other than 0
};

namespace WavFile {
// The canonical 44-byte RIFF/WAVE header followed by the little-endian samples.
QByteArray encode(const Pcm16 &sound);
// Reads a WAV file whose format is 16-bit PCM; skips chunks it does not know.
// Anything else (other sample formats, truncated data) gives nothing.
std::optional<Pcm16> decode(const QByteArray &bytes);
// Writes encode(sound) to `path`; false when the file cannot be written.
bool write(const QString &path, const Pcm16 &sound);
}

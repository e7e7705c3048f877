#include "text/WavFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>

int Pcm16::durationMs() const
{
    if (sampleRate <= 0)
        return 0;
    return int((frames() * 1000 + sampleRate - 1) / sampleRate);
}

bool Pcm16::isSilent() const
{
    return std::all_of(samples.begin(), samples.end(), [](qint16 v) { return v == 0; });
}

namespace {

void appendU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

quint32 u32At(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16At(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

QByteArray WavFile::encode(const Pcm16 &sound)
{
    const quint32 dataBytes = quint32(sound.samples.size() * 2);
    const quint16 blockAlign = quint16(sound.channels * 2);
    QByteArray out;
    out.reserve(44 + qsizetype(dataBytes));
    out.append("RIFF", 4);
    appendU32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    appendU32(out, 16);
    appendU16(out, 1);                                  // PCM
    appendU16(out, quint16(sound.channels));
    appendU32(out, quint32(sound.sampleRate));
    appendU32(out, quint32(sound.sampleRate) * blockAlign);
    appendU16(out, blockAlign);
    appendU16(out, 16);
    out.append("data", 4);
    appendU32(out, dataBytes);
    const qsizetype start = out.size();
    out.resize(start + qsizetype(dataBytes));
    char *p = out.data() + start;
    for (qint16 v : sound.samples) {
        qToLittleEndian(quint16(v), p);
        p += 2;
    }
    return out;
}

std::optional<Pcm16> WavFile::decode(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<Pcm16> format;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32At(bytes, at + 4);
        const qsizetype body = at + 8;
        if (quint64(body) + size > quint64(bytes.size()))
            return std::nullopt;                          // truncated chunk
        if (id == "fmt ") {
            if (size < 16 || u16At(bytes, body) != 1 || u16At(bytes, body + 14) != 16)
                return std::nullopt;                      // not 16-bit PCM
            Pcm16 f;
            f.channels = u16At(bytes, body + 2);
            f.sampleRate = int(u32At(bytes, body + 4));
            if (f.channels <= 0 || f.sampleRate <= 0)
                return std::nullopt;
            format = f;
        } else if (id == "data") {
            if (!format || size % (2 * quint32(format->channels)) != 0)
                return std::nullopt;
            format->samples.resize(size / 2);
            const char *p = bytes.constData() + body;
            for (auto &v : format->samples) {
                v = qint16(qFromLittleEndian<quint16>(p));
                p += 2;
            }
            return format;
        }
        at = body + size + (size & 1);                    // chunks are padded to even sizes
    }
    return std::nullopt;
}

bool WavFile::write(const QString &path, const Pcm16 &sound)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = encode(sound);
    return file.write(bytes) == bytes.size() && file.flush();
}

#include "text/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rate = SoundSynth::sampleRate;

// A sound being made: samples in [-1, 1] (before the final level is applied).
struct Buffer {
    std::vector<double> s;
    explicit Buffer(double seconds) : s(size_t(std::lround(seconds * rate)), 0.0) {}

    size_t at(double seconds) const { return std::min(s.size(), size_t(std::lround(seconds * rate))); }

    // A tone starting at `start` that rises in `attack` seconds and then dies
    // away with time constant `decay`; `length` < 0 lets it ring to the end.
    void tone(double start, double freq, double amp, double decay, double attack = 0.002,
              double length = -1)
    {
        const size_t from = at(start);
        const size_t to = length < 0 ? s.size() : at(start + length);
        for (size_t i = from; i < to; ++i) {
            const double t = double(i - from) / rate;
            const double env = (t < attack ? t / attack : 1.0) * std::exp(-t / decay);
            s[i] += amp * env * std::sin(2 * pi * freq * t);
        }
    }

    // A tone of constant loudness with linear ramps at both ends.
    void steady(double start, double length, double freq, double amp, double ramp)
    {
        const size_t from = at(start), to = at(start + length);
        for (size_t i = from; i < to; ++i) {
            const double t = double(i - from) / rate;
            const double env = std::min({1.0, t / ramp, (length - t) / ramp});
            s[i] += amp * env * std::sin(2 * pi * freq * t);
        }
    }

    // A glide from f0 to f1 (exponential in pitch) over `glide` seconds, then
    // held at f1; the loudness follows `attack` and `decay` as in tone().
    void sweep(double start, double f0, double f1, double glide, double amp, double decay,
               double attack = 0.002, double length = -1)
    {
        const size_t from = at(start);
        const size_t to = length < 0 ? s.size() : at(start + length);
        double phase = 0;
        for (size_t i = from; i < to; ++i) {
            const double t = double(i - from) / rate;
            const double f = t < glide ? f0 * std::pow(f1 / f0, t / glide) : f1;
            phase += 2 * pi * f / rate;
            const double env = (t < attack ? t / attack : 1.0) * std::exp(-t / decay);
            s[i] += amp * env * std::sin(phase);
        }
    }
};

// Reproducible noise (xorshift), the same on every run.
struct Noise {
    quint32 state = 0x9E3779B9u;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

// Scales to the peak `level` (of full scale), fades the last few
// milliseconds out so that the end makes no click, and converts to 16 bits.
Pcm16 finish(const Buffer &b, double level)
{
    std::vector<double> s = b.s;
    const size_t fade = std::min(s.size(), size_t(0.004 * rate));
    for (size_t k = 0; k < fade; ++k)
        s[s.size() - 1 - k] *= double(k) / double(fade);
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::abs(v));
    Pcm16 out;
    out.sampleRate = SoundSynth::sampleRate;
    out.channels = 1;
    out.samples.reserve(s.size());
    const double gain = peak > 0 ? level * 32767.0 / peak : 0;
    for (double v : s)
        out.samples.push_back(qint16(std::lround(std::clamp(v * gain, -32767.0, 32767.0))));
    return out;
}

Pcm16 click()
{
    Buffer b(0.030);
    Noise n;
    for (size_t i = 0; i < b.s.size(); ++i)
        b.s[i] += 0.5 * n.next() * std::exp(-double(i) / rate / 0.0012);
    b.tone(0, 1800, 1.0, 0.0035, 0.0003);
    b.tone(0, 3100, 0.4, 0.002, 0.0003);
    return finish(b, 0.6);
}

Pcm16 knock()
{
    Buffer b(0.260);
    for (double start : {0.0, 0.13}) {
        b.tone(start, 190, 1.0, 0.025, 0.001);
        b.tone(start, 410, 0.6, 0.015, 0.001);
        b.tone(start, 730, 0.3, 0.008, 0.001);
    }
    return finish(b, 0.7);
}

Pcm16 thud()
{
    Buffer b(0.320);
    b.sweep(0, 95, 45, 0.15, 1.0, 0.07, 0.003);
    b.sweep(0, 190, 90, 0.15, 0.2, 0.04, 0.003);
    return finish(b, 0.85);
}

Pcm16 bell()
{
    Buffer b(0.900);
    b.tone(0, 880, 1.0, 0.35);
    b.tone(0, 1760, 0.5, 0.25);
    b.tone(0, 880 * 2.76, 0.35, 0.18);
    b.tone(0, 880 * 5.40, 0.2, 0.08);
    return finish(b, 0.55);
}

Pcm16 buzz()
{
    Buffer b(0.250);
    for (int k = 1; k <= 15; k += 2)
        b.steady(0, 0.250, 140.0 * k, 1.0 / k, 0.012);
    return finish(b, 0.45);
}

Pcm16 chirp()
{
    Buffer b(0.160);
    for (double start : {0.0, 0.08})
        b.sweep(start, 2200, 4200, 0.05, 1.0, 0.03, 0.004, 0.07);
    return finish(b, 0.5);
}

Pcm16 drop()
{
    Buffer b(0.180);
    b.sweep(0, 500, 1500, 0.07, 1.0, 0.045, 0.002);
    return finish(b, 0.6);
}

Pcm16 chime()
{
    Buffer b(1.100);
    b.tone(0, 1046.5, 1.0, 0.45);
    b.tone(0, 2093.0, 0.3, 0.25);
    b.tone(0, 3139.5, 0.1, 0.12);
    b.tone(0.12, 1568.0, 0.9, 0.5);
    b.tone(0.12, 3136.0, 0.25, 0.25);
    return finish(b, 0.55);
}

Pcm16 whistle()
{
    Buffer b(0.380);
    double phase = 0;
    for (size_t i = 0; i < b.s.size(); ++i) {
        const double t = double(i) / rate;
        phase += 2 * pi * (2100 + 40 * std::sin(2 * pi * 6 * t)) / rate;
        const double env = std::min({1.0, t / 0.04, (0.380 - t) / 0.08});
        b.s[i] = env * std::sin(phase);
    }
    return finish(b, 0.45);
}

Pcm16 dots()
{
    Buffer b(0.290);
    for (double start : {0.0, 0.12, 0.24})
        b.steady(start, 0.05, 880, 1.0, 0.004);
    return finish(b, 0.5);
}

Pcm16 gong()
{
    Buffer b(1.500);
    const double ratio[] = {1.0, 1.52, 2.31, 2.87, 3.64};
    const double amp[] = {1.0, 0.7, 0.5, 0.35, 0.25};
    const double decay[] = {1.0, 0.8, 0.6, 0.4, 0.3};
    for (int k = 0; k < 5; ++k)
        b.tone(0, 98 * ratio[k], amp[k], decay[k], 0.005);
    return finish(b, 0.7);
}

Pcm16 bubble()
{
    Buffer b(0.090);
    b.sweep(0, 280, 1100, 0.04, 1.0, 0.018, 0.001);
    return finish(b, 0.65);
}

Pcm16 swish()
{
    // Noise through a resonator whose centre glides from 600 Hz to 3 kHz.
    Buffer b(0.330);
    Noise n;
    double y1 = 0, y2 = 0;
    const double length = 0.330;
    for (size_t i = 0; i < b.s.size(); ++i) {
        const double t = double(i) / rate;
        const double centre = 600 * std::pow(3000.0 / 600.0, t / length);
        const double r = 0.97;
        const double a1 = 2 * r * std::cos(2 * pi * centre / rate), a2 = -r * r;
        const double y = n.next() * (1 - r) + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        const double env = std::pow(std::sin(pi * t / length), 2);
        b.s[i] = env * y;
    }
    return finish(b, 0.4);
}

Pcm16 rise()
{
    Buffer b(0.480);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; ++k) {
        const double start = 0.09 * k;
        const double length = k < 3 ? 0.09 : 0.480 - start;
        b.tone(start, notes[k], 1.0, k < 3 ? 0.12 : 0.15, 0.005, length);
        b.tone(start, 2 * notes[k], 0.15, 0.06, 0.005, length);
    }
    return finish(b, 0.5);
}

Pcm16 sonar()
{
    Buffer b(1.200);
    b.tone(0, 1150, 1.0, 0.22, 0.003);
    b.tone(0.45, 1150, 0.3, 0.22, 0.003);
    b.tone(0, 575, 0.1, 0.15, 0.003);
    return finish(b, 0.6);
}

Pcm16 tick()
{
    Buffer b(0.018);
    b.tone(0, 4200, 1.0, 0.0025, 0.0002);
    b.tone(0, 6300, 0.4, 0.0015, 0.0002);
    return finish(b, 0.45);
}

struct Entry {
    const char *name;
    double seconds;            // the length the sound is made with
    Pcm16 (*make)();
};

const Entry entries[] = {
    {"Click", 0.030, click},     {"Knock", 0.260, knock},   {"Thud", 0.320, thud},     {"Bell", 0.900, bell},
    {"Buzz", 0.250, buzz},       {"Chirp", 0.160, chirp},   {"Drop", 0.180, drop},     {"Chime", 1.100, chime},
    {"Whistle", 0.380, whistle}, {"Dots", 0.290, dots},     {"Gong", 1.500, gong},     {"Bubble", 0.090, bubble},
    {"Swish", 0.330, swish},     {"Rise", 0.480, rise},     {"Sonar", 1.200, sonar},   {"Tick", 0.018, tick},
};

} // namespace

QStringList SoundSynth::names()
{
    QStringList out;
    for (const Entry &e : entries)
        out << QString::fromLatin1(e.name);
    return out;
}

int SoundSynth::count()
{
    return int(std::size(entries));
}

int SoundSynth::indexOf(const QString &name)
{
    for (int i = 0; i < count(); ++i)
        if (name == QLatin1String(entries[i].name))
            return i;
    return -1;
}

QString SoundSynth::aboutSoundName()
{
    return QStringLiteral("Sonar");
}

int SoundSynth::durationMs(int index)
{
    if (index < 0 || index >= count())
        return 0;
    // As Pcm16::durationMs of the made sound: its frames, rounded up.
    const qint64 frames = std::lround(entries[index].seconds * rate);
    return int((frames * 1000 + sampleRate - 1) / sampleRate);
}

Pcm16 SoundSynth::sound(int index)
{
    if (index < 0 || index >= count())
        return Pcm16{sampleRate, 1, {}};
    return entries[index].make();
}

QByteArray SoundSynth::wav(int index)
{
    if (index < 0 || index >= count())
        return {};
    return WavFile::encode(sound(index));
}

QByteArray SoundSynth::wav(const QString &name)
{
    return wav(indexOf(name));
}

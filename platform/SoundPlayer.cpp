#include "platform/SoundPlayer.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include "platform/SoundFileDecoder.h"
#include "text/SoundSynth.h"

SoundPlayer::SoundPlayer() : SoundPlayer(std::make_unique<DeviceSoundOutput>()) {}

SoundPlayer::SoundPlayer(std::unique_ptr<SoundOutput> output) : out(std::move(output))
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    now = [timer] { return timer->elapsed(); };

    const QStringList names = SoundSynth::names();
    for (int i = 0; i < names.size(); ++i) {
        Sound sound;
        sound.audible = true;
        sound.durationMs = SoundSynth::durationMs(i);
        replace(names[i], sound, [i] { return SoundSynth::sound(i); });
    }
}

SoundPlayer::~SoundPlayer() = default;

QString SoundPlayer::customSoundName(int slot)
{
    return QStringLiteral("Custom%1").arg(slot + 1);
}

bool SoundPlayer::contains(const QString &name) const
{
    return sounds.contains(name);
}

QStringList SoundPlayer::names() const
{
    return order;
}

int SoundPlayer::durationMs(const QString &name) const
{
    const auto it = sounds.constFind(name);
    return it == sounds.cend() ? -1 : it->durationMs;
}

QString SoundPlayer::sourceFile(const QString &name) const
{
    return sounds.value(name).source;
}

QString SoundPlayer::registerFile(const QString &name, const QString &path, bool *cut)
{
    if (cut)
        *cut = false;
    if (name.isEmpty())
        return QStringLiteral("A sound needs a name.");
    const SoundFileDecoder::Result decoded = SoundFileDecoder::decode(path);
    Sound sound;
    sound.source = path;
    switch (decoded.kind) {
    case SoundFileDecoder::Kind::Unreadable:
        return decoded.error;
    case SoundFileDecoder::Kind::Midi:
        // Notes for a synthesiser, which the program does not have: a sound
        // that plays nothing is no sound.
        return QStringLiteral("\"%1\" is a MIDI file; MIDI is not played.").arg(QFileInfo(path).fileName());
    case SoundFileDecoder::Kind::Audio:
        sound.audible = true;
        sound.durationMs = decoded.sound.durationMs();
        break;
    }
    SoundSamples samples;
    if (sound.audible)
        samples = [pcm = std::make_shared<const Pcm16>(decoded.sound)] { return *pcm; };
    replace(name, sound, std::move(samples));
    if (cut)
        *cut = decoded.cut;
    return {};
}

void SoundPlayer::replace(const QString &name, Sound sound, SoundSamples samples)
{
    const auto old = sounds.constFind(name);
    if (old != sounds.cend()) {
        if (old->audible)
            out->unload(name);
    } else {
        order << name;
    }
    if (sound.audible)
        out->load(name, std::move(samples));
    sounds.insert(name, sound);
}

void SoundPlayer::start(Sound &sound, const QString &name)
{
    out->play(name);
    sound.startedAt = now();
}

bool SoundPlayer::play(const QString &name)
{
    auto it = sounds.find(name);
    if (it == sounds.end() || !it->audible || isPlaying(name))
        return false;
    start(*it, name);
    return true;
}

bool SoundPlayer::playAfresh(const QString &name)
{
    auto it = sounds.find(name);
    if (it == sounds.end() || !it->audible)
        return false;
    if (isPlaying(name))
        out->stop(name);
    start(*it, name);
    return true;
}

void SoundPlayer::stop(const QString &name)
{
    auto it = sounds.find(name);
    if (it == sounds.end() || !it->audible)
        return;
    out->stop(name);
    it->startedAt = -1;
}

bool SoundPlayer::isPlaying(const QString &name) const
{
    const auto it = sounds.constFind(name);
    if (it == sounds.cend() || !it->audible || it->startedAt < 0)
        return false;
    if (now() - it->startedAt >= qint64(it->durationMs) + playingGraceMs)
        return false;
    return out->isPlaying(name);
}

void SoundPlayer::setClock(std::function<qint64()> clock)
{
    now = std::move(clock);
}

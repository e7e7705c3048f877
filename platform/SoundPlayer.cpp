#include "platform/SoundPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "platform/SoundFileDecoder.h"
#include "platform/SoundSynth.h"

SoundPlayer::SoundPlayer() : SoundPlayer(std::make_unique<DeviceSoundOutput>()) {}

SoundPlayer::SoundPlayer(std::unique_ptr<SoundOutput> output)
    : out(std::move(output)), files(QDir::tempPath() + "/klavolo-sounds-XXXXXX")
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    now = [timer] { return timer->elapsed(); };

    if (!files.isValid())
        return;                  // no folder for the files: every sound is silent
    for (int i = 0; i < SoundSynth::count(); ++i) {
        const QString name = SoundSynth::names().at(i);
        const Pcm16 pcm = SoundSynth::sound(i);
        Sound sound;
        sound.wavFile = files.filePath(name + ".wav");
        sound.durationMs = pcm.durationMs();
        if (WavFile::write(sound.wavFile, pcm))
            replace(name, sound);
    }
}

SoundPlayer::~SoundPlayer()
{
    out.reset();                 // let go of the files before the folder goes
}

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
        break;                   // registered, but there is nothing to play
    case SoundFileDecoder::Kind::Audio:
        if (!files.isValid())
            return QStringLiteral("There is no folder to keep the sound in.");
        // A new file name each time: the output may cache sounds by file.
        sound.wavFile = files.filePath(QStringLiteral("%1-%2.wav").arg(name).arg(++fileCounter));
        sound.durationMs = decoded.sound.durationMs();
        if (!WavFile::write(sound.wavFile, decoded.sound)) {
            QFile::remove(sound.wavFile);
            return QStringLiteral("The decoded sound could not be written to %1.").arg(files.path());
        }
        break;
    }
    replace(name, sound);
    if (cut)
        *cut = decoded.cut;
    return {};
}

void SoundPlayer::replace(const QString &name, Sound sound)
{
    const auto old = sounds.constFind(name);
    if (old != sounds.cend()) {
        const QString oldFile = old->wavFile;
        if (!oldFile.isEmpty()) {
            out->unload(name);
            QFile::remove(oldFile);
        }
    } else {
        order << name;
    }
    if (!sound.wavFile.isEmpty())
        out->load(name, sound.wavFile);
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
    if (it == sounds.end() || it->wavFile.isEmpty() || isPlaying(name))
        return false;
    start(*it, name);
    return true;
}

bool SoundPlayer::playAfresh(const QString &name)
{
    auto it = sounds.find(name);
    if (it == sounds.end() || it->wavFile.isEmpty())
        return false;
    if (isPlaying(name))
        out->stop(name);
    start(*it, name);
    return true;
}

void SoundPlayer::stop(const QString &name)
{
    auto it = sounds.find(name);
    if (it == sounds.end() || it->wavFile.isEmpty())
        return;
    out->stop(name);
    it->startedAt = -1;
}

bool SoundPlayer::isPlaying(const QString &name) const
{
    const auto it = sounds.constFind(name);
    if (it == sounds.cend() || it->wavFile.isEmpty() || it->startedAt < 0)
        return false;
    if (now() - it->startedAt >= qint64(it->durationMs) + playingGraceMs)
        return false;
    return out->isPlaying(name);
}

void SoundPlayer::setClock(std::function<qint64()> clock)
{
    now = std::move(clock);
}

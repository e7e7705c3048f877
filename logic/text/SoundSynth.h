#pragma once
// The program's own named sounds, made in code.  Their order is the order of
// the sound pop-ups, so the pop-ups' factory indices select: a short click at
// 0 (metronome), a low thud at 2 (wrong), a chime at 7 (end), a dotted signal
// at 9 (off), a pop at 11 (on), a rising figure at 13 (begin), a sonar ping at
// 14 (drawer) and a light tick at 15 (right).  Every sound is mono 16-bit PCM
// at 44.1 kHz and always comes out the same, sample for sample.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "text/WavFile.h"

namespace SoundSynth {

constexpr int sampleRate = 44100;

// The names in pop-up order: "Click", "Knock", "Thud", ... "Sonar", "Tick".
QStringList names();
int count();
// The position of `name` in names(), or -1.
int indexOf(const QString &name);
// The sound the About window plays ("Sonar", the drawer's sound).
QString aboutSoundName();

// The length of the sound at `index` in milliseconds, known without making
// it; 0 when out of range.
int durationMs(int index);
// The samples of the sound at `index`; an empty Pcm16 when out of range.
Pcm16 sound(int index);
// The same as a WAV file; empty when out of range or unknown.
QByteArray wav(int index);
QByteArray wav(const QString &name);

} // namespace SoundSynth

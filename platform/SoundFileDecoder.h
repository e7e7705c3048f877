#pragma once
// Reads a custom sound file (AIFF, WAV, AU, MP3 and whatever else libsndfile
// reads) into 16-bit PCM.  MIDI files are recognised; they hold notes, not
// samples, and are not played.  The file is opened and checked here; its
// samples are read in the sound module (libklavolo_sound.so, see
// platform/SoundModule.h), loaded with the first file that is not MIDI.
// A custom sound stands for an event (a key, a line end), so only what such a
// sound needs is read: its first `longestSeconds` seconds, in at most
// `mostChannels` channels at no more than `highestRate` samples a second.

#include <QString>

#include "text/WavFile.h"

namespace SoundFileDecoder {

enum class Kind { Audio, Midi, Unreadable };

constexpr int longestSeconds = 10;
constexpr int mostChannels = 8;
constexpr int highestRate = 384000;

struct Result {
    Kind kind = Kind::Unreadable;
    Pcm16 sound;                 // for Audio
    bool cut = false;            // for Audio: the file is longer; its beginning was read
    QString error;               // for Unreadable: why, in a sentence
};

Result decode(const QString &path);

// Whether the file is a MIDI file (a standard one, or one wrapped in RIFF).
bool isMidi(const QString &path);

} // namespace SoundFileDecoder

#pragma once
// Reads a custom sound file (AIFF, WAV, AU, MP3 and whatever else libsndfile
// reads) into 16-bit PCM.  MIDI files are recognised but hold no samples.

#include <QString>

#include "platform/WavFile.h"

namespace SoundFileDecoder {

enum class Kind { Audio, Midi, Unreadable };

struct Result {
    Kind kind = Kind::Unreadable;
    Pcm16 sound;                 // for Audio
    QString error;               // for Unreadable: why, in a sentence
};

Result decode(const QString &path);

} // namespace SoundFileDecoder

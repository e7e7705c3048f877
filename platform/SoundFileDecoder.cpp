#include "platform/SoundFileDecoder.h"

#include "platform/OutsideFile.h"
#include "platform/SoundModule.h"

#include <QFileInfo>
#include <unistd.h>

namespace {

// A standard MIDI file ("MThd") or one wrapped in RIFF ("RIFF....RMID").
bool startsAsMidi(int fd)
{
    char head[12] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    const QByteArray bytes(head, got > 0 ? qsizetype(got) : 0);
    return bytes.startsWith("MThd") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "RMID");
}

SoundFileDecoder::Result refused(const QString &why)
{
    SoundFileDecoder::Result r;
    r.kind = SoundFileDecoder::Kind::Unreadable;
    r.error = why;
    return r;
}

} // namespace

bool SoundFileDecoder::isMidi(const QString &path)
{
    // Opened as any outside file: a pipe or a device is not waited on.
    const int fd = OutsideFile::open(path, nullptr);
    if (fd < 0)
        return false;
    const bool midi = startsAsMidi(fd);
    ::close(fd);
    return midi;
}

SoundFileDecoder::Result SoundFileDecoder::decode(const QString &path)
{
    const QFileInfo info(path);
    // A regular file of a sensible size, checked on the opened file.
    OutsideFile::Problem problem;
    const int fd = OutsideFile::open(path, &problem);
    if (fd < 0)
        return refused(problem.reason);
    if (startsAsMidi(fd)) {
        ::close(fd);
        Result r;
        r.kind = Kind::Midi;
        return r;
    }

    // The samples are read in the sound module (libsndfile), loaded now
    // when it is not yet.
    QString failure;
    const SoundModule::Entries module = SoundModule::entries(&failure);
    if (!module) {
        ::close(fd);
        return refused(QStringLiteral("\"%1\" could not be read: the sound module could not be loaded (%2).")
                           .arg(info.fileName(), failure));
    }
    Result r;
    const QString fileName = info.fileName();
    module.decode(fd, &fileName, &r);   // closes fd
    return r;
}

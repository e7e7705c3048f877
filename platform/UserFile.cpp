#include "platform/UserFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace UserFile {

bool write(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        return false;
    };
    // Unbuffered, so that a full disk fails the write itself rather than a
    // flush inside commit(), which would still put the short file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const qint64 written = file.write(data);
    if (written != data.size()) {
        if (written < 0)
            return fail(file.errorString());
        // A write cut short (the disk filled up on the way) reports no error
        // of its own: the rest, tried once more, fails with the reason itself.
        const ssize_t more = ::write(file.handle(), data.constData() + written, size_t(data.size() - written));
        return fail(more < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                             : QStringLiteral("Only %1 of %2 bytes could be written; the disk may be full.")
                                   .arg(written)
                                   .arg(data.size()));
    }
    // commit() syncs too, but ignores a failure: a file system that only finds
    // out at the sync that the data has no room (delayed allocation, quotas,
    // network file systems) must not get the file renamed over the old one.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}

#include "platform/ImageFile.h"

#include "platform/UserFile.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImageWriter>

namespace ImageFile {

bool writeTiff(const QImage &image, const QString &path, QString *error)
{
    QString reason;
    if (QFile::exists(path) && !QFile::remove(path)) {
        reason = QStringLiteral("the earlier file could not be removed");
    } else {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        writer.setCompression(1);   // LZW
        if (!writer.write(image))
            reason = QStringLiteral("the image could not be encoded as TIFF (%1)").arg(writer.errorString());
        else if (!UserFile::write(path, bytes, &reason) && reason.isEmpty())
            reason = QStringLiteral("the file could not be written");
    }
    if (reason.isEmpty())
        return true;
    qWarning().noquote() << QStringLiteral("Could not write \"%1\": %2").arg(path, reason);
    if (error)
        *error = reason;
    return false;
}

}

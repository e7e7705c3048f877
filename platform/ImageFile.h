#pragma once
// Images written to files for the report pages.

#include <QImage>
#include <QString>

namespace ImageFile {

// Writes `image` to `path` as a TIFF, with its alpha channel and resolution.
// Any file at `path` is removed first, so that a write that fails leaves no
// file rather than an older image; the new file appears whole or not at all.
// On failure returns false, tells standard error, and gives the reason in
// `error` when asked.
bool writeTiff(const QImage &image, const QString &path, QString *error = nullptr);

}

#pragma once
// Attributes that a file manager shows for a file.  The Linux desktops keep
// neither a custom icon inside a file's attributes nor a flag that hides its
// extension, so both calls change nothing and report false.

#include <QString>

namespace FileAttributes {

// Gives the file at `path` the icon of the program's image `imageName`.
bool setCustomIcon(const QString &path, const QString &imageName);
// Hides (or shows) the extension of the file's name in the file manager.
bool setExtensionHidden(const QString &path, bool hidden);

}

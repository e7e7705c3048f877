#pragma once
// Where the program keeps its files.

#include <QString>

namespace Paths {
// "$XDG_DATA_HOME/Klavolo" (~/.local/share/Klavolo): history, imports, run-log parts.
QString supportFolder();
// Creates the support folder with any missing parents; false when that failed.
bool createSupportFolder();
// The user's desktop folder when it exists, else the home folder.
QString desktopFolder();
// The user's documents folder when it exists, else the home folder.
QString documentsFolder();
QString homeFolder();
// Replaces a leading "~" by the home folder.
QString expandTilde(const QString &path);
}

#include "platform/FileAttributes.h"

namespace FileAttributes {

bool setCustomIcon(const QString &, const QString &) { return false; }

bool setExtensionHidden(const QString &, bool) { return false; }

}

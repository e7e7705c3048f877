#pragma once
// The toolbar's icons, drawn in code.

#include <QIcon>
#include <QString>

namespace ToolbarIcons {
// The icon of the item with `identifier` (the five items, the customise item,
// the spaces and the separator); a null icon for any other.
QIcon icon(const QString &identifier);
}

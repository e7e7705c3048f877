#pragma once
// The main window's toolbar as data: its five items (identifier, label, tag,
// action), the identifier sets and the rule that enables an item.  The
// controller builds the QToolBar from it (app/Toolbar.cpp).

#include <QList>
#include <QString>
#include <QStringList>

namespace ToolbarModel {

// The toolbar's own identifier (its object name).
inline const QString toolbarIdentifier = QStringLiteral("theToolbarIdentifier");
// The standard items the toolbar supplies itself.
inline const QString flexibleSpaceItemIdentifier = QStringLiteral("FlexibleSpaceToolbarItemIdentifier");
inline const QString spaceItemIdentifier = QStringLiteral("SpaceToolbarItemIdentifier");
inline const QString separatorItemIdentifier = QStringLiteral("SeparatorToolbarItemIdentifier");
inline const QString customizeItemIdentifier = QStringLiteral("CustomizeToolbarItemIdentifier");

struct ItemSpec {
    QString identifier;
    const char *label;   // label and tool tip (English; localised when the item is made)
    int tag;
    const char *action;  // the controller action the item sends
};

// The five items in the order the item factory compares them.
const QList<ItemSpec> &items();
// The item with `identifier`, or nullptr for an identifier outside the table.
const ItemSpec *item(const QString &identifier);

QStringList defaultItemIdentifiers();     // 11, left to right
QStringList allowedItemIdentifiers();     // 9
QStringList selectableItemIdentifiers();  // 5
// The identifiers the reset inserts, each at index 0, in this order; the
// result reads as the default set from left to right.
QStringList resetInsertionOrder();

// Whether the item with `identifier` is enabled: never while the trainer is
// busy, the Paste item only while the clipboard holds text.
bool validate(const QString &identifier, bool busy, bool inPasteboard);

}

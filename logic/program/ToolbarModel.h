#pragma once
// The main window's toolbar as data: its five items (identifier, label, tag),
// the identifier sets, the rule that enables an item, and the
// arrangement the user makes of them (kept with the settings).  The
// toolbar (app/Toolbar.h) builds its QToolBar from it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ToolbarModel {

// The identifiers of the five items.
inline const QString CheckInBoxToolbarItemIdentifier = QStringLiteral("CheckInBoxToolbarItemIdentifier");
inline const QString CheckMarkToolbarItemIdentifier = QStringLiteral("CheckMarkToolbarItemIdentifier");
inline const QString DonateToolbarItemIdentifier = QStringLiteral("DonateToolbarItemIdentifier");
inline const QString PasteToolbarItemIdentifier = QStringLiteral("PasteToolbarItemIdentifier");
inline const QString TextToolbarItemIdentifier = QStringLiteral("TextToolbarItemIdentifier");

// The toolbar's own identifier (its object name).
inline const QString toolbarIdentifier = QStringLiteral("theToolbarIdentifier");
// The standard items the toolbar supplies itself.
inline const QString flexibleSpaceItemIdentifier = QStringLiteral("FlexibleSpaceToolbarItemIdentifier");
inline const QString spaceItemIdentifier = QStringLiteral("SpaceToolbarItemIdentifier");
inline const QString separatorItemIdentifier = QStringLiteral("SeparatorToolbarItemIdentifier");
inline const QString customizeItemIdentifier = QStringLiteral("CustomizeToolbarItemIdentifier");

struct Item {
    QString identifier;
    const char *label;   // label and tool tip (English; localised when the item is made)
    int tag;
};

// The five items in the order the item factory compares them.
const QList<Item> &items();
// The item with `identifier`, or nullptr for an identifier outside the table.
const Item *item(const QString &identifier);

QStringList defaultItemIdentifiers();     // 11, left to right
QStringList allowedItemIdentifiers();     // 9
QStringList selectableItemIdentifiers();  // 5
// The identifiers the reset inserts, each at index 0, in this order; the
// result reads as the default set from left to right.
QStringList resetInsertionOrder();

// Whether the item with `identifier` is enabled: never while the trainer is
// busy, the Paste item only while the clipboard holds text.
bool validate(const QString &identifier, bool busy, bool inPasteboard);

// ---- the arrangement ------------------------------------------------------------------------
// The settings key under which the arrangement is kept: a list of the
// identifiers from left to right.
inline const QString configurationKey = QStringLiteral("ToolbarConfiguration");

// The label of an allowed item in the customisation dialog (English; localised
// where it is shown).
const char *paletteLabel(const QString &identifier);
// Spaces, flexible spaces and separators may stand in the toolbar any number
// of times; every other allowed item at most once.
bool isRepeatable(const QString &identifier);
// Whether `identifier` may be added to `arrangement`.
bool canAdd(const QStringList &arrangement, const QString &identifier);

// What was wrong with a stored arrangement.
enum class Damage {
    None,
    ItemsLeftOut,   // identifiers outside the allowed set, or a single item repeated
    Unreadable,     // no list of identifiers
};
// The arrangement a stored value describes.  A value that is no list of
// strings gives the default set.  In a list, identifiers outside the allowed
// set and repeats of a single item are left out; an empty list is an empty
// toolbar.
QStringList arrangementFromSetting(const QVariant &stored, Damage *damage = nullptr);
QVariant settingFromArrangement(const QStringList &arrangement);

// Edits of an arrangement; each returns false and changes nothing when it
// cannot be made.
bool insertItem(QStringList &arrangement, const QString &identifier, int position);
bool removeItem(QStringList &arrangement, int position);
bool moveItem(QStringList &arrangement, int from, int to);

}

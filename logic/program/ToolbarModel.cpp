#include "program/ToolbarModel.h"


namespace ToolbarModel {

const QList<Item> &items()
{
    static const QList<Item> table{
        {CheckInBoxToolbarItemIdentifier, "Add Language/Layout", 13},
        {PasteToolbarItemIdentifier, "Paste Copied Text", 15},
        {DonateToolbarItemIdentifier, KLAVOLO_DONATION_LABEL, 16},
        {CheckMarkToolbarItemIdentifier, "Change Language/Layout", 14},
        {TextToolbarItemIdentifier, "Import Text File", 12},
    };
    return table;
}

const Item *item(const QString &identifier)
{
    for (const Item &entry : items())
        if (entry.identifier == identifier)
            return &entry;
    return nullptr;
}

QStringList defaultItemIdentifiers()
{
    const QString &flex = flexibleSpaceItemIdentifier;
    return {flex, PasteToolbarItemIdentifier,      flex, TextToolbarItemIdentifier,
            flex, DonateToolbarItemIdentifier,     flex, CheckInBoxToolbarItemIdentifier,
            flex, CheckMarkToolbarItemIdentifier, flex};
}

QStringList allowedItemIdentifiers()
{
    return {PasteToolbarItemIdentifier,      TextToolbarItemIdentifier,
            CheckInBoxToolbarItemIdentifier, CheckMarkToolbarItemIdentifier,
            DonateToolbarItemIdentifier,     customizeItemIdentifier,
            flexibleSpaceItemIdentifier,              spaceItemIdentifier,
            separatorItemIdentifier};
}

QStringList selectableItemIdentifiers()
{
    return {PasteToolbarItemIdentifier, TextToolbarItemIdentifier,
            CheckInBoxToolbarItemIdentifier, CheckMarkToolbarItemIdentifier,
            DonateToolbarItemIdentifier};
}

QStringList resetInsertionOrder()
{
    const QString &flex = flexibleSpaceItemIdentifier;
    return {flex, CheckMarkToolbarItemIdentifier,  flex, CheckInBoxToolbarItemIdentifier,
            flex, DonateToolbarItemIdentifier,     flex, TextToolbarItemIdentifier,
            flex, PasteToolbarItemIdentifier,      flex};
}

bool validate(const QString &identifier, bool busy, bool inPasteboard)
{
    if (busy)
        return false;
    if (identifier == CheckInBoxToolbarItemIdentifier || identifier == CheckMarkToolbarItemIdentifier
        || identifier == DonateToolbarItemIdentifier || identifier == TextToolbarItemIdentifier)
        return true;
    return inPasteboard && identifier == PasteToolbarItemIdentifier;
}

const char *paletteLabel(const QString &identifier)
{
    if (const Item *entry = item(identifier))
        return entry->label;
    if (identifier == customizeItemIdentifier)
        return "Customize Toolbar";
    if (identifier == flexibleSpaceItemIdentifier)
        return "Flexible Space";
    if (identifier == spaceItemIdentifier)
        return "Space";
    if (identifier == separatorItemIdentifier)
        return "Separator";
    return nullptr;
}

bool isRepeatable(const QString &identifier)
{
    return identifier == flexibleSpaceItemIdentifier || identifier == spaceItemIdentifier
           || identifier == separatorItemIdentifier;
}

bool canAdd(const QStringList &arrangement, const QString &identifier)
{
    return allowedItemIdentifiers().contains(identifier)
           && (isRepeatable(identifier) || !arrangement.contains(identifier));
}

QStringList arrangementFromSetting(const QVariant &stored, Damage *damage)
{
    Damage found = Damage::None;
    const bool isList = stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList;
    const QVariantList entries = isList ? stored.toList() : QVariantList();
    bool allStrings = isList;
    for (const QVariant &entry : entries)
        allStrings = allStrings && entry.typeId() == QMetaType::QString;
    QStringList arrangement;
    if (!allStrings) {
        found = Damage::Unreadable;
        arrangement = defaultItemIdentifiers();
    } else {
        for (const QVariant &entry : entries) {
            const QString identifier = entry.toString();
            if (canAdd(arrangement, identifier))
                arrangement.append(identifier);
            else
                found = Damage::ItemsLeftOut;
        }
    }
    if (damage)
        *damage = found;
    return arrangement;
}

QVariant settingFromArrangement(const QStringList &arrangement)
{
    QVariantList list;
    for (const QString &identifier : arrangement)
        list.append(identifier);
    return list;
}

bool insertItem(QStringList &arrangement, const QString &identifier, int position)
{
    if (!canAdd(arrangement, identifier) || position < 0 || position > arrangement.size())
        return false;
    arrangement.insert(position, identifier);
    return true;
}

bool removeItem(QStringList &arrangement, int position)
{
    if (position < 0 || position >= arrangement.size())
        return false;
    arrangement.removeAt(position);
    return true;
}

bool moveItem(QStringList &arrangement, int from, int to)
{
    if (from < 0 || from >= arrangement.size() || to < 0 || to >= arrangement.size() || from == to)
        return false;
    arrangement.move(from, to);
    return true;
}

}

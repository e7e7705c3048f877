#include "app/ToolbarModel.h"

#include "app/Globals.h"

namespace ToolbarModel {

const QList<ItemSpec> &items()
{
    static const QList<ItemSpec> table{
        {globals::CheckInBoxToolbarItemIdentifier, "Add Language/Layout", 13, "toAddLayout:"},
        {globals::PasteToolbarItemIdentifier, "Paste Copied Text", 15, "connectBrowser:"},
        {globals::DonateToolbarItemIdentifier, "Donate with PayPal", 16, "regIt:"},
        {globals::CheckMarkToolbarItemIdentifier, "Change Language/Layout", 14, "showRTF:"},
        {globals::TextToolbarItemIdentifier, "Import Text File", 12, "openDocument:"},
    };
    return table;
}

const ItemSpec *item(const QString &identifier)
{
    for (const ItemSpec &entry : items())
        if (entry.identifier == identifier)
            return &entry;
    return nullptr;
}

QStringList defaultItemIdentifiers()
{
    const QString &flex = flexibleSpaceItemIdentifier;
    return {flex, globals::PasteToolbarItemIdentifier,      flex, globals::TextToolbarItemIdentifier,
            flex, globals::DonateToolbarItemIdentifier,     flex, globals::CheckInBoxToolbarItemIdentifier,
            flex, globals::CheckMarkToolbarItemIdentifier, flex};
}

QStringList allowedItemIdentifiers()
{
    return {globals::PasteToolbarItemIdentifier,      globals::TextToolbarItemIdentifier,
            globals::CheckInBoxToolbarItemIdentifier, globals::CheckMarkToolbarItemIdentifier,
            globals::DonateToolbarItemIdentifier,     customizeItemIdentifier,
            flexibleSpaceItemIdentifier,              spaceItemIdentifier,
            separatorItemIdentifier};
}

QStringList selectableItemIdentifiers()
{
    return {globals::PasteToolbarItemIdentifier, globals::TextToolbarItemIdentifier,
            globals::CheckInBoxToolbarItemIdentifier, globals::CheckMarkToolbarItemIdentifier,
            globals::DonateToolbarItemIdentifier};
}

QStringList resetInsertionOrder()
{
    const QString &flex = flexibleSpaceItemIdentifier;
    return {flex, globals::CheckMarkToolbarItemIdentifier,  flex, globals::CheckInBoxToolbarItemIdentifier,
            flex, globals::DonateToolbarItemIdentifier,     flex, globals::TextToolbarItemIdentifier,
            flex, globals::PasteToolbarItemIdentifier,      flex};
}

bool validate(const QString &identifier, bool busy, bool inPasteboard)
{
    if (busy)
        return false;
    if (identifier == globals::CheckInBoxToolbarItemIdentifier || identifier == globals::CheckMarkToolbarItemIdentifier
        || identifier == globals::DonateToolbarItemIdentifier || identifier == globals::TextToolbarItemIdentifier)
        return true;
    return inPasteboard && identifier == globals::PasteToolbarItemIdentifier;
}

}

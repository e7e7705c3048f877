// The main window's toolbar: its creation at the end of launching, the item
// factory, validation, selection, showing and hiding, and the reset to the
// default set.
//
// Qt's toolbars cannot be rearranged by the user, so the toolbar always shows
// the default set; its visibility is kept by the settings ("ResetToolbar").

#include "app/Controller.h"

#include "app/Globals.h"
#include "app/MyParentWindow.h"
#include "app/ToolbarIcons.h"
#include "app/ToolbarModel.h"
#include "platform/ActionDispatch.h"
#include "platform/Localization.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QToolBar>
#include <QWidgetAction>

void Controller::applicationWillFinishLaunching()
{
    // Nothing to prepare: the recent documents are kept by the document code,
    // and this desktop adds no full-screen command to the menus.
}

void Controller::applicationDidFinishLaunching()
{
    mayOpenFile = false;
    if (!window || theToolbar)
        return;
    theToolbar = new QToolBar(window);
    theToolbar->setObjectName(ToolbarModel::toolbarIdentifier);
    theToolbar->setWindowTitle(localized("Toolbar"));
    theToolbar->setMovable(false);
    theToolbar->setFloatable(false);
    theToolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    theToolbar->toggleViewAction()->setVisible(false);   // shown and hidden by toggleToolbar: only
    toolbarSelection = new QActionGroup(theToolbar);
    toolbarSelection->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    resetToolbarToDefaultSet();
    window->addToolBar(Qt::TopToolBarArea, theToolbar);
    validateVisibleItems();
    // The items follow the busy state whenever the event loop has caught up,
    // as a toolbar validates itself on every window update.
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { validateVisibleItems(); });
}

QAction *Controller::toolbarItemForIdentifier(const QString &identifier)
{
    const ToolbarModel::ItemSpec *entry = ToolbarModel::item(identifier);
    if (!entry)
        return nullptr;
    auto *item = new QAction(theToolbar);
    item->setObjectName(entry->identifier);
    const QString label = localized(entry->label);
    item->setText(label);
    item->setIconText(label);
    item->setToolTip(label);
    item->setIcon(ToolbarIcons::icon(entry->identifier));
    item->setProperty("tag", entry->tag);
    item->setProperty("action", QString::fromLatin1(entry->action));
    item->setCheckable(true);   // the clicked item stays selected
    if (toolbarSelection)
        toolbarSelection->addAction(item);
    const QByteArray action = entry->action;
    connect(item, &QAction::triggered, this, [this, item, action] {
        item->setChecked(true);
        ActionDispatch::sendAction(action.constData(), this, item);
    });
    QAction **field = identifier == globals::CheckInBoxToolbarItemIdentifier ? &toolbarItemCheckInBox
                      : identifier == globals::PasteToolbarItemIdentifier    ? &toolbarItemPaste
                      : identifier == globals::DonateToolbarItemIdentifier   ? &toolbarItemDonate
                      : identifier == globals::CheckMarkToolbarItemIdentifier ? &toolbarItemCheckMark
                                                                              : &toolbarItemText;
    *field = item;
    return item;
}

bool Controller::validateToolbarItem(const QAction *item) const
{
    const ToolbarModel::ItemSpec *entry = item ? ToolbarModel::item(item->objectName()) : nullptr;
    // An item whose action nothing answers yet stays off.
    return entry && ToolbarModel::validate(item->objectName(), globals::waiT, inPasteboard)
           && ActionDispatch::answers(entry->action, this);
}

void Controller::validateVisibleItems()
{
    if (!theToolbar)
        return;
    for (QAction *item : theToolbar->actions())
        if (ToolbarModel::item(item->objectName())) {
            const bool enabled = validateToolbarItem(item);
            if (item->isEnabled() != enabled)
                item->setEnabled(enabled);
        }
}

void Controller::resetToolbarToDefaultSet()
{
    if (!theToolbar)
        return;
    while (!theToolbar->actions().isEmpty()) {
        QAction *item = theToolbar->actions().first();
        theToolbar->removeAction(item);
        if (item->parent() == theToolbar)
            delete item;
    }
    theToolbar->setIconSize(QSize(32, 32));
    theToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const QString &identifier : ToolbarModel::resetInsertionOrder()) {
        QAction *first = theToolbar->actions().isEmpty() ? nullptr : theToolbar->actions().first();
        if (identifier == ToolbarModel::flexibleSpaceItemIdentifier) {
            auto *space = new QWidget;
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            QAction *spaceItem = theToolbar->insertWidget(first, space);
            spaceItem->setObjectName(identifier);
        } else if (QAction *item = toolbarItemForIdentifier(identifier)) {
            theToolbar->insertAction(first, item);
        }
    }
    validateVisibleItems();
}

QString Controller::toolbarSelectedItemIdentifier() const
{
    const QAction *selected = toolbarSelection ? toolbarSelection->checkedAction() : nullptr;
    return selected ? selected->objectName() : QString();
}

void Controller::setToolbarSelectedItemIdentifier(const QString &identifier)
{
    if (!toolbarSelection)
        return;
    for (QAction *item : toolbarSelection->actions())
        item->setChecked(!identifier.isEmpty() && item->objectName() == identifier);
}

void Controller::toggleToolbar(QObject *)
{
    if (!theToolbar)
        return;
    theToolbar->setVisible(!theToolbar->isVisibleTo(window));
    if (menuShowToolbar)
        menuShowToolbar->setChecked(theToolbar->isVisibleTo(window));
}

// The main window's toolbar: its creation at the end of launching, the item
// factory, validation, selection, showing and hiding, the user's arrangement
// (its context menu opens the customisation dialog) and the reset to the
// default set.
//
// The arrangement is kept with the settings under "ToolbarConfiguration" (the
// identifiers from left to right) and comes back at the next start; the
// visibility is kept under "ResetToolbar".

#include "app/Controller.h"

#include "app/ControlWiring.h"
#include "app/MyParentWindow.h"
#include "views/ToolbarCustomisationDialog.h"
#include "views/ToolbarIcons.h"
#include "program/ToolbarModel.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>
#include <QWidgetAction>
#include <cstdio>

namespace {

// The toolbar as the style draws it, but painted row by row in plain colours.
// The style's bevel lines are translucent and drawn pixel by pixel, which Qt
// blends on a pool of eight threads of its own; the toolbar's rows are each of
// one colour, so the style draws a narrow strip of it and each row is filled
// with its colour.
class ToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStyleOptionToolBar option;
        initStyleOption(&option);
        const QRect whole = option.rect;
        if (whole.isEmpty())
            return;
        QImage strip(8, whole.height(), QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        {
            QPainter p(&strip);
            option.rect = strip.rect();
            style()->drawControl(QStyle::CE_ToolBar, &option, &p, this);
        }
        QPainter painter(this);
        for (int y = 0; y < strip.height(); ++y) {
            const QColor colour = strip.pixelColor(strip.width() / 2, y);
            if (colour.alpha() > 0)
                painter.fillRect(QRect(whole.left(), whole.top() + y, whole.width(), 1), colour);
        }
    }
};

}

void Controller::applicationDidFinishLaunching()
{
    mayOpenFile = false;
    if (!window || theToolbar)
        return;
    theToolbar = new ToolBar(window);
    theToolbar->setObjectName(ToolbarModel::toolbarIdentifier);
    theToolbar->setWindowTitle(localized("Toolbar"));
    theToolbar->setMovable(false);
    theToolbar->setFloatable(false);
    theToolbar->toggleViewAction()->setVisible(false);   // shown and hidden by toggleToolbar: only
    toolbarSelection = new QActionGroup(theToolbar);
    toolbarSelection->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    // The context menu leads to the customisation dialog.
    toolbarMenu = new QMenu(theToolbar);
    toolbarMenu->setObjectName(QStringLiteral("toolbarContextMenu"));
    QAction *customise = toolbarMenu->addAction(localized("Customise Toolbar\u2026"));
    customise->setObjectName(QStringLiteral("customiseToolbar"));
    connect(customise, &QAction::triggered, this, [this] { runToolbarCustomizationPalette(nullptr); });
    theToolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(theToolbar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { toolbarMenu->popup(theToolbar->mapToGlobal(at)); });

    // The arrangement kept from the last run, else the default set.
    theToolbar->setIconSize(QSize(32, 32));
    theToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QVariant stored = theDefaults->storedValue(ToolbarModel::configurationKey);
    ToolbarModel::Damage damage = ToolbarModel::Damage::None;
    const QStringList arrangement = stored.isValid() ? ToolbarModel::arrangementFromSetting(stored, &damage)
                                                     : ToolbarModel::defaultItemIdentifiers();
    if (damage == ToolbarModel::Damage::Unreadable)
        std::fprintf(stderr, "klavolo: the saved toolbar arrangement (\"%s\") cannot be read; the toolbar shows "
                             "its default set.\n",
                     qPrintable(ToolbarModel::configurationKey));
    else if (damage == ToolbarModel::Damage::ItemsLeftOut)
        std::fprintf(stderr, "klavolo: the saved toolbar arrangement (\"%s\") names items the toolbar cannot show "
                             "(or one twice); they are left out.\n",
                     qPrintable(ToolbarModel::configurationKey));
    setToolbarArrangement(arrangement);
    window->addToolBar(Qt::TopToolBarArea, theToolbar);
    validateVisibleItems();
    // The items follow the busy state whenever the event loop has caught up,
    // as a toolbar validates itself on every window update.
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { validateVisibleItems(); });
}

namespace {
// The operation each of the five items calls.
ControlWiring::Handler toolbarItemHandler(const QString &identifier)
{
    static const struct { const QString &identifier; ControlWiring::Handler handler; } handlers[] = {
        {ToolbarModel::CheckInBoxToolbarItemIdentifier, &Controller::toAddLayout},
        {ToolbarModel::PasteToolbarItemIdentifier, &Controller::connectBrowser},
        {ToolbarModel::DonateToolbarItemIdentifier, &Controller::regIt},
        {ToolbarModel::CheckMarkToolbarItemIdentifier, &Controller::showRTF},
        {ToolbarModel::TextToolbarItemIdentifier, &Controller::openDocument},
    };
    for (const auto &h : handlers)
        if (h.identifier == identifier)
            return h.handler;
    return nullptr;
}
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
    item->setCheckable(true);   // the clicked item stays selected
    if (toolbarSelection)
        toolbarSelection->addAction(item);
    // The clicked item is selected before its operation runs.
    connect(item, &QAction::triggered, this, [item] { item->setChecked(true); });
    ControlWiring::wire(item, &QAction::triggered, *this, toolbarItemHandler(entry->identifier));
    QAction **field = identifier == ToolbarModel::CheckInBoxToolbarItemIdentifier ? &toolbarItemCheckInBox
                      : identifier == ToolbarModel::PasteToolbarItemIdentifier    ? &toolbarItemPaste
                      : identifier == ToolbarModel::DonateToolbarItemIdentifier   ? &toolbarItemDonate
                      : identifier == ToolbarModel::CheckMarkToolbarItemIdentifier ? &toolbarItemCheckMark
                                                                              : &toolbarItemText;
    *field = item;
    return item;
}

QAction *Controller::insertToolbarItem(const QString &identifier, QAction *before)
{
    if (!theToolbar)
        return nullptr;
    QAction *item = nullptr;
    if (identifier == ToolbarModel::flexibleSpaceItemIdentifier || identifier == ToolbarModel::spaceItemIdentifier) {
        auto *space = new QWidget;
        if (identifier == ToolbarModel::flexibleSpaceItemIdentifier)
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        else
            space->setFixedWidth(theToolbar->iconSize().width());
        item = theToolbar->insertWidget(before, space);
    } else if (identifier == ToolbarModel::separatorItemIdentifier) {
        item = theToolbar->insertSeparator(before);
    } else if (identifier == ToolbarModel::customizeItemIdentifier) {
        item = new QAction(theToolbar);
        const QString label = localized(ToolbarModel::paletteLabel(identifier));
        item->setText(label);
        item->setIconText(label);
        item->setToolTip(label);
        item->setIcon(ToolbarIcons::icon(identifier));
        ControlWiring::wire(item, &QAction::triggered, *this, &Controller::runToolbarCustomizationPalette);
        theToolbar->insertAction(before, item);
    } else if ((item = toolbarItemForIdentifier(identifier))) {
        theToolbar->insertAction(before, item);
    }
    if (item)
        item->setObjectName(identifier);
    return item;
}

bool Controller::validateToolbarItem(const QAction *item) const
{
    return item && ToolbarModel::item(item->objectName())
           && ToolbarModel::validate(item->objectName(), programState().busy(), inPasteboard);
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

namespace {
// Removes every item of `bar`, and the items it made with them.
void emptyToolbar(QToolBar *bar)
{
    while (!bar->actions().isEmpty()) {
        QAction *item = bar->actions().first();
        bar->removeAction(item);
        if (item->parent() == bar)
            delete item;
    }
}
}

void Controller::resetToolbarToDefaultSet()
{
    if (!theToolbar)
        return;
    emptyToolbar(theToolbar);
    toolbarItemText = toolbarItemCheckInBox = toolbarItemCheckMark = toolbarItemPaste = toolbarItemDonate = nullptr;
    theToolbar->setIconSize(QSize(32, 32));
    theToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const QString &identifier : ToolbarModel::resetInsertionOrder()) {
        QAction *first = theToolbar->actions().isEmpty() ? nullptr : theToolbar->actions().first();
        insertToolbarItem(identifier, first);
    }
    validateVisibleItems();
    saveToolbarArrangement();
    if (toolbarCustomisation)
        toolbarCustomisation->setArrangement(toolbarArrangement());
}

QStringList Controller::toolbarArrangement() const
{
    QStringList identifiers;
    if (theToolbar)
        for (const QAction *item : theToolbar->actions())
            identifiers.append(item->objectName());
    return identifiers;
}

void Controller::setToolbarArrangement(const QStringList &identifiers)
{
    if (!theToolbar)
        return;
    emptyToolbar(theToolbar);
    toolbarItemText = toolbarItemCheckInBox = toolbarItemCheckMark = toolbarItemPaste = toolbarItemDonate = nullptr;
    QStringList shown;
    for (const QString &identifier : identifiers)
        if (ToolbarModel::canAdd(shown, identifier) && insertToolbarItem(identifier, nullptr))
            shown.append(identifier);
    validateVisibleItems();
}

void Controller::saveToolbarArrangement()
{
    theDefaults->setObject(ToolbarModel::configurationKey, ToolbarModel::settingFromArrangement(toolbarArrangement()));
}

void Controller::runToolbarCustomizationPalette(QObject *)
{
    if (!theToolbar || !window)
        return;
    if (!toolbarCustomisation) {
        toolbarCustomisation = new ToolbarCustomisationDialog(window);
        connect(toolbarCustomisation, &ToolbarCustomisationDialog::arrangementEdited, this,
                [this](const QStringList &identifiers) {
                    setToolbarArrangement(identifiers);
                    saveToolbarArrangement();
                });
        connect(toolbarCustomisation, &ToolbarCustomisationDialog::defaultSetRequested, this,
                [this] { resetToolbarToDefaultSet(); });
    }
    toolbarCustomisation->setArrangement(toolbarArrangement());
    toolbarCustomisation->show();
    toolbarCustomisation->raise();
    toolbarCustomisation->activateWindow();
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

// The main window's toolbar: its creation at the end of launching, the item
// factory, validation, selection, showing and hiding, the user's arrangement
// (its context menu opens the customisation dialog) and the reset to the
// default set.

#include "app/Toolbar.h"

#include <QEvent>

#include "app/ControlWiring.h"
#include "app/ProgramState.h"
#include "views/ToolbarCustomisationDialog.h"
#include "views/ToolbarIcons.h"
#include "program/ToolbarModel.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <cstdio>
#include <utility>

namespace {

// The toolbar as the style draws it, but painted row by row in plain colours.
// The style's bevel lines are translucent and drawn pixel by pixel, which Qt
// blends on a pool of eight threads of its own; the toolbar's rows are each of
// one colour, so the style draws a narrow strip of it and each row is filled
// with its colour.
class RowPaintedToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;

    // Told when the toolbar is shown or hidden in its window.
    std::function<void()> shownOrHidden;

protected:
    bool event(QEvent *event) override
    {
        const bool result = QToolBar::event(event);
        if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && shownOrHidden)
            shownOrHidden();
        return result;
    }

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

Toolbar::Toolbar(SettingsStore &store, SettingsChanges &settingsChanges, const ProgramState &state,
                 std::function<void(QAction *, const QString &)> wireItem)
    : wireItem(std::move(wireItem)), store(store), settings(settingsChanges.settings()),
      settingsChanges(settingsChanges), state(state)
{
    connect(&settingsChanges, &SettingsChanges::reloaded, this, [this] {
        showsAgain_ = settings.resetToolbar;
        keepShown();
        if (showMenuItem)
            showMenuItem->setChecked(isVisible());
    });
}

void Toolbar::keepShown()
{
    if (bar_ && isShown() != settings.resetToolbar)
        settingsChanges.set(Setting::resetToolbar, isShown());
}


Toolbar::~Toolbar()
{
    // What the bar goes through while the toolbar's parts go is no change of its visibility.
    if (auto *bar = static_cast<RowPaintedToolBar *>(bar_.data()))
        bar->shownOrHidden = nullptr;
}

void Toolbar::attach(QMainWindow *mainWindow, QAction *showToolbar)
{
    window = mainWindow;
    showMenuItem = showToolbar;
}

void Toolbar::build()
{
    if (!window || bar_)
        return;
    auto *bar = new RowPaintedToolBar(window);
    bar->shownOrHidden = [this] { keepShown(); };
    bar_ = bar;
    bar_->setObjectName(ToolbarModel::toolbarIdentifier);
    bar_->setWindowTitle(localized("Toolbar"));
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->toggleViewAction()->setVisible(false);   // shown and hidden by toggle() only
    selection = new QActionGroup(bar_);
    selection->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    // The context menu leads to the customisation dialog.
    contextMenu = new QMenu(bar_);
    contextMenu->setObjectName(QStringLiteral("toolbarContextMenu"));
    QAction *customise = contextMenu->addAction(localized("Customize Toolbar\u2026"));
    customise->setObjectName(QStringLiteral("customiseToolbar"));
    connect(customise, &QAction::triggered, this, [this] { openCustomisationDialog(); });
    // The item right-clicked keeps no hover frame once the pointer is elsewhere.
    connect(contextMenu, &QMenu::aboutToHide, this, &Toolbar::forgetStaleHover, Qt::QueuedConnection);
    bar_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { contextMenu->popup(bar_->mapToGlobal(at)); });

    // The arrangement kept from the last run, else the default set.
    bar_->setIconSize(QSize(32, 32));
    bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QVariant stored = store.storedValue(ToolbarModel::configurationKey);
    ToolbarModel::Damage damage = ToolbarModel::Damage::None;
    const QStringList kept = stored.isValid() ? ToolbarModel::arrangementFromSetting(stored, &damage)
                                              : ToolbarModel::defaultItemIdentifiers();
    if (damage == ToolbarModel::Damage::Unreadable)
        std::fprintf(stderr, "klavolo: the saved toolbar arrangement (\"%s\") cannot be read; the toolbar shows "
                             "its default set.\n",
                     qPrintable(ToolbarModel::configurationKey));
    else if (damage == ToolbarModel::Damage::ItemsLeftOut)
        std::fprintf(stderr, "klavolo: the saved toolbar arrangement (\"%s\") names items the toolbar cannot show "
                             "(or one twice); they are left out.\n",
                     qPrintable(ToolbarModel::configurationKey));
    setArrangement(kept);
    window->addToolBar(Qt::TopToolBarArea, bar_);
    keepShown();
    validateVisibleItems();
    // The items follow the busy state whenever the event loop has caught up,
    // as a toolbar validates itself on every window update.
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Toolbar::validateVisibleItems);
}

QAction *Toolbar::item(const QString &identifier) const
{
    if (!bar_ || !ToolbarModel::item(identifier))
        return nullptr;
    for (QAction *shown : bar_->actions())
        if (shown->objectName() == identifier)
            return shown;
    return nullptr;
}

// ---- showing and hiding -------------------------------------------------------------------

bool Toolbar::isShown() const { return bar_ && bar_->isVisibleTo(window); }

bool Toolbar::isVisible() const { return bar_ && bar_->isVisible(); }

void Toolbar::toggle()
{
    if (!bar_)
        return;
    bar_->setVisible(!isShown());
    if (showMenuItem)
        showMenuItem->setChecked(isShown());
}

void Toolbar::show()
{
    if (bar_)
        bar_->show();
    if (showMenuItem)
        showMenuItem->setChecked(true);
    showsAgain_ = false;
}

void Toolbar::hide()
{
    if (bar_)
        bar_->hide();
}

void Toolbar::hideForNow()
{
    if (!bar_ || bar_->isHidden())
        return;
    bar_->hide();
    if (showMenuItem)
        showMenuItem->setChecked(false);
    showsAgain_ = true;
}

void Toolbar::hideWhileBusy()
{
    if (!bar_ || bar_->isHidden())
        return;
    bar_->hide();
    showsAgain_ = true;
}

void Toolbar::showAgain()
{
    if (bar_ && showsAgain_)
        show();
}

int Toolbar::heightToComeBack() const
{
    return showsAgain_ && bar_ && bar_->isHidden() ? bar_->sizeHint().height() : 0;
}

// ---- items ------------------------------------------------------------------------------------

QAction *Toolbar::makeItem(const QString &identifier)
{
    const ToolbarModel::Item *entry = ToolbarModel::item(identifier);
    if (!entry)
        return nullptr;
    auto *made = new QAction(bar_);
    made->setObjectName(entry->identifier);
    const QString label = localized(entry->label);
    made->setText(label);
    made->setIconText(label);
    made->setToolTip(label);
    made->setIcon(ToolbarIcons::icon(entry->identifier));
    made->setProperty("tag", entry->tag);
    made->setCheckable(true);   // the clicked item stays selected
    if (selection)
        selection->addAction(made);
    // The clicked item is selected before its operation runs.
    connect(made, &QAction::triggered, this, [made] { made->setChecked(true); });
    if (wireItem)
        wireItem(made, entry->identifier);
    return made;
}

QAction *Toolbar::insertItem(const QString &identifier, QAction *before)
{
    if (!bar_)
        return nullptr;
    QAction *inserted = nullptr;
    if (identifier == ToolbarModel::flexibleSpaceItemIdentifier || identifier == ToolbarModel::spaceItemIdentifier) {
        auto *space = new QWidget;
        if (identifier == ToolbarModel::flexibleSpaceItemIdentifier)
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        else
            space->setFixedWidth(bar_->iconSize().width());
        inserted = bar_->insertWidget(before, space);
    } else if (identifier == ToolbarModel::separatorItemIdentifier) {
        inserted = bar_->insertSeparator(before);
    } else if (identifier == ToolbarModel::customizeItemIdentifier) {
        inserted = new QAction(bar_);
        const QString label = localized(ToolbarModel::paletteLabel(identifier));
        inserted->setText(label);
        inserted->setIconText(label);
        inserted->setToolTip(label);
        inserted->setIcon(ToolbarIcons::icon(identifier));
        ControlWiring::wire(inserted, &QAction::triggered, *this, &Toolbar::openCustomisationDialog);
        bar_->insertAction(before, inserted);
    } else if ((inserted = makeItem(identifier))) {
        bar_->insertAction(before, inserted);
    }
    if (inserted)
        inserted->setObjectName(identifier);
    return inserted;
}

bool Toolbar::validateItem(const QAction *shown) const
{
    return shown && ToolbarModel::item(shown->objectName())
           && ToolbarModel::validate(shown->objectName(), state.busy(), clipboardHoldsText_);
}

void Toolbar::validateVisibleItems()
{
    if (!bar_)
        return;
    // Run whenever the event loop has caught up (every frame of a slide, every
    // keystroke): each item's identifier is read and looked up once.
    const bool busy = state.busy();
    for (QAction *shown : bar_->actions()) {
        const QString identifier = shown->objectName();
        if (!ToolbarModel::item(identifier))
            continue;
        const bool enabled = ToolbarModel::validate(identifier, busy, clipboardHoldsText_);
        if (shown->isEnabled() != enabled)
            shown->setEnabled(enabled);
    }
}

void Toolbar::followClipboard(bool hasText)
{
    clipboardHoldsText_ = hasText;
    if (QAction *paste = item(ToolbarModel::PasteToolbarItemIdentifier))
        if (paste->isEnabled() != hasText)
            paste->setEnabled(hasText);
}

QString Toolbar::selectedItem() const
{
    const QAction *selected = selection ? selection->checkedAction() : nullptr;
    return selected ? selected->objectName() : QString();
}

void Toolbar::select(const QString &identifier)
{
    if (!selection)
        return;
    for (QAction *selectable : selection->actions())
        selectable->setChecked(!identifier.isEmpty() && selectable->objectName() == identifier);
}

// ---- the arrangement --------------------------------------------------------------------------

void Toolbar::empty()
{
    while (!bar_->actions().isEmpty()) {
        QAction *shown = bar_->actions().first();
        bar_->removeAction(shown);
        if (shown->parent() == bar_)
            delete shown;
    }
}

void Toolbar::resetToDefaultSet()
{
    if (!bar_)
        return;
    empty();
    bar_->setIconSize(QSize(32, 32));
    bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const QString &identifier : ToolbarModel::resetInsertionOrder()) {
        QAction *first = bar_->actions().isEmpty() ? nullptr : bar_->actions().first();
        insertItem(identifier, first);
    }
    validateVisibleItems();
    saveArrangement();
    if (customisation)
        customisation->setArrangement(arrangement());
}

QStringList Toolbar::arrangement() const
{
    QStringList identifiers;
    if (bar_)
        for (const QAction *shown : bar_->actions())
            identifiers.append(shown->objectName());
    return identifiers;
}

void Toolbar::setArrangement(const QStringList &identifiers)
{
    if (!bar_)
        return;
    empty();
    QStringList shown;
    for (const QString &identifier : identifiers)
        if (ToolbarModel::canAdd(shown, identifier) && insertItem(identifier, nullptr))
            shown.append(identifier);
    validateVisibleItems();
}

void Toolbar::saveArrangement()
{
    store.setObject(ToolbarModel::configurationKey, ToolbarModel::settingFromArrangement(arrangement()));
}

void Toolbar::openCustomisationDialog()
{
    if (!bar_ || !window)
        return;
    if (!customisation) {
        customisation = new ToolbarCustomisationDialog(window);
        connect(customisation, &ToolbarCustomisationDialog::arrangementEdited, this,
                [this](const QStringList &identifiers) {
                    setArrangement(identifiers);
                    saveArrangement();
                });
        connect(customisation, &ToolbarCustomisationDialog::defaultSetRequested, this, &Toolbar::resetToDefaultSet);
        connect(customisation, &QDialog::finished, this, &Toolbar::forgetStaleHover);
    }
    customisation->setArrangement(arrangement());
    customisation->show();
    customisation->raise();
    customisation->activateWindow();
}

ToolbarCustomisationDialog *Toolbar::customisationDialog() const { return customisation; }

// A tool button keeps its hover frame when the pointer left it for a pop-up
// menu or for a window put over it (the menu's command, the customisation
// dialog): no leave reaches it then.  The buttons the pointer is not on are
// told that it left.
void Toolbar::forgetStaleHover()
{
    if (!bar_)
        return;
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    for (QToolButton *button : bar_->findChildren<QToolButton *>()) {
        if (!button->testAttribute(Qt::WA_UnderMouse) || button == under)
            continue;
        button->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        button->update();
    }
}

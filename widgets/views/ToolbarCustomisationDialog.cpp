#include "views/ToolbarCustomisationDialog.h"

#include "views/ToolbarIcons.h"
#include "program/ToolbarModel.h"
#include "text/Localization.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int identifierRole = Qt::UserRole;

QListWidgetItem *listItem(const QString &identifier)
{
    auto *item = new QListWidgetItem(ToolbarIcons::icon(identifier), localized(ToolbarModel::paletteLabel(identifier)));
    item->setData(identifierRole, identifier);
    return item;
}

QPushButton *button(const char *name, const char *title, QWidget *parent)
{
    auto *b = new QPushButton(localized(title), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}

ToolbarCustomisationDialog::ToolbarCustomisationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("toolbarCustomisation"));
    setWindowTitle(localized("Customize Toolbar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    allowedItems = new QListWidget(this);
    allowedItems->setObjectName(QStringLiteral("allowedItems"));
    toolbarItems = new QListWidget(this);
    toolbarItems->setObjectName(QStringLiteral("toolbarItems"));
    for (QListWidget *list : {allowedItems, toolbarItems}) {
        list->setIconSize(QSize(24, 24));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setMinimumWidth(220);
        list->setMinimumHeight(12 * 26);   // the default set without scrolling
    }
    for (const QString &identifier : ToolbarModel::allowedItemIdentifiers())
        allowedItems->addItem(listItem(identifier));

    addButton = button("addItem", "Add", this);
    removeButton = button("removeItem", "Remove", this);
    leftButton = button("moveItemLeft", "Move Left", this);
    rightButton = button("moveItemRight", "Move Right", this);
    QPushButton *defaults = button("defaultSet", "Default Set", this);
    QPushButton *done = button("done", "Done", this);
    done->setDefault(true);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(addButton);
    middle->addWidget(removeButton);
    middle->addSpacing(12);
    middle->addWidget(leftButton);
    middle->addWidget(rightButton);
    middle->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(defaults);
    bottom->addStretch();
    bottom->addWidget(done);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(localized("Items you can add:"), this), 0, 0);
    grid->addWidget(new QLabel(localized("The toolbar, from left to right:"), this), 0, 2);
    grid->addWidget(allowedItems, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(toolbarItems, 1, 2);
    grid->addLayout(bottom, 2, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(addButton, &QPushButton::clicked, this, &ToolbarCustomisationDialog::add);
    connect(removeButton, &QPushButton::clicked, this, &ToolbarCustomisationDialog::remove);
    connect(leftButton, &QPushButton::clicked, this, &ToolbarCustomisationDialog::moveLeft);
    connect(rightButton, &QPushButton::clicked, this, &ToolbarCustomisationDialog::moveRight);
    connect(defaults, &QPushButton::clicked, this, &ToolbarCustomisationDialog::defaultSetRequested);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(allowedItems, &QListWidget::itemDoubleClicked, this, &ToolbarCustomisationDialog::add);
    connect(allowedItems, &QListWidget::currentRowChanged, this, &ToolbarCustomisationDialog::updateCommands);
    connect(toolbarItems, &QListWidget::currentRowChanged, this, &ToolbarCustomisationDialog::updateCommands);
    updateCommands();
}

void ToolbarCustomisationDialog::setArrangement(const QStringList &identifiers)
{
    current = identifiers;
    showArrangement(qMin(toolbarItems->currentRow(), int(current.size()) - 1));
}

void ToolbarCustomisationDialog::add()
{
    const QListWidgetItem *chosen = allowedItems->currentItem();
    if (!chosen)
        return;
    const int at = toolbarItems->currentRow() >= 0 ? toolbarItems->currentRow() + 1 : int(current.size());
    if (ToolbarModel::insertItem(current, chosen->data(identifierRole).toString(), at))
        edited(at);
}

void ToolbarCustomisationDialog::remove()
{
    const int row = toolbarItems->currentRow();
    if (ToolbarModel::removeItem(current, row))
        edited(qMin(row, int(current.size()) - 1));
}

void ToolbarCustomisationDialog::moveLeft()
{
    const int row = toolbarItems->currentRow();
    if (ToolbarModel::moveItem(current, row, row - 1))
        edited(row - 1);
}

void ToolbarCustomisationDialog::moveRight()
{
    const int row = toolbarItems->currentRow();
    if (ToolbarModel::moveItem(current, row, row + 1))
        edited(row + 1);
}

void ToolbarCustomisationDialog::edited(int chosenRow)
{
    showArrangement(chosenRow);
    emit arrangementEdited(current);
}

void ToolbarCustomisationDialog::showArrangement(int chosenRow)
{
    const QSignalBlocker blocker(toolbarItems);
    toolbarItems->clear();
    for (const QString &identifier : current)
        toolbarItems->addItem(listItem(identifier));
    toolbarItems->setCurrentRow(chosenRow);
    // Items that may stand only once cannot be added again.
    for (int k = 0; k < allowedItems->count(); ++k) {
        QListWidgetItem *item = allowedItems->item(k);
        const bool addable = ToolbarModel::canAdd(current, item->data(identifierRole).toString());
        item->setFlags(addable ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
    updateCommands();
}

void ToolbarCustomisationDialog::updateCommands()
{
    const QListWidgetItem *chosen = allowedItems->currentItem();
    const int row = toolbarItems->currentRow();
    addButton->setEnabled(chosen && ToolbarModel::canAdd(current, chosen->data(identifierRole).toString()));
    removeButton->setEnabled(row >= 0 && row < current.size());
    leftButton->setEnabled(row > 0 && row < current.size());
    rightButton->setEnabled(row >= 0 && row + 1 < current.size());
}

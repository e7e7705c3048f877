#pragma once
// The small dialog that customises the main window's toolbar: the items that
// may stand in it, the toolbar's items from left to right, and the commands
// that add, remove and move an item or bring back the default set.  Every
// edit is announced at once; the toolbar (app/Toolbar) shows and keeps it.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class ToolbarCustomisationDialog : public QDialog {
    Q_OBJECT
public:
    explicit ToolbarCustomisationDialog(QWidget *parent = nullptr);

    // The arrangement shown (the toolbar's), from left to right.
    void setArrangement(const QStringList &identifiers);
    QStringList arrangement() const { return current; }

    // The commands, as the buttons send them.  `add` puts the chosen allowed
    // item after the chosen toolbar item (at the end when none is chosen).
    void add();
    void remove();
    void moveLeft();
    void moveRight();

signals:
    void arrangementEdited(const QStringList &identifiers);
    void defaultSetRequested();

private:
    void edited(int chosenRow);
    void showArrangement(int chosenRow);
    void updateCommands();

    QStringList current;
    QListWidget *allowedItems = nullptr;
    QListWidget *toolbarItems = nullptr;
    QPushButton *addButton = nullptr, *removeButton = nullptr, *leftButton = nullptr, *rightButton = nullptr;
};

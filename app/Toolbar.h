#pragma once
// The main window's toolbar: its items, the selected item, showing and
// hiding (with the menu command that follows it), the user's arrangement (its
// context menu opens the customisation dialog) and the reset to the default
// set.  The items call the operations of their owners (the wiring hands each
// item its operation).
//
// The arrangement is kept with the settings under "ToolbarConfiguration" (the
// identifiers from left to right) and comes back at the next start; the
// visibility is kept under "ResetToolbar", which also marks a toolbar hidden
// for a while (a window resize, a busy phase) that is to come back.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>

class ProgramState;
class SettingsStore;
struct Settings;
class SettingsChanges;
class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class ToolbarCustomisationDialog;

class Toolbar : public QObject {
    Q_OBJECT
public:
    // `wireItem` connects an item made for one of the five item identifiers
    // to the operation it calls; the arrangement is kept in `store`, the
    // pending return of a hidden toolbar in `settings`; the items are off
    // while `state` is busy.
    Toolbar(SettingsStore &store, SettingsChanges &settingsChanges, const ProgramState &state,
            std::function<void(QAction *item, const QString &identifier)> wireItem);
    ~Toolbar() override;

    // The window that gets the toolbar and the menu command that shows and
    // hides it (checked while the toolbar is shown).
    void attach(QMainWindow *window, QAction *showMenuItem);
    // Gives the attached window its toolbar, once: the arrangement kept from
    // the last run, else the default set.  The items follow the busy state
    // whenever the event loop has caught up.
    void build();
    bool isBuilt() const { return bar_ != nullptr; }
    // The toolbar itself (null until it is built).
    QToolBar *bar() const { return bar_; }
    // The item shown for one of the five item identifiers; nullptr when the
    // toolbar does not show it.
    QAction *item(const QString &identifier) const;

    // ---- showing and hiding -------------------------------------------------------------
    // Whether the toolbar is shown in its window (false before it is built).
    bool isShown() const;
    // Whether the toolbar is visible on the screen now.
    bool isVisible() const;
    // A toolbar taken away for a while comes back with showAgain() (as the
    // settings were loaded, the toolbar shown at the last quit comes back).
    bool showsAgain() const { return showsAgain_; }
    void setShowsAgain(bool again) { showsAgain_ = again; }
    // The menu command's toggle: hides a shown toolbar, shows a hidden one.
    void toggle();
    // Shows the toolbar (once built) and checks the menu command; a pending
    // return is done.
    void show();
    // Hides the toolbar; the menu command and any pending return stay.
    void hide();
    // A shown toolbar goes while the window changes its height: hidden, the
    // menu command unchecked, and marked to come back by showAgain().
    void hideForNow();
    // A shown toolbar goes with the working controls while the program is
    // busy, marked to come back with the next line (the menus are off then,
    // so their command is left alone).
    void hideWhileBusy();
    // A toolbar that hideForNow() (or hideWhileBusy()) took away comes back.
    void showAgain();
    // The height the window must keep free below it for a toolbar that is
    // hidden now and will come back (0 when none will).
    int heightToComeBack() const;

    // ---- items --------------------------------------------------------------------------
    // Whether an item is enabled now (busy: none; Paste: only with clipboard text).
    bool validateItem(const QAction *item) const;
    // Enables or disables every item by validateItem.
    void validateVisibleItems();
    // What the clipboard's change signal last told: whether it holds text.
    // The Paste item follows at once.
    void followClipboard(bool hasText);
    bool clipboardHoldsText() const { return clipboardHoldsText_; }
    // The selected (highlighted) item; an empty identifier clears the selection.
    QString selectedItem() const;
    void select(const QString &identifier);

    // ---- the arrangement ----------------------------------------------------------------
    // The identifiers of the toolbar's items from left to right.
    QStringList arrangement() const;
    // Empties the toolbar and shows the items of `identifiers` in that order.
    void setArrangement(const QStringList &identifiers);
    // Keeps the arrangement with the settings, to come back at the next start.
    void saveArrangement();
    // Empties the toolbar and inserts the default set again (icon only); the
    // default set is kept as the arrangement.
    void resetToDefaultSet();
    // Opens the customisation dialog (the context menu and the customise item).
    void openCustomisationDialog();
    // The tool buttons the pointer is not on lose a hover frame they kept.
    void forgetStaleHover();
    // The customisation dialog, once it has been opened.
    ToolbarCustomisationDialog *customisationDialog() const;

private:
    // Whether the toolbar is shown into the settings (once it is built; the
    // loaded value stays until then).
    void keepShown();
    // A new item for one of the five identifiers, nullptr for any other.
    QAction *makeItem(const QString &identifier);
    // A new item for any allowed identifier, inserted before `before` (at the
    // end when null); nullptr for an identifier outside the set.
    QAction *insertItem(const QString &identifier, QAction *before);
    // Removes every item, and the items made for them.
    void empty();

    std::function<void(QAction *, const QString &)> wireItem;
    SettingsStore &store;
    const Settings &settings;
    SettingsChanges &settingsChanges;
    const ProgramState &state;
    QPointer<QMainWindow> window;
    QPointer<QAction> showMenuItem;
    QPointer<QToolBar> bar_;
    QActionGroup *selection = nullptr;
    QMenu *contextMenu = nullptr;
    QPointer<ToolbarCustomisationDialog> customisation;
    bool clipboardHoldsText_ = false;
    bool showsAgain_ = true;
};

#pragma once
// The keyboard drawer below the main window: its window with the slides, the
// colour field behind its content, and the places of its two keyboards (the
// visual keyboard and the customisation keyboard), one shown at a time.  The
// keyboards' build fills the places with their keys and hands both keyboards'
// keys back to the view.

#include "exercises/LevelModel.h"

#include <QList>
#include <QSize>

#include <functional>
#include <memory>

class Drawer;
class Interface;
class KeyButton;
class QColor;
class QLabel;
class QString;
class QWidget;
class KeySelectionWatch;

class DrawerView {
public:
    // The drawer's two keyboards.
    enum class Keyboard { Visual, Customisation };

    // Makes the drawer of `mainWindow` with its colour field and the places of
    // its keyboards (the visual one shown).
    explicit DrawerView(QWidget *mainWindow);
    ~DrawerView();
    DrawerView(const DrawerView &) = delete;
    DrawerView &operator=(const DrawerView &) = delete;

    // The drawer's window: its slides and their signals (opened, closed).
    Drawer *window() const { return drawer; }
    // Neither open nor on its way: a toggle opens it.
    bool isClosed() const;
    // It slides open when closed (or closing), shut otherwise.
    void toggle();
    // The size of its content.
    QSize contentSize() const;
    // The content size as the keyboards' build left it, which the drawer keeps
    // whatever a drag of its edge proposes (none before the build).
    QSize builtSize() const { return built; }
    void keepBuiltSize() { built = contentSize(); }
    // The height it takes below the main window: its frame's while it is on
    // screen, 0 otherwise.
    int heightShown() const;

    // ---- the keyboards --------------------------------------------------------------------
    // The place of a keyboard, which the build fills with its keys.
    QWidget *keyboard(Keyboard which) const;
    // The keyboard shown, the other hidden.
    void showKeyboard(Keyboard which);
    void setKeyboardTip(Keyboard which, const QString &tip);
    // The colour field in the window colour; with a textured window it lets
    // the texture through.
    void paintColourField(const QColor &colour, bool textured);

    // The visual keyboard's buttons by key-button index, and the red frame
    // shown over it while Caps Lock is on, as the build made them.
    void takeVisualKeys(const QList<KeyButton *> &keys) { visualKeys_ = keys; }
    void takeCapsLockOverlay(QWidget *overlay) { capsLockOverlay_ = overlay; }
    const QList<KeyButton *> &visualKeys() const { return visualKeys_; }
    QWidget *capsLockOverlay() const { return capsLockOverlay_; }

    // The customisation keyboard's key halves as shown and the transparent
    // click areas above them, by button index, as the build made them.
    void takeCustomisationKeys(const QList<KeyButton *> &keys, const QList<KeyButton *> &clickAreas);
    const QList<KeyButton *> &customisationKeys() const { return keys; }
    const QList<KeyButton *> &customisationClickAreas() const { return clickAreas; }
    int customisationKeyCount() const { return int(keys.size()); }
    // The keys lit on the customisation keyboard, by button.
    LevelModel::Buttons customisationKeysLit() const;
    // Whether a key half is selected (lit, whatever the keyboard's own state),
    // and its selection shown.
    bool keySelected(int button) const;
    void setKeySelected(int button, bool selected);
    // Every key half (0..50 and 70..120) goes dark; the other keys stay as they are.
    void darkenKeyHalves();
    // `changed` is called after a customisation key's selection may have
    // changed, whoever changed it (a darkening of all key halves calls it once
    // at its end), and after the keys are replaced.
    void followKeySelection(std::function<void()> changed);
    // A click on a key's click area, as the mouse would make it: its handler
    // is called when the area takes clicks; whether the area takes clicks.
    void clickKey(int button);
    void setKeyClickable(int button, bool clickable);

private:
    // The controls the concerns not yet speaking to the view read.
    friend class Interface;
    QWidget *content() const;
    QLabel *colourField() const { return colour; }

    Drawer *drawer;
    QLabel *colour;
    QWidget *visual, *customisation;
    QList<KeyButton *> visualKeys_;
    QWidget *capsLockOverlay_ = nullptr;
    QList<KeyButton *> keys, clickAreas;
    QSize built;
    std::unique_ptr<KeySelectionWatch> selectionWatch;
};

#pragma once
// The keyboard-type chooser, owned by the main window.  The view keeps its
// controls to itself; the interface reads them only to wire them to their
// handlers.

#include <memory>

#include <cstdint>

class Interface;
class QDialog;

namespace Ui { class KeyboardTypeChooser; }
class QWidget;

class KeyboardTypeChooserView {
public:
    explicit KeyboardTypeChooserView(QWidget *mainWindow);
    ~KeyboardTypeChooserView();
    KeyboardTypeChooserView(const KeyboardTypeChooserView &) = delete;
    KeyboardTypeChooserView &operator=(const KeyboardTypeChooserView &) = delete;

    QDialog *window() const { return panel; }
    // The chooser centred on the screen, in front of every window and active,
    // the button of `defaultType` (a KeyboardType) the default: Return presses it.
    void showInFront(uint32_t defaultType);

private:
    friend class Interface;
    const Ui::KeyboardTypeChooser &ui() const { return *form; }

    const std::unique_ptr<Ui::KeyboardTypeChooser> form;
    QDialog *panel;
};

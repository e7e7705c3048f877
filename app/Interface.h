#pragma once
// Builds the program's windows and panels from their interface definitions,
// connects the controller's references to the controls (each control's
// objectName is its field name) and connects each control to the controller
// operation it calls, from tables written per kind of control (buttons,
// pop-ups, matrices, the metronome's stepper and field, menu items).

#include <QList>
#include <memory>

class Controller;
class QWidget;

class Interface {
public:
    explicit Interface(Controller &controller);
    ~Interface();

    // Every top-level window and panel, the main window first.
    QList<QWidget *> windows() const;

    // Whether a menu item can act now: it and every menu above it are enabled.
    static bool isReachable(const class QAction *item);

private:
    struct Forms;
    std::unique_ptr<Forms> forms;

    void makeWindows(Controller &c);
    void makeDrawerContent();
    void takeOutlets(Controller &c);
    void takeMatrices(Controller &c);
    void wireButtons(Controller &c);
    void wirePopUps(Controller &c);
    void wireMenuItems(Controller &c);
};

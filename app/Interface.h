#pragma once
// Makes the program's windows and panels through their views, fills in the
// views the controller hands to the parts, and connects each control to the
// operation of the part that owns it (reading the views' forms), from tables
// written per kind of control (buttons, pop-ups, matrices, the metronome's
// stepper and field, menu items).

#include <QList>
#include <memory>

class Controller;
class QAction;
class QString;
class QWidget;

class Interface {
public:
    explicit Interface(Controller &controller);
    ~Interface();

    // Every top-level window and panel, the main window first.
    QList<QWidget *> windows() const;

    // Whether a menu item can act now: it and every menu above it are enabled.
    static bool isReachable(const class QAction *item);
    // Connects a toolbar item made for one of the five item identifiers to
    // the operation it calls.
    static void wireToolbarItem(Controller &c, QAction *item, const QString &identifier);

private:
    struct Forms;
    std::unique_ptr<Forms> forms;

    void makeWindows(Controller &c);
    void takeMainWindowControls(Controller &c);
    void takePanelControls(Controller &c);
    void takeDrawer(Controller &c);
    void takeMatrices(Controller &c);
    void wireOnOffPreferences(Controller &c);
    void wireButtons(Controller &c);
    void wirePopUps(Controller &c);
    void wireMenuItems(Controller &c);
};

#pragma once
// Builds the program's windows and panels from their interface definitions,
// connects the controller's references to the controls (each control's
// objectName is its field name) and sends each control's action, named by its
// "action" property, to the controller.  A control whose action the controller
// does not answer (its part of the program is not built yet) is disabled for
// good.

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
};

#pragma once
// Connects a control of the interface to the controller operation it calls.
//
// A control has one connection to one handler: wiring it again changes the
// handler it calls and keeps the one connection, so each use of the control
// calls one handler once.  The handler gets the sender the control names (the
// control itself, or its matrix) and can be asked for (`handlerOf`), so a test
// can tell which operation a control calls.

#include <QObject>
#include <functional>

class Controller;

namespace ControlWiring {

using Handler = void (Controller::*)(QObject *sender);

// Calls the handler of its control; a child of the control, one per control.
class Link : public QObject {
    Q_OBJECT
public:
    // The link of `control`, or nullptr before its first wiring.
    static Link *of(const QObject *control);
    explicit Link(QObject *control) : QObject(control) {}

    void set(Controller &controller, Handler handler, QObject *sender, std::function<bool()> mayAct);
    Handler handler() const { return calls; }
    void act();

private:
    Controller *controller = nullptr;
    Handler calls = nullptr;
    QObject *sender = nullptr;
    std::function<bool()> mayAct;
};

// The handler `control` calls, or nullptr when it calls none.
inline Handler handlerOf(const QObject *control)
{
    const Link *link = Link::of(control);
    return link ? link->handler() : nullptr;
}

// Each emission of `signal` by `control` calls `handler` on `controller` with
// `sender` (the control when none is given); with `mayAct`, only while that
// answers true.  A control is connected by its first wiring; a later one
// changes only what the connection calls.
template <typename Control, typename Signal>
void wire(Control *control, Signal signal, Controller &controller, Handler handler, QObject *sender = nullptr,
          std::function<bool()> mayAct = {})
{
    Link *link = Link::of(control);
    if (!link) {
        link = new Link(control);
        QObject::connect(control, signal, link, &Link::act);
    }
    link->set(controller, handler, sender ? sender : control, std::move(mayAct));
}

}

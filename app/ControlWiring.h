#pragma once
// Connects a control of the interface to the operation it calls, on the
// object that owns the operation (the controller or a concern of its).
//
// A control has one connection to one handler: wiring it again changes the
// handler it calls and keeps the one connection, so each use of the control
// calls one handler once.  The handler gets the sender the control names (the
// control itself, or its matrix) and can be asked for (`handlerOf`), so a test
// can tell which operation a control calls.

#include <QObject>
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

class Controller;

namespace ControlWiring {

// An operation of the controller that takes its sender.
using Handler = void (Controller::*)(QObject *sender);

// Which operation a control calls: the class that owns it and the member
// function; empty for none.  Compares equal to the member function itself
// (`handlerOf(control) == &Owner::operation`).
class HandlerId {
public:
    HandlerId() = default;
    HandlerId(std::nullptr_t) {}
    template <typename Owner>
    HandlerId(void (Owner::*operation)(QObject *))
    {
        static_assert(sizeof(operation) == sizeof(bytes));
        if (!operation)
            return;
        owner = &typeid(Owner);
        std::memcpy(bytes.data(), &operation, sizeof(operation));
    }
    explicit operator bool() const { return owner != nullptr; }
    friend bool operator==(const HandlerId &a, const HandlerId &b)
    {
        if (!a.owner || !b.owner)
            return !a.owner && !b.owner;
        return *a.owner == *b.owner && a.bytes == b.bytes;
    }

private:
    const std::type_info *owner = nullptr;
    std::array<unsigned char, sizeof(Handler)> bytes{};
};

// Calls the handler of its control; a child of the control, one per control.
class Link : public QObject {
    Q_OBJECT
public:
    // The link of `control`, or nullptr before its first wiring.
    static Link *of(const QObject *control);
    explicit Link(QObject *control) : QObject(control) {}

    void set(std::function<void(QObject *)> call, HandlerId handler, QObject *sender, std::function<bool()> mayAct);
    HandlerId handler() const { return calls; }
    void act();

private:
    std::function<void(QObject *)> call;
    HandlerId calls;
    QObject *sender = nullptr;
    std::function<bool()> mayAct;
};

// The handler `control` calls, or an empty one when it calls none.
inline HandlerId handlerOf(const QObject *control)
{
    const Link *link = Link::of(control);
    return link ? link->handler() : HandlerId();
}

// Each emission of `signal` by `control` calls `handler` on `owner` with
// `sender` (the control when none is given); with `mayAct`, only while that
// answers true.  A control is connected by its first wiring; a later one
// changes only what the connection calls.
template <typename Control, typename Signal, typename Owner>
void wire(Control *control, Signal signal, Owner &owner, void (std::type_identity_t<Owner>::*handler)(QObject *),
          QObject *sender = nullptr, std::function<bool()> mayAct = {})
{
    Link *link = Link::of(control);
    if (!link) {
        link = new Link(control);
        QObject::connect(control, signal, link, &Link::act);
    }
    std::function<void(QObject *)> call;
    if (handler)
        call = [&owner, handler](QObject *from) { (owner.*handler)(from); };
    link->set(std::move(call), HandlerId(handler), sender ? sender : control, std::move(mayAct));
}

}

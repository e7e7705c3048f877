#pragma once
// Connects a control of the interface to the operation it calls, on the
// part that owns the operation (the controller keeps no control's handler).
//
// A control has one connection to one handler: wiring it again changes the
// handler it calls and keeps the one connection, so each use of the control
// calls one handler once.  A handler takes nothing, or the value the wiring
// chooses for the control (or reads from it when it is used); the handler can
// be asked for (`handlerOf`), so a test can tell which operation a control
// calls.

#include <QObject>
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

namespace ControlWiring {

namespace detail {
struct AnyOwner;
}

// Which operation a control calls: the class that owns it and the member
// function; empty for none.  Compares equal to the member function itself
// (`handlerOf(control) == &Owner::operation`).
class HandlerId {
public:
    HandlerId() = default;
    HandlerId(std::nullptr_t) {}
    template <typename Owner, typename... Args>
    HandlerId(void (Owner::*operation)(Args...))
    {
        static_assert(sizeof(operation) == sizeof(bytes));
        if (!operation)
            return;
        owner = &typeid(Owner);
        type = &typeid(operation);
        std::memcpy(bytes.data(), &operation, sizeof(operation));
    }
    explicit operator bool() const { return owner != nullptr; }
    friend bool operator==(const HandlerId &a, const HandlerId &b)
    {
        if (!a.owner || !b.owner)
            return !a.owner && !b.owner;
        return *a.owner == *b.owner && *a.type == *b.type && a.bytes == b.bytes;
    }

private:
    const std::type_info *owner = nullptr;
    const std::type_info *type = nullptr;
    std::array<unsigned char, sizeof(void (detail::AnyOwner::*)())> bytes{};
};

// Calls the handler of its control; a child of the control, one per control.
class Link : public QObject {
    Q_OBJECT
public:
    // The link of `control`, or nullptr before its first wiring.
    static Link *of(const QObject *control);
    explicit Link(QObject *control) : QObject(control) {}

    void set(std::function<void()> call, HandlerId handler, std::function<bool()> mayAct);
    HandlerId handler() const { return calls; }
    void act();

private:
    std::function<void()> call;
    HandlerId calls;
    std::function<bool()> mayAct;
};

// The handler `control` calls, or an empty one when it calls none.
inline HandlerId handlerOf(const QObject *control)
{
    const Link *link = Link::of(control);
    return link ? link->handler() : HandlerId();
}

namespace detail {

template <typename Control, typename Signal>
Link *linkOf(Control *control, Signal signal)
{
    Link *link = Link::of(control);
    if (!link) {
        link = new Link(control);
        QObject::connect(control, signal, link, &Link::act);
    }
    return link;
}

}

// Each emission of `signal` by `control` calls `handler` on `owner`; with
// `mayAct`, only while that answers true.  A control is connected by its
// first wiring; a later one changes only what the connection calls.
template <typename Control, typename Signal, typename Owner>
void wire(Control *control, Signal signal, Owner &owner, void (std::type_identity_t<Owner>::*handler)(),
          std::function<bool()> mayAct = {})
{
    std::function<void()> call;
    if (handler)
        call = [&owner, handler] { (owner.*handler)(); };
    detail::linkOf(control, signal)->set(std::move(call), HandlerId(handler), std::move(mayAct));
}

// The same for a handler that takes a value: `value` is the value itself (the
// one the wiring table chooses for this control) or a function that gives it
// when the control is used (what the control then shows).
template <typename Control, typename Signal, typename Owner, typename Arg, typename Value>
void wire(Control *control, Signal signal, Owner &owner, void (std::type_identity_t<Owner>::*handler)(Arg),
          Value value, std::function<bool()> mayAct = {})
{
    std::function<void()> call;
    if (handler) {
        if constexpr (std::is_invocable_v<Value>)
            call = [&owner, handler, value] { (owner.*handler)(value()); };
        else
            call = [&owner, handler, value] { (owner.*handler)(value); };
    }
    detail::linkOf(control, signal)->set(std::move(call), HandlerId(handler), std::move(mayAct));
}


}

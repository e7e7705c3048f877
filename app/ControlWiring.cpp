#include "app/ControlWiring.h"

namespace ControlWiring {

Link *Link::of(const QObject *control)
{
    return control ? control->findChild<Link *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void Link::set(std::function<void(QObject *)> to, HandlerId handler, QObject *from, std::function<bool()> when)
{
    call = std::move(to);
    calls = handler;
    sender = from;
    mayAct = std::move(when);
}

void Link::act()
{
    if (call && (!mayAct || mayAct()))
        call(sender);
}

}

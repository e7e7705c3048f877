#include "app/ControlWiring.h"

namespace ControlWiring {

Link *Link::of(const QObject *control)
{
    return control ? control->findChild<Link *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void Link::set(std::function<void()> to, HandlerId handler, std::function<bool()> when)
{
    call = std::move(to);
    calls = handler;
    mayAct = std::move(when);
}

void Link::act()
{
    if (call && (!mayAct || mayAct()))
        call();
}

}

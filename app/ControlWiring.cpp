#include "app/ControlWiring.h"

#include "app/Controller.h"

namespace ControlWiring {

Link *Link::of(const QObject *control)
{
    return control ? control->findChild<Link *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void Link::set(Controller &to, Handler handler, QObject *from, std::function<bool()> when)
{
    controller = &to;
    calls = handler;
    sender = from;
    mayAct = std::move(when);
}

void Link::act()
{
    if (controller && calls && (!mayAct || mayAct()))
        (controller->*calls)(sender);
}

}

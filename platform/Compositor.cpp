#include "platform/Compositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

std::optional<bool> assumed;

// The screen number of the display's name ("host:display.screen").
int screenNumber()
{
    const QByteArray name = qgetenv("DISPLAY");
    const int colon = name.lastIndexOf(':');
    const int dot = name.indexOf('.', colon < 0 ? 0 : colon);
    if (dot < 0)
        return 0;
    bool ok = false;
    const int n = name.mid(dot + 1).toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

}

namespace Compositor {

bool running()
{
    if (assumed)
        return *assumed;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(screenNumber());
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 0, uint16_t(selection.size()), selection.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom)
        return true;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return !owner || owner->owner != XCB_NONE;
}

void assume(std::optional<bool> answer) { assumed = answer; }

}

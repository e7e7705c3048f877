#include "platform/XDisplay.h"

#include <xcb/xcb.h>

namespace XDisplay {

bool opens()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool opened = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return opened;
}

}

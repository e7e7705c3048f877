#include "platform/WindowBackground.h"

#include <QColor>
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The visual's description, with its depth (nullptr when the server has no such visual).
const xcb_visualtype_t *findVisual(xcb_connection_t *c, xcb_visualid_t id, int *depth)
{
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem; xcb_screen_next(&s))
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id) {
                    *depth = d.data->depth;
                    return v.data;
                }
    return nullptr;
}

// An 8-bit channel value placed in the bits of `mask`.
uint32_t channel(int value, uint32_t mask)
{
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const uint32_t scaled = bits >= 8 ? uint32_t(value) << (bits - 8) : uint32_t(value) >> (8 - bits);
    return (scaled << shift) & mask;
}

}

namespace WindowBackground {

bool available() { return connection() != nullptr; }

bool setPlainColour(QWindow *window, const QColor &colour)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    window->create();
    const xcb_window_t id = xcb_window_t(window->winId());
    if (!id)
        return false;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    if (!attributes)
        return false;
    int depth = 0;
    const xcb_visualtype_t *visual = findVisual(c, attributes->visual, &depth);
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || !visual->red_mask || !visual->green_mask ||
        !visual->blue_mask)
        return false;
    const QColor rgb = colour.toRgb();
    uint32_t pixel = channel(rgb.red(), visual->red_mask) | channel(rgb.green(), visual->green_mask) |
                     channel(rgb.blue(), visual->blue_mask);
    // A visual with more bits than its colours (an alpha channel): opaque.
    if (depth > 0 && depth < 32) {
        const uint32_t all = (uint32_t(1) << depth) - 1;
        pixel |= all & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    } else if (depth == 32) {
        pixel |= ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    }
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(c, 0, id, 0, 0, 0, 0);
    xcb_flush(c);
    return true;
}

}

#include "platform/WindowPixels.h"

#include <QGuiApplication>
#include <QImage>
#include <QSysInfo>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The depth of the visual `id` when its pixels are 32 bits that a
// Format_RGB32 image holds as they are (red, green and blue in the bytes of
// 0xff0000, 0xff00 and 0xff, stored least significant byte first); 0 otherwise.
uint8_t rgb32Depth(xcb_connection_t *c, xcb_visualid_t id)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return 0;
    uint8_t depth = 0;
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup); s.rem && !depth; xcb_screen_next(&s))
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem && !depth; xcb_depth_next(&d))
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id) {
                    if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000u &&
                        v.data->green_mask == 0xff00u && v.data->blue_mask == 0xffu)
                        depth = d.data->depth;
                    break;
                }
    if (depth != 24 && depth != 32)
        return 0;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            return f.data->bits_per_pixel == 32 && f.data->scanline_pad <= 32 ? depth : 0;
    return 0;
}

}

WindowPixels::~WindowPixels() { release(); }

bool WindowPixels::available() { return connection() != nullptr; }

void WindowPixels::release()
{
    if (context_)
        if (xcb_connection_t *c = connection())
            xcb_free_gc(c, context_);
    context_ = 0;
    window_ = 0;
    depth_ = 0;
}

void WindowPixels::clearProperties(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->handle() || !window->winId())
        return;
    const auto id = xcb_window_t(window->winId());
    std::unique_ptr<xcb_list_properties_reply_t, decltype(&std::free)> listed(
        xcb_list_properties_reply(c, xcb_list_properties(c, id), nullptr), &std::free);
    if (!listed)
        return;
    const xcb_atom_t *atoms = xcb_list_properties_atoms(listed.get());
    for (int k = 0; k < xcb_list_properties_atoms_length(listed.get()); ++k)
        xcb_delete_property(c, id, atoms[k]);
}

bool WindowPixels::put(QWindow *window, const QImage &image, QPoint at)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->handle() || image.format() != QImage::Format_RGB32 || image.isNull())
        return false;
    const auto id = xcb_window_t(window->winId());
    if (!id)
        return false;
    if (id != window_) {
        // A window not seen before: its visual is asked once.
        release();
        window_ = id;
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
        depth_ = attributes ? rgb32Depth(c, attributes->visual) : 0;
        if (depth_) {
            context_ = xcb_generate_id(c);
            const uint32_t noExposures = 0;
            xcb_create_gc(c, context_, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
    }
    if (!depth_)
        return false;
    const qsizetype row = qsizetype(image.width()) * 4;
    const qsizetype bytes = row * image.height();
    // One request: its header and the pixels within the server's largest.
    if (bytes + 24 > qsizetype(xcb_get_maximum_request_length(c)) * 4)
        return false;
    // The rows one after the other, as the request carries them (an image
    // of its own always has them so).
    if (image.bytesPerLine() != row)
        return false;
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, context_, uint16_t(image.width()), uint16_t(image.height()),
                  int16_t(at.x()), int16_t(at.y()), 0, depth_, uint32_t(bytes), image.constBits());
    // Qt sends what its X connection holds before the event loop waits, so
    // the puts of one pass go out together.
    return true;
}

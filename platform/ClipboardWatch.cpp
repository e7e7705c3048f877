#include "platform/ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ClipboardWatch {

namespace {

// Whether the X server says no one holds the clipboard.  Qt's list of the
// formats on offer also names every image type it could convert to, and the
// first such list loads all the image-format plugins with their libraries:
// some milliseconds at every start, even with nothing to paste.  When no
// client owns the selection there is nothing on offer, which the server
// answers in one round trip.  False whenever it cannot tell (not on X).
bool clipboardWithoutOwner()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static const char name[] = "CLIPBOARD";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), &std::free);
    if (!atom)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner == XCB_NONE;
}

}

bool hasText()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    if (clipboardWithoutOwner())
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void follow(QObject *context, std::function<void(bool)> changed)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, context,
                     [changed] { changed(hasText()); });
    changed(hasText());
}

}

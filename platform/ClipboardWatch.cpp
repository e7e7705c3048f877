#include "platform/ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ClipboardWatch {

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The clipboard of the X server, asked on a connection of the watch's own.
// Qt's clipboard asks the owner for its formats and waits for the answer on
// the GUI thread (up to seconds, for an owner that does not answer); here the
// question is sent, and the answer is read when the server passes it on.  The
// server tells of every new owner (XFixes), and each new owner is asked
// afresh; until it answers its clipboard counts as holding no text.  An
// answer to an earlier question (its time is not the one of the question last
// sent) is left unread.
class XClipboardWatch : public QObject {
public:
    XClipboardWatch(QObject *context, std::function<void(bool)> changed)
        : QObject(context), changed_(std::move(changed))
    {
    }

    ~XClipboardWatch() override
    {
        delete notifier_;
        if (connection_)
            xcb_disconnect(connection_);
    }

    // Connects, follows the owner and asks the first question; false when the
    // server cannot be asked so.
    bool start()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            return false;
        xcb_prefetch_extension_data(connection_, &xcb_xfixes_id);
        // The names of the formats Qt reads as text (QMimeData::hasText():
        // plain text or links); STRING is one of the server's own atoms.
        static const char *const names[] = {"CLIPBOARD",  "TARGETS",       "KLAVOLO_CLIPBOARD_TARGETS",
                                            "INCR",       "UTF8_STRING",   "TEXT",
                                            "text/plain", "text/uri-list", "text/x-moz-url"};
        constexpr std::size_t count = std::size(names);
        xcb_intern_atom_cookie_t cookies[count];
        for (std::size_t k = 0; k < count; ++k)
            cookies[k] = xcb_intern_atom(connection_, 0, uint16_t(std::strlen(names[k])), names[k]);
        xcb_atom_t atoms[count] = {};
        for (std::size_t k = 0; k < count; ++k) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookies[k], nullptr));
            atoms[k] = reply ? reply->atom : xcb_atom_t(XCB_NONE);
        }
        if (std::find(std::begin(atoms), std::end(atoms), xcb_atom_t(XCB_NONE)) != std::end(atoms))
            return false;
        clipboard_ = atoms[0];
        targets_ = atoms[1];
        property_ = atoms[2];
        incremental_ = atoms[3];
        textTargets_ = {XCB_ATOM_STRING, atoms[4], atoms[5], atoms[6], atoms[7], atoms[8]};

        const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present)
            return false;
        Reply<xcb_xfixes_query_version_reply_t> version(
            xcb_xfixes_query_version_reply(connection_, xcb_xfixes_query_version(connection_, 1, 0), nullptr));
        if (!version || version->major_version < 1)
            return false;
        ownerChange_ = uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);

        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int k = 0; k < screenNumber && screen.rem; ++k)
            xcb_screen_next(&screen);
        if (!screen.rem)
            return false;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen.data->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_xfixes_select_selection_input(connection_, window_, clipboard_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
        // Without an owner the server answers at once that nothing is on offer.
        ask(XCB_CURRENT_TIME);
        return true;
    }

private:
    // Asks the owner for the formats it offers, to be put in our property.
    void ask(xcb_timestamp_t time)
    {
        awaited_ = time;
        xcb_convert_selection(connection_, window_, clipboard_, targets_, property_, time);
        xcb_flush(connection_);
    }

    void readEvents()
    {
        while (xcb_generic_event_t *next = xcb_poll_for_event(connection_)) {
            Reply<xcb_generic_event_t> event(next);
            const uint8_t type = event->response_type & 0x7f;
            if (type == ownerChange_) {
                const auto *change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event.get());
                tell(false);
                if (change->owner == XCB_NONE)
                    awaited_.reset();
                else
                    ask(change->timestamp);
            } else if (type == XCB_SELECTION_NOTIFY) {
                answered(*reinterpret_cast<const xcb_selection_notify_event_t *>(event.get()));
            }
        }
        if (xcb_connection_has_error(connection_))
            notifier_->setEnabled(false);
    }

    void answered(const xcb_selection_notify_event_t &answer)
    {
        if (!awaited_ || answer.time != *awaited_ || answer.requestor != window_ || answer.selection != clipboard_
            || answer.target != targets_)
            return;
        awaited_.reset();
        // No property: no owner, or one that offers nothing.
        if (answer.property == XCB_NONE) {
            tell(false);
            return;
        }
        // The list is read from the server (which always answers); a list so
        // long that it comes in pieces (INCR) counts as no text.
        constexpr uint32_t mostFormats = 4096;
        Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, mostFormats),
            nullptr));
        xcb_delete_property(connection_, window_, property_);
        xcb_flush(connection_);
        bool text = false;
        if (list && list->format == 32 && list->type != incremental_) {
            const auto *formats = static_cast<const xcb_atom_t *>(xcb_get_property_value(list.get()));
            const int formatCount = xcb_get_property_value_length(list.get()) / int(sizeof(xcb_atom_t));
            text = std::any_of(formats, formats + formatCount, [this](xcb_atom_t format) {
                return std::find(textTargets_.begin(), textTargets_.end(), format) != textTargets_.end();
            });
        }
        tell(text);
    }

    // Tells whether text is on offer, when that is news.
    void tell(bool text)
    {
        if (told_ == text)
            return;
        told_ = text;
        changed_(text);
    }

    std::function<void(bool)> changed_;
    xcb_connection_t *connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    xcb_atom_t incremental_ = XCB_NONE;
    std::vector<xcb_atom_t> textTargets_;
    uint8_t ownerChange_ = 0;
    // The time of the question whose answer is awaited.
    std::optional<xcb_timestamp_t> awaited_;
    // What was told last (nothing before the first answer).
    std::optional<bool> told_;
    QSocketNotifier *notifier_ = nullptr;
};

// Whether Qt's clipboard offers text (where the platform's clipboard answers
// without asking another program: offscreen, Wayland).
bool qtClipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

}

void follow(QObject *context, std::function<void(bool)> changed)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (app->nativeInterface<QNativeInterface::QX11Application>()) {
        auto *watch = new XClipboardWatch(context, changed);
        if (watch->start())
            return;
        delete watch;
    }
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, context,
                     [changed] { changed(qtClipboardHasText()); });
    changed(qtClipboardHasText());
}

}

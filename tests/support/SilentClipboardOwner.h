#pragma once
// A clipboard owner that never answers, for the tests on a real X server
// (RealX::Server): a test program started once more as an X client on that
// display takes the CLIPBOARD selection and leaves every question for its
// formats or its data unanswered.  Its main() hands the call on:
//
//   if (RealX::isSilentClipboardOwner(argc, argv))
//       return RealX::silentClipboardOwnerMain();
//
// It prints "held" once it owns the clipboard and "asked" at every question,
// and ends when its standard input closes.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace RealX {

inline bool isSilentClipboardOwner(int argc, char **argv)
{
    return argc == 2 && std::strcmp(argv[1], "--silent-clipboard-owner") == 0;
}

inline int silentClipboardOwnerMain()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    static const char name[] = "CLIPBOARD";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return 2;
    const xcb_atom_t clipboard = atom->atom;
    std::free(atom);
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const bool held = owner && owner->owner == window;
    std::free(owner);
    if (!held)
        return 2;
    std::printf("held\n");
    std::fflush(stdout);

    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {xcb_get_file_descriptor(connection), POLLIN, 0}};
    for (;;) {
        // Events come in with replies too (a question may have come with the
        // owner's reply above): they are taken before the wait.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            // Read, and never answered.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                std::printf("asked\n");
                std::fflush(stdout);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            return 2;
        if (::poll(watched, 2, -1) < 0)
            return 2;
        if (watched[0].revents) {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
    }
    xcb_disconnect(connection);
    return 0;
}

}

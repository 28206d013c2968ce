// Prints every startup-notification message sent on the X display, one a
// line, as a launcher's busy cursor hears them ("remove: ID=..." ends it).
// Prints "listening" first, once it is sure to hear the next one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0)
        return 1;
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                connection, root, XCB_CW_EVENT_MASK, &mask)));
    std::printf("listening\n");
    std::fflush(stdout);
    // A message comes in pieces of 20 bytes: the first of type BEGIN, the
    // rest of the other type, ending at a NUL.
    std::string message;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            auto* piece = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (piece->type == begin)
                message.clear();
            if (piece->type == begin || piece->type == more) {
                const char* bytes = reinterpret_cast<const char*>(piece->data.data8);
                const std::size_t length = strnlen(bytes, 20);
                message.append(bytes, length);
                if (length < 20) {
                    std::printf("%s\n", message.c_str());
                    std::fflush(stdout);
                    message.clear();
                }
            }
        }
        std::free(event);
    }
    return 0;
}

/*
 * Reports whether an X selection, named by a prefix plus the default screen's number, has an
 * owner, and keeps that answer current. ofScreen needs a connection and XFixes version 2 or later,
 * finds the default screen's root, subscribes to owner-change, owner-destroy and client-close
 * notifications, then reads the current owner. The object is a native event filter from
 * construction to destruction. It emits ownedChanged only when the owned state flips.
 */
#include "X11Selection.h"

#include "X11Connection.h"

#include <QGuiApplication>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace {
// A null name makes xcb_parse_display read DISPLAY, so ":1.2" gives screen 2; an unparsable value
// falls back to screen 0, and the host string it allocates is freed.
int defaultScreen()
{
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        return 0;
    std::free(host);
    return screen;
}
} // namespace

std::unique_ptr<X11Selection> X11Selection::ofScreen(const QByteArray &prefix)
{
    xcb_connection_t *c = x11::connection();
    if (!c)
        return nullptr;
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return nullptr;
    // The client must say which version it speaks; the compositor's window
    // shapes need the regions of version 2.
    x11::Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    if (!version || version->major_version < 2)
        return nullptr;
    const int screen = defaultScreen();
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Stops at the last listed root when the number exceeds the screens, so roots.data is not run
    // past the end.
    for (int i = 0; i < screen && roots.rem > 1; ++i)
        xcb_screen_next(&roots);
    const xcb_atom_t selection = x11::atom(c, prefix + QByteArray::number(screen));
    if (!roots.data || selection == XCB_ATOM_NONE)
        return nullptr;
    xcb_xfixes_select_selection_input(c, roots.data->root, selection,
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Asked after selecting, so an owner coming in between is heard of either way.
    x11::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return std::unique_ptr<X11Selection>(
        new X11Selection(selection, xfixes->first_event, owner && owner->owner != XCB_NONE));
}

X11Selection::X11Selection(std::uint32_t selection, std::uint8_t firstEvent, bool owned)
    : m_selection(selection)
    , m_firstEvent(firstEvent)
    , m_owned(owned)
{
    qGuiApp->installNativeEventFilter(this);
}

X11Selection::~X11Selection()
{
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

bool X11Selection::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Masking the top bit, which marks events sent by another client, lets those copies match too;
    // XFixes event codes are offsets from first_event.
    if ((event->response_type & ~0x80) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    if (notify->selection != m_selection)
        return false;
    // A destroyed owner window or a closed client leaves the selection without owner.
    const bool owned
        = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE;
    // One owner replacing another keeps owned true, so nothing is emitted.
    if (owned != m_owned) {
        m_owned = owned;
        emit ownedChanged(owned);
    }
    // Never consumes the event, so Qt and other filters still receive it.
    return false;
}

/*
 * Logs X events on the application's own windows, for debugging hover and focus. `start` installs
 * one native event filter, only when the category's debug output is on and an X connection exists.
 * The filter logs maps, unmaps, restacks, core and XI2 crossings, and focus changes, naming each
 * window. `asked` records the frames the application requested, in native pixels, so that a
 * configure whose frame matches none of the recent requests gets logged. The filter never consumes
 * an event.
 */
#include "WindowEventLog.h"

#include "X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <deque>

// Messages below warnings are off by default, so the debug output appears only when logging rules
// enable it.
Q_LOGGING_CATEGORY(lcWindowEvents, "com.velbrandtoro.Orvel.hover", QtWarningMsg)

namespace {
// XInput 2's crossing and focus events as they come on the wire, with xcb's full sequence after the
// first 32 bytes (xcb/xinput.h is not among the build's headers).
struct XiCrossing {
    // The event is read by casting the raw buffer, so these fields' order and widths must match
    // the event's bytes.
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t eventType;
    std::uint16_t deviceId;
    std::uint32_t time;
    std::uint16_t sourceId;
    std::uint8_t mode;
    std::uint8_t detail;
    std::uint32_t root;
    std::uint32_t event;
    std::uint32_t child;
    std::uint32_t fullSequence;
    std::int32_t rootX;
    std::int32_t rootY;
};
constexpr std::uint16_t xiEnter = 7;
constexpr std::uint16_t xiLeave = 8;
constexpr std::uint16_t xiFocusIn = 9;
constexpr std::uint16_t xiFocusOut = 10;

const char *modeName(std::uint8_t mode)
{
    // XI2 adds passive grabs to the core modes.
    static const char *const names[]
        = {"Normal", "Grab", "Ungrab", "WhileGrabbed", "PassiveGrab", "PassiveUngrab"};
    // A mode outside the table prints as "?".
    return mode < std::size(names) ? names[mode] : "?";
}

const char *detailName(std::uint8_t detail)
{
    static const char *const names[] = {
        "Ancestor", "Virtual", "Inferior", "Nonlinear", "NonlinearVirtual", "Pointer", "PointerRoot", "None"};
    return detail < std::size(names) ? names[detail] : "?";
}

// A linear search over all windows. Windows without a platform handle are skipped, because
// `winId()` would create one.
QWindow *ownWindow(std::uint32_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(),
        [id](const QWindow *window) { return window->handle() && std::uint32_t(window->winId()) == id; });
    return found == windows.end() ? nullptr : *found;
}

class Filter final : public QAbstractNativeEventFilter {
public:
    explicit Filter(xcb_connection_t *c)
    {
        static const char name[] = "XInputExtension";
        x11::Reply<xcb_query_extension_reply_t> input(xcb_query_extension_reply(
            c, xcb_query_extension(c, std::uint16_t(std::strlen(name)), name), nullptr));
        // The opcode stays 0 when the extension is absent, and `inputEvent` then ignores every
        // generic event.
        m_inputOpcode = input && input->present ? input->major_opcode : 0;
    }

    void asked(const QWindow &window, const QRect &frame)
    {
        // The logical frame is scaled to native pixels, as a configure event reports them. For
        // example, ratio 1.25 turns (10, 10, 100, 50) into (13, 13, 125, 63).
        const qreal ratio = window.devicePixelRatio();
        const QRect native(QPoint(qRound(frame.x() * ratio), qRound(frame.y() * ratio)),
            QSize(qRound(frame.width() * ratio), qRound(frame.height() * ratio)));
        std::deque<QRect> &asks = m_asked[std::uint32_t(window.winId())];
        asks.push_back(native);
        // A frame moving on an animation's steps is configured a few steps late.
        while (asks.size() > 8)
            asks.pop_front();
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        // The category is checked on each event, so turning debug off while running stops the
        // logging. Returning false leaves every event for Qt.
        if (type != "xcb_generic_event_t" || !lcWindowEvents().isDebugEnabled())
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The high bit marks an event sent by a client; it is masked off before the switch.
        const bool synthetic = event->response_type & 0x80;
        switch (event->response_type & ~0x80) {
        case XCB_MAP_NOTIFY: {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (const QWindow *window = ownWindow(map->window))
                qCDebug(lcWindowEvents, "X mapped %s override=%d", WindowEventLog::name(*window).constData(),
                    int(map->override_redirect));
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto *unmap = reinterpret_cast<const xcb_unmap_notify_event_t *>(event);
            if (const QWindow *window = ownWindow(unmap->window))
                qCDebug(lcWindowEvents, "X unmapped %s", WindowEventLog::name(*window).constData());
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            configured(*reinterpret_cast<const xcb_configure_notify_event_t *>(event), synthetic);
            break;
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            const auto *crossing = reinterpret_cast<const xcb_enter_notify_event_t *>(event);
            if (const QWindow *window = ownWindow(crossing->event))
                qCDebug(lcWindowEvents, "X %s %s mode=%s detail=%s pointer=(%d, %d) time=%u",
                    (event->response_type & ~0x80) == XCB_ENTER_NOTIFY ? "enter" : "leave",
                    WindowEventLog::name(*window).constData(), modeName(crossing->mode),
                    detailName(crossing->detail), int(crossing->root_x), int(crossing->root_y),
                    unsigned(crossing->time));
            break;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
            if (const QWindow *window = ownWindow(focus->event))
                qCDebug(lcWindowEvents, "X focus %s %s mode=%s detail=%s",
                    (event->response_type & ~0x80) == XCB_FOCUS_IN ? "in" : "out",
                    WindowEventLog::name(*window).constData(), modeName(focus->mode),
                    detailName(focus->detail));
            break;
        }
        case XCB_GE_GENERIC:
            // Every generic event comes here; `inputEvent` keeps only those of the input
            // extension.
            inputEvent(*reinterpret_cast<const XiCrossing *>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void configured(const xcb_configure_notify_event_t &configure, bool synthetic)
    {
        const QWindow *window = ownWindow(configure.window);
        if (!window)
            return;
        const QByteArray name = WindowEventLog::name(*window);
        // The first configure for a window meets a stored 0, so it logs a restack unless its
        // sibling is also 0. A synthetic event neither logs nor updates the stored sibling.
        std::uint32_t &above = m_above[configure.window];
        if (!synthetic && std::exchange(above, configure.above_sibling) != configure.above_sibling)
            qCDebug(lcWindowEvents, "X restacked %s above=0x%x", name.constData(), configure.above_sibling);
        const QRect frame(configure.x, configure.y, configure.width, configure.height);
        const std::deque<QRect> &asks = m_asked[configure.window];
        // Windows never asked about stay silent. Otherwise a frame is logged only when it matches
        // none of the last eight asks, and the newest ask is shown beside it.
        if (asks.empty() || std::find(asks.begin(), asks.end(), frame) != asks.end())
            return;
        qCDebug(lcWindowEvents, "X configured %s %s asked %s synthetic=%d", name.constData(),
            WindowEventLog::text(frame).constData(), WindowEventLog::text(asks.back()).constData(),
            int(synthetic));
    }

    void inputEvent(const XiCrossing &event)
    {
        if (!m_inputOpcode || event.extension != m_inputOpcode)
            return;
        const char *what = event.eventType == xiEnter ? "enter"
            : event.eventType == xiLeave              ? "leave"
            : event.eventType == xiFocusIn            ? "focus in"
            : event.eventType == xiFocusOut           ? "focus out"
                                                      : nullptr;
        if (!what)
            return;
        const QWindow *window = ownWindow(event.event);
        if (!window)
            return;
        // Positions are 16.16 fixed point.
        qCDebug(lcWindowEvents, "XI2 %s %s mode=%s detail=%s pointer=(%d, %d) time=%u", what,
            WindowEventLog::name(*window).constData(), modeName(event.mode), detailName(event.detail),
            int(event.rootX >> 16), int(event.rootY >> 16), unsigned(event.time));
    }

    std::uint8_t m_inputOpcode = 0;
    QHash<std::uint32_t, std::deque<QRect>> m_asked;
    QHash<std::uint32_t, std::uint32_t> m_above;
};

// The single filter, shared by `start` and `asked`; it is never deleted.
Filter *filter = nullptr;
} // namespace

void WindowEventLog::start()
{
    // Repeated calls do nothing once a filter exists.
    if (filter || !lcWindowEvents().isDebugEnabled() || !qGuiApp)
        return;
    xcb_connection_t *c = x11::connection();
    if (!c)
        return;
    // Lives as long as the application, which it filters for.
    filter = new Filter(c);
    qGuiApp->installNativeEventFilter(filter);
}

void WindowEventLog::asked(const QWindow &window, const QRect &frame)
{
    // Records only after `start` has run, for a window that has a platform handle, while debug
    // output is on.
    if (filter && window.handle() && lcWindowEvents().isDebugEnabled())
        filter->asked(window, frame);
}

QByteArray WindowEventLog::name(const QWindow &window)
{
    // The title is tried first, then the object name, then the class name. A window with a handle
    // also gets its id in hex, such as " 0xff" for id 255.
    QByteArray name = !window.title().isEmpty() ? window.title().toUtf8()
        : !window.objectName().isEmpty()        ? window.objectName().toUtf8()
                                                : QByteArray(window.metaObject()->className());
    if (window.handle())
        name += " 0x" + QByteArray::number(quint64(window.winId()), 16);
    return name;
}

QByteArray WindowEventLog::text(const QRect &rect)
{
    // For example, a rectangle at (10, 20) sized 300×200 gives "{{10, 20}, {300, 200}}".
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toUtf8();
}

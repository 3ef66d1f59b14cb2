/*
 * Keeps one process-wide watcher of whether a compositing manager owns its X11 selection, and
 * shapes the windows given an outline to match. setOutline records each window's outline and
 * device pixel ratio in a table keyed by the window, and apply turns that into an XFixes region
 * set as the window's bounding shape only while nothing composites; otherwise the shape returns to
 * the window's full rectangle. When ownership of the selection changes, follow reapplies every
 * recorded window and then emits compositingChanged. clip reports the region last sent for a
 * window.
 */
#include "X11Compositor.h"

#include "WindowEventLog.h"
#include "X11Connection.h"
#include "X11Selection.h"

#include <QGuiApplication>
#include <QVector>
#include <xcb/xfixes.h>

X11Compositor *X11Compositor::instance()
{
    // A QPointer, so a watcher deleted with qGuiApp is made anew on the next call instead of being
    // returned dangling.
    static QPointer<X11Compositor> compositor;
    if (compositor)
        return compositor;
    xcb_connection_t *c = x11::connection();
    std::unique_ptr<X11Selection> selection = X11Selection::ofScreen("_NET_WM_CM_S");
    if (!c || !selection)
        return nullptr;
    compositor = new X11Compositor(c, std::move(selection));
    compositor->setParent(qGuiApp);
    return compositor;
}

X11Compositor::X11Compositor(void *connection, std::unique_ptr<X11Selection> selection)
    : m_connection(connection)
    , m_selection(std::move(selection))
{
    connect(m_selection.get(), &X11Selection::ownedChanged, this, &X11Compositor::follow);
}

X11Compositor::~X11Compositor() = default;

bool X11Compositor::isCompositing() const
{
    return m_selection->owned();
}

void X11Compositor::setOutline(QWindow &window, const WindowOutline &outline)
{
    const qreal ratio = window.devicePixelRatio();
    auto found = m_windows.find(&window);
    if (found == m_windows.end()) {
        found = m_windows.insert(&window, Shaped{&window, outline, ratio, std::nullopt});
        const QWindow *key = &window;
        connect(&window, &QObject::destroyed, this, [this, key] { m_windows.remove(key); });
    } else if (found->outline == outline && found->ratio == ratio) {
        return;
    } else {
        found->outline = outline;
        found->ratio = ratio;
    }
    apply(window);
}

std::optional<QRegion> X11Compositor::clip(const QWindow &window) const
{
    const auto found = m_windows.constFind(&window);
    return found == m_windows.constEnd() ? std::nullopt : found->clip;
}

void X11Compositor::apply(QWindow &window)
{
    // setOutline and follow call this only for windows already in the table, so operator[] finds
    // an entry here.
    Shaped &shaped = m_windows[&window];
    std::optional<QRegion> wanted;
    if (!isCompositing())
        wanted = shaped.outline.region(shaped.ratio);
    // Compared with the last region sent, so a second call while compositing, where both are
    // empty, sends nothing.
    if (wanted == shaped.clip)
        return;
    auto *c = static_cast<xcb_connection_t *>(m_connection);
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_xfixes_region_t region = XCB_XFIXES_REGION_NONE;
    if (wanted) {
        QVector<xcb_rectangle_t> rectangles;
        rectangles.reserve(wanted->rectCount());
        for (const QRect &rect : *wanted)
            rectangles.append({std::int16_t(rect.x()), std::int16_t(rect.y()), std::uint16_t(rect.width()),
                std::uint16_t(rect.height())});
        region = xcb_generate_id(c);
        xcb_xfixes_create_region(c, region, std::uint32_t(rectangles.size()), rectangles.constData());
    }
    // No region: the window's own rectangle again.
    xcb_xfixes_set_window_shape_region(c, id, XCB_SHAPE_SK_BOUNDING, 0, 0, region);
    if (region != XCB_XFIXES_REGION_NONE)
        xcb_xfixes_destroy_region(c, region);
    // What the clip kept off screen was never drawn there: have the window draw it.
    if (!wanted)
        xcb_clear_area(c, 1, id, 0, 0, 0, 0);
    xcb_flush(c);
    shaped.clip = wanted;
    qCDebug(lcWindowEvents, "shape %s %s", WindowEventLog::name(window).constData(),
        wanted ? WindowEventLog::text(wanted->boundingRect()).constData() : "uncut");
}

void X11Compositor::follow(bool compositing)
{
    // A copy, since apply writes into m_windows; the QPointer check skips windows already
    // destroyed.
    const QList<Shaped> windows = m_windows.values();
    for (const Shaped &shaped : windows)
        if (shaped.window)
            apply(*shaped.window);
    // Emitted after every window is reshaped, so listeners already see clips that match the new
    // state.
    emit compositingChanged(compositing);
}

// What the suites on a real Wayland compositor stand on: run-with-wayland
// gives them the compositor and its XWayland, and the plain Wayland client
// shows windows and moves the pointer over the X windows the app makes.

#include "X11Server.h"
#include "fixtures/WaylandTestClient.h"

#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <iterator>
#include <memory>

namespace {

constexpr int BoundMs = 5000; // the compositor relays in milliseconds; CI may be slow

// Counts the crossings the X server reports for a window of another client.
class Crossings final : public QAbstractNativeEventFilter {
public:
    explicit Crossings(xcb_window_t window)
        : m_window(window)
    {
        const std::uint32_t mask = XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
        xcb_change_window_attributes(X11Server::connection(), window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(X11Server::connection());
        qApp->installNativeEventFilter(this);
    }
    ~Crossings() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<xcb_generic_event_t *>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_ENTER_NOTIFY || type == XCB_LEAVE_NOTIFY) {
            const auto *crossing = static_cast<const xcb_enter_notify_event_t *>(message);
            // Moves between the window and its own children are no crossing.
            if (crossing->event == m_window && crossing->detail != XCB_NOTIFY_DETAIL_INFERIOR)
                (type == XCB_ENTER_NOTIFY ? enters : leaves) += 1;
        }
        return false;
    }
    xcb_window_t window() const { return m_window; }
    int enters = 0;
    int leaves = 0;

private:
    xcb_window_t m_window;
};

// Where the X server has the window, in root coordinates: the compositor
// places and decorates it as it likes.
QRect rootGeometry(xcb_window_t window)
{
    xcb_connection_t *c = X11Server::connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr),
        &std::free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    return at && size ? QRect(at->dst_x, at->dst_y, size->width, size->height) : QRect();
}

TEST(WaylandHarnessOnWayland, TheCompositorAndItsXDisplayAnswer)
{
    const QString compositor = WaylandTestClient::compositor();
    EXPECT_TRUE(compositor == QLatin1String("sway") || compositor == QLatin1String("kwin")
        || compositor == QLatin1String("plasma") || compositor == QLatin1String("gnome"))
        << compositor.toStdString();
    EXPECT_EQ(compositor == QLatin1String("kwin") || compositor == QLatin1String("plasma"),
        !qEnvironmentVariableIsEmpty("ORVEL_TEST_SESSION_BUS"));
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    ASSERT_NE(X11Server::connection(), nullptr);
    EXPECT_EQ(xcb_connection_has_error(X11Server::connection()), 0);
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    EXPECT_TRUE(QFileInfo(wayland).isAbsolute()) << wayland.toStdString();
    EXPECT_EQ(compositor == QLatin1String("sway"), !qEnvironmentVariableIsEmpty("SWAYSOCK"));
    EXPECT_EQ(compositor == QLatin1String("gnome"), !qEnvironmentVariableIsEmpty("ORVEL_TEST_SHELL_BUS"));
}

TEST(WaylandHarnessOnWayland, AWaylandWindowGoesFullScreenAndBackOnRequest)
{
    WaylandTestClient client;
    ASSERT_TRUE(client.showWindow({QStringLiteral("--fullscreen")}));
    EXPECT_TRUE(client.command("unfullscreen"));
    EXPECT_TRUE(client.command("fullscreen"));
    EXPECT_TRUE(client.command("minimize"));
    EXPECT_TRUE(client.command("quit"));
    EXPECT_TRUE(client.endedCleanly());
}

// XWayland learns of the pointer only over its own surfaces: moved onto a
// Wayland window, the X window gets a Leave and the X pointer stays where it
// was last seen over an X window.
TEST(WaylandHarnessOnWayland, AnXWindowSeesThePointerLeaveOntoWaylandAndComeBack)
{
    // Smaller than xlogo, so that a compositor stacking the new X window
    // under it still leaves part of xlogo showing.
    WaylandTestClient wayland;
    ASSERT_TRUE(wayland.showWindow({QStringLiteral("--size"), QStringLiteral("160x120")}));
    // xlogo: a Qt window of this test under KWin 5.27 keeps the X pointer
    // once it has it (moves off it reach XWayland neither as a Leave nor as
    // motion), which is for the app's own tests to pin down.
    QProcess xlogo;
    xlogo.start(QStringLiteral("xlogo"), {QStringLiteral("-geometry"), QStringLiteral("300x200")});
    ASSERT_TRUE(xlogo.waitForStarted(BoundMs));
    const auto stop = qScopeGuard([&] {
        xlogo.kill();
        xlogo.waitForFinished();
    });
    const QString found = X11Server::output(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--class"),
            QStringLiteral("xlogo")})
                              .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(found.isEmpty());
    Crossings window(xcb_window_t(found.toULong()));
    // The compositor places the window once it has its first frame. XWayland
    // learns where the pointer is only over its own surfaces, so once it
    // reports the point the pointer was moved to, the pointer is over xlogo.
    // The middle first, then near each corner in turn, for where the Wayland
    // window lies over it.
    QRect area;
    QPoint inside;
    int tries = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            area = rootGeometry(window.window());
            const QPoint candidates[]
                = {area.center(), area.topLeft() + QPoint(20, 20), area.topRight() + QPoint(-20, 20),
                    area.bottomLeft() + QPoint(20, -20), area.bottomRight() + QPoint(-20, -20)};
            inside = candidates[tries++ % std::size(candidates)];
            return WaylandTestClient::movePointer(inside)
                && QTest::qWaitFor([&] { return QCursor::pos() == inside; }, 200);
        },
        BoundMs));
    ASSERT_EQ(rootGeometry(window.window()), area);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On sway the two windows tile the output side by side, so a point beside
    // the X window lies on the Wayland one.
    const QPoint beside(area.left() > 20 ? 10 : screen.right() - 10, inside.y());
    ASSERT_FALSE(area.contains(beside));

    ASSERT_TRUE(WaylandTestClient::movePointer(beside));
    const int leaves = window.leaves;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.leaves == leaves + 1; }, BoundMs));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QPoint over = inside + QPoint(round * 3, 0);
        const int enters = window.enters;
        const int leaves = window.leaves;
        ASSERT_TRUE(WaylandTestClient::movePointer(over));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.enters == enters + 1; }, BoundMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == over; }, BoundMs));
        EXPECT_EQ(window.leaves, leaves);

        ASSERT_TRUE(WaylandTestClient::movePointer(beside));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.leaves == leaves + 1; }, BoundMs));
        ASSERT_TRUE(X11Server::settled());
        EXPECT_EQ(QCursor::pos(), over) << "the X pointer stays where the X window last saw it";
    }
}

} // namespace

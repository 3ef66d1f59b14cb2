#include "WidgetHostCommand.h"
#include "WidgetHostSurroundings.h"
#include "X11Server.h"
#include "fixtures/WaylandTestClient.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QTest>
#include <gtest/gtest.h>

// A widget on a real compositor's XWayland (tests/support/run-with-wayland),
// driven by the compositor's own pointer: on KWin alone and under Plasma's
// desktop (plasmashell, whose desktop window fills the output).
namespace {
constexpr int BoundMs = 5000; // the compositor relays in milliseconds; CI may be slow

class WidgetHostOnWayland : public ::testing::Test, protected WidgetHostSurroundings {
protected:
    void SetUp() override
    {
        if (WaylandTestClient::compositor() == QLatin1String("sway"))
            GTEST_SKIP() << "sway floats X11 desktop windows over the tiled ones, as the README says";
        group.write(fixtures::playing());
        ASSERT_TRUE(host = hostOfThePlugin());
        host->show({{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {24, 24}}});
        ASSERT_EQ(host->placed().size(), 1u);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    QQuickWindow *window() const { return host->placed().front()->window(); }
    QPoint placedAt() const { return host->placed().front()->placement().position; }

    // XWayland learns where the pointer is only over its own surfaces: the
    // compositor's pointer reaches the point as the X server sees it only
    // where an X window is the top one there.
    static bool pointerReaches(QPoint point)
    {
        return WaylandTestClient::movePointer(point)
            && QTest::qWaitFor([&] { return QCursor::pos() == point; }, BoundMs);
    }
    // Pressed at `from`, moved by steps as a hand moves it, let go at `to`.
    static bool drag(QPoint from, QPoint to)
    {
        if (!WaylandTestClient::movePointer(from) || !WaylandTestClient::pressButton(true))
            return false;
        for (int step = 1; step <= 4; ++step) {
            if (!WaylandTestClient::movePointer(from + (to - from) * step / 4))
                return false;
        }
        return WaylandTestClient::pressButton(false);
    }

    // Through KWin on the session's bus; the second desktop is made on first use.
    static bool switchToDesktop(int number)
    {
        QDBusConnection session = QDBusConnection::connectToBus(
            qEnvironmentVariable("ORVEL_TEST_SESSION_BUS"), QStringLiteral("session"));
        const auto call = [&](const QString &path, const QString &interface, const QString &member,
                              const QVariantList &arguments) {
            auto message
                = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), path, interface, member);
            message.setArguments(arguments);
            return session.call(message, QDBus::Block, BoundMs);
        };
        const QDBusMessage count = call(QStringLiteral("/VirtualDesktopManager"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            {QStringLiteral("org.kde.KWin.VirtualDesktopManager"), QStringLiteral("count")});
        if (qdbus_cast<QDBusVariant>(count.arguments().value(0)).variant().toUInt() < uint(number))
            call(QStringLiteral("/VirtualDesktopManager"),
                QStringLiteral("org.kde.KWin.VirtualDesktopManager"), QStringLiteral("createDesktop"),
                {uint(number - 1), QStringLiteral("Desktop %1").arg(number)});
        const QDBusMessage switched = call(QStringLiteral("/KWin"), QStringLiteral("org.kde.KWin"),
            QStringLiteral("setCurrentDesktop"), {number});
        return switched.arguments().value(0).toBool()
            && QTest::qWaitFor(
                [&] {
                    return X11Server::output("xprop", {"-root", "_NET_CURRENT_DESKTOP"})
                        .endsWith(QStringLiteral(" = %1\n").arg(number - 1));
                },
                BoundMs);
    }

    std::unique_ptr<WidgetHost> host;
};
} // namespace

TEST_F(WidgetHostOnWayland, AWidgetShowsOverTheDesktopOnEveryVirtualDesktopAndDragsToWhereItIsDropped)
{
    const QString window = QString::number(this->window()->winId());
    const auto held = [&] {
        const QString properties = X11Server::output("xprop", {"-id", window});
        return properties.contains("_NET_WM_STATE_BELOW") && properties.contains("_NET_WM_STATE_SKIP_TASKBAR")
            && properties.contains("_NET_WM_STATE_SKIP_PAGER")
            && properties.contains("_NET_WM_DESKTOP(CARDINAL) = 4294967295");
    };
    EXPECT_TRUE(QTest::qWaitFor(held, BoundMs)) << X11Server::output("xprop", {"-id", window}).toStdString();

    const QPoint middle = this->window()->geometry().center();
    ASSERT_TRUE(pointerReaches(middle));
    ASSERT_TRUE(drag(middle, middle + QPoint(100, 60)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return placedAt() == QPoint(124, 84); }, BoundMs))
        << placedAt().x() << "," << placedAt().y();

    // On KWin's second virtual desktop too, at a point the X server has not seen yet.
    ASSERT_TRUE(switchToDesktop(2));
    EXPECT_TRUE(pointerReaches(this->window()->geometry().center() + QPoint(5, 5)));
    ASSERT_TRUE(switchToDesktop(1));
}

// Another program's window covers it: the pointer and a drag there are that window's.
TEST_F(WidgetHostOnWayland, AWindowOverAWidgetTakesThePointerUntilItIsMinimised)
{
    const QPoint middle = window()->geometry().center();
    ASSERT_TRUE(WaylandTestClient::movePointer(middle + QPoint(200, 200)));
    WaylandTestClient other;
    ASSERT_TRUE(other.showWindow({QStringLiteral("--fullscreen")}));
    ASSERT_TRUE(drag(middle, middle + QPoint(100, 60)));
    ASSERT_TRUE(other.command("minimize"));
    // Once the pointer is seen over the widget, the X server has told everything before.
    EXPECT_TRUE(pointerReaches(middle));
    EXPECT_EQ(placedAt(), QPoint(24, 24));
    EXPECT_NE(QCursor::pos(), middle + QPoint(100, 60));
    EXPECT_TRUE(other.command("quit"));
}

#include "WidgetHostCommand.h"
#include "WidgetHostSurroundings.h"
#include "X11Server.h"
#include "fixtures/WaylandTestClient.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>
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
        const QString compositor = WaylandTestClient::compositor();
        if (compositor != QLatin1String("kwin") && compositor != QLatin1String("plasma"))
            GTEST_SKIP() << "KWin's: sway floats X11 desktop windows over the tiled ones, as the README says";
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

    // This session's plasmashell (the runner's, known by its runtime folder) and its environment.
    struct Shell {
        pid_t pid = 0;
        QProcessEnvironment environment;
    };
    static Shell sessionShell()
    {
        const QString runtime
            = QStringLiteral("XDG_RUNTIME_DIR=") + QFileInfo(qEnvironmentVariable("WAYLAND_DISPLAY")).path();
        const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &process : processes) {
            QFile name(QStringLiteral("/proc/%1/comm").arg(process));
            QFile environ(QStringLiteral("/proc/%1/environ").arg(process));
            if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "plasmashell"
                || !environ.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> variables = environ.readAll().split('\0');
            if (!variables.contains(runtime.toUtf8()))
                continue;
            Shell shell{pid_t(process.toInt()), {}};
            for (const QByteArray &variable : variables) {
                const qsizetype equals = variable.indexOf('=');
                if (equals > 0)
                    shell.environment.insert(QString::fromUtf8(variable.left(equals)),
                        QString::fromUtf8(variable.mid(equals + 1)));
            }
            return shell;
        }
        return {};
    }
    // Plasma's panel leaves the work area short of the output.
    static bool panelShown()
    {
        const QSize output = QGuiApplication::primaryScreen()->geometry().size();
        const QString area = X11Server::output("xprop", {"-root", "_NET_WORKAREA"});
        return area.contains(" = ")
            && !area.contains(QStringLiteral(" = 0, 0, %1, %2").arg(output.width()).arg(output.height()));
    }

    std::unique_ptr<WidgetHost> host;
};
} // namespace

TEST_F(WidgetHostOnWayland, AWidgetShowsOverTheDesktopOnEveryVirtualDesktopAndDragsToWhereItIsDropped)
{
    const QString window = QString::number(this->window()->winId());
    // As KWin holds it: below the others, out of the task bar, pager and window switcher, on every desktop.
    const auto held = [&] {
        const QString properties = X11Server::output("xprop", {"-id", window});
        return properties.contains("_NET_WM_STATE_BELOW") && properties.contains("_NET_WM_STATE_SKIP_TASKBAR")
            && properties.contains("_NET_WM_STATE_SKIP_PAGER")
            && properties.contains("_KDE_NET_WM_STATE_SKIP_SWITCHER")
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

// Plasma started again after the widget: its desktop lies below the widget too.
TEST_F(WidgetHostOnWayland, PlasmasDesktopStartedAfterTheWidgetLiesBelowItToo)
{
    if (WaylandTestClient::compositor() != QLatin1String("plasma"))
        GTEST_SKIP() << "needs plasmashell";
    const Shell shell = sessionShell();
    ASSERT_GT(shell.pid, 0);
    ASSERT_EQ(::kill(shell.pid, SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !panelShown(); }, BoundMs));
    QProcess again;
    again.setProgram(QStringLiteral("plasmashell"));
    again.setArguments({QStringLiteral("--no-respawn")});
    again.setProcessEnvironment(shell.environment);
    again.setStandardOutputFile(QProcess::nullDevice());
    again.setStandardErrorFile(QProcess::nullDevice());
    ASSERT_TRUE(again.startDetached());
    // Its desktop comes before its panel.
    ASSERT_TRUE(QTest::qWaitFor(panelShown, 60000));

    const QPoint middle = window()->geometry().center();
    EXPECT_TRUE(pointerReaches(middle + QPoint(7, 7)));
    ASSERT_TRUE(drag(middle, middle + QPoint(100, 60)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return placedAt() == QPoint(124, 84); }, BoundMs))
        << placedAt().x() << "," << placedAt().y();
}

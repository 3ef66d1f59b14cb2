#include "FloatingPanel.h"
#include "PanelManager.h"
#include "PanelsOnScreen.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "Screens.h"
#include "ShellCover.h"
#include "SurfaceWindow.h"
#include "X11Desktop.h"
#include "X11Server.h"
#include "fixtures/WaylandTestClient.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

// The app's own panels on XWayland beside a real compositor (sway and KWin,
// through tests/support/run-with-wayland), over a Wayland window as large as
// the output: the pointer, moved by the compositor's seat, leaves them onto a
// Wayland surface, where XWayland no longer follows it.
namespace {
class PanelLeavesOnWayland : public ::testing::Test, protected PanelsOnScreen {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(WaylandTestClient::compositor().isEmpty())
            << "runs through tests/support/run-with-wayland";
        const QSize output = QGuiApplication::primaryScreen()->geometry().size();
        ASSERT_TRUE(wayland.showWindow(
            {QStringLiteral("--size"), QStringLiteral("%1x%2").arg(output.width()).arg(output.height())}));
        ASSERT_FALSE(screens.seesPointerEverywhere()) << "XWayland says what it is";
        // What the shell says of its cover, on its bus as on a session's.
        const QString bus = qEnvironmentVariable(WaylandTestClient::compositor() == QLatin1String("gnome")
                ? "ORVEL_TEST_SHELL_BUS"
                : "ORVEL_TEST_SESSION_BUS");
        if (!bus.isEmpty()) {
            shellBus = QDBusConnection::connectToBus(bus, QStringLiteral("orvel-test-shell"));
            ASSERT_TRUE(shellBus.isConnected());
            shellCover = std::make_unique<DBusShellCover>(shellBus, clock);
        }
        // A compositor relays the pointer to XWayland and back, which a busy
        // machine slows: the app's 0.6 s before a fold must outlast that.
        realMsPerStep = 20;
        ASSERT_NO_FATAL_FAILURE(startPanels());
        ASSERT_TRUE(X11Server::settled());
    }
    void TearDown() override { stopPanels(); }
    // Counts how often the panel opens and folds.
    void count(PanelModel &panelModel)
    {
        QObject::connect(&panelModel, &PanelModel::interactionChanged, &panelModel, [this, &panelModel] {
            if (panelModel.isExpanded() != expanded)
                ++((expanded = panelModel.isExpanded()) ? opens : folds);
        });
    }

    // Moves the pointer as a hand moves a mouse: by small steps, slowing to 1 px over the last 16 px,
    // the app handling each as it comes.
    bool glide(QPoint from, QPoint to)
    {
        QPointF at = from;
        while (at != QPointF(to)) {
            const QPointF way = QPointF(to) - at;
            const double length = std::hypot(way.x(), way.y());
            const double step = length > 16 ? 6 : 1;
            at = length <= step ? QPointF(to) : at + way * (step / length);
            if (!WaylandTestClient::movePointer(at.toPoint()))
                return false;
            rest(0.05);
        }
        return true;
    }

    // Off a panel by hand: a move over it and at once the step off it. (A pointer resting on an open panel
    // that leaves it without moving over it first keeps it open.)
    static bool moveOff(QPoint resting, QPoint to)
    {
        const QPointF way = QPointF(to - resting);
        const QPoint over = resting + (way * (3 / std::hypot(way.x(), way.y()))).toPoint();
        return WaylandTestClient::movePointer(over) && WaylandTestClient::movePointer(to);
    }

    WaylandTestClient wayland;
    QDBusConnection shellBus{QString()};
    bool expanded = false;
    int opens = 0;
    int folds = 0;
};
} // namespace

TEST_F(PanelLeavesOnWayland, TheSidebarOpenedFromItsTabsOuterHalfFoldsAsThePointerGoesDownTheEdge)
{
    PanelModel &model = sidebarModel();
    count(model);
    PanelHostingView &window = sidebar().window();
    const QRect tab = window.geometry();
    const QPoint outerHalf(tab.right() - 3, tab.center().y());
    ASSERT_TRUE(WaylandTestClient::movePointer(outerHalf));
    ASSERT_TRUE(restUntil([&] { return opens == 1; }));
    // The open sidebar slides from under the resting pointer.
    ASSERT_TRUE(restUntil([&] { return window.width() > 300; }));
    rest(1);

    // Down the display's edge, onto the Wayland window: XWayland still has the pointer beside the sidebar.
    ASSERT_TRUE(moveOff(outerHalf, {outerHalf.x(), tab.bottom() + 200}));
    EXPECT_TRUE(restUntil([&] { return !model.isExpanded() && window.geometry() == tab; }));
    rest(2);
    EXPECT_FALSE(model.isExpanded());
    EXPECT_EQ(window.geometry(), tab);
    EXPECT_EQ(opens, 1);
}

TEST_F(PanelLeavesOnWayland, APointerRestingOnTheTabsOuterHalfOrTheEdgeKeepsTheSidebarOpenTillItMoves)
{
    PanelModel &model = sidebarModel();
    count(model);
    PanelHostingView &window = sidebar().window();
    const QRect tab = window.geometry();
    // Off the point where the suite's other tests leave XWayland's pointer.
    const QPoint outerHalf(tab.right() - 3, tab.center().y() + 20);
    // Where a pointer thrown at the right edge stops.
    const int right = QGuiApplication::primaryScreen()->geometry().right();
    const QPoint edge(right, tab.center().y() - 20);
    for (const QPoint resting : {outerHalf, edge}) {
        SCOPED_TRACE(resting.x());
        opens = folds = 0;
        ASSERT_TRUE(WaylandTestClient::movePointer(resting));
        ASSERT_TRUE(restUntil([&] { return opens == 1; }));
        // The open sidebar slides from under the pointer, which rests on.
        ASSERT_TRUE(restUntil([&] { return window.width() > 300; }));
        rest(3);
        EXPECT_TRUE(model.isExpanded());
        EXPECT_EQ(folds, 0);
        // What took the pointer there: the sidebar's reach over the strip beside it, out to the edge.
        ASSERT_NE(sidebar().reachWindow(), nullptr);
        EXPECT_TRUE(X11Server::viewable(*sidebar().reachWindow()));
        EXPECT_EQ(sidebar().reachWindow()->geometry(),
            QRect(QPoint(window.geometry().right() + 1, tab.top()), QPoint(right, tab.bottom())));

        // Away over the Wayland window.
        ASSERT_TRUE(moveOff(resting, {tab.left() - 500, tab.center().y()}));
        EXPECT_TRUE(restUntil([&] { return !model.isExpanded() && window.geometry() == tab; }));
        rest(2);
        EXPECT_FALSE(model.isExpanded());
        EXPECT_EQ(opens, 1);
    }
}

TEST_F(PanelLeavesOnWayland, TheSidebarOpeningUnderAPointerRestingOnTheTabsInnerHalfStaysOpen)
{
    PanelModel &model = sidebarModel();
    count(model);
    PanelHostingView &window = sidebar().window();
    const QRect tab = window.geometry();
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        opens = folds = 0;
        const QPoint resting(tab.left() + 3 + run, tab.center().y() - 10 - run);
        ASSERT_TRUE(WaylandTestClient::movePointer(resting));
        ASSERT_TRUE(restUntil([&] { return opens == 1; }));
        ASSERT_TRUE(restUntil([&] { return window.width() > 300; }));
        rest(3);
        EXPECT_TRUE(model.isExpanded());
        EXPECT_EQ(folds, 0);
        ASSERT_TRUE(moveOff(resting, {tab.left() - 500, tab.center().y()}));
        ASSERT_TRUE(restUntil([&] { return !model.isExpanded() && window.geometry() == tab; }));
    }
}

TEST_F(PanelLeavesOnWayland, ThePlayerUnfoldedByThePointerFoldsAsThePointerLeavesStraightDown)
{
    PanelModel &model = playerModel();
    count(model);
    PanelHostingView &window = player().window();
    const QRect folded = window.geometry();
    ASSERT_TRUE(WaylandTestClient::movePointer(folded.center()));
    ASSERT_TRUE(restUntil([&] { return opens == 1; }));
    // Unfolded all the way, the pointer resting on it.
    rest(1);
    const QRect open = window.geometry();
    ASSERT_GT(open.height(), folded.height());
    ASSERT_TRUE(WaylandTestClient::movePointer({open.center().x(), open.center().y() + 10}));
    rest(0.5);
    ASSERT_TRUE(model.isExpanded());

    // Straight down off the open player, onto the Wayland window.
    ASSERT_TRUE(
        moveOff({open.center().x(), open.center().y() + 10}, {open.center().x(), open.bottom() + 150}));
    EXPECT_TRUE(restUntil([&] { return !model.isExpanded() && window.geometry() == folded; }));
    rest(2);
    EXPECT_FALSE(model.isExpanded());
    EXPECT_EQ(opens, 1);
}

TEST_F(PanelLeavesOnWayland, APlayerShownWhereXWaylandLastSawThePointerStaysFoldedUntilThePointerComesOnIt)
{
    const QRect folded = player().window().geometry();
    ASSERT_TRUE(WaylandTestClient::movePointer(folded.center()));
    ASSERT_TRUE(restUntil([&] { return playerModel().isExpanded(); }));
    // The app quits with the pointer on the player and starts again; meanwhile the pointer goes
    // down onto the Wayland window, and XWayland still has it on the player.
    stopPanels();
    root.reset();
    ASSERT_TRUE(WaylandTestClient::movePointer({folded.center().x(), folded.bottom() + 300}));
    ASSERT_NO_FATAL_FAILURE(startPanels());
    ASSERT_TRUE(X11Server::settled());
    count(playerModel());
    count(sidebarModel());
    rest(2);
    EXPECT_EQ(opens, 0);

    ASSERT_TRUE(WaylandTestClient::movePointer(folded.center() + QPoint(20, 0)));
    EXPECT_TRUE(restUntil([&] { return playerModel().isExpanded(); }));
    EXPECT_EQ(opens, 1);
}

TEST_F(PanelLeavesOnWayland, APanelOpenedUnderAPointerGlidingOntoItAndRestingStaysOpenTillThePointerMovesAway)
{
    // The app's clock at the pace of its frames, so the compositor gets each step of an opening as it would.
    secondsPerStep = 1.0 / PanelWindow::animationRate;
    realMsPerStep = 16;
    for (const bool onSidebar : {true, false}) {
        SCOPED_TRACE(onSidebar ? "sidebar" : "player");
        PanelModel &model = onSidebar ? sidebarModel() : playerModel();
        PanelWindow &panel = surface(onSidebar ? 1 : 0).panel();
        PanelHostingView &window = (onSidebar ? sidebar() : player()).window();
        opens = folds = 0;
        expanded = false;
        const QMetaObject::Connection counted
            = QObject::connect(&model, &PanelModel::interactionChanged, &model, [this, &model] {
                  if (model.isExpanded() != expanded)
                      ++((expanded = model.isExpanded()) ? opens : folds);
              });
        const QRect folded = window.geometry();
        // 6 px inside the tab's inner edge, which the open sidebar still covers; the player's middle.
        const QPoint resting = onSidebar ? QPoint(folded.left() + 6, folded.center().y()) : folded.center();
        const QPoint from = resting + QPoint(-90, 120);
        ASSERT_TRUE(WaylandTestClient::movePointer(from));
        rest(0.5);
        ASSERT_TRUE(glide(from, resting));
        ASSERT_TRUE(restUntil([&] { return opens == 1; }));
        // Fully open: the frame the app asked for is the window's.
        ASSERT_TRUE(restUntil([&] {
            return !panel.isAnimating() && window.width() == int(panel.frame().width())
                && window.height() == int(panel.frame().height());
        }));
        ASSERT_TRUE(X11Server::settled());
        const QRect open = window.geometry();
        ASSERT_NE(open, folded);
        // Three seconds of the pointer at rest, on the app's clock and on the compositor's.
        QElapsedTimer resting3;
        resting3.start();
        while (resting3.elapsed() < 3000)
            rest(secondsPerStep);
        EXPECT_TRUE(model.isExpanded());
        EXPECT_EQ(folds, 0);
        EXPECT_EQ(window.geometry(), open);

        // Away over the Wayland window.
        const QPoint away = onSidebar ? QPoint(open.left() - 60, resting.y() + 60)
                                      : QPoint(resting.x(), open.bottom() + 60);
        ASSERT_TRUE(moveOff(resting, away));
        EXPECT_TRUE(restUntil([&] { return !model.isExpanded() && window.geometry() == folded; }));
        EXPECT_EQ(folds, 1);
        QObject::disconnect(counted);
    }
}

TEST_F(PanelLeavesOnWayland,
    AnOpenPlayerUnderARestingPointerStaysOpenThroughTheShellsFlashAndFoldsAfterItsOverview)
{
    // GNOME Shell covers the stage for its screenshot flash and its overview, and tells XWayland's windows
    // the pointer left: for a moment under the resting pointer, or while the pointer moves away over the
    // overview. Elsewhere nothing covers, and the player rests open all the same.
    const auto call
        = [&](const char *service, const char *path, const char *method, const QVariantList &with) {
              QDBusMessage message = QDBusMessage::createMethodCall(
                  QLatin1String(service), QLatin1String(path), QLatin1String(service), QLatin1String(method));
              message.setArguments(with);
              QDBusPendingCall pending = shellBus.asyncCall(message, 10000);
              EXPECT_TRUE(restUntil([&] { return pending.isFinished(); }));
              EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
              return pending.reply().arguments().value(1).toString();
          };
    // Runs the shell's script, then waits until `done` holds.
    const auto shell = [&](const char *script, const char *done) {
        return [&, script, done] {
            const auto eval = [&](const char *text) {
                return call("org.gnome.Shell", "/org/gnome/Shell", "Eval",
                    {QStringLiteral("const Main = imports.ui.main; ") + QLatin1String(text)});
            };
            eval(script);
            EXPECT_TRUE(restUntil([&] { return eval(done) == QLatin1String("true"); })) << done;
        };
    };
    // Where the shell's own user may write.
    const QString shot
        = QStringLiteral("/tmp/orvel-test-flash-%1.png").arg(QCoreApplication::applicationPid());
    struct Cover {
        const char *name;
        std::function<void()> show;
        // Gone again once the pointer has moved away over it; none where it goes by itself at once.
        std::function<void()> hide;
    };
    std::vector<Cover> covers{{"nothing", [] {}, {}}};
    if (WaylandTestClient::compositor() == QLatin1String("gnome"))
        covers = {{"the flash",
                      [&] {
                          call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "Screenshot",
                              {false, true, shot});
                      },
                      {}},
            {"the overview",
                shell("Main.overview.show()", "Main.overview.visible && !Main.overview.animationInProgress"),
                shell("Main.overview.hide()", "!Main.overview.visible")}};
    PanelModel &model = playerModel();
    count(model);
    PanelHostingView &window = player().window();
    const QRect folded = window.geometry();
    const QPoint resting = folded.center();
    for (const Cover &cover : covers) {
        SCOPED_TRACE(cover.name);
        opens = folds = 0;
        ASSERT_TRUE(glide(resting + QPoint(-60, 80), resting));
        ASSERT_TRUE(restUntil([&] { return opens == 1; }));
        rest(1.5);
        ASSERT_TRUE(model.isExpanded());
        const QPoint away(resting.x(), window.geometry().bottom() + 200);

        cover.show();
        if (cover.hide) {
            ASSERT_TRUE(glide(resting, away));
            cover.hide();
        } else {
            rest(2);
            EXPECT_TRUE(model.isExpanded());
            ASSERT_TRUE(moveOff(resting, away));
        }
        EXPECT_TRUE(restUntil([&] { return !model.isExpanded() && window.geometry() == folded; }));
        EXPECT_EQ(opens, 1);
    }
    QFile::remove(shot);
}

TEST_F(PanelLeavesOnWayland, OneOfTheAppsMenusEndingOnThePlayerKeepsItOpenAndOffItFoldsIt)
{
    PanelModel &model = playerModel();
    count(model);
    PanelHostingView &window = player().window();
    const QRect folded = window.geometry();
    const QPoint resting = folded.center();
    ASSERT_TRUE(glide(resting + QPoint(-60, 80), resting));
    ASSERT_TRUE(restUntil([&] { return opens == 1; }));
    rest(1.5);
    const QRect open = window.geometry();
    // The menu holds the pointer: the player is told neither its moves nor its crossings until it ends.
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "off the player" : "on the player");
        QMenu menu;
        menu.addAction(QStringLiteral("Open Spotify"));
        menu.addAction(QStringLiteral("Preferences"));
        menu.popup(resting);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        rest(1);
        // Across the player, away from the menu; then off it onto the Wayland window, or back onto it.
        const QPoint edge(open.left() + 4, resting.y());
        ASSERT_TRUE(glide(resting, edge));
        ASSERT_TRUE(glide(edge, off ? QPoint(edge.x() - 20, open.bottom() + 200) : resting + QPoint(0, 30)));
        rest(1);
        ASSERT_TRUE(menu.isVisible());
        QTest::keyClick(&menu, Qt::Key_Escape);
        if (off) {
            EXPECT_TRUE(restUntil([&] { return !model.isExpanded(); }));
        } else {
            rest(2);
            EXPECT_TRUE(model.isExpanded());
            ASSERT_TRUE(glide(resting + QPoint(0, 30), resting));
        }
        EXPECT_EQ(folds, off ? 1 : 0);
    }
    EXPECT_EQ(opens, 1);
}

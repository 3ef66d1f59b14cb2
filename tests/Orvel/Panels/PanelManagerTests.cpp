/*
 * Tests PanelManager against a PanelWorld of fake screens, a manual clock and preferences. Each
 * test may alter the world, builds the catalog and manager with make(), starts the manager, and
 * then checks the surfaces map. That map is keyed by screen number, with index 0 holding the
 * player (notch kind) and index 1 the sidebar. Panels report open or closed into the reports map
 * by id. Changes to screens or preferences take effect only when the clock runs, so tests call
 * runUntilIdle before checking a rebuild.
 */
#include "DisplayCatalog.h"
#include "PanelManager.h"
#include "PanelTestSupport.h"
#include "QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
class PanelManagerTest : public ::testing::Test {
protected:
    // Every test starts with two screens, the laptop and the monitor, and setup completed, so
    // panels show unless a test changes this before make().
    PanelManagerTest()
    {
        world.screens.list = {laptop(), monitor()};
        world.preferences.completeSetup();
    }

    // Reads world.screens.list and the preferences as they stand when it is called. It assigns
    // catalog before manager, so calling it again while a manager lives would destroy the catalog
    // the old manager points to.
    void make()
    {
        catalog = std::make_unique<DisplayCatalog>(DisplayCatalog::Services{&world.screens, &world.clock,
            [this](const DisplayCatalog::Display &) { return world.makeWindow(); }, &world.preferences});
        SurfaceWindow::Services windows;
        windows.preferences = &world.preferences;
        windows.scheduler = &world.clock;
        windows.screens = &world.screens;
        // Keeps only the last state per panel id. std::map::operator[] yields false for an id
        // never reported, so a check that reports[id] is false also passes for a panel that never
        // reported.
        windows.reportPanel = [this](const QUuid &id, bool active) { reports[id] = active; };
        windows.chrome = [](bool) { return SkillChrome::none; };
        windows.makeWindow = [this](PanelModel &) { return world.makeWindow(); };
        manager = std::make_unique<PanelManager>(
            PanelManager::Services{&world.preferences, catalog.get(), std::move(windows)});
    }
    // The screen argument is a map key, not a position: with the laptop numbered 3, its player is
    // window(3, 0). at() throws on an unknown screen or index, which fails the test.
    SurfaceWindow &window(std::uint32_t screen, int index) const
    {
        return *manager->surfaces().at(screen).at(index);
    }
    // Sums isVisible over both panels of every screen; two screens with both panels shown give 4.
    int shown() const
    {
        int count = 0;
        for (const auto &[number, windows] : manager->surfaces())
            for (const auto &window : windows)
                count += window->panel().isVisible();
        return count;
    }

    // Declared first so it is destroyed last, after the catalog and manager that hold pointers
    // into it.
    PanelWorld world;
    // Before the manager: closing its windows on the way out still reports.
    std::map<QUuid, bool> reports;
    // Declared before manager, so the manager, which holds catalog.get(), is destroyed first.
    std::unique_ptr<DisplayCatalog> catalog;
    std::unique_ptr<PanelManager> manager;
};
} // namespace

TEST_F(PanelManagerTest, EveryScreenGetsAPlayerAndASidebarShownWhenEnabled)
{
    make();
    manager->start();
    // Screens 1 and 2 each get a notch player and a sidebar: 2 screens × 2 panels = 4 shown.
    ASSERT_EQ(manager->surfaces().size(), 2u);
    EXPECT_EQ(window(1, 0).model().kind(), SurfaceKind::notch);
    EXPECT_EQ(window(1, 1).model().kind(), SurfaceKind::sidebar);
    EXPECT_EQ(window(2, 0).displayID(), "HDMI-1");
    EXPECT_EQ(shown(), 4);
}

TEST_F(PanelManagerTest, WhileSetupIsPendingNothingShowsAndShowPlayerAsksForTheDashboard)
{
    // Pending setup still builds both screens' surfaces but keeps them hidden.
    world.preferences.restartSetup();
    world.preferences.setNotchEnabled(false);
    make();
    manager->start();
    EXPECT_EQ(manager->surfaces().size(), 2u);
    EXPECT_EQ(shown(), 0);

    QSignalSpy dashboard(manager.get(), &PanelManager::dashboardRequested);
    manager->showPlayer();
    ASSERT_EQ(dashboard.count(), 1);
    // first() is the first emission's argument list; its first element is the requested
    // DashboardSection.
    EXPECT_EQ(dashboard.first().first().value<DashboardSection>(), DashboardSection::overview);
    EXPECT_FALSE(world.preferences.notchEnabled());
}

TEST_F(PanelManagerTest, ShowPlayerTurnsThePlayerOnAndOpensItOnEveryDisplay)
{
    world.preferences.setNotchEnabled(false);
    make();
    manager->start();
    EXPECT_FALSE(window(1, 0).panel().isVisible());
    manager->showPlayer();
    EXPECT_TRUE(world.preferences.notchEnabled());
    for (const std::uint32_t screen : {1u, 2u}) {
        EXPECT_TRUE(window(screen, 0).panel().isVisible());
        EXPECT_TRUE(window(screen, 0).model().isExpanded());
        // Only the player, index 0, expands; the sidebar at index 1 stays folded.
        EXPECT_FALSE(window(screen, 1).model().isExpanded());
    }
}

TEST_F(PanelManagerTest, ShowPlayerGivesTheKeyboardToThePlayerOnThePrimaryDisplayOnly)
{
    for (const bool laptopFirst : {true, false}) {
        SCOPED_TRACE(laptopFirst);
        // The primary display (the laptop) is the second one the manager knows of.
        ScreenInfo primary = laptop();
        // Numbering the laptop 1 or 3 puts it below or above the monitor's number 2, so the key
        // goes to the primary whatever its place among the screens.
        primary.number = laptopFirst ? 1 : 3;
        world.screens.list = {primary, monitor()};
        make();
        manager->start();
        manager->showPlayer();
        const auto keyed = [this](std::uint32_t screen) {
            // The recording panel logs ordering requests; "key" in that log means it was made the
            // key window.
            return dynamic_cast<RecordingPanelWindow &>(window(screen, 0).panel()).ordering.contains("key");
        };
        EXPECT_TRUE(keyed(primary.number));
        EXPECT_TRUE(window(primary.number, 0).model().heldByKeyboard());
        EXPECT_FALSE(keyed(2));
        EXPECT_TRUE(window(2, 0).model().isExpanded());
        EXPECT_FALSE(window(2, 0).model().heldByKeyboard());
        // Dropped before the next pass's make() replaces the catalog this manager points to.
        manager.reset();
    }
}

TEST_F(PanelManagerTest, ShowPlayerHoldsAPlayerThePointerOpenedAndLeftOpenForTheKeyboard)
{
    world.screens.list = {laptop()};
    make();
    manager->start();
    PanelModel &model = window(1, 0).model();
    // The pointer opened it and went on to the tray: its leave delay runs.
    model.hover(true);
    // 0.3 s passes the 0.2 s hover delay; leaving then starts the 0.6 s fold, and showPlayer comes
    // 0.3 s into it.
    world.clock.advance(0.3);
    ASSERT_TRUE(model.isExpanded());
    model.hover(false);
    world.clock.advance(0.3);
    manager->showPlayer();
    world.clock.advance(2);
    EXPECT_TRUE(model.isExpanded());
    EXPECT_TRUE(model.heldByKeyboard());
}

TEST_F(PanelManagerTest, ShowPlayerGivesNoKeyboardToAPlayerAFullScreenWindowKeepsAway)
{
    // Which displays a full-screen window takes: the keyboard goes to a player one can see, or to none.
    for (const bool monitorAway : {false, true}) {
        SCOPED_TRACE(monitorAway);
        make();
        manager->start();
        auto &laptopPanel = dynamic_cast<RecordingPanelWindow &>(window(1, 0).panel());
        auto &monitorPanel = dynamic_cast<RecordingPanelWindow &>(window(2, 0).panel());
        // The laptop is always kept away; the monitor only on the second pass, when no player gets
        // the keyboard, yet both still expand.
        laptopPanel.keepAway(true);
        monitorPanel.keepAway(monitorAway);
        manager->showPlayer();
        EXPECT_FALSE(laptopPanel.ordering.contains("key"));
        EXPECT_FALSE(window(1, 0).model().heldByKeyboard());
        EXPECT_TRUE(window(1, 0).model().isExpanded());
        EXPECT_EQ(monitorPanel.ordering.contains("key"), !monitorAway);
        EXPECT_EQ(window(2, 0).model().heldByKeyboard(), !monitorAway);
        EXPECT_TRUE(window(2, 0).model().isExpanded());
        manager.reset();
    }
}

TEST_F(PanelManagerTest, ScopePrimaryOrdersTheSecondScreenOutAndReportsItClosed)
{
    make();
    manager->start();
    window(2, 0).model().open();
    // Opening the monitor's player reports its id as active.
    EXPECT_TRUE(reports[window(2, 0).model().id()]);

    world.preferences.setDisplayScope(DisplayScope::primary);
    // Rebuilt on a later turn, not inside the change.
    EXPECT_TRUE(window(2, 0).panel().isVisible());
    world.clock.runUntilIdle();
    EXPECT_FALSE(window(2, 0).panel().isVisible());
    EXPECT_FALSE(window(2, 1).panel().isVisible());
    EXPECT_FALSE(reports[window(2, 0).model().id()]);
    EXPECT_TRUE(window(1, 0).panel().isVisible());
    // Kept, so switching back keeps their state.
    EXPECT_EQ(manager->surfaces().size(), 2u);
}

TEST_F(PanelManagerTest, ADisplayWithASmallVisibleFrameGetsNoPanels)
{
    // A 115-high frame leaves a visible frame of 90, too small for panels, so screen 3 gets no
    // entry.
    ScreenInfo strip = FakeScreens::display("DP-3", 3, Rect(-800, 0, 800, 115), false);
    ASSERT_EQ(strip.visibleFrame.height(), 90);
    world.screens.list = {laptop(), strip};
    make();
    manager->start();
    EXPECT_EQ(manager->surfaces().size(), 1u);
    EXPECT_FALSE(manager->surfaces().contains(3));
}

TEST_F(PanelManagerTest, UnpluggingClosesBothWindowsAndReportsThemClosed)
{
    make();
    manager->start();
    window(2, 1).model().open();
    const QUuid sidebar = window(2, 1).model().id();
    // Removing the monitor closes its open sidebar and reports it closed; plugging it back builds
    // new windows, whose sidebar starts folded.
    world.screens.set({laptop()});
    world.clock.runUntilIdle();
    EXPECT_FALSE(manager->surfaces().contains(2));
    EXPECT_FALSE(reports[sidebar]);

    world.screens.set({laptop(), monitor()});
    world.clock.runUntilIdle();
    ASSERT_TRUE(manager->surfaces().contains(2));
    EXPECT_FALSE(window(2, 1).model().isExpanded());
}

TEST_F(PanelManagerTest, AStoredPlaceInTheHomeZoneIsKeptThroughRebuildsAsANudgeLeftIt)
{
    // Positions are stored per display id: the laptop's is eDP-1 and the monitor's HDMI-1.
    world.preferences.setPlayerPosition(PlayerPosition(0.5, 0.01), "eDP-1");
    world.preferences.setPlayerPosition(PlayerPosition(0.2, 0.4), "HDMI-1");
    make();
    manager->start();
    world.clock.runUntilIdle();
    PanelModel &model = window(1, 0).model();
    EXPECT_EQ(model.position(), PlayerPosition(0.5, 0.01));
    ASSERT_TRUE(window(2, 0).model().position());
    EXPECT_EQ(window(2, 0).model().position()->centerX, 0.2);

    // Home, then nudged off it: the rebuild its store brings keeps it there.
    model.resetPosition();
    // A nudge of 12 moves centerX right of home at 0.5. Storing it brings a rebuild on the clock,
    // after which the model keeps the same position, stored under eDP-1.
    ASSERT_TRUE(model.nudge(12, 0));
    const std::optional<PlayerPosition> nudged = model.position();
    ASSERT_TRUE(nudged);
    EXPECT_GT(nudged->centerX, 0.5);
    world.clock.runUntilIdle();
    EXPECT_EQ(model.position(), nudged);
    EXPECT_EQ(SurfaceWindow::storedPosition(world.preferences, "eDP-1"), nudged);
}

TEST_F(PanelManagerTest, WhenATwinArrivesTheFirstMonitorsWindowsStoreUnderItsNewId)
{
    // An empty serial makes the monitor's id its maker and model only. Once an identical monitor
    // joins, each id gains an "@" plus its connector, and screen 2's windows follow the new id.
    const ScreenInfo left = FakeScreens::withMonitor(monitor(), "Dell Inc.", "U2720Q", "");
    world.screens.list = {laptop(), left};
    make();
    manager->start();
    EXPECT_EQ(window(2, 0).displayID(), "edid:Dell Inc./U2720Q/");

    const ScreenInfo right = FakeScreens::withMonitor(
        FakeScreens::display("DP-1", 3, Rect(3432, 0, 1920, 1080), false), "Dell Inc.", "U2720Q", "");
    world.screens.set({laptop(), left, right});
    world.clock.runUntilIdle();
    EXPECT_EQ(window(2, 1).displayID(), "edid:Dell Inc./U2720Q/@HDMI-1");
    EXPECT_EQ(window(3, 0).displayID(), "edid:Dell Inc./U2720Q/@DP-1");
}

TEST_F(PanelManagerTest, ADraggedPlayerKeepsItsOwnPlaceThroughARebuild)
{
    make();
    manager->start();
    PanelModel &model = window(1, 0).model();
    // Mid-drag, the model's own position (0.7) wins over a stored one (0.1) that arrives with the
    // rebuild.
    model.beginDrag();
    model.setPosition(PlayerPosition(0.7, 0.5));
    world.preferences.setPlayerPosition(PlayerPosition(0.1, 0.1), "eDP-1");
    world.clock.runUntilIdle();
    ASSERT_TRUE(model.position());
    EXPECT_EQ(model.position()->centerX, 0.7);
}

TEST_F(PanelManagerTest, StopClosesEverything)
{
    make();
    manager->start();
    window(1, 0).model().open();
    const QUuid player = window(1, 0).model().id();
    // stop() empties surfaces and reports the open player closed; a later preference change and
    // clock run build nothing.
    manager->stop();
    EXPECT_TRUE(manager->surfaces().empty());
    EXPECT_FALSE(reports[player]);
    EXPECT_FALSE(manager->isStarted());
    world.preferences.setSidebarEnabled(false);
    world.clock.runUntilIdle();
    EXPECT_TRUE(manager->surfaces().empty());
}

TEST_F(PanelManagerTest, MirroredDisplaysShowOnePlayerAndOneSidebarAtTheFirstDisplaysPlace)
{
    // xrandr --output DP-2 --same-as HDMI-1: two screens of one frame.
    const ScreenInfo mirror = FakeScreens::display("DP-2", 3, monitor().frame, false);
    world.screens.list = {laptop(), monitor(), mirror};
    world.preferences.setPlayerPosition(PlayerPosition(0.2, 0.4), "HDMI-1");
    world.preferences.setPlayerPosition(PlayerPosition(0.8, 0.6), "DP-2");
    make();
    manager->start();
    EXPECT_EQ(manager->surfaces().size(), 2u);
    EXPECT_FALSE(manager->surfaces().contains(3));
    EXPECT_EQ(shown(), 4);
    ASSERT_TRUE(window(2, 0).model().position());
    EXPECT_EQ(window(2, 0).model().position()->centerX, 0.2);

    // Mirroring undone: the second display gets its own panels at its own place …
    ScreenInfo beside = mirror;
    // A frame of its own makes it a separate display: 3 screens × 2 = 6 shown, with DP-2's stored
    // 0.8.
    beside.frame = beside.visibleFrame = Rect(3432, 0, 1920, 1080);
    world.screens.set({laptop(), monitor(), beside});
    world.clock.runUntilIdle();
    ASSERT_TRUE(manager->surfaces().contains(3));
    EXPECT_EQ(shown(), 6);
    ASSERT_TRUE(window(3, 0).model().position());
    EXPECT_EQ(window(3, 0).model().position()->centerX, 0.8);
    // … and loses them, reported closed, when it mirrors again; its place stays stored.
    window(3, 0).model().open();
    const QUuid player = window(3, 0).model().id();
    world.screens.set({laptop(), monitor(), mirror});
    world.clock.runUntilIdle();
    EXPECT_FALSE(manager->surfaces().contains(3));
    EXPECT_FALSE(reports[player]);
    EXPECT_TRUE(world.preferences.playerPositions().contains("DP-2"));
}

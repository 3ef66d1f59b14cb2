/*
 * Tests SurfaceWindow against a fake world of preferences, clock and screens, plus a recording
 * panel window that stands in for the real one. The fixture wires the window's Services to those
 * fakes, keeps the newest recorded panel, and can hook the model's interactionChanged signal to
 * count each open and fold. Each test then acts through the model, the recording panel (pointer
 * moves, entries, Escape, keep-away, cover) or the menu tracker, and advances the fake clock so
 * timed delays fire. The checks read frames, levels, reported open state, the panel's keyboard
 * ordering log and the window's pointer-crossing state. Hooks must be installed before show() so
 * the first crossings are counted.
 */
#include "DisplayCatalog.h"
#include "MenuTracker.h"
#include "PanelTestSupport.h"
#include "QtPrinters.h"
#include "ScriptedShellCover.h"
#include "SurfaceWindow.h"

#include <gtest/gtest.h>

namespace {
// Shared fixture. It persists across the rows of a table-driven loop, so counters and the pointer
// are reset per row by shownFollowing.
class SurfaceWindowTest : public ::testing::Test {
protected:
    // Builds a window whose services all point at fixture fakes. Each call repoints `panel` to the
    // most recently made recording window, so after a second make the earlier window's panel is no
    // longer reachable through it.
    std::unique_ptr<SurfaceWindow> make(SurfaceKind kind, const ScreenInfo &screen = laptop(true))
    {
        SurfaceWindow::Services services;
        services.preferences = &world.preferences;
        services.scheduler = &world.clock;
        services.screens = &world.screens;
        services.menus = &menus;
        services.cover = &shellCover;
        // Appends every reported state, so tests read only the latest with reports.back().
        services.reportPanel = [this](const QUuid &, bool active) { reports.push_back(active); };
        // The chrome always carries the fixture's current placement, and passes the peeking flag
        // through unchanged.
        services.chrome = [this](bool peeking) { return SkillChrome{placement, peeking}; };
        services.makeWindow = [this](PanelModel &) { return world.makeWindow(); };
        // Set before construction so that the given screen is the only one the new window can
        // find.
        world.screens.list = {screen};
        auto window = std::make_unique<SurfaceWindow>(
            kind, screen.geometry(), DisplayCatalog::identifier(screen), services);
        // Relies on the constructor having gone through makeWindow, which records the panel in
        // world.made.
        panel = world.made.back();
        return window;
    }
    // Shows the window and lets every frame settle.
    void settle() { world.clock.advance(1); }
    // The window sees the fake pointer as an X server would, and its model's opening and folding are counted.
    // Under XWayland the screens know the pointer only where it was last over the window.
    void followPointer(SurfaceWindow &window, bool xwayland = false)
    {
        // Under XWayland the screens cannot report the pointer everywhere, only where it was last
        // over the window.
        world.screens.pointerSeenEverywhere = !xwayland;
        // Under X11 the panel and the screens share one location. Under XWayland the panel moves
        // its own realPointer and is handed the screens' location as `seen`.
        panel->pointer = xwayland ? &realPointer : &world.screens.pointerLocation;
        panel->seen = xwayland ? &world.screens.pointerLocation : nullptr;
        PanelModel &model = window.model();
        // Counts transitions only: a signal that leaves isExpanded() unchanged counts nothing. For
        // example, signals with expanded true, true, false give opens 1 and folds 1. The model is
        // the connection's context, so the slot goes away with the model.
        QObject::connect(&model, &PanelModel::interactionChanged, &model, [this, &model] {
            if (model.isExpanded() != wasExpanded)
                ++((wasExpanded = model.isExpanded()) ? opens : folds);
        });
    }
    // A window of its own for one row of a table: shown, following the pointer, nothing counted yet.
    std::unique_ptr<SurfaceWindow> shownFollowing(SurfaceKind kind, const ScreenInfo &screen, bool xwayland)
    {
        // Counters and the remembered state carry over from the previous row unless cleared here.
        opens = folds = 0;
        wasExpanded = false;
        // Both pointers start far off every screen, so showing the window creates no entry.
        world.screens.pointerLocation = realPointer = {-10000, -10000};
        auto window = make(kind, screen);
        // Hooked before show() so the first crossings after showing are counted.
        followPointer(*window, xwayland);
        window->show();
        return window;
    }
    // Where the header's top edge sits. In an upward-opening layout the header lies at the frame's
    // bottom, so its top is 38 above minY. Otherwise the header is at the frame's top and its top
    // is maxY.
    double headerTop(const SurfaceWindow &window) const
    {
        const Rect frame = window.panel().frame();
        return window.model().opensUpward() ? frame.minY() + 38 : frame.maxY();
    }

    // Owns the fake preferences, clock and screens, and the list of recorded panel windows.
    PanelWorld world;
    // The panel's own pointer under XWayland, kept apart from what the screens report.
    Point realPointer{-10000, -10000};
    MenuTracker menus;
    ScriptedShellCover shellCover;
    // Read on every chrome request; changing it affects only later requests.
    SkillPlacement placement = SkillPlacement::hidden;
    std::vector<bool> reports;
    // Non-owning; the recording window belongs to the world.
    RecordingPanelWindow *panel = nullptr;
    // The last expansion state seen by the counting slot.
    bool wasExpanded = false;
    int opens = 0;
    int folds = 0;
};

// 1920 wide: the folded sidebar's tab spans x 1898–1918, the open sidebar 1564–1908.
ScreenInfo wide()
{
    // The display behind the coordinates noted above; the sidebar tests use its right edge.
    return FakeScreens::display("DP-1", 3, Rect(0, 0, 1920, 1080), true);
}
} // namespace

TEST_F(SurfaceWindowTest, TitlesShadowsAndTheFloatingLevelByKind)
{
    // laptop() without its argument, unlike make's default laptop(true), which the next tests use
    // for the raised notch level.
    const auto player = make(SurfaceKind::notch, laptop());
    EXPECT_EQ(player->panel().title(), QString::fromUtf8("Orvel \u2014 Notch"));
    EXPECT_FALSE(player->panel().hasShadow());
    EXPECT_EQ(player->panel().level(), 3);
    const auto sidebar = make(SurfaceKind::sidebar, laptop());
    EXPECT_EQ(sidebar->panel().title(), QString::fromUtf8("Orvel \u2014 Sidebar"));
    EXPECT_TRUE(sidebar->panel().hasShadow());
    // Nothing is visible before show().
    EXPECT_FALSE(sidebar->panel().isVisible());
}

TEST_F(SurfaceWindowTest, FullScreenSpacesOnlyWhenTheUserAsks)
{
    const auto window = make(SurfaceKind::sidebar);
    // The preference only takes effect on the next update(false); the check reads the raw behavior
    // value before and after.
    EXPECT_EQ(window->panel().collectionBehavior(), 593u);
    world.preferences.setShowInFullScreen(true);
    window->update(false);
    EXPECT_EQ(window->panel().collectionBehavior(), 337u);
}

// Levels are read after show(), which applies notchLevel on the default screen.
TEST_F(SurfaceWindowTest, TheTopPlayerIsAboveTheBarOnlyAtHomeUnderANotchAndDragsWriteTheLevelOnce)
{
    const auto window = make(SurfaceKind::notch);
    window->show();
    EXPECT_EQ(window->panel().level(), SurfaceWindow::notchLevel);
    // Captured after show(), so only writes caused by the drag are compared.
    const int writes = panel->levelWrites;

    PanelModel &model = window->model();
    model.beginDrag();
    const Rect frame = window->panel().frame();
    // The grab starts 5 below the header's top edge. Five moves of (+40, −60) then carry it 200
    // right and 300 down in total, away from home.
    model.onDragStart(Point{frame.midX(), frame.maxY() - 5});
    for (int step = 1; step <= 5; ++step)
        model.onDragMove(Point{frame.midX() + 40 * step, frame.maxY() - 5 - 60 * step});
    EXPECT_EQ(window->panel().level(), 3);
    // Five drag moves yield exactly one level write.
    EXPECT_EQ(panel->levelWrites, writes + 1);

    const auto plain = make(SurfaceKind::notch, laptop());
    EXPECT_EQ(plain->panel().level(), 3);
}

TEST_F(SurfaceWindowTest, ANotchedCollapseKeepsItsFrameForThreeTenthsOfASecond)
{
    const auto window = make(SurfaceKind::notch);
    window->show();
    const double folded = window->panel().frame().height();
    window->model().open();
    const double open = window->panel().frame().height();
    ASSERT_GT(open, folded);

    // The dismiss starts a 0.3 s hold: at 0.29 s the open height remains, and at 0.30 s it drops
    // to folded.
    window->model().dismiss();
    EXPECT_TRUE(window->shrinkPending());
    world.clock.advance(0.29);
    EXPECT_EQ(window->panel().frame().height(), open);
    world.clock.advance(0.01);
    EXPECT_EQ(window->panel().frame().height(), folded);
    EXPECT_FALSE(window->shrinkPending());
}

TEST_F(SurfaceWindowTest, ReExpandingCancelsThePendingShrink)
{
    const auto window = make(SurfaceKind::notch);
    window->show();
    window->model().open();
    const double open = window->panel().frame().height();
    window->model().dismiss();
    // Reopening 0.1 s into the hold must stop the pending shrink; one second later, well past 0.3
    // s, the height is still the open one.
    world.clock.advance(0.1);
    window->model().open();
    world.clock.advance(1);
    EXPECT_EQ(window->panel().frame().height(), open);
}

TEST_F(SurfaceWindowTest, WithoutPanelMotionTheNotchedPlayerShrinksAtOnce)
{
    // Set before make so that the window reads it when it is created.
    world.reduceMotion = true;
    const auto window = make(SurfaceKind::notch);
    window->show();
    const double folded = window->panel().frame().height();
    window->model().open();
    window->model().dismiss();
    EXPECT_EQ(window->panel().frame().height(), folded);
    EXPECT_FALSE(window->shrinkPending());
}

TEST_F(SurfaceWindowTest, AnAnnouncementGrowsAndShrinksTheNotchedPlayerAtOnce)
{
    const auto window = make(SurfaceKind::notch);
    window->show();
    const double folded = window->panel().frame().height();
    // An announcement changes the height at once, in both directions, with no hold.
    window->model().announce(4);
    EXPECT_GT(window->panel().frame().height(), folded);
    world.clock.advance(4.39);
    // By 4.39 s after the announcement, the height is folded and nothing is pending.
    EXPECT_EQ(window->panel().frame().height(), folded);
    EXPECT_FALSE(window->shrinkPending());
}

TEST_F(SurfaceWindowTest, TheSidebarAnimatesOnlyWhenItsExpansionChanges)
{
    const auto window = make(SurfaceKind::sidebar, laptop());
    window->show();
    window->model().open();
    // About halfway through the sidebar's width animation; 0.22 s in total ends it.
    world.clock.advance(0.11);
    // Folded 20 wide, open 344: halfway in time is halfway in width.
    EXPECT_NEAR(window->panel().frame().width(), 182, 20);
    world.clock.advance(0.11);
    EXPECT_EQ(window->panel().frame().width(), 344);

    // A new skill placement with unchanged expansion must re-lay the frame without starting an
    // animation.
    window->model().applySkills(SkillPlacement::row);
    window->update(true);
    EXPECT_FALSE(window->panel().isAnimating());

    // With motion reduced, folding snaps straight to the 20-wide tab.
    world.reduceMotion = true;
    window->model().dismiss();
    EXPECT_EQ(window->panel().frame().width(), 20);
}

TEST_F(SurfaceWindowTest, ReportsItsPanelOpenOnlyWhileExpandedAndVisible)
{
    const auto window = make(SurfaceKind::sidebar, laptop());
    // Opened while hidden: expanded alone does not make the panel report as open.
    window->model().open();
    EXPECT_FALSE(reports.back());
    window->show();
    EXPECT_TRUE(reports.back());
    // Hiding reports closed even though the model stays expanded.
    window->hide();
    EXPECT_FALSE(reports.back());
    window->show();
    window->model().dismiss();
    EXPECT_FALSE(reports.back());
}

TEST_F(SurfaceWindowTest, APinnedPanelUnderAFullScreenWindowReportsClosedUntilItShowsAgain)
{
    const auto window = make(SurfaceKind::sidebar, laptop());
    window->show();
    window->model().open();
    // Pinned so that nothing else folds it during the test.
    window->model().togglePin();
    ASSERT_TRUE(reports.back());
    // The full-screen keep-away alone flips the report, with no change to the model.
    panel->keepAway(true);
    EXPECT_FALSE(reports.back());
    // A re-lay while covered does not count it open either.
    window->update(false);
    EXPECT_FALSE(reports.back());
    panel->keepAway(false);
    EXPECT_TRUE(reports.back());
}

TEST_F(SurfaceWindowTest, FoldingGivesTheKeyboardBackButADragFoldsWithoutIt)
{
    const auto window = make(SurfaceKind::notch, laptop());
    window->show();
    window->model().open();
    // ordering logs the panel's keyboard steps; "resign" marks giving the keyboard back.
    EXPECT_FALSE(panel->ordering.contains("resign")) << "opening keeps it";
    window->model().dismiss();
    EXPECT_EQ(panel->ordering.count("resign"), 1);

    window->model().open();
    // A fold by drag must not add a second "resign": the count stays at the one from the dismiss.
    window->model().beginDrag();
    const Rect frame = window->panel().frame();
    window->model().onDragStart(Point{frame.midX(), frame.maxY() - 5});
    window->model().onDragMove(Point{frame.midX() + 200, frame.maxY() - 300});
    EXPECT_EQ(panel->ordering.count("resign"), 1) << "the header being dragged keeps its keys";
}

TEST_F(
    SurfaceWindowTest, APlayerGivenTheKeyboardStaysOpenThroughNudgesUntilTheKeyboardOrAPointerThatMovedLeaves)
{
    enum class Then { keyboardLeaves, pointerMovesOverAndLeaves };
    // Each row uses its own window, a different way for the last holder to go.
    for (const Then then : {Then::keyboardLeaves, Then::pointerMovesOverAndLeaves}) {
        SCOPED_TRACE(int(then));
        // Away from home, where a nudge is not undone by the home zone.
        world.preferences.setPlayerPosition(PlayerPosition(0.5, 50.0 / 957), "eDP-1");
        const auto window = shownFollowing(SurfaceKind::notch, laptop(), false);
        // Taking the keyboard opens the player, and the last ordering step is "key".
        window->takeKeyboard();
        EXPECT_TRUE(window->model().isExpanded());
        EXPECT_EQ(panel->ordering.last(), "key");
        settle();
        // Nudged under the resting pointer and off it: X tells both crossings, and no move.
        const Rect open = window->panel().frame();
        // The pointer rests 6 to the right of the open frame. A 12 nudge right brings the frame
        // under it, and a 12 nudge back takes it off again, with no pointer move in between.
        world.screens.pointerLocation = {open.maxX() + 6, open.midY()};
        window->model().nudge(12, 0);
        world.clock.advance(1);
        ASSERT_TRUE(window->model().hovered());
        window->model().nudge(-12, 0);
        world.clock.advance(2);
        ASSERT_FALSE(window->model().hovered());
        // Losing the hover alone does not fold a player that holds the keyboard.
        EXPECT_TRUE(window->model().isExpanded());

        if (then == Then::keyboardLeaves) {
            panel->loseKeyboard();
        } else {
            // A real move onto the frame and back off; only a leave by a pointer that moved
            // counts.
            panel->movePointer({open.maxX() - 6, open.midY()});
            world.clock.advance(1);
            panel->movePointer({open.maxX() + 6, open.midY()});
        }
        // The 0.6 s leave delay, checked on both sides of its end.
        world.clock.advance(0.59);
        EXPECT_TRUE(window->model().isExpanded());
        world.clock.advance(0.01);
        EXPECT_FALSE(window->model().isExpanded());
        EXPECT_EQ(panel->ordering.last(), "resign");
    }
}

TEST_F(SurfaceWindowTest, TheGrabIsKeptWithinTheCompactPlayerAndBelowTheHeaderTop)
{
    const auto window = make(SurfaceKind::notch, laptop());
    window->show();
    const Rect frame = window->panel().frame();
    // The grab offset is x from the frame's midX and y down from its maxY.
    window->model().beginDrag();
    // Grabbed 200 right and 20 above the frame: x is held to 142 and y to 0, the header's top.
    window->model().onDragStart(Point{frame.midX() + 200, frame.maxY() + 20});
    EXPECT_EQ(window->dragOffset().x, 142);
    EXPECT_EQ(window->dragOffset().y, 0);
    // Inside those bounds the offset is kept as given: (−10, 12).
    window->model().onDragStart(Point{frame.midX() - 10, frame.maxY() - 12});
    EXPECT_EQ(window->dragOffset().x, -10);
    EXPECT_EQ(window->dragOffset().y, 12);
}

TEST_F(SurfaceWindowTest, EveryNudgeMovesThePlayerByItsStepAndOnlyOneBackIntoTheHomeZoneSendsItHome)
{
    // The header's place from home's (x 756, y 951), x right and y down; nothing is home. Keys step 12 or 40,
    // the reader's moves 20 and hear whether it moved. The zone: 100 aside, 24 below home.
    using Place = std::optional<Point>;
    // `moved` is what nudge() must return. A Place of nullopt means home.
    struct Row {
        const char *name;
        Place start;
        Point nudge;
        Place end;
        bool moved = true, drag = true;
    };
    // The zone rows trace as follows. Start (0, 44) plus an upward 40 gives (0, 4), inside 24
    // below home, so home. Start (−110, 0) plus 40 gives (−70, 0), inside 100 aside, so home.
    // Start (−20, 0) plus 40 gives (20, 0), no nearer, so kept. Start (12, 0) plus 20 moves away
    // from home and is kept.
    const Row rows[] = {
        {"Right from home", {}, {12, 0}, Point{12, 0}},
        {"Shift+Left from home", {}, {-40, 0}, Point{-40, 0}},
        {"Down from home", {}, {0, -12}, Point{0, 12}},
        {"the reader's Move right from home", {}, {20, 0}, Point{20, 0}},
        {"the reader's Move up at home", {}, {0, 20}, {}, false},
        {"the reader's Move right with dragging off", {}, {20, 0}, {}, false, false},
        {"Left back into the zone", Point{12, 0}, {-12, 0}, {}},
        {"Shift+Up into the zone", Point{0, 44}, {0, 40}, {}},
        {"Shift+Right across the zone's edge", Point{-110, 0}, {40, 0}, {}},
        {"the reader's Move right away from home in the zone", Point{12, 0}, {20, 0}, Point{32, 0}},
        {"Shift+Right over home, no nearer", Point{-20, 0}, {40, 0}, Point{20, 0}},
        {"the reader's Move left at the display's edge", Point{-602, 0}, {-20, 0}, Point{-602, 0}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Dragging off must make the reader's move report false and leave the player home.
        world.preferences.setDragEnabled(row.drag);
        // The stored fractions are (756 + x) / 1512 and (6 + y) / 957. For example, start (12, 0)
        // is stored as (768 / 1512, 6 / 957). Home stores nothing at all.
        world.preferences.setPlayerPosition(row.start
                ? std::optional(PlayerPosition((756 + row.start->x) / 1512, (6 + row.start->y) / 957))
                : std::nullopt,
            "eDP-1");
        const auto window = make(SurfaceKind::notch, laptop());
        window->show();
        // Nudge y counts upward, while the table's places count downward. So "Down" is −12 and
        // ends at y 12.
        EXPECT_EQ(window->model().nudge(row.nudge.x, row.nudge.y), row.moved);
        EXPECT_EQ(window->model().position().has_value(), row.end.has_value());
        // Whatever the model holds must equal what the preferences now hold.
        EXPECT_EQ(SurfaceWindow::storedPosition(world.preferences, "eDP-1"), window->model().position());
        const Rect frame = window->panel().frame();
        // A home end is compared as the offset (0, 0).
        EXPECT_NEAR(frame.midX() - 756, row.end.value_or(Point{}).x, 1e-9);
        EXPECT_NEAR(951 - frame.maxY(), row.end.value_or(Point{}).y, 1e-9);
    }
}

TEST_F(SurfaceWindowTest, NudgingAnExpandedPlayerMovesItsHeaderByTheStepAcrossTheMiddleToo)
{
    // Across the middle the body flips to the header's other side, the header moving by the step all the
    // same.
    const struct {
        // topY is the stored fraction; dy is the nudge, upward-positive.
        double topY, dy;
    } rows[] = {{0.8, 12}, {0.49, -12}, {0.51, 12}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.topY);
        world.preferences.setPlayerPosition(PlayerPosition(0.5, row.topY), "eDP-1");
        const auto window = make(SurfaceKind::notch, laptop());
        window->show();
        window->model().open();
        // Lets the opening settle so the frame measured is the final one.
        settle();
        const double before = headerTop(*window);

        EXPECT_TRUE(window->model().nudge(0, row.dy));
        EXPECT_NEAR(headerTop(*window), before + row.dy, 1e-9);
        const double stored = SurfaceWindow::storedPosition(world.preferences, "eDP-1")->topY;
        // Stored topY is (957 − header top) / 957. A header top moving from 500 by 12 to 512
        // stores 445 / 957.
        EXPECT_NEAR(stored, (957 - (before + row.dy)) / 957, 1e-9);
    }
}

TEST_F(SurfaceWindowTest, ADropInTheHomeZoneForgetsThePlaceAndSetsTheHomeFrameAtOnce)
{
    const auto window = make(SurfaceKind::notch, laptop());
    window->show();
    const Rect home = window->panel().frame();
    PanelModel &model = window->model();
    model.beginDrag();
    model.onDragStart(Point{home.midX(), home.maxY() - 5});
    // Dropped 300 right and 300 down of home, far outside the zone, so a place is written.
    model.onDragMove(Point{home.midX() + 300, home.maxY() - 305});
    model.onDragEnd();
    ASSERT_TRUE(world.preferences.playerPositions().contains("eDP-1"));

    model.onDragStart(Point{window->panel().frame().midX(), window->panel().frame().maxY() - 5});
    // The second drop lands about 20 right and 5 below home, inside the zone.
    model.onDragMove(Point{home.midX() + 20, home.maxY() - 10});
    model.onDragEnd();
    model.endDrag(true);
    EXPECT_FALSE(world.preferences.playerPositions().contains("eDP-1"));
    EXPECT_EQ(window->panel().frame(), home);
    // The home frame is set directly, not animated.
    EXPECT_FALSE(window->panel().isAnimating());
}

TEST_F(SurfaceWindowTest, AMenuHoldsAnOpenPanelAndFoldsItAfterTheLeaveDelayWhenItCloses)
{
    const auto window = make(SurfaceKind::sidebar, laptop());
    window->show();
    // Menus opened while folded are not tracked.
    emit menus.began(); // folded: not counted
    world.clock.runUntilIdle();
    EXPECT_EQ(window->menuTrackingDepth(), 0);
    emit menus.ended();
    world.clock.runUntilIdle();

    panel->enter();
    window->model().open();
    // Two nested menus raise the depth to 2 but count as a single interaction.
    emit menus.began();
    emit menus.began();
    world.clock.runUntilIdle();
    EXPECT_EQ(window->menuTrackingDepth(), 2);
    EXPECT_EQ(window->model().interactionCount(), 1);
    panel->leave();
    // A leave while menus are open does not fold, even after 2 s.
    world.clock.advance(2);
    EXPECT_TRUE(window->model().isExpanded());

    emit menus.ended();
    emit menus.ended();
    world.clock.runUntilIdle();
    EXPECT_EQ(window->model().interactionCount(), 0);
    // After the last menu closes, the fold waits the 0.6 s leave delay.
    world.clock.advance(0.59);
    EXPECT_TRUE(window->model().isExpanded());
    world.clock.advance(0.01);
    EXPECT_FALSE(window->model().isExpanded());

    // Once the window is closed, it ignores menus and reports closed even though the model is
    // open.
    window->close();
    window->model().open();
    emit menus.began();
    world.clock.runUntilIdle();
    EXPECT_EQ(window->menuTrackingDepth(), 0);
    EXPECT_FALSE(reports.back());
}

TEST_F(SurfaceWindowTest, ThePointerAndEscapeReachTheModel)
{
    const auto window = make(SurfaceKind::notch, laptop());
    window->show();
    panel->enter();
    // The 0.2 s hover delay, checked on both sides of its end.
    world.clock.advance(0.19);
    EXPECT_FALSE(window->model().isExpanded());
    world.clock.advance(0.01);
    EXPECT_TRUE(window->model().isExpanded());
    window->model().togglePin();
    // Escape both unpins and folds.
    panel->pressEscape();
    EXPECT_FALSE(window->model().pinned());
    EXPECT_FALSE(window->model().isExpanded());
}

TEST_F(SurfaceWindowTest, APointerRestingOnTheTabsOuterHalfKeepsTheSidebarOpenUntilItLeaves)
{
    const auto window = make(SurfaceKind::sidebar, wide());
    followPointer(*window);
    window->show();
    const Rect tab = window->panel().frame();
    // x 1912 is on the tab's outer half, outside the open sidebar's 1564–1908.
    panel->movePointer({1912, tab.midY()});
    world.clock.advance(5);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(folds, 0);
    // The sidebar stays fully open, and the window keeps watching the pointer since the panel no
    // longer lies under it.
    EXPECT_EQ(window->panel().frame(), window->model().geometry().sidebarFrame(true));
    EXPECT_TRUE(window->watchingPointer());

    // Along the edge, off the tab's height: the leave delay counts from when it is noticed.
    panel->movePointer({1912, tab.maxY() + 10});
    // The fold lands between 0.6 s and 0.7 s: the watch notices the leave at some point within
    // about 0.1 s, and the delay starts then.
    world.clock.advance(0.6);
    EXPECT_TRUE(window->model().isExpanded());
    world.clock.advance(0.1);
    EXPECT_FALSE(window->model().isExpanded());
    world.clock.advance(3);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(folds, 1);
    EXPECT_FALSE(window->watchingPointer());
}

TEST_F(SurfaceWindowTest, AFoldedSidebarReopensWhenThePointerMovesIntoItNotWhenItComesUnderThePointer)
{
    const auto window = make(SurfaceKind::sidebar, wide());
    followPointer(*window);
    window->show();
    const Rect tab = window->panel().frame();
    // x 1900 is inside both the tab and the open sidebar.
    panel->movePointer({1900, tab.midY()});
    world.clock.advance(1);
    ASSERT_TRUE(window->model().isExpanded());
    // Out past the open sidebar, above the tab's place.
    const Point resting{1912, 620};
    panel->movePointer(resting);
    world.clock.advance(1);
    ASSERT_FALSE(window->model().isExpanded());

    // The work area shrinks from below and the panel manager re-lays the panel: the tab comes under it.
    ScreenGeometry geometry = window->model().geometry();
    // Raising the work area's bottom edge moves the tab so that it now covers the resting point.
    geometry.visibleFrame = Rect(0, 190, 1920, 865);
    window->model().setGeometry(geometry);
    window->show();
    // A fresh look at the pointer after the re-lay must not count as an entry.
    window->reprobePointer();
    world.clock.advance(2);
    ASSERT_TRUE(window->panel().frame().contains(resting));
    EXPECT_FALSE(window->model().isExpanded());

    // A one-pixel move inside the tab is a real entry and opens after the hover delay.
    panel->movePointer({1911, 620});
    world.clock.advance(0.2);
    EXPECT_TRUE(window->model().isExpanded());
    EXPECT_EQ(opens, 2);

    // Escape with the pointer where the tab goes: the tab slides under it and stays folded.
    world.clock.advance(1);
    // Escape folds, and the tab sliding back under the pointer must not reopen it.
    panel->pressEscape();
    world.clock.advance(3);
    EXPECT_FALSE(window->model().isExpanded());
    EXPECT_EQ(folds, 2);
}

TEST_F(SurfaceWindowTest, APanelDismissedUnderThePointerStaysFoldedWhileItMovesThereUntilItLeavesAndComesBack)
{
    // Moves the pointer and waits past every hover and leave delay.
    const auto restOn = [this](Point point) {
        panel->movePointer(point);
        world.clock.advance(1);
        return point;
    };
    // Each case opens the panel in its own way, folds it with the pointer still on the folded
    // frame, hides and reshows it, then checks whether returning counts as an entry.
    struct Case {
        const char *name;
        SurfaceKind kind;
        bool closeControl;
        // A full-screen window takes the panel from under the pointer and gives it back, else another's
        // window.
        bool fullScreen;
        // The pointer leaves meanwhile: coming back is an entry.
        bool leavesMeanwhile;
        // Opens the panel with the pointer on it or beside it; where the pointer rests.
        std::function<Point(SurfaceWindow &, Rect folded)> open;
    };
    const auto onThePlayer = [&](SurfaceWindow &, Rect folded) {
        return restOn({folded.midX(), folded.midY()});
    };
    // The sidebar's tab and the open sidebar overlap at x 1898–1908.
    const auto onTheTab = [&](SurfaceWindow &, Rect folded) { return restOn({1903, folded.midY()}); };
    const Case cases[] = {
        {"player", SurfaceKind::notch, false, true, false, onThePlayer},
        {"sidebar", SurfaceKind::sidebar, true, true, false, onTheTab},
        {"beside the open sidebar", SurfaceKind::sidebar, false, true, false,
            [&](SurfaceWindow &, Rect folded) {
                // On the tab's outer half, just beyond the open sidebar.
                return restOn({1912, folded.midY()});
            }},
        // Folded away from the pointer, the header's arrow keys bring the player under it, then Return.
        {"player opened under the resting pointer", SurfaceKind::notch, false, true, false,
            [&](SurfaceWindow &window, Rect folded) {
                // Resting on the player and then at x 300 leaves the folded player away from the
                // pointer. The nudge moves it by the x difference under the pointer, and open()
                // opens it there.
                restOn({folded.midX(), folded.midY()});
                const Point resting = restOn({300, folded.midY()});
                window.model().onNudge(resting.x - folded.midX(), 0);
                world.clock.advance(1);
                window.model().open();
                return resting;
            }},
        {"player, left behind a full-screen window", SurfaceKind::notch, false, true, true, onThePlayer},
        {"sidebar, left behind a full-screen window", SurfaceKind::sidebar, true, true, true, onTheTab},
        {"player under another's window", SurfaceKind::notch, false, false, false, onThePlayer},
        {"player, left under another's window", SurfaceKind::notch, false, false, true, onThePlayer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case: pointer off-screen, player at home on the wide display.
        world.screens.pointerLocation = {-10000, -10000};
        world.preferences.setPlayerPosition(std::nullopt, DisplayCatalog::identifier(wide()));
        const auto window = make(c.kind, wide());
        followPointer(*window);
        window->show();
        PanelModel &model = window->model();
        const Point over = c.open(*window, window->panel().frame());
        world.clock.advance(1);
        ASSERT_TRUE(model.isExpanded());
        // The close control for the sidebar rows, Escape for the rest.
        c.closeControl ? model.dismiss() : panel->pressEscape();
        world.clock.advance(1);
        // The folded frame must still lie under the pointer.
        ASSERT_TRUE(window->panel().frame().contains(over));
        // Moving one pixel while still on the frame is not an entry.
        panel->movePointer({over.x - 1, over.y});
        world.clock.advance(1);
        EXPECT_FALSE(model.isExpanded());
        // keepAway stands for a full-screen window, cover for another program's window.
        const auto hide = [&](bool hidden) { c.fullScreen ? panel->keepAway(hidden) : panel->cover(hidden); };
        hide(true);
        world.clock.advance(1);
        if (c.leavesMeanwhile)
            panel->movePointer({over.x, over.y - 300});
        world.clock.advance(1);
        hide(false);
        world.clock.advance(1);
        panel->movePointer(over);
        world.clock.advance(1);
        // Only a pointer that went away meanwhile counts as entering again.
        EXPECT_EQ(model.isExpanded(), c.leavesMeanwhile);
        if (c.leavesMeanwhile)
            continue;

        // Back on the very point where it folded: an entry all the same.
        panel->movePointer({over.x, over.y - 300});
        world.clock.advance(0.1);
        panel->movePointer(over);
        world.clock.advance(0.2);
        EXPECT_TRUE(model.isExpanded());
    }
}

TEST_F(
    SurfaceWindowTest, TheStripBesideTheOpenSidebarCountsAsTheSidebarAlsoWhereThePointerIsSeenOnlyOverWindows)
{
    struct Row {
        const char *name;
        bool xwayland;
        // Where the pointer rests once the sidebar opened under it: the tab's outer half, the display's edge.
        double restingX;
    };
    const Row rows[] = {
        {"X11, outer half", false, 1912},
        {"X11, edge", false, 1919.5},
        {"XWayland, outer half", true, 1912},
        {"XWayland, edge", true, 1919.5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto window = shownFollowing(SurfaceKind::sidebar, wide(), row.xwayland);
        const Rect tab = window->panel().frame();
        const Rect strip = window->model().geometry().sidebarTabPlace();
        panel->movePointer({1912, tab.midY()});
        world.clock.advance(1);
        ASSERT_EQ(opens, 1);
        // Seen only over windows, the sidebar's window reaches over the strip; elsewhere it needs none.
        const Rect reach = row.xwayland ? strip : Rect();
        EXPECT_EQ(window->panel().reach(), reach);
        panel->movePointer({row.restingX, tab.midY()});
        world.clock.advance(3);
        EXPECT_TRUE(window->model().isExpanded());
        EXPECT_EQ(folds, 0);
        // Only under X11 does the window watch the pointer; under XWayland the reach over the
        // strip stands in for it.
        EXPECT_EQ(window->watchingPointer(), !row.xwayland);

        // Down the display's edge, where XWayland still places the pointer on the strip.
        panel->movePointer({row.restingX, tab.midY() - 20});
        world.clock.advance(0.02);
        panel->movePointer({row.restingX, 40});
        world.clock.advance(3);
        EXPECT_FALSE(window->model().isExpanded());
        EXPECT_EQ(window->panel().reach(), reach);
        EXPECT_EQ(opens, 1);
        EXPECT_EQ(folds, 1);
        EXPECT_FALSE(window->watchingPointer());
    }
}

TEST_F(SurfaceWindowTest, ANotchedPlayerThePointerComesBackToDuringTheDeferredShrinkOpensAsAlways)
{
    struct Row {
        const char *name;
        bool xwayland;
        // The shrink is told as a leave and an entry with the pointer on the pill.
        bool recrosses;
    };
    const Row rows[] = {
        {"X11", false, false},
        {"X11, the shape cut anew", false, true},
        {"XWayland, the shape cut anew", true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto window = shownFollowing(SurfaceKind::notch, laptop(true), row.xwayland);
        // With recrossesOnFrames, each frame change is reported as a leave followed by an entry.
        panel->recrossesOnFrames = row.recrosses;
        PanelModel &model = window->model();
        const Rect pill = window->panel().frame();
        const Point onPill{pill.midX(), pill.midY()};
        panel->movePointer(onPill);
        world.clock.advance(1);
        ASSERT_TRUE(model.isExpanded());
        // Off the pill in two steps, then the leave delay, so it folds with the shrink held.
        panel->movePointer({pill.midX(), pill.midY() - 4});
        world.clock.advance(0.02);
        panel->movePointer({pill.midX(), 100});
        world.clock.advance(0.6);
        ASSERT_FALSE(model.isExpanded());
        ASSERT_TRUE(window->shrinkPending());

        // Back 0.2 s into the 0.3 s the large frame stays: the pill shrinks under the pointer 0.1 s later.
        world.clock.advance(0.2);
        panel->movePointer(onPill);
        // At 0.19 s after the return, the pill has already shrunk but is not open yet. At 0.20 s
        // it opens, so the hover delay runs from the return, not from the shrink.
        world.clock.advance(0.19);
        EXPECT_FALSE(model.isExpanded());
        EXPECT_EQ(window->panel().frame(), pill);
        world.clock.advance(0.01);
        EXPECT_TRUE(model.isExpanded());
        EXPECT_EQ(window->crossing(), SurfaceWindow::Crossing::over);
    }
}

TEST_F(SurfaceWindowTest, UnderXWaylandAnEntryWithoutAMoveWaitsForTheMoveThatMakesItOne)
{
    // XWayland tells an entry to a window shown where it last saw the pointer, which may be far away by now.
    struct Row {
        const char *name;
        bool xwayland;
        bool opensWithoutAMove;
    };
    for (const Row row : {Row{"X11", false, true}, Row{"XWayland", true, false}}) {
        SCOPED_TRACE(row.name);
        const auto window = shownFollowing(SurfaceKind::sidebar, wide(), row.xwayland);
        settle();
        const Rect tab = window->panel().frame();
        // On the tab's inner half, which the open sidebar covers.
        world.screens.pointerLocation = {tab.minX() + 2, tab.midY()};
        // An entry reported with no move.
        panel->pointerChanged(true);
        world.clock.advance(2);
        // X11 takes the entry at once; XWayland waits for a move.
        EXPECT_EQ(opens, row.opensWithoutAMove ? 1 : 0);
        if (row.opensWithoutAMove)
            continue;
        EXPECT_FALSE(window->model().hovered());

        // The pointer really comes onto the tab.
        panel->movePointer({tab.minX() + 2, tab.midY() + 4});
        world.clock.advance(2);
        EXPECT_EQ(opens, 1);
        EXPECT_TRUE(window->model().isExpanded());
    }
}

TEST_F(SurfaceWindowTest, UnderXWaylandAnUnmovedEntryIsNoPointerOnAPanelTheAppOpens)
{
    const auto window = shownFollowing(SurfaceKind::notch, laptop(true), true);
    settle();
    const Rect pill = window->panel().frame();
    world.screens.pointerLocation = {pill.midX(), pill.midY()};
    // An unmoved entry under XWayland, which is not counted.
    panel->pointerChanged(true);
    world.clock.advance(2);
    ASSERT_EQ(opens, 0);
    // "Show player" while the pointer is on another program's Wayland window.
    window->model().open();
    world.clock.advance(2);
    EXPECT_TRUE(window->model().isExpanded());
    EXPECT_FALSE(window->model().hovered());
}

TEST_F(SurfaceWindowTest, TheWindowFeedsThePointersSignsToTheCrossingRuleAndCarriesOutItsSteps)
{
    using Crossing = SurfaceWindow::Crossing;
    struct Row {
        const char *name;
        bool xwayland;
    };
    for (const Row row : {Row{"X11", false}, Row{"XWayland", true}}) {
        SCOPED_TRACE(row.name);
        const auto window = shownFollowing(SurfaceKind::sidebar, wide(), row.xwayland);
        const Rect folded = window->panel().frame();
        panel->movePointer({folded.minX() + 5, folded.midY()});
        world.clock.advance(2);
        ASSERT_EQ(opens, 1);
        EXPECT_EQ(window->crossing(), Crossing::over);

        // Its own frame told as a leave: looked at once more on X11, held under the resting pointer under
        // XWayland.
        window->update(false);
        world.clock.advance(0);
        panel->pointerChanged(false);
        // X11 checks the leave against the pointer's position. XWayland holds it under the resting
        // pointer.
        EXPECT_EQ(window->crossing(), row.xwayland ? Crossing::leaveHeld : Crossing::leaveChecked);
        if (row.xwayland) {
            // The entry that follows undoes it; a leave told again is held, the shell asked whether it
            // covers the screen, until it says so.
            panel->pointerChanged(true);
            EXPECT_EQ(window->crossing(), Crossing::over);
            // looks counts how often the shell is asked whether it covers the screen.
            shellCover.looks = 0;
            panel->pointerChanged(false);
            // A leave told again is held and causes exactly one look.
            EXPECT_EQ(shellCover.looks, 1);
            world.clock.advance(2);
            EXPECT_TRUE(window->model().isExpanded());
            // Once the shell reports covering the screen, the held leave goes through and the
            // sidebar folds.
            shellCover.setCovers(true);
        } else {
            // The look finds the pointer gone from the frame.
            world.screens.pointerLocation = {100, 100};
            world.clock.advance(0.15);
            EXPECT_EQ(window->crossing(), Crossing::unseen);
        }
        world.clock.advance(1);
        // Either way, the outcome is a single fold.
        EXPECT_FALSE(window->model().isExpanded());
        EXPECT_EQ(folds, 1);
    }
}

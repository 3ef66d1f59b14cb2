/*
 * Tests PanelModel's timed state machine on a ManualScheduler. The Panel fixture builds a notch
 * model on fixed notched geometry, counts onChange calls, and moves the clock to absolute times
 * through advanceTo. Timings follow from the checks: hovering opens after 0.2 s, leaving folds
 * after 0.6 s, and leaving the peek strip's keys opens after 0.9 s. Several tests build their own
 * models on the shared clock or on a clock of their own.
 */
#include "ManualScheduler.h"
#include "PanelModel.h"

#include <functional>
#include <gtest/gtest.h>

// The panel state machine on a manual clock.
namespace {
ScreenGeometry notched()
{
    const Rect frame{0, 0, 1512, 982};
    // A 1512×982 frame with a 950-high visible frame; the other arguments are passed as they are.
    return ScreenGeometry(frame, Rect{0, 0, 1512, 950}, 200, 32, 656);
}

class Panel : public ::testing::Test {
protected:
    explicit Panel(SurfaceKind kind = SurfaceKind::notch)
        : model(kind, notched(), clock)
    {
        // Counts onChange calls, the model's requests to the window to lay itself out again.
        model.onChange = [this] { ++changes; };
    }
    void advanceTo(double t)
    {
        // t is absolute test time, and elapsed remembers the clock's time: advanceTo(0.8) after
        // advanceTo(0.2) advances 0.6 s. Calls must use non-decreasing t.
        clock.advance(t - elapsed);
        elapsed = t;
    }

    ManualScheduler clock;
    PanelModel model;
    int changes = 0;
    double elapsed = 0;
};
} // namespace

TEST_F(Panel, OpensAfterTheHoverDelayAndFoldsAfterLeaving)
{
    model.hover(true);
    // 0.19 s is just short of the 0.2 s delay, so the open is exact to the boundary; leaving at
    // 0.2 folds at 0.8.
    advanceTo(0.19);
    EXPECT_FALSE(model.isExpanded());
    advanceTo(0.2);
    EXPECT_TRUE(model.isExpanded());
    EXPECT_EQ(changes, 1);

    model.hover(false);
    advanceTo(0.79);
    EXPECT_TRUE(model.isExpanded());
    advanceTo(0.8);
    EXPECT_FALSE(model.isExpanded());
    EXPECT_EQ(changes, 2);
}

TEST_F(Panel, PeekStripShowsAtOnceAndTheKeysHoldItFolded)
{
    model.applySkills(SkillPlacement::peek);
    model.hover(true);
    // In peek placement, hovering shows the strip at once: one change and no expansion.
    EXPECT_TRUE(model.peeking());
    EXPECT_EQ(changes, 1);
    model.skillsHover(true);
    advanceTo(5);
    EXPECT_FALSE(model.isExpanded());
    model.skillsHover(false);
    // While the keys are hovered the panel stays folded. Leaving them at 5 opens it 0.9 s later:
    // folded at 5.89, open at 5.9.
    advanceTo(5.89);
    EXPECT_FALSE(model.isExpanded());
    advanceTo(5.9);
    EXPECT_TRUE(model.isExpanded());
}

TEST_F(Panel, PinnedStaysOpenButStopsPeeking)
{
    model.applySkills(SkillPlacement::peek);
    model.hover(true);
    // Pinning keeps it open after the pointer leaves and stops peeking; dismiss clears the pin and
    // folds.
    model.togglePin();
    EXPECT_TRUE(model.isExpanded());
    model.hover(false);
    advanceTo(1);
    EXPECT_TRUE(model.isExpanded());
    EXPECT_FALSE(model.peeking());

    model.dismiss();
    EXPECT_FALSE(model.pinned());
    EXPECT_FALSE(model.isExpanded());
}

TEST_F(Panel, HoverDuringADragOnlyRecordsThePointer)
{
    model.beginDrag();
    model.hover(true);
    advanceTo(2);
    EXPECT_TRUE(model.hovered());
    EXPECT_FALSE(model.isExpanded());
    // A drag records hover but schedules no timer, so no sleeper waits on the clock.
    EXPECT_EQ(clock.pendingSleepers(), 0u);
}

TEST_F(Panel, APlayerDroppedUnderThePointerStaysFoldedUntilLeftOnce)
{
    // onDrop returning true marks the drop as under the pointer; the panel stays folded and
    // uncounted until one leave and re-entry, then opens 0.2 s later, at 1.2.
    model.onDrop = [] { return true; };
    model.beginDrag();
    model.endDrag(true);
    advanceTo(1);
    EXPECT_FALSE(model.isExpanded());
    EXPECT_EQ(model.interactionCount(), 0);

    model.hover(false);
    model.hover(true);
    advanceTo(1.2);
    EXPECT_TRUE(model.isExpanded());
}

TEST_F(Panel, AnnouncementRunsItsPhasesAndOpeningEndsIt)
{
    model.announce(4);
    EXPECT_TRUE(model.announcing());
    advanceTo(0.04);
    EXPECT_TRUE(model.showsAnnouncement());
    // The text shows from 0.04 to 4.04, while announcing lasts until just short of 4.39; this
    // first run makes two changes.
    advanceTo(4.04);
    EXPECT_FALSE(model.showsAnnouncement());
    EXPECT_TRUE(model.announcing());
    advanceTo(4.39);
    EXPECT_FALSE(model.announcing());
    EXPECT_EQ(changes, 2);

    model.announce(4);
    advanceTo(5);
    // At 5 the second announcement, started at 4.39, is still running, so this call only restarts
    // it. Opening then ends it, and its old timers do not revive it by 20.
    model.announce(4); // restarts without a second change
    EXPECT_EQ(changes, 3);
    model.open();
    EXPECT_FALSE(model.announcing());
    EXPECT_FALSE(model.showsAnnouncement());
    advanceTo(20);
    EXPECT_FALSE(model.announcing());
}

TEST_F(Panel, AnnouncesOnlyAtHomeUnderANotchWhileFolded)
{
    // Announcing is refused away from home, where the panel opens upward with no notch, while
    // open, and for a sidebar.
    model.setPosition(PlayerPosition(0.5, 0.8));
    EXPECT_TRUE(model.opensUpward());
    EXPECT_FALSE(model.hasNotch());
    model.announce(4);
    EXPECT_FALSE(model.announcing());

    model.setPosition(std::nullopt);
    model.open();
    model.announce(4);
    EXPECT_FALSE(model.announcing());

    PanelModel sidebar(SurfaceKind::sidebar, notched(), clock);
    sidebar.announce(4);
    EXPECT_FALSE(sidebar.announcing());
}

TEST_F(Panel, ATaskOutlivingItsModelTouchesNothing)
{
    // Pending hover and announce tasks outlive the model; advancing after reset must not touch it,
    // and the test passes if nothing crashes.
    auto doomed = std::make_unique<PanelModel>(SurfaceKind::notch, notched(), clock);
    doomed->hover(true);
    doomed->announce(1);
    clock.runUntilIdle();
    doomed.reset();
    clock.advance(5);
    SUCCEED();
}

TEST_F(Panel, OpeningLeavesAPendingLeaveDecisionToFoldThePanel)
{
    model.hover(true);
    advanceTo(0.2);
    model.hover(false);
    advanceTo(0.3);
    // open() keeps the leave timer started at 0.3 from the 0.2 leave, so the panel still folds at
    // 0.8.
    model.open();
    EXPECT_TRUE(model.isExpanded());
    advanceTo(0.8);
    EXPECT_FALSE(model.isExpanded());
}

TEST_F(Panel, OnlyRealChangesAskTheWindowToReLay)
{
    // On a fresh model these calls change nothing, so onChange stays silent; dismiss also clears
    // the interaction count, and setInteracting(false) does not take it below zero.
    model.dismissAnnouncement();
    model.collapse();
    model.setInteracting(true);
    model.beginDrag();
    EXPECT_EQ(changes, 0);

    model.togglePin();
    EXPECT_EQ(changes, 1);
    model.dismiss();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(model.pinned());
    EXPECT_EQ(model.interactionCount(), 0);

    model.setInteracting(false);
    EXPECT_EQ(model.interactionCount(), 0);
}

TEST_F(Panel, OpenedByTheKeyboardItStaysOpenUntilTheKeyboardLeavesOrThePointerComesAndGoes)
{
    struct Row {
        const char *name;
        bool byKeyboard;
        // What happens once the panel is open; the pointer is elsewhere unless a row says.
        std::function<void(PanelModel &)> then;
        // Open 0.59 s later, and for good.
        bool stays;
    };
    const auto seek = [](PanelModel &m) {
        m.setInteracting(true);
        m.setInteracting(false);
    };
    // Each row checks open at 0.59 s, then whether the 0.6 s fold fired; rows that stay are still
    // open 10 s later.
    const Row rows[] = {
        {"a seek", true, seek, true},
        {"a seek in a panel the pointer opened", false, seek, false},
        {"moved under the resting pointer and off it", true,
            [](PanelModel &m) {
                m.hover(true);
                m.hover(false);
            },
            true},
        {"unpinned", true,
            [](PanelModel &m) {
                m.togglePin();
                m.togglePin();
            },
            true},
        {"the pointer moved over it and left", true,
            [](PanelModel &m) {
                m.hover(true);
                m.pointerMovedOver();
                m.hover(false);
            },
            false},
        {"the keyboard left", true, [](PanelModel &m) { m.keyboardLeft(); }, false},
        {"the keyboard left it under the pointer", true,
            [](PanelModel &m) {
                m.hover(true);
                m.keyboardLeft();
            },
            true},
        {"the keyboard left and came back", true,
            [](PanelModel &m) {
                m.keyboardLeft();
                m.keyboardReturned();
            },
            true},
        {"the keyboard left, the pointer moved over it and the keyboard came back", true,
            [](PanelModel &m) {
                m.keyboardLeft();
                m.pointerMovedOver();
                m.keyboardReturned();
            },
            false},
        {"the keyboard came back to a panel the pointer opened, and the pointer left", false,
            [](PanelModel &m) {
                m.keyboardLeft();
                m.keyboardReturned();
                m.hover(false);
            },
            false},
        {"Return on a panel the pointer opened", false,
            [seek](PanelModel &m) {
                m.openByKeyboard();
                seek(m);
            },
            false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A clock and model per row keep one row's timers from reaching the next.
        ManualScheduler rowClock;
        PanelModel panel(SurfaceKind::notch, notched(), rowClock);
        row.byKeyboard ? panel.openByKeyboard() : panel.open();
        EXPECT_EQ(panel.heldByKeyboard(), row.byKeyboard);
        row.then(panel);
        rowClock.advance(0.59);
        EXPECT_TRUE(panel.isExpanded());
        rowClock.advance(0.01);
        EXPECT_EQ(panel.isExpanded(), row.stays);
        rowClock.advance(10);
        EXPECT_EQ(panel.isExpanded(), row.stays);
    }

    // Escape or a drag folds it at once, and the next open is the pointer's again.
    model.openByKeyboard();
    model.dismiss();
    EXPECT_FALSE(model.isExpanded());
    model.openByKeyboard();
    // collapse, like dismiss, drops the keyboard's hold, so the next open folds 0.6 s after the
    // pointer leaves.
    model.collapse();
    EXPECT_FALSE(model.heldByKeyboard());
    model.open();
    model.hover(false);
    advanceTo(0.6);
    EXPECT_FALSE(model.isExpanded());
}

#include "PanelCrossing.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string_view>
#include <vector>

template<typename Named, typename = decltype(PanelCrossing::name(Named{}))>
std::ostream &operator<<(std::ostream &out, Named named)
{
    return out << PanelCrossing::name(named);
}

namespace {
using State = PanelCrossing::State;
using Event = PanelCrossing::Event;
using Action = PanelCrossing::Action;
using enum PanelCrossing::State;
using enum PanelCrossing::Event;
using enum PanelCrossing::Action;

// What the window knows at a sign, a letter a fact: s on screen, x expanded, h hovered, r the pointer (where
// last seen) on the frame or reach, i inside, b beside the window where the open panel unfolded from, z
// resting, f after the panel's own frame, j the frame just moved, w resting where it folded, F folding, c the
// shell covers the screen. The dismissal hold is the last step's.
PanelCrossing::Known known(bool x11, std::string_view letters)
{
    PanelCrossing::Known k;
    k.seenEverywhere = x11;
    for (const char letter : letters) {
        bool *fact = letter == 's' ? &k.onScreen
            : letter == 'x'        ? &k.expanded
            : letter == 'h'        ? &k.hovered
            : letter == 'r'        ? &k.reaches
            : letter == 'i'        ? &k.inside
            : letter == 'b'        ? &k.besideWindow
            : letter == 'z'        ? &k.resting
            : letter == 'f'        ? &k.afterOwnFrame
            : letter == 'j'        ? &k.frameJustMoved
            : letter == 'w'        ? &k.restsWhereFolded
            : letter == 'F'        ? &k.folding
            : letter == 'c'        ? &k.shellCovers
                                   : nullptr;
        if (!fact) {
            ADD_FAILURE() << "no fact " << letter;
            continue;
        }
        *fact = true;
    }
    return k;
}

struct Sign {
    Event event;
    const char *known;
    State next;
    Action action;
    // After the step: D the dismissal hold, W the pointer watched.
    std::string_view after = "";
};
} // namespace

// Each row starts as the pointer moves onto the folded panel at a place where it rests unless moved (X11
// tells the entry with the move; XWayland tells an entry without one first); the panel opens. The row's
// signs follow, each with the state and the deed it must bring. A panel left open then sees the pointer
// back over it and off it, moving: that leave is the pointer's.
TEST(PanelCrossing, AnOpenPanelNeverFoldsUnderAStillPointerAndFoldsOnceThePointerHasLeft)
{
    constexpr bool x11 = true, xwayland = false;
    struct Row {
        const char *name;
        bool x11;
        // The pointer is off the panel, and it folds with no further sign.
        bool folds;
        std::vector<Sign> signs;
    };
    const Row rows[] = {
        // Seen on GNOME Shell: one leave 1.25 s after the open panel's last frame, the pointer still.
        {"lone leave, the panel settled", xwayland, false, {{leaveTold, "sxhrzf", leaveHeld, hold}}},
        // GNOME Shell's screenshot flash covers the stage for a moment: a leave, and XWayland's entry at
        // once.
        {"the shell's flash over the settled player", xwayland, false,
            {{leaveTold, "sxhrz", leaveHeld, hold}, {entered, "sxhrz", over, nothing}}},
        {"the settled panel's crossings told again", xwayland, false,
            {{leaveTold, "sxhrzf", leaveHeld, hold}, {entered, "sxhrz", over, nothing},
                {leaveTold, "sxhrz", leaveHeld, hold}, {leaveTold, "sxhrz", leaveHeld, nothing},
                {entered, "sxhrz", over, nothing}, {leaveTold, "sxhrz", leaveHeld, hold}}},
        // An entry told for an earlier frame, then a leave without its mark, and the entry undoing it.
        {"a leave near the end of the sidebar's opening", xwayland, false,
            {{entered, "sxhrzfj", over, nothing}, {leaveTold, "sxhrzj", leaveHeld, hold},
                {entered, "sxhrzf", over, nothing}}},
        {"a leave right after the sidebar's last frame", xwayland, false,
            {{entered, "sxhrzfj", over, nothing}, {leaveTold, "sxhrzj", leaveHeld, hold},
                {entered, "sxhrz", over, nothing}}},
        {"X11: its own frame told as a leave", x11, false,
            {{leaveTold, "sxhrzf", leaveChecked, look}, {looked, "sxhrz", leaveChecked, look},
                {entered, "sxhrz", over, nothing}}},
        {"XWayland: its own frame told as a leave", xwayland, false,
            {{leaveTold, "sxhrzf", leaveHeld, hold}, {entered, "sxhrz", over, nothing}}},
        // The pointer stopped just before the player began to open: the look after the leave finds it
        // resting.
        {"a lone leave as the player opens", xwayland, false,
            {{leaveTold, "sxhrj", leaveChecked, look}, {looked, "sxhrzj", leaveHeld, hold}}},
        // X11 tells where the pointer went; XWayland only that it left, which a resting pointer never does.
        {"X11: jumped off the player as it grew", x11, true, {{leaveTold, "sxhzf", stayed, leave}}},
        {"XWayland: jumped off the player as it grew", xwayland, false,
            {{leaveTold, "sxhrzfj", leaveHeld, hold}}},
        {"moved off the player as it grew", xwayland, true,
            {{leaveTold, "sxhrfj", leaveChecked, look}, {looked, "sxhrj", leaveStood, leave},
                {laidOut, "srzjF", unseen, nothing}}},
        // The stood leave's late entry is the frame's only while the panel is open: once it folded, an entry
        // without a move is XWayland's for the window the app opened where it last saw the pointer.
        {"moved off the player as it grew, then the app opens it", xwayland, true,
            {{leaveTold, "sxhrfj", leaveChecked, look}, {looked, "sxhrj", leaveStood, leave},
                {laidOut, "srzF", unseen, nothing}, {laidOut, "sxrz", unseen, nothing},
                {entered, "sxrzf", entryUnconfirmed, nothing}}},
        // A stale entry for a window shown where XWayland last saw the pointer, then the real one.
        {"an entry without a move, then the move", xwayland, false,
            {{leaveTold, "sxhr", unseen, leave}, {entered, "srzf", entryUnconfirmed, nothing},
                {entered, "srz", entryUnconfirmed, nothing}, {moved, "sr", over, open}}},
        // Folded away from the resting pointer, then nudged back under it: only a move opens it.
        {"the player nudged under the pointer it folded from", x11, false,
            {{leaveTold, "sxhzf", stayed, leave}, {probed, "srizw", entryDeferred, nothing},
                {entered, "srzfw", entryDeferred, nothing}, {moved, "sr", over, open}}},
        // XWayland: folded by Escape from under a pointer resting off the folded place, nudged under it, then
        // clicked open; a lone leave later is the compositor's.
        {"XWayland: the player clicked open where it was nudged under the pointer", xwayland, false,
            {{dismissed, "sxhrzi", over, nothing, "D"}, {leaveTold, "szfjw", stayed, leave},
                {probed, "srizjw", entryDeferred, nothing}, {entered, "srzfjw", entryDeferred, nothing},
                {laidOut, "sxrzj", over, open}, {leaveTold, "sxhrzf", leaveHeld, hold}}},
        // Escape folds the panel from under a pointer resting off the folded place, its leave held; coming
        // back is an entry.
        {"Escape folds the panel, a leave held", xwayland, false,
            {{leaveTold, "sxhrz", leaveHeld, hold}, {dismissed, "sxhrzi", leaveHeld, nothing, "D"},
                {laidOut, "srzjwF", stayed, nothing}, {leaveTold, "szfjw", stayed, leave},
                {entered, "srzf", entryUnconfirmed, nothing}, {moved, "sr", over, open}}},
        // A full-screen window takes the panel from under the resting pointer, which goes elsewhere
        // meanwhile.
        {"X11: a full-screen window", x11, true, {{leaveTold, "xhrzf", stayed, leave}}},
        {"XWayland: a full-screen window", xwayland, true, {{leaveTold, "xhrzf", stayed, leave}}},
        {"XWayland: full-screen window, leave held", xwayland, true,
            {{leaveTold, "sxhrzf", leaveHeld, hold}, {leaveTold, "xhrz", unseen, leave}}},
        // One of the app's menus comes over the resting pointer and holds it: the panel is told nothing until
        // the menu ends, where the menu's window last saw the pointer; X tells an entry as the menu lets the
        // pointer go over the panel (KWin and GNOME Shell).
        {"the app's menu ended off the player", xwayland, true,
            {{leaveTold, "sxhrzf", leaveHeld, hold}, {menuEnded, "sxhz", unseen, leave}}},
        {"the app's menu ended over the player", xwayland, false,
            {{leaveTold, "sxhrzf", leaveHeld, hold}, {menuEnded, "sxhrz", entryAwaited, look},
                {entered, "sxhrz", over, nothing}}},
        // Right-clicked just after a move: the menu's leave is taken, yet the menu ends over the player.
        {"the app's menu, opened right after a move, ended over the player", xwayland, false,
            {{leaveTold, "sxhr", unseen, leave}, {menuEnded, "sxrz", entryAwaited, openAndLook},
                {entered, "sxhrz", over, nothing}}},
        // The pointer went across the player and off onto another program's window while the menu held it:
        // the
        // menu last saw it at the player's edge, and no entry comes.
        {"the app's menu ended with the pointer gone across the player", xwayland, true,
            {{leaveTold, "sxhrzf", leaveHeld, hold}, {menuEnded, "sxhrz", entryAwaited, look},
                {looked, "sxhrz", unseen, leave}}},
        // The shell's overview covers the screen over the open player under the resting pointer, which then
        // moves where XWayland cannot see it; it may tell the leave before or after the cover.
        {"the shell covers the screen, then the leave", xwayland, true,
            {{coverBegan, "sxhrzc", over, nothing}, {leaveTold, "sxhrzc", unseen, leave}}},
        {"a leave held, then the shell covers the screen", xwayland, true,
            {{leaveTold, "sxhrzf", leaveHeld, hold}, {coverBegan, "sxhrzc", unseen, leave},
                {coverEnded, "sxz", unseen, nothing}}},
        // A nudge or a double-click takes the panel from under the pointer: it folds, and coming back is an
        // entry.
        {"XWayland: nudged from under a held leave", xwayland, false,
            {{leaveTold, "sxhrzf", leaveHeld, hold}, {probed, "sxhz", stayed, fold},
                {entered, "srz", entryUnconfirmed, nothing}, {moved, "sr", over, open}}},
        {"XWayland: sent home from under the pointer", xwayland, false,
            {{probed, "sxh", stayed, fold}, {entered, "srz", entryUnconfirmed, nothing},
                {moved, "sr", over, open}}},
        {"X11: sent home from under the pointer, nudged back under it", x11, false,
            {{probed, "sxh", stayed, fold}, {probed, "sri", over, open}}},
        // Escape under the pointer; another window comes over the folded panel and goes.
        {"X11: dismissed under the pointer, covered", x11, false,
            {{dismissed, "sxhri", over, nothing, "D"}, {laidOut, "sriF", over, nothing, "D"},
                {probed, "sri", over, keepFolded, "D"}, {leaveTold, "sri", unseen, leave, "DW"},
                {watched, "sri", unseen, nothing, "DW"}, {entered, "sri", over, keepFolded, "D"},
                {leaveTold, "s", unseen, leave}, {entered, "sri", over, open}}},
        {"XWayland: dismissed under the pointer, hidden", xwayland, false,
            {{dismissed, "sxhri", over, nothing, "D"}, {laidOut, "srziF", over, nothing, "D"},
                {hidden, "rzi", stayed, nothing}, {entered, "srzi", entryUnconfirmed, nothing},
                {moved, "sri", over, open}}},
        {"X11: dismissed under the pointer, which left behind a full-screen window", x11, false,
            {{dismissed, "sxhri", over, nothing, "D"}, {laidOut, "sriF", over, nothing, "D"},
                {leaveTold, "ri", unseen, leave, "D"}, {onScreenChanged, "s", unseen, nothing},
                {entered, "sri", over, open}}},
        // The sidebar slid from under the pointer resting on the tab's outer half.
        {"X11: resting where the sidebar unfolded from", x11, true,
            {{leaveTold, "sxhzib", unseen, nothing, "W"}, {watched, "sxhzib", unseen, nothing, "W"},
                {watched, "sxh", stayed, fold}}},
        // Escape under the pointer, then the folded player dragged and dropped near home, away from it.
        {"X11: dismissed under the pointer, dropped home away from it", x11, false,
            {{dismissed, "sxhri", over, nothing, "D"}, {laidOut, "sriF", over, nothing, "D"},
                {dragged, "sri", over, open, "D"}, {dropped, "s", stayed, fold},
                {entered, "sri", over, open}}},
        {"XWayland: dismissed under the pointer, dropped home away from it", xwayland, false,
            {{dismissed, "sxhri", over, nothing, "D"}, {laidOut, "sriF", over, nothing, "D"},
                {dragged, "sri", over, open, "D"}, {dropped, "s", stayed, fold},
                {entered, "srz", entryUnconfirmed, nothing}, {moved, "sri", over, open}}},
        {"X11: dragged against the display's edge", x11, false,
            {{dragged, "shri", over, open}, {dragged, "sh", stayed, fold}, {dragged, "sri", over, open},
                {dropped, "shri", over, open}}},
    };
    std::set<State> reached;
    std::set<Event> told;
    std::set<Action> done;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Sign> signs = row.x11
            ? std::vector<Sign>{{entered, "srzf", over, open}}
            : std::vector<Sign>{{entered, "srzfj", entryUnconfirmed, nothing}, {moved, "srj", over, open}};
        signs.insert(signs.end(), row.signs.begin(), row.signs.end());
        if (!row.folds) {
            signs.push_back({moved, "sxhr", over, nothing});
            signs.push_back({leaveTold, row.x11 ? "sxh" : "sxhr", unseen, leave});
        }
        State state = unseen;
        bool folded = false, held = false;
        for (const Sign &sign : signs) {
            SCOPED_TRACE(testing::Message() << state << " + " << sign.event << " " << sign.known);
            PanelCrossing::Known now = known(row.x11, sign.known);
            now.dismissedUnder = held;
            const PanelCrossing::Step step = PanelCrossing::step(state, sign.event, now);
            EXPECT_EQ(step.next, sign.next);
            EXPECT_EQ(step.action, sign.action);
            EXPECT_EQ(step.dismissedUnder, sign.after.find('D') != std::string_view::npos);
            EXPECT_EQ(step.watch, sign.after.find('W') != std::string_view::npos);
            if (step.action == open || step.action == openAndLook || step.action == leave
                || step.action == fold)
                folded = step.action == leave || step.action == fold;
            state = step.next;
            held = step.dismissedUnder;
            reached.insert(state);
            told.insert(sign.event);
            done.insert(step.action);
            if (&sign == &signs[signs.size() - (row.folds ? 1 : 3)]) {
                EXPECT_EQ(folded, row.folds);
            }
        }
    }
    for (const State state : {unseen, stayed, entryUnconfirmed, entryDeferred, over, leaveChecked, leaveHeld,
             leaveStood, entryAwaited})
        EXPECT_TRUE(reached.count(state)) << state;
    for (const Event event : {entered, leaveTold, looked, moved, dismissed, hidden, laidOut, menuEnded,
             probed, dragged, dropped, watched, onScreenChanged, coverBegan, coverEnded})
        EXPECT_TRUE(told.count(event)) << event;
    for (const Action action : {nothing, hold, look, open, openAndLook, fold, keepFolded, leave})
        EXPECT_TRUE(done.count(action)) << action;
}

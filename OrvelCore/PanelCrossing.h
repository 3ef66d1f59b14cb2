#pragma once

// Where the pointer stands with a floating panel, as its window's crossings
// and moves tell it, and what the panel does about each sign: one pure step
// from (state, event, what is known) to (next state, what to do, why).
//
// Beside the state, the step keeps one fact of its own, handed in and handed
// back: `dismissedUnder` (the dismissal hold). Escape or the close control
// folded the panel with the pointer on it; an entry is then taken but opens
// nothing until the pointer has left (a leave that stands, a fold away from
// it, a probe or a look that finds it off the panel, also as a full-screen
// window gives the display back, the panel hidden or opened).
//
// The window hands in two more facts that follow its geometry, not the
// crossings:
// - `restsWhereFolded` (the pointer where it was at the last frame change of a
//   panel folded since it was open): the panel came under a pointer that has
//   not moved since, and its next move there is the entry.
// - `resting` (the time of the pointer's last move over the window): no move
//   over the panel for a quarter of a second; a hand taking the pointer off an
//   open panel moves it over the panel first.
class PanelCrossing {
public:
    enum class State {
        // Off the panel, and where it is now is not known (only over windows is it seen).
        unseen,
        // Off the panel where it was last seen, which is known: the panel's frame went from under it, or it
        // rests beside, or the panel was hidden from under it.
        stayed,
        // Told to have come in, under XWayland, where X tells an entry alike for a pointer that came and for
        // a
        // window shown where it last saw the pointer, wherever the pointer is now. The move that follows
        // makes
        // it an entry; a dismissal forgets it.
        entryUnconfirmed,
        // On a folded panel that came under a pointer resting where it folded: the panel stays folded, and
        // the first move there (or the panel opened by a click, a key or the app) is the entry.
        entryDeferred,
        // On the panel. Where a panel dismissed under the pointer holds, it is on it and the panel stays
        // folded.
        over,
        // Told to have left while the panel's own frame changed, the pointer still on the frame: a look is
        // pending, and the panel stays hovered until it. An entry or a move undoes the leave.
        leaveChecked,
        // Told to have left an open, hovered panel while the pointer rested on it, under XWayland: it cannot
        // leave without moving over it first, so the panel stays open and hovered, no look pending, until the
        // pointer moves over it or comes in again (over), the panel folds (stayed), the app's menu ends
        // (entryAwaited over the panel, else the leave stands) or the shell covers the screen (it stands).
        leaveHeld,
        // Left, as the look found, under XWayland, the panel still open: the panel hovers no more. An entry
        // told late for the panel's own frame still undoes it; once the panel folds, an entry
        // without a move is XWayland's for a window grown where it last saw the pointer, as from unseen.
        leaveStood,
        // The app's menu ended with the pointer last seen on the open panel, under XWayland, after a leave it
        // held or took: while the menu held the pointer, the panel was told neither its moves nor its
        // crossings (a pointer that went across the panel and off onto another program's window, on KWin and
        // GNOME Shell). X tells an entry as the menu lets the pointer go over the panel; the panel stays open
        // and hovered until that entry (over) or a look a moment later, which finds none: the leave stands.
        entryAwaited,
    };

    enum class Event {
        // The window was told the pointer came in.
        entered,
        // The window was told the pointer left.
        leaveTold,
        // The look a leave checked asked for, a moment after.
        looked,
        // The pointer moved over the window (or, for a window holding it for a drag, anywhere).
        moved,
        // Escape or the close control folds the panel.
        dismissed,
        // The window is ordered out.
        hidden,
        // The window was laid out anew from the model: folded or opened (`expanded`).
        laidOut,
        // The last of the app's menus over the open panel ended.
        menuEnded,
        // The panel moved (a nudge, sent home, a drop) or the display changed: the pointer is asked where it
        // is (`inside`).
        probed,
        // A drag of the player's header moved it (`inside`: the moved frame is under the pointer).
        dragged,
        // The drag ended: the press let the pointer go where it is (`inside`).
        dropped,
        // The watch over a pointer no window reports looked at it (`inside`): one resting where the open
        // panel unfolded from, or on a panel dismissed under it that another window covers.
        watched,
        // A full-screen window took the panel's display or gave it back (`onScreen`).
        onScreenChanged,
        // The shell began or stopped covering the screen (an overview, a lock screen).
        coverBegan,
        coverEnded,
    };

    struct Known {
        // The pointer is seen everywhere (X11); else only over the app's windows (XWayland).
        bool seenEverywhere = true;
        // The panel is ordered front and not kept off its display by a full-screen window.
        bool onScreen = false;
        bool expanded = false;
        bool hovered = false;
        // The pointer, where it is known to be, is on the panel's frame or its reach.
        bool reaches = false;
        // The pointer, where last known, is on the panel or, where seen off windows, the place the open panel
        // unfolded from; for a lay-out, on the frame laid out. Counted only where the state sees the pointer.
        bool inside = false;
        // Seen off windows: the pointer is off the open panel's window, where the panel unfolded from.
        bool besideWindow = false;
        // No move over the panel for a while.
        bool resting = false;
        // The panel's frame changed since the pointer's last move or crossing.
        bool afterOwnFrame = false;
        // Under XWayland: the frame is moving, or moved too lately for its crossings to have come.
        bool frameJustMoved = false;
        // The dismissal hold, as the last step left it: an entry opens nothing.
        bool dismissedUnder = false;
        // The panel came under the pointer without the pointer moving since it folded.
        bool restsWhereFolded = false;
        // The panel folds with this lay-out: it was open at the last.
        bool folding = false;
        // The shell covers the screen (an overview, a lock screen): the pointer is on it.
        bool shellCovers = false;
    };

    enum class Action {
        // As it is.
        nothing,
        // The leave is held: the open panel stays open and hovered.
        hold,
        // Look again a moment later (the event `looked`).
        look,
        // The pointer is on the panel: it hovers.
        open,
        // The pointer may be on the panel: it hovers, and is looked at again a moment later.
        openAndLook,
        // The pointer is off the panel: it hovers no more.
        fold,
        // An entry into a panel dismissed under the pointer: it stays folded.
        keepFolded,
        // The leave stands: the panel hovers no more.
        leave,
    };

    struct Step {
        State next;
        Action action = Action::nothing;
        // Why the state changes, as the hover log prints it.
        const char *why = "";
        // An entry counts: a pointer watched while it rests beside the panel is on it now.
        bool entry = false;
        // Look at the pointer every so often (the event `watched`): no window reports it. The watch goes on
        // while its looks answer so, until an entry, a leave, a fold or a dismissal.
        bool watch = false;
        // The dismissal hold after the step.
        bool dismissedUnder = false;
    };

    // The transitions, by event:
    // - entered: ends a checked or held leave or an awaited entry (over). Under XWayland it is nothing on
    //   the panel, and elsewhere an unconfirmed entry; else it counts (below), also after a leave stood.
    // - moved: ends a checked or held leave or an awaited entry (over); on the frame or reach, counts as an
    //   entry.
    // - a counted entry: over and keeps folded under a dismissal hold; entryDeferred where the pointer rests
    //   where the panel folded; else over and opens.
    // - leaveTold: ignored while a leave is checked or held on screen. With the pointer still on the hovered
    //   frame: held if it rests on the open panel under XWayland (not while the shell covers the screen),
    //   checked if the panel's own frame just changed. Else it stands: stayed where the frame went from under
    //   a pointer seen, unseen otherwise.
    // - looked: on X11 the pointer on the frame keeps the look going; under XWayland a pointer come to rest
    //   on the open panel holds the leave; else it stands (unseen on X11, leaveStood under XWayland).
    // - dismissed: a deferred entry is over, an unconfirmed one forgotten (unseen).
    // - hidden: stayed where the pointer was seen, unseen otherwise.
    // - laidOut: folded, a held leave becomes stayed, and a stood leave or an awaited entry unseen as the
    //   panel folds; opened, a deferred entry is over and the panel hovers.
    // - menuEnded: a held leave off the panel stands; a held or taken leave with the pointer last seen on the
    //   open panel, under XWayland, awaits the entry (the panel hovers again and a look follows).
    // - in entryAwaited, a leave told or a look with no entry come stands.
    // - probed: off the panel, stayed where the pointer is seen (the panel moved from under it) and folds;
    //   on it, over, and opens unless a dismissal hold keeps it folded or a pointer resting where the panel
    //   folded defers the entry.
    // - dragged: over and hovers, or stayed and folds, as the moved frame is under the pointer; dropped
    //   likewise, as the pointer is seen on the panel, whatever holds it folded.
    // - watched: a pointer resting where the open panel unfolded from keeps it open while it is there, and
    //   folds it once gone (stayed).
    // - coverBegan: a held leave or an awaited entry stands. coverEnded, onScreenChanged: nothing.
    // - a leave that stands with the pointer resting where the open panel unfolded from keeps the panel
    //   hovered and watches the pointer.
    // The dismissal hold begins with a dismissal under the pointer. It ends as the panel hides or opens, as
    // it folds away from the pointer, and as a leave, probe or look finds the pointer off the panel on
    // screen; a leave with the pointer on the panel (another window came over it) watches it instead.
    static Step step(State state, Event event, const Known &known);

    // Where the pointer is can be told: everywhere, or by the window's crossings in this state.
    static bool seesPointer(State state, bool seenEverywhere);
    // As the hover log names them.
    static const char *name(State state);
    static const char *name(Event event);
    static const char *name(Action action);
};

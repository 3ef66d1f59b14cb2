#include "PanelCrossing.h"

namespace {
using State = PanelCrossing::State;
using Action = PanelCrossing::Action;
using Step = PanelCrossing::Step;
using Known = PanelCrossing::Known;

Step stay(State state)
{
    return {state};
}

// An entry the pointer's own: the panel opens, unless something holds it folded.
Step countedEntry(const Known &known)
{
    if (known.dismissedUnder)
        return {State::over, Action::keepFolded, "entered", true};
    // The panel moved under a pointer that has not moved since it folded: it stays folded.
    if (known.restsWhereFolded)
        return {State::entryDeferred, Action::nothing, "the panel came under a resting pointer", true};
    return {State::over, Action::open, "entered", true};
}

// The pointer is on the panel, as far as the state lets it be known.
bool on(State state, const Known &known)
{
    return known.inside && PanelCrossing::seesPointer(state, known.seenEverywhere);
}

Step entered(State state, const Known &known)
{
    // XWayland tells no move with an entry: the move that follows tells it was the pointer's.
    const bool unmoved = !known.seenEverywhere;
    switch (state) {
    case State::leaveChecked:
    case State::leaveHeld:
    case State::entryAwaited:
        // The pointer never left.
        return {State::over, Action::nothing, "an entry undid the leave"};
    case State::leaveStood:
        break;
    case State::over:
    case State::entryDeferred:
        // Nothing new: it is on the panel already.
        if (unmoved)
            return stay(state);
        break;
    case State::unseen:
    case State::stayed:
    case State::entryUnconfirmed:
        // XWayland tells an entry to a window that appears where it last saw the pointer, wherever the
        // pointer is now; a real entry brings a move at once, and that move makes it one.
        if (unmoved)
            return {State::entryUnconfirmed, Action::nothing, "an entry without a move"};
        break;
    }
    return countedEntry(known);
}

Step moved(State state, const Known &known)
{
    switch (state) {
    case State::over:
        return stay(state);
    case State::leaveChecked:
    case State::leaveHeld:
    case State::entryAwaited:
        return {State::over, Action::nothing, "moved over the panel"};
    case State::unseen:
    case State::stayed:
    case State::leaveStood:
        // A window holding the pointer for a drag is told its moves off the window too.
        if (!known.reaches)
            return stay(state);
        break;
    case State::entryUnconfirmed:
    case State::entryDeferred:
        break;
    }
    // A panel dismissed under the pointer stays folded however it moves there.
    return countedEntry(known);
}

Step leaveTold(State state, const Known &known)
{
    // Told again: the first is set aside already. A panel kept off screen (a full-screen window took the
    // display) has been left, whatever was set aside.
    if ((state == State::leaveChecked || state == State::leaveHeld) && known.onScreen)
        return stay(state);
    // Told now, after the menu let the pointer go, the leave is the pointer's.
    if (state == State::entryAwaited)
        return {State::unseen, Action::leave, "left"};
    const bool sees = PanelCrossing::seesPointer(state, known.seenEverywhere);
    if (sees && known.hovered && known.onScreen && known.reaches) {
        // The shell covering the screen has taken the pointer, which may go where no sign comes from.
        if (known.shellCovers)
            return {State::unseen, Action::leave, "a leave told while the shell covers the screen"};
        // Seen only over windows, a pointer leaving an open panel moves over it first; a leave told while it
        // rests is the compositor's (a surface found anew), whatever it tells, and the next move says more.
        if (!known.seenEverywhere && known.expanded && known.resting)
            return {State::leaveHeld, Action::hold, "a leave told while the pointer rests on the open panel"};
        // A frame of the panel's own is no leave while the pointer is on the frame still (X re-cuts a
        // resized window's shape, a compositor finds the surface anew): the entry that undoes it follows.
        if (known.afterOwnFrame || known.frameJustMoved)
            return {State::leaveChecked, Action::look, "the panel changed its frame under the pointer"};
    }
    // The window went from under a pointer that has not moved: it is where it was last seen.
    return {sees && known.afterOwnFrame ? State::stayed : State::unseen, Action::leave, "left"};
}

Step looked(State state, const Known &known)
{
    if (state == State::entryAwaited)
        return {State::unseen, Action::leave, "no entry came as the app's menu ended"};
    if (state != State::leaveChecked)
        return stay(state);
    // Seen everywhere, the pointer leaves when it leaves the frame; seen only over windows, the entry has
    // come by the first look, or the leave was the pointer's.
    if (known.seenEverywhere && known.onScreen && known.reaches)
        return {state, Action::look};
    // Come to rest meanwhile where it was last seen on the open panel: held, as a leave told now would be.
    if (!known.seenEverywhere && known.expanded && known.hovered && known.onScreen && known.reaches
        && known.resting && !known.shellCovers)
        return {State::leaveHeld, Action::hold, "the pointer rests on the open panel by the look"};
    return {known.seenEverywhere ? State::unseen : State::leaveStood, Action::leave, "left"};
}

Step menuEnded(State state, const Known &known)
{
    // The menu is a window of the app's: it followed the pointer, which is where it last saw it. A leave
    // held for the menu's coming stands if that is off the panel.
    if (state == State::leaveHeld && !known.reaches)
        return {State::unseen, Action::leave, "left"};
    // While the menu held the pointer, the panel was told neither moves nor crossings: where the menu last
    // saw it may be the panel's edge it went off by. A leave held for the menu's coming, or taken (the
    // pointer had just moved), is undone by the entry X tells as the menu lets the pointer go over the panel.
    const bool leaveTaken
        = state == State::unseen || state == State::leaveStood || state == State::entryUnconfirmed;
    if ((state == State::leaveHeld || (leaveTaken && !known.hovered)) && !known.seenEverywhere
        && known.expanded && known.onScreen && known.reaches)
        return {State::entryAwaited, known.hovered ? Action::look : Action::openAndLook,
            "the app's menu ended over the open panel"};
    return stay(state);
}

Step probed(State state, const Known &known)
{
    if (!on(state, known)) {
        // The panel went from under the pointer, which stays where it was seen.
        const State next = PanelCrossing::seesPointer(state, known.seenEverywhere) ? State::stayed : state;
        return {
            next, known.hovered ? Action::fold : Action::nothing, "the panel moved from under the pointer"};
    }
    switch (state) {
    case State::over:
    case State::leaveChecked:
    case State::leaveHeld:
    case State::entryAwaited:
        if (known.hovered)
            return {State::over, Action::nothing, "the pointer is on the panel"};
        break;
    case State::unseen:
    case State::stayed:
    case State::entryUnconfirmed:
    case State::entryDeferred:
    case State::leaveStood:
        if (known.hovered)
            return stay(state);
        break;
    }
    if (known.dismissedUnder)
        return {State::over, Action::keepFolded, "the panel is under the pointer"};
    // A panel that folded reopens when the pointer moves into it, not when it moves under the pointer.
    if (known.restsWhereFolded)
        return {State::entryDeferred, Action::nothing, "the panel came under a resting pointer"};
    return {State::over, Action::open, "the panel came under the pointer"};
}

Step watched(State state, const Known &known)
{
    const bool inside = on(state, known);
    // Where it unfolded from, the open panel stays open; gone from there, it folds.
    if (known.expanded && inside)
        return {state, Action::nothing, "", false, true};
    if (known.hovered && !inside)
        return {PanelCrossing::seesPointer(state, known.seenEverywhere) ? State::stayed : state, Action::fold,
            "the resting pointer left"};
    return stay(state);
}

// The dismissal hold after a step: whether the pointer is still on the panel it was dismissed under.
bool holdAfter(State state, PanelCrossing::Event event, const Known &known, const Step &step)
{
    using Event = PanelCrossing::Event;
    switch (event) {
    case Event::dismissed:
        return on(state, known);
    case Event::hidden:
        return false;
    case Event::laidOut:
        // Opened, or folded away from the pointer: the pointer is off the folded panel, its next entry
        // counts.
        return known.dismissedUnder && !known.expanded && known.inside;
    case Event::dragged:
        return known.dismissedUnder;
    case Event::dropped:
        // Dropped away from the pointer (sent home as it landed): the pointer is off the panel.
        return known.dismissedUnder && on(step.next, known);
    default:
        break;
    }
    if (!known.dismissedUnder || !known.onScreen)
        return known.dismissedUnder;
    // A window coming over the panel is told as a leave with the pointer still there; a full-screen window
    // taking the display is no leave of the pointer's at all.
    if (step.action == Action::leave || event == Event::probed || event == Event::watched
        || event == Event::onScreenChanged)
        return on(step.next, known);
    return true;
}

Step crossingStep(State state, PanelCrossing::Event event, const Known &known)
{
    using Event = PanelCrossing::Event;
    switch (event) {
    case Event::entered:
        return entered(state, known);
    case Event::moved:
        return moved(state, known);
    case Event::leaveTold:
        return leaveTold(state, known);
    case Event::looked:
        return looked(state, known);
    case Event::dismissed:
        if (state == State::entryDeferred)
            return {State::over, Action::nothing, "dismissed"};
        if (state == State::entryUnconfirmed)
            return {State::unseen, Action::nothing, "dismissed"};
        return stay(state);
    case Event::hidden:
        // Gone from under the pointer, which stays where it was seen, if it was.
        return {PanelCrossing::seesPointer(state, known.seenEverywhere) ? State::stayed : State::unseen,
            Action::nothing, "hidden"};
    case Event::laidOut:
        // A held leave only keeps an open panel: folded, the pointer is where it was last seen, and no later
        // entry is taken for the one that undoes the leave.
        if (!known.expanded && state == State::leaveHeld)
            return {State::stayed, Action::nothing, "folded while a leave was held"};
        // Only a late entry for the open panel's own frame undoes a stood leave; one told after the fold is
        // XWayland's for a window grown where it last saw the pointer.
        if (known.folding && state == State::leaveStood)
            return {State::unseen, Action::nothing, "folded after the leave stood"};
        if (!known.expanded && state == State::entryAwaited)
            return {State::unseen, Action::nothing, "folded while an entry was awaited"};
        // Opened by a click, a key or the app while the entry was held back: the pointer it was held back for
        // is on the open panel, and no later move is an entry.
        if (known.expanded && state == State::entryDeferred)
            return {State::over, Action::open, "opened under the pointer"};
        return stay(state);
    case Event::menuEnded:
        return menuEnded(state, known);
    case Event::probed:
        return probed(state, known);
    case Event::dragged:
        // Each move tells the hover anew, as the frame follows the pointer or is held at the display's edge.
        if (known.inside)
            return {State::over, Action::open, "dragged under the pointer"};
        return {State::stayed, Action::fold, "dragged from under the pointer"};
    case Event::dropped:
        if (on(state, known))
            return {State::over, Action::open, "dropped under the pointer"};
        return {PanelCrossing::seesPointer(state, known.seenEverywhere) ? State::stayed : state, Action::fold,
            "dropped away from the pointer"};
    case Event::watched:
        return watched(state, known);
    case Event::onScreenChanged:
        return stay(state);
    case Event::coverBegan:
        // The shell came over the panel: a leave held for a resting pointer was the shell's, and the pointer
        // is free to go where the panel cannot see it.
        if (state == State::leaveHeld || state == State::entryAwaited)
            return {State::unseen, Action::leave, "the shell covers the screen"};
        return stay(state);
    case Event::coverEnded:
        return stay(state);
    }
    return stay(state);
}

} // namespace

PanelCrossing::Step PanelCrossing::step(State state, Event event, const Known &known)
{
    Step step = crossingStep(state, event, known);
    // The open panel slid from under a pointer that rests where it unfolded from: it stays hovered while the
    // pointer is there.
    if (step.action == Action::leave && known.hovered && known.besideWindow) {
        step.action = Action::nothing;
        step.watch = true;
    }
    step.dismissedUnder = holdAfter(state, event, known, step);
    // Dismissed under a pointer that another window now covers: no sign comes as it leaves.
    if (step.dismissedUnder && step.action == Action::leave && known.onScreen)
        step.watch = true;
    if (event == Event::watched && step.dismissedUnder && known.onScreen)
        step.watch = true;
    return step;
}

bool PanelCrossing::seesPointer(State state, bool seenEverywhere)
{
    if (seenEverywhere)
        return true;
    // The pointer is known where it is while it is over the window, or since the window went from under it
    // without its moving.
    switch (state) {
    case State::stayed:
    case State::entryDeferred:
    case State::over:
    case State::leaveChecked:
    case State::leaveHeld:
    case State::entryAwaited:
        return true;
    case State::unseen:
    case State::entryUnconfirmed:
    case State::leaveStood:
        break;
    }
    return false;
}

const char *PanelCrossing::name(State state)
{
    switch (state) {
    case State::unseen:
        return "unseen";
    case State::stayed:
        return "stayed";
    case State::entryUnconfirmed:
        return "entry unconfirmed";
    case State::entryDeferred:
        return "entry deferred";
    case State::over:
        return "over";
    case State::leaveChecked:
        return "leave checked";
    case State::leaveHeld:
        return "leave held";
    case State::leaveStood:
        return "leave stood";
    case State::entryAwaited:
        return "entry awaited";
    }
    return "?";
}

const char *PanelCrossing::name(Event event)
{
    switch (event) {
    case Event::entered:
        return "entered";
    case Event::leaveTold:
        return "leave told";
    case Event::looked:
        return "looked";
    case Event::moved:
        return "moved";
    case Event::dismissed:
        return "dismissed";
    case Event::hidden:
        return "hidden";
    case Event::laidOut:
        return "laid out";
    case Event::menuEnded:
        return "menu ended";
    case Event::probed:
        return "probed";
    case Event::dragged:
        return "dragged";
    case Event::dropped:
        return "dropped";
    case Event::watched:
        return "watched";
    case Event::onScreenChanged:
        return "on screen changed";
    case Event::coverBegan:
        return "cover began";
    case Event::coverEnded:
        return "cover ended";
    }
    return "?";
}

const char *PanelCrossing::name(Action action)
{
    switch (action) {
    case Action::nothing:
        return "nothing";
    case Action::hold:
        return "hold";
    case Action::look:
        return "look";
    case Action::open:
        return "open";
    case Action::openAndLook:
        return "open and look";
    case Action::fold:
        return "fold";
    case Action::keepFolded:
        return "keep folded";
    case Action::leave:
        return "leave";
    }
    return "?";
}

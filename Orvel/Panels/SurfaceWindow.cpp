#include "SurfaceWindow.h"

#include "FloatingPanel.h"
#include "MenuTracker.h"
#include "Preferences.h"
#include "Screens.h"
#include "ShellCover.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace {
const char *flag(bool value)
{
    return value ? "1" : "0";
}

// The frame as the log has always written it: {{x, y}, {width, height}}.
QString text(const Rect &rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.minX())
        .arg(rect.minY())
        .arg(rect.width())
        .arg(rect.height());
}

bool underNotch(const PanelModel &model)
{
    const ScreenGeometry geometry = model.effectiveGeometry();
    return model.kind() == SurfaceKind::notch && geometry.notchWidth > 0 && geometry.topInset > 0;
}

QCoro::Task<void> shrinkLater(Scheduler &scheduler, QPointer<SurfaceWindow> window, TaskHandle self)
{
    const bool slept = co_await scheduler.sleep(SurfaceWindow::shrinkDelay, self);
    if (!slept || self.isCancelled() || !window)
        co_return;
    // Opened again meanwhile: the large frame stays.
    if (!window->model().isExpanded())
        window->update(false);
}

// Looks at a pointer that no window reports, every so often, for as long as `look` says.
QCoro::Task<void> followPointer(
    Scheduler &scheduler, QPointer<SurfaceWindow> window, TaskHandle self, std::function<bool()> look)
{
    for (;;) {
        const bool slept = co_await scheduler.sleep(SurfaceWindow::restingPointerInterval, self);
        if (!slept || self.isCancelled() || !window || !look())
            co_return;
    }
}
} // namespace

std::function<std::unique_ptr<PanelWindow>(PanelModel &)> SurfaceWindow::floatingPanels(
    Screens &screens, Desktop &desktop, Scheduler &scheduler, QQmlEngine &engine)
{
    return [&screens, &desktop, &scheduler, &engine](PanelModel &model) -> std::unique_ptr<PanelWindow> {
        const QByteArray view
            = QByteArrayLiteral("import QtQuick\nimport Orvel\n") + surfaceViewType + " {}\n";
        return std::make_unique<FloatingPanel>(screens, desktop, scheduler, engine, view,
            QVariantMap{{QStringLiteral("model"), QVariant::fromValue(&model)}});
    };
}

SurfaceWindow::SurfaceWindow(SurfaceKind kind, const ScreenGeometry &geometry, const QString &displayID,
    Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_displayID(displayID)
{
    if (!m_services.preferences || !m_services.scheduler || !m_services.screens || !m_services.reportPanel
        || !m_services.chrome || !m_services.makeWindow)
        qFatal("SurfaceWindow is missing a service");

    m_model = std::make_unique<PanelModel>(kind, geometry, *m_services.scheduler);
    m_model->setPosition(storedPosition(preferences(), displayID));

    const Rect initial = kind == SurfaceKind::sidebar
        ? geometry.sidebarFrame(false)
        : geometry.playerFrame(false, m_model->position(), SkillChrome::none, false);
    m_panel = m_services.makeWindow(*m_model);
    m_panel->setFrame(initial);
    m_panel->setHasShadow(kind == SurfaceKind::sidebar);
    m_panel->setLevel(PanelWindow::floatingLevel);
    m_panel->setTitle(title(kind));

    const QPointer<SurfaceWindow> self(this);
    m_panel->escape = [self] {
        if (self)
            self->model().dismiss();
    };
    m_panel->pointerChanged = [self](bool inside) {
        if (self)
            self->pointerCrossed(inside);
    };
    m_panel->pointerMoved = [self] {
        if (self)
            self->pointerMoved();
    };
    m_panel->onScreenChanged = [self] {
        if (self)
            self->onScreenChanged();
    };
    m_panel->keyboardLeft = [self] {
        if (self)
            self->model().keyboardLeft();
    };
    m_panel->keyboardReturned = [self] {
        if (!self)
            return;
        // A folded panel takes no keys: they go back to the window that had them.
        if (self->model().isExpanded())
            self->model().keyboardReturned();
        else
            self->panel().resignKey();
    };

    PanelModel &model = *m_model;
    model.onChange = [self] {
        if (self)
            self->update(true);
    };
    model.onDrop = [self] { return self && self->dropped(); };
    model.onDismiss = [self] {
        if (self)
            self->dismissing();
    };
    model.onDragStart = [self](Point point) {
        if (self)
            self->dragStarted(point);
    };
    model.onDragMove = [self](Point point) {
        if (self)
            self->dragMoved(point);
    };
    model.onDragEnd = [self] {
        if (self)
            self->storePosition();
    };
    model.onResetPosition = [self] {
        if (self)
            self->resetPosition();
    };
    model.onNudge = [self](double dx, double dy) { return self && self->nudge(dx, dy); };

    // Each menu event is handled on a later turn, as the menu settles first.
    if (MenuTracker *menus = m_services.menus) {
        m_menuObservers.append(
            connect(menus, &MenuTracker::began, this, &SurfaceWindow::menuBegan, Qt::QueuedConnection));
        m_menuObservers.append(
            connect(menus, &MenuTracker::ended, this, &SurfaceWindow::menuEnded, Qt::QueuedConnection));
    }
    if (ShellCover *cover = m_services.cover) {
        m_shellCovers = cover->covers();
        connect(cover, &ShellCover::changed, this, [this, cover] { shellCovered(cover->covers()); });
    }

    update(false);
}

SurfaceWindow::~SurfaceWindow()
{
    m_shrinkTask.cancel();
    m_pointerWatch.cancel();
    m_leaveCheck.cancel();
    // The model's closures hold this window weakly; the window goes first, while they can still tell.
    m_panel.reset();
    m_model.reset();
}

QString SurfaceWindow::title(SurfaceKind kind)
{
    return kind == SurfaceKind::notch ? QStringLiteral("Orvel \u2014 Notch")
                                      : QStringLiteral("Orvel \u2014 Sidebar");
}

std::optional<PlayerPosition> SurfaceWindow::storedPosition(
    const Preferences &preferences, const QString &displayID)
{
    const auto &positions = preferences.playerPositions();
    const auto found = positions.constFind(displayID);
    return found == positions.constEnd() ? std::nullopt : std::optional<PlayerPosition>(*found);
}

bool SurfaceWindow::pointerInside() const
{
    // Where the pointer is seen only over windows, it is on none of this one's places unless it is on the
    // window.
    return seesPointer() && pointerOnPanel(m_services.screens->pointer());
}

bool SurfaceWindow::pointerOnPanel(Point pointer) const
{
    return m_panel->covers(pointer) || (countsUnfoldedFrom() && unfoldedFrom().contains(pointer));
}

bool SurfaceWindow::seesPointer() const
{
    return PanelCrossing::seesPointer(m_crossing, m_services.screens->seesPointerEverywhere());
}

bool SurfaceWindow::countsUnfoldedFrom() const
{
    // The place lies off the open panel's window: it counts only where the pointer is seen off windows.
    return m_model->isExpanded() && m_services.screens->seesPointerEverywhere();
}

Rect SurfaceWindow::unfoldedFrom() const
{
    const PanelModel &model = *m_model;
    if (model.kind() == SurfaceKind::sidebar)
        return model.geometry().sidebarTabPlace();
    return model.geometry().playerFrame(
        false, model.position(), m_services.chrome(model.peeking()), model.announcing());
}

bool SurfaceWindow::restsWhereFolded(Point pointer) const
{
    return m_pointerAtFold && *m_pointerAtFold == pointer;
}

PanelCrossing::Known SurfaceWindow::known() const
{
    const Point pointer = m_services.screens->pointer();
    PanelCrossing::Known known;
    known.seenEverywhere = m_services.screens->seesPointerEverywhere();
    known.onScreen = m_panel->isOnScreen();
    known.expanded = m_model->isExpanded();
    known.hovered = m_model->hovered();
    known.reaches = m_panel->reaches(pointer);
    known.resting = pointerResting();
    known.frameJustMoved = frameJustMoved();
    known.dismissedUnder = m_heldByDismissal;
    known.restsWhereFolded = restsWhereFolded(pointer);
    known.shellCovers = m_shellCovers;
    known.inside = pointerOnPanel(pointer);
    known.besideWindow
        = countsUnfoldedFrom() && !m_panel->covers(pointer) && unfoldedFrom().contains(pointer);
    return known;
}

PanelCrossing::Step SurfaceWindow::feed(PanelCrossing::Event event, const PanelCrossing::Known &known)
{
    using Action = PanelCrossing::Action;
    const PanelCrossing::Step step = PanelCrossing::step(m_crossing, event, known);
    if (step.next != Crossing::leaveChecked && step.next != Crossing::entryAwaited) {
        m_leaveCheck.cancel();
        m_leaveCheck = {};
    }
    if (step.next != m_crossing) {
        qCDebug(lcHover, "crossing %s: %s -> %s on %s (%s)", qPrintable(m_panel->title()),
            PanelCrossing::name(m_crossing), PanelCrossing::name(step.next), PanelCrossing::name(event),
            step.why);
        m_crossing = step.next;
    }
    m_heldByDismissal = step.dismissedUnder;
    // A look of the watch itself goes on by answering so.
    if (step.watch && event != PanelCrossing::Event::watched)
        watchPointer();
    else if (event != PanelCrossing::Event::watched
        && (step.entry || step.action == Action::leave || step.action == Action::fold
            || event == PanelCrossing::Event::dismissed))
        stopWatchingPointer();
    switch (step.action) {
    case Action::nothing:
        break;
    case Action::hold:
        // The shell may have taken the pointer and not said so yet, or say it only when asked.
        if (m_services.cover)
            m_services.cover->look();
        break;
    case Action::look:
        // The look itself goes on by answering so.
        if (event != PanelCrossing::Event::looked)
            checkLeave();
        break;
    case Action::open:
        m_model->hover(true);
        break;
    case Action::openAndLook:
        m_model->hover(true);
        checkLeave();
        break;
    case Action::fold:
        m_model->hover(false);
        break;
    case Action::keepFolded:
        qCDebug(lcHover, "dismissed under the pointer: %s stays folded", qPrintable(m_panel->title()));
        break;
    case Action::leave:
        leave();
        break;
    }
    return step;
}

void SurfaceWindow::pointerCrossed(bool inside)
{
    PanelCrossing::Known now = known();
    // The panel's own frame changed since the pointer last moved or crossed.
    now.afterOwnFrame = m_panel->frameChanges() != m_framesAtPointer;
    m_framesAtPointer = m_panel->frameChanges();
    feed(inside ? PanelCrossing::Event::entered : PanelCrossing::Event::leaveTold, now);
}

void SurfaceWindow::shellCovered(bool covers)
{
    if (covers == m_shellCovers)
        return;
    m_shellCovers = covers;
    feed(covers ? PanelCrossing::Event::coverBegan : PanelCrossing::Event::coverEnded, known());
}

bool SurfaceWindow::pointerResting() const
{
    return m_services.scheduler->now() - m_movedAt >= restingAfter;
}

bool SurfaceWindow::frameJustMoved() const
{
    // Through XWayland the crossings a frame brings may come after the next frame and after the entry
    // or move another brought: while the frame moves, and until the first look after, a leave may be its.
    if (m_services.screens->seesPointerEverywhere())
        return false;
    return m_panel->isAnimating()
        || m_services.scheduler->now() - m_panel->frameChangedAt() < restingPointerInterval;
}

void SurfaceWindow::leave()
{
    // Left by a pointer that moved: coming back is an entry, wherever it lands.
    if (m_pointerAtFold && *m_pointerAtFold != m_services.screens->pointer())
        m_pointerAtFold.reset();
    m_model->hover(false);
}

void SurfaceWindow::checkLeave()
{
    Scheduler &scheduler = *m_services.scheduler;
    const QPointer<SurfaceWindow> self(this);
    const auto look = [this] {
        // Answered by the look itself: the task goes on only if the step asks for another.
        const TaskHandle running = std::exchange(m_leaveCheck, {});
        if (feed(PanelCrossing::Event::looked, known()).action != PanelCrossing::Action::look)
            return false;
        m_leaveCheck = running;
        return true;
    };
    m_leaveCheck = scheduler.spawn(
        [&scheduler, self, look](TaskHandle task) { return followPointer(scheduler, self, task, look); });
}

void SurfaceWindow::onScreenChanged()
{
    // Kept off its display by a full-screen window, an open panel is not looked at: no fast polling.
    report();
    // The full-screen window had the pointer's crossings: one that left the panel meanwhile ended its hold.
    feed(PanelCrossing::Event::onScreenChanged, known());
}

void SurfaceWindow::pointerMoved()
{
    // Moves come only over the window: where the pointer is now is known.
    m_movedAt = m_services.scheduler->now();
    m_model->pointerMovedOver();
    m_framesAtPointer = m_panel->frameChanges();
    feed(PanelCrossing::Event::moved, known());
}

void SurfaceWindow::dismissing()
{
    // Asked before anything is cleared, so the strip beside the open sidebar still counts.
    PanelCrossing::Known now = known();
    now.inside = now.inside && m_panel->isVisible();
    feed(PanelCrossing::Event::dismissed, now);
}

void SurfaceWindow::watchPointer()
{
    if (watchingPointer())
        return;
    qCDebug(lcHover, "watching the pointer by %s", qPrintable(m_panel->title()));
    Scheduler &scheduler = *m_services.scheduler;
    const QPointer<SurfaceWindow> self(this);
    // Answered by the step: the watch goes on while it asks for it.
    const auto look = [this] {
        const TaskHandle running = std::exchange(m_pointerWatch, {});
        if (!feed(PanelCrossing::Event::watched, known()).watch)
            return false;
        m_pointerWatch = running;
        return true;
    };
    m_pointerWatch = scheduler.spawn(
        [&scheduler, self, look](TaskHandle task) { return followPointer(scheduler, self, task, look); });
}

void SurfaceWindow::stopWatchingPointer()
{
    m_pointerWatch.cancel();
    m_pointerWatch = {};
}

void SurfaceWindow::update(bool animated)
{
    PanelModel &model = *m_model;
    PanelWindow &panel = *m_panel;
    const bool notch = model.kind() == SurfaceKind::notch;

    panel.setCollectionBehavior(
        preferences().showInFullScreen() ? fullScreenAuxiliaryBehavior : fullScreenNoneBehavior);
    const bool home = underNotch(model);
    const int level = home ? notchLevel : PanelWindow::floatingLevel;
    if (panel.level() != level)
        panel.setLevel(level);

    const SkillChrome chrome = notch ? m_services.chrome(model.peeking()) : SkillChrome::none;
    model.applySkills(model.effectiveGeometry().resolvedPlacement(chrome));

    const bool expanded = model.isExpanded();
    const bool folding = m_lastExpanded && !expanded;
    const Rect target = notch
        ? model.geometry().playerFrame(expanded, model.position(), chrome, model.announcing())
        : model.geometry().sidebarFrame(expanded);
    // Noted before the frame changes: a crossing with the pointer still there is the panel's doing.
    const bool onTarget = target.contains(m_services.screens->pointer());
    if (expanded) {
        m_pointerAtFold.reset();
    } else if ((m_lastExpanded || m_pointerAtFold) && target != panel.frame() && !model.isDragging()) {
        if (seesPointer())
            m_pointerAtFold = m_services.screens->pointer();
        else
            m_pointerAtFold.reset();
    }
    // Seen only over the app's windows, the pointer on the strip beside the open sidebar is followed by
    // a reach of the sidebar's window there. Folded too: XWayland tells a leave only from the window the
    // compositor last gave the pointer, which does not change under a pointer at rest.
    const bool reachesStrip = !notch && !m_services.screens->seesPointerEverywhere();
    panel.setReach(reachesStrip ? model.geometry().sidebarTabPlace() : Rect());
    const bool motion = preferences().motionPolicy().allows(AnimationFeature::panels);

    if (home) {
        // Under the notch the view animates inside a window that grows at once
        // and, after a fold, shrinks only once the view has folded.
        m_shrinkTask.cancel();
        m_shrinkTask = {};
        if (!expanded && m_lastExpanded && animated && motion && target.height() < panel.frame().height())
            startShrink();
        else
            panel.setFrame(target);
    } else if (animated && motion && expanded != m_lastExpanded) {
        panel.animateFrame(target, expansionSeconds);
    } else {
        panel.setFrame(target);
    }

    qCDebug(lcHover,
        "update %s animated=%s expanded=%s peeking=%s target=%s now=%s level=%d shrinkPending=%s",
        qPrintable(panel.title()), flag(animated), flag(expanded), flag(model.peeking()),
        qPrintable(text(target)), qPrintable(text(panel.frame())), panel.level(), flag(shrinkPending()));

    // A folded panel takes no keys: the window that had them gets them back.
    if (!expanded && m_lastExpanded && !model.isDragging())
        panel.resignKey();
    m_lastExpanded = expanded;
    report();
    PanelCrossing::Known now = known();
    now.folding = folding;
    now.inside = onTarget;
    feed(PanelCrossing::Event::laidOut, now);
}

void SurfaceWindow::startShrink()
{
    Scheduler &scheduler = *m_services.scheduler;
    const QPointer<SurfaceWindow> self(this);
    m_shrinkTask
        = scheduler.spawn([&scheduler, self](TaskHandle task) { return shrinkLater(scheduler, self, task); });
}

void SurfaceWindow::report()
{
    m_services.reportPanel(m_model->id(), m_model->isExpanded() && m_panel->isOnScreen());
}

void SurfaceWindow::show()
{
    m_panel->orderFront();
    update(false);
}

void SurfaceWindow::hide()
{
    stopWatchingPointer();
    feed(PanelCrossing::Event::hidden, known());
    m_panel->orderOut();
    m_services.reportPanel(m_model->id(), false);
}

void SurfaceWindow::takeKeyboard()
{
    m_model->openByKeyboard(true);
    m_panel->makeKey();
}

void SurfaceWindow::close()
{
    for (const auto &observer : std::as_const(m_menuObservers))
        disconnect(observer);
    m_menuObservers.clear();
    m_shrinkTask.cancel();
    m_leaveCheck.cancel();
    stopWatchingPointer();
    m_panel->orderOut();
    m_services.reportPanel(m_model->id(), false);
    m_panel->close();
}

double SurfaceWindow::headerTop(const Rect &frame) const
{
    return m_model->opensUpward() ? frame.minY() + headerHeight : frame.maxY();
}

PlayerPosition SurfaceWindow::positionOf(const Rect &frame) const
{
    // The stored top is the header's, wherever the body unfolds.
    const double top = headerTop(frame);
    return PlayerPosition(Rect(frame.minX(), top - headerHeight, frame.width(), headerHeight),
        m_model->geometry().visibleFrame);
}

void SurfaceWindow::dragStarted(Point point)
{
    const Rect frame = m_panel->frame();
    m_dragOffset.x = std::clamp(point.x - frame.midX(), -maximumGrabOffset, maximumGrabOffset);
    m_dragOffset.y = std::clamp(headerTop(frame) - point.y, 0.0, headerHeight);
    m_model->collapse();
}

void SurfaceWindow::dragMoved(Point point)
{
    if (m_model->kind() != SurfaceKind::notch)
        return;
    const Size size = m_panel->frame().size;
    // The header's top keeps its distance above the pointer.
    const Rect proposed(point.x - m_dragOffset.x - size.width / 2, point.y + m_dragOffset.y - size.height,
        size.width, size.height);
    m_model->setPosition(PlayerPosition(proposed, m_model->geometry().visibleFrame));
    update(false);
    PanelCrossing::Known now = known();
    now.inside = m_panel->frame().contains(point);
    feed(PanelCrossing::Event::dragged, now);
}

void SurfaceWindow::storePosition()
{
    PanelModel &model = *m_model;
    model.setPosition(model.geometry().anchored(positionOf(m_panel->frame())));
    preferences().setPlayerPosition(model.position(), m_displayID);
    if (!model.position())
        update(true);
}

bool SurfaceWindow::nudge(double dx, double dy)
{
    PanelModel &model = *m_model;
    if (model.kind() != SurfaceKind::notch || !preferences().dragEnabled())
        return false;
    const Rect frame = m_panel->frame();
    const ScreenGeometry &geometry = model.geometry();
    const std::optional<PlayerPosition> to = geometry.nudged(
        model.atHome() ? std::nullopt : std::optional(positionOf(frame)), positionOf(frame.offsetBy(dx, dy)));
    const Rect target = geometry.playerFrame(
        model.isExpanded(), to, m_services.chrome(model.peeking()), model.announcing());
    // Held at the display's edge, or moved against the step (Up off home under a notch lowers it): no move.
    // The header is what moves: across the middle the body flips to its other side.
    const double headerRise
        = (geometry.opensUpward(to) ? target.minY() + headerHeight : target.maxY()) - headerTop(frame);
    if ((target.midX() - frame.midX()) * dx + headerRise * dy <= 0)
        return false;
    model.setPosition(to);
    update(false);
    // Stored as it stands, inside the display's margins.
    if (to)
        model.setPosition(positionOf(m_panel->frame()));
    preferences().setPlayerPosition(model.position(), m_displayID);
    reprobePointer();
    return true;
}

void SurfaceWindow::resetPosition()
{
    m_model->setPosition(std::nullopt);
    preferences().setPlayerPosition(std::nullopt, m_displayID);
    update(false);
    reprobePointer();
}

void SurfaceWindow::reprobePointer()
{
    feed(PanelCrossing::Event::probed, known());
}

bool SurfaceWindow::dropped()
{
    return feed(PanelCrossing::Event::dropped, known()).action == PanelCrossing::Action::open;
}

void SurfaceWindow::menuBegan()
{
    if (!m_model->isExpanded() && m_menuTrackingDepth < 1)
        return;
    if (++m_menuTrackingDepth == 1)
        m_model->setInteracting(true);
}

void SurfaceWindow::menuEnded()
{
    if (m_menuTrackingDepth < 1)
        return;
    if (--m_menuTrackingDepth > 0)
        return;
    feed(PanelCrossing::Event::menuEnded, known());
    // Ending the interaction re-runs the hover the step left, so a panel the pointer left folds after the
    // leave delay: the model's timing, not a decision on where the pointer is.
    m_model->setInteracting(false);
}

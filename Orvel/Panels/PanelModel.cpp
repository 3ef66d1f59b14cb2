/*
 * Holds one panel's state for its QML view and its owner: kind, screen geometry, an optional
 * stored player position, the PanelInteraction record, and the peeking, dragging and announcement
 * flags, with each setter emitting its signal only on a real change. Hover crossings, drags, keys
 * and pins all change the interaction through changeInteraction, and fireChange tells the owner
 * through onChange. Hover decisions and announcements run as tasks spawned on the Scheduler. Each
 * task holds a guarded pointer to the model and stops if the model is gone or the task is
 * cancelled; a new task cancels the one it replaces, and the destructor cancels both.
 */
#include "PanelModel.h"

#include <cmath>
#include <utility>

// Hover tracing is quiet by default: the category logs only warnings unless its debug output is
// enabled.
Q_LOGGING_CATEGORY(lcHover, "com.velbrandtoro.Orvel.hover", QtWarningMsg)

namespace {
const char *flag(bool value)
{
    return value ? "1" : "0";
}
} // namespace

PanelModel::PanelModel(
    SurfaceKind kind, const ScreenGeometry &geometry, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_id(QUuid::createUuid())
    , m_kind(kind)
    , m_scheduler(scheduler)
    , m_geometry(geometry)
{
}

PanelModel::~PanelModel()
{
    m_hoverTask.cancel();
    m_announcementTask.cancel();
}

void PanelModel::setGeometry(const ScreenGeometry &geometry)
{
    if (m_geometry == geometry)
        return;
    m_geometry = geometry;
    emit geometryChanged();
}

void PanelModel::setPosition(const std::optional<PlayerPosition> &position)
{
    if (m_position == position)
        return;
    const bool wasHome = atHome();
    m_position = position;
    emit positionChanged();
    // geometryChanged follows only when atHome() flips, since effectiveGeometry depends on whether
    // a position is stored.
    if (wasHome != atHome())
        emit geometryChanged();
}

ScreenGeometry PanelModel::effectiveGeometry() const
{
    if (!m_position)
        return m_geometry;
    // A player with a stored position keeps the screen's frames, and the remaining fields become
    // zero or empty.
    return ScreenGeometry(m_geometry.frame, m_geometry.visibleFrame, 0, 0, std::nullopt);
}

bool PanelModel::opensUpward() const
{
    // Only a notch player away from home opens upward, and only with topY above 0.5: at 0.7 it
    // does, at 0.5 or at home it does not.
    return m_kind == SurfaceKind::notch && m_position && m_position->topY > 0.5;
}

void PanelModel::fireChange()
{
    if (onChange)
        onChange();
}

void PanelModel::setPeeking(bool on)
{
    if (m_peeking == on)
        return;
    m_peeking = on;
    emit peekingChanged();
}

void PanelModel::setDragging(bool on)
{
    if (m_isDragging == on)
        return;
    m_isDragging = on;
    emit isDraggingChanged();
}

void PanelModel::setAnnouncing(bool on)
{
    if (m_announcing == on)
        return;
    m_announcing = on;
    qCDebug(lcHover, "announcement %s %s", on ? "begun" : "ended", qPrintable(kindName()));
    emit announcingChanged();
}

void PanelModel::setShowsAnnouncement(bool on)
{
    if (m_showsAnnouncement == on)
        return;
    m_showsAnnouncement = on;
    emit showsAnnouncementChanged();
}

void PanelModel::changeInteraction(const std::function<void(PanelInteraction &)> &change)
{
    // Changes work on a copy and emit interactionChanged only when the result differs, so callers
    // may ask for a change that is already in place.
    PanelInteraction next = m_interaction;
    change(next);
    if (next == m_interaction)
        return;
    m_interaction = next;
    emit interactionChanged();
}

void PanelModel::hover(bool inside)
{
    qCDebug(lcHover,
        "hover(%s) kind=%s expanded=%s peeking=%s count=%d pinned=%s dragging=%s overSkills=%s skills=%s",
        flag(inside), qPrintable(kindName()), flag(isExpanded()), flag(m_peeking), interactionCount(),
        flag(pinned()), flag(m_isDragging), flag(m_overSkills), qPrintable(skillsName()));
    changeInteraction([inside](PanelInteraction &i) { i.pointer(inside); });
    // Every call cancels the pending decision, so only the latest crossing's delay counts.
    m_hoverTask.cancel();
    // Leaving clears the dropped-under-pointer mark, so the next entry may unfold the panel again.
    if (!inside)
        m_settledAfterMove = false;
    // During a drag the pointer state is still recorded, but nothing is scheduled until endDrag
    // calls hover again.
    if (m_isDragging)
        return;
    if (inside) {
        // A player just dropped under the pointer does not unfold by itself.
        if (m_settledAfterMove)
            return;
        // With peek placement the panel starts peeking at once on entry, ahead of the delayed
        // open.
        if (m_skills == SkillPlacement::peek && !isExpanded() && !m_peeking) {
            setPeeking(true);
            fireChange();
        }
    }
    const std::optional<double> delay = HoverPolicy::delay(inside, m_skills, m_overSkills);
    // When HoverPolicy gives no delay, this crossing schedules no decision.
    if (!delay)
        return;
    Scheduler &scheduler = m_scheduler;
    const double seconds = *delay;
    m_hoverTask
        = scheduler.spawn([&scheduler, model = QPointer<PanelModel>(this), inside, seconds](TaskHandle self) {
              return hoverDecision(model, scheduler, inside, seconds, self);
          });
}

QCoro::Task<void> PanelModel::hoverDecision(
    QPointer<PanelModel> model, Scheduler &scheduler, bool inside, double delay, TaskHandle self)
{
    // The decision runs only if the full delay passed, the task was not cancelled and the model
    // still exists.
    const bool slept = co_await scheduler.sleep(delay, self);
    if (!slept || self.isCancelled() || !model)
        co_return;
    if (inside) {
        model->dismissAnnouncement();
        model->changeInteraction([](PanelInteraction &i) { i.open(); });
    } else {
        model->changeInteraction([](PanelInteraction &i) { i.collapseIfAllowed(); });
        // Peeking stops only if the pointer has not come back during the delay.
        if (!model->hovered())
            model->setPeeking(false);
    }
    qCDebug(lcHover, "hover task fired inside=%s -> expanded=%s peeking=%s hovered=%s", flag(inside),
        flag(model->isExpanded()), flag(model->m_peeking), flag(model->hovered()));
    model->fireChange();
}

void PanelModel::skillsHover(bool over)
{
    qCDebug(lcHover, "skillsHover(%s)", flag(over));
    m_overSkills = over;
    // Re-runs hover for where the pointer is, so the delay is chosen again with the new skills
    // state.
    hover(hovered());
}

void PanelModel::open()
{
    m_settledAfterMove = false;
    dismissAnnouncement();
    changeInteraction([](PanelInteraction &i) { i.open(); });
    fireChange();
}

void PanelModel::openByKeyboard(bool asked)
{
    // A panel already open is the pointer's, or a pin's: a key on it takes no hold on it.
    const bool opening = asked || !isExpanded();
    m_settledAfterMove = false;
    dismissAnnouncement();
    changeInteraction([opening](PanelInteraction &i) { opening ? i.openByKeyboard() : i.open(); });
    fireChange();
    emit openedByKeyboard();
}

void PanelModel::pointerMovedOver()
{
    changeInteraction([](PanelInteraction &i) { i.releaseKeyboard(); });
}

void PanelModel::keyboardLeft()
{
    // Only a panel the keyboard holds reacts; for any other the leave is ignored.
    if (!heldByKeyboard())
        return;
    changeInteraction([](PanelInteraction &i) { i.keyboardLeft(); });
    // Folds after the leave delay unless the pointer is on it.
    hover(hovered());
}

void PanelModel::keyboardReturned()
{
    changeInteraction([](PanelInteraction &i) { i.keyboardReturned(); });
}

void PanelModel::collapse()
{
    m_hoverTask.cancel();
    setPeeking(false);
    dismissAnnouncement();
    changeInteraction([](PanelInteraction &i) { i.fold(); });
}

void PanelModel::dismiss()
{
    // onDismiss runs before any state is reset, so it still sees the panel as it was.
    if (onDismiss)
        onDismiss();
    m_hoverTask.cancel();
    setDragging(false);
    setPeeking(false);
    m_overSkills = false;
    dismissAnnouncement();
    changeInteraction([](PanelInteraction &i) { i.dismiss(); });
    fireChange();
}

void PanelModel::togglePin()
{
    changeInteraction([](PanelInteraction &i) { i.togglePin(); });
    fireChange();
    // Unpinning re-arms the hover delay, so a panel the pointer is not over folds after it.
    if (!pinned())
        hover(hovered());
}

void PanelModel::setInteracting(bool active)
{
    if (active) {
        // Beginning an interaction schedules nothing; only the end re-arms the hover.
        changeInteraction([](PanelInteraction &i) { i.beginInteraction(); });
        return;
    }
    changeInteraction([](PanelInteraction &i) { i.endInteraction(); });
    // Re-arms the delay for the hover as the pointer last left it; where the pointer is, is not asked.
    hover(hovered());
}

void PanelModel::beginDrag()
{
    m_hoverTask.cancel();
    // The interaction begins once per drag, so repeated beginDrag calls pair with the single
    // endInteraction in endDrag.
    if (!m_isDragging)
        changeInteraction([](PanelInteraction &i) { i.beginInteraction(); });
    setDragging(true);
}

void PanelModel::endDrag(bool moved)
{
    // After dismiss(), or a second endDrag, dragging is already off and this does nothing.
    if (!m_isDragging)
        return;
    // onDrop, when set, reports whether the pointer is over the dropped panel; without it the last
    // recorded hover is used.
    const bool inside = onDrop ? onDrop() : hovered();
    // A moved player dropped under the pointer is marked settled, so the hover(true) below does
    // not unfold it.
    if (moved && inside)
        m_settledAfterMove = true;
    qCDebug(lcHover, "endDrag probe inside=%s position=%s", flag(inside), atHome() ? "home" : "detached");
    setDragging(false);
    changeInteraction([](PanelInteraction &i) { i.endInteraction(); });
    // A pinned panel that is folded at the end of the drag opens again.
    if (pinned() && !isExpanded()) {
        changeInteraction([](PanelInteraction &i) { i.open(); });
        fireChange();
    }
    // Restarts the usual hover delay from the drop, with the probe's answer.
    hover(inside);
}

void PanelModel::announce(double duration)
{
    const ScreenGeometry geometry = effectiveGeometry();
    // Announces only on a notch panel that is folded and whose effective geometry has a notch
    // width and top inset above zero.
    if (m_kind != SurfaceKind::notch || !(geometry.notchWidth > 0) || !(geometry.topInset > 0)
        || isExpanded())
        return;
    // A title's reading time is never negative or endless.
    if (!std::isfinite(duration) || duration < 0)
        duration = 4.0;
    m_announcementTask.cancel();
    // A new title during an announcement restarts the timing without beginning the announcement
    // again.
    if (!m_announcing) {
        setAnnouncing(true);
        fireChange();
    }
    Scheduler &scheduler = m_scheduler;
    m_announcementTask
        = scheduler.spawn([&scheduler, model = QPointer<PanelModel>(this), duration](
                              TaskHandle self) { return announcement(model, scheduler, duration, self); });
}

QCoro::Task<void> PanelModel::announcement(
    QPointer<PanelModel> model, Scheduler &scheduler, double duration, TaskHandle self)
{
    // Timeline for a duration of 2: the text shows after 0.04 s, hides at 2.04 s, and announcing
    // ends at 2.39 s.
    co_await scheduler.sleep(0.04, self);
    if (self.isCancelled() || !model)
        co_return;
    model->setShowsAnnouncement(true);
    co_await scheduler.sleep(duration, self);
    if (self.isCancelled() || !model)
        co_return;
    model->setShowsAnnouncement(false);
    // The text fades before the window shrinks.
    co_await scheduler.sleep(0.35, self);
    if (self.isCancelled() || !model)
        co_return;
    model->setAnnouncing(false);
    model->fireChange();
}

void PanelModel::dismissAnnouncement()
{
    m_announcementTask.cancel();
    m_announcementTask = {};
    setShowsAnnouncement(false);
    // The owner hears of it only when an announcement was running.
    if (m_announcing) {
        setAnnouncing(false);
        fireChange();
    }
}

void PanelModel::applySkills(SkillPlacement placement)
{
    if (m_skills != placement) {
        m_skills = placement;
        emit skillsChanged();
    }
    // Any placement other than peek ends peeking, even when the placement itself did not change.
    if (placement != SkillPlacement::peek)
        setPeeking(false);
}

bool PanelModel::resetPosition()
{
    // Returns false when no handler is set, so the caller knows nothing moved.
    if (!onResetPosition)
        return false;
    onResetPosition();
    return true;
}

bool PanelModel::nudge(double dx, double dy)
{
    // False when no handler is set or the handler reports it did not nudge.
    return onNudge && onNudge(dx, dy);
}

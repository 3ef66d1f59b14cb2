/*
 * Turns pointer and key input on the player's header into calls on its PanelModel. A press starts
 * the model's drag at once, but the view reports onDragStart, and then each position to
 * onDragMove, only after the pointer has gone dragThreshold from the press. A release or a lost
 * grab ends the press, and opens the player when nothing moved. Each drag step sets moving and
 * restarts a short rest task that clears it, while focus events keep visualFocus in line with why
 * the header has the focus.
 */
#include "HeaderDragView.h"

#include "PanelModel.h"
#include "Screens.h"

#include <QCursor>
#include <QMouseEvent>
#include <cmath>

namespace {
Point screenLocation(const QMouseEvent *event)
{
    // Points are taken in global screen coordinates through Screens, so the press point and later
    // points compare in one space.
    return Screens::fromQtGlobal(event->globalPosition());
}
} // namespace

HeaderDragView::HeaderDragView(QQuickItem *parent)
    : QQuickItem(parent)
{
    setImplicitSize(defaultWidth, defaultHeight);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    setFlag(ItemIsFocusScope, false);
    updateCursor();
}

HeaderDragView::~HeaderDragView()
{
    // The rest task holds only a guarded pointer to the view; cancelling it here stops its sleep
    // along with the view.
    m_rest.cancel();
}

void HeaderDragView::setModel(PanelModel *model)
{
    // Every assignment looks at the cursor again, as the setting may have changed meanwhile.
    const bool changed = m_model != model;
    m_model = model;
    updateCursor();
    if (changed)
        emit modelChanged();
}

void HeaderDragView::setDragEnabled(bool enabled)
{
    if (m_dragEnabled == enabled)
        return;
    m_dragEnabled = enabled;
    updateCursor();
    emit dragEnabledChanged();
}

bool HeaderDragView::isDrag(Point start, Point now)
{
    // Straight-line distance: from (0,0), a pointer at (2,2) is about 2.83 away and is not yet a
    // drag, while one at (3,0) is.
    return std::hypot(now.x - start.x, now.y - start.y) >= dragThreshold;
}

void HeaderDragView::updateCursor()
{
    setCursor(m_dragEnabled ? Qt::OpenHandCursor : Qt::PointingHandCursor);
}

void HeaderDragView::stepped()
{
    // Each step cancels the pending rest, so moving clears only restDelay (0.1 s) after the last
    // step, not after the first.
    m_rest.cancel();
    setMoving(true);
    Scheduler &scheduler = Scheduler::current();
    m_rest = scheduler.spawn([&scheduler, view = QPointer<HeaderDragView>(this)](
                                 TaskHandle self) { return restLater(scheduler, view, self); });
}

QCoro::Task<void> HeaderDragView::restLater(
    Scheduler &scheduler, QPointer<HeaderDragView> view, TaskHandle self)
{
    // moving is cleared only when the sleep ran to its end and the view still exists; a cancelled
    // sleep leaves that to the next step's task.
    const bool rested = co_await scheduler.sleep(restDelay, self);
    if (rested && view)
        view->setMoving(false);
}

void HeaderDragView::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    emit movingChanged();
}

void HeaderDragView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // The panel became the key window with this press; the keys come here now.
    forceActiveFocus(Qt::MouseFocusReason);
    // Focused already, it gets no new focus: the click still hides the ring.
    setFocusReason(Qt::MouseFocusReason);
    m_pressed = true;
    m_moved = false;
    m_start = screenLocation(event);
    // The model's drag begins on every press, before the threshold is passed, so a plain click
    // also goes through beginDrag and endDrag.
    if (m_model)
        m_model->beginDrag();
}

void HeaderDragView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_model)
        return;
    // A drag this press began ends as unmoved before the player is sent home.
    m_model->endDrag(false);
    if (m_model->onResetPosition)
        m_model->onResetPosition();
}

void HeaderDragView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!dragEnabled() || !m_model || !m_model->isDragging())
        return;
    const Point point = screenLocation(event);
    // onDragStart gets the press point, not the current one, so the move is measured from where
    // the press began.
    if (!m_moved) {
        if (!isDrag(m_start, point))
            return;
        m_moved = true;
        if (m_model->onDragStart)
            m_model->onDragStart(m_start);
    }
    stepped();
    // m_model is checked again because it is a guarded pointer and onDragStart ran in between.
    if (m_model && m_model->onDragMove)
        m_model->onDragMove(point);
}

void HeaderDragView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    finish();
}

void HeaderDragView::mouseUngrabEvent()
{
    // The press ends here too when another item or a popup takes the pointer.
    finish();
}

void HeaderDragView::finish()
{
    // A release and an ungrab can both arrive for one press; this flag lets only the first of them
    // finish it.
    if (!m_pressed)
        return;
    m_pressed = false;
    if (!m_model)
        return;
    // A press that moved the player keeps its place, even when Escape ended the drag first.
    if (m_moved && m_model->onDragEnd)
        m_model->onDragEnd();
    // Only a press that never passed the threshold opens the player, once its drag has ended
    // unmoved.
    if (m_model && m_model->isDragging()) {
        m_model->endDrag(m_moved);
        if (!m_moved)
            m_model->open();
    }
}

void HeaderDragView::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event);
    setFocusReason(event->reason());
}

void HeaderDragView::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    setFocusReason(event->reason());
}

void HeaderDragView::setFocusReason(Qt::FocusReason reason)
{
    // Example: a Tab onto the header shows the ring, while a press passes MouseFocusReason and
    // hides it.
    const bool shown = hasActiveFocus()
        && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason);
    m_focusReason = reason;
    if (m_visualFocus == shown)
        return;
    m_visualFocus = shown;
    emit visualFocusChanged();
}

void HeaderDragView::keyPressEvent(QKeyEvent *event)
{
    const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? largeNudgeStep : nudgeStep;
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_model)
            m_model->openByKeyboard();
        return;
    case Qt::Key_Escape:
        if (m_model)
            m_model->dismiss();
        return;
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Down:
        // Down gives a negative dy and Up a positive one, so the nudge's y grows upward;
        // Shift+Left gives dx = -40.
        dy = -step;
        break;
    case Qt::Key_Up:
        dy = step;
        break;
    default:
        // Other keys go to the base handler and on to the items behind; the keys handled above
        // stop here.
        QQuickItem::keyPressEvent(event);
        return;
    }
    // Arrows are taken even while dragging is off, so they never scroll anything behind.
    if (dragEnabled() && m_model && m_model->onNudge)
        m_model->onNudge(dx, dy);
}

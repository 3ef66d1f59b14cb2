#include "KeyboardFocus.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Whether the window itself has the keyboard: one whose dialog has it counts
// as active to Qt, but its controls have lost the keyboard all the same.
bool hasKeyboard(QQuickWindow *window)
{
    return window && QGuiApplication::focusWindow() == window;
}

// A keyboard command handed the keys to `item` while its window lacked them.
struct KeyboardGiven : QEvent {
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    explicit KeyboardGiven(QQuickItem *to)
        : QEvent(type())
        , item(to)
    {
    }
    QQuickItem *item;
};

bool inPopup(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem"))
            return true;
    return false;
}

} // namespace

bool FocusedButton::pressIn(QQuickItem *scope)
{
    QQuickWindow *window = scope ? scope->window() : nullptr;
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
        return false;
    if (focused != scope && !scope->isAncestorOf(focused))
        return false;
    // Space is every platform's key for a focused button: the button's own
    // handling then decides what a press means.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focused, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focused, &up);
    return true;
}

bool KeepsKeyboard::isControl(QQuickItem *item)
{
    if (!item || !item->window() || item == item->window()->contentItem() || !item->activeFocusOnTab()
        || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
        return false;
    // Seen: inside the window and every item that clips it (a page
    // scrolled away hides what it moved out of view).
    const QRectF area = item->mapRectToScene(item->boundingRect());
    if (!QRectF(QPointF(), item->window()->size()).intersects(area))
        return false;
    for (QQuickItem *above = item; above; above = above->parentItem())
        if (!above->isVisible() || above->opacity() <= 0
            || (above != item && above->clip()
                && !above->mapRectToScene(above->boundingRect()).intersects(area)))
            return false;
    return true;
}

namespace {

// Lays out what a change left for the next frame, inner items first (a
// column places its children by their sizes): nearest must mean where the
// controls will be seen, not where they were made.
void layOut(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems())
        layOut(child);
    item->ensurePolished();
}

} // namespace

QQuickItem *KeepsKeyboard::nearestControl(QQuickWindow *window, const QRectF &area)
{
    if (window)
        layOut(window->contentItem());
    QQuickItem *const start = window ? window->contentItem() : nullptr;
    QQuickItem *nearest = nullptr;
    double least = std::numeric_limits<double>::max();
    const QPointF centre = area.center();
    QQuickItem *item = start;
    for (int i = 0; item && i < 10000; ++i) {
        item = item->nextItemInFocusChain(true);
        if (!item || item == start)
            break;
        if (!isControl(item) || inPopup(item))
            continue;
        const QPointF d = item->mapRectToScene(item->boundingRect()).center() - centre;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance < least) {
            least = distance;
            nearest = item;
        }
    }
    return nearest;
}

void KeepsKeyboard::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    disconnect(m_windowChange);
    m_item = item;
    if (item)
        m_windowChange = connect(item, &QQuickItem::windowChanged, this, &KeepsKeyboard::follow);
    follow(item ? item->window() : nullptr);
    emit itemChanged();
}

void KeepsKeyboard::follow(QQuickWindow *window)
{
    disconnect(m_focusChange);
    disconnect(m_keyboardWindowChange);
    disconnect(m_lastHidden);
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_last = nullptr;
    m_away = false;
    await(nullptr);
    if (!window)
        return;
    m_focusChange = connect(window, &QQuickWindow::activeFocusItemChanged, this, &KeepsKeyboard::focusMoved);
    m_keyboardWindowChange
        = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeepsKeyboard::keyboardWindowChanged);
    window->installEventFilter(this);
}

bool KeepsKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == KeyboardGiven::type()) {
        // It takes the keys when they come, ringed, as one that had them when they left.
        await(nullptr);
        remember(static_cast<KeyboardGiven *>(event)->item, true);
        m_away = true;
        return true;
    }
    // The user acted meanwhile: the keyboard stays where that leaves it.
    const bool acted = event->type() == QEvent::MouseButtonPress
        || (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat());
    if (acted && m_awaited)
        await(nullptr);
    return QObject::eventFilter(watched, event);
}

void KeepsKeyboard::keyboardWindowChanged()
{
    // Qt hands a window's keyboard back to its control without the ring it had.
    if (!hasKeyboard(m_window))
        m_away = true;
    else
        settleLater();
}

void KeepsKeyboard::focusMoved()
{
    // Away, or just back: what the keyboard lands on is judged once it is back.
    if (m_away) {
        settleLater();
        return;
    }
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (isControl(focused)) {
        if (!inPopup(focused)) {
            // Moved on by the user: the control that went no longer takes it back.
            if (focused != m_standIn && focused != m_awaited)
                await(nullptr);
            remember(focused, focused->property("visualFocus").toBool());
        }
        return;
    }
    // Looked at once the change that moved it has settled: a page replaced
    // shows its new controls only after the old ones went.
    if (!inPopup(focused))
        settleLater();
}

void KeepsKeyboard::remember(QQuickItem *control, bool ringed)
{
    if (m_last != control) {
        disconnect(m_lastHidden);
        m_lastHidden = connect(control, &QQuickItem::visibleChanged, this, &KeepsKeyboard::settleLater);
    }
    m_last = control;
    m_lastArea = control->mapRectToScene(control->boundingRect());
    m_lastRinged = ringed;
}

void KeepsKeyboard::settleLater()
{
    if (std::exchange(m_settling, true))
        return;
    QMetaObject::invokeMethod(this, &KeepsKeyboard::settle, Qt::QueuedConnection);
}

namespace {

void giveRinged(QQuickItem *to, bool ringed)
{
    if (ringed)
        KeyboardFocus::give(to);
    else
        to->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace

void KeepsKeyboard::settle()
{
    m_settling = false;
    if (!hasKeyboard(m_window))
        return;
    const bool back = std::exchange(m_away, false);
    QQuickItem *focused = m_window->activeFocusItem();
    if (inPopup(focused))
        return;
    if (isControl(m_awaited) && (!isControl(focused) || focused == m_standIn)) {
        QQuickItem *const to = m_awaited;
        const bool ringed = m_awaitedRinged;
        await(nullptr);
        giveRinged(to, ringed);
        return;
    }
    if (isControl(focused)) {
        if (back && focused == m_last && m_lastRinged)
            KeyboardFocus::give(focused);
        else
            focusMoved(); // taken as any move

        return;
    }
    if (m_lastArea.isNull())
        return;
    if (m_last && !isControl(m_last) && m_last != m_awaited) {
        await(m_last);
        m_awaitedRinged = m_lastRinged;
    }
    QQuickItem *to = isControl(m_last) ? m_last.data() : nearestControl(m_window, m_lastArea);
    if (!to)
        return;
    if (to != m_last)
        m_standIn = to;
    giveRinged(to, m_lastRinged);
}

void KeepsKeyboard::await(QQuickItem *control)
{
    for (const QMetaObject::Connection &change : std::as_const(m_awaitedChanges))
        disconnect(change);
    m_awaitedChanges.clear();
    m_awaited = control;
    m_standIn = nullptr;
    if (control)
        m_awaitedChanges = {connect(control, &QQuickItem::enabledChanged, this, &KeepsKeyboard::settleLater),
            connect(control, &QQuickItem::visibleChanged, this, &KeepsKeyboard::settleLater)};
}

void KeyboardFocus::give(QQuickItem *item)
{
    if (!item)
        return;
    // Qt's controls ring the focus that came from Tab, Shift+Tab or a
    // shortcut; one that has the focus already takes the reason alone.
    if (item->hasActiveFocus() && item->metaObject()->indexOfProperty("focusReason") >= 0) {
        item->setProperty("focusReason", QVariant::fromValue(Qt::ShortcutFocusReason));
        return;
    }
    item->forceActiveFocus(Qt::ShortcutFocusReason);
    // Its window lacks the keyboard: Qt hands the item the keys only once the
    // window takes them, for the window's reason, unringed. The window's
    // KeepsKeyboard rings it then.
    if (!item->hasActiveFocus() && item->window()) {
        KeyboardGiven given(item);
        QCoreApplication::sendEvent(item->window(), &given);
    }
}

double ScrollsToFocus::offsetShowing(
    double offset, double viewport, double start, double end, double lowest, double highest)
{
    double wanted = offset;
    if (end - start > viewport || start < 0)
        wanted = offset + start;
    else if (end > viewport)
        wanted = offset + end - viewport;
    return std::clamp(wanted, lowest, std::max(lowest, highest));
}

void ScrollsToFocus::setFlickable(QQuickItem *flickable)
{
    if (m_flickable == flickable)
        return;
    disconnect(m_windowChange);
    m_flickable = flickable;
    if (flickable)
        m_windowChange = connect(flickable, &QQuickItem::windowChanged, this, &ScrollsToFocus::follow);
    follow(flickable ? flickable->window() : nullptr);
    emit flickableChanged();
}

void ScrollsToFocus::follow(QQuickWindow *window)
{
    disconnect(m_focusChange);
    if (window)
        m_focusChange = connect(window, &QQuickWindow::activeFocusItemChanged, this, &ScrollsToFocus::show);
}

void ScrollsToFocus::show()
{
    if (!m_flickable || !m_flickable->window())
        return;
    QQuickItem *focused = m_flickable->window()->activeFocusItem();
    if (!focused || !m_flickable->isAncestorOf(focused))
        return;
    const QRectF area = focused->mapRectToItem(m_flickable, focused->boundingRect())
                            .adjusted(-margin, -margin, margin, margin);
    const auto scroll = [&](const char *offset, const char *origin, const char *content, double viewport,
                            double start, double end) {
        const double lowest = m_flickable->property(origin).toDouble();
        const double highest = lowest + m_flickable->property(content).toDouble() - viewport;
        const double now = m_flickable->property(offset).toDouble();
        const double wanted = offsetShowing(now, viewport, start, end, lowest, highest);
        if (wanted != now)
            m_flickable->setProperty(offset, wanted);
    };
    scroll("contentY", "originY", "contentHeight", m_flickable->height(), area.top(), area.bottom());
    scroll("contentX", "originX", "contentWidth", m_flickable->width(), area.left(), area.right());
}

#include "KeyboardFocus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <algorithm>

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

void ReturnsFocus::setPopup(QObject *popup)
{
    if (m_popup == popup)
        return;
    if (m_popup)
        disconnect(m_popup, nullptr, this, nullptr);
    m_popup = popup;
    if (popup) {
        connect(popup, SIGNAL(parentChanged()), this, SLOT(follow()));
        connect(popup, SIGNAL(closed()), this, SLOT(giveBack()));
    }
    follow();
    emit popupChanged();
}

void ReturnsFocus::follow()
{
    auto *parent = m_popup ? m_popup->property("parent").value<QQuickItem *>() : nullptr;
    QQuickWindow *window = parent ? parent->window() : nullptr;
    if (window == m_window)
        return;
    disconnect(m_focusChange);
    m_window = window;
    if (window)
        m_focusChange = connect(window, &QQuickWindow::activeFocusItemChanged, this, &ReturnsFocus::remember);
    remember();
}

void ReturnsFocus::remember()
{
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused || focused == m_window->contentItem())
        return;
    for (QQuickItem *item = focused; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem"))
            return;
    m_holder = focused;
    m_holderRinged = focused->property("visualFocus").toBool();
}

void ReturnsFocus::giveBack()
{
    if (!m_holder || !m_holder->isVisible() || !m_holder->isEnabled() || !m_window)
        return;
    // Only where the popup left the keyboard on nothing, not where a press
    // in it sent the keyboard elsewhere on purpose.
    QQuickItem *focused = m_window->activeFocusItem();
    if (focused && focused != m_window->contentItem() && focused->activeFocusOnTab())
        return;
    if (m_holderRinged)
        KeyboardFocus::give(m_holder);
    else
        m_holder->forceActiveFocus(Qt::PopupFocusReason);
}

void KeyboardFocus::give(QQuickItem *item)
{
    // Qt's controls ring the focus that came from Tab, Shift+Tab or a shortcut.
    if (item)
        item->forceActiveFocus(Qt::ShortcutFocusReason);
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

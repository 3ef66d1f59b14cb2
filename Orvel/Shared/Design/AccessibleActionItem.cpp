/*
 * Gives each AccessibleActionItem its own accessibility interface. The first constructor installs
 * a factory once, and the factory gives Qt an AccessibleActions object for every such item,
 * including QML subclasses. That object reports the item as a childless button whose name, value,
 * state and screen rectangle are read from the item on each query. Its actions are Press (when
 * pressable) followed by the item's localised action keys. Performing one maps the localised name
 * back to its key and emits pressed or actionTriggered, but only when ReaderPress says the item
 * takes presses. The setters store a changed value, tell assistive technology when it is
 * listening, and then emit the QML notify signal.
 */
#include "AccessibleActionItem.h"

#include "Localization.h"
#include "ReaderPress.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

namespace {

// QAccessibleObject keeps the item as its object(), so every answer below is read from the item at
// the time of the query.
class AccessibleActions : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit AccessibleActions(AccessibleActionItem *item)
        : QAccessibleObject(item)
    {
    }

    AccessibleActionItem *item() const { return static_cast<AccessibleActionItem *>(object()); }

    // Only the action interface is offered; any other interface type is reported as unsupported by
    // returning null.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    // Climbs to the parent item, except that a parent which is the window's content item is
    // replaced by the window. With no parent item it goes to the window, and with no window either
    // it has no parent.
    QAccessibleInterface *parent() const override
    {
        if (QQuickItem *parentItem = item()->parentItem()) {
            // The window's content item is the window itself to accessibility.
            if (item()->window() && parentItem == item()->window()->contentItem())
                return QAccessible::queryAccessibleInterface(item()->window());
            return QAccessible::queryAccessibleInterface(parentItem);
        }
        return item()->window() ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
    }
    // The tree stops here: the item speaks for everything inside it, so none of its own children
    // are listed.
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QWindow *window() const override { return item()->window(); }

    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return item()->name();
        case QAccessible::Value:
        // AT-SPI has no string values: readers hear it as the description.
        case QAccessible::Description:
            return item()->value();
        default:
            return {};
        }
    }
    // Focused when the window's active focus item is this item or any item below it. Invisible and
    // offscreen are both set whenever ReaderPress::shown is false.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        // The keys go to it when they go to a part of it (the header's drag handle).
        const QQuickWindow *w = item()->window();
        const QQuickItem *focus = w ? w->activeFocusItem() : nullptr;
        state.focused = focus && (focus == item() || item()->isAncestorOf(focus));
        state.invisible = state.offscreen = !ReaderPress::shown(item());
        state.disabled = !item()->isEnabled();
        return state;
    }
    // Maps the item's own box into the scene, then moves the top-left corner into screen
    // coordinates and rounds the size. For example, a 30x40 item at scene (10,20) in a window
    // placed at (100,200) gives (110,220) 30x40.
    QRect rect() const override
    {
        QQuickWindow *w = item()->window();
        if (!w)
            return {};
        const QRectF scene = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
        return QRect(w->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    // Press comes first, then each key in its given order, translated; doAction must translate the
    // same way to find the key again.
    QStringList actionNames() const override
    {
        QStringList names;
        if (item()->pressable())
            names << pressAction();
        for (const QString &action : item()->actions())
            names << localized(action);
        return names;
    }
    // The localised name serves as its own description.
    QString localizedActionDescription(const QString &name) const override { return name; }
    // An unknown name, or Press on an unpressable item, does nothing. If two keys translate alike,
    // the first key in the list is the one emitted.
    void doAction(const QString &name) override
    {
        if (!ReaderPress::takes(item()))
            return;
        // The signal may delete the item; nothing is touched after it.
        if (name == pressAction()) {
            if (item()->pressable())
                emit item()->pressed();
            return;
        }
        for (const QString &action : item()->actions()) {
            if (localized(action) == name) {
                emit item()->actionTriggered(action);
                return;
            }
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// Asked with the most derived class first (a QML instance's own type, then
// ours), before Qt Quick's factory answers for the QQuickItem base.
QAccessibleInterface *accessibleActionsFactory(const QString &, QObject *object)
{
    // qobject_cast also matches QML types derived from the item, so their instances get this
    // interface rather than Qt Quick's generic one.
    if (auto *item = qobject_cast<AccessibleActionItem *>(object))
        return new AccessibleActions(item);
    return nullptr;
}

} // namespace

AccessibleActionItem::AccessibleActionItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // The function-local static runs the lambda once per process, so only the first item
    // constructed installs the factory.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleActionsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void AccessibleActionItem::setName(const QString &name)
{
    // Equal names return early, so neither assistive clients nor bindings hear a change that did
    // not happen.
    if (name == m_name)
        return;
    m_name = name;
    // The event is built and sent only while an accessibility client is active; the QML signal
    // below is emitted either way.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    emit nameChanged();
}

void AccessibleActionItem::setValue(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    if (QAccessible::isActive()) {
        // Reported twice: as a value change and as a description change, because text() serves the
        // same value as the Description.
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
    emit valueChanged();
}

void AccessibleActionItem::setActions(const QStringList &actions)
{
    if (actions == m_actions)
        return;
    m_actions = actions;
    emit actionsChanged();
}

void AccessibleActionItem::setPressable(bool pressable)
{
    if (pressable == m_pressable)
        return;
    m_pressable = pressable;
    // Pressable shares actionsChanged because it adds or removes Press at the head of the action
    // list.
    emit actionsChanged();
}

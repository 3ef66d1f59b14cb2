/*
 * Gives a Qt Quick control the accessible role and checked state of a check box or radio button. A
 * ReaderState attached to a control stores a kind and a checked flag. Constructing the first one
 * installs a factory that answers with a StatefulControl for any item that has a non-Plain
 * ReaderState child. StatefulControl reads its role and checked state from that ReaderState, and
 * its name and description from Qt Quick's Accessible attached object. It forwards toggle and
 * press to that object's pressAction. setKind drops any interface Qt has already built for the
 * control, so the next query reaches the factory; setChecked tells readers of each change.
 */
#include "ReaderState.h"

#include "ReaderPress.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Qt Quick's Accessible attached to the control: its name, description and Press.
QObject *accessibleOf(const QObject *control)
{
    // Returns the first child of that class, or null when the control has none.
    for (QObject *child : control->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

ReaderState *stateOf(const QObject *control)
{
    // A Plain state counts as none, so the factory declines a control whose kind is still Plain.
    for (QObject *child : control->children())
        if (auto *state = qobject_cast<ReaderState *>(child); state && state->kind() != ReaderState::Plain)
            return state;
    return nullptr;
}

// The control to a reader. Qt Quick's buttons answer with their own class's
// role whatever the view asks, so a stateful one speaks through this instead.
class StatefulControl : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit StatefulControl(QQuickItem *item)
        : QAccessibleObject(item)
    {
    }

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }
    const ReaderState *readerState() const { return stateOf(item()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered here; every other interface type gets null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        // The nearest item a reader is told of: plain items between have no interface, as Qt's own
        // controls skip them.
        const QQuickItem *top = item()->window() ? item()->window()->contentItem() : nullptr;
        // Climbs from the parent item up to, but not including, the window's content item. It
        // returns the first item that already has an interface, and falls back to the window's
        // own.
        for (QQuickItem *up = item()->parentItem(); up && up != top; up = up->parentItem()) {
            if (QAccessibleInterface *told = QAccessible::queryAccessibleInterface(up))
                return told;
        }
        return item()->window() ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
    }
    // The control is a leaf to readers: no children, and -1 for any index lookup.
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QWindow *window() const override { return item()->window(); }

    QAccessible::Role role() const override
    {
        const ReaderState *state = readerState();
        // Only Choice reads as a radio button; OnOff, and a control whose state cannot be found,
        // read as a check box.
        return state && state->kind() == ReaderState::Choice ? QAccessible::RadioButton
                                                             : QAccessible::CheckBox;
    }
    QString text(QAccessible::Text t) const override
    {
        const QObject *accessible = accessibleOf(item());
        if (t == QAccessible::Name) {
            const QString name = accessible ? accessible->property("name").toString() : QString();
            // An empty Accessible.name falls back to the control's own text property.
            return name.isEmpty() ? item()->property("text").toString() : name;
        }
        if (t == QAccessible::Description)
            return accessible ? accessible->property("description").toString() : QString();
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable
            = item()->activeFocusOnTab() || item()->property("focusPolicy").toInt() != Qt::NoFocus;
        state.focused = item()->hasActiveFocus();
        // Invisible and offscreen both come from the same ReaderPress::shown test.
        state.invisible = state.offscreen = !ReaderPress::shown(item());
        state.disabled = !item()->isEnabled();
        state.checkable = true;
        const ReaderState *reader = readerState();
        state.checked = reader && reader->checked();
        return state;
    }
    QRect rect() const override
    {
        QQuickWindow *w = item()->window();
        if (!w)
            return {};
        // Maps the item's own bounds to scene coordinates, then only the top-left corner to screen
        // coordinates; the size is kept as it is in the scene.
        const QRectF scene = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
        return QRect(w->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QStringList actionNames() const override { return {toggleAction(), pressAction(), setFocusAction()}; }
    QString localizedActionDescription(const QString &name) const override { return name; }
    void doAction(const QString &name) override
    {
        // Focus is handled here directly; press and toggle both go through the Accessible object,
        // and names it does not know do nothing.
        if (name == setFocusAction()) {
            item()->forceActiveFocus(Qt::OtherFocusReason);
            return;
        }
        // Toggle is the control's Press, which holds whether it may act and what it asks.
        if (QObject *accessible = accessibleOf(item());
            accessible && (name == pressAction() || name == toggleAction()))
            QMetaObject::invokeMethod(accessible, "pressAction");
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *statefulControlFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // Returns null for anything that is not an item or has no non-Plain ReaderState, so this
    // factory builds nothing for it.
    return item && stateOf(item) ? new StatefulControl(item) : nullptr;
}

} // namespace

ReaderState::ReaderState(QObject *control)
    : QObject(control)
{
    // A function-local static runs the lambda once per process, so the factory is installed only
    // when the first ReaderState is constructed.
    static const bool installed = [] {
        QAccessible::installFactory(statefulControlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void ReaderState::setKind(Kind kind)
{
    // Setting the same kind again emits nothing.
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Asked before it held a state, the control was told as Qt Quick tells it:
    // dropped, it is asked afresh.
    if (parent() && kind != Plain) {
        // If Qt has already built another interface for the control, it is deleted by its id, and
        // the next query builds a StatefulControl.
        if (QAccessibleInterface *told = QAccessible::queryAccessibleInterface(parent());
            told && !dynamic_cast<StatefulControl *>(told))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(told));
    }
    emit changed();
}

void ReaderState::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    // A Plain control, or one with no parent, emits only the changed signal.
    if (m_kind != Plain && parent()) {
        // The state passed here marks which flag changed, not its new value.
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(parent(), changed);
        QAccessible::updateAccessibility(&event);
    }
    emit changed();
}

#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QList>
#include <QQuickItem>
#include <QWindow>

// A window as a screen reader walks it: through Qt's accessibility
// interfaces, from the window down.
namespace AccessibleTree {

// Qt's accessibility on, as under a screen reader, while it lives; then as it
// was, so the tests after it in the process run as they would alone.
struct Reading {
    bool was = QAccessible::isActive();
    Reading() { QAccessible::setActive(true); }
    ~Reading() { QAccessible::setActive(was); }
};

inline void collect(QAccessibleInterface *node, QList<QAccessibleInterface *> &found)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *child = node->child(i)) {
            found << child;
            collect(child, found);
        }
    }
}

// Every object under the window, shown or not.
inline QList<QAccessibleInterface *> all(QWindow *window)
{
    QList<QAccessibleInterface *> found;
    if (QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window))
        collect(root, found);
    return found;
}

// The objects a reader hears as shown.
inline QList<QAccessibleInterface *> shown(QWindow *window)
{
    QList<QAccessibleInterface *> found = all(window);
    found.removeIf([](QAccessibleInterface *node) { return node->state().invisible; });
    return found;
}

// Those whose item is visible, whether or not their window is mapped.
inline QList<QAccessibleInterface *> onVisibleItems(QList<QAccessibleInterface *> nodes)
{
    nodes.removeIf([](QAccessibleInterface *node) {
        const auto *item = qobject_cast<QQuickItem *>(node->object());
        return !item || !item->isVisible();
    });
    return nodes;
}

// The first of them with that name.
inline QAccessibleInterface *named(const QList<QAccessibleInterface *> &nodes, const QString &name)
{
    for (QAccessibleInterface *node : nodes)
        if (node->text(QAccessible::Name) == name)
            return node;
    return nullptr;
}

inline QStringList names(const QList<QAccessibleInterface *> &nodes)
{
    QStringList result;
    for (QAccessibleInterface *node : nodes)
        result << node->text(QAccessible::Name);
    return result;
}

} // namespace AccessibleTree

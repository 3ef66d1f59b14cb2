#include "GalleryTile.h"

#include "ItemTree.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QKeyEvent>
#include <QQuickWindow>
#include <limits>

namespace {

class AccessibleTile : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit AccessibleTile(GalleryTile *tile)
        : QAccessibleObject(tile)
    {
    }

    GalleryTile *tile() const { return static_cast<GalleryTile *>(object()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        QQuickWindow *window = tile()->window();
        QQuickItem *parentItem = tile()->parentItem();
        // The window's content item is the window itself to accessibility.
        if (!parentItem || (window && parentItem == window->contentItem()))
            return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
        return QAccessible::queryAccessibleInterface(parentItem);
    }
    // The preview is drawn, not read.
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QWindow *window() const override { return tile()->window(); }

    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? tile()->name() : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        const QQuickWindow *window = tile()->window();
        state.focused = window && window->activeFocusItem() == tile();
        state.invisible = state.offscreen = !tile()->isShown();
        state.disabled = !tile()->isEnabled();
        return state;
    }
    QRect rect() const override
    {
        QQuickWindow *window = tile()->window();
        if (!window)
            return {};
        const QRectF scene = tile()->mapRectToScene(QRectF(0, 0, tile()->width(), tile()->height()));
        return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString &name) const override { return name; }
    void doAction(const QString &name) override
    {
        // Only what a click could reach.
        if (name == pressAction() && tile()->isShown() && tile()->isEnabled())
            emit tile()->activated();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// Asked with the most derived class first, before Qt Quick's factory answers
// for the QQuickItem base.
QAccessibleInterface *accessibleTileFactory(const QString &, QObject *object)
{
    if (auto *tile = qobject_cast<GalleryTile *>(object))
        return new AccessibleTile(tile);
    return nullptr;
}

} // namespace

GalleryTile::GalleryTile(QQuickItem *parent)
    : QQuickItem(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleTileFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void GalleryTile::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    emit nameChanged();
}

bool GalleryTile::isShown() const
{
    return isVisible() && window() && window()->isVisible();
}

GalleryTile *GalleryTile::neighbour(Qt::Key key) const
{
    if (!window())
        return nullptr;
    QList<GalleryTile *> tiles;
    for (QQuickItem *item : itemsUnder(window()->contentItem(),
             [](QQuickItem *item) { return qobject_cast<GalleryTile *>(item) && item->isVisible(); }))
        tiles << static_cast<GalleryTile *>(item);
    const qsizetype at = tiles.indexOf(this);
    if (at < 0)
        return nullptr;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const qsizetype next = at + (key == Qt::Key_Right ? 1 : -1);
        return next >= 0 && next < tiles.size() ? tiles[next] : nullptr;
    }
    // The nearest row above or below, then the tile in it nearest across.
    const QRectF from = mapRectToScene(boundingRect());
    GalleryTile *best = nullptr;
    qreal bestRow = std::numeric_limits<qreal>::max(), bestAcross = bestRow;
    for (GalleryTile *tile : tiles) {
        const QRectF to = tile->mapRectToScene(tile->boundingRect());
        const qreal row = key == Qt::Key_Down ? to.top() - from.bottom() : from.top() - to.bottom();
        if (row < 0)
            continue;
        const qreal across = qAbs(to.center().x() - from.center().x());
        if (row < bestRow || (row == bestRow && across < bestAcross)) {
            best = tile;
            bestRow = row;
            bestAcross = across;
        }
    }
    return best;
}

void GalleryTile::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Held down, it adds one widget, not one per repeat.
        if (!event->isAutoRepeat())
            emit activated();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (GalleryTile *next = neighbour(Qt::Key(event->key())))
            next->forceActiveFocus(Qt::TabFocusReason);
        event->accept();
        return;
    default:
        QQuickItem::keyPressEvent(event);
    }
}

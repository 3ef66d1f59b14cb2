/*
 * Moves keyboard focus between gallery tiles and turns the activation keys into the pressed
 * signal. neighbour lists every visible GalleryTile under the window's content item, in the order
 * itemsUnder yields them. Left and Right step one place in that list, while Up and Down search by
 * scene geometry. keyPressEvent consumes the arrow and activation keys and hands every other key
 * to the base item.
 */
#include "GalleryTile.h"

#include "ItemTree.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <limits>

GalleryTile *GalleryTile::neighbour(Qt::Key key) const
{
    if (!window())
        return nullptr;
    QList<GalleryTile *> tiles;
    for (QQuickItem *item : itemsUnder(window()->contentItem(),
             [](QQuickItem *item) { return qobject_cast<GalleryTile *>(item) && item->isVisible(); }))
        tiles << static_cast<GalleryTile *>(item);
    // Only visible tiles are listed, so a hidden tile, this one included, finds no neighbour.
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
        // The vertical gap to the other tile. For Down, a tile whose top is at 120 below this
        // one's bottom at 100 gives 20. This tile and any tile overlapping it vertically give a
        // negative gap and are skipped.
        const qreal row = key == Qt::Key_Down ? to.top() - from.bottom() : from.top() - to.bottom();
        if (row < 0)
            continue;
        const qreal across = qAbs(to.center().x() - from.center().x());
        // The smallest gap wins, which picks the nearest row. Tiles in that row tie on the gap, so
        // the one whose centre is closest horizontally is chosen.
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
            emit pressed();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (GalleryTile *next = neighbour(Qt::Key(event->key())))
            next->forceActiveFocus(Qt::TabFocusReason);
        // Accepted even at an edge, so the arrow does not travel on to a parent item.
        event->accept();
        return;
    default:
        QQuickItem::keyPressEvent(event);
    }
}

#pragma once

#include "AccessibleActionItem.h"

#include <QtQml/qqmlregistration.h>

// One widget of the gallery as the keyboard and a screen reader meet it: a
// single button named for the widget, whose Press adds it as a click does
// (`pressed`). The live preview inside is a picture: its own buttons and links
// are not part of the accessibility tree, so a reader cannot press what does
// nothing. Return, Enter and Space add it; the arrows move to the neighbouring
// tile, Left and Right in reading order, Up and Down to the nearest in the row
// above or below.
class GalleryTile : public AccessibleActionItem {
    Q_OBJECT
    QML_ELEMENT

public:
    using AccessibleActionItem::AccessibleActionItem;

    // The tile an arrow key moves to from this one, or null at the edge.
    GalleryTile *neighbour(Qt::Key key) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

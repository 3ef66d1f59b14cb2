/*
 * An item is shown only when it is visible and sits in a window that is also visible; an item
 * without a window counts as not shown.
 */
#include "ReaderPress.h"

#include <QQuickWindow>

bool ReaderPress::shown(const QQuickItem *item)
{
    return item->isVisible() && item->window() && item->window()->isVisible();
}

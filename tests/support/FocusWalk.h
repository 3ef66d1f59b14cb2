#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

// Tab through a window as a keyboard user does and look at each control it
// reaches: its focus ring shown and whole, inside the window and every item
// that clips it (so a control left outside a scrolling page's view fails).
namespace FocusWalk {

inline QQuickItem *ringOf(QQuickItem *control)
{
    for (QQuickItem *child : control->childItems()) {
        if (child->objectName() == QLatin1String("focusMark"))
            return child;
        if (QQuickItem *inside = ringOf(child))
            return inside;
    }
    return nullptr;
}

// Presses Tab `tabs` times in the window; the controls reached, in order.
inline QList<QQuickItem *> tabThrough(QQuickWindow *window, int tabs)
{
    QList<QQuickItem *> reached;
    for (int i = 0; i < tabs; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        if (!focused) {
            ADD_FAILURE() << "Tab " << i << " focused nothing";
            break;
        }
        reached << focused;
        const std::string what = (focused->objectName() + " " + focused->property("text").toString() + " "
            + focused->metaObject()->className())
                                     .toStdString();
        QQuickItem *ring = ringOf(focused);
        if (!ring || !ring->isVisible()) {
            ADD_FAILURE() << "no ring on " << what;
            continue;
        }
        const QRectF drawn = ring->mapRectToScene(ring->boundingRect());
        EXPECT_TRUE(QRectF(QPointF(), window->size()).contains(drawn)) << what;
        for (QQuickItem *above = focused->parentItem(); above; above = above->parentItem()) {
            if (above->clip()) {
                EXPECT_TRUE(above->mapRectToScene(above->boundingRect()).contains(drawn)) << what;
            }
        }
    }
    return reached;
}

// How many of `items` are inside `area`.
inline qsizetype countInside(const QList<QQuickItem *> &items, const QQuickItem *area)
{
    return std::count_if(
        items.cbegin(), items.cend(), [area](const QQuickItem *item) { return area->isAncestorOf(item); });
}

} // namespace FocusWalk

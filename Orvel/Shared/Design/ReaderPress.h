#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A reader's Press acts only on a control that could be clicked: enabled,
// visible with every item above it, in a window that is shown (a panel
// switched off keeps its items visible in an unmapped window).
//     Accessible.onPressAction: if (ReaderPress.allows(button)) clicked()
class ReaderPress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Visible in a window that is.
    static bool shown(const QQuickItem *item);
    static bool takes(const QQuickItem *item) { return shown(item) && item->isEnabled(); }
    Q_INVOKABLE bool allows(QQuickItem *item) const { return item && takes(item); }
};

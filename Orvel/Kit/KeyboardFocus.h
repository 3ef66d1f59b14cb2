#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// What the keyboard does in a dialog: Return and Enter press the button
// that has the focus, as on the desktop; only with no button focused do they
// go to the dialog's default. A key held down acts once: given its event,
// press() takes each repeat and presses nothing, so neither does the default.
//     Keys.onReturnPressed: if (!FocusedButton.press(dialog, event)) dialog.accept()
class FocusedButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Presses the focused button inside `scope` as Space would (a switch
    // flips, a button clicks); false when the focus is on no enabled button there.
    static bool pressIn(QQuickItem *scope);
    // `key`: the QML key event, whose repeats press nothing and count as handled.
    Q_INVOKABLE bool press(QQuickItem *scope, QObject *key = nullptr) const
    {
        return (key && key->property("isAutoRepeat").toBool()) || pressIn(scope);
    }
};

// Keeps a window's keyboard on a control, the one home of that rule: when
// the control that has it goes (a press removed its row or replaced its page,
// it was hidden or dimmed) or a popup that had it closes, and the keyboard
// falls to no control, it goes back to the last control outside popups that
// had it, or to the showing control nearest to where that one stood, ringed if
// that one was. A control that went hidden or dimmed (an opener showing
// "Connecting…" while its question is up) takes the keyboard back once it
// can, unless a key or a click in the window came first. A window
// the keyboard comes back to (a question in a window of its own answered)
// rings its control again if it was ringed when the keyboard left, and rings
// the control a keyboard command handed the keys to meanwhile ("Show player").
//     Item { id: screen; KeepsKeyboard { item: screen } }
class KeepsKeyboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)

public:
    using QObject::QObject;
    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);

    // A control the keyboard can rest on: reached by Tab, enabled, showing.
    static bool isControl(QQuickItem *item);
    // The control of `window` nearest to `area` (in the scene), outside
    // popups; none when it has none.
    static QQuickItem *nearestControl(QQuickWindow *window, const QRectF &area);

signals:
    void itemChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QQuickWindow *window);
    void focusMoved();
    void remember(QQuickItem *control, bool ringed);
    void keyboardWindowChanged();
    void settleLater();
    void settle();
    void await(QQuickItem *control);

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    // The last control outside popups that had the keyboard, where it stood,
    // and whether it was ringed.
    QPointer<QQuickItem> m_last;
    QRectF m_lastArea;
    bool m_lastRinged = false;
    // The control that went hidden or dimmed and takes the keyboard back, and
    // the one that holds it meanwhile.
    QPointer<QQuickItem> m_awaited;
    bool m_awaitedRinged = false;
    QPointer<QQuickItem> m_standIn;
    // The keyboard left for another window; its control, when it comes back,
    // is m_last as it was.
    bool m_away = false;
    bool m_settling = false;
    QMetaObject::Connection m_windowChange;
    QMetaObject::Connection m_focusChange;
    QMetaObject::Connection m_keyboardWindowChange;
    // Qt leaves the keyboard on a control hidden while it has it.
    QMetaObject::Connection m_lastHidden;
    QList<QMetaObject::Connection> m_awaitedChanges;
};

// Hands the keyboard to an item for a keyboard command ("Show player", the
// end of a step), so its ring shows as after Tab; also to the item that has
// it already, and to one whose window gets the keyboard only afterwards
// (from another of our windows): its KeepsKeyboard rings it then.
class KeyboardFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static void give(QQuickItem *item);
    Q_INVOKABLE void giveTo(QQuickItem *item) const { give(item); }
};

// Keeps the keyboard's focus in sight on a scrolling page: when the focus
// moves to an item inside the flickable, its content scrolls the least that
// shows the item whole with a margin, or the item's start when it is taller
// than the view.
//     Flickable { id: flick; ScrollsToFocus { flickable: flick } }
class ScrollsToFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)

public:
    // Room kept around the focused item, its focus ring included.
    static constexpr double margin = 12;

    // The content offset that shows [start, end] (in the view's coordinates,
    // the view spanning [0, viewport]) after the least scroll from `offset`,
    // kept within [lowest, highest].
    static double offsetShowing(
        double offset, double viewport, double start, double end, double lowest, double highest);

    using QObject::QObject;
    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);

signals:
    void flickableChanged();

private:
    void follow(QQuickWindow *window);
    void show();

    QPointer<QQuickItem> m_flickable;
    QMetaObject::Connection m_windowChange;
    QMetaObject::Connection m_focusChange;
};

#pragma once

#include "AccessibleTree.h"
#include "FocusRound.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// A widget window (a dialog) walked as WindowWalk walks a Quick window: Tab
// and Shift+Tab round it, each control the keyboard reaches showing inside
// the window and drawn otherwise than without the focus; Return, keypad
// Enter, Space and a reader's Press each press a button as a click does;
// every control a reader hears named and every text shown heard; and once a
// press closes it, the keyboard is back on the window that had it.
//     WidgetWalk::walk([&] { show(); return WidgetWalk::Scene{dialog, owner}; });
namespace WidgetWalk {

struct Scene {
    QWidget *window = nullptr;
    // The window that had the keyboard before this one showed, if any.
    QPointer<QWindow> before;
};
using Opener = std::function<Scene()>;

inline std::string describe(const QWidget *widget)
{
    if (!widget)
        return "nothing";
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return (QString::fromLatin1(widget->metaObject()->className()) + " '"
        + (button ? button->text() : widget->objectName()) + "'")
        .toStdString();
}

// The control as drawn, with the focus where it is now.
inline QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The keyboard's control: shown, inside the window, and drawn otherwise
// than it is without the focus.
inline void checkFocused(QWidget *window, const std::string &when)
{
    QWidget *focused = window->focusWidget();
    if (!focused || !focused->hasFocus() || focused == window) {
        ADD_FAILURE() << when << ": the keyboard is on nothing";
        return;
    }
    const std::string what = when + ": " + describe(focused);
    EXPECT_TRUE(focused->isVisible()) << what << " has the keyboard but is not showing";
    const QRect area(focused->mapTo(window, QPoint()), focused->size());
    EXPECT_TRUE(window->rect().contains(area)) << what << " lies outside the window";
    const QImage with = picture(focused);
    focused->clearFocus();
    const QImage without = picture(focused);
    focused->setFocus(Qt::TabFocusReason);
    EXPECT_NE(with, without) << what << " looks the same with the keyboard as without";
}

// The widget whose keys a key typed in the window goes to.
inline QWidget *target(QWidget *window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

// One press of Tab or Shift+Tab in the window, the widget reached checked.
inline QWidget *tabStep(QWidget *window, bool backwards, const std::string &what)
{
    QTest::keyClick(target(window), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget *focused = window->focusWidget();
    checkFocused(window, what);
    return focused;
}

// Tab round the window, then Shift+Tab round it, the second the first backwards.
inline QList<QWidget *> tabRound(QWidget *window)
{
    return FocusRound::both<QWidget>(
        [window](bool backwards, const std::string &what) { return tabStep(window, backwards, what); }, 100);
}

inline QList<QAccessibleInterface *> heardIn(QWidget *window)
{
    QList<QAccessibleInterface *> found;
    if (QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window))
        AccessibleTree::collect(root, found);
    found.removeIf([](QAccessibleInterface *node) { return node->state().invisible; });
    return found;
}

// Every shown control named, every text shown somewhere in what a reader hears.
inline void checkHeard(QWidget *window, const std::string &where)
{
    const QList<QAccessibleInterface *> heard = heardIn(window);
    QStringList spoken;
    for (QAccessibleInterface *node : heard) {
        spoken << node->text(QAccessible::Name) << node->text(QAccessible::Description)
               << node->text(QAccessible::Value);
        if (qobject_cast<QWidget *>(node->object()) && node->object()->inherits("QAbstractButton")) {
            EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty())
                << where << ": " << describe(qobject_cast<QWidget *>(node->object())) << " has no name";
        }
    }
    const QString all = spoken.join(QLatin1Char('\n'));
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QString words = label->text().trimmed();
        if (label->isVisible() && !words.isEmpty()) {
            EXPECT_TRUE(all.contains(words))
                << where << ": '" << words.toStdString() << "' is shown but not heard";
        }
    }
}

inline QWidget *reach(QWidget *window, qsizetype index)
{
    for (qsizetype i = 0; i <= index; ++i)
        QTest::keyClick(target(window), Qt::Key_Tab);
    return window->focusWidget();
}

inline const char *keyName(Qt::Key key)
{
    return key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "keypad Enter" : "Space";
}

// After a press: the window still up keeps the keyboard on a control; one it
// closed gave the keyboard back to the window that had it.
inline void checkAfterPress(const Scene &scene, const std::string &when)
{
    if (scene.window->isVisible()) {
        checkFocused(scene.window, when);
        return;
    }
    if (!scene.before)
        return;
    EXPECT_TRUE(QTest::qWaitForWindowActive(scene.before.data()))
        << when << " closed it, and the keyboard is not back on the window that had it";
}

inline void walk(const Opener &open, const std::string &where = "window")
{
    Scene scene = open();
    checkHeard(scene.window, where);
    const QList<QWidget *> controls = tabRound(scene.window);
    for (qsizetype index = 0; index < controls.size(); ++index) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            scene = open();
            QPointer<QWidget> control = reach(scene.window, index);
            auto *button = qobject_cast<QAbstractButton *>(control.data());
            if (!button)
                break;
            const std::string when = where + ", " + describe(control) + ", " + keyName(key);
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QTest::keyClick(control, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(clicked.count(), 1) << when << " did not press it";
            checkAfterPress(scene, when);
        }
    }
    // A reader's Press acts as a click on every button that offers it.
    const qsizetype count = heardIn(open().window).size();
    for (qsizetype index = 0; index < count; ++index) {
        scene = open();
        QAccessibleInterface *node = heardIn(scene.window).value(index);
        auto *button = node ? qobject_cast<QAbstractButton *>(node->object()) : nullptr;
        QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
        if (!button || !actions)
            continue;
        const std::string when = where + ", " + describe(button) + ", a reader's Press";
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << when << " is not offered";
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Qt clicks a pressed button once it has shown it down, a moment later.
        EXPECT_TRUE(button->isDown() || clicked.count() == 1) << when << " did not press it";
        EXPECT_TRUE(clicked.count() == 1 || clicked.wait(2000)) << when << " did not act as a click";
        EXPECT_EQ(clicked.count(), 1) << when << " clicked more than once";
        checkAfterPress(scene, when);
    }
}

} // namespace WidgetWalk

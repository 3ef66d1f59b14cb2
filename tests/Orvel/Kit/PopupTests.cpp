/*
 * Drives the kit's menus, popovers, combo-box lists and the shared skinned help tip, then sends
 * real key and mouse events to check how each one closes. Each QML case is built as a string
 * around an owner item that exposes a show() function. The test invokes show() by name, then reads
 * the popup's visible property or the window's active focus item. The help tip is one shared
 * instance reused across rows, so each row's key or click must hide it before the next row shows
 * it again.
 */
#include "QmlHarness.h"
#include "SkinToolTip.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

// The kit's popups close on Escape, as a person expects.
TEST(Popups, EscapeClosesMenusListsAndPopovers)
{
    // view is the QML that declares the popup, popup is the expression bound to the owner's shown
    // property so the test can fetch the popup object, and open is the script body of show().
    struct Row {
        const char *view;
        const char *popup;
        const char *open;
    };
    const Row rows[] = {
        {"SkinMenu { id: menu; SkinMenuItem { text: 'One' } SkinMenuItem { text: 'Two' } }", "menu",
            "menu.popup(owner, 0, 0)"},
        {"SkinPopover { id: popover; Text { text: 'Inside' } }", "popover", "popover.open()"},
        {"SkinComboBox { id: combo; model: ['One', 'Two'] }", "combo.popup",
            "combo.forceActiveFocus(); combo.popup.open()"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.view);
        QmlHarness harness;
        // Because shown is bound to row.popup, the combo-box row resolves it to combo.popup, the
        // list itself, so the visibility checks read the list and not the combo box.
        const auto view
            = harness.view(QByteArray("import QtQuick\nimport Orvel\nItem { id: owner; width: 300; "
                                      "height: 300\n  property var shown: ")
                    + row.popup + "\n  function show() { " + row.open + " }\n  " + row.view + " }",
                {}, QSize(300, 300));
        ASSERT_TRUE(view) << harness.errors().toStdString();
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        // show() is invoked directly through the meta-object and no events are processed before
        // the next check, so the popup must already be visible.
        QMetaObject::invokeMethod(view->item(), "show");
        QObject *popup = view->item()->property("shown").value<QObject *>();
        ASSERT_TRUE(popup);
        ASSERT_TRUE(popup->property("visible").toBool());
        // Escape is sent to the window as a person's key would be, not to the popup object.
        QTest::keyClick(view->window(), Qt::Key_Escape);
        EXPECT_FALSE(popup->property("visible").toBool());
    }
}

TEST(HelpTip, TheSkinnedTipStaysOnItsScreenAndGoesAtAKeyOrAClick)
{
    // availableGeometry leaves out the areas the desktop reserves, so the tip must fit in the
    // usable part of the screen, not merely on it.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    SkinToolTip &tip = SkinToolTip::shared();
    // A separate plain window receives the Escape and the click, so the tip must hide on input
    // that is not aimed at the tip itself.
    QWindow other;
    other.show();
    struct Row {
        QPoint at;
        QEvent::Type gone;
    };
    // The centre row fits as given; the top-right and bottom-left corners force the tip to be
    // pushed back inside the room horizontally.
    for (const Row row : {Row{room.center(), QEvent::KeyPress},
             Row{room.topRight(), QEvent::MouseButtonPress}, Row{room.bottomLeft(), QEvent::KeyPress}}) {
        tip.showText(
            row.at, QStringLiteral("<b>Play</b> Morning Run"), SkinPalette(Skin::rivista, Aura::brand()));
        ASSERT_TRUE(tip.isVisible());
        EXPECT_TRUE(room.contains(tip.geometry())) << tip.geometry().x() << "," << tip.geometry().y();
        // For a room 1920 wide starting at 0 and a tip 200 wide, a point at x 1919 clamps to 1919
        // - 100 = 1819, so the tip's centre sits 100 in from the right edge; at 960 nothing is
        // clamped.
        EXPECT_EQ(tip.geometry().center().x(),
            std::clamp(row.at.x(), room.left() + tip.width() / 2, room.right() - tip.width() / 2))
            << "centred under the point where it fits";
        if (row.gone == QEvent::KeyPress)
            QTest::keyClick(&other, Qt::Key_Escape);
        else
            QTest::mouseClick(&other, Qt::LeftButton);
        EXPECT_FALSE(tip.isVisible());
    }
}

// A popup closed by Escape gives the keyboard back to the control that had
// it, ringed as it was: the next Tab goes on from there.
TEST(Popups, EscapeGivesTheKeyboardBackToTheOpener)
{
    // Each pair holds a popup declaration and the script that opens it; the menu pops up just
    // below its opener.
    const char *const popups[][2] = {
        {"SkinMenu { id: menu; SkinMenuItem { text: 'One' } }", "menu.popup(opener, 0, opener.height)"},
        {"SkinPopover { id: popover; KitButton { text: 'Inside' } }", "popover.open()"},
    };
    for (const auto &popup : popups) {
        SCOPED_TRACE(popup[0]);
        QmlHarness harness;
        const auto view = harness.view(
            QByteArray("import QtQuick\nimport Orvel\nItem { id: root; width: 300; height: 300\n"
                       "  KeepsKeyboard { item: root }\n  function show() { ")
                + popup[1]
                + " }\n  KitButton { id: opener; text: 'Open'; width: 80; height: 30; focusPolicy: "
                  "Qt.StrongFocus }\n  "
                + popup[0] + " }",
            {}, QSize(300, 300));
        ASSERT_TRUE(view) << harness.errors().toStdString();
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        // One Tab in the activated window gives the opener focus with its visual ring, which is
        // the state Escape must restore.
        QTest::keyClick(view->window(), Qt::Key_Tab);
        QQuickItem *opener = view->window()->activeFocusItem();
        ASSERT_TRUE(opener && opener->property("visualFocus").toBool());
        QMetaObject::invokeMethod(view->item(), "show");
        // Opening must first move focus away; otherwise the later equality would pass without any
        // hand-back.
        ASSERT_NE(view->window()->activeFocusItem(), opener);
        QTest::keyClick(view->window(), Qt::Key_Escape);
        // Pending events are processed before the check, so a hand-back that arrives through the
        // event queue is counted too.
        QCoreApplication::processEvents();
        EXPECT_EQ(view->window()->activeFocusItem(), opener);
        EXPECT_TRUE(opener->property("visualFocus").toBool());
    }
}

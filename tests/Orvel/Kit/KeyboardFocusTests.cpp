#include "KeyboardFocus.h"
#include "QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

// The least scroll that shows a focused item in a 300-high view over content
// scrollable from 0 to 500.
TEST(ScrollsToFocus, ScrollsTheLeastThatShowsTheItemOrItsStart)
{
    struct Case {
        const char *what;
        double offset, start, end, wanted;
    };
    const Case cases[] = {
        {"inside stays", 100, 20, 80, 100},
        {"below scrolls its end to the bottom", 100, 320, 360, 160},
        {"above scrolls its start to the top", 200, -50, -10, 150},
        {"taller than the view shows its start", 0, 250, 700, 250},
        {"not past the content's end", 400, 280, 400, 500},
        {"not before its start", 40, -90, -60, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScrollsToFocus::offsetShowing(c.offset, 300, c.start, c.end, 0, 500), c.wanted) << c.what;
    // Content shorter than the view never scrolls.
    EXPECT_EQ(ScrollsToFocus::offsetShowing(0, 300, 320, 360, 0, -100), 0);
}

// A control the pointer hid or dimmed hands the keyboard on without a ring;
// one the keyboard hid or dimmed hands it on ringed, both through the
// window's KeepsKeyboard, and takes it back as it had it once it shows again.
TEST(KeepsKeyboard, AHiddenOrDimmedControlHandsTheKeyboardOnAndTakesItBackRingedOnlyAfterAKey)
{
    for (const char *const gone : {"visible = false", "enabled = false"}) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(gone) + (byKey ? ", by key" : ", by pointer"));
            QmlHarness harness;
            const auto view = harness.view(
                QByteArray("import QtQuick\nimport Orvel\nItem { id: root; width: 300; height: 200\n"
                           "  KeepsKeyboard { item: root }\n"
                           "  KitButton { objectName: 'first'; width: 80; height: 30; focusPolicy: "
                           "Qt.StrongFocus\n    FocusMark {} onClicked: ")
                    + gone
                    + " }\n  KitButton { objectName: 'second'; y: 50; width: 80; height: 30; focusPolicy: "
                      "Qt.StrongFocus; FocusMark {} }\n}",
                {}, QSize(300, 200));
            ASSERT_TRUE(view) << harness.errors().toStdString();
            QQuickWindow *window = view->window();
            window->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            if (byKey) {
                QTest::keyClick(window, Qt::Key_Tab);
                QTest::keyClick(window, Qt::Key_Space);
            } else {
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
            }
            QCoreApplication::processEvents();
            QQuickItem *focused = window->activeFocusItem();
            ASSERT_TRUE(focused);
            EXPECT_EQ(focused->objectName(), "second");
            EXPECT_EQ(focused->property("visualFocus").toBool(), byKey);
            auto *first = view->item()->findChild<QQuickItem *>("first");
            first->setProperty(QByteArray(gone).split(' ').constFirst(), true);
            QCoreApplication::processEvents();
            EXPECT_EQ(window->activeFocusItem(), first);
            EXPECT_EQ(first->property("visualFocus").toBool(), byKey);
        }
    }
}

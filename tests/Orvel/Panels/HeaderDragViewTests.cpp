/*
 * Loads a HeaderDragView through a QML harness, sends it mouse events and key clicks, and checks
 * what it asks of a PanelModel whose callbacks append lines to a log. The fixture binds the
 * handle's dragEnabled to the preferences it provides, so changing world.preferences inside a test
 * changes how the handle behaves. Each test first asserts that the handle exists, because the
 * constructor leaves it null when the QML fails to load. Tests then compare the log's order of
 * calls with the model's dragging and expanded state.
 */
#include "HeaderDragView.h"
#include "KeyboardFocus.h"
#include "PanelModel.h"
#include "PanelTestSupport.h"
#include "QmlHarness.h"
#include "QtPrinters.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class HeaderDragViewTest : public ::testing::Test {
protected:
    HeaderDragViewTest()
    {
        harness.provide(world.preferences);
        view = harness.view(
            "import QtQuick\nimport Orvel\nPlayerDragHandle { dragEnabled: Preferences.dragEnabled }\n");
        // The handle is null if the view failed to load or its root item is not a HeaderDragView;
        // the early return then leaves the model unset, and each test's ASSERT_TRUE(handle) stops
        // there.
        handle = qobject_cast<HeaderDragView *>(view ? view->item() : nullptr);
        if (!handle)
            return;
        handle->setModel(&model);
        // Start and move record only the x coordinate, which is all the drag tests compare.
        model.onDragStart = [this](Point point) { log << QStringLiteral("start %1").arg(point.x); };
        model.onDragMove = [this](Point point) { log << QStringLiteral("move %1").arg(point.x); };
        model.onDragEnd = [this] { log << "end"; };
        model.onResetPosition = [this] { log << "reset"; };
        model.onNudge = [this](double dx, double dy) {
            log << QStringLiteral("nudge %1 %2").arg(dx).arg(dy);
            return true;
        };
    }

    // The global position comes from the same local point, so a test can recompute what the handle
    // sees with mapToGlobal. The event's button is always the left one, while the held buttons are
    // passed separately.
    void send(QEvent::Type type, QPointF local, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QQuickWindow *window = view->window();
        const QPointF global = window->mapToGlobal(local);
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
    void press(QPointF at = {20, 10}) { send(QEvent::MouseButtonPress, at); }
    void move(QPointF to) { send(QEvent::MouseMove, to); }
    // After a release no button is held, so the held buttons are NoButton.
    void release(QPointF at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view->window(), key, modifiers);
    }

    PanelWorld world;
    PanelModel model{SurfaceKind::notch, laptop().geometry(), world.clock};
    QmlHarness harness;
    std::unique_ptr<QmlHarness::View> view;
    HeaderDragView *handle = nullptr;
    QStringList log;
};
} // namespace

TEST_F(HeaderDragViewTest, IsTheHeadersSizeAndFollowsTheDragSettingWithItsCursor)
{
    ASSERT_TRUE(handle) << harness.errors().toStdString();
    EXPECT_EQ(handle->width(), 178);
    EXPECT_EQ(handle->height(), 38);
    EXPECT_EQ(handle->cursor().shape(), Qt::OpenHandCursor);
    world.preferences.setDragEnabled(false);
    EXPECT_EQ(handle->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(HeaderDragViewTest, APressThatMovesLessThanThreePointsIsAClick)
{
    ASSERT_TRUE(handle);
    // A move of 2.9 along x stays a click, and 3.0 along y is already a drag, so the threshold is
    // met at exactly 3 points.
    EXPECT_FALSE(HeaderDragView::isDrag({0, 0}, {2.9, 0}));
    EXPECT_TRUE(HeaderDragView::isDrag({0, 0}, {0, 3.0}));

    press({20, 10});
    // The press alone puts the model into dragging before any move, and a click ends it without
    // any log entry.
    EXPECT_TRUE(model.isDragging());
    move({22.9, 10});
    release({22.9, 10});
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(model.isDragging());
    EXPECT_TRUE(model.isExpanded());
}

TEST_F(HeaderDragViewTest, ADragStartsAtThePressAndStoresItsPlaceAtRelease)
{
    ASSERT_TRUE(handle);
    press({20, 10});
    move({23, 10});
    move({60, 10});
    release({60, 10});
    // The log holds global x values. The press at local x 20 gives start, and the moves to 23 and
    // 60 give start + 3 and start + 40.
    const double start = view->window()->mapToGlobal(QPointF(20, 10)).x();
    EXPECT_EQ(log,
        (QStringList{QStringLiteral("start %1").arg(start), QStringLiteral("move %1").arg(start + 3),
            QStringLiteral("move %1").arg(start + 40), "end"}));
    EXPECT_FALSE(model.isDragging());
    EXPECT_FALSE(model.isExpanded());
}

TEST_F(HeaderDragViewTest, EscapeDuringADragStillStoresThePlaceAtRelease)
{
    ASSERT_TRUE(handle);
    press({20, 10});
    move({60, 10});
    // Escape stops the dragging state at once, yet the later release still logs exactly one end.
    key(Qt::Key_Escape);
    EXPECT_FALSE(model.isDragging());
    move({90, 10});
    release({90, 10});
    EXPECT_EQ(log.last(), "end");
    EXPECT_EQ(log.count("end"), 1);
    EXPECT_FALSE(model.isExpanded());
}

TEST_F(HeaderDragViewTest, WithDraggingOffAPressStillOpensAndMovesNothing)
{
    ASSERT_TRUE(handle);
    world.preferences.setDragEnabled(false);
    press({20, 10});
    move({80, 10});
    release({80, 10});
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(model.isExpanded());
    // With dragging off, arrow keys nudge nothing either.
    key(Qt::Key_Left);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(HeaderDragViewTest, ADoubleClickSendsThePlayerHome)
{
    ASSERT_TRUE(handle);
    QTest::mouseDClick(view->window(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(log, QStringList{"reset"});
    EXPECT_FALSE(model.isDragging());
    // The double click only logs a reset and leaves the interaction count at 0.
    EXPECT_EQ(model.interactionCount(), 0);
}

TEST_F(HeaderDragViewTest, KeysOpenDismissAndNudgeUpwardPositive)
{
    ASSERT_TRUE(handle);
    handle->forceActiveFocus();
    key(Qt::Key_Return);
    EXPECT_TRUE(model.isExpanded());
    EXPECT_TRUE(model.heldByKeyboard()) << "opened by the keyboard";
    key(Qt::Key_Escape);
    EXPECT_FALSE(model.isExpanded());
    key(Qt::Key_Space);
    EXPECT_TRUE(model.isExpanded());
    // Up nudges by +12 in y, because upward is positive, and Shift raises a step to 40. This gives
    // the expected entries 0 12, 0 -40, -12 0 and 40 0.
    key(Qt::Key_Up);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Left);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(log, (QStringList{"nudge 0 12", "nudge 0 -40", "nudge -12 0", "nudge 40 0"}));
}

TEST_F(HeaderDragViewTest, ALostGrabFinishesThePress)
{
    ASSERT_TRUE(handle);
    press({20, 10});
    move({60, 10});
    // Losing the grab mid-drag finishes the drag as a release would, logging end.
    handle->ungrabMouse();
    EXPECT_EQ(log.last(), "end");
    EXPECT_FALSE(model.isDragging());
}

// The header shows the keyboard's focus as the kit's controls do: when Tab
// or a shortcut brought it there, not a click.
TEST_F(HeaderDragViewTest, OnlyFocusFromTheKeyboardIsShown)
{
    ASSERT_TRUE(handle) << harness.errors().toStdString();
    const std::pair<Qt::FocusReason, bool> cases[]
        = {{Qt::TabFocusReason, true}, {Qt::BacktabFocusReason, true}, {Qt::ShortcutFocusReason, true},
            {Qt::MouseFocusReason, false}, {Qt::OtherFocusReason, false}};
    for (const auto &[reason, shown] : cases) {
        // The trace shows the reason as a number when a case fails.
        SCOPED_TRACE(int(reason));
        handle->forceActiveFocus(reason);
        EXPECT_EQ(handle->property("visualFocus").toBool(), shown);
        handle->setFocus(false);
        EXPECT_FALSE(handle->property("visualFocus").toBool());
    }
    handle->forceActiveFocus(Qt::TabFocusReason);
    // A press hides the focus from the keyboard even though Tab gave it.
    press();
    EXPECT_FALSE(handle->property("visualFocus").toBool());
    // Handed the keys again by a keyboard command ("Show player") while it has them.
    KeyboardFocus::give(handle);
    EXPECT_TRUE(handle->property("visualFocus").toBool());
}

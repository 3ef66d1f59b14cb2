#include "FakeScreens.h"
#include "FloatingPanel.h"
#include "ManualScheduler.h"
#include "QmlModules.h"
#include "ScriptedDesktop.h"
#include "SurfaceWindow.h"

#include <QEnterEvent>
#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>

// The panel's rules about the desktop, over a scripted one: when a full-screen
// window keeps it away, when it is raised, and who gets the keyboard back.
namespace {
// Two displays side by side, 1000 × 800 each, in Qt's coordinates.
const QRect left(0, 0, 1000, 800);
const QRect right(1000, 0, 1000, 800);

class PanelOverScriptedDesktop : public ::testing::Test {
protected:
    PanelOverScriptedDesktop()
    {
        registerOrvelModules(engine);
        screens.list = {FakeScreens::display("A", 1, Rect(0, 0, 1000, 800), true),
            FakeScreens::display("B", 2, Rect(1000, 0, 1000, 800), false)};
        panel.setCollectionBehavior(SurfaceWindow::fullScreenNoneBehavior);
        // On the left display, near its top.
        panel.setFrame(Rect(300, 700, 284, 38));
    }
    ~PanelOverScriptedDesktop() override { panel.close(); }

    bool shown() const { return panel.window().isVisible(); }
    void press()
    {
        QTest::mousePress(&panel.window(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&panel.window(), Qt::LeftButton, {}, QPoint(10, 10));
    }

    ManualScheduler clock;
    FakeScreens screens;
    ScriptedDesktop desktop;
    QQmlEngine engine;
    FloatingPanel panel{screens, desktop, clock, engine, "import QtQuick\nItem {}\n"};
};
} // namespace

TEST_F(PanelOverScriptedDesktop, OnlyAFullScreenWindowOnItsOwnDisplayKeepsItAway)
{
    panel.orderFront();
    ASSERT_TRUE(shown());
    desktop.setFullScreen({right});
    EXPECT_TRUE(shown()) << "a video on the other display";
    EXPECT_TRUE(panel.isOnScreen());

    desktop.setFullScreen({right, left});
    EXPECT_FALSE(shown());
    EXPECT_TRUE(panel.isVisible()) << "still ordered front";
    EXPECT_FALSE(panel.isOnScreen());

    // Moved onto the free display, it shows there.
    panel.setFrame(Rect(1300, 700, 284, 38));
    desktop.setFullScreen({left});
    EXPECT_TRUE(shown());
    panel.setFrame(Rect(300, 700, 284, 38));
    EXPECT_FALSE(shown());

    desktop.setFullScreen({});
    EXPECT_TRUE(shown());
    EXPECT_TRUE(panel.isOnScreen());
}

TEST_F(PanelOverScriptedDesktop, ShowInFullScreenKeepsItOverTheFullScreenWindow)
{
    panel.setCollectionBehavior(SurfaceWindow::fullScreenAuxiliaryBehavior);
    panel.orderFront();
    desktop.setFullScreen({left});
    EXPECT_TRUE(shown());
    EXPECT_TRUE(panel.isOnScreen());
    // The full-screen window raised over it: back above.
    desktop.stackAbove(panel.window());
    EXPECT_EQ(desktop.raised.count(), 2);

    // Turning the choice off takes it away, on again brings it back raised.
    panel.setCollectionBehavior(SurfaceWindow::fullScreenNoneBehavior);
    EXPECT_FALSE(shown());
    panel.setCollectionBehavior(SurfaceWindow::fullScreenAuxiliaryBehavior);
    EXPECT_TRUE(shown());
    EXPECT_EQ(desktop.raised.count(), 3);
}

TEST_F(PanelOverScriptedDesktop, RaisedWhenItComesOnScreenAndWhenAManagedWindowIsStackedOverItOnly)
{
    panel.orderFront();
    EXPECT_EQ(desktop.raised, QList<const QWindow *>{&panel.window()});

    // A rebuild shows it again, a setting changes its behaviour, it moves: none raises it over others' menus.
    panel.orderFront();
    panel.setCollectionBehavior(SurfaceWindow::fullScreenAuxiliaryBehavior);
    panel.setFrame(Rect(320, 700, 284, 38));
    emit desktop.stackingChanged();
    EXPECT_EQ(desktop.raised.count(), 1);

    desktop.stackAbove(panel.window());
    EXPECT_EQ(desktop.raised.count(), 2);

    // Hidden, a window stacked over it does not matter; coming back raises it.
    panel.orderOut();
    desktop.stackAbove(panel.window());
    EXPECT_EQ(desktop.raised.count(), 2);
    panel.orderFront();
    EXPECT_EQ(desktop.raised.count(), 3);

    // Freed by a full-screen window, it comes on screen: raised.
    panel.setCollectionBehavior(SurfaceWindow::fullScreenNoneBehavior);
    desktop.setFullScreen({left});
    desktop.setFullScreen({});
    EXPECT_EQ(desktop.raised.count(), 4);
}

TEST_F(PanelOverScriptedDesktop, APressThatTookTheKeyboardGivesItBackWhenThePanelFoldsOrGoes)
{
    panel.orderFront();
    // Folding a panel that never took the keyboard hands nothing over.
    panel.resignKey();
    EXPECT_TRUE(desktop.focusReturns.isEmpty());

    desktop.active = 77;
    press();
    desktop.active = 0;
    panel.resignKey();
    EXPECT_EQ(desktop.focusReturns, QList<Desktop::WindowId>{77});
    EXPECT_TRUE(panel.window().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    panel.resignKey();
    EXPECT_EQ(desktop.focusReturns.count(), 1) << "given back once";

    // Nobody known had it (openbox names none while an unmanaged window has it): the desktop chooses.
    press();
    panel.orderOut();
    EXPECT_EQ(desktop.focusReturns, (QList<Desktop::WindowId>{77, 0}));

    // Kept away by a full-screen window while holding it.
    desktop.active = 5;
    panel.orderFront();
    press();
    desktop.setFullScreen({left});
    EXPECT_EQ(desktop.focusReturns.last(), 5u);
}

TEST_F(PanelOverScriptedDesktop, AskedForTheKeyboardItTakesItOnScreenGivesItBackAsAfterAPressAndTellsItLeft)
{
    int left = 0;
    panel.keyboardLeft = [&left] { ++left; };
    panel.makeKey();
    EXPECT_TRUE(desktop.keyboardGiven.isEmpty()) << "off screen";

    panel.orderFront();
    desktop.active = 42;
    panel.makeKey();
    EXPECT_EQ(desktop.keyboardGiven, QList<const QWindow *>{&panel.window()});
    EXPECT_FALSE(panel.window().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&panel.window(), &out);
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(panel.window().flags().testFlag(Qt::WindowDoesNotAcceptFocus));

    panel.makeKey();
    panel.resignKey();
    EXPECT_EQ(desktop.focusReturns, QList<Desktop::WindowId>{42});
}

TEST_F(PanelOverScriptedDesktop, ThePointerGoingBetweenTheWindowAndItsReachNeverLeavesThePanel)
{
    std::vector<bool> told;
    panel.pointerChanged = [&](bool inside) { told.push_back(inside); };
    // Beside the panel's right end.
    panel.setReach(Rect(584, 700, 12, 38));
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel.window()));
    // Shown once the window has drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.reachWindow() && panel.reachWindow()->isVisible(); }));
    QWindow &window = panel.window();
    QWindow &reach = *panel.reachWindow();
    // As X tells each crossing: the leave, then the entry it comes with.
    const auto enter = [](QWindow &into) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&into, &event);
    };
    const auto leave = [](QWindow &from) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&from, &event);
    };
    const auto settled = [&] {
        QCoreApplication::processEvents();
        return told;
    };

    enter(window);
    EXPECT_EQ(settled(), std::vector<bool>{true});
    leave(window);
    enter(reach);
    EXPECT_EQ(settled(), std::vector<bool>{true}) << "onto the reach";
    leave(reach);
    enter(window);
    EXPECT_EQ(settled(), std::vector<bool>{true}) << "back onto the window";
    leave(window);
    EXPECT_EQ(settled(), (std::vector<bool>{true, false})) << "off both";
    enter(reach);
    EXPECT_EQ(settled(), (std::vector<bool>{true, false, true}));

    // The reach goes from under the pointer.
    panel.setReach(Rect());
    EXPECT_FALSE(reach.isVisible());
    EXPECT_EQ(settled(), (std::vector<bool>{true, false, true, false}));
}

namespace {
class EventRecorder : public QObject {
public:
    explicit EventRecorder(std::function<void(QEvent *)> seen)
        : m_seen(std::move(seen))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_seen(event);
        return false;
    }

private:
    std::function<void(QEvent *)> m_seen;
};
} // namespace

// The reach lies over the folded tab's outer part: a click there is the tab's,
// one on the strip beside the window nobody's.
TEST_F(PanelOverScriptedDesktop, AClickOnTheReachWhereItCoversTheWindowReachesTheWindow)
{
    panel.setReach(Rect(574, 700, 22, 38));
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.reachWindow() && panel.reachWindow()->isVisible(); }));
    QWindow &reach = *panel.reachWindow();
    std::vector<std::pair<QEvent::Type, QPoint>> got;
    EventRecorder recorder([&](QEvent *event) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            got.emplace_back(event->type(), static_cast<QMouseEvent *>(event)->position().toPoint());
    });
    panel.window().installEventFilter(&recorder);
    const QPoint windowAt = panel.window().geometry().topLeft();
    const QPoint reachAt = reach.geometry().topLeft();
    struct Row {
        int x;
        bool reachesWindow;
    } rows[] = {{2, true}, {9, true}, {10, false}, {21, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.x);
        got.clear();
        QTest::mousePress(&reach, Qt::LeftButton, {}, QPoint(row.x, 5));
        QTest::mouseRelease(&reach, Qt::LeftButton, {}, QPoint(row.x, 5));
        const QPoint local = reachAt + QPoint(row.x, 5) - windowAt;
        using Got = std::vector<std::pair<QEvent::Type, QPoint>>;
        const Got expected = row.reachesWindow
            ? Got{{QEvent::MouseButtonPress, local}, {QEvent::MouseButtonRelease, local}}
            : Got{};
        EXPECT_EQ(got, expected);
    }
}

TEST_F(PanelOverScriptedDesktop, WhereTheWindowManagerLowersDocksAPanelKeptOffFullScreenIsADockItNeverRaises)
{
    desktop.lowersDocks = true;
    panel.setCollectionBehavior(SurfaceWindow::fullScreenAuxiliaryBehavior);
    panel.setCollectionBehavior(SurfaceWindow::fullScreenNoneBehavior);
    EXPECT_TRUE(panel.isDock());
    panel.orderFront();
    EXPECT_TRUE(shown());
    desktop.stackAbove(panel.window());
    EXPECT_TRUE(desktop.raised.isEmpty()) << "the window manager stacks its docks";
    // X11 full-screen windows still keep it away, as everywhere.
    desktop.setFullScreen({left});
    EXPECT_FALSE(shown());
    desktop.setFullScreen({});
    EXPECT_TRUE(shown());
    EXPECT_TRUE(desktop.raised.isEmpty());

    // "Show in full screen" on: out of the window manager's hands again, shown and raised at once.
    panel.setCollectionBehavior(SurfaceWindow::fullScreenAuxiliaryBehavior);
    EXPECT_FALSE(panel.isDock());
    EXPECT_TRUE(shown());
    EXPECT_EQ(desktop.raised, QList<const QWindow *>{&panel.window()});
    panel.setCollectionBehavior(SurfaceWindow::fullScreenNoneBehavior);
    EXPECT_TRUE(panel.isDock());
    EXPECT_TRUE(shown());

    // Another window manager takes over (or this one names itself late): the panel follows.
    desktop.setLowersDocks(false);
    EXPECT_FALSE(panel.isDock());
    EXPECT_TRUE(shown());
    EXPECT_EQ(desktop.raised.count(), 2);
    desktop.setLowersDocks(true);
    EXPECT_TRUE(panel.isDock());
    EXPECT_EQ(desktop.raised.count(), 2);
}

TEST_F(PanelOverScriptedDesktop, ElsewhereAPanelIsNeverADock)
{
    for (const std::uint64_t behavior :
        {SurfaceWindow::fullScreenNoneBehavior, SurfaceWindow::fullScreenAuxiliaryBehavior}) {
        panel.setCollectionBehavior(behavior);
        panel.orderFront();
        EXPECT_FALSE(panel.isDock()) << behavior;
    }
}

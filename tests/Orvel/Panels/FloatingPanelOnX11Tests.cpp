#include "FloatingPanel.h"
#include "ManualScheduler.h"
#include "QmlModules.h"
#include "Screens.h"
#include "ScriptedDesktop.h"
#include "SurfaceWindow.h"
#include "X11Desktop.h"
#include "X11Server.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// A real X server places the panel: run under Xvfb with QT_QPA_PLATFORM=xcb
// (the ctest "Panels.PlacedOnX11" does, with openbox); elsewhere these skip.
namespace {
class FloatingPanelOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        registerOrvelModules(engine);
        desktop = X11Desktop::instance();
        ASSERT_TRUE(desktop);
    }

    ManualScheduler clock;
    SystemScreens screens;
    X11Desktop *desktop = nullptr;
    QQmlEngine engine;
};

// What the window manager is told the window is: left alone (override-redirect), its first type, its desktop.
struct Kind {
    bool overrideRedirect = false;
    QByteArray type;
    std::uint32_t desktop = 0;
};
Kind kindOf(const QWindow &window)
{
    xcb_connection_t *c = X11Server::connection();
    const auto id = xcb_window_t(window.winId());
    const auto atom = [c](const char *name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const auto first = [&](const char *name, xcb_atom_t type) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom(name), type, 0, 1), nullptr),
            &std::free);
        return reply && xcb_get_property_value_length(reply.get()) == 4
            ? *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()))
            : 0u;
    };
    Kind kind;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    kind.overrideRedirect = attributes && attributes->override_redirect;
    const xcb_atom_t type = first("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
    std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, type), nullptr), &std::free);
    if (type != XCB_ATOM_NONE && name)
        kind.type = QByteArray(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
    kind.desktop = first("_NET_WM_DESKTOP", XCB_ATOM_CARDINAL);
    return kind;
}
} // namespace

TEST_F(FloatingPanelOnX11, APanelPlacedAtAnUpwardFrameGetsTheMatchingQtGeometryAndNoFocus)
{
    const int height = QGuiApplication::primaryScreen()->geometry().height();
    FloatingPanel panel(
        screens, *desktop, clock, engine, "import QtQuick\nRectangle { color: \"tomato\"; radius: 12 }\n");
    ASSERT_TRUE(panel.contentErrors().isEmpty()) << panel.contentErrors().toStdString();
    panel.setFrame(Rect(100, height - 150, 284, 38));
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel.window()));
    QCoreApplication::processEvents();

    EXPECT_EQ(panel.window().geometry(), QRect(100, 112, 284, 38));
    EXPECT_EQ(panel.content()->size(), QSizeF(284, 38));

    // Even asked, it takes no focus; another window that asks gets it.
    QSignalSpy activated(&panel.window(), &QWindow::activeChanged);
    panel.window().requestActivate();
    QWindow other;
    other.setGeometry(600, 300, 100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.requestActivate();
    QTRY_VERIFY(other.isActive());
    EXPECT_FALSE(panel.window().isActive());
    EXPECT_EQ(activated.count(), 0);

    // Moving it keeps the conversion: the top edge 300 points above the bottom.
    panel.setFrame(Rect(40, 300 - 38, 284, 38));
    QTRY_COMPARE(panel.window().geometry(), QRect(40, height - 300, 284, 38));
    panel.close();
}

TEST_F(FloatingPanelOnX11, APressMakesThePanelTheKeyWindowAndLosingItRefusesTheFocusAgain)
{
    FloatingPanel panel(
        screens, *desktop, clock, engine, "import QtQuick\nRectangle { color: \"tomato\" }\n");
    panel.setFrame(Rect(200, 400, 284, 38));
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel.window()));
    QTest::mousePress(&panel.window(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&panel.window(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY(panel.window().isActive());

    QWindow other;
    other.setGeometry(600, 300, 100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.requestActivate();
    QTRY_VERIFY(!panel.window().isActive());
    EXPECT_TRUE(panel.window().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    panel.close();
}

// Where the window manager lowers docks below full-screen windows itself (mutter on Wayland).
TEST_F(FloatingPanelOnX11, APanelKeptOffFullScreenIsADockOnEveryDesktopWhereTheWindowManagerLowersDocks)
{
    ScriptedDesktop lowering;
    lowering.lowersDocks = true;
    FloatingPanel panel(
        screens, lowering, clock, engine, "import QtQuick\nRectangle { color: \"tomato\" }\n");
    panel.setFrame(Rect(200, 400, 284, 38));
    // With the strip beside it that counts as the panel: its window is of the same kind.
    panel.setReach(Rect(484, 400, 12, 38));
    panel.setCollectionBehavior(SurfaceWindow::fullScreenNoneBehavior);
    panel.orderFront();
    const auto bothViewable = [&] {
        return X11Server::viewable(panel.window()) && panel.reachWindow()
            && X11Server::viewable(*panel.reachWindow());
    };
    ASSERT_TRUE(QTest::qWaitFor(bothViewable));
    for (const QWindow *window :
        std::initializer_list<const QWindow *>{&panel.window(), panel.reachWindow()}) {
        const Kind kind = kindOf(*window);
        EXPECT_FALSE(kind.overrideRedirect);
        EXPECT_EQ(kind.type, "_NET_WM_WINDOW_TYPE_DOCK");
        EXPECT_EQ(kind.desktop, 0xFFFFFFFFu);
    }
    EXPECT_TRUE(panel.window().flags().testFlag(Qt::WindowDoesNotAcceptFocus));

    // "Show in full screen": out of the window manager's hands from the next mapping on, which
    // follows at once. (When it shows again is the window manager's to say: openbox frames a
    // dock and lets go of it in its own time; mutter, which this is for, frames none.)
    panel.setCollectionBehavior(SurfaceWindow::fullScreenAuxiliaryBehavior);
    for (const QWindow *window :
        std::initializer_list<const QWindow *>{&panel.window(), panel.reachWindow()}) {
        const Kind kind = kindOf(*window);
        EXPECT_TRUE(kind.overrideRedirect);
        EXPECT_NE(kind.type, "_NET_WM_WINDOW_TYPE_DOCK");
    }
    panel.setCollectionBehavior(SurfaceWindow::fullScreenNoneBehavior);
    EXPECT_EQ(kindOf(panel.window()).type, "_NET_WM_WINDOW_TYPE_DOCK");
    EXPECT_FALSE(kindOf(*panel.reachWindow()).overrideRedirect);
    panel.close();

    // On the desktop as it is, a panel stays out of the window manager's hands.
    FloatingPanel plain(screens, *desktop, clock, engine, "import QtQuick\nItem {}\n");
    plain.setFrame(Rect(200, 400, 284, 38));
    plain.setCollectionBehavior(SurfaceWindow::fullScreenNoneBehavior);
    plain.orderFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11Server::viewable(plain.window()); }));
    EXPECT_TRUE(kindOf(plain.window()).overrideRedirect);
    plain.close();
}

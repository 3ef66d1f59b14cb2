#include "SkinToolTip.h"
#include "X11Server.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRasterWindow>
#include <gtest/gtest.h>

// The help tip on a real X server, over an out-of-the-manager's-hands window as a
// floating panel is: the tip explains a control of that window and lies on it.
TEST(HelpTipOnX11, ThePointerOnTheTipStaysOnTheWindowBelowIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "runs through tests/support/run-with-openbox";
    QRasterWindow panel;
    panel.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    panel.setGeometry(100, 100, 400, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    X11Server::PointerEvents crossings(panel);
    SkinToolTip &tip = SkinToolTip::shared();
    const SkinPalette palette(Skin::rivista, Aura::brand());

    struct Row {
        const char *what;
        // Where the tip is shown, for a pointer resting at the panel's (300, 150).
        QPoint shownAt;
        // Whether the pointer then moves onto the tip's middle.
        bool movesOntoTip;
    };
    const Row rows[] = {
        {"shown under the resting pointer", {300, 140}, false},
        {"crossed by the pointer", {300, 170}, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QCursor::setPos(300, 150);
        ASSERT_TRUE(X11Server::within2s([&] { return panel.geometry().contains(QCursor::pos()); }));
        ASSERT_TRUE(X11Server::settled());
        crossings.enters = crossings.leaves = 0;

        tip.showText(row.shownAt, QStringLiteral("Open in Spotify"), palette);
        ASSERT_TRUE(tip.isVisible());
        ASSERT_TRUE(panel.geometry().contains(tip.geometry()));
        if (row.movesOntoTip)
            QCursor::setPos(tip.geometry().center());
        ASSERT_TRUE(tip.geometry().contains(QCursor::pos()));
        ASSERT_TRUE(X11Server::settled());

        EXPECT_EQ(crossings.leaves, 0);
        // The server has the pointer in the panel, not in the tip.
        xcb_connection_t *c = X11Server::connection();
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, X11Server::rootWindow()), nullptr), &std::free);
        ASSERT_TRUE(pointer);
        EXPECT_EQ(pointer->child, xcb_window_t(panel.winId()));
        tip.hide();
    }
}

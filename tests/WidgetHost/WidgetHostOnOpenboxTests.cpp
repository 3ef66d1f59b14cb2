#include "WidgetGallery.h"
#include "WidgetHostCommand.h"
#include "WidgetHostSurroundings.h"
#include "X11Compositor.h"
#include "X11Server.h"

#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>
#include <optional>

// The widgets on openbox with two workspaces (the ctest "Widgets.OnOpenbox"
// runs tests/support/run-with-openbox): what the X server shows.
namespace {
class WidgetHostOnOpenbox : public ::testing::Test, protected WidgetHostSurroundings {
protected:
    void SetUp() override
    {
        if (!X11Server::underWindowManager())
            GTEST_SKIP() << "needs an X server with a window manager (tests/support/run-with-openbox)";
        group.write(fixtures::playing());
        ASSERT_TRUE(host = hostOfThePlugin());
        host->show({{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {24, 24}}});
        ASSERT_EQ(host->placed().size(), 1u);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void TearDown() override
    {
        X11Server::run("wmctrl", {"-k", "off"});
        X11Server::run("wmctrl", {"-s", "0"});
    }
    QQuickWindow *window() const { return host->placed().front()->window(); }

    std::unique_ptr<WidgetHost> host;
};
} // namespace

TEST_F(WidgetHostOnOpenbox, AWidgetStaysOnEveryWorkspaceAndThroughShowDesktopBelowOtherWindows)
{
    const QPoint middle = window()->geometry().center();
    // As the window manager holds it: out of task bars and pagers, a desktop window on every
    // workspace (the last of the requests the host makes, so the workspace switch comes after all).
    const auto held = [&] {
        const QString properties = X11Server::output("xprop", {"-id", QString::number(window()->winId())});
        return properties.contains("_NET_WM_STATE_SKIP_TASKBAR")
            && properties.contains("_NET_WM_STATE_SKIP_PAGER")
            && properties.contains("_NET_WM_WINDOW_TYPE_DESKTOP")
            && properties.contains("_NET_WM_DESKTOP(CARDINAL) = 4294967295");
    };
    EXPECT_TRUE(X11Server::within2s(held));

    // Another program's window opened over it covers it.
    X11Server::WhiteWindow other;
    ASSERT_TRUE(X11Server::within2s([&] { return other.managed(); }));
    EXPECT_TRUE(X11Server::within2s([&] { return X11Server::pixel(middle) == qRgb(255, 255, 255); }));

    // That window leaves with its workspace and its "show desktop"; the widget stays.
    // Judged once openbox has switched and the app has had every event of it.
    ASSERT_EQ(X11Server::run("wmctrl", {"-s", "1"}), 0);
    ASSERT_TRUE(X11Server::within2s([&] { return X11Server::output("wmctrl", {"-d"}).contains("1  *"); }));
    ASSERT_TRUE(X11Server::settled());
    EXPECT_TRUE(X11Server::viewable(*window()));
    EXPECT_TRUE(X11Server::within2s([&] { return X11Server::pixel(middle) != qRgb(255, 255, 255); }));
    ASSERT_EQ(X11Server::run("wmctrl", {"-s", "0"}), 0);
    ASSERT_EQ(X11Server::run("wmctrl", {"-k", "on"}), 0);
    ASSERT_TRUE(X11Server::within2s(
        [&] { return X11Server::output("wmctrl", {"-m"}).contains("showing the desktop\" mode: ON"); }));
    ASSERT_TRUE(X11Server::settled());
    EXPECT_TRUE(X11Server::viewable(*window()));
    EXPECT_TRUE(X11Server::within2s([&] { return X11Server::pixel(middle) != qRgb(255, 255, 255); }));
}

TEST_F(WidgetHostOnOpenbox, WithoutACompositorTheDesktopShowsAroundAWidgetsRoundedCorners)
{
    constexpr QRgb desktop = qRgb(0x33, 0x66, 0xcc);
    X11Server::paintRoot(desktop);
    X11Compositor *compositor = X11Compositor::instance();
    ASSERT_TRUE(compositor);
    const QPoint corner = window()->geometry().topLeft() + QPoint(2, 2);
    const QPoint middle = window()->geometry().center();
    const auto desktopAround
        = [&] { return X11Server::pixel(corner) == desktop && X11Server::pixel(middle) != desktop; };
    EXPECT_TRUE(X11Server::within2s(desktopAround));
    {
        X11Server::CompositorStandIn compositing;
        ASSERT_TRUE(X11Server::within2s([&] { return compositor->isCompositing(); }));
        EXPECT_FALSE(compositor->clip(*window()).has_value());
        EXPECT_EQ(X11Server::shape(*window()), QRegion(QRect(QPoint(), window()->size())));
    }
    ASSERT_TRUE(X11Server::within2s([&] { return !compositor->isCompositing(); }));
    EXPECT_TRUE(X11Server::within2s(desktopAround));
}

TEST_F(WidgetHostOnOpenbox, UnderACompositorEachFamilyIsClearOutsideItsRoundedOutlineWithSoftEdges)
{
    X11Compositor *compositor = X11Compositor::instance();
    ASSERT_TRUE(compositor);
    X11Server::CompositorStandIn compositing;
    ASSERT_TRUE(X11Server::within2s([&] { return compositor->isCompositing(); }));
    const std::pair<const char *, WidgetFamily> rows[] = {{"OrvelNowPlaying", WidgetFamily::systemSmall},
        {"OrvelNowPlaying", WidgetFamily::systemMedium}, {"OrvelShortcuts", WidgetFamily::systemLarge}};
    for (const auto &[kind, family] : rows) {
        const std::string name = toRawValue(family).toStdString();
        host->show({{kind, family, "", {24, 24}}});
        ASSERT_EQ(host->placed().size(), 1u) << name;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window())) << name;
        const QRect frame(QPoint(), window()->size());
        EXPECT_EQ(X11Server::depth(*window()), 32) << name;
        EXPECT_EQ(X11Server::shape(*window()), QRegion(frame)) << name;
        QImage content;
        ASSERT_TRUE(X11Server::within2s([&] {
            content = X11Server::content(*window());
            return !content.isNull() && qAlpha(content.pixel(frame.center())) == 255;
        })) << name;
        // Each corner clear, and the edge row beside it fading in over several pixels.
        EXPECT_TRUE(X11Server::clearWithSoftCorners(content, WidgetMetrics::cornerRadius)) << name;
    }
}

TEST_F(WidgetHostOnOpenbox, AWidgetPlacedBeforeSpotifyIsReadyDrawsItsHeaderAsAFreshOne)
{
    // The usual order at login: the widget shows its prompt, then Spotify starts.
    const WidgetPlacement placement{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {24, 24}};
    host->show({});
    group.write(fixtures::snapshot(PlayerAvailability::notInstalled, std::nullopt, false));
    host->show({placement});
    ASSERT_EQ(host->placed().size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    const auto header = [](const QWindow &window) {
        const QImage content = X11Server::content(window);
        return content.copy(0, 0, content.width(), 48);
    };
    QImage prompt;
    ASSERT_TRUE(X11Server::within2s([&] { return !(prompt = header(*window())).isNull(); }));

    group.write(fixtures::snapshot(PlayerAvailability::ready, fixtures::track(), false));
    host->reloadTimelines("OrvelNowPlaying");
    WidgetHost fresh(
        host->widgets(), WidgetHost::Services{clock, bus.connection(), [](const QUrl &) {}, false, {}});
    fresh.show({{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {24, 300}}});
    ASSERT_EQ(fresh.placed().size(), 1u);
    QQuickWindow *expected = fresh.placed().front()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(expected));
    // Judged once the badge's cross-fade has ended in both.
    QImage seen;
    EXPECT_TRUE(X11Server::within2s([&] {
        seen = header(*window());
        return seen != prompt && seen == header(*expected);
    }));
}

namespace {
// Left at y = 0 before the panel came, half under its strip.
const WidgetPlacement underThePanel{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {400, 0}};
constexpr int panelHeight = 32;

// A 32-point top panel across the screen, once the window manager has taken
// its strip out of the work area as Qt reads it.
bool panelIsIn(std::optional<X11Server::TopPanel> &panel)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    panel.emplace(screen->geometry().width(), panelHeight);
    return X11Server::within2s([&] { return screen->availableGeometry().top() == panelHeight; });
}
} // namespace

// A widget is shown below a top panel, in Qt's window and on the server; the
// list keeps the place the user left it at, to which it goes back once the
// panel is gone; a drop onto the strip is kept below it.
TEST_F(WidgetHostOnOpenbox, AWidgetStaysBelowATopPanelAndTheListKeepsItsPlaceUntilItIsMoved)
{
    const QString path = WidgetPlacementFile::standardPath();
    WidgetPlacementFile::save(path, {underThePanel});
    const QByteArray saved = readFile(path);
    std::optional<X11Server::TopPanel> panel;
    ASSERT_TRUE(panelIsIn(panel));
    host->follow(path);
    ASSERT_EQ(host->placed().size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    const auto shownAt = [&](QPoint place) {
        return X11Server::within2s([&] {
            return window()->position() == place && X11Server::nativeGeometry(*window()).topLeft() == place;
        });
    };
    EXPECT_TRUE(shownAt({400, panelHeight}));

    // The panel goes and comes back while the host runs.
    panel.reset();
    EXPECT_TRUE(shownAt({400, 0}));
    ASSERT_TRUE(panelIsIn(panel));
    EXPECT_TRUE(shownAt({400, panelHeight}));
    ASSERT_TRUE(X11Server::settled());
    EXPECT_EQ(readFile(path), saved);
    EXPECT_EQ(host->placed()[0]->placement(), underThePanel);

    // Dragged up past the screen's top edge.
    const QPoint grip = window()->position() + QPoint(200, 80);
    ASSERT_EQ(X11Server::run("xdotool",
                  {"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1",
                      "mousemove", QString::number(grip.x() + 100), "0", "mouseup", "1"}),
        0);
    EXPECT_TRUE(X11Server::within2s([&] {
        return WidgetPlacementFile::read(path).placements.value(0).position == QPoint(500, panelHeight);
    })) << WidgetPlacementFile::read(path).placements.value(0).position.y();
    EXPECT_TRUE(shownAt({500, panelHeight}));
}

// `--add` on the screen's work area: a place in the panel's strip is moved
// below it, and so is the first free place.
TEST_F(WidgetHostOnOpenbox, AWidgetAddedUnderATopPanelIsPlacedBelowIt)
{
    std::optional<X11Server::TopPanel> panel;
    ASSERT_TRUE(panelIsIn(panel));
    const struct {
        QStringList at;
        const char *said;
    } rows[] = {
        {{"--at", "400,0"}, "Placed Now playing (small) as widget 1 at 400,32.\n"},
        {{}, "Placed Now playing (small) as widget 2 at 24,56.\n"},
    };
    for (const auto &[at, said] : rows) {
        QProcess command;
        command.start(
            ORVEL_WIDGET_HOST_BINARY, QStringList{"--add", "OrvelNowPlaying", "--family", "small"} + at);
        ASSERT_TRUE(command.waitForFinished(30000));
        EXPECT_EQ(command.readAllStandardOutput(), said) << command.readAllStandardError().toStdString();
    }
    const QList<WidgetPlacement> placed
        = WidgetPlacementFile::read(WidgetPlacementFile::standardPath()).placements;
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[0].position, QPoint(400, panelHeight));
    EXPECT_EQ(placed[1].position, QPoint(24, panelHeight + 24));
}

// Through the X server: a widget the gallery's keys add takes no keyboard (it
// accepts no focus), so the next key still moves in the gallery.
TEST_F(WidgetHostOnOpenbox, TheGalleryKeepsTheKeyboardWhileItsKeysAddWidgets)
{
    host->gallery().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host->gallery().window()));
    for (const QStringList &keys : {QStringList{"Tab", "Return"}, {"Right", "KP_Enter"}}) {
        const size_t before = host->placed().size();
        ASSERT_EQ(X11Server::run("xdotool", QStringList{"key"} + keys), 0);
        // Mapped, and so given the keyboard if it took it.
        ASSERT_TRUE(X11Server::within2s([&] {
            return host->placed().size() > before && X11Server::viewable(*host->placed().back()->window());
        }));
    }
    EXPECT_EQ(host->placed()[2]->placement().family, WidgetFamily::systemMedium);
    EXPECT_TRUE(host->gallery().window()->isActive());
}

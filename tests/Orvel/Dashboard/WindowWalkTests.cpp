#include "AutomationConsentDialog.h"
#include "DashboardFixture.h"
#include "OnboardingFlow.h"
#include "PanelModel.h"
#include "WindowWalk.h"

#include <QTest>
#include <gtest/gtest.h>

// Every window the dashboard shows, walked by keyboard and by a screen
// reader: each page its sections list, each step of the guided setup, and
// every sheet their controls open; and where Orvel's question opens, each
// place that asks it before Spotify is connected. The pages and steps are the
// models' own, so a page added later is walked too.
namespace {
using DashboardFixture::DashboardWorld;

// One window to walk: a dashboard section, or a step of the setup.
struct Window {
    std::optional<DashboardSection> section; // none: the setup
    int step = 0;
    Skin skin = Skin::classico;
    // Spotify not yet connected: its opener puts Orvel's question.
    bool asks = false;
};

std::string nameOf(const Window &window)
{
    return (window.section ? toRawValue(*window.section)
                           : QStringLiteral("setup step %1").arg(window.step + 1))
               .toStdString()
        + " in " + toRawValue(window.skin).toStdString() + (window.asks ? " asking" : "");
}

std::vector<Window> everyWindow()
{
    std::vector<Window> windows;
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        for (const DashboardSection section : allCases<DashboardSection>())
            windows.push_back({section, 0, skin});
        for (int step = 0; step < OnboardingFlow::stepCount; ++step)
            windows.push_back({{}, step, skin});
    }
    // The setup's "Connect Spotify", dimmed while the question is up, the
    // Overview's and the settings' connect buttons.
    for (const std::optional<DashboardSection> section :
        {std::optional<DashboardSection>(), {DashboardSection::overview}, {DashboardSection::appearance}})
        windows.push_back({section, 1, Skin::classico, true});
    return windows;
}

class WindowWalks : public ::testing::TestWithParam<Window> {
protected:
    PlatformFeatures features = PlatformFeatures::current();
    // A fresh app each time the dashboard is shown: a press walked before
    // leaves nothing behind for the next.
    std::unique_ptr<DashboardWorld> world;
    // What QML warned of in every dashboard shown.
    QStringList warnings;

    void TearDown() override
    {
        world.reset();
        PlatformFeatures::setCurrent(features);
    }

    WindowWalk::Scene show(const Window &window)
    {
        if (world)
            warnings << world->harness.warnings();
        world.reset();
        world = std::make_unique<DashboardWorld>();
        DashboardWorld &w = *world;
        w.publish(PlayerAvailability::ready, true, {true, true, true});
        if (window.asks) {
            w.root.coordinator().publish(
                PlaybackCoordinator::placeholder(PlayerAvailability::needsPermission), true);
            w.spotify->permissionStatus = PlaybackCoordinator::consentRequiredStatus;
            w.spotify->question = [&w] {
                auto surroundings = std::make_shared<ConsentSurroundings>();
                surroundings->owner = [&w] { return w.view->window(); };
                return automationConsentDialog(surroundings)(QStringLiteral("com.spotify.client"));
            };
        }
        w.addShortcut("Holocene");
        w.addShortcut("Bon Iver", "spotify:album:1DFixLWuPkv3KT3TnV35m3");
        w.root.preferences().setSkin(window.skin);
        if (window.section) {
            w.root.preferences().completeSetup();
            w.root.dashboardState().setSection(*window.section);
        } else
            w.root.preferences().restartSetup();
        w.show();
        if (!w.view)
            return {};
        QQuickWindow *shown = w.view->window();
        if (!window.section)
            for (int step = 0; step < window.step; ++step)
                QMetaObject::invokeMethod(flow(), "advance");
        shown->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        return {shown, nullptr};
    }
    QObject *flow() const
    {
        for (QQuickItem *item : world->view->item()->findChildren<QQuickItem *>())
            if (item->objectName() == "OnboardingView")
                if (auto *guide = qvariant_cast<QObject *>(item->property("item")))
                    return qvariant_cast<QObject *>(guide->property("flow"));
        return nullptr;
    }
};

} // namespace

// Pressed in one skin; the other draws its own rings and texts, walked by
// Tab and by a reader only.
TEST_P(WindowWalks, EveryControlIsReachedRingedPressedAndHeard)
{
    const Window window = GetParam();
    WindowWalk::Options options;
    options.presses = window.skin == Skin::classico;
    // Asking, only the opener of the question: the rest is walked connected.
    if (window.asks)
        options.pressable = options.asks = WindowWalk::labelled({"Connect Spotify", "Connect again"});
    options.settle = [&] { world->clock.runUntilIdle(); };
    WindowWalk::walk([&] { return show(window); }, options, nameOf(window));
    EXPECT_EQ(warnings + world->harness.warnings(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Dashboard, WindowWalks, ::testing::ValuesIn(everyWindow()),
    [](const ::testing::TestParamInfo<Window> &info) {
        std::string name = nameOf(info.param);
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// "Show player" and the player's link hand the open player's header the
// keyboard, ringed, from whichever of Orvel's windows had it; the player is
// then walked from there.
TEST_F(WindowWalks, ThePlayerHandedTheKeyboardFromEachWindowRingsItsHeader)
{
    struct From {
        const char *name;
        Window window; // shown first, active
        bool question = false; // then the question over it
        bool sidebar = false; // or the sidebar
    } const rows[] = {{"the dashboard", {DashboardSection::overview}}, {"the setup", {}},
        {"the question", {DashboardSection::overview}, true},
        {"the sidebar", {DashboardSection::overview}, false, true}};
    const ScreenGeometry display(Rect(0, 0, 1512, 982), Rect(0, 0, 1512, 950), 200, 32, 656);
    std::unique_ptr<PanelModel> player, sidebar;
    std::unique_ptr<QmlHarness::View> playerView, sidebarView;
    std::unique_ptr<AutomationConsentBox> question;
    const auto panel = [&](std::unique_ptr<PanelModel> &model, SurfaceKind kind, QSize size) {
        model = std::make_unique<PanelModel>(kind, display, world->clock);
        model->open();
        return world->harness.view(
            "import Orvel\nSurfaceView {}", {{"model", QVariant::fromValue(model.get())}}, size);
    };
    for (const From &from : rows) {
        const auto scene = [&]() -> WindowWalk::Scene {
            question.reset();
            playerView.reset();
            sidebarView.reset();
            QWindow *before = show(from.window).window;
            playerView = panel(player, SurfaceKind::notch, {620, 270});
            if (from.sidebar) {
                sidebarView = panel(sidebar, SurfaceKind::sidebar, {344, 728});
                before = sidebarView->window();
            }
            if (from.question) {
                question = std::make_unique<AutomationConsentBox>(QStringLiteral("com.spotify.client"));
                question->show();
                before = question->windowHandle();
            }
            before->requestActivate();
            EXPECT_TRUE(QTest::qWaitForWindowActive(before));
            // What "Show player" does to the player's window.
            player->openByKeyboard(true);
            playerView->window()->requestActivate();
            EXPECT_TRUE(QTest::qWaitForWindowActive(playerView->window()));
            QCoreApplication::processEvents();
            QQuickItem *header = DashboardFixture::named(playerView->item(), QStringLiteral("dragHandle"));
            EXPECT_TRUE(header);
            return {playerView->window(), nullptr, header};
        };
        WindowWalk::Options options;
        options.presses = false;
        WindowWalk::walk(scene, options, std::string("the player from ") + from.name);
    }
}

#include "AppDelegate.h"
#include "AppRoot.h"
#include "BridgeTestSupport.h"
#include "CoordinatorTestSupport.h"
#include "MprisAppleEventTransport.h"
#include "SpotifyBridge.h"
#include "fixtures/FakeSpotify.h"
#include "fixtures/FrozenBus.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {
// The app's own graph, built by the root from fakes, over the real bridge to
// the fake Spotify client on a private bus, with control allowed.
struct AppOverBus {
    AppOverBus(PrivateBus &bus, const FakeSpotify &player, Scheduler &scheduler)
    {
        workspace.spotifyPid = player.pid();
        consent.record(Workspace::spotifyBundleIdentifier, true);
        root = std::make_unique<AppRoot>(
            AppRoot::Outside{scheduler, defaults, widgets, workspace, login, announcer,
                std::make_shared<SpotifyBridge>(std::make_shared<MprisAppleEventTransport>(bus.connection()),
                    AutomationPermission(consent), scheduler),
                [this] { return SharedStore(dir.filePath("group"), dir.filePath("support")); },
                [] { return false; }, nullptr, false, [] {}});
    }
    ~AppOverBus() { root->coordinator().flush(); }
    PlaybackCoordinator &coordinator() { return root->coordinator(); }

    QTemporaryDir dir;
    AutomationConsentRecord consent{dir.filePath("automation.json")};
    FakeWorkspace workspace;
    Defaults defaults{dir.filePath("defaults.json")};
    RecordingWidgetCenter widgets;
    FakeLoginItem login;
    RecordingAnnouncer announcer;
    std::unique_ptr<AppRoot> root;
};
} // namespace

// The coordinator with the real bridge, talking to the fake Spotify client over a private bus.
TEST(CoordinatorEndToEnd, WritesWhatThePlayerReports)
{
    PrivateBus bus;
    FakeSpotify player(bus);
    const QString id = QStringLiteral("4uLU6hMCjMI75M1A2tKUQC");
    player.setMetadata(
        FakeSpotify::track(id, "Song", 212'000'000, QString())); // no cover: nothing goes to the network
    player.setProperty("PlaybackStatus", QStringLiteral("Paused"));
    player.setProperty("Volume", 0.37);
    player.setProperty("Position", qlonglong(42'000'000));

    ManualScheduler clock;
    AppOverBus app(bus, player, clock);
    PlaybackCoordinator &coordinator = app.coordinator();

    drive(clock, [](PlaybackCoordinator &c) -> QCoro::Task<bool> {
        co_await c.refresh();
        co_return true;
    }(coordinator));

    const PlaybackSnapshot stored = coordinator.store().loadSnapshot();
    EXPECT_EQ(stored.availability, PlayerAvailability::ready);
    ASSERT_TRUE(stored.track);
    EXPECT_EQ(stored.track->id, "spotify:track:" + id);
    EXPECT_EQ(stored.track->title, "Song");
    EXPECT_EQ(stored.position, 42.0);
    EXPECT_EQ(stored.volume, 37.0);
    EXPECT_FALSE(stored.isPlaying);
    EXPECT_EQ(stored, coordinator.snapshot());
}

// Spotify playing or paused a track it has not described: shown as it is,
// controlled from the widgets, filled in as soon as the client says more.
TEST(CoordinatorEndToEnd, AnUndescribedTrackIsShownControlledAndFilledIn)
{
    const QString id = QStringLiteral("4uLU6hMCjMI75M1A2tKUQC");
    struct Case {
        const char *name;
        QString quirk; // or the partial metadata below
        QVariantMap partial;
        QString status;
        QString album;
    };
    const std::vector<Case> cases{
        {"nothing at all, playing", "emptyMetadata", {}, "Playing", ""},
        {"album only, paused", "albumOnlyMetadata", {}, "Paused", "Album"},
        {"id and album, playing", {}, {{"mpris:trackid", "spotify:track:" + id}, {"xesam:album", "Album"}},
            "Playing", "Album"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        FakeSpotify player(bus);
        const QVariantMap full = FakeSpotify::track(id, "Song", 212'000'000, QString()); // no cover to fetch
        player.setMetadata(c.quirk.isEmpty() ? c.partial : full);
        if (!c.quirk.isEmpty())
            player.setQuirk(c.quirk);
        player.setProperty("PlaybackStatus", c.status);
        ManualScheduler clock;
        AppOverBus app(bus, player, clock);
        PlaybackCoordinator &coordinator = app.coordinator();
        const auto refresh = [&] {
            drive(clock, [](PlaybackCoordinator &c) -> QCoro::Task<bool> {
                co_await c.refresh();
                co_return true;
            }(coordinator));
        };
        const auto press = [&](WidgetPlaybackAction action) {
            player.clearCalls();
            return drive(clock,
                [](PlaybackCoordinator &c, WidgetPlaybackAction a) -> QCoro::Task<bool> {
                    co_await performPlaybackIntent(c, a);
                    co_return true;
                }(coordinator, action))
                .error();
        };
        const auto trayTitle = [&] { return app.root->delegate().statusMenuItems().front().title; };

        refresh();
        PlaybackSnapshot stored = coordinator.store().loadSnapshot();
        EXPECT_EQ(stored.availability, PlayerAvailability::ready);
        EXPECT_EQ(stored.isPlaying, c.status == "Playing");
        ASSERT_TRUE(stored.track);
        EXPECT_EQ(stored.track->title, "");
        EXPECT_EQ(stored.track->artist, "");
        EXPECT_EQ(stored.track->album, c.album);
        EXPECT_EQ(trayTitle(), "Orvel");

        EXPECT_FALSE(press(WidgetPlaybackAction::toggle));
        EXPECT_TRUE(player.calls().contains(c.status == "Playing" ? "Pause" : "Play"));
        EXPECT_EQ(coordinator.store().loadSnapshot().isPlaying, c.status != "Playing");

        // The client describes the track: the widgets hear of it.
        player.setQuirk(c.quirk, false);
        player.setMetadata(full);
        player.setProperty("Position", qlonglong(30'000'000)); // so a skip shows as one
        const qsizetype reloads = app.widgets.reloads.size();
        refresh();
        EXPECT_EQ(coordinator.store().loadSnapshot().track->title, "Song");
        EXPECT_EQ(trayTitle(), "Song");
        clock.advance(PlaybackCoordinator::widgetReloadDelay);
        EXPECT_GT(app.widgets.reloads.size(), reloads);

        EXPECT_FALSE(press(WidgetPlaybackAction::next));
        EXPECT_TRUE(player.calls().contains("Next"));
    }
}

// With the bus answering nothing, a refresh and a command wait on the bridge's
// thread: the main thread keeps turning, so no panel freezes.
TEST(CoordinatorEndToEnd, ASilentBusNeverHoldsUpTheMainThread)
{
    PrivateBus bus;
    FakeSpotify player(bus);
    player.setMetadata(
        FakeSpotify::track(QStringLiteral("4uLU6hMCjMI75M1A2tKUQC"), "Song", 212'000'000, QString()));
    AppOverBus app(bus, player, Scheduler::current());
    PlaybackCoordinator &coordinator = app.coordinator();

    FrozenBus frozen(bus);
    ASSERT_TRUE(frozen.isFrozen());
    QElapsedTimer elapsed;
    elapsed.start();
    const auto refresh = start(coordinator.refresh());
    const auto command = start(coordinator.perform(PlaybackCommand::next()));
    // Generous bounds: a blocked main thread waits the bus's whole time-out
    // (2 s at least), while a loaded test machine may stall a turn for a few
    // scheduler slices.
    EXPECT_LT(elapsed.elapsed(), 1000);

    // The event loop keeps its pace while both wait.
    qint64 longestTurn = 0;
    elapsed.restart();
    for (qint64 last = 0; elapsed.elapsed() < 600;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longestTurn = std::max(longestTurn, elapsed.elapsed() - last);
        last = elapsed.elapsed();
    }
    EXPECT_LT(longestTurn, 1000);
    EXPECT_FALSE(refresh.done());

    frozen.thaw();
    for (QDeadlineTimer guard(10000); !(refresh.done() && command.done()) && !guard.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_TRUE(refresh.done());
    EXPECT_TRUE(command.done());
}

// A client that never moves its position: only the time the app saw it
// playing is counted, never the time it was gone or the session slept, however
// short; the count goes on from what it showed.
TEST(CoordinatorEndToEnd, ACountedPositionCountsNoTimeSpotifyWasOutOfSight)
{
    const QString id = QStringLiteral("4uLU6hMCjMI75M1A2tKUQC");
    struct World {
        PrivateBus &bus;
        std::unique_ptr<FakeSpotify> &player;
        FakeWorkspace &workspace;
    };
    const auto client = [&](PrivateBus &bus, const QString &status) {
        auto player = std::make_unique<FakeSpotify>(bus);
        player->setMetadata(FakeSpotify::track(id, "Song", 212'000'000, QString())); // no cover to fetch
        player->setQuirk("stuckPosition");
        player->setProperty("PlaybackStatus", status);
        return player;
    };
    // Spotify quits, and a client started again comes back on the same track.
    const auto quit = [](World &w) {
        w.player->vanish();
        w.workspace.terminateSpotify();
    };
    const auto restart = [&](const QString &status) {
        return [&client, status](World &w) {
            w.player = client(w.bus, status);
            w.workspace.launchSpotify(w.player->pid());
        };
    };
    struct Case {
        const char *name;
        double away;
        std::function<void(World &)> leave, back;
        bool playsOn;
        double playedAfterRead = 0; // before it left
    };
    const std::vector<Case> cases{
        {"quits for 40 s, back paused", 40, quit, restart("Paused"), false},
        {"quits 3 s after a read, back paused", 40, quit, restart("Paused"), false, 3},
        {"quits for 10 s, back playing", 10, quit, restart("Playing"), true},
        {"asleep 40 s", 40, [](World &w) { emit w.workspace.willSleep(); },
            [](World &w) { emit w.workspace.didWake(); }, true},
        {"asleep 10 s", 10, [](World &w) { emit w.workspace.willSleep(); },
            [](World &w) { emit w.workspace.didWake(); }, true},
        {"session inactive 10 s", 10, [](World &w) { emit w.workspace.sessionDidResignActive(); },
            [](World &w) { emit w.workspace.sessionDidBecomeActive(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        std::unique_ptr<FakeSpotify> player = client(bus, "Playing");
        ManualScheduler clock;
        AppOverBus app(bus, *player, clock);
        World world{bus, player, app.workspace};
        PlaybackCoordinator &coordinator = app.coordinator();
        // Lets the refresh under way (or a new one) end, without moving the clock.
        const auto settle = [&] {
            const auto refreshed = start(coordinator.refresh());
            for (QDeadlineTimer guard(20000); !refreshed.done() && !guard.hasExpired();)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            ASSERT_TRUE(refreshed.done());
        };
        // The polling loop's own passes, at most a playing pace apart.
        const auto pollFor = [&](double seconds) {
            for (double left = seconds; left > 0; left -= PlaybackCoordinator::playingPace) {
                clock.advance(std::min(left, PlaybackCoordinator::playingPace));
                settle();
            }
        };
        coordinator.start();
        settle();
        pollFor(10);
        EXPECT_NEAR(coordinator.snapshot().position, 10, 1e-6);

        clock.advance(c.playedAfterRead);
        c.leave(world);
        settle();
        pollFor(c.away);
        c.back(world);
        settle();
        EXPECT_EQ(coordinator.snapshot().isPlaying, c.playsOn);
        EXPECT_NEAR(coordinator.snapshot().position, 10 + c.playedAfterRead, 1e-6);
        pollFor(5);
        EXPECT_NEAR(coordinator.snapshot().position, (c.playsOn ? 15 : 10) + c.playedAfterRead, 1e-6);
    }
}

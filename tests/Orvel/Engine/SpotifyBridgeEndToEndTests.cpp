/*
 * End-to-end tests that run a SpotifyBridge against a FakeSpotify client on a PrivateBus, through
 * an MprisAppleEventTransport, with a ManualScheduler as the only clock. Each read or command is
 * started on the bridge and passed through drive with that clock, and the test then inspects the
 * snapshot or failure it yields. Each test changes the fake's properties, metadata, behaviours or
 * quirks first and then checks what the bridge reports. The tests also check which player calls
 * went out, with the fake's call log cleared before the step under test. Several tests advance the
 * clock between reads to check a position the bridge counts itself when the client leaves it stuck
 * at 0.
 */
#include "BridgeTestSupport.h"
#include "MprisAppleEventTransport.h"
#include "PlaybackCoordinator.h"
#include "QtPrinters.h"
#include "SpotifyBridge.h"
#include "fixtures/FakeSpotify.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// The bridge against the fake Spotify client over a private bus, through the MPRIS backend.
namespace {

// Track id shared by every test; the expected URI, SetPosition path and open link are all built
// from it.
const QString id = QStringLiteral("4uLU6hMCjMI75M1A2tKUQC");

class EndToEnd : public ::testing::Test {
protected:
    // Starting state for every test: a 212 s track playing at 30 s with volume 0.4, which reads
    // back as position 30.0 and volume 40.0.
    EndToEnd()
    {
        spotify.setMetadata(FakeSpotify::track(id, "Song", 212'000'000));
        spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
        spotify.setProperty("Volume", 0.4);
        spotify.setProperty("Position", qlonglong(30'000'000));
    }

    Started<PlaybackSnapshot> read() { return drive(clock, bridge.readState(spotify.pid())); }
    Started<PlaybackSnapshot> perform(PlaybackCommand command)
    {
        return drive(clock, bridge.perform(std::move(command), spotify.pid()));
    }
    // Plays on for that long, read at the pace the coordinator reads a playing Spotify.
    void playFor(double seconds)
    {
        // Steps by the coordinator's playing pace and reads after each step, so no gap between
        // reads is longer than that pace; a final shorter step covers any remainder. Tests that
        // count positions rely on this, because longer unseen gaps are not counted.
        for (double left = seconds; left > 0; left -= PlaybackCoordinator::playingPace) {
            clock.advance(std::min(left, PlaybackCoordinator::playingPace));
            read();
        }
    }
    // The player's own calls, without the reads.
    QStringList commands()
    {
        // Drops every call starting with "Get", which leaves the Set calls and player commands
        // such as Play or OpenUri.
        QStringList list;
        for (const QString &call : spotify.calls()) {
            if (!call.startsWith("Get"))
                list << call;
        }
        return list;
    }

    // Members are built in the order they are declared, so the bus exists before the fake and the
    // transport that use it, and config exists before bridge takes a path inside it.
    PrivateBus bus;
    FakeSpotify spotify{bus};
    ManualScheduler clock;
    std::shared_ptr<MprisAppleEventTransport> transport
        = std::make_shared<MprisAppleEventTransport>(bus.connection());
    QTemporaryDir config;
    SpotifyBridge bridge{
        transport, AutomationPermission(AutomationConsentRecord(config.filePath("automation.json"))), clock};
};

} // namespace

TEST_F(EndToEnd, ReadsWhatThePlayerReports)
{
    // Shuffle on and LoopStatus "Playlist" should read back as shuffle and repeatEnabled both
    // true.
    spotify.setProperty("Shuffle", true);
    spotify.setProperty("LoopStatus", QStringLiteral("Playlist"));
    const PlaybackSnapshot state = read().get();
    EXPECT_EQ(state.availability, PlayerAvailability::ready);
    EXPECT_TRUE(state.isPlaying);
    // Volume 0.4 is scaled by 100 to 40.0, and the 30'000'000 position and 212'000'000 length are
    // microseconds, giving 30.0 and 212.0 seconds.
    EXPECT_EQ(state.volume, 40.0);
    EXPECT_EQ(state.position, 30.0);
    EXPECT_TRUE(state.shuffle);
    EXPECT_TRUE(state.repeatEnabled);
    EXPECT_EQ(state.capabilities, (PlaybackCapabilities{true, true, true}));
    ASSERT_TRUE(state.track);
    EXPECT_EQ(*state.track,
        Track("spotify:track:" + id, "Song", "Artist A, Artist B", "Album", 212.0,
            QUrl("https://i.scdn.co/image/ab67616d0000b273"), QUrl("https://open.spotify.com/track/" + id)));
    // Calls are cleared after the first read, so only the cost of a repeated read is counted.
    spotify.clearCalls();
    read();
    // Six round trips, the track's metadata fetched once, and what the player declares.
    EXPECT_EQ(spotify.calls().size(), 7);
}

TEST_F(EndToEnd, ReportsNothingLoadedAndAdverts)
{
    // Empty metadata while stopped gives noTrack and offers no capability.
    spotify.setMetadata({});
    spotify.setProperty("PlaybackStatus", QStringLiteral("Stopped"));
    PlaybackSnapshot state = read().get();
    EXPECT_EQ(state.availability, PlayerAvailability::noTrack);
    EXPECT_FALSE(state.isPlaying);
    EXPECT_EQ(state.capabilities, (PlaybackCapabilities{false, false, false}));

    spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
    // A playing track whose id is under spotify:ad: still reads as ready, but all three
    // capabilities stay false.
    spotify.setMetadata({{"mpris:trackid", "spotify:ad:000000012c603a6600000020316a17a1"},
        {"xesam:title", "Advertisement"}, {"mpris:length", qlonglong(30'000'000)}});
    state = read().get();
    EXPECT_EQ(state.availability, PlayerAvailability::ready);
    EXPECT_TRUE(state.isPlaying);
    EXPECT_EQ(state.capabilities, (PlaybackCapabilities{false, false, false}));
    spotify.clearCalls();
    // The seek is refused as unsupported before any call reaches the player.
    EXPECT_EQ(failureOf(perform(PlaybackCommand::seek(3)).error()), SpotifyFailure::unsupported);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(EndToEnd, SendsEachCommandAsItsPlayerCall)
{
    struct Case {
        PlaybackCommand command;
        QString call;
    };
    // Seek(400) goes past the 212 s track, so SetPosition carries the track length of 212000000
    // µs. Volume 70 is divided by 100 to 0.7, and repeat maps to LoopStatus Playlist or None.
    const std::vector<Case> cases{
        {PlaybackCommand::seek(400), "SetPosition /com/spotify/track/" + id + " 212000000"},
        {PlaybackCommand::shuffle(true), "Set org.mpris.MediaPlayer2.Player Shuffle true"},
        {PlaybackCommand::repeatMode(true), "Set org.mpris.MediaPlayer2.Player LoopStatus Playlist"},
        {PlaybackCommand::repeatMode(false), "Set org.mpris.MediaPlayer2.Player LoopStatus None"},
        {PlaybackCommand::volume(70), "Set org.mpris.MediaPlayer2.Player Volume 0.7"},
        {PlaybackCommand::pause(), "Pause"},
        {PlaybackCommand::play(), "Play"},
        {PlaybackCommand::next(), "Next"},
        {PlaybackCommand::previous(), "Previous"},
    };
    // One read first, so the bridge knows the track id and length that SetPosition needs.
    read();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        spotify.clearCalls();
        auto result = perform(c.command);
        ASSERT_FALSE(result.error());
        EXPECT_EQ(commands(), QStringList{c.call});
    }
}

TEST_F(EndToEnd, NudgesAVolumeThePlayerStoredOneStepLow)
{
    // The fake stores volumes with a bias of 0.01.
    spotify.setVolumeBias(0.01);
    read();
    spotify.clearCalls();
    const PlaybackSnapshot state = perform(PlaybackCommand::volume(50)).get();
    // After setting 0.5, a second call sets 0.51, 0.01 above the request, and the reported volume
    // comes out at exactly 50.
    EXPECT_EQ(commands(),
        (QStringList{"Set org.mpris.MediaPlayer2.Player Volume 0.5",
            "Set org.mpris.MediaPlayer2.Player Volume 0.51"}));
    EXPECT_EQ(state.volume, 50.0);
}

TEST_F(EndToEnd, PlaysALinkAndSeesItsTrack)
{
    // Starts paused, so the snapshot after the link can show playback started.
    spotify.setProperty("PlaybackStatus", QStringLiteral("Paused"));
    const auto link = *SpotifyLink::parse("spotify:track:6rqhFgbbKwnb9MLmUQDhG6");
    spotify.clearCalls();
    auto result = perform(PlaybackCommand::playLink(link));
    EXPECT_EQ(commands(), QStringList{"OpenUri spotify:track:6rqhFgbbKwnb9MLmUQDhG6"});
    // A single pause of 0.45 is expected between sending the link and taking the returned state.
    EXPECT_EQ(result.pauses(), std::vector<double>{0.45});
    const PlaybackSnapshot state = result.get();
    EXPECT_TRUE(state.isPlaying);
    EXPECT_EQ(state.track->id, "spotify:track:6rqhFgbbKwnb9MLmUQDhG6");
    // The command counts as confirmed against an empty prior snapshot, because the new track id
    // matches the link.
    EXPECT_TRUE(PlaybackCommand::playLink(link).isConfirmed(state, PlaybackSnapshot()));
}

TEST_F(EndToEnd, AnIgnoredCommandReturnsTheUnchangedState)
{
    spotify.setProperty("PlaybackStatus", QStringLiteral("Paused"));
    // The fake takes Play but changes nothing, so the command succeeds while the state stays
    // paused and is not confirmed.
    spotify.setBehaviour("Play", "ignore");
    const PlaybackSnapshot state = perform(PlaybackCommand::play()).get();
    EXPECT_FALSE(state.isPlaying);
    EXPECT_FALSE(PlaybackCommand::play().isConfirmed(state, state));
}

TEST_F(EndToEnd, ASlowPlayerTimesOutAndAVanishedOneIsNotRunning)
{
    // Slow, yet well within the whole 2 s of a read: a busy machine does not make it late.
    spotify.setBehaviour("Get Volume", "normal", 200);
    // The 200 ms delay stays well below the read's 2 s limit, so the read succeeds.
    EXPECT_FALSE(read().error());
    transport->setTimeoutScale(0.05); // the 2 s of a read become 100 ms of real waiting
    // A silent Get Volume never answers; with the scale at 0.05 the timeout fires after 100 ms of
    // real time.
    spotify.setBehaviour("Get Volume", "silent");
    EXPECT_EQ(failureOf(read().error()), SpotifyFailure::timeout);
    // Scale and behaviour are restored so the vanish check below fails only because the client is
    // gone.
    transport->setTimeoutScale(1);
    spotify.setBehaviour("Get Volume", "normal");

    spotify.vanish();
    EXPECT_EQ(failureOf(read().error()), SpotifyFailure::notRunning);
    // Once the client has vanished, the permission query returns -600.
    EXPECT_EQ(drive(clock, bridge.permission(spotify.pid(), false)).get(), -600);
}

TEST_F(EndToEnd, BadAnswersFailOrFallBackWithoutCrashing)
{
    struct Case {
        const char *name;
        std::function<void(FakeSpotify &)> script;
        std::optional<SpotifyFailure> failure;
        std::function<void(const PlaybackSnapshot &)> check;
    };
    // Ill-typed status, volume or metadata fail the whole read as unavailable. Other bad values
    // fall back: NaN volume to 50, negative position to 0, text shuffle to false, missing
    // LoopStatus to no repeat, and a negative length to duration 0 with seeking off.
    const std::vector<Case> cases{
        {"status as a number", [](auto &s) { s.setProperty("PlaybackStatus", 3); },
            SpotifyFailure::unavailable, {}},
        {"volume as text", [](auto &s) { s.setProperty("Volume", QStringLiteral("x")); },
            SpotifyFailure::unavailable, {}},
        {"NaN volume", [](auto &s) { s.setProperty("Volume", std::nan("")); }, std::nullopt,
            [](const PlaybackSnapshot &p) { EXPECT_EQ(p.volume, 50.0); }},
        {"negative position", [](auto &s) { s.setProperty("Position", qlonglong(-9'000'000)); }, std::nullopt,
            [](const PlaybackSnapshot &p) { EXPECT_EQ(p.position, 0.0); }},
        {"shuffle as text", [](auto &s) { s.setProperty("Shuffle", QStringLiteral("on")); }, std::nullopt,
            [](const PlaybackSnapshot &p) { EXPECT_FALSE(p.shuffle); }},
        {"loop status missing",
            [](auto &s) {
                // The property read answers with a D-Bus UnknownProperty error instead of a value.
                s.setBehaviour("Get LoopStatus", "error", 0, "org.freedesktop.DBus.Error.UnknownProperty");
            },
            std::nullopt, [](const PlaybackSnapshot &p) { EXPECT_FALSE(p.repeatEnabled); }},
        {"metadata as text", [](auto &s) { s.setProperty("Metadata", QStringLiteral("none")); },
            SpotifyFailure::unavailable, {}},
        {"no title",
            [](auto &s) {
                // A track id with no title reads as noTrack, not as an untitled track.
                s.setMetadata({{"mpris:trackid", "spotify:track:" + id}});
            },
            std::nullopt,
            [](const PlaybackSnapshot &p) { EXPECT_EQ(p.availability, PlayerAvailability::noTrack); }},
        {"negative length",
            [](auto &s) {
                s.setMetadata({{"mpris:trackid", "spotify:track:" + id}, {"xesam:title", "T"},
                    {"mpris:length", qlonglong(-1)}});
            },
            std::nullopt,
            [](const PlaybackSnapshot &p) {
                EXPECT_EQ(p.track->duration, 0.0);
                EXPECT_FALSE(p.capabilities.canSeek);
            }},
        {"huge strings",
            [](auto &s) {
                // Oversized fields must not crash the read: the 500000-character title comes
                // through at full length, while the 100000-character art URL gives no artwork URL.
                s.setMetadata(
                    {{"mpris:trackid", "spotify:track:" + id}, {"xesam:title", QString(500'000, 'a')},
                        {"xesam:artist", QStringList(1000, QString(100, 'b'))},
                        {"mpris:artUrl", QString(100'000, 'c')}});
            },
            std::nullopt,
            [](const PlaybackSnapshot &p) {
                EXPECT_EQ(p.track->title.size(), 500'000);
                EXPECT_EQ(p.track->artworkURL, std::nullopt);
            }},
    };
    // The fixture's client is removed so each case reads only its own fresh client. Each case also
    // builds its own bridge with a default AutomationPermission, so nothing cached carries over
    // between cases.
    spotify.vanish(); // each case gets a client of its own
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSpotify fresh(bus);
        fresh.setMetadata(FakeSpotify::track(id, "Song", 212'000'000));
        c.script(fresh);
        SpotifyBridge each(transport, AutomationPermission(), clock);
        auto result = drive(clock, each.readState(fresh.pid()));
        if (c.failure) {
            ASSERT_TRUE(result.error());
            EXPECT_EQ(failureOf(result.error()), *c.failure);
        } else {
            ASSERT_FALSE(result.error());
            c.check(*result.value());
        }
        // Vanishing at the end of each case leaves the bus empty for the next case's client.
        fresh.vanish();
    }
}

// A resumed track the client has not described yet plays on with whatever is
// known, takes commands, and fills in as soon as the client gives more.
TEST_F(EndToEnd, ATrackSpotifyHasNotDescribedIsShownAndControlledAndFillsIn)
{
    const QString uri = "spotify:track:" + id;
    // The complete description, which every case should reach once the fake describes the track
    // fully.
    const Track full(uri, "Song", "Artist A, Artist B", "Album", 212.0,
        QUrl("https://i.scdn.co/image/ab67616d0000b273"), QUrl("https://open.spotify.com/track/" + id));
    struct Case {
        const char *name;
        QString quirk; // or the partial metadata below
        QVariantMap partial;
        QString status;
        std::optional<Track> shown; // nothing: noTrack
    };
    // Each case is either a quirk that hides the full metadata set below or partial metadata set
    // directly. The open link appears as soon as the track id is known, title and album show as
    // given, and the duration stays 0 until a length arrives.
    const std::vector<Case> cases{
        {"nothing at all, playing", "emptyMetadata", {}, "Playing", Track("", "", "", "", 0, {}, {})},
        {"album only, paused", "albumOnlyMetadata", {}, "Paused", Track("", "", "", "Album", 0, {}, {})},
        {"id and album, playing", {}, {{"mpris:trackid", uri}, {"xesam:album", "Album"}}, "Playing",
            Track(uri, "", "", "Album", 0, {}, QUrl("https://open.spotify.com/track/" + id))},
        {"title but no artist or length yet", {},
            {{"mpris:trackid", uri}, {"xesam:title", "Song"}, {"xesam:album", "Album"}}, "Paused",
            Track(uri, "Song", "", "Album", 0, {}, QUrl("https://open.spotify.com/track/" + id))},
        {"nothing, stopped", "emptyMetadata", {}, "Stopped", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the bridge's cached track so an earlier case's description cannot fill in this
        // one.
        bridge.setCachedTrack(std::nullopt);
        spotify.setMetadata(c.quirk.isEmpty() ? c.partial : FakeSpotify::track(id, "Song", 212'000'000));
        if (!c.quirk.isEmpty())
            spotify.setQuirk(c.quirk);
        spotify.setProperty("PlaybackStatus", c.status);
        const PlaybackSnapshot before = read().get();
        EXPECT_EQ(before.isPlaying, c.status == "Playing");
        // Nothing known and stopped is the only case that reads as noTrack; the quirk is turned
        // off before skipping ahead so it does not leak into later cases.
        if (!c.shown) {
            EXPECT_EQ(before.availability, PlayerAvailability::noTrack);
            spotify.setQuirk(c.quirk, false);
            continue;
        }
        EXPECT_EQ(before.availability, PlayerAvailability::ready);
        EXPECT_EQ(before.track, c.shown);

        // Play and pause act on it.
        const PlaybackCommand toggle = before.isPlaying ? PlaybackCommand::pause() : PlaybackCommand::play();
        spotify.clearCalls();
        // Play or Pause still goes out for the undescribed track and is confirmed against the
        // state before it.
        const PlaybackSnapshot toggled = perform(toggle).get();
        EXPECT_EQ(commands(), QStringList{before.isPlaying ? "Pause" : "Play"});
        EXPECT_TRUE(toggle.isConfirmed(toggled, before));

        // Spotify describes the track later, under the same id or once it has one.
        spotify.setQuirk(c.quirk, false);
        spotify.setMetadata(FakeSpotify::track(id, "Song", 212'000'000));
        // Once the quirk is off and full metadata is set, one read shows the complete track.
        EXPECT_EQ(read().get().track, full);
    }
}

// With the quirk on, the next track the player changes to ends it, as the client does.
TEST_F(EndToEnd, NextLeavesAnUndescribedTrackForADescribedOne)
{
    // With albumOnlyMetadata the first read shows a track with an empty id.
    spotify.setQuirk("albumOnlyMetadata");
    const PlaybackSnapshot before = read().get();
    ASSERT_TRUE(before.track);
    EXPECT_EQ(before.track->id, "");
    spotify.clearCalls();
    // The track Next moves to is described in full, so the title is "Song" and the change confirms
    // Next.
    const PlaybackSnapshot after = perform(PlaybackCommand::next()).get();
    EXPECT_EQ(commands(), QStringList{"Next"});
    EXPECT_EQ(after.track->title, "Song");
    EXPECT_TRUE(PlaybackCommand::next().isConfirmed(after, before));
}

// A client that reports 0 throughout: the position is counted from the
// track's start, its pauses and its seeks, until the client reports one itself.
TEST_F(EndToEnd, APositionThePlayerNeverMovesIsCounted)
{
    spotify.setProperty("Position", qlonglong(0));
    spotify.setQuirk("stuckPosition");
    struct Step {
        const char *name;
        std::function<void()> act;
        double position;
    };
    // Steps run in order and each is checked after its own read. A pause counts up to the read
    // that sees it (10 + 5 = 15) and paused time adds nothing. After resuming, 3 s give 18.
    const std::vector<Step> steps{
        {"first seen", [] {}, 0},
        {"10 s playing", [&] { clock.advance(10); }, 10},
        {"paused 5 s later",
            [&] {
                clock.advance(5);
                spotify.setProperty("PlaybackStatus", QStringLiteral("Paused"));
            },
            15},
        {"20 s paused", [&] { clock.advance(20); }, 15},
        {"resumed, 3 s on",
            [&] {
                spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
                // This read sees the resume before the clock moves, so the 3 s are counted from
                // the resume and not from the pause.
                read();
                clock.advance(3);
            },
            18},
        {"sought to 100", [&] { ASSERT_FALSE(perform(PlaybackCommand::seek(100)).error()); }, 100.18},
        {"restarted by previous", [&] { ASSERT_FALSE(perform(PlaybackCommand::previous()).error()); }, 0.18},
        {"paused past the end: it stands there",
            [&] {
                // Playing 210 s more from 0.18 and then 5 s before the pause would pass 212; the
                // expected value is the track length, 212, not a wrap to the start.
                playFor(210);
                clock.advance(5);
                spotify.setProperty("PlaybackStatus", QStringLiteral("Paused"));
            },
            212},
        {"the client reports a position again",
            [&] {
                // With the quirk off, a reported 50 s replaces the count, and a later 52 s is
                // taken as reported.
                spotify.setQuirk("stuckPosition", false);
                spotify.setProperty("Position", qlonglong(50'000'000));
            },
            50},
        {"and a moving one", [&] { spotify.setProperty("Position", qlonglong(52'000'000)); }, 52},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_NEAR(read().get().position, step.position, 1e-6);
    }

    // A real client that just sits paused at 0 is not counted on.
    spotify.setProperty("Position", qlonglong(0));
    spotify.setProperty("PlaybackStatus", QStringLiteral("Paused"));
    read();
    clock.advance(30);
    EXPECT_EQ(read().get().position, 0.0);
}

// Only time between two answered reads the coordinator's pace can leave is
// counted, and time up to the moment Spotify went out of sight (quit, asleep),
// once: any other gap was not seen, and the count goes on from what it showed.
TEST_F(EndToEnd, ACountedPositionCountsOnlyTheTimeSpotifyWasSeenPlaying)
{
    spotify.setProperty("Position", qlonglong(0));
    spotify.setQuirk("stuckPosition");
    enum class Ends { read, unanswered, outOfSight };
    struct Case {
        const char *name;
        double gap;
        double counted;
        Ends ends = Ends::read;
        bool playing = true;
        double sinceRead = 0; // from the last read to going out of sight
    };
    // A gap of one coordinator pace (panel, idle or asleep) is counted in full, while a minute or
    // an hour is not counted at all. A short gap broken by an unanswered read counts nothing.
    // Going out of sight counts only the seconds since the last read, and only while playing and
    // only within the pace.
    const std::vector<Case> cases{
        {"a panel open", PlaybackCoordinator::panelPace, PlaybackCoordinator::panelPace},
        {"a pause chosen before it played", PlaybackCoordinator::idlePace, PlaybackCoordinator::idlePace},
        {"the sleeper's pause, run on after waking", PlaybackCoordinator::asleepPace,
            PlaybackCoordinator::asleepPace},
        {"a minute", 60, 0},
        {"an hour", 3600, 0},
        {"a short one with Spotify not answering", 10, 0, Ends::unanswered},
        {"out of sight while playing", 45, 3, Ends::outOfSight, true, 3},
        {"out of sight while paused", 45, 0, Ends::outOfSight, false, 3},
        {"out of sight longer after a read than the polling leaves", 82, 0, Ends::outOfSight, true, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the metadata and reading once makes the next track a new one, so its count
        // starts from 0.
        spotify.setMetadata({}); // the count starts afresh with the track
        read();
        spotify.setMetadata(FakeSpotify::track(id, "Song", 212'000'000));
        spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
        read();
        playFor(10);
        if (!c.playing) {
            spotify.setProperty("PlaybackStatus", QStringLiteral("Paused"));
            read();
        }
        switch (c.ends) {
        case Ends::read:
            clock.advance(c.gap);
            break;
        case Ends::unanswered:
            clock.advance(c.gap / 2);
            // The read midway through the gap fails with a NoReply error, so the gap does not end
            // in two answered reads.
            spotify.setBehaviour("Get PlaybackStatus", "error", 0, "org.freedesktop.DBus.Error.NoReply");
            EXPECT_TRUE(read().error());
            spotify.setBehaviour("Get PlaybackStatus", "normal");
            clock.advance(c.gap / 2);
            break;
        case Ends::outOfSight:
            clock.advance(c.sinceRead);
            // lostSight fires 3 s after the last read in the playing case, so those 3 s are
            // counted. The second call 2 s later adds nothing.
            bridge.lostSight();
            clock.advance(2);
            bridge.lostSight(); // told again: nothing more
            // The clock moves on for the rest of the gap: 45 − 3 − 2 = 40 s in the first two
            // out-of-sight cases.
            clock.advance(c.gap - c.sinceRead - 2);
            break;
        }
        // Ten seconds played plus whatever the case counted. Another 5 s of playing must then add
        // exactly 5, so the count goes on from the shown value.
        EXPECT_NEAR(read().get().position, 10 + c.counted, 1e-6);
        spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
        read();
        playFor(5);
        EXPECT_NEAR(read().get().position, 15 + c.counted, 1e-6);
    }
}

// A track that plays on past its end has started again, whatever made it
// (repeat, or the player's own loop): so does its count.
TEST_F(EndToEnd, ACountedPositionStartsAgainWhenTheTrackPlaysOnPastItsEnd)
{
    spotify.setProperty("Position", qlonglong(0));
    spotify.setQuirk("stuckPosition");
    read();
    // At 210 of 212 s the count is 210. Five more seconds reach 215, which wraps to 215 − 212 = 3.
    // Two further full lengths, 424 s, land on 3 again.
    playFor(210);
    EXPECT_NEAR(read().get().position, 210, 1e-6);
    playFor(5);
    EXPECT_NEAR(read().get().position, 3, 1e-6);
    playFor(2 * 212);
    EXPECT_NEAR(read().get().position, 3, 1e-6);
}

// A seek is where the count goes on from, also when it comes before the
// client has been seen playing long enough to tell that it reports nothing.
TEST_F(EndToEnd, ASeekRightAfterATrackIsFirstSeenMovesAStuckPosition)
{
    spotify.setProperty("Position", qlonglong(0));
    spotify.setQuirk("stuckPosition");
    // Runs once with the new track paused and once playing. A seek sent right after the first read
    // must be confirmed, and the count must go on from 100.
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        spotify.setMetadata({}); // the count starts afresh with the track
        read();
        spotify.setMetadata(FakeSpotify::track(id, "Song", 212'000'000));
        spotify.setProperty("PlaybackStatus", playing ? QStringLiteral("Playing") : QStringLiteral("Paused"));
        const PlaybackSnapshot before = read().get();
        const Started<PlaybackSnapshot> seek = perform(PlaybackCommand::seek(100));
        ASSERT_FALSE(seek.error());
        EXPECT_TRUE(PlaybackCommand::seek(100).isConfirmed(seek.get(), before));
        clock.advance(10);
        // Ten seconds later a playing track is at 110.18, the extra 0.18 s as in the
        // stuck-position steps, while a paused one stays at 100.
        EXPECT_NEAR(read().get().position, playing ? 110.18 : 100, 1e-6);
    }
}

// An ignored link leaves the same track playing: with the position counted,
// that reads as not started, as it does with a client that reports positions.
TEST_F(EndToEnd, ALinkTheClientIgnoresIsNotTakenForStartedWhenThePositionIsStuck)
{
    const auto playlist = *SpotifyLink::parse("spotify:playlist:37i9dQZF1DXcBWIGoYBM5M");
    const auto track = *SpotifyLink::parse("spotify:track:6rqhFgbbKwnb9MLmUQDhG6");
    struct Case {
        const char *name;
        SpotifyLink link;
        QString behaviour;
        bool started;
    };
    // With OpenUri ignored the same track keeps playing from the counted 40 s and the link is not
    // confirmed. When the client honours the track link, the command is confirmed.
    const std::vector<Case> cases{
        {"ignored playlist", playlist, "ignore", false},
        {"ignored track", track, "ignore", false},
        {"track that plays", track, "normal", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the track and status so each case's count starts again from 0 before the 40 s of
        // play.
        spotify.setMetadata({}); // the count starts afresh with the track
        spotify.setProperty("PlaybackStatus", QStringLiteral("Stopped"));
        read();
        spotify.setMetadata(FakeSpotify::track(id, "Song", 212'000'000));
        spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
        spotify.setQuirk("stuckPosition");
        spotify.setBehaviour("OpenUri", c.behaviour);
        read();
        playFor(40);
        const PlaybackSnapshot before = read().get();
        EXPECT_NEAR(before.position, 40, 1e-6);
        const PlaybackSnapshot after = perform(PlaybackCommand::playLink(c.link)).get();
        EXPECT_EQ(PlaybackCommand::playLink(c.link).isConfirmed(after, before), c.started);
    }
}

// A cover named on the host that no longer serves covers is fetched from the one that does.
TEST_F(EndToEnd, ACoverOnTheOldHostIsTakenFromTheImageHost)
{
    // The oldCoverHost quirk reports the cover on another host, and the artwork URL read back is
    // on i.scdn.co.
    spotify.setQuirk("oldCoverHost");
    EXPECT_EQ(read().get().track->artworkURL, QUrl("https://i.scdn.co/image/ab67616d0000b273"));
}

// What the player declares it cannot do is neither offered nor sent.
TEST_F(EndToEnd, ThePlayersDeclaredCapabilitiesDecideWhatIsOfferedAndSent)
{
    using C = PlaybackCommand;
    struct Case {
        const char *name;
        QString property;
        PlaybackCapabilities capabilities;
        std::vector<C> refused;
        std::vector<C> sent;
    };
    // Traced from the cases: CanControl false clears all seven flags and refuses every command.
    // CanSeek clears the first flag, CanPlay the fourth, CanPause the fifth, CanGoNext the sixth
    // and CanGoPrevious the seventh. Each case also lists commands that must still go out as one
    // call.
    const std::vector<Case> cases{
        {"CanControl false", "CanControl", {false, false, false, false, false, false, false},
            {C::play(), C::pause(), C::next(), C::previous(), C::seek(3), C::shuffle(true),
                C::repeatMode(true)},
            {}},
        {"CanSeek false", "CanSeek", {false, true, true, true, true, true, true}, {C::seek(3)},
            {C::shuffle(true), C::next()}},
        {"CanGoNext false", "CanGoNext", {true, true, true, true, true, false, true}, {C::next()},
            {C::previous()}},
        {"CanGoPrevious false", "CanGoPrevious", {true, true, true, true, true, true, false}, {C::previous()},
            {C::next()}},
        {"CanPlay false", "CanPlay", {true, true, true, false, true, true, true}, {C::play()}, {C::pause()}},
        {"CanPause false", "CanPause", {true, true, true, true, false, true, true}, {C::pause()},
            {C::play()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        spotify.setProperty(c.property, false);
        EXPECT_EQ(read().get().capabilities, c.capabilities);
        for (const C &command : c.refused) {
            spotify.clearCalls();
            // A refused command fails as unsupported and sends no player call.
            const auto refused = perform(command).error();
            ASSERT_TRUE(refused);
            EXPECT_EQ(failureOf(refused), SpotifyFailure::unsupported);
            EXPECT_TRUE(commands().isEmpty());
        }
        for (const C &command : c.sent) {
            spotify.clearCalls();
            EXPECT_FALSE(perform(command).error());
            EXPECT_EQ(commands().size(), 1);
        }
        // The property is set back to true so later cases start with every capability declared.
        spotify.setProperty(c.property, true);
    }
}

// An older client without shuffle and repeat: neither is offered, and its
// lack is logged once, not on every poll.
TEST_F(EndToEnd, ShuffleAndRepeatThePlayerLacksAreNotOfferedAndLoggedOnce)
{
    struct Case {
        const char *property;
        PlaybackCommand command;
        bool (*capability)(const PlaybackCapabilities &);
    };
    // pShu and pRep are the properties the noShuffleOrLoop quirk leaves unanswered; each maps to
    // the capability it should turn off.
    const std::vector<Case> cases{
        {"pShu", PlaybackCommand::shuffle(true), [](const PlaybackCapabilities &c) { return c.canShuffle; }},
        {"pRep", PlaybackCommand::repeatMode(true),
            [](const PlaybackCapabilities &c) { return c.canRepeat; }},
    };
    spotify.setQuirk("noShuffleOrLoop");
    LogCapture log;
    PlaybackSnapshot state;
    // Three polls, so logging each failed property only once is actually tested.
    for (int poll = 0; poll < 3; ++poll)
        state = read().get();
    EXPECT_EQ(state.availability, PlayerAvailability::ready);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_FALSE(c.capability(state.capabilities));
        EXPECT_EQ(log.lines().count(QStringLiteral("Property read failed: ") + c.property), 1);
        spotify.clearCalls();
        const auto refused = perform(c.command).error();
        ASSERT_TRUE(refused);
        EXPECT_EQ(failureOf(refused), SpotifyFailure::unsupported);
        EXPECT_TRUE(commands().isEmpty());
    }
    // The transport's core/getd failure line appears twice in all over the three polls, matching
    // the two properties the client lacks.
    EXPECT_EQ(log.lines().count("Spotify Apple Event core/getd returned -1728"), 2);
}

/*
 * Exercises the playback coordinator through the CoordinatorTest fixture, driven by a manual
 * clock: the fake Spotify counts reads, records their times and can be slowed by a latency, the
 * fake workspace emits sleep, wake and launch signals, and the recording widget center collects
 * reloads. Polling cases check how far apart reads fall, and how start and flush behave. Refresh
 * cases check joining, refusal and the order of checks that decides availability. Publish cases
 * check the widget reload delay, the artwork fields and storage errors. Tests that loop over cases
 * call make at the top of each and flush at the end, so no loop carries over.
 */
#include "CoordinatorTestSupport.h"

// Polling, refresh and publication of the coordinator.
namespace {

using A = PlayerAvailability;

// Adds gaps() so pacing can be compared as a list of intervals rather than absolute times.
class Polling : public CoordinatorTest {
protected:
    // Gaps between the reads of Spotify, in seconds.
    QList<double> gaps() const
    {
        QList<double> result;
        // Starting at 1 pairs each read with the one before, so fewer than two reads gives an
        // empty list; rounding to a tenth turns reads at 0.0 and 5.04 into a gap of 5.0.
        for (qsizetype i = 1; i < spotify->readTimes.size(); ++i)
            result.append(std::round((spotify->readTimes[i] - spotify->readTimes[i - 1]) * 10) / 10);
        return result;
    }
};

TEST_F(Polling, StartsNotRunningAndRefreshesAtOnce)
{
    // Before start the snapshot is a placeholder: not running, volume 50.
    EXPECT_EQ(coordinator->snapshot().availability, A::notRunning);
    EXPECT_EQ(coordinator->snapshot().volume, 50.0);
    coordinator->start();
    // runUntilIdle runs only what is due now without moving the clock, so this single read shows
    // that start refreshes at once rather than after a pause.
    clock.runUntilIdle();
    EXPECT_EQ(spotify->reads, 1);
    EXPECT_EQ(coordinator->snapshot().availability, A::ready);
}

TEST_F(Polling, PaceFollowsTheState)
{
    struct Case {
        const char *name;
        bool playing;
        bool panel;
        double pace;
    };
    // A panel forces a 1 s pace whether playing or not; otherwise playing reads every 5 s and
    // paused every 15 s.
    for (const Case &c : {Case{"paused", false, false, 15}, Case{"playing", true, false, 5},
             Case{"panel open", false, true, 1}, Case{"playing with a panel", true, true, 1}}) {
        SCOPED_TRACE(c.name);
        make(container());
        spotify->readTimes.clear();
        spotify->state = playing("a", c.playing);
        coordinator->start();
        if (c.panel)
            coordinator->setPanel(QUuid::createUuid(), true);
        clock.runUntilIdle();
        // Clearing here drops the start and panel reads, so the gaps measure only the loop.
        spotify->readTimes.clear(); // the first pass and the panel's refresh
        // Three paces plus a margin gives reads at pace, 2×pace and 3×pace; for playing that is 5,
        // 10 and 15, hence two gaps of 5.
        clock.advance(c.pace * 3 + 0.01);
        EXPECT_EQ(gaps(), QList<double>({c.pace, c.pace}));
        // Stops the loop before make replaces the coordinator for the next case.
        coordinator->flush();
    }
}

TEST_F(Polling, StartingTwiceRunsOneLoopAndOneSetOfObservers)
{
    coordinator->start();
    // A second start must add neither a loop nor observers: one read now and one 15 s later.
    coordinator->start();
    clock.runUntilIdle();
    EXPECT_EQ(spotify->reads, 1);
    clock.advance(15);
    EXPECT_EQ(spotify->reads, 2);
    // Any launch refreshes; with a single set of observers this is exactly one extra read, not
    // two.
    emit workspace.applicationLaunched("org.example.other"); // not filtered for Spotify
    clock.runUntilIdle();
    EXPECT_EQ(spotify->reads, 3);
}

TEST_F(Polling, APanelRefreshesAtOnceWithoutShorteningTheRunningPause)
{
    coordinator->start();
    clock.runUntilIdle();
    clock.advance(3);
    const QUuid panel = QUuid::createUuid();
    // Opened 3 s into the 15 s pause, the panel reads at once, while the pause already scheduled
    // still ends at 15.
    coordinator->setPanel(panel, true);
    coordinator->setPanel(panel, true); // already open: nothing
    coordinator->setPanel(QUuid::createUuid(), false); // never opened: nothing
    clock.runUntilIdle();
    EXPECT_EQ(spotify->reads, 2);
    // 3 + 11.9 puts the clock at 14.9, just short of the pause's end.
    clock.advance(11.9); // the 15 s pause runs on
    EXPECT_EQ(spotify->reads, 2);
    clock.advance(0.1);
    EXPECT_EQ(spotify->reads, 3);
    // From the read at 15 the panel pace adds reads at 16 and 17.
    clock.advance(2);
    EXPECT_EQ(spotify->reads, 5); // now every second
    // After closing, only one more read falls in the next 15 s, so the loop is back on the paused
    // pace.
    coordinator->setPanel(panel, false);
    clock.advance(1);
    clock.advance(14);
    EXPECT_EQ(spotify->reads, 6);
}

TEST_F(Polling, AsleepNothingReachesSpotifyAndWakingRefreshes)
{
    using Signal = void (Workspace::*)();
    // Both the system sleep and the session resign pairs are walked through member pointers to the
    // workspace signals.
    for (const auto &[sleep, wake] : {std::pair<Signal, Signal>{&Workspace::willSleep, &Workspace::didWake},
             {&Workspace::sessionDidResignActive, &Workspace::sessionDidBecomeActive}}) {
        make(container());
        spotify->reads = 0;
        coordinator->start();
        clock.runUntilIdle();
        // Asleep, neither an opening panel, nor a Spotify launch, nor 120 s of clock produce a
        // read.
        emit(workspace.*sleep)();
        coordinator->setPanel(QUuid::createUuid(), true);
        emit workspace.applicationLaunched(Workspace::spotifyBundleIdentifier);
        clock.advance(120);
        EXPECT_EQ(spotify->reads, 1);
        // Waking refreshes at once, giving exactly the second read.
        emit(workspace.*wake)();
        clock.runUntilIdle();
        EXPECT_EQ(spotify->reads, 2);
        coordinator->flush();
    }
}

// Before the bus has answered, "no pid" is no state to pace by.
TEST_F(Polling, TheFirstPassWaitsForTheBusAndPacesByWhatItSays)
{
    struct Case {
        const char *name;
        std::optional<double> answerAfter;
        std::optional<std::int32_t> pid;
        A availability;
        double pace;
    };
    // lookUpWait bounds how long the first pass waits for the pid look-up before deciding.
    const double wait = PlaybackCoordinator::lookUpWait;
    for (const Case &c : {Case{"playing", 0.01, 4242, A::ready, 5},
             Case{"not running", 0.01, {}, A::notRunning, 15}, Case{"bus silent", {}, {}, A::notRunning, 15},
             Case{"bus answers after the wait", wait + 1, 4242, A::ready, 5}}) {
        SCOPED_TRACE(c.name);
        make(container());
        workspace.spotifyPid.reset();
        // With lookingUp set, the look-up stays pending until answerLookUp is called.
        workspace.lookingUp = true;
        spotify->state = playing("a", true);
        spotify->readTimes.clear();
        const double began = clock.now();
        coordinator->start();
        clock.runUntilIdle();
        // Just before the answer, or the wait's end, nothing has been read and the placeholder
        // still says not running.
        clock.advance(c.answerAfter.value_or(wait) - 0.001);
        EXPECT_EQ(coordinator->snapshot().availability, A::notRunning);
        EXPECT_TRUE(spotify->readTimes.isEmpty());
        if (c.answerAfter)
            workspace.answerLookUp(c.pid);
        clock.advance(0.001);
        clock.runUntilIdle();
        EXPECT_EQ(coordinator->snapshot().availability, c.availability);
        // The next read comes at the pace the real state asks for.
        const double firstPass = c.answerAfter.value_or(wait);
        spotify->readTimes.clear();
        // Spotify now runs in every case, so the next pass reads and its timing can be checked.
        workspace.spotifyPid = 4242;
        // Aims 0.01 s before the expected next read; for "playing" the answer at 0.01 plus a 5 s
        // pace puts it at 5.01 after began.
        clock.advance(began + firstPass + c.pace - 0.01 - clock.now());
        EXPECT_TRUE(spotify->readTimes.isEmpty());
        clock.advance(0.02);
        EXPECT_EQ(spotify->readTimes.size(), 1);
        workspace.lookingUp = false;
        coordinator->flush();
    }
}

// Falling asleep while a pass reads keeps the loop at the sleeper's pace:
// after waking, the loop's next pass comes 30 s after the one that was reading.
TEST_F(Polling, FallingAsleepDuringARefreshKeepsTheLongPause)
{
    // Each read takes 1 s of clock, so the first one is still under way when sleep comes.
    spotify->latency = 1;
    const double began = clock.now();
    coordinator->start();
    clock.runUntilIdle();
    clock.advance(0.5);
    emit workspace.willSleep();
    clock.advance(19.5);
    // Expected reads: the first at 0, the wake's refresh at 20, and a loop pass counted from the
    // end of the first read at 1 s.
    emit workspace.didWake(); // refreshes at once, the pause runs on
    clock.runUntilIdle();
    clock.advance(12);
    QList<double> at;
    for (const double time : std::as_const(spotify->readTimes))
        at.append(std::round((time - began) * 10) / 10);
    EXPECT_EQ(at, QList<double>({0, 20, 1 + PlaybackCoordinator::asleepPace}));
}

// The stored file ends unavailable and not playing but keeps the track, while the in-memory
// snapshot still says ready and playing; one reload with an empty kind is made at once.
TEST_F(Polling, FlushLeavesAFinalNotPlayingFileAndKeepsMemory)
{
    spotify->state = playing("a", true);
    coordinator->start();
    clock.runUntilIdle();
    widgets.reloads.clear();
    coordinator->flush();
    EXPECT_EQ(stored().availability, A::unavailable);
    EXPECT_FALSE(stored().isPlaying);
    EXPECT_EQ(stored().track, coordinator->snapshot().track);
    EXPECT_TRUE(coordinator->snapshot().isPlaying);
    EXPECT_EQ(coordinator->snapshot().availability, A::ready);
    EXPECT_EQ(widgets.reloads, QStringList({QString()}));
    clock.advance(60);
    // The stop is checked both for the clock-driven loop and for the launch observer.
    EXPECT_EQ(spotify->reads, 1); // polling stopped
    emit workspace.applicationLaunched(Workspace::spotifyBundleIdentifier);
    clock.runUntilIdle();
    EXPECT_EQ(spotify->reads, 1); // observers gone
}

class Refresh : public CoordinatorTest { };

TEST_F(Refresh, CallersDuringAPassJoinIt)
{
    // Ten callers start during one 1 s read; all end together at 1 s and Spotify is read once.
    spotify->latency = 1;
    QList<Started<bool>> calls;
    for (int i = 0; i < 10; ++i)
        calls.append(start(coordinator->refresh()));
    clock.advance(0.9);
    for (const auto &call : calls)
        EXPECT_FALSE(call.done());
    clock.advance(0.1);
    for (const auto &call : calls)
        EXPECT_TRUE(call.done());
    EXPECT_EQ(spotify->reads, 1);
    // Once the pass has ended, a new refresh reads again.
    run(coordinator->refresh());
    EXPECT_EQ(spotify->reads, 2);
}

TEST_F(Refresh, RefusedWhileAsleepOrBusy)
{
    coordinator->start();
    clock.runUntilIdle();
    emit workspace.willSleep();
    // A refresh while asleep finishes immediately without reading.
    auto asleep = start(coordinator->refresh());
    EXPECT_TRUE(asleep.done());
    emit workspace.didWake();
    clock.runUntilIdle();
    const int reads = spotify->reads;

    spotify->latency = 1;
    // The command's effect lands in the stored file once it ends after 1 s.
    spotify->onCommand = [](const PlaybackCommand &, PlaybackSnapshot &state) { state.isPlaying = true; };
    auto command = start(coordinator->perform(PlaybackCommand::play()));
    // While the command is under way busy() is true, and a refresh returns at once without a read.
    EXPECT_TRUE(coordinator->busy());
    auto busy = start(coordinator->refresh());
    EXPECT_TRUE(busy.done());
    EXPECT_EQ(spotify->reads, reads);
    clock.advance(1);
    EXPECT_TRUE(command.done());
    EXPECT_TRUE(stored().isPlaying);
}

TEST_F(Refresh, AReadEndingDuringACommandIsDiscarded)
{
    spotify->latency = 1;
    // The pass started at 0 would return "stale" at 1 s; the pause command begun at 0.5 makes that
    // result be thrown away.
    spotify->readQueue.push_back(playing("stale"));
    auto pass = start(coordinator->refresh());
    clock.advance(0.5);
    spotify->onCommand
        = [](const PlaybackCommand &, PlaybackSnapshot &state) { state = playing("b", false); };
    auto command = start(coordinator->perform(PlaybackCommand::pause()));
    clock.advance(0.5);
    EXPECT_TRUE(pass.done());
    const auto &shown = coordinator->snapshot().track;
    EXPECT_FALSE(shown && shown->id == "spotify:track:stale");
    clock.advance(1);
    EXPECT_TRUE(command.done());
    ASSERT_TRUE(coordinator->snapshot().track);
    // After the command ends at 2 s the snapshot shows the command's own state.
    EXPECT_EQ(coordinator->snapshot().track->id, "spotify:track:b");
}

TEST_F(Refresh, LadderDecidesBeforeAskingSpotify)
{
    struct Case {
        const char *name;
        bool disconnected;
        bool installed;
        bool running;
        qint32 permission;
        std::optional<SpotifyFailure> readFailure;
        A expected;
        bool asksPermission;
        bool reads;
        // Spotify is told out of sight for a state not read; a failed read is so already.
        int toldOutOfSight;
    };
    const auto timeout = SpotifyFailure::timeout;
    // The checks run in order: disconnected flag, installed, running, permission status, then the
    // read; a case stops at the first that fails.
    for (const Case &c : {
             Case{"disconnected, not installed", true, false, false, 0, {}, A::needsPermission, false, false,
                 1},
             Case{"not installed", false, false, true, 0, {}, A::notInstalled, false, false, 1},
             Case{"not running", false, true, false, 0, {}, A::notRunning, false, false, 1},
             Case{"consent needed", false, true, true, -1744, {}, A::needsPermission, true, false, 1},
             Case{"refused", false, true, true, -1743, {}, A::permissionDenied, true, false, 1},
             Case{"other status", false, true, true, -600, {}, A::permissionDenied, true, false, 1},
             Case{"read times out", false, true, true, 0, timeout, A::unavailable, true, true, 0},
             Case{"read needs consent", false, true, true, 0, SpotifyFailure::permissionRequired,
                 A::needsPermission, true, true, 0},
             Case{"read finds it gone", false, true, true, 0, SpotifyFailure::notRunning, A::notRunning, true,
                 true, 0},
             Case{"read succeeds", false, true, true, 0, {}, A::ready, true, true, 0},
         }) {
        SCOPED_TRACE(c.name);
        defaults.set(PlaybackCoordinator::disconnectedKey, c.disconnected);
        workspace.spotifyInstalled = c.installed;
        workspace.spotifyPid = c.running ? std::optional<std::int32_t>(7) : std::nullopt;
        spotify->permissionStatus = c.permission;
        spotify->readFailure = c.readFailure;
        spotify->permissionAsks.clear();
        spotify->reads = 0;
        spotify->lostSights = 0;
        run(coordinator->refresh());
        EXPECT_EQ(coordinator->snapshot().availability, c.expected);
        EXPECT_EQ(stored().availability, c.expected);
        // Permission is checked exactly once, with false, and only once Spotify is connected,
        // installed and running.
        EXPECT_EQ(spotify->permissionAsks, c.asksPermission ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(spotify->reads, c.reads ? 1 : 0);
        EXPECT_EQ(spotify->lostSights, c.toldOutOfSight);
        // No case on the ladder leaves an error key.
        EXPECT_FALSE(coordinator->errorKey());
    }
}

class Publish : public CoordinatorTest { };

TEST_F(Publish, ChangesReloadTheWidgetsOnceAfterTwoSeconds)
{
    // A first change at 0 and a second at 1 s reload once at 2 s, not at 3 s: a later change does
    // not push the reload back.
    coordinator->publish(playing("a"), false);
    clock.runUntilIdle();
    clock.advance(1);
    coordinator->publish(playing("b"), false);
    clock.advance(0.99);
    EXPECT_TRUE(widgets.reloads.isEmpty());
    clock.advance(0.01);
    EXPECT_EQ(widgets.reloads, QStringList({QString()}));
    clock.advance(5);
    EXPECT_EQ(widgets.reloads.size(), 1);

    // A change of position alone never reloads the widgets.
    coordinator->publish(playing("b", true, 42), false); // only the position moved
    clock.advance(5);
    EXPECT_EQ(widgets.reloads.size(), 1);
}

TEST_F(Publish, AnImmediatePublishReloadsAtOnceAndCancelsThePendingOne)
{
    coordinator->publish(playing("a"), false);
    clock.runUntilIdle();
    // The immediate publish reloads synchronously and drops the pending reload, so 5 s later the
    // count is still one.
    coordinator->publish(playing("a"), true);
    EXPECT_EQ(widgets.reloads.size(), 1);
    clock.advance(5);
    EXPECT_EQ(widgets.reloads.size(), 1);
}

TEST_F(Publish, ArtworkFieldsFollowTheCoverURL)
{
    const QUrl cover("http://127.0.0.1:9/cover");
    const QString name = PlaybackCoordinator::artworkFileName(cover);
    QDir().mkpath(filesDirectory());
    // The cover is saved beforehand under artworkFileName, so publish finds it in the files
    // directory without fetching.
    ASSERT_TRUE(colourfulCover().save(filesDirectory() + "/" + name, "JPEG"));
    coordinator->publish(playing("a", true, 10, 60, cover), false); // the cover comes from the cache
    coordinator->publish(playing("a", true, 20, 60, cover), false);
    EXPECT_EQ(coordinator->snapshot().artworkFile, name);
    EXPECT_TRUE(coordinator->snapshot().artworkPalette);
    // Publishing a placeholder clears both the artwork file and its palette.
    coordinator->publish(PlaybackCoordinator::placeholder(A::notRunning), false);
    EXPECT_FALSE(coordinator->snapshot().artworkFile);
    EXPECT_FALSE(coordinator->snapshot().artworkPalette);
}

TEST_F(Publish, StorageErrorTellsWhenTheWidgetsCannotSeeTheFile)
{
    make(std::nullopt); // no App Group container: the private folder is used
    coordinator->publish(playing("a"), false);
    EXPECT_TRUE(coordinator->storageError());
    EXPECT_EQ(stored().track, coordinator->snapshot().track);

    // With the container present the same publish raises no storage error.
    make(container());
    coordinator->publish(playing("a"), false);
    EXPECT_FALSE(coordinator->storageError());

    // A file where the folder should be: the write fails, the state moves on.
    QDir().mkpath(dir.filePath("blocked"));
    // The file named Orvel inside blocked stands where the store needs a folder.
    QFile(dir.filePath("blocked/Orvel")).open(QIODevice::WriteOnly);
    make(dir.filePath("blocked"));
    coordinator->publish(playing("b"), false);
    EXPECT_TRUE(coordinator->storageError());
    EXPECT_EQ(coordinator->snapshot().track->id, "spotify:track:b");
    // The storage error does not stop a later refresh from reaching ready.
    run(coordinator->refresh());
    EXPECT_EQ(coordinator->snapshot().availability, A::ready);
}

} // namespace

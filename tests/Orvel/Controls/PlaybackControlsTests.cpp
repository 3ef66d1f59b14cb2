/*
 * Tests the progress and volume models without QML, driving their ScrubberState by drag and key
 * calls over the shared coordinator. Scripted Spotify applies seek and volume commands to its own
 * state, so the coordinator's next snapshot confirms an edit and releases the hold. Readouts are
 * elapsed "m:ss" and remaining time after a minus sign, both derived from the position and the
 * duration. The test clock times the delayed sends, the confirmations and the once-a-second tick.
 */
#include "CoordinatorTestSupport.h"
#include "ProgressControlModel.h"
#include "VolumeControlModel.h"

#include <limits>

// The position and volume bars over a coordinator with scripted Spotify.
namespace {
// Returns the seconds only for a Seek command and nothing otherwise, so callers can filter and
// read in one step.
std::optional<double> seekOf(const PlaybackCommand &command)
{
    if (const auto *seek = std::get_if<PlaybackCommand::Seek>(&command.value))
        return seek->seconds;
    return std::nullopt;
}

std::optional<double> volumeOf(const PlaybackCommand &command)
{
    if (const auto *volume = std::get_if<PlaybackCommand::Volume>(&command.value))
        return volume->level;
    return std::nullopt;
}

// A ready snapshot of track "a" at the given position; the default duration of 205 makes 60
// seconds read "1:00" and "−2:25".
PlaybackSnapshot at(double position, bool isPlaying, double duration = 205, bool canSeek = true)
{
    return PlaybackSnapshot(PlayerAvailability::ready, song("a", duration), isPlaying, position, 60, false,
        false, PlaybackCapabilities{canSeek, true, true}, Date::now(), std::nullopt, std::nullopt,
        std::nullopt);
}

class PlaybackControls : public CoordinatorTest {
protected:
    PlaybackControls()
    {
        // The bars wait for the commands they send, which need a reply of Spotify's.
        spotify->onCommand = [](const PlaybackCommand &command, PlaybackSnapshot &state) {
            if (const auto seconds = seekOf(command))
                state.position = *seconds;
            if (const auto level = volumeOf(command))
                state.volume = *level;
        };
    }
    // Spotify's state and the published snapshot match, so a poll does not undo what was just
    // shown.
    void show(const PlaybackSnapshot &snapshot)
    {
        spotify->state = snapshot;
        coordinator->publish(snapshot, true);
    }

    ScopedScheduler installed{clock};
};
} // namespace

TEST_F(PlaybackControls, WithoutATrackTheRangeIsOneSecond)
{
    // With no track the range is one second, so the remaining readout shows −0:01.
    show(PlaybackCoordinator::placeholder(PlayerAvailability::noTrack));
    ProgressControlModel progress;
    progress.setCoordinator(coordinator.get());
    EXPECT_EQ(progress.duration(), 1);
    EXPECT_EQ(progress.elapsedText(), "0:00");
    EXPECT_EQ(progress.remainingText(), QStringLiteral("\u22120:01"));
    EXPECT_FALSE(progress.scrubber()->enabled());
}

// Fault mended: a duration that is not finite kept an unbounded range.
TEST_F(PlaybackControls, ADurationThatIsNotFiniteCountsAsOneSecond)
{
    PlaybackSnapshot snapshot = at(0, false);
    for (double duration :
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        snapshot.track->duration = duration;
        // Both NaN and infinity count as a duration of 1.
        EXPECT_EQ(ProgressControlModel::duration(snapshot), 1) << duration;
    }
    EXPECT_EQ(
        ProgressControlModel::remainingText(10, std::numeric_limits<double>::quiet_NaN()), "\u22120:00");
}

TEST_F(PlaybackControls, ReadoutsFollowTheScrubAndSeekOnCommit)
{
    show(at(60, false));
    spotify->latency = 0.5; // Spotify takes its time to seek
    ProgressControlModel progress;
    progress.setCoordinator(coordinator.get());
    std::vector<bool> holds;
    QObject::connect(&progress, &ProgressControlModel::hold, [&](bool on) { holds.push_back(on); });
    EXPECT_EQ(progress.elapsedText(), "1:00");
    EXPECT_EQ(progress.remainingText(), QStringLiteral("\u22122:25"));
    EXPECT_FALSE(progress.elapsedEmphasized()); // paused, no edit

    ScrubberState &scrubber = *progress.scrubber();
    // A drag to 240 of a 410 wide bar over 205 seconds gives 120, so elapsed reads 2:00 and
    // remaining reads 205 − 120 = 85, shown as 1:25.
    scrubber.dragChanged(240, 410);
    EXPECT_EQ(progress.elapsedText(), "2:00");
    EXPECT_EQ(progress.remainingText(), QStringLiteral("\u22121:25"));
    EXPECT_TRUE(progress.elapsedEmphasized()); // even though paused
    EXPECT_TRUE(spotify->commands.isEmpty());

    // Ending the drag commits it; the seek goes out, and the hold lasts until Spotify's reply
    // after 0.5 seconds.
    scrubber.dragEnded(240, 410);
    clock.runUntilIdle();
    ASSERT_EQ(spotify->commands.size(), 1);
    EXPECT_EQ(*seekOf(spotify->commands[0]), 120);
    EXPECT_EQ(holds, std::vector<bool>{true}); // held until the seek is confirmed
    clock.advance(2);
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    EXPECT_FALSE(progress.scrub().has_value());
    EXPECT_EQ(progress.elapsedText(), "2:00"); // Spotify's own position now
}

// Fault mended: an advertisement starting during a keyed edit still got the
// seek, and the panel stayed held.
TEST_F(PlaybackControls, AnAdvertisementDuringAKeyedEditDropsItAndReleasesTheHold)
{
    show(at(60, false));
    ProgressControlModel progress;
    progress.setCoordinator(coordinator.get());
    std::vector<bool> holds;
    QObject::connect(&progress, &ProgressControlModel::hold, [&](bool on) { holds.push_back(on); });
    // One increment adds 5 seconds, from 60 to 65.
    progress.scrubber()->increment();
    EXPECT_EQ(progress.elapsedText(), "1:05");
    // An advertisement with canSeek false and a 30 second length drops the pending edit, so no
    // seek is sent and the hold is released.
    show(at(0, true, 30, false));
    clock.advance(0.5);
    EXPECT_TRUE(spotify->commands.isEmpty());
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    EXPECT_EQ(progress.elapsedText(), "0:00");
}

TEST_F(PlaybackControls, ATrackOfUnknownLengthShowsNoTimesAndCannotBeSeeked)
{
    // A duration of 0 counts as unknown, so the readouts are blank and the scrubber is disabled.
    show(at(42, true, 0));
    ProgressControlModel progress;
    progress.setCoordinator(coordinator.get());
    EXPECT_EQ(progress.elapsedText(), "");
    EXPECT_EQ(progress.remainingText(), "");
    EXPECT_FALSE(progress.scrubber()->enabled());

    // The length arrives while the same track plays.
    show(at(42, true));
    EXPECT_EQ(progress.elapsedText(), "0:42");
    // 205 − 42 = 163 seconds, shown as 2:43.
    EXPECT_EQ(progress.remainingText(), QStringLiteral("\u22122:43"));
    EXPECT_TRUE(progress.scrubber()->enabled());
}

TEST_F(PlaybackControls, ReadoutsTickOnceASecondWhileShown)
{
    show(at(60, true));
    ProgressControlModel progress;
    progress.setCoordinator(coordinator.get());
    // Ticks run only while the control is shown: 0.9 seconds keeps 1:00 and the full second
    // reaches 1:01.
    progress.setShown(true);
    clock.runUntilIdle();
    clock.advance(0.9);
    EXPECT_EQ(progress.elapsedText(), "1:00");
    clock.advance(0.1);
    EXPECT_EQ(progress.elapsedText(), "1:01");
    EXPECT_EQ(progress.remainingText(), QStringLiteral("\u22122:24"));
    EXPECT_TRUE(progress.elapsedEmphasized());

    // Once hidden, the readout stops at 1:01.
    progress.setShown(false);
    clock.advance(3);
    EXPECT_EQ(progress.elapsedText(), "1:01");
}

TEST_F(PlaybackControls, AnAdvertisementDisablesTheScrubberButNotTheReadouts)
{
    // A 45 second advertisement that cannot be seeked still ticks from 0:30 to 0:31.
    show(at(30, true, 30 + 15, false));
    ProgressControlModel progress;
    progress.setCoordinator(coordinator.get());
    progress.setShown(true);
    clock.runUntilIdle();
    EXPECT_FALSE(progress.seekable());
    EXPECT_FALSE(progress.scrubber()->enabled());
    clock.advance(1);
    EXPECT_EQ(progress.elapsedText(), "0:31");
}

TEST_F(PlaybackControls, ReadoutSizesPerSkin)
{
    ProgressControlModel progress;
    // Classico keeps 10, 10 and 4 whatever the readout size; rivista uses 22, with 11 for
    // remaining, and spacing 6.
    progress.setReadoutSize(22);
    EXPECT_EQ(progress.elapsedSize(), 10); // readoutSize changes nothing in classico
    EXPECT_EQ(progress.remainingSize(), 10);
    EXPECT_EQ(progress.spacing(), 4);
    progress.setSkinName("rivista");
    EXPECT_EQ(progress.elapsedSize(), 22);
    EXPECT_EQ(progress.remainingSize(), 11);
    EXPECT_EQ(progress.spacing(), 6);
}

TEST_F(PlaybackControls, ANewTrackSwellsTheBarButTheFirstDoesNot)
{
    show(at(10, true));
    ProgressControlModel progress;
    progress.setCoordinator(coordinator.get());
    // The first track bound does not swell the bar; changing to track "b" does.
    EXPECT_FALSE(progress.scrubber()->swelling());
    PlaybackSnapshot next = at(0, true);
    next.track = song("b", 180);
    show(next);
    EXPECT_TRUE(progress.scrubber()->swelling());
}

TEST_F(PlaybackControls, VolumeTextRoundsHalvesUp)
{
    EXPECT_EQ(VolumeControlModel::percentText(42.5), "43%");
    EXPECT_EQ(VolumeControlModel::percentText(0), "0%");
    EXPECT_EQ(VolumeControlModel::percentText(100), "100%");
}

TEST_F(PlaybackControls, TheSpeakerFollowsTheDraftAndTheCommitSetsTheVolume)
{
    PlaybackSnapshot silent = at(0, true);
    silent.volume = 0;
    show(silent);
    VolumeControlModel volume;
    volume.setCoordinator(coordinator.get());
    EXPECT_EQ(volume.symbol(), "speaker.slash.fill");
    EXPECT_EQ(volume.scrubber()->valueText(), "0%");

    ScrubberState &scrubber = *volume.scrubber();
    // The draft is rounded for the symbol: 0.4 stays 0 and keeps the slashed speaker, while 1.2
    // becomes 1 and shows the waves.
    scrubber.dragChanged(0.4, 100); // rounds to 0
    EXPECT_EQ(volume.symbol(), "speaker.slash.fill");
    scrubber.dragChanged(1.2, 100);
    EXPECT_EQ(volume.current(), 1);
    EXPECT_EQ(volume.symbol(), "speaker.wave.2.fill");
    // Ending at 42.6 sends 43, and the confirmed snapshot then sets current to 43.
    scrubber.dragEnded(42.6, 100);
    clock.runUntilIdle();
    ASSERT_EQ(spotify->commands.size(), 1);
    EXPECT_EQ(*volumeOf(spotify->commands[0]), 43);
    clock.advance(2);
    EXPECT_EQ(volume.current(), 43);

    // A player that is not running disables the volume scrubber.
    show(PlaybackCoordinator::placeholder(PlayerAvailability::notRunning));
    EXPECT_FALSE(scrubber.enabled());
}

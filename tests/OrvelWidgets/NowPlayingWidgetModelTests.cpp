/*
 * Tests NowPlayingWidgetModel, which turns a MusicEntry (a playback snapshot, the time it was
 * written, a skin and visualizer settings) into what the now-playing widget draws: layout,
 * progress form and text, badge status and identity, which buttons are offered, fonts, colours,
 * the logo link and the cover image. Static functions are checked directly on snapshots from the
 * shared fixtures; instance properties are checked after setEntry or setEntryValue. The cover test
 * writes images into a temporary app-group directory and reads them back through the SharedStore
 * it yields.
 */
#include "NowPlayingWidgetModel.h"
#include "QtPrinters.h"
#include "WidgetHost/WidgetFixtures.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
using Model = NowPlayingWidgetModel;
using fixtures::snapshot;
using fixtures::track;

// Stamps every entry with the fixtures' write time so status and relative-time results are fixed;
// the other fields keep their defaults, which leave the visualizer enabled (the badge test relies
// on this).
MusicEntry entryOf(const PlaybackSnapshot &snapshot, Skin skin = Skin::classico)
{
    MusicEntry entry;
    entry.date = fixtures::writtenAt;
    entry.snapshot = snapshot;
    entry.skin = skin;
    return entry;
}
} // namespace

TEST(NowPlayingWidgetModelTest, ReadyWithoutATrackDrawsAnEmptyPlayer)
{
    // Snapshot arguments are availability, track, playing and position.
    const PlaybackSnapshot ready = snapshot(PlayerAvailability::ready, std::nullopt, false, 0);
    EXPECT_EQ(Model::layout(ready, WidgetFamily::systemSmall), Model::Layout::small);
    EXPECT_EQ(Model::progress(ready).form, Model::Progress::Form::none);
    // The identity is track id, playing flag and whole seconds joined by dashes; with no track the
    // id part is empty, hence the leading dash.
    EXPECT_EQ(Model::badgeIdentity(ready), "-false-0");

    Model model;
    model.setEntry(entryOf(ready));
    EXPECT_EQ(model.title(), "");
    EXPECT_EQ(model.artist(), "");
    EXPECT_EQ(model.toggleGlyph(), "play");
    // A ready player with the default visualizer gives the badge status even without a track.
    EXPECT_EQ(model.statusName(), "badge");
    EXPECT_EQ(model.spotifyLinkValue(), QUrl());
}

// An episode (no artist, its show as the album), and a client that cannot
// follow every button.
TEST(NowPlayingWidgetModelTest, AnEpisodesShowIsItsBylineAndTheButtonsOfferWhatSpotifyCan)
{
    Track episode = track();
    // With the artist cleared, the album becomes the byline.
    episode.artist.clear();
    episode.album = QStringLiteral("The Show");
    Model model;
    model.setEntry(entryOf(snapshot(PlayerAvailability::ready, episode, true)));
    EXPECT_EQ(model.artist(), "The Show");

    // Previous and next follow their capabilities; the toggle is withheld only when playing
    // without canPause, since while paused it plays.
    struct Case {
        const char *what;
        bool playing;
        std::function<void(PlaybackCapabilities &)> change;
        bool previous, toggle, next;
    } const cases[] = {
        {"all", true, [](auto &) {}, true, true, true},
        {"no skipping", true, [](auto &c) { c.canGoNext = c.canGoPrevious = false; }, false, true, false},
        {"no pause while playing", true, [](auto &c) { c.canPause = false; }, true, false, true},
        {"no pause while paused", false, [](auto &c) { c.canPause = false; }, true, true, true},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh track and playing state before changing capabilities.
        PlaybackSnapshot s = snapshot(PlayerAvailability::ready, track(), c.playing);
        c.change(s.capabilities);
        model.setEntry(entryOf(s));
        EXPECT_EQ(model.previousOffered(), c.previous) << c.what;
        EXPECT_EQ(model.toggleOffered(), c.toggle) << c.what;
        EXPECT_EQ(model.nextOffered(), c.next) << c.what;
    }
}

TEST(NowPlayingWidgetModelTest, AnUnreachableSpotifyWithALastTrackShowsItStill)
{
    // Unavailable but with a last track, the player is still shown rather than a prompt.
    const PlaybackSnapshot lost = snapshot(PlayerAvailability::unavailable, track(), true, 83.9);
    EXPECT_TRUE(Model::showsPlayer(lost));
    EXPECT_EQ(Model::layout(lost, WidgetFamily::systemMedium), Model::Layout::medium);
    EXPECT_EQ(Model::status(entryOf(lost)), Model::Status::unavailable);
    const Model::Progress progress = Model::progress(lost);
    EXPECT_EQ(progress.form, Model::Progress::Form::still);
    // 83.9 seconds reads 1:23; the fraction is dropped, not rounded.
    EXPECT_EQ(progress.text, "1:23");
    // A player that is not actively playing gets the dimmer 0.14 backdrop; active playback gets
    // 0.3.
    EXPECT_EQ(Model::backdropIntensity(lost), 0.14);

    Model model;
    model.setEntry(entryOf(lost));
    // Though the snapshot says playing, an unavailable player shows play and is not active.
    EXPECT_EQ(model.toggleGlyph(), "play");
    EXPECT_EQ(model.toggleLabel(), "Play");
    EXPECT_FALSE(model.active());
}

TEST(NowPlayingWidgetModelTest, ThePromptSendsToTheAppWithTheReasonsText)
{
    // Both permission states ask to connect; every other non-ready state asks to open the app.
    const std::pair<PlayerAvailability, const char *> cases[] = {
        {PlayerAvailability::needsPermission, "Connect Spotify in Orvel"},
        {PlayerAvailability::permissionDenied, "Connect Spotify in Orvel"},
        {PlayerAvailability::notInstalled, "Open Orvel to get started"},
        {PlayerAvailability::notRunning, "Open Orvel to get started"},
        {PlayerAvailability::noTrack, "Open Orvel to get started"},
        {PlayerAvailability::unavailable, "Open Orvel to get started"},
    };
    for (const auto &[availability, text] : cases) {
        const PlaybackSnapshot withoutTrack = snapshot(availability, std::nullopt, false);
        EXPECT_EQ(Model::layout(withoutTrack, WidgetFamily::systemSmall), Model::Layout::prompt)
            << toRawValue(availability).toStdString();
        EXPECT_EQ(Model::promptMessage(availability), text) << toRawValue(availability).toStdString();
    }
    // Only a ready player or an unreachable one with a track is a player.
    EXPECT_EQ(
        Model::layout(snapshot(PlayerAvailability::notRunning, track(), false), WidgetFamily::systemSmall),
        Model::Layout::prompt);
}

TEST(NowPlayingWidgetModelTest, ActivePlaybackRunsATimerFromTheMomentTheTrackStarted)
{
    const Date T = fixtures::writtenAt;
    const PlaybackSnapshot active = fixtures::playing(83.9, 200);
    const Model::Progress progress = Model::progress(active);
    ASSERT_EQ(progress.form, Model::Progress::Form::live);
    // A live timer runs from written time minus position to that start plus length: position 83.9
    // and length 200 give T − 83.9 and T + 116.1.
    EXPECT_DOUBLE_EQ(progress.start.secondsSinceReferenceDate, T.secondsSinceReferenceDate - 83.9);
    EXPECT_DOUBLE_EQ(progress.end.secondsSinceReferenceDate, T.secondsSinceReferenceDate + 116.1);
    EXPECT_EQ(Model::badgeIdentity(active), fixtures::trackId + "-true-83");
    EXPECT_EQ(Model::backdropIntensity(active), 0.3);

    // Without a length there is nothing to run to: the position stands.
    const Model::Progress unknownLength = Model::progress(fixtures::playing(83.9, 0));
    // A length of 0 makes the progress still even while playing.
    EXPECT_EQ(unknownLength.form, Model::Progress::Form::still);
    EXPECT_EQ(unknownLength.text, "1:23");
    // Paused: still, and the identity says so.
    const PlaybackSnapshot paused = snapshot(PlayerAvailability::ready, track(), false, 83.9);
    EXPECT_EQ(Model::progress(paused).form, Model::Progress::Form::still);
    EXPECT_EQ(Model::badgeIdentity(paused), fixtures::trackId + "-false-83");
}

TEST(NowPlayingWidgetModelTest, TheBadgeNeedsTheVisualizerAndAReadyPlayer)
{
    // The badge needs both an enabled visualizer and a ready player; losing either gives no
    // status.
    MusicEntry entry = entryOf(fixtures::playing());
    EXPECT_EQ(Model::status(entry), Model::Status::badge);
    entry.visualizer.enabled = false;
    EXPECT_EQ(Model::status(entry), Model::Status::none);
    entry.visualizer.enabled = true;
    entry.snapshot = snapshot(PlayerAvailability::noTrack, std::nullopt, false);
    EXPECT_EQ(Model::status(entry), Model::Status::none);
}

TEST(NowPlayingWidgetModelTest, TheBadgeReadsOutHowLongAgoTheAppWroteTheSnapshot)
{
    const Date written = fixtures::writtenAt;
    // Reading earlier than the write (−30 s) still says now; counts are floored, so 59.9 s is 59
    // seconds and 125 s is 2 minutes.
    EXPECT_EQ(Model::relativeTime(written, written), "now");
    EXPECT_EQ(Model::relativeTime(written, written.addingTimeInterval(-30)), "now");
    EXPECT_EQ(Model::relativeTime(written, written.addingTimeInterval(1.5)), "1 second ago");
    EXPECT_EQ(Model::relativeTime(written, written.addingTimeInterval(59.9)), "59 seconds ago");
    EXPECT_EQ(Model::relativeTime(written, written.addingTimeInterval(125)), "2 minutes ago");
    EXPECT_EQ(Model::relativeTime(written, written.addingTimeInterval(3600)), "1 hour ago");
    EXPECT_EQ(Model::relativeTime(written, written.addingTimeInterval(3 * 86400)), "3 days ago");
    // A write time of minus infinity gives now instead of an unbounded interval.
    EXPECT_EQ(Model::relativeTime(Date{-std::numeric_limits<double>::infinity()}, written), "now");

    // The wall clock is held 90 s after the write, so the badgeUpdated property, set through the
    // QVariant entry path, floors to one minute.
    ScopedWallClock wall{written.addingTimeInterval(90)};
    Model model;
    model.setEntryValue(QVariant::fromValue(entryOf(fixtures::playing())));
    EXPECT_EQ(model.property("badgeUpdated").toString(), "1 minute ago");
}

TEST(NowPlayingWidgetModelTest, TheBadgeIdentityTakesAnyPosition)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 smallest = std::numeric_limits<qint64>::min();
    // Truncates toward zero, maps NaN to 0 and saturates at the qint64 limits; 2^63 is just past
    // the largest value and saturates too.
    EXPECT_EQ(Model::wholeSeconds(83.9), 83);
    EXPECT_EQ(Model::wholeSeconds(-83.9), -83);
    EXPECT_EQ(Model::wholeSeconds(std::nan("")), 0);
    EXPECT_EQ(Model::wholeSeconds(infinity), largest);
    EXPECT_EQ(Model::wholeSeconds(-infinity), smallest);
    EXPECT_EQ(Model::wholeSeconds(9223372036854775808.0), largest);
    EXPECT_EQ(Model::wholeSeconds(-9223372036854775808.0), smallest);
    EXPECT_EQ(Model::wholeSeconds(1e300), largest);

    // A stored position is taken as it is read, unclamped.
    PlaybackSnapshot stored = fixtures::playing();
    // The stored position reaches badgeIdentity unclamped, so −1e300 saturates to the smallest
    // qint64.
    stored.position = -1e300;
    EXPECT_EQ(Model::badgeIdentity(stored), fixtures::trackId + "-true-" + QString::number(smallest));
}

TEST(NowPlayingWidgetModelTest, TheTimeIsMonospacedInClassicoAndThinInRivistaAccentedOnlyWhilePlaying)
{
    EXPECT_EQ(Model::progressFont(Skin::classico, 13), Font::mono(13));
    // Rivista's numeric face is three points larger than the requested size: 13 gives 16, 11 gives
    // 14.
    EXPECT_EQ(Model::progressFont(Skin::rivista, 13), Font::numeric(16));
    EXPECT_EQ(Model::progressFont(Skin::rivista, 11), Font::numeric(14));

    // Only rivista in full colour while playing uses the accent.
    EXPECT_TRUE(Model::progressUsesAccent(Skin::rivista, WidgetRenderingMode::fullColor, true));
    EXPECT_FALSE(Model::progressUsesAccent(Skin::rivista, WidgetRenderingMode::fullColor, false));
    EXPECT_FALSE(Model::progressUsesAccent(Skin::classico, WidgetRenderingMode::fullColor, true));
    EXPECT_FALSE(Model::progressUsesAccent(Skin::rivista, WidgetRenderingMode::accented, true));

    Model model;
    // Before any rendering mode name is set the colour is the accent, so the default mode acts as
    // full colour here.
    model.setFamilyName("systemMedium");
    model.setEntry(entryOf(fixtures::playing(), Skin::rivista));
    EXPECT_EQ(model.progressColor(), SkinPalette(Skin::rivista, Aura::brand()).accentColor());
    model.setRenderingModeName("vibrant");
    EXPECT_EQ(model.progressColor(), WidgetMetrics::secondary());
}

TEST(NowPlayingWidgetModelTest, TheTitleFontFollowsSkinAndLayout)
{
    // Rivista uses the display face at 14 or 16; classico uses semibold at 13 or 15.
    EXPECT_EQ(Model::titleFont(Skin::rivista, Model::Layout::small), Font::display(14));
    EXPECT_EQ(Model::titleFont(Skin::rivista, Model::Layout::medium), Font::display(16));
    EXPECT_EQ(
        Model::titleFont(Skin::classico, Model::Layout::small), (FontDescription{13, FontWeight::semibold}));
    EXPECT_EQ(
        Model::titleFont(Skin::classico, Model::Layout::medium), (FontDescription{15, FontWeight::semibold}));
}

TEST(NowPlayingWidgetModelTest, TheLogoLinksOnlySpotifysWebPlayer)
{
    // Only https to the exact host with no port or user part is accepted; every other link, or
    // none, gives nullopt.
    const auto link = [](const char *url) { return Model::spotifyLink(fixtures::track(200, QUrl(url))); };
    EXPECT_EQ(link("https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC"),
        QUrl("https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC"));
    EXPECT_EQ(link("file:///etc/passwd"), std::nullopt);
    EXPECT_EQ(link("http://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC"), std::nullopt);
    EXPECT_EQ(link("https://open.spotify.com.example.org/track/x"), std::nullopt);
    EXPECT_EQ(link("https://open.spotify.com@example.org/track/x"), std::nullopt);
    EXPECT_EQ(link("https://open.spotify.com:8080/track/x"), std::nullopt);
    EXPECT_EQ(link("orvel://player"), std::nullopt);
    EXPECT_EQ(Model::spotifyLink(fixtures::track(200, std::nullopt)), std::nullopt);
    EXPECT_EQ(Model::spotifyLink(std::nullopt), std::nullopt);
}

TEST(NowPlayingWidgetModelTest, TheCoverIsReadScaledAndShownAsTheModeWants)
{
    // A 2×1 white-and-red picture and a 1000-pixel cover are written into the group directory.
    AppGroupFixture group;
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    group.putArtwork("big.jpg", fixtures::cover(1000));
    QDir().mkpath(group.directory());
    picture.save(group.directory() + "/tiny.png", "PNG");
    // The name says .jpg; the reader goes by content.
    QFile::rename(group.directory() + "/tiny.png", group.directory() + "/tiny.jpg");
    const SharedStore store = group.store();

    // The large cover is scaled down to 184 square; the tiny one keeps its 2×1 size.
    const QImage big = Model::artwork(store, QString("big.jpg"), 184, WidgetRenderingMode::fullColor);
    EXPECT_EQ(big.size(), QSize(184, 184));

    const QImage vibrant = Model::artwork(store, QString("tiny.jpg"), 184, WidgetRenderingMode::vibrant);
    ASSERT_EQ(vibrant.size(), QSize(2, 1));
    EXPECT_EQ(vibrant.pixel(0, 0), qRgba(255, 255, 255, 255));
    // Vibrant mode turns each pixel white with alpha from its luminance; accented makes it an
    // opaque grey of the same luminance (0.2126 × 255 → 54).
    EXPECT_EQ(vibrant.pixel(1, 0), qRgba(255, 255, 255, 54)); // red's luminance, 0.2126
    const QImage accented = Model::artwork(store, QString("tiny.jpg"), 184, WidgetRenderingMode::accented);
    EXPECT_EQ(accented.pixel(1, 0), qRgba(54, 54, 54, 255));

    // A name leaving the directory, a missing file and no name all give a null image.
    EXPECT_TRUE(Model::artwork(store, QString("../tiny.jpg"), 184, WidgetRenderingMode::fullColor).isNull());
    EXPECT_TRUE(Model::artwork(store, QString("missing.jpg"), 184, WidgetRenderingMode::fullColor).isNull());
    EXPECT_TRUE(Model::artwork(store, std::nullopt, 184, WidgetRenderingMode::fullColor).isNull());
}

TEST(NowPlayingWidgetModelTest, EveryFamilyButSmallGetsTheMediumLayout)
{
    const PlaybackSnapshot active = fixtures::playing();
    EXPECT_EQ(Model::layout(active, WidgetFamily::systemSmall), Model::Layout::small);
    EXPECT_EQ(Model::layout(active, WidgetFamily::systemMedium), Model::Layout::medium);
    // Large falls into medium too.
    EXPECT_EQ(Model::layout(active, WidgetFamily::systemLarge), Model::Layout::medium);
}

TEST(NowPlayingWidgetModelTest, TheEntrysArtworkPaletteMakesTheAuraAndPalette)
{
    const ArtworkPalette palette{{0.8, 0.2, 0.1}, {0.1, 0.3, 0.9}, {0.2, 0.05, 0.05}};
    Model model;
    // A palette with its artwork name builds the aura from both.
    model.setEntry(entryOf(snapshot(PlayerAvailability::ready, track(), true, 10, fixtures::writtenAt,
                               QString("cover.jpg"), palette),
        Skin::rivista));
    const Aura aura(palette, QString("cover.jpg"));
    EXPECT_EQ(model.aura(), aura);
    EXPECT_EQ(model.palette(), SkinPalette(Skin::rivista, aura));
    // Rivista fills primary text with its text colour, classico with its accent.
    EXPECT_EQ(model.primaryFill(), SkinPalette(Skin::rivista, aura).textColor());
    model.setEntry(entryOf(fixtures::playing(), Skin::classico));
    // An entry without a palette falls back to the brand aura.
    EXPECT_EQ(model.aura(), Aura::brand());
    EXPECT_EQ(model.primaryFill(), SkinPalette(Skin::classico, Aura::brand()).accentColor());
}

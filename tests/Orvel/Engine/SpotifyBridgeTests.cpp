/*
 * Exercises SpotifyBridge against a ScriptedAppleEventTarget, checking both the PlaybackSnapshot
 * each call returns and the exact sequence of Apple Events it sent. The Bridge fixture seeds the
 * target with a loaded track and a playing player. Its read and perform helpers clear the target's
 * record first, so events() shows only that call's traffic, and they drive the bridge's coroutines
 * against a manual clock. describe renders each recorded event as one line, and stateReads and
 * trackReads are the expected blocks that line lists are compared with. The tests cover the track
 * cache, fallbacks for bad or failed properties, error mapping and logging, command clamping and
 * refusals, the volume nudge, threading and recorded consent.
 */
#include "BridgeTestSupport.h"
#include "QtPrinters.h"
#include "ScriptedAppleEventTarget.h"
#include "SpotifyBridge.h"

#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Scope = ScriptedAppleEventTarget::Scope;
const QString trackId = QStringLiteral("spotify:track:4uLU6hMCjMI75M1A2tKUQC");
constexpr qint32 pid = 4242;

// "core/getd pTrk.pnam", "core/setd pVol 50", "spfy/PCtx spotify:…": one line per event.
QString describe(const AEDescriptor &value)
{
    // Only a text-kind descriptor prints as its raw string; every other kind is decided by the
    // checks below.
    if (auto text = value.stringValue(); text && value.kind() == AEDescriptor::Kind::text)
        return *text;
    if (value.kind() == AEDescriptor::Kind::boolean)
        return *value.booleanValue() ? "true" : "false";
    if (value.kind() == AEDescriptor::Kind::integer)
        return QString::number(*value.int32Value());
    // Reals print with two decimals, so a clamped seek to 200 reads "pPos 200.00" and a seek to
    // 37.25 reads "pPos 37.25".
    if (value.kind() == AEDescriptor::Kind::real)
        return QString::number(*value.doubleValue(), 'f', 2);
    // A property reference prints as container.property when it has a container, e.g. "pTrk.pnam",
    // and as the bare property code otherwise, e.g. "pVol".
    if (const auto reference = propertyReference(value))
        return (reference->container ? fourCharString(reference->container) + "." : QString())
            + fourCharString(reference->property);
    // A kind this helper cannot render shows as "?", which makes any line comparison that meets it
    // fail visibly.
    return "?";
}

// One line per received event, in the order the target got them, so expectations check order as
// well as content.
QStringList describe(const std::vector<ScriptedAppleEventTarget::Received> &events)
{
    QStringList lines;
    for (const auto &received : events) {
        QString line
            = fourCharString(received.event.eventClass) + "/" + fourCharString(received.event.eventID);
        // The direct object comes before the data, so a property write reads "core/setd pVol 50".
        if (const auto *object = received.event.parameter(AEKeyword::directObject))
            line += " " + describe(*object);
        if (const auto *data = received.event.parameter(AEKeyword::data))
            line += " " + describe(*data);
        lines << line;
    }
    return lines;
}

// These are the six reads the bridge sends on every state read, in this order. The first test
// shows that when the track id (the last read) is unchanged, the read stops after these six.
const QStringList stateReads{"core/getd pPlS", "core/getd pVol", "core/getd pPos", "core/getd pShu",
    "core/getd pRep", "core/getd pTrk.ID  "};
// These five further reads fetch the fields loadTrack seeds: title, duration, artwork URL, artist
// and album. They are sent only when the track is not taken from the cache.
const QStringList trackReads{"core/getd pTrk.pnam", "core/getd pTrk.pDur", "core/getd pTrk.aUrl",
    "core/getd pTrk.pArt", "core/getd pTrk.pAlb"};

class Bridge : public ::testing::Test {
protected:
    // The fixture starts every test with a track loaded, volume 40, position 12.5, shuffle on and
    // repeat off. The play-state code set here is the one the first test expects to read back as
    // playing.
    Bridge()
    {
        loadTrack(trackId, "Song", 200000);
        spotify->setProperty(Scope::application, "pPlS", AEDescriptor::enumeration(fourCharCode("kPSP")));
        spotify->setProperty(Scope::application, "pVol", AEDescriptor::integer(40));
        spotify->setProperty(Scope::application, "pPos", AEDescriptor::real(12.5));
        spotify->setProperty(Scope::application, "pShu", AEDescriptor::boolean(true));
        spotify->setProperty(Scope::application, "pRep", AEDescriptor::boolean(false));
    }

    // The duration is given in milliseconds; the first test expects 200000 to come back as 200.0
    // seconds.
    void loadTrack(const QString &id, const QString &title, double milliseconds)
    {
        spotify->setProperty(Scope::track, "ID  ", AEDescriptor::text(id));
        spotify->setProperty(Scope::track, "pnam", AEDescriptor::text(title));
        spotify->setProperty(Scope::track, "pDur", AEDescriptor::real(milliseconds));
        spotify->setProperty(Scope::track, "aUrl", AEDescriptor::text("https://i.scdn.co/image/cover"));
        spotify->setProperty(Scope::track, "pArt", AEDescriptor::text("Artist"));
        spotify->setProperty(Scope::track, "pAlb", AEDescriptor::text("Album"));
    }

    // Clearing the record first lets events() list only this read's traffic.
    Started<PlaybackSnapshot> read()
    {
        spotify->clearReceived();
        return drive(clock, bridge.readState(pid));
    }
    // The command is moved into the bridge. As in read, the earlier record is dropped first, so
    // events() holds this command's pre-read, the command event and its follow-up read.
    Started<PlaybackSnapshot> perform(PlaybackCommand command)
    {
        spotify->clearReceived();
        return drive(clock, bridge.perform(std::move(command), pid));
    }
    QStringList events() const { return describe(spotify->received()); }

    // This clock is passed to the bridge as its scheduler. A command's pause waits on it and ends
    // only when a test advances it (see ACommandsPauseLeavesTheBridgeFreeForAnotherCall).
    ManualScheduler clock;
    // The target answers for pid; the first test checks that every event is addressed to it.
    std::shared_ptr<ScriptedAppleEventTarget> spotify = std::make_shared<ScriptedAppleEventTarget>(pid);
    // A fresh temporary directory holds the consent record, so each test starts with no consent
    // stored.
    QTemporaryDir config;
    // This is what the permission callback returns when asked. It starts empty, and the last test
    // shows that an empty answer gives -1744.
    std::optional<bool> consentAnswer;
    // Members are built in declaration order, so spotify, config and consentAnswer exist before
    // the bridge is built. The lambda captures this, so later writes to consentAnswer are seen on
    // the next ask.
    SpotifyBridge bridge{spotify,
        AutomationPermission(AutomationConsentRecord(config.filePath("automation.json")),
            [this](const QString &) { return consentAnswer; }),
        clock};
};

} // namespace

// The first read sends all eleven events and caches the track. A second read with the same id
// sends only the six state reads.
TEST_F(Bridge, AFreshTrackCostsElevenEventsAndACachedOneSix)
{
    const PlaybackSnapshot first = read().get();
    EXPECT_EQ(events(), stateReads + trackReads);
    for (const auto &received : spotify->received()) {
        // Every event in the first read uses a 2 s timeout, targets pid, and carries returnID -1
        // and transactionID 0.
        EXPECT_EQ(received.timeout, 2.0);
        EXPECT_EQ(received.event.targetProcess, pid);
        EXPECT_EQ(received.event.returnID, -1);
        EXPECT_EQ(received.event.transactionID, 0);
    }
    EXPECT_EQ(first.availability, PlayerAvailability::ready);
    EXPECT_TRUE(first.isPlaying);
    EXPECT_EQ(first.position, 12.5);
    EXPECT_EQ(first.volume, 40.0);
    EXPECT_TRUE(first.shuffle);
    EXPECT_FALSE(first.repeatEnabled);
    // An ordinary track with a positive duration gets all three capability flags;
    // TheItemDecidesTheCapabilitiesAndTheArtwork shows which traits clear them.
    EXPECT_EQ(first.capabilities, (PlaybackCapabilities{true, true, true}));
    ASSERT_TRUE(first.track);
    // Duration 200000 ms becomes 200.0 s, and the open.spotify.com link is built from the part of
    // the id after "spotify:track:".
    EXPECT_EQ(*first.track,
        Track(trackId, "Song", "Artist", "Album", 200.0, QUrl("https://i.scdn.co/image/cover"),
            QUrl("https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC")));
    EXPECT_EQ(bridge.cachedTrack(), first.track);

    // The title changes but the id does not, so the second read keeps the cached "Song" and never
    // asks for pnam.
    spotify->setProperty(Scope::track, "pnam", AEDescriptor::text("Renamed"));
    const PlaybackSnapshot second = read().get();
    EXPECT_EQ(events(), stateReads);
    EXPECT_EQ(second.track->title, "Song");
}

TEST_F(Bridge, TrackReadsThatFindNothingGiveANoTrackStateWithTheRealFlags)
{
    // Each case breaks one track property. The expected result is always noTrack with no track and
    // no capabilities, while the player flags keep their real values.
    struct Case {
        const char *name;
        std::function<void(ScriptedAppleEventTarget &)> script;
        bool clearsCache;
        bool playing = true; // stopped: a playing or paused Spotify holds a track it has not named
    };
    const std::vector<Case> cases{
        {"empty id", [](auto &s) { s.setProperty(Scope::track, "ID  ", AEDescriptor::text("")); }, true,
            false},
        {"id that is no text", [](auto &s) { s.setProperty(Scope::track, "ID  ", AEDescriptor::null()); },
            true, false},
        {"no such id", [](auto &s) { s.failProperty("ID  ", -1728); }, false},
        {"empty title", [](auto &s) { s.setProperty(Scope::track, "pnam", AEDescriptor::text("")); }, false,
            false},
        {"title not handled", [](auto &s) { s.failProperty("pnam", -1708); }, false},
        {"album write-denied", [](auto &s) { s.failProperty("pAlb", -10006); }, false},
    };
    // The cached track has a different id, so each case shows whether a failed track read clears
    // the cache or leaves it.
    const Track cached(QStringLiteral("spotify:track:0000000000000000000000"), "Old", "", "", 1, {}, {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new target and a new bridge, so no cache or scripted failure carries
        // over. AutomationPermission() is default-built here.
        spotify = std::make_shared<ScriptedAppleEventTarget>(pid);
        SpotifyBridge fresh(spotify, AutomationPermission(), clock);
        // loadTrack writes through the spotify member, which now points at this case's new target.
        Bridge::loadTrack(trackId, "Song", 200000);
        spotify->setProperty(
            Scope::application, "pPlS", AEDescriptor::enumeration(fourCharCode(c.playing ? "kPSP" : "kPSS")));
        spotify->setProperty(Scope::application, "pVol", AEDescriptor::integer(40));
        spotify->setProperty(Scope::application, "pPos", AEDescriptor::real(12.5));
        spotify->setProperty(Scope::application, "pShu", AEDescriptor::boolean(true));
        // Repeat is set true here, unlike in the fixture, so the expectation below proves the real
        // flag is reported rather than a default.
        spotify->setProperty(Scope::application, "pRep", AEDescriptor::boolean(true));
        fresh.setCachedTrack(cached);
        c.script(*spotify);
        const PlaybackSnapshot state = drive(clock, fresh.readState(pid)).get();
        EXPECT_EQ(state.availability, PlayerAvailability::noTrack);
        EXPECT_EQ(state.track, std::nullopt);
        EXPECT_EQ(state.isPlaying, c.playing);
        EXPECT_EQ(state.position, 12.5);
        EXPECT_EQ(state.volume, 40.0);
        EXPECT_TRUE(state.shuffle);
        EXPECT_TRUE(state.repeatEnabled);
        EXPECT_EQ(state.capabilities, (PlaybackCapabilities{false, false, false}));
        // Only the empty id and the non-text id clear the cache. Failed reads and an empty title
        // leave the earlier track in place.
        EXPECT_EQ(fresh.cachedTrack(), c.clearsCache ? std::nullopt : std::optional<Track>(cached));
    }
}

TEST_F(Bridge, TheItemDecidesTheCapabilitiesAndTheArtwork)
{
    struct Case {
        const char *name;
        QString id;
        AEDescriptor duration;
        AEDescriptor artwork;
        PlaybackCapabilities capabilities;
        double expectedDuration;
        std::optional<QUrl> expectedArtwork;
    };
    const QUrl cover("https://i.scdn.co/image/cover");
    // An advert id clears every capability flag. A zero, negative, NaN or text duration reads as 0
    // and clears only the first flag. Artwork survives only as a full lower-case https URL: empty,
    // null, a bare scheme, http and an upper-case scheme all give none.
    const std::vector<Case> cases{
        {"advert", "spotify:ad:000000012c603a6600000020316a17a1", AEDescriptor::real(30000),
            AEDescriptor::text(cover.toString()), {false, false, false}, 30.0, cover},
        {"zero duration", trackId, AEDescriptor::integer(0), AEDescriptor::text(cover.toString()),
            {false, true, true}, 0, cover},
        {"negative duration", trackId, AEDescriptor::real(-4000), AEDescriptor::null(), {false, true, true},
            0, std::nullopt},
        {"NaN duration", trackId, AEDescriptor::real(std::nan("")), AEDescriptor::text(""),
            {false, true, true}, 0, std::nullopt},
        {"duration as text", trackId, AEDescriptor::text("long"), AEDescriptor::text("https:"),
            {false, true, true}, 0, std::nullopt},
        {"plain http cover", trackId, AEDescriptor::real(1500),
            AEDescriptor::text("http://i.scdn.co/image/cover"), {true, true, true}, 1.5, std::nullopt},
        {"upper-case scheme", trackId, AEDescriptor::real(1500), AEDescriptor::text("HTTPS://i.scdn.co/x"),
            {true, true, true}, 1.5, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the cache forces the full eleven-event read, so the changed duration and
        // artwork are actually read.
        bridge.setCachedTrack(std::nullopt);
        spotify->setProperty(Scope::track, "ID  ", AEDescriptor::text(c.id));
        spotify->setProperty(Scope::track, "pDur", c.duration);
        spotify->setProperty(Scope::track, "aUrl", c.artwork);
        const PlaybackSnapshot state = read().get();
        EXPECT_EQ(state.availability, PlayerAvailability::ready);
        EXPECT_EQ(state.capabilities, c.capabilities);
        ASSERT_TRUE(state.track);
        EXPECT_EQ(state.track->duration, c.expectedDuration);
        EXPECT_EQ(state.track->artworkURL, c.expectedArtwork);
    }
}

TEST_F(Bridge, ACoverThatCannotBeReadLeavesTheTrackReady)
{
    // Failing to read the artwork alone neither fails the read nor clears readiness; the track
    // just has no artwork URL.
    spotify->failProperty("aUrl", -1712);
    const PlaybackSnapshot state = read().get();
    EXPECT_EQ(state.availability, PlayerAvailability::ready);
    EXPECT_EQ(state.track->artworkURL, std::nullopt);
}

TEST_F(Bridge, FailuresOfThePlayerPropertiesEndTheReadButShuffleAndRepeatFallBack)
{
    struct Case {
        const char *property;
        OSStatus errn;
        std::optional<SpotifyFailure> failure; // nothing: the read succeeds
    };
    // The bridge maps a failed read of any other property to the listed SpotifyFailure. A failed
    // shuffle or repeat read falls back to false and the read still succeeds.
    const std::vector<Case> cases{
        {"pPlS", -1712, SpotifyFailure::timeout},
        {"pVol", -1728, SpotifyFailure::unsupported},
        {"pPos", -1701, SpotifyFailure::unavailable},
        {"pShu", -1712, std::nullopt},
        {"pRep", -1728, std::nullopt},
        {"ID  ", -600, SpotifyFailure::notRunning},
        {"pDur", -1712, SpotifyFailure::timeout},
        {"pArt", -1743, SpotifyFailure::permissionDenied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.property);
        auto target = std::make_shared<ScriptedAppleEventTarget>(pid);
        // The swap puts the new target into the fixture member, so loadTrack and failProperty
        // below act on it. The previous target is released when target goes out of scope at the
        // end of the iteration.
        spotify.swap(target);
        SpotifyBridge fresh(spotify, AutomationPermission(), clock);
        spotify->setProperty(Scope::application, "pPlS", AEDescriptor::enumeration(fourCharCode("kPSp")));
        spotify->setProperty(Scope::application, "pVol", AEDescriptor::integer(40));
        spotify->setProperty(Scope::application, "pPos", AEDescriptor::real(1));
        spotify->setProperty(Scope::application, "pShu", AEDescriptor::boolean(true));
        spotify->setProperty(Scope::application, "pRep", AEDescriptor::boolean(true));
        loadTrack(trackId, "Song", 1000);
        // The four-character code, trailing spaces of "ID  " included, is copied into a
        // zero-terminated five-char buffer. It is then cast to the array-reference form the other
        // calls pass as literals.
        char code[5] = {};
        std::copy_n(c.property, 4, code);
        spotify->failProperty(reinterpret_cast<const char(&)[5]>(code), c.errn);
        auto result = drive(clock, fresh.readState(pid));
        if (c.failure) {
            ASSERT_TRUE(result.error());
            EXPECT_EQ(failureOf(result.error()), *c.failure);
        } else {
            ASSERT_FALSE(result.error());
            // The failed flag reads false even though it was set true, so the value comes from the
            // fallback, not from the target.
            EXPECT_FALSE(QLatin1String(c.property) == "pShu" ? result.value()->shuffle
                                                             : result.value()->repeatEnabled);
            EXPECT_EQ(result.value()->availability, PlayerAvailability::ready);
        }
    }
}

TEST_F(Bridge, LogsTheFailedEventAndProperty)
{
    LogCapture log;
    // A reply error logs two lines: the event with its error number, then the property whose read
    // failed.
    spotify->failProperty("pVol", -1728);
    EXPECT_TRUE(read().error());
    EXPECT_EQ(log.lines(),
        (QStringList{"Spotify Apple Event core/getd returned -1728", "Property read failed: pVol"}));

    LogCapture transportLog;
    // A delivery failure is logged with the transport error name and code. It fails the first
    // read, pPlS, and the test expects -1712 to map to timeout here just as it does for a reply
    // error.
    spotify->failDelivery(AESendError{"org.freedesktop.DBus.Error.NoReply", -1712});
    auto result = read();
    EXPECT_EQ(failureOf(result.error()), SpotifyFailure::timeout);
    EXPECT_EQ(transportLog.lines(),
        (QStringList{"Spotify transport core/getd failed: org.freedesktop.DBus.Error.NoReply -1712",
            "Property read failed: pPlS"}));
}

TEST_F(Bridge, BadValuesFromSpotifyFallBackInsteadOfFailing)
{
    // Each value has the wrong kind or range. The expected fallbacks are: play state not playing,
    // volume 50, position 0, shuffle off, and an empty artist. The 2^20-character title is kept
    // whole.
    spotify->setProperty(Scope::application, "pPlS", AEDescriptor::text("kPSP"));
    spotify->setProperty(Scope::application, "pVol", AEDescriptor::text("loud"));
    spotify->setProperty(Scope::application, "pPos", AEDescriptor::real(-30));
    spotify->setProperty(Scope::application, "pShu", AEDescriptor::integer(7));
    spotify->setProperty(Scope::track, "pnam", AEDescriptor::text(QString(1 << 20, QLatin1Char('t'))));
    spotify->setProperty(Scope::track, "pArt", AEDescriptor::null());
    const PlaybackSnapshot state = read().get();
    EXPECT_FALSE(state.isPlaying);
    EXPECT_EQ(state.volume, 50.0);
    EXPECT_EQ(state.position, 0.0);
    EXPECT_FALSE(state.shuffle);
    EXPECT_EQ(state.track->title.size(), 1 << 20);
    EXPECT_EQ(state.track->artist, "");

    // An error number that is no integer is still an error.
    spotify->setHandler([](const AppleEvent &) {
        AESendResult result;
        result.reply[AEKeyword::errorNumber] = AEDescriptor::text("bad");
        return std::optional(result);
    });
    EXPECT_EQ(failureOf(read().error()), SpotifyFailure::unavailable);
}

TEST_F(Bridge, CommandsReadFirstSendOneEventPauseAndReadAgain)
{
    struct Case {
        PlaybackCommand command;
        QString event;
    };
    // Seeks clamp to the range 0 to the track's 200 s duration. Volumes round half up (49.5 to 50,
    // 49.4 to 49) and clamp to 0 to 100, which also catches -1e300.
    const std::vector<Case> cases{
        {PlaybackCommand::seek(400), "core/setd pPos 200.00"},
        {PlaybackCommand::seek(-5), "core/setd pPos 0.00"},
        {PlaybackCommand::seek(37.25), "core/setd pPos 37.25"},
        {PlaybackCommand::volume(49.5), "core/setd pVol 50"},
        {PlaybackCommand::volume(49.4), "core/setd pVol 49"},
        {PlaybackCommand::volume(150), "core/setd pVol 100"},
        {PlaybackCommand::volume(-3), "core/setd pVol 0"},
        {PlaybackCommand::volume(-1e300), "core/setd pVol 0"},
        {PlaybackCommand::shuffle(false), "core/setd pShu false"},
        {PlaybackCommand::repeatMode(true), "core/setd pRep true"},
        {PlaybackCommand::play(), "spfy/Play"},
        {PlaybackCommand::pause(), "spfy/Paus"},
        {PlaybackCommand::next(), "spfy/Next"},
        {PlaybackCommand::previous(), "spfy/Prev"},
    };
    // Reading once caches the track, so each command's reads below are the six state reads only.
    read(); // the track is cached from here on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event.toStdString());
        auto result = perform(c.command);
        ASSERT_FALSE(result.error());
        EXPECT_EQ(events(), stateReads + QStringList{c.event} + stateReads);
        // Each command takes exactly one 0.18 s pause between sending its event and reading back.
        EXPECT_EQ(result.pauses(), std::vector<double>{0.18});
        // Index 6 is the command event itself, right after the six pre-reads, and it keeps the 2 s
        // timeout.
        EXPECT_EQ(spotify->received().at(6).timeout, 2.0);
    }
    // The follow-up read reports what the target now holds: playing after play, not playing after
    // pause.
    EXPECT_TRUE(perform(PlaybackCommand::play()).get().isPlaying);
    EXPECT_FALSE(perform(PlaybackCommand::pause()).get().isPlaying);
}

TEST_F(Bridge, RefusedCommandsSendNothing)
{
    struct Case {
        const char *name;
        PlaybackCommand command;
        QString id;
        SpotifyFailure failure;
        bool preRead;
    };
    const QString ad = QStringLiteral("spotify:ad:000000012c603a6600000020316a17a1");
    // Non-finite seeks and volumes are refused before any event is sent, with different failures.
    // Advert and nothing-loaded refusals come only after the pre-read, which is why they send the
    // six state reads.
    const std::vector<Case> cases{
        {"seek NaN", PlaybackCommand::seek(std::nan("")), trackId, SpotifyFailure::unsupported, false},
        {"seek infinity", PlaybackCommand::seek(INFINITY), trackId, SpotifyFailure::unsupported, false},
        {"volume NaN", PlaybackCommand::volume(std::nan("")), trackId, SpotifyFailure::invalidValue, false},
        {"volume infinity", PlaybackCommand::volume(-INFINITY), trackId, SpotifyFailure::invalidValue, false},
        {"seek an advert", PlaybackCommand::seek(3), ad, SpotifyFailure::unsupported, true},
        {"shuffle an advert", PlaybackCommand::shuffle(true), ad, SpotifyFailure::unsupported, true},
        {"repeat an advert", PlaybackCommand::repeatMode(true), ad, SpotifyFailure::unsupported, true},
        {"play with nothing loaded", PlaybackCommand::play(), "", SpotifyFailure::unsupported, true},
        {"volume with nothing loaded", PlaybackCommand::volume(10), "", SpotifyFailure::unsupported, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        spotify->setProperty(Scope::track, "ID  ", AEDescriptor::text(c.id));
        // Nothing loaded is a stopped player: a playing one holds a track it may not name.
        spotify->setProperty(Scope::application, "pPlS",
            AEDescriptor::enumeration(fourCharCode(c.id.isEmpty() ? "kPSS" : "kPSP")));
        // This read caches (or clears) the track for the id just set, so perform's own pre-read
        // needs no track reads.
        read();
        auto result = perform(c.command);
        ASSERT_TRUE(result.error());
        EXPECT_EQ(failureOf(result.error()), c.failure);
        EXPECT_EQ(events(), c.preRead ? stateReads : QStringList());
    }
    // Transport commands still reach an advert.
    spotify->setProperty(Scope::track, "ID  ", AEDescriptor::text(ad));
    // Only seek, shuffle and repeat are refused for an advert; play, pause, next and previous
    // still succeed.
    for (const auto &command : {PlaybackCommand::play(), PlaybackCommand::pause(), PlaybackCommand::next(),
             PlaybackCommand::previous()})
        EXPECT_FALSE(perform(command).error());
}

TEST_F(Bridge, AVolumeStoredOneStepLowIsNudgedOnce)
{
    // This Spotify stores every volume one below what it was sent.
    spotify->setHandler([this](const AppleEvent &event) -> std::optional<AESendResult> {
        const auto *object = event.parameter(AEKeyword::directObject);
        const auto *data = event.parameter(AEKeyword::data);
        if (event.eventID == fourCharCode("setd") && object && data
            && propertyReference(*object)->property == fourCharCode("pVol")) {
            spotify->setProperty(Scope::application, "pVol", AEDescriptor::integer(*data->int32Value() - 1));
            return AESendResult{};
        }
        return std::nullopt;
    });
    read();
    auto result = perform(PlaybackCommand::volume(50));
    // The target stores 49 after the first write. The bridge reads that back, sends 51 once after
    // a second pause, and the final read sees 50.
    EXPECT_EQ(events(),
        stateReads + QStringList{"core/setd pVol 50"} + stateReads + QStringList{"core/setd pVol 51"}
            + stateReads);
    // There is one 0.18 s pause per write, so the nudge costs a second pause.
    EXPECT_EQ(result.pauses(), (std::vector<double>{0.18, 0.18}));
    EXPECT_EQ(result.get().volume, 50.0);

    result = perform(PlaybackCommand::volume(100));
    // 100 is stored as 99, and no nudge follows: the result keeps volume 99 after a single write.
    EXPECT_EQ(events(), stateReads + QStringList{"core/setd pVol 100"} + stateReads);
    EXPECT_EQ(result.get().volume, 99.0);

    result = perform(PlaybackCommand::volume(0)); // stored as -1: not "one below" in any useful sense
    // 0 is stored as -1, and again exactly one write is sent.
    EXPECT_EQ(events(), stateReads + QStringList{"core/setd pVol 0"} + stateReads);
}

TEST_F(Bridge, PlayingALinkSendsItsUriWithoutReadingFirst)
{
    // The link's query is dropped; only the playlist URI is sent.
    const auto link = *SpotifyLink::parse("https://open.spotify.com/playlist/37i9dQZF1DXcBWIGoYBM5M?si=x");
    auto result = perform(PlaybackCommand::playLink(link));
    ASSERT_FALSE(result.error());
    // The play-context event goes first, with no pre-read, and is followed by a full eleven-event
    // read, since nothing was cached yet.
    EXPECT_EQ(
        events(), QStringList{"spfy/PCtx spotify:playlist:37i9dQZF1DXcBWIGoYBM5M"} + stateReads + trackReads);
    // The link event gets a 6 s timeout instead of the usual 2 s, and its pause is 0.45 s instead
    // of 0.18 s.
    EXPECT_EQ(spotify->received().front().timeout, 6.0);
    EXPECT_EQ(result.pauses(), std::vector<double>{0.45});

    spotify->failProperty("pPlS", -1712);
    spotify->setHandler([](const AppleEvent &event) -> std::optional<AESendResult> {
        if (event.eventID == fourCharCode("PCtx"))
            return AESendResult::errorNumber(-1712);
        return std::nullopt;
    });
    // When the play-context event itself fails with -1712, the command ends as timeout and takes
    // no pause.
    result = perform(PlaybackCommand::playLink(link));
    EXPECT_EQ(failureOf(result.error()), SpotifyFailure::timeout);
    EXPECT_TRUE(result.pauses().empty());
}

TEST_F(Bridge, RunsOnItsOwnThreadAndAnswersOnTheCallers)
{
    QThread *sender = nullptr;
    // The handler only notes the thread the event was sent from; returning nullopt lets the target
    // answer normally.
    spotify->setHandler([&](const AppleEvent &) -> std::optional<AESendResult> {
        sender = QThread::currentThread();
        return std::nullopt;
    });
    QThread *resumedOn = nullptr;
    auto body = [&]() -> QCoro::Task<void> {
        co_await bridge.readState(pid);
        resumedOn = QThread::currentThread();
    };
    // Pumping the event loop lets the bridge's answer reach this thread. The 20 s deadline stops a
    // hang from blocking the whole run.
    const auto task = start(body());
    for (QDeadlineTimer guard(20000); !task.done() && !guard.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    EXPECT_NE(sender, nullptr);
    // The event must be sent from another thread, but the coroutine must resume on the test
    // thread.
    EXPECT_NE(sender, QThread::currentThread());
    EXPECT_EQ(resumedOn, QThread::currentThread());
}

TEST_F(Bridge, ACommandsPauseLeavesTheBridgeFreeForAnotherCall)
{
    read();
    spotify->clearReceived();
    // Next is started but not driven. The loop waits until the command registers its 0.18 s
    // deadline on the clock.
    const auto command = start(bridge.perform(PlaybackCommand::next(), pid));
    for (QDeadlineTimer guard(20000); !clock.nextDeadline() && !guard.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    ASSERT_NEAR(clock.nextDeadline().value_or(0), 0.18, 1e-9);

    // A poll runs to its end while the command sleeps: the clock has not moved.
    const auto poll = start(bridge.readState(pid));
    for (QDeadlineTimer guard(20000); !poll.done() && !guard.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    EXPECT_TRUE(poll.done());
    EXPECT_FALSE(command.done());
    // The lines are the command's six pre-reads, its Next event, then the poll's six reads.
    EXPECT_EQ(events(), stateReads + QStringList{"spfy/Next"} + stateReads);

    clock.advance(0.18);
    for (QDeadlineTimer guard(20000); !command.done() && !guard.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    EXPECT_TRUE(command.done());
    // Advancing the clock lets the command's follow-up read run: 6 + 1 + 6 + 6 = 19 events.
    EXPECT_EQ(events().size(), 19);
}

TEST_F(Bridge, PermissionFollowsTheRecordedConsent)
{
    // With no consent recorded and an empty answer, both calls give -1744.
    EXPECT_EQ(drive(clock, bridge.permission(pid, false)).get(), -1744);
    consentAnswer = std::nullopt;
    EXPECT_EQ(drive(clock, bridge.permission(pid, true)).get(), -1744);
    consentAnswer = true;
    // Once the answer is true, both calls give 0, including the one with false. Another pid gives
    // -600, which the earlier failure table maps to notRunning.
    EXPECT_EQ(drive(clock, bridge.permission(pid, true)).get(), 0);
    EXPECT_EQ(drive(clock, bridge.permission(pid, false)).get(), 0);
    EXPECT_EQ(drive(clock, bridge.permission(pid + 1, false)).get(), -600);
    // None of these calls sends an Apple Event to the target.
    EXPECT_TRUE(spotify->received().empty()); // asking sends no event
}

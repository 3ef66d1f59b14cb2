/*
 * Tests for playback snapshots, tracks and their shown credits: how construction clamps values,
 * what they derive over time, how credits fill and shorten lines, and how the JSON file form is
 * written, read, refused and withstands damage. `snapshot` builds a minimal ready snapshot at the
 * fixed time `AT`, and `full` sets every optional field, so `withKey` can drop or change one key
 * of a complete file at a time.
 */
#include "Json.h"
#include "Playback.h"
#include "QtPrinters.h"
#include "ShownText.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// The fractional seconds must survive encoding, since the round trips below compare whole
// snapshots for equality.
const Date AT{786543210.123456789};

// The default 200-second duration is what bounds the position estimates below.
Track track(double duration = 200)
{
    return Track("spotify:track:4uLU6hMCjMI75M1A2tKUQC", "Song", "Artist", "Album", duration,
        QUrl("https://i.scdn.co/image/ab67616d0000b273"),
        QUrl("https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC"));
}

PlaybackSnapshot snapshot(double position, double volume = 50, std::optional<Track> t = track(),
    bool playing = true, PlayerAvailability availability = PlayerAvailability::ready)
{
    return PlaybackSnapshot(availability, std::move(t), playing, position, volume, true, false,
        {true, false, true}, AT, std::nullopt, std::nullopt, std::nullopt);
}

// Values such as 0.30000000000000004 and 12.345678901234567 only compare equal after a round trip
// if every bit of the double is kept.
PlaybackSnapshot full()
{
    const ArtworkPalette::Swatch s{0.1, 0.2, 0.30000000000000004};
    return PlaybackSnapshot(PlayerAvailability::ready, track(213.457), true, 12.345678901234567, 37.5, true,
        true, {true, true, false}, AT, "a1b2.jpg", ArtworkPalette{s, s, s},
        "Spotify could not apply this control.");
}

// The full snapshot's file with one key replaced, or removed when the value is undefined.
QByteArray withKey(const QString &key, const QJsonValue &value)
{
    QJsonObject o = full().toJson().toObject();
    // An undefined value removes the key, so one helper covers both a missing key and a replaced
    // one.
    value.isUndefined() ? void(o.remove(key)) : void(o.insert(key, value));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
} // namespace

TEST(PlaybackSnapshot, ConstructionClamps)
{
    // A negative or non-finite position becomes 0. The duration does not cap it: 7200 stays 7200
    // against a 200-second track.
    for (const auto &[given, stored] : {std::pair{-3.0, 0.0}, {NaN, 0.0}, {Inf, 0.0}, {7200.0, 7200.0}})
        EXPECT_EQ(snapshot(given).position, stored) << given;
    // Volume is clamped to 0–100, while NaN or −∞ falls back to 50 rather than to a bound.
    for (const auto &[given, stored] :
        {std::pair{140.0, 100.0}, {-5.0, 0.0}, {NaN, 50.0}, {-Inf, 50.0}, {37.5, 37.5}})
        EXPECT_EQ(snapshot(0, given).volume, stored) << given;
    EXPECT_EQ(snapshot(0).version, PlaybackSnapshot::schemaVersion);
    for (double duration : {-1.0, NaN, Inf})
        EXPECT_EQ(track(duration).duration, 0) << duration;
}

TEST(PlaybackSnapshot, DerivedValues)
{
    const PlaybackSnapshot s = snapshot(30);
    // Exactly 5 s after `updatedAt` is not yet stale, and the next representable instant is, so
    // the limit itself counts as fresh.
    EXPECT_FALSE(s.isStale(AT.addingTimeInterval(5), 5));
    EXPECT_TRUE(s.isStale(Date{std::nextafter(AT.addingTimeInterval(5).secondsSinceReferenceDate, Inf)}, 5));
    EXPECT_TRUE(s.showsActivePlayback());
    EXPECT_FALSE(snapshot(30, 50, std::nullopt).showsActivePlayback());
    EXPECT_FALSE(snapshot(30, 50, track(), true, PlayerAvailability::noTrack).showsActivePlayback());

    // Playing at 30 s and 10 s later gives 40. A 35 s track caps that at 35. Negative or NaN
    // elapsed time never moves the position back or forward. A paused 250 s against a 200 s track
    // still comes down to 200. An unavailable player holds 30, and no track or a zero duration
    // gives 0.
    struct Case {
        PlaybackSnapshot snapshot;
        double later, expected;
    } const cases[] = {{snapshot(30), 10, 40}, {snapshot(30, 50, track(35)), 10, 35}, {snapshot(30), -10, 30},
        {snapshot(30), NaN, 30},
        {snapshot(250, 50, track(200), false), 1000, 200}, // paused: only the duration bounds it
        {snapshot(30, 50, track(), true, PlayerAvailability::unavailable), 10, 30},
        {snapshot(30, 50, std::nullopt), 10, 0}, {snapshot(30, 50, track(0)), 10, 0},
        {[] {
             auto s = snapshot(30);
             // Decoding does not clamp (see `FileForm`), so a negative duration can reach
             // `estimatedPosition` and must yield 0.
             s.track->duration = -5; // as a decoded file may hold it
             return s;
         }(),
            10, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.snapshot.estimatedPosition(AT.addingTimeInterval(c.later)), c.expected) << c.later;

    // Seconds are floored (59.9 gives 0:59), and minutes never roll into hours (3600 gives 60:00).
    // Huge values stop at 5999:59, and negative or non-finite ones show 0:00.
    const std::pair<double, QString> times[] = {{65, "1:05"}, {59.9, "0:59"}, {NaN, "0:00"}, {-4, "0:00"},
        {-1e300, "0:00"}, {Inf, "0:00"}, {3600, "60:00"}, {400000, "5999:59"}};
    for (const auto &[seconds, text] : times)
        EXPECT_EQ(PlaybackSnapshot::displayTime(seconds), text) << seconds;
}

TEST(TrackCredits, AnEpisodeWithoutArtistShowsItsShowOnTheByline)
{
    // A whitespace-only artist counts as absent. The album then moves onto the byline and the
    // album line is left empty.
    const auto made = [](const char *artist, const char *album) {
        return Track("spotify:episode:1", "Title", artist, album, 60, std::nullopt, std::nullopt);
    };
    struct Case {
        const char *what;
        std::optional<Track> track;
        QString byline, album;
    } const cases[] = {
        {"a song", made("Artist", "Album"), "Artist", "Album"},
        {"an episode", made("", "The Show"), "The Show", ""},
        {"a blank artist", made(" \t", "The Show"), "The Show", ""},
        {"only an artist", made("Artist", ""), "Artist", ""},
        {"nothing known yet", made("", ""), "", ""},
        {"no track", std::nullopt, "", ""},
    };
    for (const Case &c : cases) {
        const TrackCredits credits = TrackCredits::of(c.track);
        EXPECT_EQ(credits.byline, c.byline) << c.what;
        EXPECT_EQ(credits.album, c.album) << c.what;
    }
}

// Every line of a track reads a line break as a space and lays out no more
// than a line of any view holds, cut between two characters.
TEST(TrackCredits, EachLineIsOneLineNoLongerThanAViewShows)
{
    const int most = ShownText::lineCharacters;
    // Each thumbs-up with its skin tone is four UTF-16 code units yet counts as one character. The
    // shown line therefore keeps most − 1 of them, never a split one, plus the ellipsis.
    const QString cut(QChar(0x2026)),
        thumbs = QString::fromUtf8("👍🏽").repeated(25'000); // 100,000 code units
    // Every line-break kind, CR LF included, becomes a single space. So "x\r\n" repeated reads as
    // "x " repeated before the cut, while ordinary runs of spaces are kept.
    const std::pair<QString, QString> rows[] = {{"Harbour\nLights", "Harbour Lights"},
        {QStringLiteral("a\rb\r\nc\vd\fe") + QChar(0x85) + "f" + QChar(0x2028) + "g" + QChar(0x2029) + "h\ni",
            "a b c d e f g h i"},
        {"  Two  spaces ", "  Two  spaces "}, {QString(most, 'x'), QString(most, 'x')},
        {QString(100'000, 'x'), QString(most - 1, 'x') + cut}, {thumbs, thumbs.left(4 * (most - 1)) + cut},
        {QString("x\r\n").repeated(50'000), QString("x ").repeated(most).left(most - 1) + cut}};
    for (const auto &[text, shown] : rows)
        EXPECT_EQ(
            TrackCredits::of(Track("spotify:track:1", text, text, text, 60, std::nullopt, std::nullopt)),
            (TrackCredits{shown, shown, shown}))
            << text.left(20).toStdString();
}

TEST(PlaybackSnapshot, FileForm)
{
    // Both a complete snapshot and one with no track and nothing optional must decode back equal
    // to what was encoded.
    for (const PlaybackSnapshot &s : {full(), snapshot(0, 50, std::nullopt, false)})
        EXPECT_EQ(json::decodeData<PlaybackSnapshot>(json::encodeData(s)), s);
    // Absent values are left out, never written as null.
    EXPECT_EQ(snapshot(0, 50, std::nullopt).toJson().toObject().keys(),
        QStringList({"availability", "capabilities", "isPlaying", "position", "repeatEnabled", "shuffle",
            "updatedAt", "version", "volume"}));
    Track bare = track();
    bare.artworkURL = bare.spotifyURL = std::nullopt;
    EXPECT_EQ(bare.toJson().toObject().keys(), QStringList({"album", "artist", "duration", "id", "title"}));

    // Optional keys may be missing or null.
    for (const QString key : {"track", "artworkFile", "artworkPalette", "commandError"}) {
        EXPECT_TRUE(json::decodeData<PlaybackSnapshot>(withKey(key, QJsonValue::Undefined)))
            << key.toStdString();
        EXPECT_TRUE(json::decodeData<PlaybackSnapshot>(withKey(key, QJsonValue::Null))) << key.toStdString();
    }
    // Every required key must be present.
    for (const QString key : {"version", "availability", "isPlaying", "position", "volume", "shuffle",
             "repeatEnabled", "capabilities", "updatedAt"})
        EXPECT_FALSE(json::decodeData<PlaybackSnapshot>(withKey(key, QJsonValue::Undefined)))
            << key.toStdString();

    const auto trackWith = [](const QString &key, const QJsonValue &value) {
        QJsonObject o = track().toJson().toObject();
        o.insert(key, value);
        return o;
    };
    // Refused inputs include wrong JSON types, an availability that does not match exactly in
    // case, a fractional version, a date written as text, a partial capabilities object, an empty
    // artwork URL, a top level that is not an object, and a truncated file.
    const QByteArray refused[] = {withKey("availability", "paused"), withKey("availability", "Ready"),
        withKey("isPlaying", 1), withKey("position", "3"), withKey("volume", QJsonValue::Null),
        withKey("version", 1.5), withKey("updatedAt", "2024-01-01T00:00:00Z"),
        withKey("capabilities", QJsonObject{{"canSeek", true}}), withKey("commandError", 5),
        withKey("track", trackWith("duration", "213")), withKey("track", trackWith("artworkURL", "")), "[]",
        "{"};
    for (const QByteArray &data : refused)
        EXPECT_FALSE(json::decodeData<PlaybackSnapshot>(data)) << data.toStdString();

    // Decoding keeps what is stored: another version, a negative duration, an out-of-range volume.
    EXPECT_EQ(
        json::decodeData<PlaybackSnapshot>(withKey("track", trackWith("duration", -5)))->track->duration, -5);
    // A version other than the current schema's is read as stored and left for the caller to
    // judge.
    EXPECT_EQ(json::decodeData<PlaybackSnapshot>(withKey("version", 2))->version, 2);
    EXPECT_EQ(json::decodeData<PlaybackSnapshot>(withKey("volume", 140))->volume, 140);

    // Non-finite numbers anywhere, even nested in the palette, make encoding throw instead of
    // writing a file that cannot be read back.
    std::vector<PlaybackSnapshot> nonFinite(4, full());
    nonFinite[0].position = NaN;
    nonFinite[1].updatedAt = Date{Inf};
    nonFinite[2].track->duration = -Inf;
    nonFinite[3].artworkPalette->deep.blue = NaN;
    for (const auto &s : nonFinite)
        EXPECT_THROW(json::encodeData(s), json::EncodingError);
}

TEST(PlaybackSnapshot, MutatedFilesNeverCrashTheDecoder)
{
    const QByteArray valid = json::encodeData(full());
    const QByteArray alphabet = "{}[]\",:.-0123456789eEtrufalsn \\";
    // The fixed seed makes every run mutate the same way, so a failure can be reproduced.
    QRandomGenerator rng(1101);
    for (int round = 0; round < 4000; ++round) {
        QByteArray data = valid;
        // Each round makes one to three deletions, insertions, replacements or truncations with
        // JSON-like characters. It stops early once truncation has emptied the data, since no
        // position is left to edit.
        for (int e = 1 + int(rng.bounded(3)); e > 0 && !data.isEmpty(); --e) {
            const int at = int(rng.bounded(data.size()));
            const char c = alphabet.at(int(rng.bounded(alphabet.size())));
            switch (rng.bounded(4)) {
            case 0:
                data.remove(at, 1);
                break;
            case 1:
                data.insert(at, c);
                break;
            case 2:
                data[at] = c;
                break;
            default:
                data.truncate(at);
                break;
            }
        }
        // Any damaged file the decoder accepts must survive a further encode and decode unchanged,
        // so acceptance never yields a snapshot that cannot be written.
        if (const auto s = json::decodeData<PlaybackSnapshot>(data)) {
            EXPECT_EQ(json::decodeData<PlaybackSnapshot>(json::encodeData(*s)), s) << data.toStdString();
        }
    }
}

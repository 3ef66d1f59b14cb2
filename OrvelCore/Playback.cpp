/*
 * Converts tracks, capabilities and playback snapshots to and from JSON, and derives what the
 * views show from a snapshot. The constructors bound their inputs: a non-finite or negative
 * duration or position becomes 0, and volume lands in 0...100. Each fromJson instead assigns
 * fields after construction, so a decoded value may fall outside those ranges. For that reason,
 * estimatedPosition and displayTime bound what they read again.
 */
#include "Playback.h"

#include "Json.h"
#include "ShownText.h"

#include <algorithm>
#include <cmath>

namespace {

QString urlString(const QUrl &url)
{
    // Written percent-encoded, so the stored string has no characters that optionalUrl's
    // StrictMode parse would reject.
    return url.toString(QUrl::FullyEncoded);
}

std::optional<QUrl> optionalUrl(const QJsonObject &o, const QString &key)
{
    const auto text = json::optionalString(o, key);
    // An absent key is no URL, but a present key that is empty or does not parse throws a
    // DecodingError naming the key, rather than reading as no URL.
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (text->isEmpty() || !url.isValid())
        throw json::DecodingError(key, QStringLiteral("Invalid URL string."));
    return url;
}

void insertUrl(QJsonObject &o, const QString &key, const std::optional<QUrl> &url)
{
    // An absent URL leaves the key out, which optionalUrl reads back as nullopt.
    if (url)
        o.insert(key, urlString(*url));
}

} // namespace

Track::Track(QString id_, QString title_, QString artist_, QString album_, double duration_,
    std::optional<QUrl> artworkURL_, std::optional<QUrl> spotifyURL_)
    : id(std::move(id_))
    , title(std::move(title_))
    , artist(std::move(artist_))
    , album(std::move(album_))
    , duration(std::isfinite(duration_) && duration_ >= 0 ? duration_ : 0.0)
    , artworkURL(std::move(artworkURL_))
    , spotifyURL(std::move(spotifyURL_))
{
}

QJsonValue Track::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("title"), title},
        {QStringLiteral("artist"), artist}, {QStringLiteral("album"), album},
        {QStringLiteral("duration"), json::finite(duration)}};
    insertUrl(o, QStringLiteral("artworkURL"), artworkURL);
    insertUrl(o, QStringLiteral("spotifyURL"), spotifyURL);
    return o;
}

Track Track::fromJson(const QJsonValue &value)
{
    const QJsonObject o = json::asObject(value);
    // The duration is passed as 0 and assigned afterwards, so the constructor's clamp is bypassed:
    // a stored -3 reads back as -3.
    Track track(json::string(o, QStringLiteral("id")), json::string(o, QStringLiteral("title")),
        json::string(o, QStringLiteral("artist")), json::string(o, QStringLiteral("album")), 0,
        optionalUrl(o, QStringLiteral("artworkURL")), optionalUrl(o, QStringLiteral("spotifyURL")));
    track.duration = json::number(o, QStringLiteral("duration"));
    return track;
}

TrackCredits TrackCredits::of(const std::optional<Track> &track)
{
    if (!track)
        return {};
    const QString title = ShownText::line(track->title);
    // A blank artist is none: the client sends an episode's as [""].
    if (track->artist.trimmed().isEmpty())
        return {title, ShownText::line(track->album), QString()};
    return {title, ShownText::line(track->artist), ShownText::line(track->album)};
}

QJsonValue PlaybackCapabilities::toJson() const
{
    return QJsonObject{{QStringLiteral("canSeek"), canSeek}, {QStringLiteral("canShuffle"), canShuffle},
        {QStringLiteral("canRepeat"), canRepeat}, {QStringLiteral("canPlay"), canPlay},
        {QStringLiteral("canPause"), canPause}, {QStringLiteral("canGoNext"), canGoNext},
        {QStringLiteral("canGoPrevious"), canGoPrevious}};
}

PlaybackCapabilities PlaybackCapabilities::fromJson(const QJsonValue &value)
{
    const QJsonObject o = json::asObject(value);
    // A missing transport key reads as true, while the three keys read with json::boolean are
    // taken as they are.
    const auto transport
        = [&](const char *key) { return json::optionalBoolean(o, QString::fromLatin1(key)).value_or(true); };
    return PlaybackCapabilities{json::boolean(o, QStringLiteral("canSeek")),
        json::boolean(o, QStringLiteral("canShuffle")), json::boolean(o, QStringLiteral("canRepeat")),
        transport("canPlay"), transport("canPause"), transport("canGoNext"), transport("canGoPrevious")};
}

PlaybackSnapshot::PlaybackSnapshot(PlayerAvailability availability_, std::optional<Track> track_,
    bool isPlaying_, double position_, double volume_, bool shuffle_, bool repeatEnabled_,
    PlaybackCapabilities capabilities_, Date updatedAt_, std::optional<QString> artworkFile_,
    std::optional<ArtworkPalette> artworkPalette_, std::optional<QString> commandError_)
    : version(schemaVersion)
    , availability(availability_)
    , track(std::move(track_))
    , isPlaying(isPlaying_)
    , position(std::isfinite(position_) && position_ >= 0 ? position_ : 0.0)
    , volume(std::isfinite(volume_) ? std::clamp(volume_, 0.0, 100.0) : defaultVolume)
    , shuffle(shuffle_)
    , repeatEnabled(repeatEnabled_)
    , capabilities(capabilities_)
    , updatedAt(updatedAt_)
    , artworkFile(std::move(artworkFile_))
    , artworkPalette(std::move(artworkPalette_))
    , commandError(std::move(commandError_))
{
}

bool PlaybackSnapshot::isStale(Date at, double after) const
{
    // The comparison is strictly greater: exactly `after` seconds past updatedAt is not yet stale.
    return at.timeIntervalSince(updatedAt) > after;
}

bool PlaybackSnapshot::showsActivePlayback() const
{
    return availability == PlayerAvailability::ready && track && isPlaying;
}

double PlaybackSnapshot::estimatedPosition(Date at) const
{
    double elapsed = 0;
    // Time is added only while ready and playing. A moment at or before updatedAt adds nothing, so
    // a clock read earlier never moves the position back.
    if (availability == PlayerAvailability::ready && isPlaying) {
        const double interval = at.timeIntervalSince(updatedAt);
        if (interval > 0)
            elapsed = interval;
    }
    // A stored track may carry a negative duration; a position never goes below 0.
    const double limit = track ? std::max(track->duration, 0.0) : 0.0;
    // Example: position 170 with 15 s elapsed and a duration of 180 gives min(185, 180) = 180.
    // With no track the limit is 0, so the result is always 0.
    return std::min(std::max(position + elapsed, 0.0), limit);
}

QString PlaybackSnapshot::displayTime(double seconds)
{
    // A non-finite value reads as 0, and anything larger is capped at maximumDisplaySeconds before
    // formatting.
    const double value = std::isfinite(seconds) ? std::min(seconds, maximumDisplaySeconds) : 0.0;
    // Clamping at -1 before truncating keeps the int conversion in range for very negative values;
    // the outer max then turns any negative into 0. Example: 125.9 truncates to 125, which prints
    // as "2:05".
    const int whole = std::max(int(std::trunc(std::max(value, -1.0))), 0);
    // Minutes are not wrapped into hours, and seconds are padded to two digits.
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QJsonValue PlaybackSnapshot::toJson() const
{
    QJsonObject o{{QStringLiteral("version"), version},
        {QStringLiteral("availability"), toRawValue(availability)}, {QStringLiteral("isPlaying"), isPlaying},
        {QStringLiteral("position"), json::finite(position)},
        {QStringLiteral("volume"), json::finite(volume)}, {QStringLiteral("shuffle"), shuffle},
        {QStringLiteral("repeatEnabled"), repeatEnabled},
        {QStringLiteral("capabilities"), capabilities.toJson()},
        {QStringLiteral("updatedAt"), json::finite(updatedAt.secondsSinceReferenceDate)}};
    json::insertOptional(o, QStringLiteral("track"), track);
    json::insertOptional(o, QStringLiteral("artworkFile"), artworkFile);
    json::insertOptional(o, QStringLiteral("artworkPalette"), artworkPalette);
    json::insertOptional(o, QStringLiteral("commandError"), commandError);
    return o;
}

PlaybackSnapshot PlaybackSnapshot::fromJson(const QJsonValue &value)
{
    const QJsonObject o = json::asObject(value);
    // Every field is assigned directly, so the constructor's bounds do not apply: a stored volume
    // of 150 or a negative position reads back unchanged.
    PlaybackSnapshot snapshot;
    snapshot.version = json::integer(o, QStringLiteral("version"));
    snapshot.availability = json::rawEnum<PlayerAvailability>(o, QStringLiteral("availability"));
    snapshot.track = json::decodeOptional<Track>(o, QStringLiteral("track"));
    snapshot.isPlaying = json::boolean(o, QStringLiteral("isPlaying"));
    snapshot.position = json::number(o, QStringLiteral("position"));
    snapshot.volume = json::number(o, QStringLiteral("volume"));
    snapshot.shuffle = json::boolean(o, QStringLiteral("shuffle"));
    snapshot.repeatEnabled = json::boolean(o, QStringLiteral("repeatEnabled"));
    snapshot.capabilities = json::decode<PlaybackCapabilities>(o, QStringLiteral("capabilities"));
    // Read as seconds since the reference date, the same number toJson writes from
    // secondsSinceReferenceDate.
    snapshot.updatedAt = Date{json::number(o, QStringLiteral("updatedAt"))};
    snapshot.artworkFile = json::optionalString(o, QStringLiteral("artworkFile"));
    snapshot.artworkPalette = json::decodeOptional<ArtworkPalette>(o, QStringLiteral("artworkPalette"));
    snapshot.commandError = json::optionalString(o, QStringLiteral("commandError"));
    return snapshot;
}

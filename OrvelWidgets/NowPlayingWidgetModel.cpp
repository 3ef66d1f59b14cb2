/*
 * Turns a MusicEntry, a widget family and a rendering mode into the values a QML Now playing view
 * binds to. Static functions hold the rules for layout, status, progress, fonts, links and
 * artwork, so they can be called without an instance. An instance stores the entry, family and
 * mode. recompute() rebuilds the aura, palette, progress and artwork when they are set, then emits
 * changed(), the notify signal of every property except the constant playerURL. Most getters
 * derive their value on each read, and badgeUpdated reads the clock each time.
 */
#include "NowPlayingWidgetModel.h"

#include "Localization.h"
#include "OrvelURL.h"
#include "SpotifyLink.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonObject>
#include <cmath>
#include <limits>

NowPlayingWidgetModel::NowPlayingWidgetModel(QObject *parent)
    : QObject(parent)
{
    // Computes the default entry's values at construction, so the properties are filled before QML
    // first reads them.
    recompute();
}

bool NowPlayingWidgetModel::showsPlayer(const PlaybackSnapshot &snapshot)
{
    // Either Spotify is ready, or it cannot be reached but a track is still known. Every other
    // availability shows the prompt.
    return snapshot.availability == PlayerAvailability::ready
        || (snapshot.availability == PlayerAvailability::unavailable && snapshot.track);
}

NowPlayingWidgetModel::Layout NowPlayingWidgetModel::layout(
    const PlaybackSnapshot &snapshot, WidgetFamily family)
{
    // The prompt wins over the family: a small family with no player is still laid out as prompt.
    if (!showsPlayer(snapshot))
        return Layout::prompt;
    return family == WidgetFamily::systemSmall ? Layout::small : Layout::medium;
}

NowPlayingWidgetModel::Status NowPlayingWidgetModel::status(const MusicEntry &entry)
{
    // Unavailable wins even with the visualizer on. The badge needs the visualizer enabled and the
    // player shown.
    if (entry.snapshot.availability == PlayerAvailability::unavailable)
        return Status::unavailable;
    return entry.visualizer.enabled && showsPlayer(entry.snapshot) ? Status::badge : Status::none;
}

qint64 NowPlayingWidgetModel::wholeSeconds(double seconds)
{
    // 2^63 is exact as a double; every double at or beyond it is out of range.
    constexpr double limit = 9223372036854775808.0;
    // NaN is checked first because every comparison with it is false, and it would otherwise reach
    // the cast below.
    if (std::isnan(seconds))
        return 0;
    // +∞ gives the maximum and −∞ the minimum. −2^63 itself passes and converts exactly.
    if (seconds >= limit)
        return std::numeric_limits<qint64>::max();
    if (seconds < -limit)
        return std::numeric_limits<qint64>::min();
    // Truncation goes toward zero: 42.9 gives 42 and −2.7 gives −2.
    return qint64(std::trunc(seconds));
}

QString NowPlayingWidgetModel::relativeTime(Date written, Date now)
{
    const double elapsed = now.timeIntervalSince(written);
    // Under one second, a written time after now, or a non-finite interval all read "now".
    if (!std::isfinite(elapsed) || elapsed < 1)
        return localized(QStringLiteral("now"));
    // Capped at 1e12 before the conversion, so the cast to qint64 stays in range.
    const qint64 seconds = qint64(std::min(elapsed, 1e12));
    const auto phrase = [](qint64 count, const char *one, const char *many) {
        // The singular phrase is used only for exactly 1. Any other count goes to the plural form
        // as its argument.
        return count == 1 ? localized(QString::fromLatin1(one))
                          : localized(QString::fromLatin1(many), {QVariant(count)});
    };
    // Integer division truncates: 5399 seconds is 1 hour, and 7200 is 2 hours.
    if (seconds < 60)
        return phrase(seconds, "1 second ago", "%ld seconds ago");
    if (seconds < 3600)
        return phrase(seconds / 60, "1 minute ago", "%ld minutes ago");
    if (seconds < 86400)
        return phrase(seconds / 3600, "1 hour ago", "%ld hours ago");
    return phrase(seconds / 86400, "1 day ago", "%ld days ago");
}

QString NowPlayingWidgetModel::badgeIdentity(const PlaybackSnapshot &snapshot)
{
    // Without a track the id is empty, so the identity starts with "-". Track abc, active, at 42.9
    // seconds gives "abc-true-42".
    const QString id = snapshot.track ? snapshot.track->id : QString();
    return id + u'-' + (snapshot.showsActivePlayback() ? QStringLiteral("true") : QStringLiteral("false"))
        + u'-' + QString::number(wholeSeconds(snapshot.position));
}

NowPlayingWidgetModel::Progress NowPlayingWidgetModel::progress(const PlaybackSnapshot &snapshot)
{
    if (!snapshot.track)
        return {};
    const double duration = snapshot.track->duration;
    // A live timer needs a positive duration and active playback. Updated at T with position 30
    // and duration 200 gives start T−30 and end T+170.
    if (duration > 0 && snapshot.showsActivePlayback()) {
        const Date start = snapshot.updatedAt.addingTimeInterval(-snapshot.position);
        return {Progress::Form::live, start, start.addingTimeInterval(duration), {}};
    }
    // Paused, or with an unknown duration, only the stored position is shown as text. Start and
    // end keep their defaults.
    return {Progress::Form::still, {}, {}, PlaybackSnapshot::displayTime(snapshot.position)};
}

FontDescription NowPlayingWidgetModel::progressFont(Skin skin, double baseSize)
{
    return skin == Skin::rivista ? Font::numeric(baseSize + 3) : Font::mono(baseSize);
}

bool NowPlayingWidgetModel::progressUsesAccent(Skin skin, WidgetRenderingMode mode, bool active)
{
    // The accent is used only in full colour, with the rivista skin, while playing.
    return mode == WidgetRenderingMode::fullColor && skin == Skin::rivista && active;
}

FontDescription NowPlayingWidgetModel::titleFont(Skin skin, Layout layout)
{
    const bool small = layout == Layout::small;
    if (skin == Skin::rivista)
        return Font::display(small ? 14 : 16);
    return FontDescription{small ? 13.0 : 15.0, FontWeight::semibold};
}

QString NowPlayingWidgetModel::promptMessage(PlayerAvailability availability)
{
    // Both permission states ask to connect. Every other availability asks to open the app.
    if (availability == PlayerAvailability::needsPermission
        || availability == PlayerAvailability::permissionDenied)
        return localized(QStringLiteral("Connect Spotify in Orvel"));
    return localized(QStringLiteral("Open Orvel to get started"));
}

double NowPlayingWidgetModel::backdropIntensity(const PlaybackSnapshot &snapshot)
{
    return snapshot.showsActivePlayback() ? activeBackdrop : idleBackdrop;
}

std::optional<QUrl> NowPlayingWidgetModel::spotifyLink(const std::optional<Track> &track)
{
    if (!track || !track->spotifyURL)
        return std::nullopt;
    const QUrl &url = *track->spotifyURL;
    // Accepted only for https on the web player host, with no user info and the default or 443
    // port. Because port(443) returns 443 when none is set, a link with port 8443 is rejected.
    const bool onWebPlayer = url.isValid() && url.scheme() == QLatin1String("https")
        && url.host() == SpotifyLink::openLinkHost && url.userInfo().isEmpty() && url.port(443) == 443;
    return onWebPlayer ? std::optional(url) : std::nullopt;
}

QImage NowPlayingWidgetModel::artwork(
    const SharedStore &store, const std::optional<QString> &file, int pixels, WidgetRenderingMode mode)
{
    // A non-positive size yields a null image, so the placeholder is drawn.
    if (pixels <= 0)
        return {};
    // Read through the store: capped, and a pipe in the file's place cannot stall the host.
    const std::optional<QByteArray> data = store.loadArtwork(file);
    if (!data)
        return {};
    QBuffer buffer;
    buffer.setData(*data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize original = reader.size();
    // Only larger covers are scaled down, keeping their aspect: 640×480 at 184 reads as 184×138.
    // An unknown size is read at full size.
    if (original.isValid() && (original.width() > pixels || original.height() > pixels))
        reader.setScaledSize(original.scaled(pixels, pixels, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    // The trailing return covers values outside the listed modes.
    switch (mode) {
    case WidgetRenderingMode::fullColor:
        return image;
    case WidgetRenderingMode::accented:
        return desaturated(image);
    case WidgetRenderingMode::vibrant:
        return luminanceToAlpha(image);
    }
    return image;
}

namespace {
// Relative luminance of a pixel's colour, 0…255.
double luminance(QRgb pixel)
{
    // The weights sum to 1, so opaque white maps to 255 and black to 0.
    return 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
}

// A copy of the image with each pixel replaced.
template<class Map>
QImage mapPixels(const QImage &image, Map map)
{
    // In ARGB32 each scanline is an array of QRgb, which the loop reads and writes directly. The
    // result has the same size and format.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            out[x] = map(in[x]);
    }
    return result;
}
} // namespace

QImage NowPlayingWidgetModel::luminanceToAlpha(const QImage &image)
{
    return mapPixels(image, [](QRgb pixel) {
        // An opaque mid grey of 128 becomes white at alpha 128. A fully transparent pixel stays
        // transparent whatever its colour.
        return qRgba(255, 255, 255, int(std::lround(luminance(pixel) / 255.0 * qAlpha(pixel))));
    });
}

QImage NowPlayingWidgetModel::desaturated(const QImage &image)
{
    return mapPixels(image, [](QRgb pixel) {
        // Grey is the rounded luminance, and the pixel's alpha is kept.
        const int grey = int(std::lround(luminance(pixel)));
        return qRgba(grey, grey, grey, qAlpha(pixel));
    });
}

void NowPlayingWidgetModel::setEntryValue(const QVariant &value)
{
    // A value that cannot convert resets to a default entry rather than keeping the previous one.
    setEntry(value.canConvert<MusicEntry>() ? value.value<MusicEntry>() : MusicEntry());
}

void NowPlayingWidgetModel::setEntry(const MusicEntry &entry)
{
    // There is no equality check: setting the same entry again still rereads the artwork and emits
    // changed().
    m_entry = entry;
    recompute();
}

void NowPlayingWidgetModel::setFamilyName(const QString &name)
{
    const auto family = fromRawValue<WidgetFamily>(name);
    // Unknown names and the current family are ignored, with no recompute and no signal.
    if (!family || *family == m_family)
        return;
    m_family = *family;
    recompute();
}

void NowPlayingWidgetModel::setRenderingModeName(const QString &name)
{
    const auto mode = fromRawValue<WidgetRenderingMode>(name);
    // As with the family, an unknown or unchanged mode leaves everything as it is.
    if (!mode || *mode == m_mode)
        return;
    m_mode = *mode;
    recompute();
}

void NowPlayingWidgetModel::recompute()
{
    const PlaybackSnapshot &snapshot = m_entry.snapshot;
    m_aura = Aura(snapshot.artworkPalette, snapshot.artworkFile);
    // The palette is built from m_aura, so the aura must be rebuilt first.
    m_palette = SkinPalette(m_entry.skin, m_aura);
    m_progress = progress(snapshot);
    // Read on every new entry: nothing is cached between entries.
    m_artwork = layout(snapshot, m_family) == Layout::prompt
        ? QImage()
        : artwork(SharedStore(), snapshot.artworkFile, int(artworkSize()) * artworkReadScale, m_mode);
    // The signal fires only after every cached member is rebuilt, so a handler reads one
    // consistent set.
    emit changed();
}

QString NowPlayingWidgetModel::layoutName() const
{
    switch (layout(m_entry.snapshot, m_family)) {
    case Layout::prompt:
        return QStringLiteral("prompt");
    case Layout::small:
        return QStringLiteral("small");
    case Layout::medium:
        return QStringLiteral("medium");
    }
    return {};
}

QUrl NowPlayingWidgetModel::playerURL() const
{
    return OrvelURL::player();
}

QString NowPlayingWidgetModel::statusName() const
{
    switch (status(m_entry)) {
    case Status::none:
        return QStringLiteral("none");
    case Status::unavailable:
        return QStringLiteral("unavailable");
    case Status::badge:
        return QStringLiteral("badge");
    }
    return {};
}

QVariant NowPlayingWidgetModel::visualizer() const
{
    // Passed as a QVariantMap of its JSON fields, so QML sees plain keys.
    return m_entry.visualizer.toJson().toObject().toVariantMap();
}

QString NowPlayingWidgetModel::title() const
{
    return TrackCredits::of(m_entry.snapshot.track).title;
}

QString NowPlayingWidgetModel::artist() const
{
    return TrackCredits::of(m_entry.snapshot.track).byline;
}

QFont NowPlayingWidgetModel::titleFontValue() const
{
    // Only the small layout gets the small title, so the prompt uses the medium sizes.
    return titleFont(m_entry.skin, layout(m_entry.snapshot, m_family)).toQFont();
}

QString NowPlayingWidgetModel::progressName() const
{
    switch (m_progress.form) {
    case Progress::Form::none:
        return QStringLiteral("none");
    case Progress::Form::live:
        return QStringLiteral("live");
    case Progress::Form::still:
        return QStringLiteral("still");
    }
    return {};
}

QFont NowPlayingWidgetModel::progressFontValue() const
{
    const bool small = layout(m_entry.snapshot, m_family) == Layout::small;
    // Prompt and medium use base 13 and small uses 11. The rivista skin adds 3 on top of that.
    return progressFont(m_entry.skin, small ? smallProgressBase : mediumProgressBase).toQFont();
}

QColor NowPlayingWidgetModel::progressColor() const
{
    // Tinted modes, other skins and a paused player all fall back to the secondary colour.
    return progressUsesAccent(m_entry.skin, m_mode, active()) ? m_palette.accentColor()
                                                              : WidgetMetrics::secondary();
}

QString NowPlayingWidgetModel::toggleLabel() const
{
    return localized(active() ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

QColor NowPlayingWidgetModel::primaryFill() const
{
    // Rivista fills with its text colour, and every other skin fills with the accent.
    return m_entry.skin == Skin::rivista ? m_palette.textColor() : m_palette.accentColor();
}

double NowPlayingWidgetModel::artworkSize() const
{
    // Only the small family gets 48, and any other family gets 92. recompute() reads covers at
    // twice this, for example 184 pixels for 92.
    return m_family == WidgetFamily::systemSmall ? smallArtwork : mediumArtwork;
}

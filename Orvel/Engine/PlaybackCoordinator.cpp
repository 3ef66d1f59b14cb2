/*
 * Holds Spotify's playback state for the app. It polls through a bridge, publishes each
 * PlaybackSnapshot to QML through per-field signals, saves it for widgets and keeps the current
 * artwork for an image provider. start links workspace sleep, wake and launch notices to quick
 * refreshes, and spawns the poll loop: the loop waits for the Spotify look-up, then alternates a
 * refresh with a pause whose length pace picks. refresh gathers concurrent callers onto one
 * performRefresh pass, which checks connection, installation, process and permission before
 * reading state. The result goes to publish, which keeps artwork, clears a stale last cast, saves
 * the snapshot and schedules a delayed widget reload; flush stops all of this and saves a final
 * snapshot. Async work runs on the injected scheduler behind QPointer guards.
 */
#include "PlaybackCoordinator.h"

#include "ArtworkImageProvider.h"
#include "Defaults.h"
#include "SpotifyBridge.h"
#include "Uuid.h"
#include "WidgetCenter.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>

namespace {
// Keeps no cookie: artwork and title look-ups leave nothing behind.
class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // Refusing every cookie keeps the jar empty for the look-ups made through it.
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};
// The services are handed down by whoever builds the graph; a missing one is a wiring fault.
template<class T>
T &required(T *service)
{
    // qFatal ends the process, so a missing service never reaches a null dereference.
    if (!service)
        qFatal("PlaybackCoordinator is missing a service");
    return *service;
}
} // namespace

PlaybackCoordinator::PlaybackCoordinator(Services services, QObject *parent)
    : QObject(parent)
    , m_snapshot(placeholder(PlayerAvailability::notRunning))
    , m_store(std::move(services.store))
    , m_bridge(std::move(services.bridge))
    , m_workspace(required(services.workspace))
    , m_defaults(required(services.defaults))
    , m_scheduler(required(services.scheduler))
    , m_widgetCenter(required(services.widgetCenter))
    , m_artworkSession(services.network)
    , m_preferences(required(services.preferences))
    , m_announcer(required(services.announcer))
{
    // The bridge is a moved-in owning pointer rather than a raw service, so it is checked here
    // instead of through required.
    if (!m_bridge)
        qFatal("PlaybackCoordinator needs a Spotify connection");
    // Shortcuts are loaded once at construction; the snapshot stays a notRunning placeholder until
    // the first refresh publishes.
    m_shortcuts = m_store.loadShortcuts();
    // Without an injected network manager, one is created and parented to this object, with the
    // cookieless jar parented to that manager.
    if (!m_artworkSession) {
        m_artworkSession = new QNetworkAccessManager(this);
        m_artworkSession->setCookieJar(new NoCookieJar(m_artworkSession));
    }
}

PlaybackCoordinator::~PlaybackCoordinator()
{
    // Each stored task is cancelled before the members they use are destroyed.
    for (const TaskHandle &task : {m_polling, m_pollPause, m_artworkTask, m_artworkGrace, m_refreshing,
             m_reloadTask, m_failedCastReset})
        task.cancel();
    // The reply is copied before cancelArtworkDownload so it can still be reached afterwards; the
    // QPointer turns null if the reply is deleted.
    const QPointer<QNetworkReply> reply = m_artworkReply;
    cancelArtworkDownload();
    // The download resumes through a queued call on its reply; deliver it now,
    // while the reply still exists, so the paused download ends instead of leaking.
    if (reply)
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
}

PlaybackSnapshot PlaybackCoordinator::placeholder(PlayerAvailability availability)
{
    // A snapshot with only the availability and the current time set; the other fields are empty,
    // false, zero or the default volume.
    return PlaybackSnapshot(availability, std::nullopt, false, 0, PlaybackSnapshot::defaultVolume, false,
        false, PlaybackCapabilities{}, Date::now(), std::nullopt, std::nullopt, std::nullopt);
}

Aura PlaybackCoordinator::aura() const
{
    return Aura(m_artworkPalette, m_artworkID);
}

// MARK: - Published state

void PublishedArtwork::set(const QString &key, const QImage &image)
{
    // One lock covers key and image together, so a reader never pairs a new key with the old
    // image.
    const QMutexLocker lock(&m_mutex);
    m_key = key;
    m_image = image;
}

QImage PublishedArtwork::image(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    // An empty stored key matches nothing, so requests return a null image until artwork has been
    // set under a real key.
    return !m_key.isEmpty() && key == m_key ? m_image : QImage();
}

namespace {
QVariant null()
{
    // A QVariant holding nullptr reaches QML as null rather than undefined.
    return QVariant::fromValue(nullptr);
}

template<class T>
QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : null();
}

QVariant orNull(const std::optional<QUuid> &id)
{
    // UUIDs reach QML as strings.
    return id ? QVariant(uuidString(*id)) : null();
}

template<class T>
std::optional<T> trackField(const PlaybackSnapshot &snapshot, T Track::*field)
{
    // Reads one member through a pointer-to-member, e.g. &Track::artist, and gives nullopt when
    // there is no track.
    return snapshot.track ? std::optional<T>((*snapshot.track).*field) : std::nullopt;
}

std::optional<QUrl> trackLink(const PlaybackSnapshot &snapshot, std::optional<QUrl> Track::*field)
{
    // For fields that are already optional, so they are not wrapped twice.
    return snapshot.track ? (*snapshot.track).*field : std::nullopt;
}
} // namespace

QVariant PlaybackCoordinator::trackID() const
{
    return orNull(trackField(m_snapshot, &Track::id));
}

QVariant PlaybackCoordinator::trackTitle() const
{
    // The title goes through TrackCredits rather than Track's raw title field.
    return m_snapshot.track ? QVariant(TrackCredits::of(m_snapshot.track).title) : null();
}

QVariant PlaybackCoordinator::trackArtist() const
{
    return orNull(trackField(m_snapshot, &Track::artist));
}

QVariant PlaybackCoordinator::trackAlbum() const
{
    return orNull(trackField(m_snapshot, &Track::album));
}

QVariant PlaybackCoordinator::trackDuration() const
{
    return orNull(trackField(m_snapshot, &Track::duration));
}

QVariant PlaybackCoordinator::artworkURL() const
{
    return orNull(trackLink(m_snapshot, &Track::artworkURL));
}

QVariant PlaybackCoordinator::spotifyURL() const
{
    return orNull(trackLink(m_snapshot, &Track::spotifyURL));
}

QVariant PlaybackCoordinator::commandError() const
{
    return orNull(m_snapshot.commandError);
}

QVariant PlaybackCoordinator::errorKeyValue() const
{
    return orNull(m_errorKey);
}

QVariant PlaybackCoordinator::castingValue() const
{
    return orNull(m_casting);
}

QVariant PlaybackCoordinator::lastCastValue() const
{
    return orNull(m_lastCast);
}

QVariant PlaybackCoordinator::failedCastValue() const
{
    return orNull(m_failedCast);
}

QVariant PlaybackCoordinator::artworkIDValue() const
{
    return orNull(m_artworkID);
}

QVariant PlaybackCoordinator::artworkPaletteValue() const
{
    if (!m_artworkPalette)
        return null();
    return QVariantMap{
        {QStringLiteral("primary"), SRGBColor::of(m_artworkPalette->primary).toQColor()},
        {QStringLiteral("secondary"), SRGBColor::of(m_artworkPalette->secondary).toQColor()},
        {QStringLiteral("deep"), SRGBColor::of(m_artworkPalette->deep).toQColor()},
    };
}

double PlaybackCoordinator::estimatedPosition(const QDateTime &now) const
{
    // Qt's milliseconds become fractional Unix seconds, e.g. 1 500 ms gives 1.5 s.
    return m_snapshot.estimatedPosition(Date::fromUnixSeconds(double(now.toMSecsSinceEpoch()) / 1000.0));
}

void PlaybackCoordinator::setSnapshot(PlaybackSnapshot snapshot)
{
    // The old snapshot is kept by value so that every field can be compared after the swap.
    const PlaybackSnapshot old = std::exchange(m_snapshot, std::move(snapshot));
    const PlaybackSnapshot &now = m_snapshot;
    // A state Spotify was not read for: it is out of sight until it is read again.
    if (now.availability != PlayerAvailability::ready && now.availability != PlayerAvailability::noTrack
        && !m_unread)
        m_bridge->lostSight();
    // Each field announces itself only when it moved, so bindings stay quiet.
    const auto announce = [this](bool changed, void (PlaybackCoordinator::*signal)()) {
        if (changed)
            emit(this->*signal)();
    };
    // Fields compare as optionals, so gaining or losing a track raises the signal of every field
    // that had a value on either side.
    const auto track = [&](auto field) { return trackField(old, field) != trackField(now, field); };
    const auto link = [&](auto field) { return trackLink(old, field) != trackLink(now, field); };
    announce(old.availability != now.availability, &PlaybackCoordinator::availabilityChanged);
    announce(old.track.has_value() != now.track.has_value(), &PlaybackCoordinator::hasTrackChanged);
    announce(track(&Track::id), &PlaybackCoordinator::trackIDChanged);
    announce(track(&Track::title), &PlaybackCoordinator::trackTitleChanged);
    announce(track(&Track::artist), &PlaybackCoordinator::trackArtistChanged);
    announce(track(&Track::album), &PlaybackCoordinator::trackAlbumChanged);
    announce(TrackCredits::of(old.track) != TrackCredits::of(now.track),
        &PlaybackCoordinator::trackCreditsChanged);
    announce(track(&Track::duration), &PlaybackCoordinator::trackDurationChanged);
    announce(link(&Track::artworkURL), &PlaybackCoordinator::artworkURLChanged);
    announce(link(&Track::spotifyURL), &PlaybackCoordinator::spotifyURLChanged);
    announce(old.isPlaying != now.isPlaying, &PlaybackCoordinator::isPlayingChanged);
    announce(old.position != now.position, &PlaybackCoordinator::positionChanged);
    announce(old.volume != now.volume, &PlaybackCoordinator::volumeChanged);
    announce(old.shuffle != now.shuffle, &PlaybackCoordinator::shuffleChanged);
    announce(old.repeatEnabled != now.repeatEnabled, &PlaybackCoordinator::repeatEnabledChanged);
    announce(old.capabilities.canSeek != now.capabilities.canSeek, &PlaybackCoordinator::canSeekChanged);
    announce(
        old.capabilities.canShuffle != now.capabilities.canShuffle, &PlaybackCoordinator::canShuffleChanged);
    announce(
        old.capabilities.canRepeat != now.capabilities.canRepeat, &PlaybackCoordinator::canRepeatChanged);
    announce(old.capabilities.canPlay != now.capabilities.canPlay, &PlaybackCoordinator::canPlayChanged);
    announce(old.capabilities.canPause != now.capabilities.canPause, &PlaybackCoordinator::canPauseChanged);
    announce(
        old.capabilities.canGoNext != now.capabilities.canGoNext, &PlaybackCoordinator::canGoNextChanged);
    announce(old.capabilities.canGoPrevious != now.capabilities.canGoPrevious,
        &PlaybackCoordinator::canGoPreviousChanged);
    announce(old.updatedAt != now.updatedAt, &PlaybackCoordinator::updatedAtChanged);
    announce(old.commandError != now.commandError, &PlaybackCoordinator::commandErrorChanged);
    // snapshotChanged fires on every call, even when no field moved; TransportLayout relies on it
    // to refresh.
    emit snapshotChanged();
}

void PlaybackCoordinator::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void PlaybackCoordinator::setErrorKey(std::optional<QString> text)
{
    if (m_errorKey == text)
        return;
    m_errorKey = std::move(text);
    emit errorKeyChanged();
}

void PlaybackCoordinator::setStorageError(bool failed)
{
    if (m_storageError == failed)
        return;
    m_storageError = failed;
    emit storageErrorChanged();
}

void PlaybackCoordinator::setLastCast(std::optional<QUuid> id)
{
    if (m_lastCast == id)
        return;
    m_lastCast = id;
    emit lastCastChanged();
}

void PlaybackCoordinator::setFailedCast(std::optional<QUuid> id)
{
    if (m_failedCast == id)
        return;
    m_failedCast = id;
    emit failedCastChanged();
}

void PlaybackCoordinator::setArtwork(
    const QImage &image, const std::optional<ArtworkPalette> &palette, const std::optional<QString> &id)
{
    // A pending grace task is cancelled and its handle reset, so the handle no longer reads as
    // valid.
    m_artworkGrace.cancel();
    m_artworkGrace = {};
    // Images compare by cache key, so a shared copy counts as unchanged, while a separately made
    // image counts as changed even with equal pixels.
    const bool imageChanged = m_artwork.cacheKey() != image.cacheKey();
    const bool paletteChanged = m_artworkPalette != palette;
    const bool idChanged = m_artworkID != id;
    // The old aura and source URL are taken before the fields change, for the comparisons at the
    // end.
    const Aura oldAura = aura();
    const QUrl oldSource = m_artworkSourceURL;
    m_artwork = image;
    m_artworkPalette = palette;
    m_artworkID = id;
    // A new image gets a new URL even under the same id, so Image reloads
    // instead of showing what it cached for the old one.
    if (imageChanged)
        ++m_artworkGeneration;
    if (image.isNull()) {
        m_artworkSourceURL.clear();
    } else if (imageChanged || idChanged) {
        m_artworkSourceURL = QUrl(QStringLiteral("image://artwork"));
        m_artworkSourceURL.setPath(QLatin1Char('/') + id.value_or(QStringLiteral("cover")));
        m_artworkSourceURL.setQuery(QString::number(m_artworkGeneration));
    }
    // The provider must hold the new cover before any view hears of its URL.
    m_published->set(ArtworkImageProvider::key(m_artworkSourceURL), m_artwork);
    // Signals fire only after the provider holds the new image, and each fires only for what
    // moved.
    if (imageChanged)
        emit artworkChanged();
    if (paletteChanged)
        emit artworkPaletteChanged();
    if (idChanged)
        emit artworkIDChanged();
    if (aura() != oldAura)
        emit auraChanged();
    if (m_artworkSourceURL != oldSource)
        emit artworkSourceChanged();
}

void PlaybackCoordinator::send(PlaybackCommand command)
{
    // The command is moved into the lambda so it lives on after this call returns.
    launch([command = std::move(command)](
               PlaybackCoordinator &self) -> QCoro::Task<void> { co_await self.perform(command); });
}

void PlaybackCoordinator::launch(std::function<QCoro::Task<void>(PlaybackCoordinator &)> work)
{
    // The guard turns work spawned before destruction into a no-op when it finally runs.
    m_scheduler.spawn([guard = QPointer<PlaybackCoordinator>(this), work = std::move(work)](
                          TaskHandle) -> QCoro::Task<void> {
        if (guard)
            co_await work(*guard);
    });
}

// MARK: - Start-up and polling

void PlaybackCoordinator::start()
{
    // A second start while the loop runs does nothing.
    if (m_polling.isValid())
        return;
    // Clears the flag that flush sets.
    m_flushed = false;
    // Spotify seen on the bus (`repace`): what plays sets the pace from now,
    // not the longer pause the loop chose before it knew (a bus slow to answer).
    const auto refreshSoon = [this](bool repace) {
        m_scheduler.spawn(
            [self = QPointer<PlaybackCoordinator>(this), repace](TaskHandle) -> QCoro::Task<void> {
                if (!self)
                    co_return;
                co_await self->refresh();
                // self is checked again after the await. Cancelling the loop's pause ends it
                // early, so the next pass starts with the new, shorter pace.
                if (repace && self && self->pace() < self->m_pollPace)
                    self->m_pollPause.cancel();
            });
    };
    const auto seen = [refreshSoon] { refreshSoon(true); };
    // Going to sleep or losing the session stops refreshes and tells the bridge it has lost sight
    // of Spotify.
    const auto fallAsleep = [this] {
        m_asleep = true;
        m_bridge->lostSight();
    };
    const auto wake = [this, refreshSoon] {
        m_asleep = false;
        refreshSoon(false);
    };
    // The connections are kept so that flush can disconnect them.
    m_observers = {
        QObject::connect(&m_workspace, &Workspace::willSleep, this, fallAsleep),
        QObject::connect(&m_workspace, &Workspace::sessionDidResignActive, this, fallAsleep),
        QObject::connect(&m_workspace, &Workspace::didWake, this, wake),
        QObject::connect(&m_workspace, &Workspace::sessionDidBecomeActive, this, wake),
        QObject::connect(&m_workspace, &Workspace::applicationLaunched, this, seen),
        QObject::connect(&m_workspace, &Workspace::spotifyLookUpEnded, this, seen),
        QObject::connect(&m_workspace, &Workspace::applicationTerminated, this,
            [this, refreshSoon](const QString &application) {
                // Only Spotify quitting loses sight, but any application quitting triggers a
                // refresh.
                if (application == Workspace::spotifyBundleIdentifier)
                    m_bridge->lostSight();
                refreshSoon(false);
            }),
    };
    // The handle is stored so flush and the destructor can cancel the loop, and the loop receives
    // its own handle to check for that.
    m_polling = m_scheduler.spawn(
        [guard = QPointer<PlaybackCoordinator>(this)](TaskHandle self) -> QCoro::Task<void> {
            if (guard)
                co_await guard->poll(self);
        });
}

QCoro::Task<void> PlaybackCoordinator::poll(TaskHandle self)
{
    const QPointer<PlaybackCoordinator> guard(this);
    // The scheduler reference lets the pause lambda capture it instead of this.
    Scheduler &scheduler = m_scheduler;
    // Before the bus has said whether Spotify runs, a pass would publish
    // "not running" and pace itself by that.
    const TaskHandle lookUp
        = waitForWorkspace([this] { return !m_workspace.isLookingUpSpotify(); }, lookUpWait);
    co_await lookUp.join();
    for (;;) {
        if (self.isCancelled() || !guard)
            co_return;
        // While asleep the loop keeps turning, but only pauses, at asleepPace.
        if (!m_asleep) {
            co_await refresh();
            if (!guard)
                co_return;
        }
        // A cut-short pause is no error: the loop's own check ends it.
        m_pollPace = pace();
        // The pause is a separate task so refreshSoon and flush can cut it short without
        // cancelling the loop.
        m_pollPause
            = scheduler.spawn([&scheduler, pause = m_pollPace](TaskHandle pausing) -> QCoro::Task<void> {
                  co_await scheduler.sleep(pause, pausing);
              });
        co_await m_pollPause.join();
    }
}

double PlaybackCoordinator::pace() const
{
    // Priority order: asleep, then any active panel, then playing versus idle.
    if (m_asleep)
        return asleepPace;
    if (!m_activePanels.isEmpty())
        return panelPace;
    return m_snapshot.isPlaying ? playingPace : idlePace;
}

TaskHandle PlaybackCoordinator::waitForWorkspace(std::function<bool()> done, double seconds)
{
    // When the condition already holds, an empty handle is returned and no task is spawned.
    if (done())
        return {};
    // Shared, so the task spawned first can still disconnect watches assigned after it.
    auto watches = std::make_shared<QList<QMetaObject::Connection>>();
    const TaskHandle wait = m_scheduler.spawn(
        [&scheduler = m_scheduler, seconds, watches](TaskHandle self) -> QCoro::Task<void> {
            co_await scheduler.sleep(seconds, self);
            // The watches are removed once the sleep returns.
            for (const auto &watch : std::as_const(*watches))
                QObject::disconnect(watch);
        });
    // Each launch or look-up end re-checks the condition and cancels the wait early once it holds.
    const auto check = [wait, done] {
        if (done())
            wait.cancel();
    };
    *watches = {
        QObject::connect(&m_workspace, &Workspace::applicationLaunched, this, check),
        QObject::connect(&m_workspace, &Workspace::spotifyLookUpEnded, this, check),
    };
    return wait;
}

QCoro::Task<void> PlaybackCoordinator::refresh()
{
    // Skipped while a command is busy or the machine sleeps.
    if (m_busy || m_asleep)
        co_return;
    // A caller arriving during a pass waits for that pass instead of starting another.
    if (m_refreshing.isValid()) {
        co_await m_refreshing.join();
        co_return;
    }
    const QPointer<PlaybackCoordinator> guard(this);
    const TaskHandle pass = m_scheduler.spawn([guard](TaskHandle) -> QCoro::Task<void> {
        if (guard)
            co_await guard->performRefresh();
    });
    m_refreshing = pass;
    co_await pass.join();
    // The handle is cleared only if no newer pass has replaced it.
    if (guard && m_refreshing == pass)
        m_refreshing = {};
}

void PlaybackCoordinator::setPanel(const QUuid &panel, bool active)
{
    // Deactivating a panel only affects the length of the next pause.
    if (!active) {
        m_activePanels.remove(panel);
        return;
    }
    if (m_activePanels.contains(panel))
        return;
    m_activePanels.insert(panel);
    // A newly active panel gets an immediate refresh rather than waiting out the current pause.
    m_scheduler.spawn([self = QPointer<PlaybackCoordinator>(this)](TaskHandle) -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    });
}

void PlaybackCoordinator::flush()
{
    m_flushed = true;
    m_polling.cancel();
    m_polling = {};
    m_pollPause.cancel();
    // An opening still waiting ends without a refresh: the file below is the last word.
    m_launchWait.cancel();
    cancelArtworkDownload();
    m_artworkGrace.cancel();
    m_reloadTask.cancel();
    for (const auto &observer : std::as_const(m_observers))
        QObject::disconnect(observer);
    m_observers.clear();
    // Saved as unavailable and not playing, so the widgets do not show playback after the app has
    // ended.
    PlaybackSnapshot last = m_snapshot;
    last.isPlaying = false;
    last.availability = PlayerAvailability::unavailable;
    try {
        m_store.saveSnapshot(last);
    } catch (const std::exception &) {
        // The app is ending; the widgets keep the previous file.
    }
    // Widgets reload at once rather than through delayedReload.
    m_widgetCenter.reloadAllTimelines();
}

// MARK: - Refresh and publication

bool PlaybackCoordinator::isDisconnected() const
{
    return m_defaults.boolean(disconnectedKey);
}

std::optional<qint32> PlaybackCoordinator::spotifyPID() const
{
    return m_workspace.spotifyProcessIdentifier();
}

bool PlaybackCoordinator::isSpotifyInstalled() const
{
    return m_workspace.isSpotifyInstalled();
}

QCoro::Task<void> PlaybackCoordinator::performRefresh()
{
    // Checks run in order: disconnected, installed, running, permission. Each failed check
    // publishes a placeholder and ends the pass.
    if (isDisconnected()) {
        publish(placeholder(PlayerAvailability::needsPermission), false);
        co_return;
    }
    if (!isSpotifyInstalled()) {
        publish(placeholder(PlayerAvailability::notInstalled), false);
        co_return;
    }
    const auto pid = spotifyPID();
    if (!pid) {
        publish(placeholder(PlayerAvailability::notRunning), false);
        co_return;
    }
    const QPointer<PlaybackCoordinator> guard(this);
    // The bridge is copied into a local shared pointer so it stays alive across the awaits.
    const std::shared_ptr<SpotifyControlling> bridge = m_bridge;
    const qint32 status = co_await bridge->permission(*pid, false);
    if (!guard)
        co_return;
    // Any nonzero status is a refusal: consentRequiredStatus asks for permission, and every other
    // code reads as denied.
    if (status != 0) {
        publish(placeholder(status == consentRequiredStatus ? PlayerAvailability::needsPermission
                                                            : PlayerAvailability::permissionDenied),
            false);
        co_return;
    }
    std::optional<PlaybackSnapshot> read;
    std::exception_ptr failure;
    try {
        // A failure is caught and kept rather than handled here, so the guard and the rechecks
        // below come first.
        read = co_await bridge->readState(*pid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // The user may have disconnected, or a command begun, while Spotify answered.
    if (isDisconnected() || m_busy)
        co_return;
    if (failure)
        handle(failure, false);
    else
        publish(std::move(*read), false);
}

void PlaybackCoordinator::publish(PlaybackSnapshot next, bool immediate)
{
    const PlaybackSnapshot &old = m_snapshot;
    const auto trackID = [](const PlaybackSnapshot &s) {
        return s.track ? std::optional<QString>(s.track->id) : std::nullopt;
    };
    const auto artworkURL
        = [](const PlaybackSnapshot &s) { return s.track ? s.track->artworkURL : std::nullopt; };
    // The whole track, not just its id: Spotify may describe a track in part
    // and fill in the rest later under the same id.
    const bool changed
        = old.track != next.track || old.isPlaying != next.isPlaying || old.availability != next.availability;
    // With the same artwork URL, the file and palette of the old snapshot carry over to the new
    // one.
    if (artworkURL(old) == artworkURL(next)) {
        next.artworkFile = old.artworkFile;
        next.artworkPalette = old.artworkPalette;
    }
    // A last cast is cleared when the player leaves ready and noTrack, or when a track shortcut's
    // track no longer plays. Other kinds survive a track change, and an id not found in shortcuts
    // is left untouched.
    if (m_lastCast) {
        const auto shortcut = std::find_if(m_shortcuts.cbegin(), m_shortcuts.cend(),
            [&](const MusicShortcut &s) { return s.id == *m_lastCast; });
        if (shortcut != m_shortcuts.cend()) {
            if (next.availability != PlayerAvailability::ready
                && next.availability != PlayerAvailability::noTrack)
                setLastCast(std::nullopt);
            else if (next.availability == PlayerAvailability::ready
                && shortcut->link.kind() == SpotifyLink::Kind::track && trackID(next) != m_lastCastTrackID)
                setLastCast(std::nullopt);
        }
    }
    setSnapshot(std::move(next));
    try {
        m_store.saveSnapshot(m_snapshot);
        // Saving can succeed and still report the shared store as unavailable.
        setStorageError(!m_store.isSharedAvailable);
    } catch (const std::exception &) {
        setStorageError(true);
    }
    updateArtwork(m_snapshot.track);
    // immediate reloads the widgets now and drops any pending delayed reload. Otherwise a relevant
    // change starts one delayed reload, and later changes before it fires are covered by it.
    if (immediate) {
        m_reloadTask.cancel();
        m_reloadTask = {};
        m_widgetCenter.reloadAllTimelines();
    } else if (changed && !m_reloadTask.isValid()) {
        m_reloadTask = m_scheduler.spawn(
            [guard = QPointer<PlaybackCoordinator>(this)](TaskHandle self) -> QCoro::Task<void> {
                if (guard)
                    co_await guard->delayedReload(self);
            });
    }
}

QCoro::Task<void> PlaybackCoordinator::delayedReload(TaskHandle self)
{
    const QPointer<PlaybackCoordinator> guard(this);
    // Taken before the sleep, so the reload does not read a member of a coordinator that may be
    // gone by then.
    WidgetCenter &widgetCenter = m_widgetCenter;
    co_await m_scheduler.sleep(widgetReloadDelay, self);
    if (self.isCancelled())
        co_return; // whoever cancelled it owns the handle
    widgetCenter.reloadAllTimelines();
    // The handle is cleared only if it is still this task's own.
    if (guard && m_reloadTask == self)
        m_reloadTask = {};
}

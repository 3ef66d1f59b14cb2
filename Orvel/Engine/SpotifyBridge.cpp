/*
 * Controls Spotify by sending Apple events through a transport, all of it on one worker thread,
 * and turns the replies into playback snapshots. Each public call wraps its work in onBridge,
 * which hops to the worker's context object, runs the work there, keeps its value or exception,
 * and resumes the caller on its own thread. readPlayer reads the player's properties, reads the
 * track only when the cached one is missing, different or incomplete, and lets settledPosition
 * count the position for clients that keep reporting 0. performHere checks a command against a
 * fresh read, sends it, waits, and returns a reread snapshot. The position estimate, the set of
 * lacking properties and the mutex-guarded track cache persist across calls.
 */
#include "SpotifyBridge.h"

#include "MprisAppleEventTransport.h"
#include "PlaybackCoordinator.h"
#include "Scheduler.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <cmath>

Q_LOGGING_CATEGORY(lcSpotifyBridge, "com.velbrandtoro.Orvel.SpotifyBridge")

namespace {

// One plain object per thread to resume awaiting callers on.
QObject *callerContext()
{
    // thread_local gives each thread its own object living on that thread, so a queued call on it
    // runs in that thread's event loop.
    thread_local std::unique_ptr<QObject> context = std::make_unique<QObject>();
    return context.get();
}

struct BridgeHop {
    QObject *bridge;
    std::function<QCoro::Task<void>()> body;

    // Runs the body on the bridge thread, then queues the resumption onto the caller's context; if
    // that context is gone, the handle is never resumed.
    static QCoro::Task<void> runThenResume(
        std::function<QCoro::Task<void>()> body, QPointer<QObject> caller, std::coroutine_handle<> handle)
    {
        co_await body();
        if (caller)
            QMetaObject::invokeMethod(
                caller.data(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Taken here, while still on the awaiting thread, so the resumption goes back to that
        // thread.
        QPointer<QObject> caller(callerContext());
        QMetaObject::invokeMethod(
            bridge, [body = body, caller, handle] { runThenResume(body, caller, handle); },
            Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

template<typename T>
struct Outcome {
    // Holds either the work's value or the exception it threw, carried from the bridge thread back
    // to the caller.
    std::optional<T> value;
    std::exception_ptr error;
};

// The scheme exactly as written (QUrl lower-cases it), and somewhere to download from.
bool isCoverAddress(const QString &text, const QUrl &url)
{
    // An address with another scheme, or one with no host, yields no artwork URL.
    return text.startsWith(QLatin1String("https:")) && url.isValid() && !url.host().isEmpty();
}

[[noreturn]] void fail(SpotifyFailure failure)
{
    throw SpotifyError(failure);
}

// A property the player does not have at all, told apart from one that failed to answer.
class LackingProperty : public SpotifyError {
public:
    // firstTime tells whether this absence was just logged for the first time, so read() logs it
    // at most once a run.
    LackingProperty(SpotifyFailure failure, bool firstTime)
        : SpotifyError(failure)
        , firstTime(firstTime)
    {
    }
    bool firstTime;
};

constexpr FourCharCode playingState = fourCharCode("kPSP");
constexpr FourCharCode pausedState = fourCharCode("kPSp");

// Spotify names a track in full once it has described it; right after it
// starts, a resumed track may come with nothing but its album.
bool isIncomplete(const Track &track)
{
    // Any empty field, a duration of 0 or less, or no artwork makes readPlayer read the track
    // again.
    return track.id.isEmpty() || track.title.isEmpty() || track.artist.isEmpty() || track.album.isEmpty()
        || track.duration <= 0 || !track.artworkURL;
}

} // namespace

SpotifyBridge::SpotifyBridge(Scheduler &scheduler, ConsentPrompt ask)
    : SpotifyBridge(std::make_shared<MprisAppleEventTransport>(),
        AutomationPermission(AutomationConsentRecord(), std::move(ask)), scheduler)
{
}

SpotifyBridge::SpotifyBridge(
    std::shared_ptr<AppleEventTransport> transport, AutomationPermission permission, Scheduler &scheduler)
    : m_transport(std::move(transport))
    , m_permission(std::move(permission))
    , m_scheduler(scheduler)
    , m_context(new QObject)
{
    // The context object moves to the worker thread so every queued call on it runs there; it is
    // deleted once the thread finishes.
    m_thread.setObjectName(QStringLiteral("SpotifyBridge"));
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

SpotifyBridge::~SpotifyBridge()
{
    // quit then wait: the thread ends its event loop and is joined before the bridge's members go
    // away.
    m_thread.quit();
    m_thread.wait();
}

std::optional<Track> SpotifyBridge::cachedTrack() const
{
    // Guarded by the mutex, so the cache can be read on one thread while the bridge thread writes
    // it.
    const std::lock_guard lock(m_cacheMutex);
    return m_cachedTrack;
}

void SpotifyBridge::setCachedTrack(std::optional<Track> track)
{
    const std::lock_guard lock(m_cacheMutex);
    m_cachedTrack = std::move(track);
}

template<typename T>
QCoro::Task<T> SpotifyBridge::onBridge(std::function<QCoro::Task<T>()> work)
{
    // Shared with the hop's lambda, so the result survives until the caller has resumed and read
    // it.
    auto outcome = std::make_shared<Outcome<T>>();
    // A named awaiter: GCC 12 mishandles temporaries that own state in a co_await expression.
    BridgeHop hop{m_context, [work = std::move(work), outcome]() -> QCoro::Task<void> {
                      try {
                          // Caught on the bridge thread and rethrown on the caller's thread below,
                          // so a failure reaches the awaiting caller.
                          outcome->value = co_await work();
                      } catch (...) {
                          outcome->error = std::current_exception();
                      }
                  }};
    co_await hop;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    // Reached only when the work returned a value.
    co_return std::move(*outcome->value);
}

QCoro::Task<qint32> SpotifyBridge::permission(qint32 pid, bool ask)
{
    return onBridge<qint32>([this, pid, ask]() -> QCoro::Task<qint32> {
        // With ask false, only the recorded permission is reported; ask true may prompt.
        co_return m_permission.determine(*m_transport, pid, fourCharCode("core"), fourCharCode("getd"), ask);
    });
}

QCoro::Task<std::optional<bool>> SpotifyBridge::askPermissionAgain()
{
    // On the bridge thread like every consent question, so no event is sent meanwhile.
    return onBridge<std::optional<bool>>([this]() -> QCoro::Task<std::optional<bool>> {
        co_return m_permission.askAgain(Workspace::spotifyBundleIdentifier);
    });
}

QCoro::Task<PlaybackSnapshot> SpotifyBridge::readState(qint32 pid)
{
    return onBridge<PlaybackSnapshot>(
        [this, pid]() -> QCoro::Task<PlaybackSnapshot> { co_return readStateNow(pid); });
}

QCoro::Task<PlaybackSnapshot> SpotifyBridge::perform(PlaybackCommand command, qint32 pid)
{
    return onBridge<PlaybackSnapshot>(
        [this, command = std::move(command), pid]() -> QCoro::Task<PlaybackSnapshot> {
            co_return co_await performHere(command, pid);
        });
}

// Builds an object specifier for a property of from, or of the application itself when from is
// absent (a null container).
AEDescriptor SpotifyBridge::specifier(const char (&property)[5], const std::optional<AEDescriptor> &from)
{
    return *AEDescriptor::record({{AEKeyword::desiredClass, AEDescriptor::type(fourCharCode("prop"))},
                                     {AEKeyword::keyForm, AEDescriptor::enumeration(fourCharCode("prop"))},
                                     {AEKeyword::keyData, AEDescriptor::type(fourCharCode(property))},
                                     {AEKeyword::container, from.value_or(AEDescriptor::null())}})
                .coercedToObjectSpecifier();
}

// Sends one event and waits up to timeout; a transport error or a nonzero error number in the
// reply throws, otherwise the direct object, or null, is returned.
AEDescriptor SpotifyBridge::send(const char (&eventClass)[5], const char (&eventID)[5], qint32 pid,
    const std::optional<AEDescriptor> &object, const std::optional<AEDescriptor> &data, double timeout,
    const QString &reading)
{
    AppleEvent event;
    event.eventClass = fourCharCode(eventClass);
    event.eventID = fourCharCode(eventID);
    event.targetProcess = pid;
    event.returnID = -1;
    event.transactionID = 0;
    if (object)
        event.setParameter(AEKeyword::directObject, *object);
    if (data)
        event.setParameter(AEKeyword::data, *data);

    const AESendResult result = m_transport->send(event, timeout);
    if (result.error) {
        qCCritical(lcSpotifyBridge, "Spotify transport %s/%s failed: %s %ld", eventClass, eventID,
            qUtf8Printable(result.error->domain), long(result.error->code));
        fail(spotifyFailureFromAppleEvent(result.error->code));
    }
    if (auto errn = result.reply.find(AEKeyword::errorNumber); errn != result.reply.end()) {
        // An error number that is not a 32-bit integer is still an error.
        const std::int32_t code = errn->second.int32Value().value_or(AEStatus::errAECoercionFail);
        if (code != 0) {
            // A client that lacks a property lacks it on every poll: said once a run.
            const bool lacking = !reading.isEmpty() && code == AEStatus::errAENoSuchObject;
            // insert reports true only the first time a key goes in; errors that are not a lacking
            // property always count as first and are always logged.
            const bool firstTime = !lacking || m_lacking.insert(reading).second;
            if (firstTime)
                qCCritical(
                    lcSpotifyBridge, "Spotify Apple Event %s/%s returned %d", eventClass, eventID, int(code));
            if (lacking)
                throw LackingProperty(spotifyFailureFromAppleEvent(code), firstTime);
            fail(spotifyFailureFromAppleEvent(code));
        }
    }
    auto direct = result.reply.find(AEKeyword::directObject);
    return direct == result.reply.end() ? AEDescriptor::null() : direct->second;
}

AEDescriptor SpotifyBridge::read(
    const char (&property)[5], qint32 pid, const std::optional<AEDescriptor> &from)
{
    // Track properties are keyed with a "pTrk." prefix, so a lacking player property and a lacking
    // track property of the same code are logged apart.
    const QString reading = (from ? QStringLiteral("pTrk.") : QString()) + QLatin1String(property);
    try {
        return send("core", "getd", pid, specifier(property, from), std::nullopt, propertyTimeout, reading);
    } catch (const LackingProperty &lacking) {
        if (lacking.firstTime)
            qCCritical(lcSpotifyBridge, "Property read failed: %s", property);
        throw;
    } catch (const SpotifyError &) {
        qCCritical(lcSpotifyBridge, "Property read failed: %s", property);
        throw;
    }
}

// Every failure marks the error unread and stops the position count before it propagates.
PlaybackSnapshot SpotifyBridge::readStateNow(qint32 pid)
{
    try {
        return readPlayer(pid);
    } catch (SpotifyError &error) {
        // Spotify was not seen: no time counts until it answers again.
        if (m_estimate)
            m_estimate->count.loseSight();
        error.unread = true;
        throw;
    }
}

PlaybackSnapshot SpotifyBridge::readPlayer(qint32 pid)
{
    const std::optional<FourCharCode> state = read("pPlS", pid).enumCodeValue();
    const bool playing = state == playingState;
    // Playing or paused, Spotify holds a track even when it does not describe it.
    const bool holdsTrack = playing || state == pausedState;
    // A value that is no number reads as NaN, which the snapshot turns into its defaults.
    const double volume = read("pVol", pid).doubleValue().value_or(std::nan(""));
    const double reported = read("pPos", pid).doubleValue().value_or(std::nan(""));
    bool shuffle = false;
    bool repeat = false;
    bool hasShuffle = true;
    bool hasRepeat = true;
    // A property the client lacks turns its capability off; any other failure only reads as false
    // and keeps the capability.
    try {
        shuffle = read("pShu", pid).booleanValue().value_or(false);
    } catch (const LackingProperty &) {
        hasShuffle = false;
    } catch (const SpotifyError &) {
    }
    try {
        repeat = read("pRep", pid).booleanValue().value_or(false);
    } catch (const LackingProperty &) {
        hasRepeat = false;
    } catch (const SpotifyError &) {
    }
    const DeclaredControls declared
        = m_transport->declaredControls(pid, propertyTimeout).value_or(DeclaredControls{});
    const bool control = declared.control;
    // Seek, shuffle and repeat start off and are set only once a track is read; the rest need both
    // control and their declared flag.
    PlaybackCapabilities capabilities{false, false, false, control && declared.play,
        control && declared.pause, control && declared.next, control && declared.previous};
    const auto nothingLoaded = [&] {
        // Nothing loaded: the position estimate is dropped so the next track starts a fresh count.
        m_estimate.reset();
        return PlaybackSnapshot(PlayerAvailability::noTrack, std::nullopt, playing, reported, volume, shuffle,
            repeat, capabilities, Date::now(), std::nullopt, std::nullopt, std::nullopt);
    };

    const AEDescriptor trackSpecifier = specifier("pTrk");
    try {
        const QString id = read("ID  ", pid, trackSpecifier).stringValue().value_or(QString());
        // An empty id while neither playing nor paused means nothing is loaded, and the cache is
        // cleared.
        if (id.isEmpty() && !holdsTrack) {
            setCachedTrack(std::nullopt);
            return nothingLoaded();
        }
        // A track read in part is read again until Spotify has described it in full.
        std::optional<Track> track = cachedTrack();
        // The cached track is reused only when it has the same id and is complete.
        if (!track || track->id != id || isIncomplete(*track)) {
            const QString title = read("pnam", pid, trackSpecifier).stringValue().value_or(QString());
            if (title.isEmpty() && !holdsTrack)
                return nothingLoaded();
            // Milliseconds, turned into seconds below: 215000 gives 215.0; a NaN or negative
            // result becomes 0.
            const double milliseconds = read("pDur", pid, trackSpecifier).doubleValue().value_or(0.0);
            QString artwork;
            // A failed artwork read leaves the string empty, which isCoverAddress turns into no
            // artwork.
            try {
                artwork = read("aUrl", pid, trackSpecifier).stringValue().value_or(QString());
            } catch (const SpotifyError &) {
            }
            const QString artist = read("pArt", pid, trackSpecifier).stringValue().value_or(QString());
            const QString album = read("pAlb", pid, trackSpecifier).stringValue().value_or(QString());
            const double duration = milliseconds / 1000.0;
            const QUrl artworkURL(artwork);
            track = Track(id, title, artist, album, std::isfinite(duration) && duration >= 0 ? duration : 0.0,
                isCoverAddress(artwork, artworkURL) ? std::optional<QUrl>(artworkURL) : std::nullopt,
                id.isEmpty() ? std::nullopt : SpotifyLink::playbackURL(id));
            // A track without an id is not cached, so the next read describes it again.
            setCachedTrack(id.isEmpty() ? std::nullopt : track);
        }
        const bool advertisement = id.startsWith(QLatin1String("spotify:ad:"));
        // Without an id there is no track to name in a seek.
        capabilities.canSeek
            = control && declared.seek && track->duration > 0 && !advertisement && !id.isEmpty();
        capabilities.canShuffle = control && hasShuffle && !advertisement;
        capabilities.canRepeat = control && hasRepeat && !advertisement;
        const double position = settledPosition(id, reported, playing, track->duration);
        return PlaybackSnapshot(PlayerAvailability::ready, std::move(track), playing, position, volume,
            shuffle, repeat, capabilities, Date::now(), std::nullopt, std::nullopt, std::nullopt);
    } catch (const SpotifyError &error) {
        // An unsupported answer while reading the track counts as nothing loaded; other failures
        // propagate.
        if (error.failure == SpotifyFailure::unsupported)
            return nothingLoaded();
        throw;
    }
}

double SpotifyBridge::settledPosition(const QString &track, double reported, bool playing, double duration)
{
    const double now = m_scheduler.now();
    // A new track, or a position that Spotify moved: its own word, and the count starts there.
    if (reported != 0 || !m_estimate || m_estimate->track != track || m_estimate->reported != 0) {
        m_estimate = PositionEstimate{track, reported, CountedPosition(reported, now, playing), false};
        return reported;
    }
    // When the count's read comes out above 0, the client is marked stuck, and from then on the
    // counted position is returned instead of its 0.
    if (m_estimate->count.read(now, playing, duration, PlaybackCoordinator::longestReadGap) > 0)
        m_estimate->stuck = true; // a playing client would have moved by now
    return m_estimate->stuck ? m_estimate->count.position() : reported;
}

void SpotifyBridge::positionMoved(double position)
{
    // A client that reports its position replaces this with it on the next read.
    if (!m_estimate || m_estimate->reported != 0)
        return;
    m_estimate->count.moveTo(position, m_scheduler.now());
    // Moved away from 0, a client still saying 0 is one that never reports: known before it has played.
    m_estimate->stuck = m_estimate->stuck || position > 0;
}

void SpotifyBridge::lostSight()
{
    // Queued behind any read already asked for, so it falls between reads;
    // the time it was still in sight counts up to the moment it went.
    QMetaObject::invokeMethod(
        m_context,
        [this, at = m_scheduler.now()] {
            if (m_estimate)
                m_estimate->count.loseSight(at, PlaybackCoordinator::longestReadGap);
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> SpotifyBridge::pause(double seconds)
{
    // A false result from the scheduler's sleep is turned into a CancellationError.
    const bool slept = co_await scheduler().sleep(seconds);
    if (!slept)
        throw CancellationError();
}

QCoro::Task<PlaybackSnapshot> SpotifyBridge::performHere(PlaybackCommand command, qint32 pid)
{
    if (const auto *playLink = std::get_if<PlaybackCommand::PlayLink>(&command.value)) {
        // The link is sent as text, so it must read back as the very same link.
        const QString uri = playLink->link.uri().toString(QUrl::FullyEncoded);
        const auto reparsed = SpotifyLink::parse(uri);
        if (!reparsed || *reparsed != playLink->link)
            fail(SpotifyFailure::invalidValue);
        // The link goes as text in the direct object, then after linkPause the fresh state is
        // returned without the capability checks below.
        send("spfy", "PCtx", pid, AEDescriptor::text(uri), std::nullopt, linkTimeout);
        co_await pause(linkPause);
        co_return readStateNow(pid);
    }

    // Values that can never be sent are refused before anything is.
    if (const auto *volume = std::get_if<PlaybackCommand::Volume>(&command.value);
        volume && !std::isfinite(volume->level))
        fail(SpotifyFailure::invalidValue);
    if (const auto *seek = std::get_if<PlaybackCommand::Seek>(&command.value);
        seek && !std::isfinite(seek->seconds))
        fail(SpotifyFailure::unsupported);

    // A fresh read supplies the capabilities and duration the command is checked against; anything
    // but a ready player is refused.
    const PlaybackSnapshot state = readStateNow(pid);
    if (state.availability != PlayerAvailability::ready)
        fail(SpotifyFailure::unsupported);

    std::optional<std::int32_t> volumeSent;
    switch (command.kind()) {
    case PlaybackCommand::Kind::seek: {
        if (!state.capabilities.canSeek)
            fail(SpotifyFailure::unsupported);
        const double duration = state.track ? state.track->duration : 0.0;
        // Clamped to the track: a seek to 500 on a 200-second track sends 200, one to -3 sends 0.
        const double target
            = std::min(std::max(std::get<PlaybackCommand::Seek>(command.value).seconds, 0.0), duration);
        send("core", "setd", pid, specifier("pPos"), AEDescriptor::real(target), propertyTimeout);
        // Keeps the counted position in step for clients that report 0.
        positionMoved(target);
        break;
    }
    case PlaybackCommand::Kind::volume: {
        const double level = std::get<PlaybackCommand::Volume>(command.value).level;
        // Rounded and clamped: 42.6 sends 43, 150 sends 100, -5 sends 0.
        volumeSent = level < 0 ? 0 : std::int32_t(std::lround(std::min(level, 100.0)));
        send("core", "setd", pid, specifier("pVol"), AEDescriptor::integer(*volumeSent), propertyTimeout);
        break;
    }
    case PlaybackCommand::Kind::shuffle:
        if (!state.capabilities.canShuffle)
            fail(SpotifyFailure::unsupported);
        send("core", "setd", pid, specifier("pShu"),
            AEDescriptor::boolean(std::get<PlaybackCommand::Shuffle>(command.value).enabled),
            propertyTimeout);
        break;
    case PlaybackCommand::Kind::repeatMode:
        if (!state.capabilities.canRepeat)
            fail(SpotifyFailure::unsupported);
        send("core", "setd", pid, specifier("pRep"),
            AEDescriptor::boolean(std::get<PlaybackCommand::RepeatMode>(command.value).enabled),
            propertyTimeout);
        break;
    case PlaybackCommand::Kind::play:
        if (!state.capabilities.canPlay)
            fail(SpotifyFailure::unsupported);
        send("spfy", "Play", pid, std::nullopt, std::nullopt, propertyTimeout);
        break;
    case PlaybackCommand::Kind::pause:
        if (!state.capabilities.canPause)
            fail(SpotifyFailure::unsupported);
        send("spfy", "Paus", pid, std::nullopt, std::nullopt, propertyTimeout);
        break;
    case PlaybackCommand::Kind::next:
        if (!state.capabilities.canGoNext)
            fail(SpotifyFailure::unsupported);
        send("spfy", "Next", pid, std::nullopt, std::nullopt, propertyTimeout);
        break;
    case PlaybackCommand::Kind::previous:
        if (!state.capabilities.canGoPrevious)
            fail(SpotifyFailure::unsupported);
        send("spfy", "Prev", pid, std::nullopt, std::nullopt, propertyTimeout);
        // Spotify restarts a track it does not leave: counted from 0 again.
        positionMoved(0);
        break;
    case PlaybackCommand::Kind::playLink:
        break; // handled above
    }

    // Gives Spotify time to apply the change before the state is read back.
    co_await pause(commandPause);
    PlaybackSnapshot after = readStateNow(pid);

    // Spotify may store a set volume one step low; one nudge up sets what was asked.
    if (volumeSent && *volumeSent < 100 && after.volume == double(*volumeSent - 1)) {
        // Example: 43 sent and 42 read back sends 44 once; the check against 100 keeps the nudge
        // within range.
        send("core", "setd", pid, specifier("pVol"), AEDescriptor::integer(*volumeSent + 1), propertyTimeout);
        co_await pause(commandPause);
        after = readStateNow(pid);
    }
    co_return after;
}

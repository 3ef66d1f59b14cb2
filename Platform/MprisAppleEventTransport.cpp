/*
 * Answers Apple events addressed to a music player process by calling its MPRIS interface over
 * D-Bus. send() turns the timeout into a deadline, resolve() maps the target pid to the current
 * owner of the player's service name, and dispatch() turns get and set data events into Properties
 * Get and Set calls and the player's own events into Player method calls. Bus errors become Apple
 * event statuses in failure(). A mutex guards the per-pid owner cache, which failure() empties
 * when the owner is gone, and the single cached metadata map shared by consecutive track-property
 * reads.
 */
#include "MprisAppleEventTransport.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Event class and ID codes compared in dispatch; track is the container code under which the
// current track's properties are read and written.
struct Code {
    static constexpr FourCharCode core = fourCharCode("core");
    static constexpr FourCharCode getd = fourCharCode("getd");
    static constexpr FourCharCode setd = fourCharCode("setd");
    static constexpr FourCharCode spfy = fourCharCode("spfy");
    static constexpr FourCharCode track = fourCharCode("pTrk");
};

// Timeouts beyond what D-Bus takes are as good as forever.
int milliseconds(const QDeadlineTimer &deadline)
{
    const qint64 left = deadline.remainingTime();
    // A Forever deadline reports a negative remaining time, which becomes the largest int timeout.
    if (left < 0)
        return std::numeric_limits<int>::max();
    // At least 1 ms, so an already expired deadline still gives a positive timeout instead of
    // zero.
    return int(std::clamp<qint64>(left, 1, std::numeric_limits<int>::max()));
}

QVariant unwrap(QVariant value)
{
    // Get and GetAll replies wrap each value in a QDBusVariant, and a variant may hold another, so
    // every layer is peeled.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// Only numeric D-Bus types count; booleans and strings read as missing, which callers treat as
// zero or a coercion failure.
std::optional<double> number(const QVariant &raw)
{
    const QVariant value = unwrap(raw);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> text(const QVariant &raw)
{
    const QVariant value = unwrap(raw);
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    // An object path is read as its path text, so an mpris:trackid sent as a path still yields a
    // string.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return qvariant_cast<QDBusObjectPath>(value).path();
    return std::nullopt;
}

// A string or a list of strings; other arrays count as missing.
std::optional<QStringList> textList(const QVariant &raw)
{
    const QVariant value = unwrap(raw);
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return value.toStringList();
    if (value.metaType() == QMetaType::fromType<QString>())
        return QStringList{value.toString()};
    // An array left undemarshalled arrives as QDBusArgument and is read only when its signature is
    // an array of strings.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto argument = qvariant_cast<QDBusArgument>(value);
        if (argument.currentSignature() != QLatin1String("as"))
            return std::nullopt;
        QStringList list;
        argument >> list;
        return list;
    }
    return std::nullopt;
}

std::optional<QVariantMap> dictionary(const QVariant &raw)
{
    const QVariant value = unwrap(raw);
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return value.toMap();
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = qvariant_cast<QDBusArgument>(value);
    // Only a string-to-variant dictionary is read; any other signature counts as missing.
    if (argument.currentSignature() != QLatin1String("a{sv}"))
        return std::nullopt;
    QVariantMap map;
    argument >> map;
    return map;
}

bool isIdentifierPiece(const QString &piece)
{
    // Also the only characters D-Bus allows in an object path element, which trackPath relies on.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+$"));
    return pattern.match(piece).hasMatch();
}

// "spotify:<kind>:<id>" from "/com/spotify/<kind>/<id>", "spotify:<kind>:<id>"
// or an open-link URL; empty for anything else.
QString identifierFrom(const QString &raw)
{
    const QString value = raw.trimmed();
    QStringList pieces;
    if (value.startsWith(QLatin1String("spotify:"))) {
        // Drops the 8 characters of "spotify:" and splits the rest on colons.
        pieces = value.mid(8).split(QLatin1Char(':'));
    } else if (value.startsWith(QLatin1String("/com/spotify/"))) {
        // Drops the 13 characters of the path prefix, so "/com/spotify/track/abc" gives the pieces
        // track and abc.
        pieces = value.mid(13).split(QLatin1Char('/'));
    } else {
        const QUrl url(value);
        if (url.scheme() != QLatin1String("https")
            || url.host().toLower() != QLatin1String("open.spotify.com"))
            return {};
        pieces = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // A leading locale segment is dropped, so the path /intl-de/track/abc gives the pieces
        // track and abc.
        if (!pieces.isEmpty() && pieces.first().startsWith(QLatin1String("intl-")))
            pieces.removeFirst();
    }
    // Needs at least a kind and an id; only the first and last pieces are checked for emptiness.
    if (pieces.size() < 2 || pieces.first().isEmpty() || pieces.last().isEmpty())
        return {};
    for (const QString &piece : pieces) {
        // Pieces from the colon form are kept as given; only path and link forms must consist of
        // identifier characters.
        if (!isIdentifierPiece(piece) && !value.startsWith(QLatin1String("spotify:")))
            return {};
    }
    return QStringLiteral("spotify:") + pieces.join(QLatin1Char(':'));
}

// The object path SetPosition wants for the current track.
std::optional<QDBusObjectPath> trackPath(const QVariantMap &metadata)
{
    // A trackid already typed as an object path is passed on unchanged.
    const QVariant raw = unwrap(metadata.value(QStringLiteral("mpris:trackid")));
    if (raw.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return qvariant_cast<QDBusObjectPath>(raw);
    const QString identifier = MprisAppleEventTransport::spotifyIdentifier(metadata);
    if (identifier.isEmpty())
        return std::nullopt;
    // Pieces are checked again because colon-form identifiers skip that check, and a path element
    // may only hold identifier characters; "spotify:track:abc" gives "/com/spotify/track/abc".
    const QStringList pieces = identifier.mid(8).split(QLatin1Char(':'));
    for (const QString &piece : pieces) {
        if (!isIdentifierPiece(piece))
            return std::nullopt;
    }
    return QDBusObjectPath(QStringLiteral("/com/spotify/") + pieces.join(QLatin1Char('/')));
}

AEDescriptor playerState(const QString &status)
{
    if (status == QLatin1String("Playing"))
        return AEDescriptor::enumeration(fourCharCode("kPSP"));
    if (status == QLatin1String("Paused"))
        return AEDescriptor::enumeration(fourCharCode("kPSp"));
    // Stopped, an unknown status and an empty one all read as kPSS.
    return AEDescriptor::enumeration(fourCharCode("kPSS"));
}

} // namespace

// State for one event: the target pid, the owner's unique bus name once resolved, and the deadline
// whose remaining time every bus call of that event shares.
struct MprisAppleEventTransport::Call {
    std::int32_t pid = 0;
    QString owner;
    QDeadlineTimer deadline;

    QDBusMessage method(const QString &interface, const QString &name) const
    {
        return QDBusMessage::createMethodCall(owner, objectPath, interface, name);
    }
};

MprisAppleEventTransport::MprisAppleEventTransport(QDBusConnection connection)
    : m_connection(std::move(connection))
{
}

// Asks the bus daemon who owns serviceName and then that owner's process id; each of the two
// blocking calls gets the full timeoutMs.
std::optional<MprisAppleEventTransport::Owner> MprisAppleEventTransport::findOwner(
    QDBusConnection &connection, int timeoutMs, QDBusError *error)
{
    auto bus = [&](const QString &name, const QVariant &argument) {
        auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), name);
        message << argument;
        return connection.call(message, QDBus::Block, timeoutMs);
    };
    const QDBusMessage owner = bus(QStringLiteral("GetNameOwner"), serviceName);
    if (owner.type() != QDBusMessage::ReplyMessage || owner.arguments().size() != 1) {
        if (error)
            *error = QDBusError(owner);
        return std::nullopt;
    }
    const QString uniqueName = owner.arguments().constFirst().toString();
    const QDBusMessage pid = bus(QStringLiteral("GetConnectionUnixProcessID"), uniqueName);
    if (pid.type() != QDBusMessage::ReplyMessage || pid.arguments().size() != 1) {
        if (error)
            *error = QDBusError(pid);
        return std::nullopt;
    }
    const quint32 value = pid.arguments().constFirst().toUInt();
    // A pid of 0 or one too large for int32 fails without writing *error, so resolve reports it as
    // a process not found.
    if (value == 0 || value > quint32(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return Owner{uniqueName, std::int32_t(value)};
}

QString MprisAppleEventTransport::spotifyIdentifier(const QVariantMap &metadata)
{
    if (const auto trackId = text(metadata.value(QStringLiteral("mpris:trackid")))) {
        if (QString identifier = identifierFrom(*trackId); !identifier.isEmpty())
            return identifier;
    }
    if (const auto url = text(metadata.value(QStringLiteral("xesam:url"))))
        return identifierFrom(*url);
    return {};
}

QString MprisAppleEventTransport::coverAddress(const QString &artUrl)
{
    static const QRegularExpression oldHost(
        QStringLiteral("^https://open\\.spotify\\.com/image/([A-Za-z0-9]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = oldHost.match(artUrl);
    // The scheme must still be written "https" exactly, as for any cover.
    if (!match.hasMatch() || !artUrl.startsWith(QLatin1String("https:")))
        return artUrl;
    return QStringLiteral("https://i.scdn.co/image/") + match.captured(1);
}

std::optional<DeclaredControls> MprisAppleEventTransport::declaredControls(
    std::int32_t pid, double timeoutSeconds)
{
    Call call;
    call.pid = pid;
    // An infinite timeout clamps to the largest millisecond count rather than becoming Forever as
    // in send().
    call.deadline = QDeadlineTimer(
        qint64(std::clamp(timeoutSeconds * m_timeoutScale * 1000.0, 1.0, 2147483647.0)), Qt::PreciseTimer);
    AESendResult failed;
    // The reason for a failed lookup is dropped; the caller only learns that nothing was declared.
    const auto owner = resolve(pid, call.deadline, failed);
    if (!owner)
        return std::nullopt;
    call.owner = *owner;
    QDBusMessage message = call.method(propertiesInterface, QStringLiteral("GetAll"));
    message << playerInterface;
    const QDBusMessage reply = m_connection.call(message, QDBus::Block, milliseconds(call.deadline));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        failure(reply, pid); // forgets an owner that has gone
        return std::nullopt;
    }
    const auto properties
        = reply.arguments().size() == 1 ? dictionary(reply.arguments().constFirst()) : std::nullopt;
    if (!properties)
        return std::nullopt;
    const auto flag = [&](const char *name) {
        const QVariant value = unwrap(properties->value(QLatin1String(name)));
        // A missing or non-boolean flag counts as allowed; only an explicit false turns a control
        // off.
        return value.metaType() != QMetaType::fromType<bool>() || value.toBool();
    };
    return DeclaredControls{flag("CanControl"), flag("CanPlay"), flag("CanPause"), flag("CanGoNext"),
        flag("CanGoPrevious"), flag("CanSeek")};
}

std::optional<QString> MprisAppleEventTransport::resolve(
    std::int32_t pid, const QDeadlineTimer &deadline, AESendResult &failure)
{
    // No process can own the name for a pid of 0 or below, so no lookup is tried.
    if (pid <= 0) {
        failure = AESendResult::failure(QStringLiteral("NSOSStatusErrorDomain"), AEStatus::procNotFound);
        return std::nullopt;
    }
    {
        const std::lock_guard lock(m_mutex);
        // A cached owner skips the bus lookup; the lock is released before any bus call.
        if (auto it = m_owners.find(pid); it != m_owners.end())
            return it->second;
    }
    if (!m_connection.isConnected()) {
        failure = AESendResult::failure(
            QStringLiteral("org.freedesktop.DBus.Error.Disconnected"), AEStatus::connectionInvalid);
        return std::nullopt;
    }
    QDBusError error;
    const auto owner = findOwner(m_connection, milliseconds(deadline), &error);
    // The service being owned by a process other than the target counts as the target not being
    // found.
    if (!owner || owner->pid != pid) {
        // Timeouts map to errAETimeout; other errors keep their bus name, and a lookup that set no
        // error falls back to the OSStatus domain.
        if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout
            || error.type() == QDBusError::TimedOut)
            failure = AESendResult::failure(error.name(), AEStatus::errAETimeout);
        else
            failure = AESendResult::failure(
                error.isValid() ? error.name() : QStringLiteral("NSOSStatusErrorDomain"),
                AEStatus::procNotFound);
        return std::nullopt;
    }
    const std::lock_guard lock(m_mutex);
    // Cached until failure() sees the service or its owner gone.
    m_owners[pid] = owner->uniqueName;
    return owner->uniqueName;
}

AESendResult MprisAppleEventTransport::failure(const QDBusMessage &reply, std::int32_t pid, bool writing)
{
    const QString name = reply.errorName();
    const QDBusError::ErrorType type = QDBusError(reply).type();
    // Errors are sorted by the type Qt reports; names checked in the default branch catch the same
    // errors when they arrive without a matching type.
    switch (type) {
    // The cached owner is forgotten so the next event resolves the name again.
    case QDBusError::ServiceUnknown: {
        const std::lock_guard lock(m_mutex);
        m_owners.erase(pid);
        return AESendResult::failure(name, AEStatus::procNotFound);
    }
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return AESendResult::failure(name, AEStatus::errAETimeout);
    case QDBusError::Disconnected:
        return AESendResult::failure(name, AEStatus::connectionInvalid);
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownObject:
        return AESendResult::errorNumber(AEStatus::errAEEventNotHandled);
    case QDBusError::UnknownProperty:
    case QDBusError::InvalidArgs:
        return AESendResult::errorNumber(AEStatus::errAENoSuchObject);
    case QDBusError::PropertyReadOnly:
        return AESendResult::errorNumber(AEStatus::errAEWriteDenied);
    case QDBusError::AccessDenied:
        // Denied access is a write refusal only for Set and SetPosition; for reads it falls
        // through to the general cases.
        if (writing)
            return AESendResult::errorNumber(AEStatus::errAEWriteDenied);
        [[fallthrough]];
    default:
        if (name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            const std::lock_guard lock(m_mutex);
            m_owners.erase(pid);
            return AESendResult::failure(name, AEStatus::procNotFound);
        }
        if (name == QLatin1String("org.freedesktop.DBus.Error.PropertyReadOnly"))
            return AESendResult::errorNumber(AEStatus::errAEWriteDenied);
        return AESendResult::errorNumber(AEStatus::errOSAGeneralError);
    }
}

AESendResult MprisAppleEventTransport::send(const AppleEvent &event, double timeoutSeconds)
{
    const double scaled = timeoutSeconds * m_timeoutScale;
    Call call;
    call.pid = event.targetProcess;
    // 2.5 seconds at a scale of 1 gives 2500 ms; a positive infinity waits forever, while NaN or a
    // negative infinity gives 1 ms.
    call.deadline = std::isfinite(scaled)
        ? QDeadlineTimer(qint64(std::clamp(scaled * 1000.0, 1.0, 2147483647.0)), Qt::PreciseTimer)
        : QDeadlineTimer(scaled > 0 ? QDeadlineTimer::Forever : 1);
    AESendResult result;
    const auto owner = resolve(event.targetProcess, call.deadline, result);
    if (!owner)
        return result;
    call.owner = *owner;
    return dispatch(event, call);
}

std::optional<QString> MprisAppleEventTransport::applicationIdentifier(std::int32_t pid)
{
    AESendResult failure;
    // Uses a fixed 2000 ms deadline without the timeout scale, and answers applicationId only
    // while that pid owns the service.
    if (!resolve(pid, QDeadlineTimer(2000), failure))
        return std::nullopt;
    return applicationId;
}

AESendResult MprisAppleEventTransport::dispatch(const AppleEvent &event, Call &call)
{
    const AEDescriptor *object = event.parameter(AEKeyword::directObject);
    const auto reference = object ? propertyReference(*object) : std::nullopt;
    // The cached track metadata survives only a run of get-data events on track properties; any
    // other event drops it so later reads fetch afresh.
    if (event.eventClass != Code::core || event.eventID != Code::getd || !reference
        || reference->container != Code::track) {
        const std::lock_guard lock(m_mutex);
        m_trackMetadata.reset();
    }
    // Get and set data events must address a property; anything else, such as a bare record, is no
    // such object.
    if (event.eventClass == Code::core && (event.eventID == Code::getd || event.eventID == Code::setd)) {
        if (!reference)
            return AESendResult::errorNumber(AEStatus::errAENoSuchObject);
        if (event.eventID == Code::getd)
            return getProperty(*reference, call);
        return setProperty(*reference, event.parameter(AEKeyword::data), call);
    }
    if (event.eventClass != Code::spfy)
        return AESendResult::errorNumber(AEStatus::errAEEventNotHandled);

    // Player events map to Player methods by ID; only PCtx takes an argument.
    static const std::map<FourCharCode, QString> methods{{fourCharCode("Play"), QStringLiteral("Play")},
        {fourCharCode("Paus"), QStringLiteral("Pause")}, {fourCharCode("Next"), QStringLiteral("Next")},
        {fourCharCode("Prev"), QStringLiteral("Previous")},
        {fourCharCode("PCtx"), QStringLiteral("OpenUri")}};
    const auto method = methods.find(event.eventID);
    if (method == methods.end())
        return AESendResult::errorNumber(AEStatus::errAEEventNotHandled);
    QDBusMessage message = call.method(playerInterface, method->second);
    if (event.eventID == fourCharCode("PCtx")) {
        // The direct object's text, or an integer as decimal text, becomes the OpenUri argument;
        // without one it is a coercion failure.
        const auto uri = object ? object->stringValue() : std::nullopt;
        if (!uri)
            return AESendResult::errorNumber(AEStatus::errAECoercionFail);
        message << *uri;
    }
    const QDBusMessage reply = m_connection.call(message, QDBus::Block, milliseconds(call.deadline));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failure(reply, call.pid);
    // A plain reply counts as success with an empty result.
    return AESendResult{};
}

std::optional<QVariantMap> MprisAppleEventTransport::metadata(Call &call, AESendResult &result)
{
    // Every call reads Metadata from the player afresh; caching is left to trackMetadata.
    QDBusMessage message = call.method(propertiesInterface, QStringLiteral("Get"));
    message << playerInterface << QStringLiteral("Metadata");
    const QDBusMessage reply = m_connection.call(message, QDBus::Block, milliseconds(call.deadline));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        result = failure(reply, call.pid);
        return std::nullopt;
    }
    const auto map
        = reply.arguments().size() == 1 ? dictionary(reply.arguments().constFirst()) : std::nullopt;
    // A reply that is not a single string-to-variant dictionary is a coercion failure, set here so
    // callers can return result as is.
    if (!map)
        result = AESendResult::errorNumber(AEStatus::errAECoercionFail);
    return map;
}

std::optional<QVariantMap> MprisAppleEventTransport::trackMetadata(
    FourCharCode property, Call &call, AESendResult &failure)
{
    // Reading the identifier always fetches and replaces the cached map, while other track
    // properties reuse it for the same pid, so reading ID, name and album costs one fetch.
    const bool identifier = property == fourCharCode("ID  ");
    if (!identifier) {
        const std::lock_guard lock(m_mutex);
        if (m_trackMetadata && m_trackMetadata->first == call.pid)
            return m_trackMetadata->second;
    }
    auto map = metadata(call, failure);
    const std::lock_guard lock(m_mutex);
    if (identifier && map)
        m_trackMetadata.emplace(call.pid, *map);
    else if (identifier)
        m_trackMetadata.reset();
    return map;
}

AESendResult MprisAppleEventTransport::getProperty(const PropertyReference &reference, Call &call)
{
    if (reference.container == Code::track) {
        AESendResult result;
        const auto map = trackMetadata(reference.property, call, result);
        if (!map)
            return result;
        const QVariantMap &m = *map;
        const QString property = fourCharString(reference.property);
        // The identifier comes from trackid or url through spotifyIdentifier and is empty when
        // neither yields one.
        if (property == QLatin1String("ID  "))
            return AESendResult::value(AEDescriptor::text(MprisAppleEventTransport::spotifyIdentifier(m)));
        if (property == QLatin1String("pnam"))
            return AESendResult::value(
                AEDescriptor::text(text(m.value(QStringLiteral("xesam:title"))).value_or(QString())));
        if (property == QLatin1String("pAlb"))
            return AESendResult::value(
                AEDescriptor::text(text(m.value(QStringLiteral("xesam:album"))).value_or(QString())));
        if (property == QLatin1String("aUrl"))
            return AESendResult::value(AEDescriptor::text(
                coverAddress(text(m.value(QStringLiteral("mpris:artUrl"))).value_or(QString()))));
        if (property == QLatin1String("pArt")) {
            // Several artists join with a comma and space; a missing or non-string list gives
            // empty text.
            const auto artists = textList(m.value(QStringLiteral("xesam:artist")));
            return AESendResult::value(
                AEDescriptor::text(artists ? artists->join(QStringLiteral(", ")) : QString()));
        }
        if (property == QLatin1String("pDur")) {
            const double length = number(m.value(QStringLiteral("mpris:length"))).value_or(0.0);
            // MPRIS lengths are microseconds, so 215000000 gives 215000.0 (milliseconds); a
            // missing length gives 0.
            return AESendResult::value(AEDescriptor::real(length / 1000.0));
        }
        return AESendResult::errorNumber(AEStatus::errAENoSuchObject);
    }
    // Only the track and the application itself hold properties.
    if (reference.container != 0)
        return AESendResult::errorNumber(AEStatus::errAENoSuchObject);

    static const std::map<FourCharCode, QString> names{
        {fourCharCode("pPlS"), QStringLiteral("PlaybackStatus")},
        {fourCharCode("pVol"), QStringLiteral("Volume")}, {fourCharCode("pPos"), QStringLiteral("Position")},
        {fourCharCode("pShu"), QStringLiteral("Shuffle")},
        {fourCharCode("pRep"), QStringLiteral("LoopStatus")}};
    const auto name = names.find(reference.property);
    if (name == names.end())
        return AESendResult::errorNumber(AEStatus::errAENoSuchObject);
    QDBusMessage message = call.method(propertiesInterface, QStringLiteral("Get"));
    message << playerInterface << name->second;
    const QDBusMessage reply = m_connection.call(message, QDBus::Block, milliseconds(call.deadline));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failure(reply, call.pid);
    if (reply.arguments().size() != 1)
        return AESendResult::errorNumber(AEStatus::errAECoercionFail);
    const QVariant value = unwrap(reply.arguments().constFirst());
    const QString property = fourCharString(reference.property);
    // Each branch returns only for the expected type, and a mismatch falls through to the coercion
    // failure. Volume scales MPRIS's 0..1 to 0..100: 0.57 gives 56.99999999999999 before rounding
    // and 57 after.
    if (property == QLatin1String("pPlS")) {
        // text() would also accept an object path, so the status must be a real string.
        if (const auto status = text(value); status && value.metaType() == QMetaType::fromType<QString>())
            return AESendResult::value(playerState(*status));
    } else if (property == QLatin1String("pVol")) {
        // Rounded to millionths so a whole-number volume reads back exactly.
        if (const auto volume = number(value))
            return AESendResult::value(AEDescriptor::real(std::round(*volume * 100.0 * 1e6) / 1e6));
    } else if (property == QLatin1String("pPos")) {
        // Positions are microseconds, so 90500000 reads as 90.5 seconds.
        if (const auto position = number(value))
            return AESendResult::value(AEDescriptor::real(*position / 1e6));
    } else if (property == QLatin1String("pShu")) {
        if (value.metaType() == QMetaType::fromType<bool>())
            return AESendResult::value(AEDescriptor::boolean(value.toBool()));
    } else if (property == QLatin1String("pRep")) {
        // Any loop status other than "None", such as Track or Playlist, reads as repeating.
        if (value.metaType() == QMetaType::fromType<QString>())
            return AESendResult::value(AEDescriptor::boolean(value.toString() != QLatin1String("None")));
    }
    return AESendResult::errorNumber(AEStatus::errAECoercionFail);
}

AESendResult MprisAppleEventTransport::setProperty(
    const PropertyReference &reference, const AEDescriptor *value, Call &call)
{
    // A set-data event without a data parameter is a coercion failure before the property is even
    // looked at.
    if (!value)
        return AESendResult::errorNumber(AEStatus::errAECoercionFail);
    const QString property = fourCharString(reference.property);
    if (reference.container != 0) {
        // Track properties exist but cannot be written; other containers do not exist.
        return AESendResult::errorNumber(
            reference.container == Code::track ? AEStatus::errAEWriteDenied : AEStatus::errAENoSuchObject);
    }
    if (property == QLatin1String("pPos")) {
        const auto seconds = value->doubleValue();
        if (!seconds || !std::isfinite(*seconds))
            return AESendResult::errorNumber(AEStatus::errAECoercionFail);
        AESendResult result;
        const auto map = metadata(call, result);
        if (!map)
            return result;
        // SetPosition needs the current track's object path, so metadata is fetched first and a
        // track without one is no such object.
        const auto path = trackPath(*map);
        if (!path)
            return AESendResult::errorNumber(AEStatus::errAENoSuchObject);
        QDBusMessage message = call.method(playerInterface, QStringLiteral("SetPosition"));
        // Negative positions become 0, and the upper bound keeps llround within 64 bits; 42.5
        // seconds sends 42500000.
        const double micro = std::clamp(*seconds * 1e6, 0.0, 9.0e18);
        message << QVariant::fromValue(*path) << qlonglong(std::llround(micro));
        const QDBusMessage reply = m_connection.call(message, QDBus::Block, milliseconds(call.deadline));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return failure(reply, call.pid, true);
        return AESendResult{};
    }

    QString name;
    QVariant newValue;
    if (property == QLatin1String("pVol")) {
        const auto volume = value->doubleValue();
        if (!volume || !std::isfinite(*volume))
            return AESendResult::errorNumber(AEStatus::errAECoercionFail);
        name = QStringLiteral("Volume");
        // Volume 0..100 maps to MPRIS's 0..1, clamped first, so 150 gives 1.0 and 57 gives 0.57.
        newValue = std::clamp(*volume, 0.0, 100.0) / 100.0;
    } else if (property == QLatin1String("pShu") || property == QLatin1String("pRep")) {
        // Accepts a boolean, an integer 0 or 1, or the enumerations true and fals.
        const auto on = value->booleanValue();
        if (!on)
            return AESendResult::errorNumber(AEStatus::errAECoercionFail);
        if (property == QLatin1String("pShu")) {
            name = QStringLiteral("Shuffle");
            newValue = *on;
        } else {
            name = QStringLiteral("LoopStatus");
            // Turning repeat on always writes Playlist, so a player looping one track switches to
            // the whole list.
            newValue = *on ? QStringLiteral("Playlist") : QStringLiteral("None");
        }
    } else if (property == QLatin1String("pPlS") || property == QLatin1String("pTrk")) {
        // Status and the current track can be read but not written.
        return AESendResult::errorNumber(AEStatus::errAEWriteDenied);
    } else {
        return AESendResult::errorNumber(AEStatus::errAENoSuchObject);
    }
    QDBusMessage message = call.method(propertiesInterface, QStringLiteral("Set"));
    // Properties.Set takes its value as a variant, so the value is wrapped in QDBusVariant.
    message << playerInterface << name << QVariant::fromValue(QDBusVariant(newValue));
    const QDBusMessage reply = m_connection.call(message, QDBus::Block, milliseconds(call.deadline));
    // Passes writing as true so denied access reports a write refusal.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failure(reply, call.pid, true);
    return AESendResult{};
}

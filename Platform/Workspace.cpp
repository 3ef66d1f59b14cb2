// GLib's headers name a struct member "signals", a word Qt's headers define away.
#include <gio/gdesktopappinfo.h>

#include "Workspace.h"

#include "MprisAppleEventTransport.h"
#include "OwnEnvironment.h"
#include "SpotifyLink.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <limits>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcWorkspace, "com.velbrandtoro.Orvel.workspace")

const QString login1Service = QStringLiteral("org.freedesktop.login1");
// A bus that has not answered by then is asked again on the next call.
constexpr int lookUpTimeoutMs = 2000;
constexpr int activationQueryTimeoutMs = 500;

// The entry as GIO reads it: nothing when the program it names is not there.
GDesktopAppInfo *readEntry(const QString &path)
{
    return g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData());
}

// Whether a call to the name reaches a program: someone owns it or the bus
// can start it. Asked briefly, so a stalled bus cannot hold up the app.
bool busReaches(const QDBusConnection &connection, const QString &name)
{
    const auto ask = [&](const char *method, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
            QString::fromLatin1(method));
        call.setArguments(arguments);
        const QDBusMessage reply = connection.call(call, QDBus::Block, activationQueryTimeoutMs);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0) : QVariant();
    };
    return connection.isConnected()
        && (ask("NameHasOwner", {name}).toBool()
            || ask("ListActivatableNames", {}).toStringList().contains(name));
}

// The entry as the desktop's own launcher would start it: GIO expands the
// field codes, runs a Terminal entry in a terminal and activates a
// DBusActivatable one on the bus. One whose name the bus cannot reach is read
// again without that key and run by its Exec line, since GIO would report it
// launched while nothing starts. Takes the entry; returns the one to launch.
GAppInfo *runnable(GAppInfo *app, const QDBusConnection &bus)
{
    if (!G_IS_DESKTOP_APP_INFO(app))
        return app;
    auto *info = G_DESKTOP_APP_INFO(app);
    const char *path = g_desktop_app_info_get_filename(info);
    if (!path || !g_desktop_app_info_get_boolean(info, "DBusActivatable")
        || busReaches(bus, QFileInfo(QFile::decodeName(path)).completeBaseName()))
        return app;
    GKeyFile *file = g_key_file_new();
    if (g_key_file_load_from_file(file, path, G_KEY_FILE_NONE, nullptr)) {
        g_key_file_remove_key(file, G_KEY_FILE_DESKTOP_GROUP, "DBusActivatable", nullptr);
        if (GDesktopAppInfo *byExec = g_desktop_app_info_new_from_keyfile(file)) {
            g_object_unref(app);
            app = G_APP_INFO(byExec);
        }
    }
    g_key_file_free(file);
    return app;
}

// What is started gets the environment Orvel was started with, not the
// choices it made for its own toolkit.
GAppLaunchContext *launchContext()
{
    GAppLaunchContext *context = g_app_launch_context_new();
    OwnEnvironment::handBack(
        [context](const QByteArray &name, const QByteArray &value) {
            g_app_launch_context_setenv(context, name.constData(), value.constData());
        },
        [context](const QByteArray &name) { g_app_launch_context_unsetenv(context, name.constData()); });
    return context;
}

bool launchDesktopEntry(const QString &path, const QDBusConnection &bus)
{
    GDesktopAppInfo *info = readEntry(path);
    if (!info) {
        qCWarning(lcWorkspace) << "Cannot read the desktop entry" << path;
        return false;
    }
    GAppInfo *app = runnable(G_APP_INFO(info), bus);
    GAppLaunchContext *context = launchContext();
    GError *error = nullptr;
    const bool launched = g_app_info_launch(app, nullptr, context, &error);
    if (!launched) {
        qCWarning(lcWorkspace) << "Cannot launch" << path << ":"
                               << (error ? QString::fromUtf8(error->message) : QString());
        g_clear_error(&error);
    }
    g_object_unref(context);
    g_object_unref(app);
    return launched;
}

// Starts the desktop's default handler for the URI as GIO's own
// g_app_info_launch_default_for_uri finds it (the scheme's handler, else the
// file's type's), through runnable(). False with the reason in `why`.
bool launchDefault(const QByteArray &uri, QString *why)
{
    GError *error = nullptr;
    GAppInfo *app = nullptr;
    if (char *scheme = g_uri_parse_scheme(uri.constData())) {
        if (*scheme)
            app = g_app_info_get_default_for_uri_scheme(scheme);
        g_free(scheme);
    }
    if (!app) {
        GFile *file = g_file_new_for_uri(uri.constData());
        app = g_file_query_default_handler(file, nullptr, &error);
        g_object_unref(file);
    }
    GAppLaunchContext *context = launchContext();
    bool opened = false;
    if (app) {
        app = runnable(app, QDBusConnection::sessionBus());
        GList uris{const_cast<char *>(uri.constData()), nullptr, nullptr};
        opened = g_app_info_launch_uris(app, &uris, context, &error);
        g_object_unref(app);
    } else {
        // Inside a sandbox GIO hands the link to the desktop's portal.
        g_clear_error(&error);
        opened = g_app_info_launch_default_for_uri(uri.constData(), context, &error);
    }
    if (!opened && why)
        *why = error ? QString::fromUtf8(error->message) : QStringLiteral("no application handles it");
    g_clear_error(&error);
    g_object_unref(context);
    return opened;
}
} // namespace

QStringList DBusWorkspace::spotifyDesktopEntryPaths()
{
    // XDG_DATA_HOME first, then each XDG_DATA_DIRS folder in order, read afresh
    // each time; a Snap's folder is one of them (/var/lib/snapd/desktop).
    QStringList paths;
    for (const QString &entry : spotifyDesktopEntries) {
        const QString file = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, QStringLiteral("applications/") + entry);
        if (file.isEmpty())
            continue;
        if (GDesktopAppInfo *info = readEntry(file)) {
            if (!g_desktop_app_info_get_is_hidden(info))
                paths << file;
            g_object_unref(info);
        }
    }
    return paths;
}

QString DBusWorkspace::spotifyDesktopEntry()
{
    return spotifyDesktopEntryPaths().value(0);
}

Workspace::~Workspace() = default;

DBusWorkspace::DBusWorkspace(QDBusConnection connection, QObject *parent)
    : Workspace(parent)
    , m_connection(std::move(connection))
    , m_watcher(new QDBusServiceWatcher(MprisAppleEventTransport::serviceName, m_connection,
          QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &oldOwner, const QString &newOwner) {
            spotifyOwnerChanged(oldOwner, newOwner);
        });
    lookUpSpotifyOwner();
}

std::optional<std::int32_t> DBusWorkspace::spotifyProcessIdentifier()
{
    if (!m_lookUpAnswered && !m_lookingUp)
        lookUpSpotifyOwner();
    return m_spotifyPid;
}

bool DBusWorkspace::isLookingUpSpotify() const
{
    return m_lookingUp && !m_lookUpEnded;
}

void DBusWorkspace::spotifyOwnerChanged(const QString &oldOwner, const QString &newOwner)
{
    ++m_lookUp;
    m_lookingUp = false;
    m_spotifyPid.reset();
    m_spotifyOwned = !newOwner.isEmpty();
    m_lookUpAnswered = newOwner.isEmpty();
    if (!oldOwner.isEmpty())
        emit applicationTerminated(spotifyBundleIdentifier);
    if (!newOwner.isEmpty()) {
        lookUpSpotifyProcess(newOwner);
    } else {
        // No owner answers whatever look-up was still on its way.
        m_lookUpEnded = true;
        emit spotifyLookUpEnded();
    }
}

void DBusWorkspace::lookUpSpotifyOwner()
{
    if (!m_connection.isConnected())
        return;
    ++m_lookUp;
    auto *watcher = askBus(QStringLiteral("GetNameOwner"), MprisAppleEventTransport::serviceName);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, lookUp = m_lookUp](QDBusPendingCallWatcher *finished) {
            finished->deleteLater();
            if (lookUp != m_lookUp)
                return;
            const QDBusPendingReply<QString> reply = *finished;
            if (reply.isError()) {
                lookUpFailed(reply.error());
            } else {
                m_spotifyOwned = true;
                lookUpSpotifyProcess(reply.value());
            }
        });
}

void DBusWorkspace::lookUpSpotifyProcess(const QString &uniqueName)
{
    auto *watcher = askBus(QStringLiteral("GetConnectionUnixProcessID"), uniqueName);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, lookUp = m_lookUp](QDBusPendingCallWatcher *finished) {
            finished->deleteLater();
            if (lookUp != m_lookUp)
                return;
            const QDBusPendingReply<quint32> reply = *finished;
            if (reply.isError()) {
                lookUpFailed(reply.error());
                return;
            }
            m_lookingUp = false;
            m_lookUpAnswered = true;
            m_lookUpEnded = true;
            const quint32 pid = reply.value();
            if (pid > 0 && pid <= quint32(std::numeric_limits<std::int32_t>::max())
                && m_spotifyPid != std::int32_t(pid)) {
                m_spotifyPid = std::int32_t(pid);
                emit applicationLaunched(spotifyBundleIdentifier);
            }
            emit spotifyLookUpEnded();
        });
}

QDBusPendingCallWatcher *DBusWorkspace::askBus(const QString &method, const QString &name)
{
    m_lookingUp = true;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), method);
    call << name;
    return new QDBusPendingCallWatcher(m_connection.asyncCall(call, lookUpTimeoutMs), this);
}

void DBusWorkspace::lookUpFailed(const QDBusError &error)
{
    m_lookingUp = false;
    // No owner is an answer; a timeout or a lost bus is not.
    m_lookUpAnswered = error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    if (m_lookUpAnswered)
        m_spotifyOwned = false;
    m_lookUpEnded = true;
    emit spotifyLookUpEnded();
}

bool DBusWorkspace::isSpotifyInstalled()
{
    // A client started from an unpacked archive has neither entry nor program.
    if (m_spotifyOwned || m_spotifyPid)
        return true;
    if (!spotifyDesktopEntry().isEmpty())
        return true;
    return !QStandardPaths::findExecutable(QStringLiteral("spotify")).isEmpty();
}

bool DBusWorkspace::openSpotify(bool activates)
{
    // A desktop session brings a newly started window to the front by itself;
    // there is no portable way to start it behind the others. A client that
    // runs already is brought forward by its second start.
    for (const QString &entry : spotifyDesktopEntryPaths()) {
        if (launchDesktopEntry(entry, m_connection))
            return true;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("spotify"));
    if (!program.isEmpty()) {
        QProcess spotify;
        spotify.setProgram(program);
        spotify.setProcessEnvironment(OwnEnvironment::forChildren());
        if (spotify.startDetached())
            return true;
    }
    if (!m_spotifyOwned || !m_connection.isConnected())
        return false;
    if (activates) {
        m_connection.asyncCall(QDBusMessage::createMethodCall(MprisAppleEventTransport::serviceName,
            QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.mpris.MediaPlayer2"),
            QStringLiteral("Raise")));
    }
    return true;
}

bool Workspace::openDefault(const QUrl &url)
{
    const QByteArray uri = url.toEncoded();
    QString why;
    if (launchDefault(uri, &why))
        return true;
    // With no client to take a Spotify link, the browser offers its web page.
    if (url.scheme() == QLatin1String("spotify")) {
        if (const std::optional<QUrl> page = SpotifyLink::playbackURL(url.toString())) {
            QString pageWhy;
            if (launchDefault(page->toEncoded(), &pageWhy))
                return true;
            why += QStringLiteral(", nor ") + QString::fromUtf8(page->toEncoded()) + QStringLiteral(" - ")
                + pageWhy;
        }
    }
    qCWarning(lcWorkspace).noquote() << "Nothing opened" << QString::fromUtf8(uri) << "-" << why;
    return false;
}

bool DBusWorkspace::openURL(const QUrl &url)
{
    return openDefault(url);
}

void DBusWorkspace::watchSleepAndSession(QDBusConnection systemBus)
{
    if (!systemBus.isConnected() || m_systemBus)
        return;
    m_systemBus = systemBus;
    systemBus.connect(login1Service, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
    // The session's path is asked for without blocking the start of the app.
    QDBusMessage call
        = QDBusMessage::createMethodCall(login1Service, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
    call << quint32(::getpid());
    auto *watcher = new QDBusPendingCallWatcher(systemBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (!reply.isError())
            watchSession(reply.value().path());
    });
}

void DBusWorkspace::watchSession(const QString &sessionPath)
{
    if (sessionPath.isEmpty() || !m_systemBus)
        return;
    m_sessionPath = sessionPath;
    m_systemBus->connect(login1Service, sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this,
        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

void DBusWorkspace::prepareForSleep(bool starting)
{
    if (starting)
        emit willSleep();
    else
        emit didWake();
}

void DBusWorkspace::sessionPropertiesChanged(
    const QString &interface, const QVariantMap &changed, const QStringList &)
{
    if (interface != QLatin1String("org.freedesktop.login1.Session"))
        return;
    const auto active = changed.constFind(QStringLiteral("Active"));
    if (active == changed.cend())
        return;
    if (active->toBool())
        emit sessionDidBecomeActive();
    else
        emit sessionDidResignActive();
}

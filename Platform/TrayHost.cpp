#include "TrayHost.h"

#include "X11Selection.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

TrayHost::~TrayHost() = default;

DesktopTrayHost::DesktopTrayHost(QDBusConnection bus, QObject *parent)
    : TrayHost(parent)
    , m_bus(std::move(bus))
    , m_watcher(watcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DesktopTrayHost::ask);
    for (const char *signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        m_bus.connect(watcherService, watcherPath, watcherService, QLatin1String(signal), this, SLOT(ask()));
    if ((m_xTray = X11Selection::ofScreen("_NET_SYSTEM_TRAY_S")))
        connect(m_xTray.get(), &X11Selection::ownedChanged, this, &TrayHost::changed);
    ask();
}

DesktopTrayHost::~DesktopTrayHost() = default;

std::optional<bool> DesktopTrayHost::here() const
{
    if (m_xTray && m_xTray->owned())
        return true;
    return m_hostRegistered;
}

void DesktopTrayHost::ask()
{
    // Only the last question's answer counts: the watcher may have gone meanwhile.
    const int asked = ++m_asked;
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService, watcherPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        answer(asked, reply.isValid() && reply.value().variant().toBool());
    });
}

void DesktopTrayHost::answer(int asked, bool registered)
{
    if (asked != m_asked || m_hostRegistered == registered)
        return;
    m_hostRegistered = registered;
    emit changed();
}

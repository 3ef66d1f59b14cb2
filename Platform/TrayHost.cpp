/*
 * Tells whether the desktop offers a tray by joining two sources. One is the watcher's
 * `IsStatusNotifierHostRegistered` property, asked again each time the watcher's owner changes or
 * a host registers or unregisters. The other is ownership of the X tray selection, which counts
 * only after a grace sleep run on the scheduler. `here()` combines both answers, and `changed`
 * fires when either one moves.
 */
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

QCoro::Task<void> waitForTheWatcher(Scheduler &scheduler, QPointer<DesktopTrayHost> host, TaskHandle self)
{
    // The sleep ends early when the task is cancelled or the host is destroyed; in either case the
    // X tray is never marked as standing.
    const bool slept = co_await scheduler.sleep(DesktopTrayHost::xTrayGrace, self);
    if (!slept || self.isCancelled() || !host)
        co_return;
    host->m_xTrayStood = true;
    emit host->changed();
}

DesktopTrayHost::DesktopTrayHost(QDBusConnection bus, Scheduler &scheduler, QObject *parent)
    : TrayHost(parent)
    , m_bus(std::move(bus))
    , m_watcher(watcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange)
    , m_scheduler(scheduler)
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DesktopTrayHost::ask);
    for (const char *signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        m_bus.connect(watcherService, watcherPath, watcherService, QLatin1String(signal), this, SLOT(ask()));
    // `ofScreen` can give null, such as off X11, and then only the watcher is heard.
    if ((m_xTray = X11Selection::ofScreen("_NET_SYSTEM_TRAY_S"))) {
        connect(m_xTray.get(), &X11Selection::ownedChanged, this, &DesktopTrayHost::xTrayChanged);
        xTrayChanged();
    }
    ask();
}

DesktopTrayHost::~DesktopTrayHost()
{
    m_graceRunning.cancel();
}

std::optional<bool> DesktopTrayHost::here() const
{
    // A registered host wins outright. While an X tray is owned, the answer stays unknown until
    // the grace ends, even if the watcher said no.
    if (m_hostRegistered == true)
        return true;
    if (m_xTray && m_xTray->owned())
        return m_xTrayStood ? std::optional(true) : std::nullopt;
    return m_hostRegistered;
}

void DesktopTrayHost::xTrayChanged()
{
    // Only one grace sleep runs at a time, and losing or regaining the selection starts the count
    // again.
    m_graceRunning.cancel();
    m_xTrayStood = false;
    if (m_xTray->owned()) {
        m_graceRunning
            = m_scheduler.spawn([&scheduler = m_scheduler, self = QPointer(this)](
                                    TaskHandle task) { return waitForTheWatcher(scheduler, self, task); });
    }
    emit changed();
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
        // An error reply, such as when no watcher is running, counts as no host.
        answer(asked, reply.isValid() && reply.value().variant().toBool());
    });
}

void DesktopTrayHost::answer(int asked, bool registered)
{
    // For example, after two asks `m_asked` is 2, so a late reply to ask 1 is dropped. An
    // unchanged answer emits nothing.
    if (asked != m_asked || m_hostRegistered == registered)
        return;
    m_hostRegistered = registered;
    emit changed();
}

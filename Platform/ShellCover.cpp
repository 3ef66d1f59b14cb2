/*
 * Tracks four facts from the session bus: GNOME's overview, GNOME's lock, the freedesktop lock and
 * a covering KWin effect. It emits changed only when their combined OR flips. Signals are
 * subscribed in the constructor from any sender. KWin is queried only through look. While a
 * covering effect runs, a scheduled task asks again each second, holding a QPointer so that a
 * destroyed cover is never called.
 */
#include "ShellCover.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <algorithm>

ShellCover::~ShellCover() = default;

namespace {
const QString freedesktopScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

// Asks KWin again a second later, while one of its covering effects runs.
QCoro::Task<void> askAgain(Scheduler &scheduler, QPointer<DBusShellCover> cover, TaskHandle self)
{
    const bool slept = co_await scheduler.sleep(1, self);
    // Goes on only if the sleep completed, the task was not cancelled and the cover still exists.
    if (slept && !self.isCancelled() && cover)
        cover->look();
}
} // namespace

DBusShellCover::DBusShellCover(QDBusConnection bus, Scheduler &scheduler, QObject *parent)
    : ShellCover(parent)
    , m_bus(std::move(bus))
    , m_scheduler(scheduler)
{
    // From whoever sends them: the lockers own their names under other ones too.
    m_bus.connect(QString(), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
        SLOT(shellPropertiesChanged(QString, QVariantMap, QStringList)));
    m_bus.connect(QString(), QStringLiteral("/org/gnome/ScreenSaver"),
        QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
        SLOT(gnomeLockChanged(bool)));
    for (const QString &path :
        {QStringLiteral("/ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver")})
        m_bus.connect(QString(), path, freedesktopScreenSaver, QStringLiteral("ActiveChanged"), this,
            SLOT(lockChanged(bool)));
}

DBusShellCover::~DBusShellCover()
{
    // Cancelling stops a pending re-ask from outliving this object.
    m_follow.cancel();
}

const QStringList &DBusShellCover::coveringEffects()
{
    static const QStringList effects{
        QStringLiteral("overview"), QStringLiteral("windowview"), QStringLiteral("desktopgrid")};
    return effects;
}

void DBusShellCover::look()
{
    // Collapses repeated calls into one outstanding query; the reply handler clears the flag.
    if (m_asking)
        return;
    m_asking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
        QStringLiteral("/Effects"), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.kde.kwin.Effects") << QStringLiteral("activeEffects");
    // Elsewhere no KWin is started for the question.
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        m_asking = false;
        // No KWin on the bus: no effect runs.
        const QDBusPendingReply<QDBusVariant> reply = *answer;
        // An error reply, such as no KWin on the bus, counts as no active effects.
        const QStringList active = reply.isError() ? QStringList() : reply.value().variant().toStringList();
        const bool covering = std::any_of(active.cbegin(), active.cend(),
            [](const QString &effect) { return coveringEffects().contains(effect); });
        set(m_effect, covering);
        // Each answer replaces the previous follow-up task, so at most one re-ask is pending. None
        // is scheduled once no covering effect remains.
        m_follow.cancel();
        m_follow = {};
        if (covering) {
            const QPointer<DBusShellCover> self(this);
            m_follow = m_scheduler.spawn([&scheduler = m_scheduler, self](
                                             TaskHandle task) { return askAgain(scheduler, self, task); });
        }
    });
}

void DBusShellCover::shellPropertiesChanged(
    const QString &interface, const QVariantMap &changed, const QStringList &)
{
    const auto overview = changed.constFind(QStringLiteral("OverviewActive"));
    // Other interfaces and properties in the same signal are ignored.
    if (interface == QLatin1String("org.gnome.Shell") && overview != changed.constEnd())
        set(m_overview, overview->toBool());
}

void DBusShellCover::gnomeLockChanged(bool active)
{
    set(m_gnomeLocked, active);
}

void DBusShellCover::lockChanged(bool active)
{
    set(m_locked, active);
}

void DBusShellCover::set(bool &fact, bool value)
{
    // Comparing the combined state before and after means that a fact changing while another
    // already covers emits nothing.
    const bool before = covers();
    fact = value;
    if (covers() != before)
        emit changed();
}

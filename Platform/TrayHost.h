#pragma once

#include "Scheduler.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <memory>
#include <optional>

class X11Selection;

// Whether the desktop has a tray to show the app's item in: a StatusNotifier
// host on the session bus, or an X11 tray that embeds its icons. A desktop's
// panel may come after the app, or go and come back; the tray item waits for
// one. AppRoot hands one down.
class TrayHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TrayHost() override;

    // Nothing until first known.
    virtual std::optional<bool> here() const = 0;

signals:
    void changed();
};

// The session's: a StatusNotifier watcher on the bus with a host registered
// (what Qt asks before it puts its item on the bus), or an owner of the X
// screen's _NET_SYSTEM_TRAY_S<n>. Both are heard as they change, never polled.
// Qt settles once for the process whether its item goes on the bus or into an
// X tray, and a panel with both (xfce4-panel) may take the X selection before
// its watcher's name: an X tray alone counts only once it has stood
// `xTrayGrace` seconds without a watcher's host.
class DesktopTrayHost final : public TrayHost {
    Q_OBJECT
public:
    static constexpr double xTrayGrace = 2;

    DesktopTrayHost(QDBusConnection bus, Scheduler &scheduler, QObject *parent = nullptr);
    ~DesktopTrayHost() override;

    std::optional<bool> here() const override;

private slots:
    void ask();

private:
    void answer(int asked, bool registered);
    void xTrayChanged();
    friend QCoro::Task<void> waitForTheWatcher(Scheduler &, QPointer<DesktopTrayHost>, TaskHandle);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    std::optional<bool> m_hostRegistered;
    int m_asked = 0;
    std::unique_ptr<X11Selection> m_xTray; // null off X11
    Scheduler &m_scheduler;
    TaskHandle m_graceRunning;
    bool m_xTrayStood = false;
};

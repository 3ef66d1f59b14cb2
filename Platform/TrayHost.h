#pragma once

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
class DesktopTrayHost final : public TrayHost {
    Q_OBJECT
public:
    explicit DesktopTrayHost(QDBusConnection bus, QObject *parent = nullptr);
    ~DesktopTrayHost() override;

    std::optional<bool> here() const override;

private slots:
    void ask();

private:
    void answer(int asked, bool registered);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    std::optional<bool> m_hostRegistered;
    int m_asked = 0;
    std::unique_ptr<X11Selection> m_xTray; // null off X11
};

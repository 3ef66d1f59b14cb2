#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "Scheduler.h"

// Whether the desktop shell covers the screen and has taken the pointer from
// the programs' windows: an overview, a lock screen. Through XWayland a panel
// is told only that the pointer left when such a surface comes over it, as it
// is for a compositor's own leaves under a resting pointer; the shell's word
// tells the two apart. AppRoot hands one down; tests script their own.
class ShellCover : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ShellCover() override;

    virtual bool covers() const = 0;
    // A leave came that the cover may explain: a shell that tells no change of
    // its own (KWin's effects) is asked now, and `changed` follows if it covers.
    virtual void look() { }

signals:
    void changed();
};

// What the shells say on the session bus: GNOME Shell's OverviewActive, the
// lock screens' ActiveChanged (org.gnome.ScreenSaver; org.freedesktop.ScreenSaver
// as KDE's and others' lockers tell it), and, when asked, KWin's active
// full-screen effects (its overview, window view and desktop grid), followed
// every second while one runs since KWin tells no change of them.
class DBusShellCover final : public ShellCover {
    Q_OBJECT
public:
    DBusShellCover(QDBusConnection bus, Scheduler &scheduler, QObject *parent = nullptr);
    ~DBusShellCover() override;

    bool covers() const override { return m_overview || m_gnomeLocked || m_locked || m_effect; }
    void look() override;

    // KWin's effects that cover the screen and take the pointer.
    static const QStringList &coveringEffects();

private slots:
    void shellPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &);
    void gnomeLockChanged(bool active);
    void lockChanged(bool active);

private:
    void set(bool &fact, bool value);
    void askKWin();

    QDBusConnection m_bus;
    Scheduler &m_scheduler;
    bool m_overview = false;
    bool m_gnomeLocked = false;
    bool m_locked = false;
    bool m_effect = false;
    bool m_asking = false;
    TaskHandle m_follow;
};

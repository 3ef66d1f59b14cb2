#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <memory>

// Whether a selection of the X screen's (a compositor's _NET_WM_CM_S<n>, a
// tray's _NET_SYSTEM_TRAY_S<n>) has an owner, heard through XFixes as owners
// come and go, never polled. Internal to Platform.
class X11Selection final : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The selection named `prefix` and the default screen's number; null off
    // X11 or without XFixes.
    static std::unique_ptr<X11Selection> ofScreen(const QByteArray &prefix);
    ~X11Selection() override;

    bool owned() const { return m_owned; }

signals:
    void ownedChanged(bool owned);

private:
    X11Selection(std::uint32_t selection, std::uint8_t firstEvent, bool owned);
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

    std::uint32_t m_selection;
    std::uint8_t m_firstEvent;
    bool m_owned;
};

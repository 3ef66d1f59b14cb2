#pragma once

#include "Desktop.h"
#include "PanelWindow.h"

#include <QByteArray>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <memory>

class PanelReachWindow;
class QQmlEngine;
class Screens;

// The Qt window of a floating panel, hosting its QML view. It reports the
// pointer entering, moving and leaving, an Escape no view took and the focus
// leaving, and becomes the key window when pressed (so the header's keys
// arrive) or asked; losing the focus makes it refuse the focus again, so
// showing or hovering it never steals it.
class PanelHostingView final : public QQuickWindow {
public:
    PanelHostingView();

    std::function<void(bool)> pointerChanged;
    std::function<void()> pointerMoved;
    std::function<void()> escape;
    // A press is about to take the keyboard.
    std::function<void()> takingFocus;
    // The keyboard focus left the window.
    std::function<void()> focusLost;
    // The keyboard came back without a press or a request.
    std::function<void()> focusReturned;

    // Takes the keyboard as a press does.
    void takeKeyboard();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The keyboard left while the window held it: X may hand it back.
    bool m_mayReturn = false;
};

// A panel on screen: a frameless, transparent window that stays on top and
// takes no focus until pressed. Levels all mean stay-on-top here. On X11 the
// window is out of the window manager's hands (every workspace, kept through
// "show desktop", in no task bar or switcher); the collection behaviour
// decides whether it stays off a display whose topmost normal window is full
// screen or above that window. It is raised only when it comes on screen and
// when a managed window has been stacked above it, and a press that took the
// keyboard gives it back when the panel folds or goes. Where the window
// manager lowers docks below full-screen windows of any program (mutter on
// Wayland), a panel that stays off full screen is a dock the window manager
// stacks instead, and is never raised by us.
class FloatingPanel final : public PanelWindow {
public:
    static constexpr Qt::WindowFlags baseFlags
        = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    // The collection behaviour's flag for "never beside a full-screen window".
    static constexpr std::uint64_t fullScreenNone = 1 << 9;

    // `qml` is the view's source, as text importing its modules; `properties`
    // are its initial ones. The panel is off screen until orderFront().
    FloatingPanel(Screens &screens, Desktop &desktop, Scheduler &scheduler, QQmlEngine &engine,
        const QByteArray &qml, const QVariantMap &properties = {});
    ~FloatingPanel() override;

    PanelHostingView &window() const { return *m_window; }
    // The window over the reach; null before the panel first had one.
    QWindow *reachWindow() const;
    QQuickItem *content() const { return m_content; }
    // What went wrong making the view; empty when it was made.
    QString contentErrors() const { return m_contentErrors; }
    // A dock of the window manager's, not out of its hands.
    bool isDock() const { return m_dock; }
    bool isManaged() const override { return m_dock; }

protected:
    void applyFrame(const Rect &frame) override;
    void applyLevel(int level) override;
    void applyCollectionBehavior(std::uint64_t behavior) override;
    void applyTitle(const QString &title) override;
    void applyShadow(bool shadow) override;
    void applyIgnoresMouseEvents(bool ignores) override;
    void applyVisible(bool visible) override;
    void applyClose() override;
    void applyMakeKey() override;
    void applyResignKey() override;
    void applyReach(const Rect &reach) override;
    bool drawnAt(Point point) const override;

private:
    // Puts the window on screen or takes it off, as ordered and as a full-screen window allows.
    void showAsAllowed();
    void showReach(bool shown);
    // The pointer crossed one of the panel's two windows: the panel hears of
    // it only when the pointer comes onto the pair or leaves both.
    void crossed(bool reach, bool inside);
    bool keptAwayByFullScreen() const;
    void keepAboveManagedWindows();
    // A dock or out of the window manager's hands, as the desktop and the full-screen choice ask.
    void chooseKind();
    void giveKind(QWindow &window) const;

    Screens &m_screens;
    Desktop &m_desktop;
    // Who had the keyboard before a press took it.
    Desktop::WindowId m_focusBefore = 0;
    std::uint64_t m_behavior = 0;
    bool m_dock = false;
    std::unique_ptr<PanelHostingView> m_window;
    std::unique_ptr<PanelReachWindow> m_reach;
    // The window has drawn since it was last shown.
    bool m_windowDrawn = false;
    QMetaObject::Connection m_drawn;
    bool m_overWindow = false;
    bool m_overReach = false;
    // A leave from one window, told unless the entry into the other follows with it.
    bool m_leavePending = false;
    QPointer<QQuickItem> m_content;
    QString m_contentErrors;
};

#include "FloatingPanel.h"

#include "PanelModel.h"
#include "Screens.h"
#include "WindowEventLog.h"
#include "X11Compositor.h"
#include "X11Desktop.h"

#include <QKeyEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRasterWindow>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>
#include <utility>

PanelHostingView::PanelHostingView()
{
    setFlags(FloatingPanel::baseFlags);
    // Rounded panels: whatever the view leaves undrawn shows what lies behind.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
}

namespace {
QByteArray titleForLog(const QWindow &window)
{
    return window.title().isEmpty() ? QByteArrayLiteral("-") : window.title().toUtf8();
}
} // namespace

bool PanelHostingView::event(QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        // The window itself is the one area it tracks, so every crossing is its own.
        qCDebug(lcHover, "%s own=1 %s", event->type() == QEvent::Enter ? "mouseEntered" : "mouseExited",
            titleForLog(*this).constData());
        if (pointerChanged)
            pointerChanged(event->type() == QEvent::Enter);
    } else if (event->type() == QEvent::MouseMove && pointerMoved) {
        pointerMoved();
    }
    return QQuickWindow::event(event);
}

void PanelHostingView::resizeEvent(QResizeEvent *event)
{
    QQuickWindow::resizeEvent(event);
    // The tracked area follows the window's bounds; the log shows them as they now are.
    const QSize bounds = event->size();
    qCDebug(lcHover, "reset tracking %s bounds={{0, 0}, {%d, %d}}", titleForLog(*this).constData(),
        bounds.width(), bounds.height());
}

void PanelHostingView::keyPressEvent(QKeyEvent *event)
{
    // Items accept what they take; without a focused item nothing does.
    event->ignore();
    QQuickWindow::keyPressEvent(event);
    if (event->isAccepted() || event->key() != Qt::Key_Escape || !escape)
        return;
    event->accept();
    escape();
}

void PanelHostingView::takeKeyboard()
{
    // Qt refuses to activate a window that accepts no focus: lift that first.
    if (!flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    if (takingFocus)
        takingFocus();
    setFlag(Qt::WindowDoesNotAcceptFocus, false);
    requestActivate();
}

void PanelHostingView::mousePressEvent(QMouseEvent *event)
{
    takeKeyboard();
    QQuickWindow::mousePressEvent(event);
}

void PanelHostingView::focusInEvent(QFocusEvent *event)
{
    QQuickWindow::focusInEvent(event);
    // X hands the keyboard back when another program's grab of it ends (a menu, a window switcher),
    // though the window refused it meanwhile: it holds the keyboard again, so folding gives it back.
    if (!std::exchange(m_mayReturn, false) || !flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    setFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (focusReturned)
        focusReturned();
}

void PanelHostingView::focusOutEvent(QFocusEvent *event)
{
    QQuickWindow::focusOutEvent(event);
    // Lost while taken, not given back.
    m_mayReturn = !flags().testFlag(Qt::WindowDoesNotAcceptFocus);
    setFlag(Qt::WindowDoesNotAcceptFocus, true);
    if (focusLost)
        focusLost();
}

// Draws nothing and only takes the pointer: where XWayland follows the pointer
// only over X windows, this keeps it followed beside the panel.
class PanelReachWindow final : public QRasterWindow {
public:
    PanelReachWindow()
    {
        setFlags(FloatingPanel::baseFlags);
        QSurfaceFormat surface = format();
        surface.setAlphaBufferSize(8);
        setFormat(surface);
    }

    std::function<void(bool)> pointerChanged;
    std::function<void()> pointerMoved;
    // The reach lies over the tab's outer part, whose clicks are the tab's.
    std::function<void(QMouseEvent &)> pointerPressed;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            qCDebug(lcHover, "%s reach %s", event->type() == QEvent::Enter ? "mouseEntered" : "mouseExited",
                qPrintable(title()));
            if (pointerChanged)
                pointerChanged(event->type() == QEvent::Enter);
        } else if (event->type() == QEvent::MouseMove && pointerMoved) {
            pointerMoved();
        }
        const bool press = event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
        if (press && pointerPressed)
            pointerPressed(static_cast<QMouseEvent &>(*event));
        return QRasterWindow::event(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), size()), Qt::transparent);
    }
};

FloatingPanel::FloatingPanel(Screens &screens, Desktop &desktop, Scheduler &scheduler, QQmlEngine &engine,
    const QByteArray &qml, const QVariantMap &properties)
    : PanelWindow(scheduler)
    , m_screens(screens)
    , m_desktop(desktop)
    , m_window(std::make_unique<PanelHostingView>())
{
    m_window->pointerChanged = [this](bool inside) { crossed(false, inside); };
    m_window->pointerMoved = [this] {
        if (pointerMoved)
            pointerMoved();
    };
    m_window->escape = [this] {
        if (escape)
            escape();
    };
    m_window->takingFocus = [this] { m_focusBefore = m_desktop.activeWindow(); };
    m_window->focusLost = [this] {
        if (keyboardLeft)
            keyboardLeft();
    };
    m_window->focusReturned = [this] {
        if (keyboardReturned)
            keyboardReturned();
    };
    X11Desktop::floatAboveWindows(*m_window);
    WindowEventLog::start();
    m_drawn = QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, m_window.get(), [this] {
        if (std::exchange(m_windowDrawn, true) || !m_reach)
            return;
        showReach(isVisible() && !keptAwayByFullScreen());
    });
    // Where the compositor offers it, the glass frosts what lies behind.
    X11Desktop::setBlurBehind(*m_window, true);
    QObject::connect(&desktop, &Desktop::fullScreenChanged, m_window.get(), [this] { showAsAllowed(); });
    QObject::connect(
        &desktop, &Desktop::stackingChanged, m_window.get(), [this] { keepAboveManagedWindows(); });
    QObject::connect(&desktop, &Desktop::windowManagerChanged, m_window.get(), [this] { chooseKind(); });

    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/Orvel/Panels/FloatingPanel.qml")));
    QObject *object = component.createWithInitialProperties(properties, engine.rootContext());
    m_content = qobject_cast<QQuickItem *>(object);
    if (!m_content) {
        m_contentErrors = component.isError() ? component.errorString() : QStringLiteral("not an item");
        qWarning().noquote() << "A floating panel's view could not be made:" << m_contentErrors;
        delete object;
        return;
    }
    m_content->setParentItem(m_window->contentItem());
    // The window alone decides its size, also while it is hidden; the view fills it.
    PanelHostingView *window = m_window.get();
    const auto fill = [this, window] {
        if (m_content)
            m_content->setSize(window->size());
    };
    QObject::connect(window, &QWindow::widthChanged, m_content, fill);
    QObject::connect(window, &QWindow::heightChanged, m_content, fill);
    fill();
}

FloatingPanel::~FloatingPanel()
{
    QObject::disconnect(m_drawn);
    if (m_reach) {
        m_reach->pointerChanged = nullptr;
        m_reach->pointerMoved = nullptr;
        m_reach->pointerPressed = nullptr;
    }
    m_window->pointerChanged = nullptr;
    m_window->pointerMoved = nullptr;
    m_window->escape = nullptr;
    m_window->takingFocus = nullptr;
    m_window->focusLost = nullptr;
    m_window->focusReturned = nullptr;
    delete m_content.data();
}

QWindow *FloatingPanel::reachWindow() const
{
    return m_reach.get();
}

void FloatingPanel::crossed(bool reach, bool inside)
{
    bool &over = reach ? m_overReach : m_overWindow;
    const bool other = reach ? m_overWindow : m_overReach;
    // Without a reach every crossing of the window is the panel's, as it comes.
    if (!reach && !m_leavePending && !(m_reach && m_reach->isVisible())) {
        over = inside;
        if (pointerChanged)
            pointerChanged(inside);
        return;
    }
    if (over == inside && reach)
        return;
    over = inside;
    if (inside) {
        // From one window of the pair to the other: the pointer never left the panel.
        if (std::exchange(m_leavePending, false) || other)
            return;
        if (pointerChanged)
            pointerChanged(true);
        return;
    }
    if (other || m_leavePending)
        return;
    // X tells the entry into the other window right after this leave.
    m_leavePending = true;
    QMetaObject::invokeMethod(
        m_window.get(),
        [this] {
            if (!std::exchange(m_leavePending, false) || m_overWindow || m_overReach)
                return;
            if (pointerChanged)
                pointerChanged(false);
        },
        Qt::QueuedConnection);
}

void FloatingPanel::applyReach(const Rect &reach)
{
    if (!reach.isEmpty()) {
        if (!m_reach) {
            m_reach = std::make_unique<PanelReachWindow>();
            m_reach->pointerChanged = [this](bool inside) { crossed(true, inside); };
            m_reach->pointerMoved = [this] {
                if (pointerMoved)
                    pointerMoved();
            };
            m_reach->pointerPressed = [this](QMouseEvent &press) {
                const QPointF global = press.globalPosition();
                if (!m_window->geometry().contains(global.toPoint()))
                    return;
                QMouseEvent forwarded(press.type(), m_window->mapFromGlobal(global), global, press.button(),
                    press.buttons(), press.modifiers());
                QCoreApplication::sendEvent(m_window.get(), &forwarded);
            };
            giveKind(*m_reach);
            m_reach->setTitle(m_window->title());
        }
        m_screens.place(*m_reach, reach);
    }
    showReach(isVisible() && !keptAwayByFullScreen());
}

void FloatingPanel::showReach(bool shown)
{
    if (!m_reach)
        return;
    // Mapped once the window has drawn: sway stacks the windows it does not manage in the order their
    // first pictures come, and the reach goes above the window.
    const bool wanted = shown && !reach().isEmpty() && m_windowDrawn;
    if (wanted == m_reach->isVisible())
        return;
    qCDebug(lcHover, "reach %s %s %s", wanted ? "shown" : "hidden", titleForLog(*m_window).constData(),
        WindowEventLog::text(m_reach->geometry()).constData());
    if (wanted) {
        m_reach->show();
        // Above the window, where the two overlap, so a pointer coming there is the reach's from the
        // start. A dock mapped later lies above the other already, and the window manager ignores
        // (or, for mutter, holds against us) a dock's wish to be stacked.
        if (!m_dock)
            X11Desktop::stackAbove(*m_reach, *m_window);
        return;
    }
    m_reach->hide();
    // The pointer on it went with it.
    if (m_overReach)
        crossed(true, false);
}

void FloatingPanel::applyFrame(const Rect &frame)
{
    m_screens.place(*m_window, frame);
    // Moved onto or off a display with a full-screen window.
    if (!m_desktop.fullScreenAreas().isEmpty())
        showAsAllowed();
}

void FloatingPanel::applyLevel(int)
{
    // Every level is stay-on-top, which the window's flags already say.
}

void FloatingPanel::applyCollectionBehavior(std::uint64_t behavior)
{
    // Every workspace, "show desktop" and the window cycle are the window's
    // nature on X11; only the full-screen choice acts.
    const bool changed = behavior != m_behavior;
    m_behavior = behavior;
    if (!changed)
        return;
    chooseKind();
    showAsAllowed();
}

void FloatingPanel::chooseKind()
{
    const bool dock = (m_behavior & fullScreenNone) && m_desktop.lowersDocksUnderFullScreen();
    if (dock == m_dock)
        return;
    m_dock = dock;
    qCDebug(lcHover, "kind %s %s", dock ? "dock" : "override-redirect", titleForLog(*m_window).constData());
    // A window's kind counts from its next mapping on: both windows come back as the new kind.
    const bool mapped = m_window->isVisible();
    if (m_reach)
        m_reach->hide();
    m_window->hide();
    giveKind(*m_window);
    if (m_reach)
        giveKind(*m_reach);
    if (mapped)
        showAsAllowed();
}

void FloatingPanel::giveKind(QWindow &window) const
{
    if (m_dock)
        X11Desktop::floatAsDock(window);
    else
        X11Desktop::floatAboveWindows(window);
}

void FloatingPanel::applyTitle(const QString &title)
{
    m_window->setTitle(title);
}

void FloatingPanel::applyShadow(bool shadow)
{
    X11Desktop::setShadow(*m_window, shadow);
}

void FloatingPanel::applyIgnoresMouseEvents(bool ignores)
{
    m_window->setFlag(Qt::WindowTransparentForInput, ignores);
}

void FloatingPanel::applyVisible(bool)
{
    showAsAllowed();
}

bool FloatingPanel::keptAwayByFullScreen() const
{
    if (!(m_behavior & fullScreenNone))
        return false;
    const QRect at = m_window->geometry();
    const QList<QRect> areas = m_desktop.fullScreenAreas();
    return std::any_of(areas.begin(), areas.end(), [&at](const QRect &area) { return area.intersects(at); });
}

void FloatingPanel::showAsAllowed()
{
    const bool keptAway = keptAwayByFullScreen();
    setKeptAway(keptAway);
    if (isVisible() && !keptAway) {
        if (!m_window->isVisible()) {
            m_windowDrawn = false;
            qCDebug(lcHover, "shown %s %s", titleForLog(*m_window).constData(),
                WindowEventLog::text(m_window->geometry()).constData());
            // Mapping leaves a window where it was stacked, or on top when new: it goes just above the
            // managed windows once mapped (a compositor sorts a window it draws only from then on).
            m_window->show();
            // A dock is the window manager's to stack.
            if (!m_dock) {
                qCDebug(lcHover, "raised %s as shown", titleForLog(*m_window).constData());
                m_desktop.raise(*m_window);
            }
        }
        showReach(true);
        return;
    }
    const bool reachShown = m_reach && m_reach->isVisible();
    if (reachShown)
        m_reach->hide();
    if (!m_window->isVisible() && !reachShown)
        return;
    applyResignKey();
    qCDebug(lcHover, "hidden %s keptAway=%d", titleForLog(*m_window).constData(), int(keptAway));
    m_window->hide();
    m_overWindow = m_overReach = m_leavePending = false;
    // The full-screen window has the pointer now.
    if (isVisible() && pointerChanged)
        pointerChanged(false);
}

void FloatingPanel::keepAboveManagedWindows()
{
    if (!m_dock && m_window->isVisible() && m_desktop.managedWindowAbove(*m_window)) {
        qCDebug(lcHover, "raised %s above a managed window", titleForLog(*m_window).constData());
        m_desktop.raise(*m_window);
        if (m_reach && m_reach->isVisible())
            X11Desktop::stackAbove(*m_reach, *m_window);
    }
}

void FloatingPanel::applyMakeKey()
{
    // Kept away or ordered out, it has no keys to take.
    if (!m_window->isVisible())
        return;
    m_window->takeKeyboard();
    m_desktop.giveKeyboard(*m_window);
}

void FloatingPanel::applyResignKey()
{
    // A press lifted the refusal; losing the focus brings it back, so it tells who holds the keyboard.
    if (m_window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    m_window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    m_desktop.giveFocusBack(std::exchange(m_focusBefore, 0));
}

bool FloatingPanel::drawnAt(Point point) const
{
    // Without a compositor the window is cut to its outline, and X sees the pointer only there.
    const X11Compositor *compositor = X11Compositor::instance();
    const std::optional<QRegion> clip = compositor ? compositor->clip(*m_window) : std::nullopt;
    if (!clip)
        return true;
    const QPointF local
        = (m_screens.toQt(point) - QPointF(m_window->geometry().topLeft())) * m_window->devicePixelRatio();
    return clip->contains(QPoint(int(std::floor(local.x())), int(std::floor(local.y()))));
}

void FloatingPanel::applyClose()
{
    if (m_reach)
        m_reach->close();
    m_window->close();
}

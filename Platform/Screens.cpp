/*
 * Converts between Qt's global coordinates, which grow downward, and frames whose origin is the
 * bottom-left of the primary display and which grow upward. It builds a ScreenInfo for each
 * QScreen. SystemScreens numbers screens in the order it first sees them. It emits changed when a
 * screen is added or removed, when the primary screen changes, when any geometry changes, and when
 * Wayland outputs change. screens() adds the matched Wayland output's connector name and maker,
 * and a declared notch on the primary screen.
 */
#include "Screens.h"

#include "WaylandSession.h"
#include "WindowEventLog.h"
#include "X11Connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

// The notch width is the gap between the right area's left edge and the left area's right edge,
// floored at zero. For example, a left area ending at 700 and a right area starting at 812 give
// width 112 and notchMinX 700. notchMinX is set only when the width is positive.
ScreenGeometry ScreenInfo::geometry() const
{
    double notchWidth = 0;
    if (auxiliaryTopLeftArea && auxiliaryTopRightArea)
        notchWidth = std::max(auxiliaryTopRightArea->minX() - auxiliaryTopLeftArea->maxX(), 0.0);
    std::optional<double> notchMinX;
    if (auxiliaryTopLeftArea && notchWidth > 0)
        notchMinX = auxiliaryTopLeftArea->maxX();
    return ScreenGeometry(frame, visibleFrame, notchWidth, topInset, notchMinX);
}

Screens::~Screens() = default;

void Screens::place(QWindow &window, const Rect &frame) const
{
    const QRect placed = toQt(frame);
    WindowEventLog::asked(window, placed);
    window.setGeometry(placed);
}

QRect Screens::toQt(const Rect &frame, const QRect &primary)
{
    // Qt counts down from the primary display's top edge, the frame up from its bottom edge.
    const double left = primary.x() + frame.minX();
    // With the primary screen at (0,0) and 1080 high, a frame with minY 100 and height 200 has
    // maxY 300, so its Qt top is 780.
    const double top = primary.y() + primary.height() - frame.maxY();
    return QRect(int(std::lround(left)), int(std::lround(top)), int(std::lround(frame.width())),
        int(std::lround(frame.height())));
}

QPointF Screens::toQt(Point point, const QRect &primary)
{
    return QPointF(primary.x() + point.x, primary.y() + primary.height() - point.y);
}

Rect Screens::fromQt(const QRectF &rect, const QRect &primary)
{
    // The inverse of toQt. A Qt rect at y 780 with height 200 on that 1080-high primary gives
    // bottom 100.
    const double bottom = primary.y() + primary.height() - (rect.y() + rect.height());
    return Rect(rect.x() - primary.x(), bottom, rect.width(), rect.height());
}

Point Screens::fromQtGlobal(const QPointF &point)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    // Without a primary screen the empty QRect has zero x, y and height, so only the y axis is
    // flipped.
    return fromQt(QRectF(point, QSizeF(0, 0)), primary ? primary->geometry() : QRect()).origin;
}

std::optional<QSizeF> Screens::parseNotch(const QString &text)
{
    // Accepts "W x H" with optional decimals, spaces and either case of x. For example, " 200 x
    // 32.5 " gives 200 by 32.5. Signs are not matched, so the check below rejects only zero sizes
    // such as "0x10".
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*[xX]\\s*(\\d+(?:\\.\\d+)?)\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

ScreenInfo Screens::withNotch(ScreenInfo screen, QSizeF notch)
{
    const Rect &frame = screen.frame;
    // A notch larger than the frame is clamped to it. A 1512 by 982 frame at the origin with a 200
    // by 32 notch gives side 656 and top 950. The left area is then (0,950,656,32) and the right
    // area is (856,950,656,32), from which geometry() gives width 200 and notchMinX 656.
    const double width = std::min(notch.width(), frame.width());
    const double height = std::min(notch.height(), frame.height());
    const double side = (frame.width() - width) / 2;
    const double top = frame.maxY() - height;
    screen.topInset = height;
    screen.auxiliaryTopLeftArea = Rect(frame.minX(), top, side, height);
    screen.auxiliaryTopRightArea = Rect(frame.maxX() - side, top, side, height);
    // The bar beside the housing is not room for windows.
    const Rect &visible = screen.visibleFrame;
    // Only a visible frame reaching into the notch band is cut, so that its top becomes the band's
    // bottom. The height is floored at zero when the visible frame starts above the band.
    if (visible.maxY() > top)
        screen.visibleFrame
            = Rect(visible.minX(), visible.minY(), visible.width(), std::max(top - visible.minY(), 0.0));
    return screen;
}

ScreenInfo Screens::withOutput(ScreenInfo screen, const WaylandOutput &output)
{
    const QString connector = output.name.simplified();
    // The compositor's connector name replaces Qt's, and Qt's name is kept in x11Name, but only
    // when the two differ and the connector name is not blank.
    if (!connector.isEmpty() && connector != screen.name) {
        screen.x11Name = screen.name;
        screen.name = connector;
    }
    // A monitor X11 could read keeps what it said there.
    if (screen.manufacturer.isEmpty() && screen.model.isEmpty()) {
        screen.manufacturer = output.make.simplified();
        screen.model = output.model.simplified();
        const QString name = WaylandOutputs::displayName(output);
        if (!name.isEmpty())
            screen.localizedName = name;
    }
    return screen;
}

// MARK: - System

SystemScreens::SystemScreens(QObject *parent)
    : Screens(parent)
    , m_notch(declaredNotch())
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Without a QGuiApplication the constructor returns before connecting anything, leaving
    // m_xwayland at its default.
    if (!application)
        return;
    m_xwayland = onXWayland();
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    // Each handler updates the numbers before emitting, so a listener that reads screens() sees
    // the new set.
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watch(screen);
        emit changed();
    });
    connect(application, &QGuiApplication::screenRemoved, this, [this](QScreen *screen) {
        forget(screen);
        emit changed();
    });
    connect(application, &QGuiApplication::primaryScreenChanged, this, &Screens::changed);
}

SystemScreens::SystemScreens(WaylandSession &wayland, QObject *parent)
    : SystemScreens(parent)
{
    // Set after the delegated constructor has run, so that constructor's work happens with no
    // Wayland session.
    m_wayland = &wayland;
    connect(&wayland, &WaylandSession::outputsChanged, this, &Screens::changed);
}

bool SystemScreens::onXWayland()
{
    // First asks the X server for the XWAYLAND extension, with the length excluding the
    // terminating zero. Failing that, it falls back to screen names that start with XWAYLAND.
    xcb_connection_t *c = x11::connection();
    if (!c)
        return false;
    static const char name[] = "XWAYLAND";
    x11::Reply<xcb_query_extension_reply_t> reply(
        xcb_query_extension_reply(c, xcb_query_extension(c, std::uint16_t(sizeof name - 1), name), nullptr));
    if (reply && reply->present)
        return true;
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
        [](const QScreen *screen) { return screen->name().startsWith(QLatin1String("XWAYLAND")); });
}

std::optional<QSizeF> SystemScreens::declaredNotch()
{
    return parseNotch(qEnvironmentVariable("ORVEL_TEST_NOTCH"));
}

void SystemScreens::watch(QScreen *screen)
{
    if (m_numbers.contains(screen))
        return;
    // Numbers start at 1 and only grow, so none is reused, and 0 in screens() means a screen that
    // was never watched.
    m_numbers.insert(screen, ++m_lastNumber);
    connect(screen, &QScreen::geometryChanged, this, &Screens::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &Screens::changed);
    // A later screen object at the same address must not inherit the number.
    connect(screen, &QObject::destroyed, this, [this, screen] { m_numbers.remove(screen); });
}

void SystemScreens::forget(QScreen *screen)
{
    // Drops every connection from the screen to this object, including the destroyed handler set
    // up in watch.
    disconnect(screen, nullptr, this, nullptr);
    m_numbers.remove(screen);
}

QRect SystemScreens::primaryGeometry() const
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

QList<ScreenInfo> SystemScreens::screens() const
{
    QList<ScreenInfo> result;
    const QScreen *primaryScreen = QGuiApplication::primaryScreen();
    const QRect primary = primaryGeometry();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<std::optional<WaylandOutput>> outputs;
    // Wayland outputs are matched by each screen's geometry in native pixels.
    if (m_wayland) {
        QList<QRect> native;
        for (const QScreen *screen : screens)
            native.append(DisplayPixels{screen->geometry(), screen->devicePixelRatio()}.native());
        outputs = WaylandOutputs::match(native, m_wayland->outputs());
    }
    for (const QScreen *screen : screens) {
        ScreenInfo info;
        info.name = screen->name();
        // When both manufacturer and model are blank, the display name falls back to Qt's screen
        // name.
        const QString model
            = (screen->manufacturer() + QLatin1Char(' ') + edidText(screen->model())).simplified();
        info.localizedName = model.isEmpty() ? screen->name() : model;
        info.manufacturer = screen->manufacturer();
        info.model = screen->model();
        info.serialNumber = screen->serialNumber();
        info.number = m_numbers.value(screen, 0);
        info.frame = fromQt(screen->geometry(), primary);
        info.visibleFrame = fromQt(screen->availableGeometry(), primary);
        info.primary = screen == primaryScreen;
        // result.size() equals the loop index, so the i-th match applies to the i-th screen. A
        // shorter list or an empty entry leaves the screen as Qt reported it.
        if (const qsizetype at = result.size(); at < outputs.size() && outputs[at])
            info = withOutput(info, *outputs[at]);
        // The notch is applied after the output merge, and only to the primary screen.
        if (info.primary && m_notch)
            info = withNotch(info, *m_notch);
        result.append(info);
    }
    return result;
}

Point SystemScreens::pointer() const
{
    // The middle of the pixel under the pointer, so a window's edge rows count as inside it.
    return fromQtGlobal(QPointF(QCursor::pos()) + QPointF(0.5, 0.5));
}

/*
 * Keeps the list of full-screen display areas for a Wayland session. `refresh` merges the areas
 * that the X11 desktop reports with those `WaylandOutputs` derives from the compositor's outputs
 * and toplevels, measured against Qt's screens. It runs again whenever any of these sources or any
 * screen changes, and emits `fullScreenChanged` only when the merged list differs. Every other
 * query or action goes straight to the X11 desktop.
 */
#include "WaylandDesktop.h"

#include "DesktopStacking.h"
#include "WaylandSession.h"

#include <QGuiApplication>
#include <QScreen>

WaylandDesktop::WaylandDesktop(Desktop &x11, WaylandSession &session, QObject *parent)
    : Desktop(parent)
    , m_x11(x11)
    , m_session(session)
{
    connect(&x11, &Desktop::fullScreenChanged, this, &WaylandDesktop::refresh);
    // Stacking and window-manager changes are passed on unchanged, since those answers come from
    // X11.
    connect(&x11, &Desktop::stackingChanged, this, &Desktop::stackingChanged);
    connect(&x11, &Desktop::windowManagerChanged, this, &Desktop::windowManagerChanged);
    connect(&session, &WaylandSession::outputsChanged, this, &WaylandDesktop::refresh);
    connect(&session, &WaylandSession::toplevelsChanged, this, &WaylandDesktop::refresh);
    // A display that comes, goes or moves may now lie where a covered output lies.
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &WaylandDesktop::refresh);
        connect(screen, &QScreen::physicalDotsPerInchChanged, this, &WaylandDesktop::refresh);
    };
    // Without a GUI application no screens are watched, and only the X11 and compositor signals
    // trigger a refresh.
    if (qGuiApp) {
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (QScreen *screen : screens)
            watch(screen);
        // A new screen is watched before the refresh, so its later moves are heard too.
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
            watch(screen);
            refresh();
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WaylandDesktop::refresh);
    }
    // The first fill runs before anyone can connect, so its signal reaches no one.
    refresh();
}

bool WaylandDesktop::lowersDocksUnderFullScreen() const
{
    return DesktopStacking::lowersDocksUnderFullScreen(m_x11.windowManager());
}

void WaylandDesktop::refresh()
{
    QList<DisplayPixels> displays;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        displays.append(DisplayPixels{screen->geometry(), screen->devicePixelRatio()});
    QList<QRect> areas = m_x11.fullScreenAreas();
    const QList<QRect> native
        = WaylandOutputs::fullScreenAreas(displays, m_session.outputs(), m_session.toplevels());
    // X11's areas come first, and compositor areas are added only when not already listed. Exact
    // duplicates drop, but overlapping different rectangles both stay.
    for (const QRect &area : native) {
        if (!areas.contains(area))
            areas.append(area);
    }
    // The comparison depends on order, so the same areas in another order still count as a change.
    if (areas == m_fullScreen)
        return;
    m_fullScreen = areas;
    emit fullScreenChanged();
}

/*
 * Builds the app's objects in dependency order, each taking references to objects made before it:
 * preferences, playback coordinator, dashboard state, one QML engine, screens and desktop, display
 * catalog, menus, panels and finally the delegate. production() creates the real platform services
 * inside Owned and describes them to the constructor through Outside. The public constructor takes
 * any Outside and owns nothing of it. Because later objects hold references to earlier ones, the
 * destructor tears down the window side before the engine and the owners it exposes.
 * performPlaybackIntent carries the widgets' transport commands through the same coordinator.
 */
#include "AppRoot.h"

#include "Announcer.h"
#include "AppDelegate.h"
#include "ArtworkImageProvider.h"
#include "AutomationConsentDialog.h"
#include "DashboardState.h"
#include "DashboardWindow.h"
#include "Defaults.h"
#include "Desktop.h"
#include "DisplayCatalog.h"
#include "LoginItem.h"
#include "MenuTracker.h"
#include "PanelManager.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "PrivateFiles.h"
#include "QmlModules.h"
#include "QmlOwners.h"
#include "Scheduler.h"
#include "Screens.h"
#include "SharedStore.h"
#include "ShellCover.h"
#include "SkillBarView.h"
#include "SpotifyBridge.h"
#include "SystemAppearance.h"
#include "TrayHost.h"
#include "WaylandDesktop.h"
#include "WaylandSession.h"
#include "WidgetCenter.h"
#include "Workspace.h"
#include "X11Desktop.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>

// Members are built in declaration order. Defaults and the tray host take the current scheduler,
// and the login item takes the running executable's path. The Wayland-only pointers stay null
// unless production fills them.
struct AppRoot::Owned {
    DBusWorkspace workspace;
    // Settings are written off the main thread, a burst of changes at once.
    Defaults defaults{Defaults::standardFilePath(), Scheduler::current()};
    DBusWidgetCenter widgetCenter;
    AutostartLoginItem loginItem{
        AutostartLoginItem::standardFilePath(), QCoreApplication::applicationFilePath()};
    ScreenReaderAnnouncer announcer;
    // On a Wayland session: what the compositor tells of its outputs and native windows.
    std::unique_ptr<WaylandSession> wayland;
    std::unique_ptr<PlainDesktop> plainDesktop;
    std::unique_ptr<WaylandDesktop> waylandDesktop;
    std::unique_ptr<SystemScreens> screens;
    // On a Wayland session: what the shell says of its overview and lock screen.
    std::unique_ptr<DBusShellCover> shellCover;
    DesktopTrayHost trayHost{QDBusConnection::sessionBus(), Scheduler::current()};
};

std::unique_ptr<AppRoot> AppRoot::production()
{
    auto owned = std::make_unique<Owned>();
    // The other kept files' are removed as each is loaded.
    PrivateFiles::removeLeftovers(AutostartLoginItem::standardFilePath());
    owned->workspace.watchSleepAndSession();
    // The consent question is drawn in the user's skin and asked over the
    // dashboard, both known once the owners exist.
    auto consentSurroundings = std::make_shared<ConsentSurroundings>();
    // The fields are filled in declaration order: scheduler, defaults, widget centre, workspace,
    // login item, announcer, bridge, store factory and reduce-motion probe. Then come a null
    // network, so the coordinator makes its own, makeStatusItem true, and an empty quit, which
    // leaves quitting to the event loop.
    Outside outside{Scheduler::current(), owned->defaults, owned->widgetCenter, owned->workspace,
        owned->loginItem, owned->announcer,
        std::make_shared<SpotifyBridge>(Scheduler::current(), automationConsentDialog(consentSurroundings)),
        [] { return SharedStore(); }, [] { return SystemAppearance::shared()->reduceMotion(); }, nullptr,
        true, {}};
    outside.trayHost = &owned->trayHost;
    // Null off X11: the panels then learn nothing of the desktop.
    outside.desktop = X11Desktop::instance();
    // No compositor, or one that refuses us: the panels follow X11 alone.
    owned->wayland = WaylandSession::connectToSession();
    // On Wayland the desktop becomes a WaylandDesktop layered over the X11 desktop, or over a
    // PlainDesktop when X11 gave none. Screens and shell cover come from the session too. Off
    // Wayland both stay null, and the constructor makes its own screens.
    if (WaylandSession *wayland = owned->wayland.get()) {
        Desktop *x11 = outside.desktop;
        if (!x11) {
            owned->plainDesktop = std::make_unique<PlainDesktop>();
            x11 = owned->plainDesktop.get();
        }
        owned->waylandDesktop = std::make_unique<WaylandDesktop>(*x11, *wayland);
        owned->screens = std::make_unique<SystemScreens>(*wayland);
        outside.desktop = owned->waylandDesktop.get();
        owned->shellCover
            = std::make_unique<DBusShellCover>(QDBusConnection::sessionBus(), Scheduler::current());
        outside.shellCover = owned->shellCover.get();
        outside.screens = owned->screens.get();
    }
    // The constructor taking Owned is private, so make_unique cannot reach it.
    auto root = std::unique_ptr<AppRoot>(new AppRoot(std::move(owned), std::move(outside)));
    // The QPointers let the prompt outlive the root. A destroyed Preferences yields
    // Skin::classico, and a destroyed delegate or an unopened dashboard yields no owner.
    consentSurroundings->skin = [preferences = QPointer<Preferences>(&root->preferences())] {
        return preferences ? preferences->skin() : Skin::classico;
    };
    consentSurroundings->owner = [delegate = QPointer<AppDelegate>(&root->delegate())]() -> QWindow * {
        DashboardWindow *dashboard = delegate ? delegate->dashboard() : nullptr;
        return dashboard ? dashboard->window() : nullptr;
    };
    return root;
}

AppRoot::AppRoot(Outside outside)
    : AppRoot(nullptr, std::move(outside))
{
}

AppRoot::AppRoot(std::unique_ptr<Owned> owned, Outside outside)
    : m_owned(std::move(owned))
    , m_outside(std::move(outside))
{
    // Before anything can write them: shared files that cannot be used are set aside.
    m_outside.makeStore().keepUnreadable();

    // Preferences come first: the coordinator and every later owner take a pointer to them.
    m_preferences
        = std::make_unique<Preferences>(Preferences::Services{&m_outside.defaults, m_outside.makeStore,
            &m_outside.scheduler, &m_outside.loginItem, &m_outside.widgetCenter, m_outside.reduceMotion});

    PlaybackCoordinator::Services engine;
    engine.bridge = m_outside.bridge;
    engine.workspace = &m_outside.workspace;
    // The coordinator gets its own store from the factory, apart from the one used above for
    // keepUnreadable.
    engine.store = m_outside.makeStore();
    engine.defaults = &m_outside.defaults;
    engine.scheduler = &m_outside.scheduler;
    engine.widgetCenter = &m_outside.widgetCenter;
    engine.preferences = m_preferences.get();
    engine.announcer = &m_outside.announcer;
    engine.network = m_outside.network;
    m_coordinator = std::make_unique<PlaybackCoordinator>(std::move(engine));

    m_dashboardState = std::make_unique<DashboardState>(nullptr);

    // The one QML engine of every window; views reach the owners through it.
    m_engine = std::make_unique<QQmlEngine>();
    registerOrvelModules(*m_engine);
    QmlOwners::provide(*m_engine, *m_preferences);
    QmlOwners::provide(*m_engine, *m_coordinator);
    QmlOwners::provide(*m_engine, *m_dashboardState);
    ArtworkImageProvider::install(*m_engine, *m_coordinator);

    // Screens and desktop from Outside are borrowed. Only when one is absent is a default made and
    // owned here. From then on, m_screens and m_desktop point at whichever is in use, and neither
    // is null.
    if (!m_outside.screens)
        m_ownScreens = std::make_unique<SystemScreens>();
    m_screens = m_outside.screens ? m_outside.screens : m_ownScreens.get();
    if (!m_outside.desktop)
        m_ownDesktop = std::make_unique<PlainDesktop>();
    m_desktop = m_outside.desktop ? m_outside.desktop : m_ownDesktop.get();
    m_displays = std::make_unique<DisplayCatalog>(DisplayCatalog::Services{m_screens, &m_outside.scheduler,
        DisplayCatalog::floatingPanels(*m_screens, *m_desktop, m_outside.scheduler, *m_engine),
        m_preferences.get()});
    QmlOwners::provide(*m_engine, *m_displays);

    m_menus = std::make_unique<MenuTracker>();
    // These lambdas capture the coordinator and preferences by reference. That stays valid because
    // both outlive the panels, which the destructor resets first.
    PlaybackCoordinator &player = *m_coordinator;
    Preferences &settings = *m_preferences;
    SurfaceWindow::Services windows;
    windows.preferences = m_preferences.get();
    windows.scheduler = &m_outside.scheduler;
    windows.screens = m_screens;
    windows.menus = m_menus.get();
    windows.cover = m_outside.shellCover;
    windows.reportPanel = [&player](const QUuid &panel, bool active) { player.setPanel(panel, active); };
    windows.chrome
        = [&settings, &player](bool peeking) { return SkillBarView::chrome(peeking, settings, player); };
    windows.makeWindow
        = SurfaceWindow::floatingPanels(*m_screens, *m_desktop, m_outside.scheduler, *m_engine);
    m_panels = std::make_unique<PanelManager>(
        PanelManager::Services{m_preferences.get(), m_displays.get(), std::move(windows)});

    PlaybackCoordinator &coordinator = *m_coordinator;
    AppDelegate::Engine delegateEngine;
    delegateEngine.start = [&coordinator] { coordinator.start(); };
    // Termination flushes the coordinator and then writes pending settings through the defaults.
    delegateEngine.flush = [this, &coordinator] {
        coordinator.flush();
        savePendingSettings();
    };
    delegateEngine.refresh = [&coordinator] { return coordinator.refresh(); };
    delegateEngine.openSpotify
        = [&coordinator](bool activates) { return coordinator.openSpotifyAsync(activates); };
    // A track yields its title, which may be empty and which the menu then replaces with the app
    // name. No track yields nullopt.
    delegateEngine.trackTitle = [&coordinator]() -> std::optional<QString> {
        const auto &track = coordinator.snapshot().track;
        return track ? std::optional<QString>(track->title) : std::nullopt;
    };
    // The preview flag is read once here; later changes do not reach the delegate.
    delegateEngine.isPreview = coordinator.isPreview();
    m_delegate = std::make_unique<AppDelegate>(
        AppDelegate::Services{std::move(delegateEngine), *m_preferences, *m_panels, *m_dashboardState,
            m_outside.scheduler, *m_engine, m_outside.makeStatusItem, m_outside.quit, m_outside.trayHost});
    // The track title, track presence and availability all change the menu's header, so each is
    // relayed as statusMenuChanged.
    for (const auto changed : {&PlaybackCoordinator::trackTitleChanged, &PlaybackCoordinator::hasTrackChanged,
             &PlaybackCoordinator::availabilityChanged})
        QObject::connect(&coordinator, changed, m_delegate.get(), &AppDelegate::statusMenuChanged);

    // The widgets' transport buttons run their intent in this process.
    SpotifyPlaybackIntent::setPerformer(
        [&coordinator](WidgetPlaybackAction action) { return performPlaybackIntent(coordinator, action); });
}

AppRoot::~AppRoot()
{
    // The performer is cleared first, so no widget intent can reach a coordinator that is going
    // away.
    SpotifyPlaybackIntent::setPerformer({});
    // Windows go before the engine that made them, the engine before the owners it shows.
    m_delegate.reset();
    m_panels.reset();
    m_menus.reset();
    m_displays.reset();
    // After these resets, the remaining members go in reverse declaration order, ending with
    // Owned. The platform services therefore outlive everything that uses them.
    m_engine.reset();
}

QCoro::Task<void> performPlaybackIntent(PlaybackCoordinator &coordinator, WidgetPlaybackAction action)
{
    // The QPointer detects a coordinator destroyed while this coroutine waits.
    const QPointer<PlaybackCoordinator> guard(&coordinator);
    co_await coordinator.refresh();
    // The refresh comes first so the check sees current state. Not ready, busy or destroyed each
    // throws requiresApp before any command is sent.
    if (!guard || coordinator.snapshot().availability != PlayerAvailability::ready || coordinator.busy())
        throw PlaybackIntentError(PlaybackIntentFailure::requiresApp);
    // play is only a starting value: each WidgetPlaybackAction case sets the command. Toggle picks
    // pause while playing and play otherwise.
    PlaybackCommand command = PlaybackCommand::play();
    switch (action) {
    case WidgetPlaybackAction::toggle:
        command = coordinator.snapshot().isPlaying ? PlaybackCommand::pause() : PlaybackCommand::play();
        break;
    case WidgetPlaybackAction::previous:
        command = PlaybackCommand::previous();
        break;
    case WidgetPlaybackAction::next:
        command = PlaybackCommand::next();
        break;
    }
    co_await coordinator.perform(command);
    // An error key or lost readiness after the command also throws requiresApp, so the widget is
    // told the command did not take.
    if (!guard || coordinator.errorKey() || coordinator.snapshot().availability != PlayerAvailability::ready)
        throw PlaybackIntentError(PlaybackIntentFailure::requiresApp);
}

void AppRoot::savePendingSettings() const
{
    // This goes through Outside's defaults, so it acts on whichever Defaults the root was built
    // with, fakes included.
    m_outside.defaults.flush();
}

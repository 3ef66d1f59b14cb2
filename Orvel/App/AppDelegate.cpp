/*
 * Connects the tray menu, incoming app URLs, relaunch hand-overs and launch and termination events
 * to the panels, the preferences and one dashboard window that is built on first need. Menu
 * choices all go through perform, which maps each MenuAction to a panel call, a preference flip, a
 * dashboard section or quitting. open reduces a burst of URLs to at most one player show and one
 * dashboard open. Engine coroutines run as scheduler tasks through startTask, which logs any
 * std::exception they throw. applicationDidFinishLaunching starts the tray item, engine and
 * panels, and applicationWillTerminate stops the panels and flushes the engine, at most once per
 * delegate.
 */
#include "AppDelegate.h"

#include "DashboardWindow.h"
#include "Localization.h"
#include "OrvelURL.h"
#include "PanelManager.h"
#include "Preferences.h"
#include "Scheduler.h"
#include "SkinPalette.h"
#include "StatusItem.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>

namespace {
Q_LOGGING_CATEGORY(lcApp, "com.velbrandtoro.Orvel.app")
} // namespace

// Only wires signals; nothing starts before applicationDidFinishLaunching. The panel connection
// needs a lambda because dashboardRequested carries only a section, and the lambda leaves the
// skill slot at its default. The direct connection to openDashboard needs openRequested to carry
// both a section and a slot.
AppDelegate::AppDelegate(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The panels ask for the dashboard; they do not reach up into the delegate.
    connect(&m_services.panels, &PanelManager::dashboardRequested, this,
        [this](DashboardSection section) { openDashboard(section); });
    // Nor do the views: they ask the dashboard state.
    connect(&m_services.dashboardState, &DashboardState::openRequested, this, &AppDelegate::openDashboard);
    // Both switches show as checked items in the status menu, so a change to either is relayed as
    // statusMenuChanged.
    connect(&preferences(), &Preferences::notchEnabledChanged, this, &AppDelegate::statusMenuChanged);
    connect(&preferences(), &Preferences::sidebarEnabledChanged, this, &AppDelegate::statusMenuChanged);
}

AppDelegate::~AppDelegate() = default;

// An empty function is dropped rather than spawned. The work is moved into the coroutine's capture
// so it lives as long as the task. Only exceptions derived from std::exception are caught and
// logged.
void AppDelegate::startTask(std::function<QCoro::Task<void>()> work)
{
    if (!work)
        return;
    m_services.scheduler.spawn([work = std::move(work)](TaskHandle) -> QCoro::Task<void> {
        try {
            co_await work();
        } catch (const std::exception &error) {
            qWarning() << "A menu action failed:" << error.what();
        }
    });
}

void AppDelegate::applicationDidFinishLaunching()
{
    // A tray app: its windows come and go, the process stays.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        application->setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    // The tray host may be null here.
    if (m_services.makeStatusItem)
        m_statusItem = StatusItem::make(*this, m_services.trayHost);
    if (m_services.engine.start)
        m_services.engine.start();
    m_services.panels.start();
    // When preferences report that setup is still needed, the dashboard opens at its overview,
    // except with a preview engine.
    if (preferences().needsSetup() && !m_services.engine.isPreview)
        openDashboard(DashboardSection::overview);
}

void AppDelegate::showDashboardRequested()
{
    // The open is deferred to a scheduler task. The QPointer makes the task do nothing if the
    // delegate is destroyed before it runs.
    m_services.scheduler.spawn([self = QPointer<AppDelegate>(this)](TaskHandle) -> QCoro::Task<void> {
        if (self)
            self->openDashboard(DashboardSection::overview);
        co_return;
    });
}

QList<AppDelegate::MenuItem> AppDelegate::statusMenuItems() const
{
    // The title is nullopt when the engine supplies no trackTitle function. The static overload
    // builds the list, so the layout can be computed without a delegate.
    return statusMenuItems(m_services.engine.trackTitle ? m_services.engine.trackTitle() : std::nullopt,
        preferences().notchEnabled(), preferences().sidebarEnabled());
}

QList<AppDelegate::MenuItem> AppDelegate::statusMenuItems(
    const std::optional<QString> &track, bool notchEnabled, bool sidebarEnabled)
{
    // A default MenuItem has an empty title and no action, which isSeparator counts as a
    // separator.
    const MenuItem separator;
    // An empty key means no shortcut, and checked stays nullopt except on the two switches below.
    auto item = [](const char *title, MenuAction action, const char *key = "") {
        return MenuItem{localized(QString::fromUtf8(title)), action, QString::fromLatin1(key), std::nullopt};
    };
    MenuItem notch = item("Notch player", MenuAction::toggleNotch);
    notch.checked = notchEnabled;
    MenuItem sidebar = item("Music sidebar", MenuAction::toggleSidebar);
    sidebar.checked = sidebarEnabled;
    // The first item has no action, so it shows as a disabled header. A nullopt or empty title
    // falls back to the app name: nullopt or "" gives "Orvel", and "Song" gives "Song".
    return {
        // Spotify may play a track whose title it has not told yet.
        MenuItem{
            track && !track->isEmpty() ? *track : QStringLiteral("Orvel"), std::nullopt, {}, std::nullopt},
        separator,
        item("Open Orvel", MenuAction::openDashboard, ","),
        item("Show player", MenuAction::showPlayer),
        item("Your shortcuts", MenuAction::openShortcuts),
        separator,
        notch,
        sidebar,
        separator,
        item("Open Spotify", MenuAction::openSpotify),
        item("Quit Orvel", MenuAction::quit, "q"),
    };
}

void AppDelegate::perform(MenuAction action)
{
    switch (action) {
    case MenuAction::openDashboard:
        openDashboard(DashboardSection::overview);
        break;
    case MenuAction::openShortcuts:
        openDashboard(DashboardSection::shortcuts);
        break;
    case MenuAction::showPlayer:
        m_services.panels.showPlayer();
        break;
    case MenuAction::toggleNotch:
        preferences().setNotchEnabled(!preferences().notchEnabled());
        break;
    case MenuAction::toggleSidebar:
        preferences().setSidebarEnabled(!preferences().sidebarEnabled());
        break;
    case MenuAction::openSpotify:
        // The action does nothing when the engine supplies no openSpotify. Otherwise it is called
        // with true for activates and runs as a scheduler task.
        if (auto open = m_services.engine.openSpotify)
            startTask([open] { return open(true); });
        break;
    case MenuAction::quit:
        // An injected quit takes precedence over quitting the event loop.
        if (m_services.quit)
            m_services.quit();
        else
            QCoreApplication::quit();
        break;
    }
}

bool AppDelegate::applicationShouldHandleReopen()
{
    // Reactivation always shows the overview, even if another section was open, and reports the
    // reopen as handled.
    openDashboard(DashboardSection::overview);
    return true;
}

void AppDelegate::open(const QList<QUrl> &urls)
{
    // A burst of links has one effect of each kind, taken in the order of its
    // last link: the player shown once, the dashboard opened once at the
    // section of the last link that names one.
    qsizetype playerAt = -1;
    qsizetype dashboardAt = -1;
    DashboardSection section = DashboardSection::overview;
    // Each non-player host counts as a dashboard link. Only "shortcuts" picks that section; any
    // other host resets it to the overview.
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QUrl &url = urls[i];
        // QUrl keeps schemes and hosts in lower case, as URL schemes compare without case.
        if (url.scheme().isEmpty() || url.scheme() != OrvelURL::scheme())
            continue;
        qCInfo(lcApp).noquote() << "Opening" << url.toString();
        const QString host = url.host();
        if (host == QLatin1String("player")) {
            playerAt = i;
        } else {
            dashboardAt = i;
            section = host == QLatin1String("shortcuts") ? DashboardSection::shortcuts
                                                         : DashboardSection::overview;
        }
    }
    // Showing the player also refreshes the engine. startTask drops the refresh when
    // engine.refresh is empty.
    const auto showPlayer = [this] {
        m_services.panels.showPlayer();
        startTask(m_services.engine.refresh);
    };
    // A player link followed by a shortcuts link gives playerAt 0 and dashboardAt 1, so the player
    // shows first and the dashboard opens after it. The reverse order gives dashboardAt 0 and
    // playerAt 1, so the player shows last. With no player link, playerAt stays -1 and the player
    // is not shown.
    if (playerAt >= 0 && playerAt < dashboardAt)
        showPlayer();
    if (dashboardAt >= 0)
        openDashboard(section);
    // This also covers a burst with no dashboard link, where dashboardAt is -1.
    if (playerAt > dashboardAt)
        showPlayer();
}

void AppDelegate::handle(const QUrl &url)
{
    open({url});
}

void AppDelegate::applicationWillTerminate()
{
    // Quit, a signal and the end of the event loop may all arrive; stop once.
    if (m_terminated)
        return;
    // The flag is set before stopping, so a call that arrives while the panels stop returns at
    // once.
    m_terminated = true;
    m_services.panels.stop();
    if (m_services.engine.flush)
        m_services.engine.flush();
}

void AppDelegate::openDashboard(DashboardSection section, std::optional<int> skillSlot)
{
    // Both are set on every call, also when the window exists, so a later request moves an open
    // dashboard to its section. The slot goes back to nullopt unless one is given.
    dashboardState().setSection(section);
    dashboardState().setSkillSlot(skillSlot);
    // The window is built once and is kept until the delegate goes.
    if (!m_dashboard) {
        m_dashboard = std::make_unique<DashboardWindow>(m_services.qml, dashboardState());
        // The window's own requests go through perform and behave like the matching menu items.
        connect(m_dashboard.get(), &DashboardWindow::openDashboardRequested, this,
            [this] { perform(MenuAction::openDashboard); });
        connect(
            m_dashboard.get(), &DashboardWindow::quitRequested, this, [this] { perform(MenuAction::quit); });
        // Its title bar follows the skin, as GTK programs' follow their theme.
        const auto followSkin
            = [this] { m_dashboard->setDarkTitleBar(SkinPalette(preferences().skin(), Aura()).isDark()); };
        followSkin();
        // followSkin runs once now and again on each skinChanged. The window is the connection's
        // context, so the connection ends with the window.
        connect(&preferences(), &Preferences::skinChanged, m_dashboard.get(), followSkin);
        // Centring happens only at creation; later calls only raise the window.
        m_dashboard->center();
    }
    m_dashboard->bringToFront();
}

/*
 * Tests a desktop widget host that places plugin-provided widgets as windows, asks their timelines
 * on a schedule, sends button presses to the app over a private D-Bus, opens links, follows a JSON
 * list of placements on disk and shows a gallery of widgets to add. Most tests build a host
 * through the fixture's makeHost. It wraps every widget's timeline so each call is counted per
 * kind in `asked`, and it records opened URLs in `opened` instead of launching them. Time is moved
 * by hand on a ManualScheduler `clock`, while `eventually` turns the event loop until bus replies
 * and file notifications arrive. One standalone test starts the app through a bus service file. A
 * last group runs only under an X server, moving the real pointer with xdotool and reading window
 * properties and pixels back from the server.
 */
#include "EnvironmentWriter.h"
#include "ItemTree.h"
#include "ManualScheduler.h"
#include "PopupStyle.h"
#include "QtPrinters.h"
#include "WidgetCenter.h"
#include "WidgetFixtures.h"
#include "WidgetGallery.h"
#include "WidgetHost.h"
#include "WidgetHostCommand.h"
#include "WidgetHostSurroundings.h"
#include "X11Desktop.h"
#include "X11Server.h"
#include "fixtures/FakeSpotify.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
// The running app as far as the widgets see it: its name on the bus and the
// intent method, answering "ok".
class FakeApp : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velbrandtoro.Orvel.App")

public:
    // Connects under its own connection name, so the host sees it as a separate bus client. The
    // object is registered before the service name is claimed, so a call that arrives as soon as
    // the name appears already finds the method.
    explicit FakeApp(const PrivateBus &bus)
        : connection(QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-app")))
    {
        connection.registerObject(WidgetHost::appPath, this, QDBusConnection::ExportScriptableSlots);
        connection.interface()->registerService(WidgetHost::appService);
    }
    // Removes the named connection added in the constructor, so a later FakeApp can connect under
    // the same name.
    ~FakeApp() override { QDBusConnection::disconnectFromBus(QStringLiteral("fake-app")); }

    // Every action received, in arrival order; tests compare it to see which presses reached the
    // app and which did not.
    QStringList actions;
    // Also handed to DBusWidgetCenter in one test, so the reload requests come from the same
    // client that holds the app's name.
    QDBusConnection connection;

public slots:
    // Exported only because it is Q_SCRIPTABLE and the object was registered with
    // ExportScriptableSlots. The "ok" reply is what tests later find as the result in
    // intentFinished.
    Q_SCRIPTABLE QString PerformPlaybackIntent(const QString &action)
    {
        actions.append(action);
        return QStringLiteral("ok");
    }
};

// Runs the event loop until the condition holds; a guard, not a pause.
template<class Condition>
bool eventually(Condition condition)
{
    // Processes events for up to 10 ms per round, for at most 10 seconds, and returns as soon as
    // the condition holds, so a passing test does not wait out the deadline. The final check gives
    // the answer after a timeout.
    for (QDeadlineTimer guard(10000); !condition() && !guard.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// A null `at`, which is the default {}, means the item's centre. For a 100×40 item that is (50,
// 20), mapped to scene coordinates. An explicit (0, 0) is also null and so also lands on the
// centre.
void click(QQuickItem *item, QPointF at = {})
{
    QQuickWindow *window = item->window();
    // Laid out as on screen: a drawn frame has polished every item.
    window->grabWindow();
    // The point is computed after the grab, so it uses the polished geometry rather than the
    // geometry before the first layout.
    const QPointF point = item->mapToScene(at.isNull() ? QPointF(item->width() / 2, item->height() / 2) : at);
    // The press carries the left button both as the cause and as held. The release carries
    // NoButton as held, because nothing remains pressed after it.
    QMouseEvent press(QEvent::MouseButtonPress, point, window->mapToGlobal(point), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the window has handled the press before the
    // release is built.
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, window->mapToGlobal(point), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// The intents the host reports as finished, as (action, result).
QList<QStringList> *recordIntents(WidgetHost &host)
{
    // Allocated on the heap and freed when the host is destroyed, so the returned reference stays
    // valid exactly as long as the host does. A test must not read it after its host is gone.
    auto *finished = new QList<QStringList>;
    // The host is the context object, so the connection is dropped with the host and the lambda
    // never runs on a freed list.
    QObject::connect(
        &host, &WidgetHost::intentFinished, &host, [finished](const QString &action, const QString &result) {
            finished->append({action, result});
        });
    // No context object is given here, so this lambda runs while the host is being destroyed,
    // after which the list is deleted.
    QObject::connect(&host, &QObject::destroyed, [finished] { delete finished; });
    return finished;
}

// The items of that name in the window, in drawing order.
QList<QQuickItem *> named(const WidgetHost::Placed &placed, const QString &name)
{
    return itemsUnder(
        placed.window()->contentItem(), [&name](QQuickItem *item) { return item->objectName() == name; });
}

// The one shown item of that name.
QQuickItem *shown(const WidgetHost::Placed &placed, const QString &name)
{
    // Several items can share a name, for example one per layout. Only the first visible one in
    // drawing order is returned, and nullptr is returned when none is visible.
    for (QQuickItem *item : named(placed, name)) {
        if (item->isVisible())
            return item;
    }
    return nullptr;
}

// Once the host has heard that its list changed: a read is due within its
// quiet time. For widgets with no timers of their own (shortcuts), whose next
// timeline is far off.
bool readDue(const ManualScheduler &clock, double atLeast = 0)
{
    // True only when something is scheduled and its deadline lies in (atLeast, quietSeconds]. With
    // nothing scheduled the answer is false. Raising atLeast lets a caller insist on a deadline
    // later than an earlier one it has already seen.
    const std::optional<double> next = clock.nextDeadline();
    return next && *next > atLeast && *next <= WidgetPlacementFile::quietSeconds;
}

// Replaces the list's content with the first half of `next`, as an editor's
// save does before its second write, once the host has heard of it.
[[nodiscard]] bool writeFirstHalf(QFile &file, const QByteArray &next, const ManualScheduler &clock)
{
    // Truncate empties the file first, so the first half replaces all of the old content. If open
    // fails, the function returns false without waiting.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Integer division: for 301 bytes, 150 are written here, and the caller's mid(size / 2) writes
    // the remaining 151.
    file.write(next.left(next.size() / 2));
    // Flushing puts the bytes into the file so the host's watcher sees a change. The file stays
    // open for the caller's second write.
    file.flush();
    // Waits until the host has scheduled its read, so the caller's clock advances act on a timer
    // that is known to exist.
    return eventually([&] { return readDue(clock); });
}

// The host's warnings for as long as it lives.
class HostLog {
public:
    // The pointer is static because a Qt message handler is a plain function with no context. Only
    // one HostLog can record at a time, since a second one would overwrite s_lines.
    HostLog()
    {
        s_lines = &lines;
        m_previous = qInstallMessageHandler(record);
    }
    // The previous handler is restored before the pointer is cleared, so no message reaches record
    // with s_lines dangling.
    ~HostLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    QStringList lines;

private:
    // Keeps only messages of the host's logging category. Messages are never passed on to the
    // previous handler, so everything logged while a HostLog lives is swallowed, not only the
    // host's messages.
    static void record(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        if (s_lines && qstrcmp(context.category, "com.velbrandtoro.Orvel.WidgetHost") == 0)
            s_lines->append(text);
    }
    static inline QStringList *s_lines = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Writes past `bytes` fail in this process as on a full disk while it lives.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first because its default action ends the process when a write passes
    // RLIMIT_FSIZE. Ignored, the write fails with EFBIG instead, whose message is the "File too
    // large" one test checks. Only the soft limit changes; the hard limit is kept so the
    // destructor can raise the soft limit back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        const rlimit limit{bytes, m_before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The old limit is restored before the old signal action, so no write can raise SIGXFSZ while
    // the default action is back in place.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

// Kind, family, screen name (empty) and position. A medium widget is 364×170, so this one spans y
// 24 to 194 and leaves room for shortcutsMedium at y 210.
const WidgetPlacement nowPlaying{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {24, 24}};
const WidgetPlacement shortcutsMedium{"OrvelShortcuts", WidgetFamily::systemMedium, "", {24, 210}};
// Large windows are 364×382. At x 400 this one starts to the right of the medium widgets, which
// end at x 24 + 364 = 388, so the three placements never overlap.
const WidgetPlacement shortcutsLarge{"OrvelShortcuts", WidgetFamily::systemLarge, "", {400, 24}};

// Uses group, clock and bus from WidgetHostSurroundings. The constructor writes a playing snapshot
// and five shortcuts before any host is made, so every timeline sees that data.
class WidgetHostTest : public ::testing::Test, protected WidgetHostSurroundings {
protected:
    WidgetHostTest()
    {
        group.write(fixtures::playing());
        group.write(fixtures::shortcuts(5));
        QString error;
        // The plugin comes from a path fixed at build time. On failure, error carries the loader's
        // reason into the test output.
        WidgetBundle *bundle = WidgetPluginLoader::load({ORVEL_WIDGETS_PLUGIN}, &error);
        EXPECT_TRUE(bundle) << error.toStdString();
        // Every timeline the host asks for is counted by kind.
        for (WidgetConfiguration configuration : bundle->body()) {
            const auto ask = configuration.timeline;
            // It captures this, so the fixture must outlive every host. makeHost's unique_ptr
            // lives in the test body, which ends before the fixture is destroyed.
            configuration.timeline = [this, ask, kind = configuration.kind] {
                ++asked[kind];
                return ask();
            };
            widgets.append(configuration);
        }
    }

    // The services are the manual clock, the private bus, an opener that only records URLs, and
    // two further values passed as false and {}. show places every given placement at once, and
    // each placement asks its timeline once.
    std::unique_ptr<WidgetHost> makeHost(const QList<WidgetPlacement> &placements)
    {
        auto host = std::make_unique<WidgetHost>(widgets,
            WidgetHost::Services{
                clock, bus.connection(), [this](const QUrl &url) { opened.append(url); }, false, {}});
        EXPECT_TRUE(host->listen());
        host->show(placements);
        return host;
    }

    QList<WidgetConfiguration> widgets;
    QMap<QString, int> asked;
    QList<QUrl> opened;
};
} // namespace

TEST_F(WidgetHostTest, EachPlacedWidgetIsAFramelessWindowKeptBelowTheOthers)
{
    // Only the second window is examined, the large shortcuts widget, whose position is its
    // screen's top left plus the placement's (400, 24).
    const auto host = makeHost({nowPlaying, shortcutsLarge});
    ASSERT_EQ(host->placed().size(), 2u);
    const QQuickWindow *window = host->placed()[1]->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->flags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint));
    EXPECT_EQ(window->size(), QSize(364, 382));
    EXPECT_EQ(window->position(), window->screen()->geometry().topLeft() + QPoint(400, 24));
    EXPECT_TRUE(window->isVisible());
    // One call per placed widget: two placements of two different kinds give one call each.
    EXPECT_EQ(asked, (QMap<QString, int>{{"OrvelNowPlaying", 1}, {"OrvelShortcuts", 1}}));
}

TEST_F(WidgetHostTest, TheAppsReloadsReachTheirKindOrEveryKind)
{
    const auto host = makeHost({nowPlaying, shortcutsMedium, shortcutsLarge});
    // Two placed shortcuts widgets give two calls of that kind. A reload of the kind then adds two
    // more (4), and a reload of every kind adds one for now playing (2) and two for shortcuts (6).
    EXPECT_EQ(asked, (QMap<QString, int>{{"OrvelNowPlaying", 1}, {"OrvelShortcuts", 2}}));
    FakeApp peer(bus);
    // The reloads are sent from the app's own client, as the running app would send them.
    DBusWidgetCenter app(peer.connection);

    app.reloadTimelines("OrvelShortcuts");
    EXPECT_TRUE(eventually([&] { return asked["OrvelShortcuts"] == 4; }));
    EXPECT_EQ(asked["OrvelNowPlaying"], 1);

    app.reloadAllTimelines();
    EXPECT_TRUE(eventually([&] { return asked["OrvelNowPlaying"] == 2; }));
    EXPECT_EQ(asked["OrvelShortcuts"], 6);
}

TEST_F(WidgetHostTest, ATimelineIsAskedAgainAtItsReloadDate)
{
    const auto host = makeHost({nowPlaying, shortcutsMedium});
    // The plugin's timelines ask for a reload 900 seconds after they are made. At 899 seconds
    // nothing has happened; the 900th second reloads both kinds, and 1800 reloads them again.
    clock.advance(899);
    EXPECT_EQ(asked, (QMap<QString, int>{{"OrvelNowPlaying", 1}, {"OrvelShortcuts", 1}}));
    clock.advance(1);
    EXPECT_EQ(asked, (QMap<QString, int>{{"OrvelNowPlaying", 2}, {"OrvelShortcuts", 2}}));
    clock.advance(900);
    EXPECT_EQ(asked, (QMap<QString, int>{{"OrvelNowPlaying", 3}, {"OrvelShortcuts", 3}}));
}

TEST_F(WidgetHostTest, ANewEntryReachesTheShownView)
{
    const auto host = makeHost({nowPlaying});
    const WidgetHost::Placed &placed = *host->placed()[0];
    QQuickItem *toggle = shown(placed, "toggle");
    ASSERT_TRUE(toggle);
    // The fixture's snapshot is playing, so the toggle offers pause.
    EXPECT_EQ(toggle->property("glyph"), "pause");

    // A snapshot whose last argument is false turns the glyph to play. The reload applies it
    // synchronously, with no event loop turn before the check.
    group.write(fixtures::snapshot(PlayerAvailability::ready, fixtures::track(), false));
    host->reloadTimelines("OrvelNowPlaying");
    EXPECT_EQ(shown(placed, "toggle")->property("glyph"), "play");
}

TEST_F(WidgetHostTest, ThePlayButtonAsksTheAppToToggle)
{
    // Made before the host, so the app's name is already on the bus when the press is sent.
    FakeApp app(bus);
    const auto host = makeHost({nowPlaying});
    const QList<QStringList> &finished = *recordIntents(*host);
    QQuickItem *toggle = shown(*host->placed()[0], "toggle");
    ASSERT_TRUE(toggle);
    click(toggle);
    EXPECT_TRUE(eventually([&] { return finished.size() == 1; }));
    EXPECT_EQ(app.actions, QStringList{"toggle"});
    EXPECT_EQ(finished.first(), (QStringList{"toggle", "ok"}));
    // The widget shows the outcome at once, and the tap opened nothing else.
    EXPECT_EQ(asked["OrvelNowPlaying"], 2);
    EXPECT_TRUE(opened.isEmpty());

    click(shown(*host->placed()[0], "next"));
    EXPECT_TRUE(eventually([&] { return finished.size() == 2; }));
    EXPECT_EQ(app.actions, (QStringList{"toggle", "next"}));
}

TEST_F(WidgetHostTest, AButtonSpotifyCannotFollowRunsNothingAndOpensNothing)
{
    // Clearing next and pause leaves previous as the only enabled control, so the clicks and the
    // accessibility press on the other two must be dropped.
    PlaybackSnapshot limited = fixtures::playing();
    limited.capabilities.canGoNext = false;
    limited.capabilities.canPause = false;
    group.write(limited);
    FakeApp app(bus);
    const auto host = makeHost({nowPlaying});
    const QList<QStringList> &finished = *recordIntents(*host);
    click(shown(*host->placed()[0], "next"));
    click(shown(*host->placed()[0], "toggle"));
    QAccessible::queryAccessibleInterface(shown(*host->placed()[0], "next"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The one offered button, so that anything sent before it has arrived too.
    click(shown(*host->placed()[0], "previous"));
    // Waiting for one finished intent after previous's click means the earlier presses would
    // already have arrived had they been sent, so "previous" alone proves they were not.
    EXPECT_TRUE(eventually([&] { return finished.size() == 1; }));
    EXPECT_EQ(app.actions, QStringList{"previous"});
    EXPECT_TRUE(opened.isEmpty());
    // A disabled button is drawn dimmed rather than hidden, which is why shown() still finds it.
    EXPECT_LT(shown(*host->placed()[0], "next")->opacity(), 1);
}

// A reader's Press on a widget's button or link acts only while it could be clicked.
TEST_F(WidgetHostTest, AReadersPressActsOnlyInAShownWidget)
{
    FakeApp app(bus);
    const auto host = makeHost({nowPlaying});
    const QList<QStringList> &finished = *recordIntents(*host);
    const WidgetHost::Placed &placed = *host->placed()[0];
    // First with the window hidden, pressing toggle and the logo; then with it visible, pressing
    // next and the logo. Only the second pair may act, giving one intent and one opened link.
    for (const auto &[visible, button] : {std::pair{false, "toggle"}, std::pair{true, "next"}}) {
        // The items stay visible inside their window, so shown() still finds them while the window
        // itself is hidden.
        placed.window()->setVisible(visible);
        for (const char *name : {button, "spotifyLogo"})
            QAccessible::queryAccessibleInterface(shown(placed, name))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_TRUE(eventually([&] { return finished.size() == 1; }));
    EXPECT_EQ(app.actions, QStringList{"next"});
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(WidgetHostTest, WithoutTheAppAnIntentGoesNowhere)
{
    // No FakeApp here, so nobody holds the app's name and the intent finishes with an empty
    // result.
    const auto host = makeHost({nowPlaying});
    const QList<QStringList> &finished = *recordIntents(*host);
    click(shown(*host->placed()[0], "toggle"));
    EXPECT_TRUE(eventually([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished.first(), (QStringList{"toggle", ""}));
    EXPECT_TRUE(opened.isEmpty());
    // Not left pending: the failed intent brings a new timeline too.
    EXPECT_FALSE(host->placed()[0]->container()->pending());
}

TEST_F(WidgetHostTest, ASecondGalleryCommandAsksTheRunningHostToShowIts)
{
    const auto host = makeHost({});
    // The host must hold its service name before another client can reach it through that name.
    ASSERT_TRUE(host->claim());
    const QString name = QStringLiteral("gallery-command");
    {
        // As `orvel-widget-host --gallery` calls it, from a connection of its own.
        QDBusConnection other = QDBusConnection::connectToBus(bus.address(), name);
        // The call is asynchronous and is waited on with the event loop turning, because the host
        // answering it lives in this same process.
        QDBusPendingCall call = other.asyncCall(QDBusMessage::createMethodCall(
            WidgetHost::serviceName, WidgetHost::objectPath, WidgetHost::interface, "ShowGallery"));
        EXPECT_TRUE(eventually([&] { return call.isFinished(); }));
        EXPECT_FALSE(call.isError()) << call.error().message().toStdString();
    }
    // Disconnected only after the block, once the connection object made inside it is gone.
    QDBusConnection::disconnectFromBus(name);
    ASSERT_TRUE(host->gallery().window());
    EXPECT_TRUE(host->gallery().window()->isVisible());
}

TEST_F(WidgetHostTest, ATileOpensItsSpotifyReferenceAndTheRestTheAppsShortcuts)
{
    const auto host = makeHost({shortcutsMedium});
    const WidgetHost::Placed &placed = *host->placed()[0];
    placed.window()->grabWindow();
    QList<QQuickItem *> tiles = named(placed, "tile");
    // Five shortcuts were written, but the medium widget shows only four tiles.
    ASSERT_EQ(tiles.size(), 4);
    // Reading order: row by row, left to right.
    std::sort(tiles.begin(), tiles.end(), [](QQuickItem *a, QQuickItem *b) {
        const QPointF p = a->mapToScene({}), q = b->mapToScene({});
        return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
    });
    EXPECT_LT(tiles[0]->mapToScene({}).x(), tiles[1]->mapToScene({}).x());
    EXPECT_EQ(tiles[0]->mapToScene({}).y(), tiles[1]->mapToScene({}).y());
    // Rows step by 34 + 10 = 44 pixels.
    EXPECT_EQ(tiles[2]->mapToScene({}).y() - tiles[0]->mapToScene({}).y(), 34 + 10);
    click(tiles[0]);
    // The first tile opens the shortcut's reference as a Spotify playlist URI built from the
    // fixture's first identifier.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("spotify:playlist:" + fixtures::spotifyId(1))});

    opened.clear();
    click(shown(placed, "add"));
    // (180, 160) is in the container's own coordinates. Empty space there opens the app's
    // shortcuts page, as the add button does.
    click(placed.container(), QPointF(180, 160)); // below the tiles
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("orvel://shortcuts"), QUrl("orvel://shortcuts")}));
}

TEST_F(WidgetHostTest, TheLogoLinksOnlyToSpotifysWebPlayer)
{
    const auto host = makeHost({nowPlaying});
    click(shown(*host->placed()[0], "spotifyLogo"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC")});

    opened.clear();
    group.write(fixtures::snapshot(
        PlayerAvailability::ready, fixtures::track(200, QUrl("file:///etc/passwd")), true));
    host->reloadTimelines("");
    click(shown(*host->placed()[0], "spotifyLogo"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("orvel://player")});
}

// A link a widget opens starts its handler with the environment the host was
// started with: the Qt platform and scale the host chose for itself are not
// there, the user's own are as they set them.
TEST_F(WidgetHostTest, ALinkStartsItsHandlerWithTheEnvironmentTheHostWasStartedWith)
{
    QTemporaryDir dir;
    // The ASSERT inside this lambda returns only from the lambda, so a failed open records a
    // failure while the test goes on.
    const auto write = [&](const QString &relative, const QByteArray &text) {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    const EnvironmentWriter writer(dir.filePath("writer"), dir.filePath("started"));
    ASSERT_TRUE(writer.made());
    // A desktop entry for the app's URL scheme whose command is the writer program, which records
    // the environment it was started with.
    write("data/applications/handler.desktop",
        "[Desktop Entry]\nType=Application\nName=Handler\nExec=" + writer.program().toUtf8()
            + " %u\nMimeType=x-scheme-handler/orvel;\n");
    write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/orvel=handler.desktop\n");
    // Each row is one variable: the host's own arguments, then what the user had set, where
    // nullopt means unset. The scale rows pass --scale 2, so the host sets a scale of its own that
    // must not leak to the handler.
    const struct {
        const char *name;
        QStringList arguments; // the host's
        std::optional<QByteArray> users;
    } rows[] = {
        {"QT_QPA_PLATFORM", {}, std::nullopt},
        {"QT_QPA_PLATFORM", {}, "wayland"},
        {"QT_SCALE_FACTOR", {"--scale", "2"}, std::nullopt},
        {"QT_SCALE_FACTOR", {"--scale", "2"}, "1.5"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + (row.users ? "set by the user" : "unset"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        environment.insert("XDG_DATA_HOME", dir.filePath("data"));
        // A directory that does not exist, so no system-wide handler or desktop entry can win over
        // the test's own.
        environment.insert("XDG_DATA_DIRS", dir.filePath("none"));
        environment.insert("DISPLAY", ":99"); // the host runs on X; the probe never connects
        // Both variables are cleared before the row's value is set, so one row's setting never
        // reaches the next probe.
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("QT_SCALE_FACTOR");
        if (row.users)
            environment.insert(row.name, QString::fromUtf8(*row.users));
        // Clears the previous row's record, so started() reports only this probe's launch.
        writer.forget();
        QProcess probe;
        probe.setProcessEnvironment(environment);
        // The probe runs a host with the row's arguments and opens the link from a process of its
        // own, so the link goes through the same handler lookup as in use.
        probe.start(ORVEL_WIDGET_LINK_PROBE, QStringList{"orvel://player"} + row.arguments);
        ASSERT_TRUE(probe.waitForFinished(20000));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        // The handler is launched detached and may still be starting after the probe exits. Plain
        // sleeps are enough here because nothing in this process has to answer.
        for (QDeadlineTimer guard(10000); !writer.started() && !guard.hasExpired();)
            QThread::msleep(10);
        ASSERT_TRUE(writer.started());
        // The handler sees exactly what the user set: nullopt when unset, "wayland" or "1.5" when
        // set, never the value the host chose for itself.
        EXPECT_EQ(writer.variable(row.name), row.users);
    }
}

TEST_F(WidgetHostTest, TheHostFollowsItsListOfWidgets)
{
    const QString path = WidgetPlacementFile::standardPath();
    WidgetPlacementFile::save(path, {nowPlaying});
    const auto host = makeHost({});
    // Following reads the file at once, so the widget is placed without any clock advance.
    host->follow(path);
    ASSERT_EQ(host->placed().size(), 1u);
    const WidgetHost::Placed *kept = host->placed()[0].get();

    // Time passes as the host waits for the file to be quiet.
    const auto shows = [&](std::size_t count) {
        return eventually([&] {
            clock.advance(0.05);
            return host->placed().size() == count;
        });
    };
    WidgetPlacementFile::save(path, {nowPlaying, shortcutsLarge});
    EXPECT_TRUE(shows(2));
    // An added entry keeps the widget already placed: the same object, not a rebuilt one.
    EXPECT_EQ(host->placed()[0].get(), kept);
    WidgetPlacementFile::save(path, {shortcutsLarge});
    ASSERT_TRUE(shows(1));
    EXPECT_EQ(host->placed()[0]->placement(), shortcutsLarge);
}

TEST_F(WidgetHostTest, AListSavedInTwoWritesIsReadOnceItIsQuiet)
{
    const QString path = WidgetPlacementFile::standardPath();
    WidgetPlacementFile::save(path, {shortcutsMedium});
    // The next list is written elsewhere first, so its exact bytes can be split in two.
    WidgetPlacementFile::write(group.home.path("next.json"), {shortcutsMedium, shortcutsLarge});
    const QByteArray next = readFile(group.home.path("next.json"));
    const auto host = makeHost({});
    host->follow(path);
    // Created after follow, so only messages from the split save are recorded.
    const HostLog log;

    // As an editor saves over it: the first half, a pause, the rest.
    QFile file(path);
    ASSERT_TRUE(writeFirstHalf(file, next, clock));
    // Less than the quiet time, so the first half is not read yet.
    clock.advance(0.2);
    file.write(next.mid(next.size() / 2));
    file.close();
    // The second write starts the quiet time again.
    ASSERT_TRUE(eventually([&] { return readDue(clock, 0.2); }));
    clock.advance(0.1);
    // Still waiting: 0.1 seconds after the second write the quiet time has not run out.
    EXPECT_EQ(host->placed().size(), 1u);
    clock.advance(0.2);
    EXPECT_EQ(host->placed().size(), 2u);
    // The half was never read, nor set aside.
    EXPECT_EQ(log.lines, QStringList());
    // widgets.json alone in its directory: no copy of the half-written list was kept.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"widgets.json"});
}

TEST_F(WidgetHostTest, AListThatStaysBrokenLeavesTheWidgetsShownAndIsNeverSetAside)
{
    const QString path = WidgetPlacementFile::standardPath();
    WidgetPlacementFile::save(path, {shortcutsMedium, shortcutsLarge});
    // A pre-existing copy under the set-aside name; the host must leave it untouched.
    QFile earlier(path + ".unreadable");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier copy");
    earlier.close();
    WidgetPlacementFile::write(group.home.path("next.json"), {nowPlaying});
    const QByteArray next = readFile(group.home.path("next.json"));
    const auto host = makeHost({});
    host->follow(path);
    ASSERT_EQ(host->placed().size(), 2u);
    // Kept to show that the broken list does not rebuild the widget already placed.
    const WidgetHost::Placed *shown = host->placed()[0].get();
    const HostLog log;

    QFile file(path);
    ASSERT_TRUE(writeFirstHalf(file, next, clock));
    clock.advance(WidgetPlacementFile::quietSeconds);
    ASSERT_EQ(host->placed().size(), 2u);
    EXPECT_EQ(host->placed()[0].get(), shown);
    ASSERT_EQ(log.lines.size(), 1);
    // The first read of the broken list logs exactly one warning.
    EXPECT_TRUE(log.lines[0].contains("cannot be read (it is not a list of widgets)"))
        << log.lines[0].toStdString();
    // Still broken after another change: not said again.
    file.write(" ");
    file.flush();
    ASSERT_TRUE(eventually([&] { return readDue(clock); }));
    clock.advance(WidgetPlacementFile::quietSeconds);
    EXPECT_EQ(log.lines.size(), 1);
    EXPECT_EQ(readFile(path + ".unreadable"), "an earlier copy");
    // No numbered copy appears either, so nothing was set aside under another name.
    EXPECT_FALSE(QFileInfo::exists(path + ".unreadable.2"));

    // Whole again: the host follows.
    file.close();
    // Truncating and writing the whole next list in one go makes the file readable again.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(next);
    file.close();
    ASSERT_TRUE(eventually([&] { return readDue(clock); }));
    clock.advance(WidgetPlacementFile::quietSeconds);
    ASSERT_EQ(host->placed().size(), 1u);
    EXPECT_EQ(host->placed()[0]->placement(), nowPlaying);
}

TEST_F(WidgetHostTest, AChangeThatCannotBeSavedIsShownSaidOnceAndSavedWithTheNext)
{
    const QString path = WidgetPlacementFile::standardPath();
    WidgetPlacementFile::save(path, {nowPlaying, shortcutsMedium});
    const QByteArray before = readFile(path);
    // Any full save of this list exceeds the 200-byte limit below, so both changes inside the
    // block fail to save.
    ASSERT_GT(before.size(), 250);
    const auto host = makeHost({});
    host->follow(path);
    const HostLog log;
    {
        // The limit lasts only for this block; the saves after it write normally.
        const FileSizeLimit full(200);
        // Two changes under the limit, yet exactly one failure message is expected below.
        host->add("OrvelShortcuts", WidgetFamily::systemLarge, nullptr);
        host->remove(nowPlaying);
    }
    EXPECT_EQ(readFile(path), before);
    QStringList failures = log.lines.filter("could not be saved");
    ASSERT_EQ(failures.size(), 1) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(failures[0].contains("File too large")) << failures[0].toStdString();
    // Shown as changed all the same.
    ASSERT_EQ(host->placed().size(), 2u);
    EXPECT_EQ(host->placed()[0]->placement(), shortcutsMedium);
    EXPECT_EQ(host->placed()[1]->placement().family, WidgetFamily::systemLarge);

    // The first save after the limit is lifted writes the whole current list, including both
    // changes that failed earlier.
    host->add("OrvelNowPlaying", WidgetFamily::systemSmall, nullptr);
    QList<std::pair<QString, WidgetFamily>> saved;
    for (const WidgetPlacement &placement : WidgetPlacementFile::read(path).placements)
        saved.append({placement.kind, placement.family});
    EXPECT_EQ(saved,
        (QList<std::pair<QString, WidgetFamily>>{{"OrvelShortcuts", WidgetFamily::systemMedium},
            {"OrvelShortcuts", WidgetFamily::systemLarge}, {"OrvelNowPlaying", WidgetFamily::systemSmall}}));
    EXPECT_EQ(log.lines.filter("could not be saved").size(), 1);
}

TEST_F(WidgetHostTest, ShowingTheGalleryAgainRaisesTheOneThereIs)
{
    const auto host = makeHost({});
    host->ShowGallery();
    QQuickItem *preview = host->gallery().preview(0);
    ASSERT_TRUE(preview);
    QElapsedTimer timer;
    timer.start();
    // Calling it 1500 times within 3 seconds shows that a repeated request reuses the window
    // instead of rebuilding it.
    for (int i = 0; i < 1500; ++i)
        host->ShowGallery();
    EXPECT_LT(timer.elapsed(), 3000);
    // The same preview object: the window and its contents were raised, not made again.
    EXPECT_EQ(host->gallery().preview(0), preview);
    // Closed and asked for again, it comes back.
    host->gallery().window()->hide();
    host->ShowGallery();
    EXPECT_TRUE(host->gallery().window()->isVisible());
    EXPECT_TRUE(host->gallery().preview(0));
}

TEST_F(WidgetHostTest, OneHostHoldsTheNameAtATime)
{
    const auto first = makeHost({});
    EXPECT_TRUE(first->claim());
    // Another process, on a connection of its own.
    const QString name = QStringLiteral("second-host");
    {
        // A second host on its own connection, as another process would be; the first still holds
        // the name.
        WidgetHost second(
            widgets, {clock, QDBusConnection::connectToBus(bus.address(), name), {}, false, {}});
        EXPECT_FALSE(second.claim());
    }
    QDBusConnection::disconnectFromBus(name);
}

TEST_F(WidgetHostTest, ThePluginReadsTheHostsClock)
{
    // One copy of the wall clock in the process: the one the test set.
    const Timeline<WidgetEntry> timeline = widgets[0].timeline();
    EXPECT_EQ(timeline.entries.first().date, fixtures::writtenAt);
    // Reload date 900 seconds after the entry, matching the 900-second advances in the reload
    // test.
    EXPECT_EQ(timeline.policy.date, fixtures::writtenAt.addingTimeInterval(900));
}

TEST_F(WidgetHostTest, TheDesktopsReduceMotionReachesAShownWidget)
{
    const auto host = makeHost({nowPlaying});
    QQuickItem *badge = shown(*host->placed()[0], "badge");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->property("reducedMotion").toBool());
    host->setReduceMotion(true);
    // The property follows the host's setting synchronously, in both directions.
    EXPECT_TRUE(badge->property("reducedMotion").toBool());
    host->setReduceMotion(false);
    EXPECT_FALSE(badge->property("reducedMotion").toBool());
}

TEST_F(WidgetHostTest, TheGalleryShowsEveryKindInEachFamilyAndAClickAddsIt)
{
    const QString path = WidgetPlacementFile::standardPath();
    const auto host = makeHost({});
    host->follow(path);
    WidgetGallery &gallery = host->gallery();
    gallery.show();
    EXPECT_EQ(gallery.window()->title(), "Orvel Widgets");
    const std::vector<WidgetGallery::Item> &items = gallery.items();
    // Four items: two families for each of the two kinds, in the order listed below.
    ASSERT_EQ(items.size(), 4u);
    const QList<std::pair<QString, WidgetFamily>> expected{{"OrvelNowPlaying", WidgetFamily::systemSmall},
        {"OrvelNowPlaying", WidgetFamily::systemMedium}, {"OrvelShortcuts", WidgetFamily::systemMedium},
        {"OrvelShortcuts", WidgetFamily::systemLarge}};
    QStringList texts;
    // Every item in the window is taken, and items without text give an empty string.
    for (QQuickItem *item : itemsUnder(gallery.window()->contentItem(), [](QQuickItem *) { return true; }))
        texts.append(item->property("text").toString());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::pair(items[size_t(i)].configuration->kind, items[size_t(i)].family), expected[i]);
        ASSERT_TRUE(gallery.preview(i)) << i;
        // Each preview has the size of a widget of its family.
        EXPECT_EQ(gallery.preview(i)->size(), QSizeF(WidgetMetrics::size(expected[i].second)));
    }
    for (const char *text : {"Now playing", "Your current Spotify track and playback controls.",
             "Your shortcuts", "Tracks, albums and playlists, always within reach."})
        EXPECT_TRUE(texts.contains(text)) << text;

    // Preview 3 is the large shortcuts widget; the file was empty, so it is placed at the first
    // position, (24, 24).
    click(gallery.preview(3));
    ASSERT_EQ(host->placed().size(), 1u);
    EXPECT_EQ(WidgetPlacementFile::read(path).placements,
        QList<WidgetPlacement>({{"OrvelShortcuts", WidgetFamily::systemLarge, "", {24, 24}}}));
    // The gallery's buttons are not the widget's: nothing was played or opened.
    EXPECT_TRUE(opened.isEmpty());

    // Preview 0 is the small now playing widget, which must be placed clear of the one already
    // shown and on the gallery's screen.
    click(gallery.preview(0));
    ASSERT_EQ(host->placed().size(), 2u);
    const QRect first = host->placed()[0]->window()->geometry();
    const QRect second = host->placed()[1]->window()->geometry();
    EXPECT_FALSE(first.intersects(second));
    EXPECT_TRUE(gallery.window()->screen()->geometry().contains(second));
}

TEST_F(WidgetHostTest, AWidgetsMenuIsDrawnAsTheAppsMenusAreInTheSkinTheWidgetsShow)
{
    const auto host = makeHost({nowPlaying});
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        // The skin is written before the menu is shown, so each round's menu picks up that round's
        // skin.
        group.write(skin);
        host->showMenu(nowPlaying, QPoint(40, 40));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->font().family(), FontDescription::systemFamily);
        EXPECT_EQ(menu->font().pixelSize(), int(PopupStyle::menuTextSize));
        // Mostly ground, with the skin's text on it.
        const PopupStyle::Look look = PopupStyle::look(SkinPalette(skin, Aura::brand()));
        // Converted to RGB32 so each pixel compares with the opaque rgb() of the look's colours.
        const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QHash<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ++counts[picture.pixel(x, y)];
        const QRgb ground = look.ground.toQColor().rgb(), text = look.text.toQColor().rgb();
        // More than half the pixels are ground or highlight colour. For a 200×100 menu that means
        // more than 10000 of 20000.
        EXPECT_GT(counts.value(ground) + counts.value(look.highlight.toQColor().rgb()),
            picture.width() * picture.height() / 2)
            << std::hex << ground;
        EXPECT_GT(counts.value(text), 0) << std::hex << text;
        menu->close();
        // Runs deletions posted by the close before the next round, so activePopupWidget cannot
        // return this round's menu.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WidgetHostTest, AnOpenGallerysPreviewsTakeTheReloadsOfTheirKind)
{
    const auto host = makeHost({});
    host->gallery().show();
    // Preview 1 is the medium now playing widget. value(0) gives nullptr when no visible toggle is
    // found.
    const auto glyph = [&] {
        return itemsUnder(host->gallery().preview(1),
            [](QQuickItem *item) {
                return item->objectName() == QLatin1String("toggle") && item->isVisible();
            })
            .value(0)
            ->property("glyph");
    };
    EXPECT_EQ(glyph(), "pause");
    group.write(fixtures::snapshot(PlayerAvailability::ready, fixtures::track(), false));
    // A reload of another kind must leave the now playing preview unchanged.
    host->reloadTimelines("OrvelShortcuts");
    EXPECT_EQ(glyph(), "pause");
    host->reloadTimelines("OrvelNowPlaying");
    EXPECT_EQ(glyph(), "play");
}

TEST_F(WidgetHostTest, TheGallerysOwnTextsAreSetInTheAppsType)
{
    const auto host = makeHost({});
    host->gallery().show();
    // Its intro and headings; the previews draw their own.
    const QList<QQuickItem *> texts
        = itemsUnder(host->gallery().window()->contentItem(), [](QQuickItem *item) {
              // A text with a "slot" ancestor belongs to a preview, whose texts are drawn in the
              // widgets' own type, so it is left out.
              for (QQuickItem *above = item; above; above = above->parentItem())
                  if (above->objectName() == QLatin1String("slot"))
                      return false;
              return item->inherits("QQuickText");
          });
    // The five gallery texts are its intro and its headings.
    ASSERT_EQ(texts.size(), 5);
    for (const QQuickItem *text : texts) {
        const QFont font = text->property("font").value<QFont>();
        EXPECT_EQ(font.family(), FontDescription::systemFamily)
            << text->property("text").toString().toStdString();
    }
}

TEST_F(WidgetHostTest, AWidgetWhoseScreenIsMissingWaitsWhollyOnThePrimaryOne)
{
    // Placed at (5000, 3000) on a screen that is not connected.
    const WidgetPlacement elsewhere{"OrvelNowPlaying", WidgetFamily::systemMedium, "DP-9", {5000, 3000}};
    const auto host = makeHost({elsewhere});
    const QQuickWindow *window = host->placed()[0]->window();
    ASSERT_TRUE(window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Moved wholly onto the primary screen, with its bottom right at the screen's bottom right.
    EXPECT_EQ(window->geometry().bottomRight(), screen.bottomRight());
    // The file keeps the place on its own screen.
    EXPECT_EQ(host->placed()[0]->placement(), elsewhere);
}

// The app started by the bus from its service file, as a widget's button
// starts Orvel when it is not running.
TEST(WidgetIntentActivation, APlayButtonStartsTheAppAndItsWidgetIsPendingUntilItsNextTimeline)
{
    // Not a fixture test: it builds its own group, clock and private bus, because the bus must be
    // started with a service directory.
    AppGroupFixture group;
    group.write(fixtures::playing());
    ManualScheduler clock;
    // The wall clock is fixed at the fixtures' time, so the timelines' entry dates match the data
    // written above.
    ScopedWallClock wall{fixtures::writtenAt};
    QTemporaryDir services;
    const QString record = services.filePath("performed");
    QFile file(services.filePath("com.velbrandtoro.Orvel.service"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The service file names the app's bus name and starts the fake app with the path where it
    // records each action.
    file.write(QStringLiteral("[D-BUS Service]\nName=com.velbrandtoro.Orvel\nExec=%1 %2\n")
                   .arg(ORVEL_FAKE_ORVEL, record)
                   .toUtf8());
    file.close();
    // A bus given this directory starts the fake app when something calls the app's name.
    PrivateBus bus(services.path());
    WidgetBundle *bundle = WidgetPluginLoader::load({ORVEL_WIDGETS_PLUGIN});
    ASSERT_TRUE(bundle);
    // No opener is given, so this test watches only intents, not links.
    WidgetHost host(bundle->body(), {clock, bus.connection(), {}, false, {}});
    const QList<QStringList> &finished = *recordIntents(host);
    host.show({nowPlaying});
    WidgetHost::Placed &placed = *host.placed()[0];
    QQuickItem *toggle = shown(placed, "toggle");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->opacity(), 1.0);

    click(toggle);
    // Pending and dimmed right after the click, before the bus has started the app.
    EXPECT_TRUE(placed.container()->pending());
    EXPECT_LT(toggle->opacity(), 1.0);
    // When the environment names a directory, the pending look is saved there as a picture.
    if (const QString out = qEnvironmentVariable("ORVEL_WIDGET_RENDER_DIR"); !out.isEmpty())
        placed.window()->grabWindow().save(out + "/NowPlaying.medium.pending.png");
    EXPECT_TRUE(eventually([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished.first(), (QStringList{"toggle", "ok"}));
    // The started app performed exactly one toggle.
    EXPECT_EQ(readFile(record), "toggle\n");
    // Once the intent has finished, the next timeline clears pending and the button is drawn at
    // full opacity again.
    EXPECT_FALSE(placed.container()->pending());
    EXPECT_EQ(shown(placed, "toggle")->opacity(), 1.0);
}

namespace {
// Runs xdotool with the arguments to its end, the event loop turning meanwhile.
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    // Waits up to 5 seconds for the tool to start, then up to 10 seconds for it to end while
    // events are processed, so the host can handle the X events the tool produces during its run.
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted(5000))
        return false;
    eventually([&] { return process.state() == QProcess::NotRunning; });
    // True only when the tool ended normally with exit code 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList at(QPoint point)
{
    // Global screen coordinates; several of these are joined into one xdotool call with <<.
    return {"mousemove", QString::number(point.x()), QString::number(point.y())};
}

bool exposed(QWindow *window)
{
    return eventually([&] { return window->isExposed(); });
}

// The host on a real X server, moved with the mouse as a user does.
class WidgetHostOnX11 : public WidgetHostTest {
protected:
    void SetUp() override
    {
        // Runs only on the xcb platform. When the variable is set, a missing server is a failure
        // instead of a skip.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            if (qEnvironmentVariableIsSet("ORVEL_REQUIRE_X11"))
                FAIL() << "needs an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb";
            GTEST_SKIP() << "needs an X server (ctest runs it as WidgetHost.OnX11)";
        }
    }

    // Initialised for each test, before any test body runs.
    const QString path = WidgetPlacementFile::standardPath();
};
} // namespace

// Where the gallery does not hide it: the first free place outside its frame.
TEST_F(WidgetHostOnX11, AClickInTheGalleryAddsAWidgetOnItsScreenOutsideTheGallery)
{
    const auto host = makeHost({});
    host->follow(path);
    WidgetGallery &gallery = host->gallery();
    gallery.show();
    ASSERT_TRUE(exposed(gallery.window()));
    const QRect galleryFrame = gallery.window()->frameGeometry();
    // Where a widget would go without it: the gallery must be in the way there.
    ASSERT_TRUE(galleryFrame.intersects(QRect(QPoint(24, 24), QSize(364, 170))));
    // Preview 1 is the medium now playing widget and preview 3 the large shortcuts widget, clicked
    // one after the other.
    for (const int preview : {1, 3}) {
        SCOPED_TRACE(preview);
        QQuickItem *item = gallery.preview(preview);
        ASSERT_TRUE(item);
        const QPoint centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        const size_t before = host->placed().size();
        ASSERT_TRUE(xdotool(at(centre) << "click"
                                       << "1"));
        ASSERT_TRUE(eventually([&] { return host->placed().size() == before + 1; }));
        QWindow *widget = host->placed().back()->window();
        ASSERT_TRUE(exposed(widget));
        EXPECT_TRUE(widget->screen()->geometry().contains(widget->geometry()));
        EXPECT_FALSE(widget->geometry().intersects(gallery.window()->frameGeometry()));
        // The new widget is appended, so its saved entry is at the index equal to the count before
        // the click.
        EXPECT_EQ(
            WidgetPlacementFile::read(path).placements.value(qsizetype(before)).position, widget->position());
    }
    // It had room beside the widgets: it stays where it was.
    EXPECT_EQ(gallery.window()->frameGeometry(), galleryFrame);
}

TEST_F(WidgetHostOnX11, ADragMovesAWidgetAndTheListKeepsItsPlaceOnTheScreen)
{
    // The list kept elsewhere and linked into place, as a dotfiles manager does.
    QTemporaryDir dotfiles;
    WidgetPlacementFile::save(dotfiles.filePath("widgets.json"), {nowPlaying});
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The list is a symbolic link into another directory, and the host must save through the link.
    ASSERT_TRUE(QFile::link(dotfiles.filePath("widgets.json"), path));
    const auto host = makeHost({});
    host->follow(path);
    ASSERT_EQ(host->placed().size(), 1u);
    QWindow *window = host->placed()[0]->window();
    ASSERT_TRUE(exposed(window));
    // On the artist line: no button or link there.
    const QPoint grip = window->position() + QPoint(200, 80);
    ASSERT_TRUE(xdotool(at(grip) << "mousedown"
                                 << "1" << at(grip + QPoint(300, 200)) << "mouseup"
                                 << "1"));
    EXPECT_TRUE(eventually([&] {
        // Dragged by (300, 200) from (24, 24): 24 + 300 = 324 and 24 + 200 = 224.
        return WidgetPlacementFile::read(path).placements.value(0).position == QPoint(324, 224);
    })) << WidgetPlacementFile::read(path).placements.value(0).position.x();
    EXPECT_EQ(window->position(), QPoint(324, 224));
    EXPECT_TRUE(opened.isEmpty());

    // Dropped half off the screen: it comes back wholly onto it.
    const QPoint again = window->position() + QPoint(200, 80);
    ASSERT_TRUE(xdotool(at(again) << "mousedown"
                                  << "1" << at(QPoint(1910, 1070)) << "mouseup"
                                  << "1"));
    // The screen is 1920×1080, so a 364×170 widget dropped past the corner comes back to (1556,
    // 910).
    const QPoint corner(1920 - 364, 1080 - 170);
    EXPECT_TRUE(eventually([&] {
        return WidgetPlacementFile::read(path).placements.value(0).position == corner;
    })) << WidgetPlacementFile::read(path).placements.value(0).position.x();
    EXPECT_EQ(host->placed().size(), 1u);
    // Still a link to the same file: the save wrote through it instead of replacing it.
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), dotfiles.filePath("widgets.json"));
}

TEST_F(WidgetHostOnX11, TheMenuOfAWidgetRemovesIt)
{
    WidgetPlacementFile::save(path, {nowPlaying, shortcutsLarge});
    const auto host = makeHost({});
    host->follow(path);
    ASSERT_EQ(host->placed().size(), 2u);
    QWindow *window = host->placed()[0]->window();
    ASSERT_TRUE(exposed(window));
    // Button 3 is the right button, on the artist line, so the widget's own menu opens.
    ASSERT_TRUE(xdotool(at(window->position() + QPoint(200, 80)) << "click"
                                                                 << "3"));
    QMenu *menu = nullptr;
    // Shown is not yet mapped: a click before the server maps the menu lands under it.
    ASSERT_TRUE(eventually([&] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu && menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
    }));
    QStringList titles;
    for (QAction *action : menu->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList{"Edit Widgets…", "Remove Widget"}));
    QAction *remove = menu->actions().value(1);
    ASSERT_TRUE(remove);
    // The centre of the second action's area, mapped to global coordinates for xdotool.
    const QPoint item = menu->mapToGlobal(menu->actionGeometry(remove).center());
    ASSERT_TRUE(xdotool(at(item) << "click"
                                 << "1"));
    EXPECT_TRUE(eventually([&] { return host->placed().size() == 1; }));
    // The file keeps only the widget that remains.
    EXPECT_EQ(WidgetPlacementFile::read(path).placements, QList<WidgetPlacement>{shortcutsLarge});
}

TEST_F(WidgetHostOnX11, AnOpenGallerysPreviewsRedrawWithTheAppsReloadAsThePlacedWidgetsDo)
{
    // Placed at (1500, 40), so it does not overlap the gallery and both can be grabbed from the
    // screen.
    const auto host = makeHost({{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {1500, 40}}});
    QQuickWindow *widget = host->placed()[0]->window();
    WidgetGallery &gallery = host->gallery();
    gallery.show();
    ASSERT_TRUE(exposed(widget) && exposed(gallery.window()));
    ASSERT_FALSE(widget->geometry().intersects(gallery.window()->geometry()));
    const QQuickItem *preview = gallery.preview(1);
    ASSERT_TRUE(preview);
    // The preview's area on screen, in global coordinates, grabbed the same way as the widget's
    // window.
    const QRect previewArea(preview->mapToGlobal(QPointF(0, 0)).toPoint(), preview->size().toSize());
    const auto grab
        = [&] { return std::pair(X11Server::screen(widget->geometry()), X11Server::screen(previewArea)); };
    // Judged on the frames drawn for the entry, not on what was up before.
    ASSERT_TRUE(X11Server::settled());
    const auto before = grab();
    // The counters are made after the first grab, so they count only frames drawn for the reload.
    X11Server::Frames widgetFrames(*widget), galleryFrames(*gallery.window());

    group.write(Skin::rivista);
    host->reloadTimelines(QString());
    EXPECT_TRUE(X11Server::within2s([&] { return widgetFrames.count() > 0; }));
    EXPECT_TRUE(X11Server::within2s([&] { return galleryFrames.count() > 0; }));
    ASSERT_TRUE(X11Server::settled());
    const auto after = grab();
    const auto changed = [](const QImage &a, const QImage &b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        // Fraction of pixels that differ; both grabs cover the same rectangle, so the images are
        // the same size. For a 364×170 widget, more than 49504 of 61880 pixels must change to pass
        // 0.8.
        return double(count) / (a.width() * a.height());
    };
    ASSERT_FALSE(before.first.isNull() || before.second.isNull());
    EXPECT_GT(changed(before.first, after.first), 0.8);
    EXPECT_GT(changed(before.second, after.second), 0.8);
}

// A widget made before KWin takes the display (XWayland started for it) is
// typed for KWin once KWin names itself, and for the desktop again when it goes.
TEST_F(WidgetHostOnX11, AWidgetMadeBeforeKWinCameIsTypedForItAndBackWhenItGoes)
{
    xcb_connection_t *c = X11Server::connection();
    QWindow window;
    window.setFlags(Qt::FramelessWindowHint);
    window.setGeometry(40, 40, 60, 60);
    // Typed as a desktop window before it is shown; the host's widgets go through the same call.
    X11Desktop::keepOnDesktop(window);
    window.show();
    const auto type = [&]() -> QByteArray {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c,
                xcb_get_property(c, 0, xcb_window_t(window.winId()), X11Server::atom("_NET_WM_WINDOW_TYPE"),
                    XCB_ATOM_ATOM, 0, 1),
                nullptr),
            &std::free);
        // The value length is in bytes, so anything but 4 is not exactly one 32-bit atom and gives
        // an empty type.
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return {};
        const xcb_atom_t atom = *static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        // xcb replies are malloc'd, so both are released with free.
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr), &std::free);
        return name
            ? QByteArray(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()))
            : QByteArray();
    };
    const auto shownAs = [&](const char *kind) { return X11Server::viewable(window) && type() == kind; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAs("_NET_WM_WINDOW_TYPE_DESKTOP"); }));

    // An input-only 1×1 window off screen at (-10, -10) acts as the window manager's check window
    // without showing anything.
    const xcb_window_t check = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, check, X11Server::rootWindow(), -10, -10, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Removes the root property and the check window even when an assertion fails before the end.
    const auto gone = qScopeGuard([&] {
        X11Server::deleteProperty(X11Server::rootWindow(), "_NET_SUPPORTING_WM_CHECK");
        xcb_destroy_window(c, check);
        xcb_flush(c);
    });
    // The check window's own properties are set before the root points at it, so a reader that
    // follows the root finds them complete.
    X11Server::setProperty(check, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
    // Format 8 with 4 bytes, the UTF-8 name the window manager announces for itself.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, check, X11Server::atom("_NET_WM_NAME"),
        X11Server::atom("UTF8_STRING"), 8, 4, "KWin");
    X11Server::setProperty(X11Server::rootWindow(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownAs("_NET_WM_WINDOW_TYPE_NORMAL"); }));

    // Removing the root property is how the window manager's departure is seen, and the type goes
    // back to desktop.
    X11Server::deleteProperty(X11Server::rootWindow(), "_NET_SUPPORTING_WM_CHECK");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownAs("_NET_WM_WINDOW_TYPE_DESKTOP"); }));
}

#include "WidgetHostTests.moc"

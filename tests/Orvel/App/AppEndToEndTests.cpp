#include "AtspiReader.h"
#include "EnvironmentWriter.h"
#include "ManualScheduler.h"
#include "PopupStyle.h"
#include "QtPrinters.h"
#include "StatusItem.h"
#include "TrayHost.h"
#include "X11Server.h"
#include "fixtures/FakeSpotify.h"
#include "fixtures/WaylandTestClient.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTextBoundaryFinder>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

// The real program on a private bus, with a home of its own and the fake Spotify.
namespace {
constexpr char serviceName[] = "com.velbrandtoro.Orvel";

// Polls the condition while the event loop runs; the guard only bounds a failing test.
bool eventually(const std::function<bool()> &condition, int timeoutMs = 15000)
{
    for (QDeadlineTimer guard(timeoutMs); !guard.hasExpired();) {
        if (condition())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

class OrvelProcess {
public:
    // childSetup runs in the child before the program starts (limits, signals).
    OrvelProcess(const QProcessEnvironment &environment, const QStringList &arguments = {},
        const std::function<void()> &childSetup = {})
    {
        if (childSetup)
            m_process.setChildProcessModifier(childSetup);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(ORVEL_APP_BINARY), arguments);
    }
    ~OrvelProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    OrvelProcess(const OrvelProcess &) = delete;
    OrvelProcess &operator=(const OrvelProcess &) = delete;

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    bool finished() const { return m_process.state() == QProcess::NotRunning; }
    int exitCode() const
    {
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    void terminate(int signal = SIGTERM) { ::kill(pid_t(m_process.processId()), signal); }
    qint64 pid() const { return m_process.processId(); }
    int descriptors() const { return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid())).count()); }
    // Resident memory in kB, from /proc.
    qint64 residentKb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }
    QString log()
    {
        m_log += QString::fromUtf8(m_process.readAll());
        return m_log;
    }

private:
    QProcess m_process;
    QString m_log;
};

class AppEndToEndTest : public ::testing::Test {
protected:
    PrivateBus bus;
    QTemporaryDir home;

    QString config() const { return home.filePath("config"); }
    QString data() const { return home.filePath("data"); }
    QString snapshotPath() const
    {
        return data() + "/QX7TR4LM2B.com.velbrandtoro.Orvel.shared/Orvel/playback.json";
    }

    void SetUp() override
    {
        // Spotify counts as installed, control is allowed and setup is done.
        QDir().mkpath(data() + "/applications");
        QFile entry(data() + "/applications/spotify.desktop");
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Spotify\nExec=spotify\n");
        entry.close();
        QDir().mkpath(config() + "/com.velbrandtoro.Orvel");
        QFile consent(config() + "/com.velbrandtoro.Orvel/automation.json");
        ASSERT_TRUE(consent.open(QIODevice::WriteOnly));
        consent.write(R"({"com.spotify.client":"allowed"})");
    }

    QProcessEnvironment environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", config());
        environment.insert("XDG_DATA_HOME", data());
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        environment.insert("XDG_RUNTIME_DIR", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        return environment;
    }
    bool nameOwned() const { return bus.connection().interface()->isServiceRegistered(serviceName); }
    QDBusMessage callApp(const QString &member, const QVariantList &arguments, int timeoutMs = 20000)
    {
        auto call = QDBusMessage::createMethodCall(
            serviceName, "/com/velbrandtoro/Orvel", "com.velbrandtoro.Orvel.App", member);
        call.setArguments(arguments);
        return bus.connection().call(call, QDBus::Block, timeoutMs);
    }
    QJsonObject snapshot() const
    {
        QFile file(snapshotPath());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }
    static void playHolocene(FakeSpotify &spotify)
    {
        spotify.setMetadata(FakeSpotify::track("4uLU6hMCjMI75M1A2tKUQC", "Holocene", 336'000'000));
        spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
    }
    // Once the app has written the playing track to the widgets' file.
    bool holoceneReachedTheWidgets() const
    {
        return eventually(
            [this] { return snapshot().value("track").toObject().value("title") == "Holocene"; });
    }
};

TEST_F(AppEndToEndTest, TwoCopiesStartedTogetherLeaveExactlyOneRunning)
{
    OrvelProcess first(environment());
    OrvelProcess second(environment());
    ASSERT_TRUE(eventually([&] { return nameOwned() && (first.finished() || second.finished()); }));
    OrvelProcess &loser = first.finished() ? first : second;
    OrvelProcess &winner = first.finished() ? second : first;
    EXPECT_EQ(loser.exitCode(), 0);
    EXPECT_TRUE(winner.isRunning());

    winner.terminate();
    ASSERT_TRUE(eventually([&] { return winner.finished(); }));
    EXPECT_EQ(winner.exitCode(), 0);
    EXPECT_TRUE(eventually([&] { return !nameOwned(); }));
}

TEST_F(AppEndToEndTest, ALaterLaunchHandsItsUrlsToTheRunningCopyInOrderAndExits)
{
    OrvelProcess running(environment());
    ASSERT_TRUE(eventually([&] { return nameOwned(); }));

    OrvelProcess opener(environment(), {"orvel://shortcuts", "orvel://player"});
    ASSERT_TRUE(eventually([&] { return opener.finished(); }, 10000));
    EXPECT_EQ(opener.exitCode(), 0);
    ASSERT_TRUE(eventually([&] { return running.log().contains("Opening orvel://player"); }));
    const QString log = running.log();
    EXPECT_LT(log.indexOf("Opening orvel://shortcuts"), log.indexOf("Opening orvel://player"));
    EXPECT_TRUE(running.isRunning());
}
TEST_F(AppEndToEndTest, ThePlayerReachesTheWidgetFilesAndTheIntentAndEndsNotPlaying)
{
    FakeSpotify spotify(bus);
    playHolocene(spotify);
    OrvelProcess app(environment());

    ASSERT_TRUE(holoceneReachedTheWidgets()) << app.log().toStdString();
    EXPECT_EQ(snapshot().value("availability"), "ready");
    EXPECT_EQ(snapshot().value("isPlaying"), true);

    const QDBusMessage reply = callApp("PerformPlaybackIntent", {QStringLiteral("toggle")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).toString(), "ok");
    EXPECT_TRUE(spotify.calls().contains("Pause"));
    EXPECT_EQ(snapshot().value("isPlaying"), false);

    spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
    app.terminate();
    ASSERT_TRUE(eventually([&] { return app.finished(); }));
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(snapshot().value("isPlaying"), false);
    EXPECT_EQ(snapshot().value("availability"), "unavailable");
    EXPECT_EQ(snapshot().value("track").toObject().value("title"), "Holocene");
}

// A closed terminal or a session ending without a session manager (SIGHUP)
// ends the app as cleanly as a quit: it writes what it holds on its way out.
// Started under nohup (SIGHUP ignored), it outlives the hang-up and ends on SIGTERM.
TEST_F(AppEndToEndTest, AHangUpEndsTheAppCleanly)
{
    const struct {
        bool underNohup;
        const char *ending;
    } cases[] = {
        {false, "Ending on signal 1"},
        {true, "Ending on signal 15"},
    };
    for (const auto &c : cases) {
        QFile::remove(snapshotPath());
        FakeSpotify spotify(bus);
        playHolocene(spotify);
        OrvelProcess app(environment(), {}, [nohup = c.underNohup] {
            if (nohup)
                ::signal(SIGHUP, SIG_IGN);
        });
        ASSERT_TRUE(holoceneReachedTheWidgets()) << app.log().toStdString();
        app.terminate(SIGHUP);
        if (c.underNohup) {
            const QDBusMessage reply = callApp("PerformPlaybackIntent", {QStringLiteral("toggle")});
            EXPECT_EQ(reply.arguments().value(0).toString(), "ok") << reply.errorMessage().toStdString();
            app.terminate(SIGTERM);
        }
        ASSERT_TRUE(eventually([&] { return app.finished(); }));
        EXPECT_EQ(app.exitCode(), 0) << app.log().toStdString();
        EXPECT_EQ(app.log().count("Ending on signal"), 1) << app.log().toStdString();
        EXPECT_TRUE(app.log().contains(c.ending)) << app.log().toStdString();
        EXPECT_EQ(snapshot().value("availability"), "unavailable");
        ASSERT_TRUE(eventually([&] { return !nameOwned(); }));
    }
}

TEST_F(AppEndToEndTest, AFloodOfHostileLinksIsAnsweredAtOnceAndTheAppKeepsAnsweringIntents)
{
    FakeSpotify spotify(bus);
    playHolocene(spotify);
    OrvelProcess app(environment());
    ASSERT_TRUE(holoceneReachedTheWidgets()) << app.log().toStdString();
    // The player and the dashboard have been made once, as any use makes them, and
    // the dashboard shows the overview the flood ends on: what is measured below is
    // the flood, not the first making of a page.
    ASSERT_EQ(callApp("OpenURLs", {QStringList{"orvel://player", "orvel://about"}}).type(),
        QDBusMessage::ReplyMessage);
    ASSERT_TRUE(eventually([&] { return app.log().contains("Opening orvel://about"); }));
    ASSERT_EQ(callApp("PerformPlaybackIntent", {"warm"}).type(), QDBusMessage::ErrorMessage);
    const qint64 residentBefore = app.residentKb();
    ASSERT_GT(residentBefore, 0);

    QStringList flood;
    const QString huge = "orvel://shortcuts/" + QString(20'000, 'x');
    for (int i = 0; flood.size() < 1400; ++i) {
        flood << "orvel://player" << huge << "orvel:%%zz"
              << "file:///etc/passwd"
              << "javascript:alert(1)"
              << "orvel://shortcuts/../../../etc?q=" + QString::number(i) << "orvel://%00\n\r"
              << "::::"
              << "https://127.0.0.1:1/" + QString(3000, 'y') << "orvel://SHORTCUTS"
              << "orvel://about" << QString(i % 7, QChar(0x202e)) + "orvel://player";
    }
    QElapsedTimer clock;
    clock.start();
    const QDBusMessage answer = callApp("OpenURLs", {flood}, 5000);
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    EXPECT_LT(clock.elapsed(), 1000);

    // Bad intents straight after, while the app takes in the links.
    qint64 slowest = 0;
    clock.restart();
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer one;
        one.start();
        const QString action = i % 3 == 0 ? QString(5000, 'z') : i % 3 == 1 ? "Toggle" : "";
        const QDBusMessage refused = callApp("PerformPlaybackIntent", {action}, 10000);
        EXPECT_EQ(refused.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
        slowest = std::max(slowest, one.elapsed());
        if (clock.elapsed() > 10000)
            break; // a stuck app fails below once, not three hundred times
    }
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_LT(slowest, 500); // 20 ms idle; a main thread busy with the links takes seconds
    // Past the bounds the links were dropped unread.
    EXPECT_TRUE(eventually([&] { return app.log().contains("Dropped"); }));
    EXPECT_FALSE(app.log().contains("xxxxxxxxxx"));

    const QDBusMessage reply = callApp("PerformPlaybackIntent", {"toggle"});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).toString(), "ok");
    EXPECT_TRUE(spotify.calls().contains("Pause"));
    EXPECT_TRUE(app.isRunning());
#ifndef __SANITIZE_ADDRESS__ // AddressSanitizer keeps freed memory resident in its quarantine
    EXPECT_LT(app.residentKb() - residentBefore, 20 * 1024);
#endif
}

TEST_F(AppEndToEndTest, KeptFilesThatCannotBeUsedAreSetAsideAtStartAndReportedOnce)
{
    const QString defaults = config() + "/com.velbrandtoro.Orvel/defaults.json";
    const QString shortcuts = data() + "/QX7TR4LM2B.com.velbrandtoro.Orvel.shared/Orvel/shortcuts.json";
    QDir().mkpath(QFileInfo(shortcuts).path());
    const QByteArray cutShort = R"({"skin":{"type":"string","value":"rivi)";
    for (const QString &path : {defaults, shortcuts}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cutShort);
    }
    FakeSpotify spotify(bus);
    playHolocene(spotify);
    OrvelProcess app(environment());
    ASSERT_TRUE(holoceneReachedTheWidgets()) << app.log().toStdString();
    for (const QString &path : {defaults, shortcuts}) {
        SCOPED_TRACE(path.toStdString());
        QFile kept(path + ".unreadable");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), cutShort);
        EXPECT_EQ(app.log().count("Could not use " + path), 1);
    }
    EXPECT_TRUE(app.isRunning());
}

TEST_F(AppEndToEndTest, UnderAFileSizeLimitTheWidgetsFileStaysWholeAndTheFailureIsLoggedOnce)
{
    FakeSpotify spotify(bus);
    playHolocene(spotify);
    {
        OrvelProcess first(environment());
        ASSERT_TRUE(holoceneReachedTheWidgets()) << first.log().toStdString();
        first.terminate();
        ASSERT_TRUE(eventually([&] { return first.finished(); }));
    }
    QFile file(snapshotPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_GT(before.size(), 200);

    // Writes past 100 bytes fail as on a full disk; SIGXFSZ is left as it is,
    // so only the app's own handling keeps it alive.
    OrvelProcess app(environment(), {}, [] {
        const rlimit fileSize{100, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
    });
    const QString failure = "Could not save " + snapshotPath();
    ASSERT_TRUE(eventually([&] { return app.log().contains(failure); })) << app.log().toStdString();
    const QDBusMessage reply = callApp("PerformPlaybackIntent", {QStringLiteral("toggle")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(spotify.calls().contains("Pause"));
    EXPECT_TRUE(app.isRunning());
    EXPECT_EQ(app.log().count(failure), 1) << app.log().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(
        QDir(QFileInfo(snapshotPath()).path()).entryList({"playback.json*"}, QDir::Files | QDir::Hidden),
        QStringList{"playback.json"});
}
} // namespace

// The tray on a real X server under openbox, with a StatusNotifier watcher of the test's own:
// a host reads the exported menu's layout before it shows it, so the menu is
// whole from the start and follows the track without any click.
namespace {
class Watcher final : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() == "RegisterStatusNotifierItem") {
            item = message.service();
            registered << item;
            connection.send(message.createReply());
        } else if (message.member() == "Introspect") {
            // Qt reads a watcher's properties through its introspected interface.
            connection.send(message.createReply(
                "<node><interface name=\"org.kde.StatusNotifierWatcher\">"
                "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/></method>"
                "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
                "</interface></node>"));
        } else if (message.member() == "Get") {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(true))));
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        }
        return true;
    }
    QString item; // the tray item's bus name, once it registered
    QStringList registered; // the names of every registration
};

// The real programs' windows, on the test's X server.
class AppOnOpenbox : public AppEndToEndTest {
protected:
    QProcessEnvironment xEnvironment() const
    {
        auto environment = AppEndToEndTest::environment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        return environment;
    }
    // The ids of the shown windows whose WM_CLASS class is that.
    static QStringList windowsOfClass(const QString &windowClass)
    {
        return X11Server::output("xdotool", {"search", "--onlyvisible", "--class", "^" + windowClass + "$"})
            .split('\n', Qt::SkipEmptyParts);
    }
    // What a dock matches a window to its desktop entry by.
    static QString startupWMClass(const char *entryPath)
    {
        QFile entry(QString::fromUtf8(entryPath));
        if (!entry.open(QIODevice::ReadOnly))
            return {};
        const auto match = QRegularExpression("^StartupWMClass=(.*)$", QRegularExpression::MultilineOption)
                               .match(QString::fromUtf8(entry.readAll()));
        return match.captured(1);
    }
};

// Which items told of their status: Orvel's does once its item is in place.
class ItemStatus : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    QStringList senders;
public slots:
    void onStatus(const QString &) { senders.append(message().service()); }
};

class StatusMenuOnOpenbox : public AppOnOpenbox {
protected:
    Watcher watcher;
    ItemStatus status;
    void SetUp() override
    {
        AppEndToEndTest::SetUp();
        ASSERT_TRUE(bus.connection().registerVirtualObject("/StatusNotifierWatcher", &watcher));
        ASSERT_TRUE(bus.connection().registerService("org.kde.StatusNotifierWatcher"));
        ASSERT_TRUE(bus.connection().connect(QString(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
            "NewStatus", &status, SLOT(onStatus(QString))));
    }
    // The item registered, and is Orvel's own rather than Qt's.
    bool itemInPlace() const { return !watcher.item.isEmpty() && status.senders.contains(watcher.item); }
    struct Entry {
        int id = 0;
        QString text;
    };
    // A tray host's click on the entry with that id.
    void clickInMenu(int id) const
    {
        auto call
            = QDBusMessage::createMethodCall(watcher.item, "/MenuBar", "com.canonical.dbusmenu", "Event");
        call << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QString())) << 0u;
        bus.connection().call(call, QDBus::Block, 5000);
    }
    // The exported menu's entries, read as a tray host reads them, with the
    // text it shows: "_" marks the mnemonic, "__" is the character.
    QList<Entry> entries() const
    {
        QProcess send;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        send.setProcessEnvironment(environment);
        send.start("dbus-send",
            {"--print-reply", "--dest=" + watcher.item, "/MenuBar", "com.canonical.dbusmenu.GetLayout",
                "int32:0", "int32:-1", "array:string:"});
        send.waitForFinished(10000);
        QList<Entry> found;
        int id = 0;
        const QStringList lines = QString::fromUtf8(send.readAllStandardOutput()).split('\n');
        for (int i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].trimmed().endsWith("struct {") && lines[i + 1].trimmed().startsWith("int32 "))
                id = lines[i + 1].trimmed().mid(6).toInt();
            if (lines[i].trimmed() == "string \"label\"") {
                QString label = lines[i + 1].trimmed();
                label.remove(QRegularExpression("^variant\\s+string \"|\"$"));
                QString text;
                for (int c = 0; c < label.size(); ++c) {
                    if (label[c] != '_')
                        text += label[c];
                    else if (c + 1 < label.size() && label[c + 1] == '_')
                        text += label[++c];
                }
                found.append({id, text});
            }
        }
        return found;
    }
    QStringList labels() const
    {
        QStringList texts;
        for (const Entry &entry : entries())
            texts << entry.text;
        return texts;
    }
    int idOf(const QString &text) const
    {
        for (const Entry &entry : entries())
            if (entry.text == text)
                return entry.id;
        return -1;
    }
    // The host's click on the item, at the pointer unless it says otherwise.
    void activate(QPoint at = QPoint(100, 400)) const
    {
        auto call = QDBusMessage::createMethodCall(
            watcher.item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate");
        call << at.x() << at.y();
        bus.connection().call(call, QDBus::NoBlock);
    }
    static bool xdotool(const QStringList &arguments) { return X11Server::run("xdotool", arguments) == 0; }
    // The rectangle of the menu a plain click opens: what the display shows in its colour.
    static QRect skinnedMenu(const QRect &display)
    {
        const QRgb ground = PopupStyle::look(SkinPalette(Skin::classico, Aura())).ground.toQColor().rgb();
        const QImage image = X11Server::screen(display);
        QRect found;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if ((image.pixel(x, y) | 0xff000000) == ground)
                    found |= QRect(x, y, 2, 2);
        return found;
    }
    static int distance(const QRect &area, QPoint point)
    {
        const int dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
        const int dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
        return std::max(dx, dy);
    }
    // The colour most of the area shows.
    static QRgb mostOf(const QRect &area)
    {
        const QImage image = X11Server::screen(area);
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y) | 0xff000000];
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        return most;
    }
};
} // namespace

TEST_F(StatusMenuOnOpenbox, TheMenuIsWholeBeforeAnyClickAndFollowsTheTrack)
{
    // A track whose title holds the marks a host reads, playing before Orvel starts.
    auto spotify = std::make_unique<FakeSpotify>(bus);
    const QString title = "Salt & Pepper & Co_op __x";
    spotify->setMetadata(FakeSpotify::track("6rqhFgbbKwnb9MLmUQDhG6", title, 336'000'000));
    spotify->setProperty("PlaybackStatus", QStringLiteral("Playing"));
    OrvelProcess app(xEnvironment());
    ASSERT_TRUE(eventually([&] { return !watcher.item.isEmpty(); })) << app.log().toStdString();

    // Whole before any click, the title shown as it is.
    QStringList before;
    ASSERT_TRUE(eventually([&] { return (before = labels()).value(0) == title; }))
        << before.join(", ").toStdString() << app.log().toStdString();
    for (const char *label : {"Open Orvel", "Show player", "Your shortcuts", "Open Spotify", "Quit Orvel"})
        EXPECT_TRUE(before.contains(label)) << label << " in " << before.join(", ").toStdString();

    // Spotify quits: the menu follows, and the same entries keep their ids,
    // so a click in a menu left open still lands.
    const int sidebar = idOf("Music sidebar");
    spotify.reset();
    EXPECT_TRUE(eventually([&] { return labels().value(0) == "Orvel"; }))
        << labels().join(", ").toStdString();
    EXPECT_EQ(idOf("Music sidebar"), sidebar);
}

TEST_F(StatusMenuOnOpenbox, APlainClickOpensTheMenuInTheSkinEscapeClosesItAndItsItemsWork)
{
    const QRgb desktop = qRgb(0x20, 0x80, 0x40);
    X11Server::paintRoot(desktop);
    FakeSpotify spotify(bus);
    OrvelProcess app(xEnvironment());
    ASSERT_TRUE(eventually([&] { return !watcher.item.isEmpty(); })) << app.log().toStdString();
    ASSERT_TRUE(xdotool({"mousemove", "100", "400"}));

    // Below and to the right of the pointer, inside the menu's first items.
    const QRect inside(110, 410, 60, 40);
    const QRgb ground = PopupStyle::look(SkinPalette(Skin::classico, Aura())).ground.toQColor().rgb();
    activate();
    EXPECT_TRUE(eventually([&] { return mostOf(inside) == ground; }))
        << std::hex << mostOf(inside) << " for " << ground;

    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(eventually([&] { return mostOf(inside) == desktop; })) << std::hex << mostOf(inside);

    // Opened again, its items' shortcuts work: Ctrl+Q quits.
    activate();
    ASSERT_TRUE(eventually([&] { return mostOf(inside) == ground; }));
    ASSERT_TRUE(xdotool({"key", "ctrl+q"}));
    EXPECT_TRUE(eventually([&] { return app.finished(); })) << app.log().toStdString();
    EXPECT_EQ(app.exitCode(), 0);
}

// A tray that comes after Orvel, goes and comes again gets the item each time
// it comes, one item, and a plain click opens its menu; until the first came,
// Orvel said once that it runs without it.
TEST_F(StatusMenuOnOpenbox, ATrayThatComesAfterOrvelGetsTheOneItemEachTimeItComes)
{
    const QString service = "org.kde.StatusNotifierWatcher";
    const QString none = "No system tray on this desktop: Orvel runs without its tray item.";
    ASSERT_TRUE(bus.connection().unregisterService(service));
    FakeSpotify spotify(bus);
    OrvelProcess app(xEnvironment());
    ASSERT_TRUE(eventually([&] { return app.log().contains(none); })) << app.log().toStdString();
    ASSERT_TRUE(bus.connection().registerService(service));
    ASSERT_TRUE(eventually([&] { return itemInPlace(); })) << app.log().toStdString();
    activate();
    EXPECT_TRUE(
        eventually([&] { return skinnedMenu(QGuiApplication::primaryScreen()->geometry()).height() > 100; }));
    ASSERT_TRUE(xdotool({"key", "Escape"}));

    const int descriptors = app.descriptors();
    for (int round = 1; round <= 20; ++round) {
        ASSERT_TRUE(bus.connection().unregisterService(service));
        ASSERT_TRUE(bus.connection().registerService(service));
        ASSERT_TRUE(eventually([&] { return watcher.registered.size() > round; })) << round;
    }
    EXPECT_EQ(watcher.registered.size(), 21);
    EXPECT_EQ(QSet<QString>(watcher.registered.cbegin(), watcher.registered.cend()).size(), 1);
    EXPECT_LE(app.descriptors(), descriptors);
    EXPECT_EQ(app.log().count(none), 1);
    EXPECT_TRUE(app.isRunning());
}

// A panel holding both trays (xfce's) may take the X tray's selection before
// its watcher is on the bus: the item still goes on the bus, as when that
// panel was up before Orvel, and an X tray alone counts once it has stood.
TEST_F(StatusMenuOnOpenbox, APanelWhoseXTrayComesBeforeItsWatcherGetsTheItemOnTheBus)
{
    const QString service = "org.kde.StatusNotifierWatcher";
    ASSERT_TRUE(bus.connection().unregisterService(service));
    FakeSpotify spotify(bus);
    OrvelProcess app(xEnvironment());
    ManualScheduler clock;
    DesktopTrayHost host(bus.connection(), clock);
    ASSERT_TRUE(eventually([&] { return app.log().contains("No system tray") && host.here() == false; }))
        << app.log().toStdString();
    // The X tray: an owner of the selection.
    xcb_connection_t *c = X11Server::connection();
    const xcb_window_t tray = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, tray, X11Server::rootWindow(), -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto gone = qScopeGuard([&] {
        xcb_destroy_window(c, tray);
        xcb_flush(c);
    });
    QSignalSpy told(&host, &TrayHost::changed);
    xcb_set_selection_owner(c, tray, X11Server::atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    xcb_flush(c);
    ASSERT_TRUE(eventually([&] { return told.count() > 0; }));
    clock.advance(DesktopTrayHost::xTrayGrace / 2);
    EXPECT_FALSE(host.here().has_value()) << "an X tray counted before its panel's watcher could come";
    ASSERT_TRUE(bus.connection().registerService(service));
    // Qt's item in the X tray would never register.
    EXPECT_TRUE(eventually([&] { return host.here() == true && itemInPlace(); })) << app.log().toStdString();
    ASSERT_TRUE(bus.connection().unregisterService(service));
    ASSERT_TRUE(eventually([&] { return !host.here().has_value(); }));
    clock.advance(DesktopTrayHost::xTrayGrace / 2);
    EXPECT_EQ(host.here(), std::optional(true)) << "an X tray alone never counted";
}

// A plain click opens the menu beside the point the host gives, wherever the
// X server last saw the pointer (under a Wayland compositor, never over the
// host's panel), and on the display at its edges.
TEST_F(StatusMenuOnOpenbox, APlainClickOpensTheMenuWhereTheHostSaysItLandedAndOnTheDisplay)
{
    X11Server::paintRoot(qRgb(0x20, 0x80, 0x40));
    FakeSpotify spotify(bus);
    OrvelProcess app(xEnvironment());
    ASSERT_TRUE(eventually([&] { return itemInPlace(); })) << app.log().toStdString();
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const QPoint pointer(display.center().x(), 30);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(pointer.x()), QString::number(pointer.y())}));
    const auto menu = [&] { return skinnedMenu(display); };
    // A tray in each corner of the display, and one a panel in its middle holds.
    for (const QPoint clicked : {QPoint(300, 500), display.bottomRight() - QPoint(8, 8),
             display.bottomLeft() + QPoint(8, -8), display.topRight() + QPoint(-8, 8), QPoint(8, 8)}) {
        SCOPED_TRACE(testing::Message() << clicked.x() << "," << clicked.y());
        activate(clicked);
        QRect shown;
        EXPECT_TRUE(eventually([&] {
            shown = menu();
            return shown.height() > 100 && display.contains(shown) && distance(shown, clicked) <= 12;
        })) << shown.x()
            << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // Beside the point, not over it: the icon stays in sight.
        EXPECT_FALSE(shown.adjusted(12, 12, -12, -12).contains(clicked));
        EXPECT_GT(distance(shown, pointer), 100);
        ASSERT_TRUE(xdotool({"key", "Escape"}));
        ASSERT_TRUE(eventually([&] { return menu().isEmpty(); }));
    }
}

// A click on an icon in a panel's strip opens the menu above the strip, off the panel.
TEST_F(StatusMenuOnOpenbox, AClickOnAPanelsIconOpensTheMenuBesideThePanel)
{
    X11Server::paintRoot(qRgb(0x20, 0x80, 0x40));
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const int strip = 40;
    QProcess panel;
    panel.start("xlogo",
        {"-geometry",
            QStringLiteral("%1x%2+0+%3").arg(display.width()).arg(strip).arg(display.height() - strip)});
    QStringList windows;
    ASSERT_TRUE(eventually([&] { return !(windows = windowsOfClass("XLogo")).isEmpty(); }));
    ASSERT_EQ(X11Server::run("xprop",
                  {"-id", windows.first(), "-f", "_NET_WM_STRUT", "32c", "-set", "_NET_WM_STRUT",
                      QStringLiteral("0,0,0,%1").arg(strip)}),
        0);
    const QString workArea
        = QStringLiteral("0, 0, %1, %2").arg(display.width()).arg(display.height() - strip);
    ASSERT_TRUE(eventually([&] {
        return X11Server::output("xprop", {"-root", "_NET_WORKAREA"}).contains(workArea);
    }));

    FakeSpotify spotify(bus);
    OrvelProcess app(xEnvironment());
    ASSERT_TRUE(eventually([&] { return itemInPlace(); })) << app.log().toStdString();
    const QPoint clicked(display.width() - 20, display.height() - strip / 2);
    activate(clicked);
    QRect shown;
    EXPECT_TRUE(eventually([&] {
        shown = skinnedMenu(display);
        return shown.height() > 100 && shown.bottom() < display.height() - strip
            && distance(shown, clicked) <= strip;
    })) << shown.x()
        << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    panel.kill();
    panel.waitForFinished(5000);
}

// The item says whether the host opens the menu itself, and is otherwise
// Qt's: its icon, tool tip and menu, and the host's other calls answered.
TEST_F(StatusMenuOnOpenbox, UnderAWaylandCompositorTheHostOpensTheMenuItselfAndTheItemIsOtherwiseQts)
{
    FakeSpotify spotify(bus);
    struct Row {
        const char *waylandDisplay;
        const char *sessionType;
        bool itemIsMenu;
    };
    for (const Row &row : {Row{"", "x11", false}, Row{"wayland-orvel-test", "wayland", true},
             Row{"wayland-orvel-test", "", true}, Row{"", "wayland", true}}) {
        SCOPED_TRACE(testing::Message() << row.waylandDisplay << " " << row.sessionType);
        auto environment = xEnvironment();
        environment.insert("WAYLAND_DISPLAY", row.waylandDisplay);
        environment.insert("XDG_SESSION_TYPE", row.sessionType);
        watcher.item.clear();
        OrvelProcess app(environment);
        ASSERT_TRUE(eventually([&] { return itemInPlace(); })) << app.log().toStdString();
        const auto call
            = [&](const QString &interface, const QString &member, const QVariantList &arguments) {
                  auto message = QDBusMessage::createMethodCall(
                      watcher.item, "/StatusNotifierItem", interface, member);
                  message.setArguments(arguments);
                  return bus.connection().call(message, QDBus::Block, 10000);
              };
        const QDBusMessage all = call(
            "org.freedesktop.DBus.Properties", "GetAll", {QStringLiteral("org.kde.StatusNotifierItem")});
        ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage) << all.errorMessage().toStdString();
        const QVariantMap properties = qdbus_cast<QVariantMap>(all.arguments().value(0));
        EXPECT_EQ(properties.value("ItemIsMenu").toBool(), row.itemIsMenu);
        EXPECT_EQ(qdbus_cast<QDBusObjectPath>(properties.value("Menu")).path(), "/MenuBar");
        EXPECT_EQ(properties.value("Status").toString(), "Active");
        for (const char *name : {"Id", "Title", "Category", "IconName", "IconPixmap", "ToolTip"})
            EXPECT_TRUE(properties.contains(name)) << name;
        const QDBusMessage one = call("org.freedesktop.DBus.Properties", "Get",
            {QStringLiteral("org.kde.StatusNotifierItem"), "ItemIsMenu"});
        EXPECT_EQ(qdbus_cast<QDBusVariant>(one.arguments().value(0)).variant().toBool(), row.itemIsMenu);
        const QDBusMessage introspection = call("org.freedesktop.DBus.Introspectable", "Introspect", {});
        EXPECT_TRUE(
            introspection.arguments().value(0).toString().contains("<method name=\"SecondaryActivate\">"));
        // The host's other calls reach Qt's item; the menu of the host's own stays the host's.
        for (const auto &[member, arguments] : {std::pair{"ContextMenu", QVariantList{10, 10}},
                 std::pair{"SecondaryActivate", QVariantList{10, 10}},
                 std::pair{"Scroll", QVariantList{1, QStringLiteral("vertical")}}}) {
            const QDBusMessage reply = call("org.kde.StatusNotifierItem", member, arguments);
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << member << reply.errorMessage().toStdString();
        }
        // A host that asks a menu item for its click all the same is refused,
        // which tells it to open the menu (Plasma does so).
        const QDBusMessage activated = call("org.kde.StatusNotifierItem", "Activate", {10, 10});
        if (row.itemIsMenu) {
            EXPECT_EQ(activated.errorName(), "org.freedesktop.DBus.Error.UnknownMethod");
        } else {
            EXPECT_EQ(activated.type(), QDBusMessage::ReplyMessage) << activated.errorMessage().toStdString();
            const QRect display = QGuiApplication::primaryScreen()->geometry();
            EXPECT_TRUE(eventually([&] { return skinnedMenu(display).height() > 100; }));
            EXPECT_TRUE(xdotool({"key", "Escape"}));
        }
        EXPECT_EQ(labels().value(0), "Orvel");
        EXPECT_TRUE(app.isRunning());
    }
}

// Beside a real compositor, as the session gives it: the panel opens the menu.
class StatusMenuOnWayland : public StatusMenuOnOpenbox { };

TEST_F(StatusMenuOnWayland, ThePanelOpensTheMenuItselfWhichIsWhole)
{
    FakeSpotify spotify(bus);
    auto environment = xEnvironment();
    environment.remove("XDG_SESSION_TYPE");
    ASSERT_FALSE(environment.value("WAYLAND_DISPLAY").isEmpty());
    OrvelProcess app(environment);
    ASSERT_TRUE(eventually([&] { return itemInPlace(); })) << app.log().toStdString();
    auto get = QDBusMessage::createMethodCall(
        watcher.item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("ItemIsMenu");
    const QDBusMessage reply = bus.connection().call(get, QDBus::Block, 10000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(qdbus_cast<QDBusVariant>(reply.arguments().value(0)).variant().toBool());
    QStringList shown;
    EXPECT_TRUE(eventually([&] { return (shown = labels()).contains("Quit Orvel"); }))
        << shown.join(", ").toStdString();
    EXPECT_EQ(shown.value(0), "Orvel");
}

// On Plasma's own panel (plasmashell's tray on the session's bus), which
// asks the item for a left click all the same: Plasma opens the item's menu
// above the panel, and a click elsewhere closes it.
TEST_F(StatusMenuOnWayland, OnPlasmasPanelALeftClickOpensPlasmasMenuWhichAClickElsewhereCloses)
{
    if (WaylandTestClient::compositor() != QLatin1String("plasma"))
        GTEST_SKIP() << "needs Plasma's panel";
    const QString session = qEnvironmentVariable("ORVEL_TEST_SESSION_BUS");
    // What Plasma asks of the item and its menu, as the bus carries it.
    QProcess monitor;
    monitor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    monitor.start("dbus-monitor",
        {"--address", session, "type='method_call',interface='org.kde.StatusNotifierItem',member='Activate'",
            "type='error'", "type='method_call',interface='com.canonical.dbusmenu'"});
    QString seen;
    const auto saw = [&](const QString &text) {
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        return seen.count(text);
    };
    // Listening once the bus has taken it as a monitor.
    ASSERT_TRUE(eventually([&] { return saw("member=NameLost") > 0; })) << seen.toStdString();
    auto environment = xEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", session);
    OrvelProcess app(environment);
    ASSERT_TRUE(eventually([&] { return saw("member=GetLayout") > 0; })) << app.log().toStdString();

    // Along the panel from its right end until a click lands on the item
    // (the others open and close Plasma's own popups).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int panelTop = QGuiApplication::primaryScreen()->availableGeometry().bottom() + 1;
    ASSERT_LT(panelTop, screen.height());
    const auto click = [](QPoint at) {
        return WaylandTestClient::movePointer(at) && WaylandTestClient::pressButton(true)
            && WaylandTestClient::pressButton(false);
    };
    // Each click has its time to reach the item before the next: a busy
    // Plasma would otherwise take two of them on the item at once.
    bool activated = false;
    for (int x = screen.width() - 8; x > screen.width() / 2 && !activated; x -= 16) {
        ASSERT_TRUE(click({x, (panelTop + screen.height()) / 2}));
        activated = eventually([&] { return saw("member=Activate") > 0; }, 2000);
    }
    ASSERT_TRUE(activated) << seen.toStdString();
    EXPECT_TRUE(eventually([&] { return saw("The item is a menu") > 0; })) << seen.toStdString();
    EXPECT_TRUE(eventually([&] { return saw("string \"opened\"") > 0; })) << seen.toStdString();
    // Plasma shows its menu a moment after it tells the item: until then a
    // click elsewhere has nothing to close. Its last word on the menu counts.
    const auto closed = [&] {
        return saw("string \"closed\"") > 0
            && seen.lastIndexOf("string \"closed\"") > seen.lastIndexOf("string \"opened\"");
    };
    bool shut = false;
    for (int attempt = 0; attempt < 10 && !shut; ++attempt) {
        ASSERT_TRUE(click(screen.center()));
        shut = eventually(closed, 1000);
    }
    EXPECT_TRUE(shut) << seen.toStdString();
    EXPECT_TRUE(app.isRunning());
    monitor.kill();
    monitor.waitForFinished();
}

// Plasma's tray coming after Orvel: its watcher, kded's module, is gone when
// Orvel starts and comes back; Plasma's panel then lists the item and reads its menu.
TEST_F(StatusMenuOnWayland, OnPlasmaATrayThatComesAfterOrvelListsTheItemAndReadsItsMenu)
{
    if (WaylandTestClient::compositor() != QLatin1String("plasma"))
        GTEST_SKIP() << "needs Plasma's panel";
    const QString address = qEnvironmentVariable("ORVEL_TEST_SESSION_BUS");
    const QDBusConnection session = QDBusConnection::connectToBus(address, "plasma-session");
    const auto kded = [&](const char *method) {
        auto call = QDBusMessage::createMethodCall("org.kde.kded5", "/kded", "org.kde.kded5", method);
        call << QStringLiteral("statusnotifierwatcher");
        return session.call(call, QDBus::Block, 10000).arguments().value(0).toBool();
    };
    ASSERT_TRUE(kded("unloadModule"));
    const auto reload = qScopeGuard([&] { kded("loadModule"); });
    ASSERT_TRUE(eventually(
        [&] { return !session.interface()->isServiceRegistered("org.kde.StatusNotifierWatcher").value(); }));
    // Who registers an item, and whose menu the panel reads.
    QProcess monitor;
    monitor.start("dbus-monitor",
        {"--address", address, "type='method_call',member='RegisterStatusNotifierItem'",
            "type='method_call',interface='com.canonical.dbusmenu',member='GetLayout'"});
    QString seen;
    ASSERT_TRUE(eventually(
        [&] { return (seen += QString::fromUtf8(monitor.readAllStandardOutput())).contains("NameLost"); }));

    auto environment = xEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
    OrvelProcess app(environment);
    ASSERT_TRUE(eventually([&] { return app.log().contains("No system tray"); })) << app.log().toStdString();
    ASSERT_TRUE(kded("loadModule"));
    const QRegularExpression registration(
        "sender=(\\S+) -> destination=\\S+ serial=\\d+ path=/StatusNotifierWatcher;");
    QString item;
    EXPECT_TRUE(eventually([&] {
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        for (auto found = registration.globalMatch(seen); found.hasNext() && item.isEmpty();) {
            const QString sender = found.next().captured(1);
            if (session.interface()->servicePid(sender).value() == app.pid())
                item = sender;
        }
        return !item.isEmpty() && seen.contains("destination=" + item + " ");
    })) << seen.toStdString()
        << app.log().toStdString();
    monitor.kill();
    monitor.waitForFinished();
}

// A long title with line breaks reaches the host's menu as one line of a
// few dozen characters, cut between two.
TEST_F(StatusMenuOnOpenbox, ALongTitleReachesTheHostsMenuOnOneLineCutShort)
{
    FakeSpotify spotify(bus);
    QString title;
    while (title.size() < 100'000)
        title += QString::fromUtf8("Salt & Pepper_Co \U0001F44D\U0001F3FD\r\n");
    spotify.setMetadata(FakeSpotify::track("6rqhFgbbKwnb9MLmUQDhG6", title, 336'000'000));
    spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
    OrvelProcess app(xEnvironment());
    ASSERT_TRUE(eventually([&] { return !watcher.item.isEmpty(); })) << app.log().toStdString();
    QString shown;
    ASSERT_TRUE(eventually([&] { return (shown = labels().value(0)).startsWith("Salt & Pepper_Co "); }))
        << shown.left(200).toStdString() << app.log().toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, shown);
    int characters = 0;
    while (graphemes.toNextBoundary() > 0)
        ++characters;
    EXPECT_LE(characters, StatusItem::exportedTitleCharacters);
    EXPECT_EQ(shown.chopped(1), StatusItem::oneLine(title).left(shown.size() - 1));
    EXPECT_TRUE(shown.isValidUtf16());
}

// The tray's "Open Spotify" starts Spotify's entry with the environment Orvel
// was started with: none of the Qt settings Orvel chose for itself, the
// user's own as they were.
TEST_F(StatusMenuOnOpenbox, OpenSpotifyStartsSpotifyWithTheEnvironmentOrvelWasStartedWith)
{
    const EnvironmentWriter writer(home.filePath("spotify"), home.filePath("started"));
    ASSERT_TRUE(writer.made());
    QFile entry(data() + "/applications/spotify.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Spotify\nExec=" + writer.program().toUtf8() + "\n");
    entry.close();

    // Orvel takes X itself, without shared memory; the user chose the update pace.
    QProcessEnvironment environment = xEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("QT_XCB_NO_MITSHM");
    environment.insert("QT_QPA_UPDATE_IDLE_TIME", "7");
    OrvelProcess app(environment);
    ASSERT_TRUE(eventually([&] { return !watcher.item.isEmpty() && idOf("Open Spotify") > 0; }))
        << app.log().toStdString();
    clickInMenu(idOf("Open Spotify"));
    ASSERT_TRUE(eventually([&] { return writer.started(); })) << app.log().toStdString();

    EXPECT_EQ(writer.variable("QT_QPA_PLATFORM"), std::nullopt);
    EXPECT_EQ(writer.variable("QT_XCB_NO_MITSHM"), std::nullopt);
    EXPECT_EQ(writer.variable("QT_QPA_UPDATE_IDLE_TIME"), "7");
    EXPECT_EQ(writer.variable("QT_QUICK_BACKEND"), "software");
}

// Each program's windows carry the app's icon and the class its desktop entry names, and
// those with a title bar (the dashboard of a first start, the gallery) ask for a dark one.
TEST_F(AppOnOpenbox, TheWindowsCarryTheIconAndTheClassTheirDesktopEntriesName)
{
    FakeSpotify spotify(bus);
    struct Row {
        const char *program;
        QStringList arguments;
        const char *entry;
    };
    for (const Row &row : {Row{ORVEL_APP_BINARY, {}, ORVEL_APP_DESKTOP_ENTRY},
             Row{ORVEL_WIDGET_HOST_BINARY, {"--gallery"}, ORVEL_WIDGETS_DESKTOP_ENTRY}}) {
        SCOPED_TRACE(row.program);
        const QString windowClass = startupWMClass(row.entry);
        ASSERT_FALSE(windowClass.isEmpty());
        QProcess program;
        program.setProcessEnvironment(xEnvironment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(row.program, row.arguments);
        QStringList windows;
        EXPECT_TRUE(eventually([&] { return !(windows = windowsOfClass(windowClass)).isEmpty(); }));
        int framed = 0;
        EXPECT_TRUE(eventually([&] {
            windows = windowsOfClass(windowClass);
            framed = 0;
            for (const QString &window : windows) {
                const QString title = X11Server::output("xprop", {"-id", window, "_NET_WM_NAME"});
                framed += title.endsWith(" = \"Orvel\"\n") || title.endsWith(" = \"Orvel Widgets\"\n");
            }
            return framed > 0;
        }));
        for (const QString &window : windows) {
            const QString properties = X11Server::output("xprop", {"-id", window, "_NET_WM_ICON"});
            EXPECT_TRUE(properties.startsWith("_NET_WM_ICON(CARDINAL) = "))
                << properties.left(80).toStdString();
            const QString title = X11Server::output("xprop", {"-id", window, "_NET_WM_NAME"});
            if (title.endsWith(" = \"Orvel\"\n") || title.endsWith(" = \"Orvel Widgets\"\n")) {
                EXPECT_EQ(X11Server::output("xprop", {"-id", window, "_GTK_THEME_VARIANT"}),
                    "_GTK_THEME_VARIANT(UTF8_STRING) = \"dark\"\n")
                    << title.toStdString();
            }
        }
        program.terminate();
        program.waitForFinished(10000);
    }
}

// A screen reader's view of the real program: at-spi2-core's accessibility
// bus beside the private session bus, the tree walked and pressed as Orca does.
namespace {
using Atspi::Node;

class ReaderOnOpenbox : public StatusMenuOnOpenbox {
protected:
    void SetUp() override
    {
        StatusMenuOnOpenbox::SetUp();
        // The guided setup is done, so the panels show.
        QFile defaults(config() + "/com.velbrandtoro.Orvel/defaults.json");
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write(R"({"onboardingComplete":{"type":"bool","value":true},)"
                       R"("setupVersion":{"type":"integer","value":2}})");
        defaults.close();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        environment.insert("XDG_RUNTIME_DIR", home.path());
        launcher.setProcessEnvironment(environment);
        launcher.setProcessChannelMode(QProcess::ForwardedChannels);
        launcher.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
        ASSERT_TRUE(launcher.waitForStarted(5000)) << "at-spi2-core is not installed";
        QString address;
        ASSERT_TRUE(eventually([&] {
            const QDBusMessage reply = bus.connection().call(
                QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
                QDBus::Block, 2000);
            address = reply.arguments().value(0).toString();
            return reply.type() == QDBusMessage::ReplyMessage && !address.isEmpty();
        }));
        const QDBusConnection connection = QDBusConnection::connectToBus(address, "reader");
        ASSERT_TRUE(connection.isConnected());
        reader.emplace(connection);
    }
    void TearDown() override
    {
        reader.reset();
        QDBusConnection::disconnectFromBus("reader");
        launcher.terminate();
        launcher.waitForFinished(5000);
    }
    QProcessEnvironment readerEnvironment() const
    {
        auto environment = xEnvironment();
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        return environment;
    }

    QProcess launcher;
    std::optional<Atspi::Reader> reader;
};
} // namespace

TEST_F(ReaderOnOpenbox, TheTitleIsHeardFoldedAndOpenPressesReachSpotifyAndASwitchedOffPlayerIsGone)
{
    FakeSpotify spotify(bus);
    spotify.setMetadata(FakeSpotify::track("6rqhFgbbKwnb9MLmUQDhG6", "Held Out Song", 215'000'000));
    spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
    OrvelProcess app(readerEnvironment());
    ASSERT_TRUE(eventually([&] { return itemInPlace(); })) << app.log().toStdString();

    // Folded, the header's description is the title.
    std::optional<Node> header;
    ASSERT_TRUE(eventually([&] {
        header = reader->shownNamed("Open player");
        return header && reader->text(*header, "Description") == "Held Out Song";
    })) << reader->heard()
        << app.log().toStdString();

    // Open, the title is an object of its own, and the buttons reach Spotify.
    ASSERT_TRUE(reader->press(*header));
    std::optional<Node> keepOpen;
    ASSERT_TRUE(eventually([&] { return (keepOpen = reader->shownNamed("Keep open")).has_value(); }));
    ASSERT_TRUE(reader->press(*keepOpen));
    EXPECT_TRUE(reader->shownNamed("Held Out Song"));
    spotify.clearCalls();
    const std::optional<Node> pause = reader->shownNamed("Pause");
    ASSERT_TRUE(pause) << reader->heard();
    ASSERT_TRUE(reader->press(*pause));
    EXPECT_TRUE(eventually([&] { return spotify.calls().contains("Pause"); }));
    // Paused, the button plays, and Next is pressed on a player at rest.
    ASSERT_TRUE(eventually([&] { return reader->shownNamed("Play").has_value(); })) << reader->heard();
    const std::optional<Node> next = reader->shownNamed("Next track");
    ASSERT_TRUE(next);
    ASSERT_TRUE(reader->press(*next));
    EXPECT_TRUE(eventually([&] { return spotify.calls().contains("Next"); }));

    // Switched off from the tray, the player is not shown to the reader.
    const int notch = idOf("Top player");
    ASSERT_GE(notch, 0) << labels().join(", ").toStdString();
    clickInMenu(notch);
    EXPECT_TRUE(eventually([&] {
        return !reader->shownNamed("Open player") && !reader->shownNamed("Pause")
            && !reader->shownNamed("Play");
    }));
    EXPECT_FALSE(reader->showing(*header));
    EXPECT_FALSE(reader->silent(*header)) << "Orvel stopped answering the reader";
}

// What a reader hears of the dashboard's texts and of the widget gallery: the
// shortcut sheet by its title, its fields by their labels and its complaint, the
// Overview's track, connection and version, and each gallery preview as one
// button that adds its widget, with none of the preview's own controls.
TEST_F(ReaderOnOpenbox, TheDashboardsTextsAreHeardAndEachGalleryPreviewIsOneButtonThatAddsIt)
{
    FakeSpotify spotify(bus);
    spotify.setMetadata(FakeSpotify::track("6rqhFgbbKwnb9MLmUQDhG6", "Held Out Song", 215'000'000));
    spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
    OrvelProcess app(readerEnvironment());
    ASSERT_TRUE(eventually([&] { return nameOwned(); })) << app.log().toStdString();
    const auto shownWhere
        = [&](const std::function<bool(const Node &)> &matches, const Node &from = Node::root()) {
              for (const Node &node : reader->tree(from))
                  if (reader->showing(node) && matches(node))
                      return true;
              return false;
          };
    // The dashboard's window: "Orvel", as the application is, but below it.
    const auto dashboard = [&]() -> std::optional<Node> {
        const QList<Node> applications = reader->children(Node::root());
        for (const Node &node : reader->tree())
            if (!applications.contains(node) && reader->name(node) == "Orvel" && reader->showing(node))
                return node;
        return std::nullopt;
    };
    // A control the keys reach, by its name; not the label beside it.
    std::optional<Node> window;
    const auto fieldNamed = [&](const QString &name) {
        return shownWhere(
            [&](const Node &node) {
                return reader->name(node) == name && reader->has(node, Atspi::State::focusable);
            },
            *window);
    };

    // The Overview: what plays, that Spotify is connected, and which Orvel this is.
    OrvelProcess overview(environment(), {"orvel://overview"});
    ASSERT_TRUE(eventually([&] { return (window = dashboard()).has_value(); })) << reader->heard();
    const auto heardThere = [&](const std::function<bool(const QString &)> &matches) {
        return shownWhere([&](const Node &node) { return matches(reader->name(node)); }, *window);
    };
    EXPECT_TRUE(eventually([&] {
        return heardThere([](const QString &name) { return name == "Held Out Song"; })
            && heardThere([](const QString &name) { return name.contains("Artist A"); })
            && heardThere([](const QString &name) { return name == "Spotify connected"; })
            && heardThere(
                [](const QString &name) { return QRegularExpression("^Orvel \\d").match(name).hasMatch(); });
    })) << reader->heard(*window);

    // The shortcut sheet: its title, its fields by their labels, and after an
    // empty Save, what is missing.
    OrvelProcess shortcuts(environment(), {"orvel://shortcuts"});
    std::optional<Node> add;
    ASSERT_TRUE(eventually([&] { return (add = reader->shownNamed("Add shortcut", *window)).has_value(); }))
        << reader->heard();
    ASSERT_TRUE(reader->press(*add));
    const QString missing = "Enter a name and a valid Spotify track, album, playlist or artist link.";
    std::optional<Node> save;
    ASSERT_TRUE(eventually([&] { return (save = reader->shownNamed("Save shortcut", *window)).has_value(); }))
        << reader->heard();
    EXPECT_TRUE(eventually([&] { return fieldNamed("Name") && fieldNamed("Spotify link"); }))
        << reader->heard();
    // The sheet's heading, beside the page's button of the same words.
    EXPECT_TRUE(shownWhere(
        [&](const Node &node) {
            return reader->name(node) == "Add shortcut" && !reader->has(node, Atspi::State::focusable);
        },
        *window))
        << reader->heard();
    // A sheet or popover is heard by its title as the keyboard comes into it.
    const auto dialogNamed = [&](const QString &name) {
        return shownWhere(
            [&](const Node &node) {
                return reader->role(node) == uint(Atspi::Role::dialog) && reader->name(node) == name;
            },
            *window);
    };
    EXPECT_TRUE(dialogNamed("Add shortcut")) << reader->heard();
    // The skill slot it offers, chosen as a state and not as a word.
    EXPECT_TRUE(shownWhere(
        [&](const Node &node) {
            return reader->name(node) == "No slot" && reader->has(node, Atspi::State::checked)
                && reader->text(node, "Description").isEmpty();
        },
        *window))
        << reader->heard();
    EXPECT_FALSE(reader->shownNamed(missing, *window));
    ASSERT_TRUE(reader->press(*save));
    EXPECT_TRUE(eventually([&] { return reader->shownNamed(missing, *window).has_value(); }))
        << reader->heard();
    // A skill slot's popover, once the sheet is cancelled.
    std::optional<Node> cancel = reader->shownNamed("Cancel", *window);
    ASSERT_TRUE(cancel && reader->press(*cancel));
    std::optional<Node> slot;
    ASSERT_TRUE(eventually([&] {
        return (slot = reader->shownNamed("Empty skill slot 1", *window)).has_value();
    })) << reader->heard();
    ASSERT_TRUE(reader->press(*slot));
    EXPECT_TRUE(eventually([&] { return dialogNamed("Skill slot 1"); })) << reader->heard();
    // The visualizer's custom colour dialog, by buttons a reader reaches below the page's fold too.
    for (const QString name : {"Appearance", "Custom", "Custom color"}) {
        const auto button = [&]() -> std::optional<Node> {
            for (const Node &node : reader->tree(*window))
                if (QList{uint(Atspi::Role::pushButton), uint(Atspi::Role::radioButton)}.contains(
                        reader->role(node))
                    && reader->name(node) == name)
                    return node;
            return std::nullopt;
        };
        std::optional<Node> control;
        ASSERT_TRUE(eventually([&] { return (control = button()).has_value(); })) << name.toStdString();
        ASSERT_TRUE(reader->press(*control));
    }
    EXPECT_TRUE(eventually([&] { return dialogNamed("Custom color"); })) << reader->heard();

    // The gallery: four previews, each one button with nothing inside, and
    // no control of a widget's own.
    const QStringList previews{
        "Now playing, Small", "Now playing, Medium", "Your shortcuts, Medium", "Your shortcuts, Large"};
    QProcess gallery;
    gallery.setProcessEnvironment(readerEnvironment());
    gallery.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gallery.start(ORVEL_WIDGET_HOST_BINARY, {"--gallery"});
    std::optional<Node> first;
    ASSERT_TRUE(eventually([&] { return (first = reader->shownNamed(previews[0])).has_value(); }))
        << reader->heard();
    // The host's objects, wherever in the tree the registry lists them.
    QList<Node> host;
    for (const Node &node : reader->tree())
        if (node.service == first->service)
            host << node;
    QStringList buttons;
    for (const Node &node : host) {
        const QString name = reader->name(node);
        EXPECT_FALSE(QStringList({"Pause", "Play", "Next track", "Open in Spotify"}).contains(name))
            << name.toStdString();
        if (reader->role(node) != uint(Atspi::Role::pushButton))
            continue;
        buttons << name;
        EXPECT_TRUE(reader->children(node).isEmpty()) << name.toStdString();
        EXPECT_EQ(reader->actions(node), QStringList{"Press"}) << name.toStdString();
    }
    EXPECT_EQ(buttons, previews) << reader->heard(Node{first->service, "/org/a11y/atspi/accessible/root"});

    // A reader's Press adds the widget, as a click does.
    const QString list = config() + "/com.velbrandtoro.Orvel/widgets.json";
    std::optional<Node> large = reader->shownNamed(previews[3]);
    ASSERT_TRUE(large);
    ASSERT_TRUE(reader->press(*large));
    EXPECT_TRUE(eventually([&] {
        QFile file(list);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("OrvelShortcuts");
    }));
    gallery.terminate();
    gallery.waitForFinished(10000);
}

#include "AppEndToEndTests.moc"

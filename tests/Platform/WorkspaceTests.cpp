#include "EnvironmentWriter.h"
#include "ScopedEnvironment.h"
#include "Workspace.h"
#include "fixtures/FakeSpotify.h"
#include "fixtures/FrozenBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Runs the event loop until done() holds, for at most ten seconds.
template<typename Condition>
bool spinUntil(Condition done)
{
    for (QDeadlineTimer guard(10000); !done() && !guard.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// Records each signal with the pid the workspace reported when it came.
struct Seen {
    explicit Seen(Workspace &workspace)
    {
        QObject::connect(&workspace, &Workspace::applicationLaunched, [&](const QString &id) {
            events << "launched " + id;
            pids.push_back(workspace.spotifyProcessIdentifier());
        });
        QObject::connect(&workspace, &Workspace::applicationTerminated, [&](const QString &id) {
            events << "terminated " + id;
            pids.push_back(workspace.spotifyProcessIdentifier());
        });
    }
    QStringList events;
    std::vector<std::optional<std::int32_t>> pids;
};

// A home, system folders as a Flatpak and a Snap add them, and a PATH with
// nothing on it (no gtk-launch either), all in a temporary directory.
struct LinuxInstall {
    LinuxInstall()
    {
        environment.set("XDG_DATA_HOME", path("home").toUtf8());
        environment.set("XDG_DATA_DIRS",
            (path("usr/share") + ':' + path("flatpak/exports/share") + ':' + path("snapd/desktop")).toUtf8());
        QDir().mkpath(path("bin"));
        environment.set("PATH", path("bin").toUtf8());
    }
    QString path(const QString &relative) const { return dir.filePath(relative); }
    void write(const QString &relative, const QByteArray &text, bool executable = false)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeUser);
    }
    // A program that writes its arguments to `marker`.
    QString program(const QString &name, const QString &marker)
    {
        write(name, "#!/bin/sh\necho \"started $*\" > '" + path(marker).toUtf8() + "'\n", true);
        return path(name);
    }
    // An entry that runs `program` for links of the scheme.
    void handler(
        const QString &entry, const QString &scheme, const QString &program, const QByteArray &more = {})
    {
        write(entry,
            "[Desktop Entry]\nType=Application\nName=Handler\nExec=" + program.toUtf8()
                + " %u\nMimeType=x-scheme-handler/" + scheme.toUtf8() + ";\n" + more);
    }
    QByteArray entry(const QString &exec)
    {
        return "[Desktop Entry]\nType=Application\nName=Spotify\nExec=" + exec.toUtf8()
            + " %U\nIcon=spotify-client\n";
    }

    QTemporaryDir dir;
    ScopedEnvironment environment;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool spinUntilFile(const QString &path)
{
    return spinUntil([&] { return QFile::exists(path); });
}

// Runs the probe with these arguments in `environment`: its exit code and what it logged.
std::pair<int, QString> probe(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(ORVEL_OPEN_LINK_PROBE, arguments);
    if (!probe.waitForFinished(10000))
        return {-1, {}};
    return {probe.exitCode(), QString::fromLocal8Bit(probe.readAllStandardError())};
}

} // namespace

// Where each Linux package of Spotify puts its entry; the desktop's launcher
// starts it, with no helper program on PATH.
TEST(DBusWorkspaceTest, EachPackagesEntryCountsAndIsLaunchedAsDesktopsDo)
{
    struct Case {
        const char *name;
        QString entry;
    };
    const Case cases[] = {
        {"Debian package", "usr/share/applications/spotify.desktop"},
        {"Flatpak", "flatpak/exports/share/applications/com.spotify.Client.desktop"},
        {"Snap", "snapd/desktop/applications/spotify_spotify.desktop"},
        {"the user's own", "home/applications/spotify.desktop"},
    };
    LinuxInstall install;
    DBusWorkspace workspace(QDBusConnection(QStringLiteral("none")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(workspace.isSpotifyInstalled());
        EXPECT_FALSE(workspace.openSpotify(true));
        install.write(c.entry, install.entry(install.program("start", "launched")));
        EXPECT_TRUE(workspace.isSpotifyInstalled());
        EXPECT_EQ(DBusWorkspace::spotifyDesktopEntry(), install.path(c.entry));
        EXPECT_TRUE(workspace.openSpotify(true));
        EXPECT_TRUE(spinUntilFile(install.path("launched")));
        QFile::remove(install.path("launched"));
        QFile::remove(install.path(c.entry));
    }
}

// An entry the desktop would not start (its program gone, or hidden) is no
// Spotify: the next package's entry is, then the program.
TEST(DBusWorkspaceTest, AnEntryThatCannotStartGivesWayToTheNextAndThenTheProgram)
{
    LinuxInstall install;
    DBusWorkspace workspace(QDBusConnection(QStringLiteral("none")));
    install.write("home/applications/spotify.desktop",
        install.entry(install.path("gone/spotify")) + "TryExec=" + install.path("gone/spotify").toUtf8()
            + "\n");
    EXPECT_FALSE(workspace.isSpotifyInstalled());
    EXPECT_FALSE(workspace.openSpotify(true)); // nothing started: the app says so
    const QString flatpak = "flatpak/exports/share/applications/com.spotify.Client.desktop";
    install.write(flatpak, install.entry(install.program("flatpak-spotify", "launched")));
    EXPECT_EQ(DBusWorkspace::spotifyDesktopEntry(), install.path(flatpak));
    EXPECT_TRUE(workspace.openSpotify(true));
    EXPECT_TRUE(spinUntilFile(install.path("launched")));
    QFile::remove(install.path("launched"));

    // The user's hidden copy hides that name's entry in every folder.
    install.write("home/applications/com.spotify.Client.desktop",
        install.entry(install.path("flatpak-spotify")) + "Hidden=true\n");
    EXPECT_FALSE(workspace.isSpotifyInstalled());
    install.program("bin/spotify", "launched");
    EXPECT_TRUE(workspace.openSpotify(true));
    EXPECT_TRUE(spinUntilFile(install.path("launched")));
}

// An entry for the bus to start, where the session bus cannot: its Exec line runs.
TEST(DBusWorkspaceTest, ABusActivatedEntryTheBusCannotStartRunsItsExecLine)
{
    PrivateBus bus; // found on PATH before it is emptied
    LinuxInstall install;
    install.environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    DBusWorkspace workspace(bus.connection());
    install.write("flatpak/exports/share/applications/com.spotify.Client.desktop",
        install.entry(install.program("flatpak-spotify", "launched")) + "DBusActivatable=true\n");
    EXPECT_TRUE(workspace.openSpotify(true));
    EXPECT_TRUE(spinUntilFile(install.path("launched")));
}

// A link goes to the application the desktop has for its scheme, as GIO
// finds it in the user's choice (mimeapps.list) or the installed entries,
// with no xdg-open on PATH; a link nothing handles is logged with why.
TEST(DBusWorkspaceTest, ALinkOpensWithTheDesktopsHandlerForItsSchemeWithoutXdgOpen)
{
    LinuxInstall install;
    install.environment.set("XDG_CONFIG_HOME", install.path("config").toUtf8());
    // An entry whose program writes what it was given to a file named `marker`.
    const auto handler = [&](const QString &entry, const QString &scheme, const QString &marker) {
        install.write(entry,
            "[Desktop Entry]\nType=Application\nName=Handler\nExec="
                + install.program(marker + "-handler", marker).toUtf8() + " %u\nMimeType=x-scheme-handler/"
                + scheme.toUtf8() + ";\n");
    };
    // The user's choice over an entry of their own, an installed browser and Spotify's own entry.
    handler("home/applications/other-orvel.desktop", "orvel", "decoy");
    handler("usr/share/applications/orvel-handler.desktop", "orvel", "orvel");
    install.write(
        "config/mimeapps.list", "[Default Applications]\nx-scheme-handler/orvel=orvel-handler.desktop\n");
    handler("usr/share/applications/browser.desktop", "https", "https");
    handler("flatpak/exports/share/applications/com.spotify.Client.desktop", "spotify", "spotify");
    // Each folder's index, as update-desktop-database makes it when packages install.
    const auto index = [&](const QString &folder, const QByteArray &lines) {
        install.write(folder + "/applications/mimeinfo.cache", "[MIME Cache]\n" + lines);
    };
    index("home", "x-scheme-handler/orvel=other-orvel.desktop;\n");
    index("usr/share",
        "x-scheme-handler/orvel=orvel-handler.desktop;\nx-scheme-handler/https=browser.desktop;\n");
    index("flatpak/exports/share", "x-scheme-handler/spotify=com.spotify.Client.desktop;\n");
    const struct {
        const char *link;
        const char *handledBy;
    } rows[] = {
        {"orvel://player", "orvel"},
        {"https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC", "https"},
        {"spotify:track:4uLU6hMCjMI75M1A2tKUQC", "spotify"},
    };
    for (const auto &[link, handledBy] : rows) {
        SCOPED_TRACE(link);
        QProcess probe;
        probe.start(ORVEL_OPEN_LINK_PROBE, {link});
        ASSERT_TRUE(probe.waitForFinished(10000));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        ASSERT_TRUE(spinUntil([&] { return readAll(install.path(handledBy)).endsWith('\n'); }));
        EXPECT_EQ(readAll(install.path(handledBy)), QByteArray("started ") + link + "\n");
    }
    EXPECT_FALSE(QFile::exists(install.path("decoy")));

    QProcess probe;
    probe.start(ORVEL_OPEN_LINK_PROBE, {"nothing-handles-this://here"});
    ASSERT_TRUE(probe.waitForFinished(10000));
    EXPECT_EQ(probe.exitCode(), 1);
    const QString log = QString::fromLocal8Bit(probe.readAllStandardError());
    EXPECT_TRUE(log.contains("Nothing opened nothing-handles-this://here - ")) << log.toStdString();
}

// What Orvel starts (a link's handler, Spotify's entry, the spotify program)
// is started with the environment Orvel itself was started with: a variable
// Orvel set for itself is not there, one the user had set is as they set it.
TEST(DBusWorkspaceTest, WhatItStartsGetsTheEnvironmentOrvelWasStartedWith)
{
    LinuxInstall install;
    install.environment.set("XDG_CONFIG_HOME", install.path("config").toUtf8());
    const EnvironmentWriter writer(install.path("writer"), install.path("started"));
    ASSERT_TRUE(writer.made());
    const QString program = writer.program();
    install.handler("usr/share/applications/handler.desktop", "orvel", program);
    install.write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/orvel=handler.desktop\n");
    const struct {
        const char *how;
        QString argument;
        std::function<void()> prepare;
    } starts[] = {
        {"a link", "orvel://player", [] {}},
        {"Spotify's entry", "--spotify",
            [&] { install.write("usr/share/applications/spotify.desktop", install.entry(program)); }},
        {"the spotify program", "--spotify",
            [&] {
                QFile::remove(install.path("usr/share/applications/spotify.desktop"));
                QFile::copy(program, install.path("bin/spotify"));
            }},
    };
    const std::pair<QByteArray, QByteArray> own[] = {
        {"QT_QPA_PLATFORM", "xcb"},
        {"QT_XCB_NO_MITSHM", "1"},
        {"QT_QPA_UPDATE_IDLE_TIME", "0"},
        {"QT_SCALE_FACTOR", "2"},
    };
    for (const auto &start : starts) {
        start.prepare();
        for (const auto &[name, value] : own) {
            for (const std::optional<QByteArray> &users :
                {std::optional<QByteArray>(), std::optional<QByteArray>("users")}) {
                SCOPED_TRACE(std::string(start.how) + ", " + name.toStdString() + " "
                    + (users ? "set by the user" : "unset"));
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.remove(QString::fromLatin1(name));
                if (users)
                    environment.insert(QString::fromLatin1(name), QString::fromLatin1(*users));
                writer.forget();
                const auto [code, log]
                    = probe({"--own", QString::fromLatin1(name + '=' + value), start.argument}, environment);
                EXPECT_EQ(code, 0) << log.toStdString();
                ASSERT_TRUE(spinUntil([&] { return writer.started(); }));
                EXPECT_EQ(writer.variable(name), users);
                EXPECT_EQ(writer.variable("XDG_CONFIG_HOME"), install.path("config").toUtf8());
            }
        }
    }
}

// A spotify: link nothing takes opens as Spotify's web page, in the browser;
// a handler the bus is to start, where the bus cannot, runs by its Exec line.
// When nothing opens either, one line says so.
TEST(DBusWorkspaceTest, ASpotifyLinkNothingTakesOpensItsWebPageAndABusHandlerTheBusCannotStartRunsItsExecLine)
{
    PrivateBus bus; // found on PATH before it is emptied
    LinuxInstall install;
    install.environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    install.environment.set("XDG_CONFIG_HOME", install.path("config").toUtf8());
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString playlist = "spotify:playlist:37i9dQZF1DXcBWIGoYBM5M";
    const QString page = "https://open.spotify.com/playlist/37i9dQZF1DXcBWIGoYBM5M";

    auto [code, log] = probe({playlist}, environment);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(log.count("Nothing opened"), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("Nothing opened " + playlist + " - ")) << log.toStdString();
    EXPECT_TRUE(log.contains(page)) << log.toStdString();

    // The browser, and a mail program the bus is to start from a name it has no service for.
    install.handler("usr/share/applications/browser.desktop", "https", install.program("browser", "https"));
    install.handler("usr/share/applications/org.example.Mail.desktop", "mailto",
        install.program("mail", "mailto"), "DBusActivatable=true\n");
    install.write("config/mimeapps.list",
        "[Default Applications]\nx-scheme-handler/https=browser.desktop\n"
        "x-scheme-handler/mailto=org.example.Mail.desktop\n");
    const struct {
        QString link;
        const char *handledBy;
        QString given;
    } rows[] = {
        {playlist, "https", page},
        {"mailto:someone@example.org", "mailto", "mailto:someone@example.org"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.link.toStdString());
        std::tie(code, log) = probe({row.link}, environment);
        EXPECT_EQ(code, 0) << log.toStdString();
        ASSERT_TRUE(spinUntil([&] { return readAll(install.path(row.handledBy)).endsWith('\n'); }));
        EXPECT_EQ(readAll(install.path(row.handledBy)), "started " + row.given.toUtf8() + "\n");
    }
}

// A client from an unpacked archive has neither entry nor program.
TEST(DBusWorkspaceTest, AClientOnTheBusIsInstalledForAsLongAsItRuns)
{
    PrivateBus bus; // found on PATH before it is emptied
    LinuxInstall install;
    auto spotify = std::make_unique<FakeSpotify>(bus);
    DBusWorkspace workspace(bus.connection());
    ASSERT_TRUE(spinUntil([&] { return workspace.spotifyProcessIdentifier().has_value(); }));
    EXPECT_TRUE(workspace.isSpotifyInstalled());
    // With nothing to start, opening brings the running client forward.
    EXPECT_TRUE(workspace.openSpotify(true));
    EXPECT_TRUE(spinUntil([&] { return spotify->calls().contains("Raise"); }));
    spotify->vanish();
    ASSERT_TRUE(spinUntil([&] { return !workspace.spotifyProcessIdentifier(); }));
    EXPECT_FALSE(workspace.isSpotifyInstalled());
}

// Until the bus's first answer, "no pid" is not "not running"; the end of the
// look-up is told, with the pid already known.
TEST(DBusWorkspaceTest, TheFirstLookUpIsPendingUntilTheBusAnswers)
{
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "not running");
        PrivateBus bus;
        std::unique_ptr<FakeSpotify> spotify = running ? std::make_unique<FakeSpotify>(bus) : nullptr;
        DBusWorkspace workspace(bus.connection());
        std::vector<std::optional<std::int32_t>> ends;
        QObject::connect(&workspace, &Workspace::spotifyLookUpEnded,
            [&] { ends.push_back(workspace.spotifyProcessIdentifier()); });
        EXPECT_TRUE(workspace.isLookingUpSpotify());
        ASSERT_TRUE(spinUntil([&] { return !ends.empty(); }));
        EXPECT_FALSE(workspace.isLookingUpSpotify());
        EXPECT_EQ(ends.front(), running ? std::optional(spotify->pid()) : std::nullopt);
        EXPECT_EQ(workspace.isSpotifyInstalled(), running);
    }
    // Without a bus nothing is awaited.
    EXPECT_FALSE(DBusWorkspace(QDBusConnection(QStringLiteral("none"))).isLookingUpSpotify());
}

TEST(DBusWorkspaceTest, SpotifyRunningAtStartIsFoundAndSeenLeaving)
{
    PrivateBus bus;
    FakeSpotify spotify(bus);
    DBusWorkspace workspace(bus.connection());
    Seen seen(workspace);
    ASSERT_TRUE(spinUntil([&] { return workspace.spotifyProcessIdentifier().has_value(); }));
    const std::int32_t pid = spotify.pid();
    EXPECT_EQ(workspace.spotifyProcessIdentifier(), pid);
    spotify.vanish();
    ASSERT_TRUE(spinUntil([&] { return seen.events.size() == 2; }));
    EXPECT_EQ(seen.events, QStringList({"launched com.spotify.client", "terminated com.spotify.client"}));
    EXPECT_EQ(seen.pids, (std::vector<std::optional<std::int32_t>>{pid, std::nullopt}));
    EXPECT_EQ(workspace.spotifyProcessIdentifier(), std::nullopt);
}

// Whoever refreshes on a launch finds the pid already known.
TEST(DBusWorkspaceTest, ALaunchIsReportedOnceItsPidIsKnown)
{
    PrivateBus bus;
    DBusWorkspace workspace(bus.connection());
    Seen seen(workspace);
    EXPECT_EQ(workspace.spotifyProcessIdentifier(), std::nullopt);
    FakeSpotify spotify(bus);
    ASSERT_TRUE(spinUntil([&] { return !seen.events.isEmpty(); }));
    EXPECT_EQ(seen.events, QStringList{"launched com.spotify.client"});
    EXPECT_EQ(seen.pids.front(), spotify.pid());
}

TEST(DBusWorkspaceTest, ASilentBusNeverHoldsUpTheCaller)
{
    PrivateBus bus;
    FakeSpotify spotify(bus);
    DBusWorkspace known(bus.connection());
    ASSERT_TRUE(spinUntil([&] { return known.spotifyProcessIdentifier().has_value(); }));

    FrozenBus frozen(bus);
    ASSERT_TRUE(frozen.isFrozen());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(known.spotifyProcessIdentifier(), spotify.pid());
    DBusWorkspace fresh(bus.connection());
    Seen seen(fresh);
    EXPECT_EQ(fresh.spotifyProcessIdentifier(), std::nullopt);
    EXPECT_EQ(fresh.spotifyProcessIdentifier(), std::nullopt); // the look-up still waits
    // A caller held up waits the look-up's whole 2 s; one that is not takes
    // microseconds, however busy the machine.
    EXPECT_LT(elapsed.elapsed(), 1000);

    // The answer counts once it comes.
    frozen.thaw();
    ASSERT_TRUE(spinUntil([&] { return fresh.spotifyProcessIdentifier().has_value(); }));
    EXPECT_EQ(fresh.spotifyProcessIdentifier(), spotify.pid());
    EXPECT_EQ(seen.events, QStringList{"launched com.spotify.client"});
}

// Sleep and wake come from logind's PrepareForSleep, here sent by a stand-in on a private bus.
TEST(DBusWorkspaceTest, FollowsLogindSleepAndWake)
{
    PrivateBus bus;
    const QString name = QStringLiteral("orvel-login1");
    QDBusConnection login1 = QDBusConnection::connectToBus(bus.address(), name);
    ASSERT_TRUE(login1.registerService(QStringLiteral("org.freedesktop.login1")));

    DBusWorkspace workspace(bus.connection());
    workspace.watchSleepAndSession(bus.connection());
    QStringList seen;
    QObject::connect(&workspace, &Workspace::willSleep, [&] { seen << "sleep"; });
    QObject::connect(&workspace, &Workspace::didWake, [&] { seen << "wake"; });
    // Let the match rules reach the bus before anything is sent.
    bus.connection().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"));

    for (const bool starting : {true, false}) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << starting;
        login1.send(signal);
    }
    // Waits for the bus's delivery, bounded.
    for (QDeadlineTimer guard(5000); seen.size() < 2 && !guard.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(seen, QStringList({"sleep", "wake"}));
    QDBusConnection::disconnectFromBus(name);
}

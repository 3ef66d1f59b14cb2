#include "WidgetHostCommand.h"
#include "WidgetHostSurroundings.h"
#include "X11Compositor.h"
#include "X11Server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

// The widgets on two displays of different scales (the ctest
// "Widgets.OnTwoDisplays" runs tests/support/run-with-two-displays: DUMMY0 at
// 1x, the primary one, and DUMMY1 at 2x, each 1920x1080 pixels), moved,
// resized and switched with xrandr as a user's display settings do.
namespace {
constexpr QPoint nowhere{-1, -1};

struct Output {
    const char *name;
    QSize mode;
    QPoint at = nowhere; // off
};

// The outputs set as given, all at once.
bool setOutputs(const QList<Output> &outputs)
{
    QStringList arguments;
    for (const Output &output : outputs) {
        arguments << "--output" << output.name;
        if (output.at == nowhere)
            arguments << "--off";
        else
            arguments << "--mode"
                      << QStringLiteral("%1x%2").arg(output.mode.width()).arg(output.mode.height()) << "--pos"
                      << QStringLiteral("%1x%2").arg(output.at.x()).arg(output.at.y());
    }
    return X11Server::run("xrandr", arguments) == 0;
}

const QSize fullHD(1920, 1080);
const QList<Output> sideBySide{{"DUMMY0", fullHD, {0, 0}}, {"DUMMY1", fullHD, {1920, 0}}};

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Qt has heard of every output as set: each on, where it was put, or off.
bool seen(const QList<Output> &outputs)
{
    return std::all_of(outputs.begin(), outputs.end(), [](const Output &output) {
        const QScreen *screen = screenNamed(output.name);
        if (output.at == nowhere)
            return !screen;
        return screen && screen->geometry().topLeft() == output.at
            && screen->geometry().size() * screen->devicePixelRatio() == output.mode;
    });
}

std::string shown(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

std::string shown(QPoint p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString();
}

// The screens as Qt has them, for messages.
std::string screens()
{
    std::string text;
    for (const QScreen *screen : QGuiApplication::screens())
        text += " " + screen->name().toStdString() + " " + shown(screen->geometry()) + " x"
            + std::to_string(screen->devicePixelRatio());
    return text;
}

template<class Condition>
bool within5s(Condition condition)
{
    return QTest::qWaitFor(condition, 5000);
}

// The window's picture fills it exactly: clear with soft edges at each of
// its four corners, none cut off and no margin beside it.
bool whole(const QWindow &window)
{
    const QImage content = X11Server::content(window);
    return !content.isNull()
        && X11Server::clearWithSoftCorners(
            content, int(WidgetMetrics::cornerRadius * window.devicePixelRatio()));
}

// The part of the window the server shows, in its pixels.
QRect cut(const QWindow &window)
{
    return X11Server::shape(window).boundingRect();
}

// The server has the window there, in its pixels, and cuts none of it away
// but its rounded corners.
bool framedAt(const QWindow &window, const QRect &native)
{
    return X11Server::nativeGeometry(window) == native && cut(window) == QRect(QPoint(), native.size());
}

class WidgetHostOnTwoDisplays : public ::testing::Test, protected WidgetHostSurroundings {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !screenNamed("DUMMY0")
            || !screenNamed("DUMMY1")) {
            if (qEnvironmentVariableIsSet("ORVEL_REQUIRE_X11"))
                FAIL() << "needs two displays: run under tests/support/run-with-two-displays";
            GTEST_SKIP() << "needs two displays (ctest runs it as Widgets.OnTwoDisplays)";
        }
        ASSERT_EQ(screenNamed("DUMMY1")->devicePixelRatio(), 2.0) << "run with --scales 1,2";
        group.write(fixtures::playing());
        group.write(fixtures::shortcuts(5));
        ASSERT_TRUE(host = hostOfThePlugin());
    }
    void TearDown() override
    {
        host.reset();
        if (screenNamed("DUMMY0") && !seen(sideBySide)) {
            EXPECT_TRUE(setOutputs(sideBySide) && within5s([] { return seen(sideBySide); }));
        }
    }

    // Where the server should have a widget: on the output's pixels at its scale.
    static QRect expected(const Output &output, qreal scale, QPoint place, WidgetFamily family)
    {
        return QRect(output.at + place * scale, WidgetMetrics::size(family) * scale);
    }

    std::unique_ptr<WidgetHost> host;
};
} // namespace

TEST_F(WidgetHostOnTwoDisplays, EachWidgetWindowHasTheScaleOfItsDisplayWhereverThatDisplayLies)
{
    X11Compositor *compositor = X11Compositor::instance();
    ASSERT_TRUE(compositor);
    // Under a compositor the window is not cut: its own picture shows its edges.
    X11Server::CompositorStandIn compositing;
    ASSERT_TRUE(X11Server::within2s([&] { return compositor->isCompositing(); }));
    const struct {
        const char *layout;
        Output first, second;
    } layouts[] = {
        {"side by side", {"DUMMY0", fullHD, {0, 0}}, {"DUMMY1", fullHD, {1920, 0}}},
        {"the 2x display at the top-left", {"DUMMY0", fullHD, {1920, 0}}, {"DUMMY1", fullHD, {0, 0}}},
        {"offset below", {"DUMMY0", fullHD, {0, 0}}, {"DUMMY1", fullHD, {600, 1080}}},
    };
    const QList<WidgetPlacement> placements{
        {"OrvelNowPlaying", WidgetFamily::systemSmall, "", {24, 24}},
        {"OrvelNowPlaying", WidgetFamily::systemMedium, "DUMMY1", {24, 24}},
        {"OrvelShortcuts", WidgetFamily::systemLarge, "DUMMY1", {500, 100}},
    };
    for (const auto &[layout, first, second] : layouts) {
        ASSERT_TRUE(setOutputs({first, second}) && within5s([&] {
            return seen({first, second});
        })) << layout
            << ":" << screens();
        // Made afresh on this layout.
        host->show({});
        host->show(placements);
        ASSERT_EQ(host->placed().size(), 3u) << layout;
        for (const auto &placed : host->placed()) {
            const WidgetPlacement &placement = placed->placement();
            const bool primary = placement.screen.isEmpty();
            const QRect native
                = expected(primary ? first : second, primary ? 1 : 2, placement.position, placement.family);
            const QWindow &window = *placed->window();
            const std::string row
                = layout + (" " + placement.screen + " " + toRawValue(placement.family)).toStdString();
            EXPECT_TRUE(within5s([&] { return X11Server::nativeGeometry(window) == native; }))
                << row << ": " << shown(X11Server::nativeGeometry(window)) << " rather than "
                << shown(native);
            EXPECT_TRUE(within5s([&] { return whole(window); })) << row;
        }
    }
}

TEST_F(WidgetHostOnTwoDisplays, AWidgetDraggedOntoADisplayOfAnotherScaleTakesItsScaleAndIsKeptThereInPoints)
{
    // Without a compositor, where the window is cut to its rounded outline.
    ASSERT_TRUE(X11Compositor::instance() && !X11Compositor::instance()->isCompositing());
    const QString path = WidgetPlacementFile::standardPath();
    WidgetPlacementFile::save(path, {{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {1500, 40}}});
    host->follow(path);
    ASSERT_EQ(host->placed().size(), 1u);
    const QWindow &window = *host->placed()[0]->window();
    ASSERT_TRUE(within5s([&] { return framedAt(window, QRect(1500, 40, 364, 170)); }));

    // On the artist line, no button or link there; carried well into the 2x display.
    const QPoint grip(1700, 120);
    ASSERT_EQ(X11Server::run("xdotool",
                  {"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1",
                      "mousemove", "2600", "400"}),
        0);
    const QRect secondDisplay(1920, 0, 1920, 1080);
    // Whole while it is still being dragged, not only once it is dropped.
    EXPECT_TRUE(within5s([&] {
        const QRect native = X11Server::nativeGeometry(window);
        return secondDisplay.contains(native) && native.size() == QSize(728, 340) && framedAt(window, native);
    })) << shown(X11Server::nativeGeometry(window))
        << " cut to " << shown(cut(window));
    ASSERT_EQ(X11Server::run("xdotool", {"mouseup", "1"}), 0);

    ASSERT_TRUE(
        within5s([&] { return WidgetPlacementFile::read(path).placements.value(0).screen == "DUMMY1"; }));
    const WidgetPlacement kept = WidgetPlacementFile::read(path).placements.value(0);
    // In points from the display's corner: its pixels at 2x are twice as far.
    const QRect dropped(secondDisplay.topLeft() + kept.position * 2, QSize(728, 340));
    EXPECT_TRUE(within5s([&] { return framedAt(window, dropped); }))
        << shown(X11Server::nativeGeometry(window)) << " cut to " << shown(cut(window)) << " for "
        << shown(kept.position);
}

TEST_F(WidgetHostOnTwoDisplays, WidgetsFollowTheirDisplaysAsTheyMoveResizeSwapAndComeBack)
{
    const QString path = WidgetPlacementFile::standardPath();
    const WidgetPlacement onPrimary{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {1480, 40}};
    const WidgetPlacement onSecond{"OrvelNowPlaying", WidgetFamily::systemSmall, "DUMMY1", {600, 300}};
    WidgetPlacementFile::save(path, {onPrimary, onSecond});
    const QByteArray stored = readFile(path);
    host->follow(path);
    ASSERT_EQ(host->placed().size(), 2u);
    const QWindow &primary = *host->placed()[0]->window();
    const QWindow &second = *host->placed()[1]->window();

    const QSize small(1280, 720);
    const struct {
        const char *step;
        QList<Output> outputs;
        QRect primary, second;
    } steps[] = {
        {"side by side", sideBySide, {1480, 40, 364, 170}, {1920 + 1200, 600, 340, 340}},
        {"swapped", {{"DUMMY0", fullHD, {1920, 0}}, {"DUMMY1", fullHD, {0, 0}}}, {1920 + 1480, 40, 364, 170},
            {1200, 600, 340, 340}},
        // Moved just far enough to lie wholly on it: 1280 - 364.
        {"the primary one shrunk", {{"DUMMY0", small, {1920, 0}}, {"DUMMY1", fullHD, {0, 0}}},
            {1920 + 916, 40, 364, 170}, {1200, 600, 340, 340}},
        {"the primary one grown again", {{"DUMMY0", fullHD, {1920, 0}}, {"DUMMY1", fullHD, {0, 0}}},
            {1920 + 1480, 40, 364, 170}, {1200, 600, 340, 340}},
        {"the second one off", {{"DUMMY0", fullHD, {0, 0}}, {"DUMMY1", fullHD}}, {1480, 40, 364, 170},
            {600, 300, 170, 170}},
        {"the second one back, lower", {{"DUMMY0", fullHD, {0, 0}}, {"DUMMY1", fullHD, {1920, 200}}},
            {1480, 40, 364, 170}, {1920 + 1200, 200 + 600, 340, 340}},
    };
    for (const auto &[step, outputs, primaryFrame, secondFrame] : steps) {
        ASSERT_TRUE(setOutputs(outputs) && within5s([&] { return seen(outputs); }))
            << step << ":" << screens();
        EXPECT_TRUE(within5s([&] {
            return framedAt(primary, primaryFrame) && framedAt(second, secondFrame);
        })) << step
            << ": " << shown(X11Server::nativeGeometry(primary)) << " cut to " << shown(cut(primary))
            << " and " << shown(X11Server::nativeGeometry(second)) << " cut to " << shown(cut(second));
    }
    // Nothing of it is written down: the places stay the user's.
    EXPECT_EQ(readFile(path), stored);
    EXPECT_EQ(host->placed()[0]->placement(), onPrimary);
    EXPECT_EQ(host->placed()[1]->placement(), onSecond);
}

namespace {
// The real orvel-widget-host in a process of its own, with nothing playing,
// no bus and a runtime folder of its own, showing the list of this test's
// home: its display and scales are the test's unless `display` names another.
class HostProcess {
public:
    explicit HostProcess(const QString &display = {})
    {
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
        environment.insert("XDG_DATA_HOME", m_data.path());
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_runtime.filePath("no-bus"));
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        process.setProcessEnvironment(environment);
        process.start(ORVEL_WIDGET_HOST_BINARY, QStringList());
        process.waitForStarted();
    }
    ~HostProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    qint64 pid() const { return process.processId(); }

    // Processor time it has used so far, in seconds.
    double processorTime() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // After the name in parentheses: utime and stime are the 12th and 13th fields.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
    }

    // Ends within `ms` after the signal, by itself and cleanly.
    bool endsOn(int signalNumber, int ms = 5000)
    {
        ::kill(pid_t(pid()), signalNumber);
        return process.waitForFinished(ms) && process.exitStatus() == QProcess::NormalExit;
    }

    QProcess process;

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_data;
};

// A drag as a hand makes it: pressed at `from`, twenty moves over a second to `to`, released there.
QStringList handDrag(QPoint from, QPoint to, bool release = true)
{
    QStringList arguments{
        "mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
    for (int step = 1; step <= 20; ++step) {
        const QPoint at = from + (to - from) * step / 20;
        arguments << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "sleep"
                  << "0.05";
    }
    if (release)
        arguments << "mouseup"
                  << "1";
    return arguments;
}

// Where the pointer holds a small widget while it is dragged, in points from its corner: below its cover.
constexpr QPoint grip(50, 130);
const QSize small = WidgetMetrics::size(WidgetFamily::systemSmall);
const Output oneXLeft{"DUMMY0", fullHD, {0, 0}}, twoXRight{"DUMMY1", fullHD, {1920, 0}};
// Where points leave a gap between the displays: 960 to 1920.
const Output oneXRight{"DUMMY0", fullHD, {1920, 0}}, twoXLeft{"DUMMY1", fullHD, {0, 0}};

// Waits for the host's one widget window to be shown there; 0 when it is not.
xcb_window_t shownWindow(const HostProcess &host, const QRect &native)
{
    xcb_window_t window = 0;
    const bool found = QTest::qWaitFor(
        [&] {
            const auto windows = X11Server::windowsOf(host.pid());
            window = windows.size() == 1 && X11Server::nativeGeometry(windows.front()) == native
                ? windows.front()
                : 0;
            return window != 0;
        },
        20000);
    return found ? window : 0;
}
} // namespace

TEST_F(WidgetHostOnTwoDisplays, ARealHostDraggedAcrossScalesInBothArrangementsComesToRestAndEndsOnASignal)
{
    const QString path = WidgetPlacementFile::standardPath();
    WidgetPlacementFile::save(path, {{"OrvelNowPlaying", WidgetFamily::systemSmall, "", {800, 520}}});
    HostProcess host;
    const xcb_window_t window = shownWindow(host, QRect(QPoint(800, 520), small));
    ASSERT_TRUE(window) << host.process.readAllStandardError().toStdString();
    const double atStart = host.processorTime();

    // Each drop well inside a display, across the border from where the drag starts.
    const struct {
        const char *drag;
        QList<Output> outputs;
        const Output &onto;
        qreal scale;
        QPoint to;
    } drags[] = {
        {"2x on the right: onto it", {oneXLeft, twoXRight}, twoXRight, 2, {2600, 500}},
        {"2x on the right: back", {oneXLeft, twoXRight}, oneXLeft, 1, {1000, 600}},
        {"2x on the left: onto it", {oneXRight, twoXLeft}, twoXLeft, 2, {1000, 400}},
        {"2x on the left: back", {oneXRight, twoXLeft}, oneXRight, 1, {3000, 700}},
        {"2x on the left: onto it again", {oneXRight, twoXLeft}, twoXLeft, 2, {700, 300}},
    };
    for (const auto &[drag, outputs, onto, scale, to] : drags) {
        ASSERT_TRUE(setOutputs(outputs) && within5s([&] { return seen(outputs); }))
            << drag << ":" << screens();
        // Wherever the host has it now, at the scale of the display it is on.
        const WidgetPlacement before = WidgetPlacementFile::read(path).placements.value(0);
        const bool fromSecond = before.screen == QLatin1String("DUMMY1");
        const qreal fromScale = fromSecond ? 2 : 1;
        const QRect start = expected(outputs[fromSecond ? 1 : 0], fromScale, before.position, before.family);
        ASSERT_TRUE(within5s([&] { return X11Server::nativeGeometry(window) == start; }))
            << drag << ": " << shown(X11Server::nativeGeometry(window)) << " rather than " << shown(start);
        ASSERT_EQ(X11Server::run("xdotool", handDrag(start.topLeft() + grip * fromScale, to)), 0) << drag;

        // Dropped where the pointer let go, held where it was taken, at the scale of that display.
        const QRect dropped(to - grip * scale, small * scale);
        const WidgetPlacement kept{"OrvelNowPlaying", WidgetFamily::systemSmall,
            onto.name == QLatin1String("DUMMY1") ? "DUMMY1" : "", (dropped.topLeft() - onto.at) / scale};
        EXPECT_TRUE(within5s([&] { return WidgetPlacementFile::read(path).placements.value(0) == kept; }))
            << drag << ": kept at " << shown(WidgetPlacementFile::read(path).placements.value(0).position)
            << " rather than " << shown(kept.position);
        EXPECT_TRUE(within5s([&] {
            return X11Server::nativeGeometry(window) == dropped
                && X11Server::shape(window).boundingRect() == QRect(QPoint(), dropped.size());
        })) << drag
            << ": " << shown(X11Server::nativeGeometry(window)) << " cut to "
            << shown(X11Server::shape(window).boundingRect()) << " rather than " << shown(dropped);
        // Drawn whole at that scale: no part of its picture, no margin.
        EXPECT_TRUE(within5s([&] {
            const QImage content = X11Server::content(window, dropped.size());
            return !content.isNull()
                && X11Server::clearWithSoftCorners(content, int(WidgetMetrics::cornerRadius * scale));
        })) << drag;
    }

    // At rest, as before the drags: a host that works while nothing changes
    // takes a whole core, this one next to nothing.
    ASSERT_TRUE(X11Server::settled());
    const double rested = host.processorTime();
    QElapsedTimer watched;
    watched.start();
    QTest::qWait(3000);
    const double used = host.processorTime() - rested;
    EXPECT_LT(used, 0.05 * double(watched.elapsed()) / 1000)
        << used << " s of processor time at rest in " << watched.elapsed() << " ms, " << rested - atStart
        << " s for the drags";

    // A signal ends it in the midst of a drag too, held over the border.
    const QRect now = X11Server::nativeGeometry(window);
    ASSERT_EQ(X11Server::run("xdotool", handDrag(now.topLeft() + grip * 2, {2000, 600}, false)), 0);
    EXPECT_TRUE(host.endsOn(SIGTERM)) << host.process.readAllStandardError().toStdString();
    EXPECT_EQ(host.process.exitCode(), 0);
    EXPECT_EQ(X11Server::run("xdotool", {"mouseup", "1"}), 0);
}

TEST_F(WidgetHostOnTwoDisplays, AHangUpOrAnInterruptEndsARealHostInTheMidstOfADragAcrossScales)
{
    const QList<Output> outputs{oneXRight, twoXLeft};
    ASSERT_TRUE(setOutputs(outputs) && within5s([&] { return seen(outputs); })) << screens();
    WidgetPlacementFile::save(WidgetPlacementFile::standardPath(),
        {{"OrvelNowPlaying", WidgetFamily::systemSmall, "", {100, 100}}});
    for (const int signalNumber : {SIGHUP, SIGINT}) {
        HostProcess host;
        ASSERT_TRUE(shownWindow(host, QRect(QPoint(2020, 100), small))) << signalNumber;
        // From the 1x display onto the 2x one on its left, the button still down.
        ASSERT_EQ(X11Server::run("xdotool", handDrag(QPoint(2020, 100) + grip, {900, 600}, false)), 0);
        EXPECT_TRUE(host.endsOn(signalNumber)) << signalNumber;
        EXPECT_EQ(host.process.exitCode(), 0) << signalNumber;
        EXPECT_EQ(X11Server::run("xdotool", {"mouseup", "1"}), 0);
    }
}

TEST_F(WidgetHostOnTwoDisplays, ARealHostWhoseDisplayGoesAfterADragAcrossScalesEndsSayingSoOnce)
{
    // A display of its own to lose, two outputs at 1x and 2x as here, kept up
    // by a program that waits on its input.
    QProcess server;
    server.start(ORVEL_TWO_DISPLAYS_RUNNER, {"--scales", "1,2", "sh", "-c", "echo \"$DISPLAY\"; exec cat"});
    ASSERT_TRUE(server.waitForReadyRead(30000)) << server.readAllStandardError().toStdString();
    const QString display = QString::fromLocal8Bit(server.readLine()).trimmed();
    ASSERT_FALSE(display.isEmpty());
    const auto onThatDisplay = [&](const QString &program, const QStringList &arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        tool.setProcessEnvironment(environment);
        tool.start(program, arguments);
        return tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit
            && tool.exitCode() == 0;
    };
    ASSERT_TRUE(onThatDisplay(
        "xrandr", {"--output", "DUMMY1", "--pos", "0x0", "--output", "DUMMY0", "--pos", "1920x0"}));
    WidgetPlacementFile::save(WidgetPlacementFile::standardPath(),
        {{"OrvelNowPlaying", WidgetFamily::systemSmall, "", {100, 100}}});
    HostProcess host(display);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return onThatDisplay("xdotool", {"search", "--onlyvisible", "--name", "Now playing"});
        },
        20000));
    // From the 1x display onto the 2x one on its left, and back.
    ASSERT_TRUE(onThatDisplay("xdotool", handDrag(QPoint(2020, 100) + grip, {900, 600})));
    ASSERT_TRUE(onThatDisplay("xdotool", handDrag({900, 600}, {3000, 500})));
    host.process.readAllStandardError();

    // The runner's X server: its child by that name.
    pid_t xorg = 0;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + entry + "/stat");
        const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (line.contains("(Xorg)") && fields.value(1).toLongLong() == server.processId())
            xorg = pid_t(entry.toInt());
    }
    ASSERT_NE(xorg, 0);
    ::kill(xorg, SIGTERM);
    EXPECT_TRUE(host.process.waitForFinished(5000));
    EXPECT_NE(host.process.exitCode(), 0);
    const QList<QByteArray> said = host.process.readAllStandardError().trimmed().split('\n');
    EXPECT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said.value(0).contains("X11 connection")) << said.value(0).toStdString();
    server.closeWriteChannel();
    EXPECT_TRUE(server.waitForFinished(10000));
}

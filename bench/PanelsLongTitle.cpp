// How long the top player takes to unfold to its full width and to fold back,
// playing a track with a 30-character title and one with a 100,000-character
// title, side by side in one run. The app as in PanelsCpu (real windows, the
// app's renderer). Run it on a real X server, for example
//     xvfb-run -a -s "-screen 0 1920x1080x24" bench/PanelsLongTitle [rounds, default 5]
// Built in Release for figures worth quoting (docs/PERFORMANCE.md).

#include "BenchApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Milliseconds until the panel's frame changed and came to rest.
double untilAtRest(PanelWindow &panel, const std::function<void()> &start)
{
    QElapsedTimer clock;
    const std::uint64_t before = panel.frameChanges();
    clock.start();
    start();
    while ((panel.frameChanges() == before || panel.isAnimating()) && clock.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QString titleOf(int characters)
{
    const QString words = QStringLiteral("Harbour Lights over the Water ");
    QString title;
    while (title.size() < characters)
        title += words;
    return title.left(characters).trimmed();
}
} // namespace

int main(int argc, char **argv)
{
    chooseAppsPlatform();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    BenchApp bench;
    bench.play(true);
    SurfaceWindow *top = bench.firstPanel(SurfaceKind::notch);
    if (!top) {
        std::printf("no top player on screen\n");
        return 1;
    }
    struct Title {
        int characters;
        std::vector<double> open, fold;
    };
    std::vector<Title> titles{{30, {}, {}}, {100'000, {}, {}}};
    int track = 0;
    for (int round = 0; round < rounds; ++round) {
        for (Title &title : titles) {
            const QString id = QStringLiteral("4uLU6hMCjMI75M1A2tKU%1").arg(++track, 2, 10, QLatin1Char('0'));
            const QString text = titleOf(title.characters);
            bench.player.setMetadata(FakeSpotify::track(id, text, 212'000'000, {}));
            const auto shown = [&] {
                const auto &track = bench.root->coordinator().snapshot().track;
                return track && track->title == text;
            };
            for (int waited = 0; !shown() && waited < 600; ++waited)
                runFor(0.1);
            runFor(1.5); // the new title's slide is over
            title.open.push_back(untilAtRest(top->panel(), [top] { top->model().open(); }));
            runFor(1);
            title.fold.push_back(untilAtRest(top->panel(), [top] { top->model().dismiss(); }));
            runFor(1);
        }
    }
    for (const Title &title : titles)
        std::printf("%7d characters: open %6.0f ms, fold %6.0f ms (medians of %d)\n", title.characters,
            median(title.open), median(title.fold), rounds);
    return 0;
}

/*
 * Renders each scripted state of the now-playing and shortcuts widgets through WidgetRenderer and
 * checks the pictures. Each scenario writes a snapshot, artwork or shortcut list into a fresh
 * AppGroupFixture under a fixed wall clock. drawAll then renders the configuration's entry for
 * every mode, skin and family, and requires the family's size and more than one colour. The
 * fixture installs a Qt message handler for its lifetime and fails the test if a view logged a
 * warning naming a qrc resource. The last test compares each picture's alpha outside the fully
 * covered outline against an antialiased drawing of that outline.
 */
#include "ArtworkPalette.h"
#include "NowPlayingWidget.h"
#include "QtPrinters.h"
#include "ShortcutsWidget.h"
#include "WidgetFixtures.h"
#include "WidgetRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QQmlEngine>
#include <gtest/gtest.h>

// Every state of both widgets in every family and mode, drawn through the real
// views. With ORVEL_WIDGET_RENDER_DIR set, the pictures and one sheet per state
// (rows: modes; columns: skins and families) are written there to be looked at.

namespace {
// The clock the views read while drawing, set later than fixtures::writtenAt, so every render
// happens after its snapshot was written.
const Date shownAt = fixtures::writtenAt.addingTimeInterval(10);

// One named state: write puts that state's files into the group the render reads, and name becomes
// part of each output file name.
struct Scenario {
    const char *name;
    std::function<void(const AppGroupFixture &)> write;
};

// Encodes the image as PNG in memory, so ArtworkPalette::extract gets encoded bytes as it would
// from a stored file. When extraction yields nothing, a default ArtworkPalette is returned
// instead, so a snapshot with artwork always carries a palette.
ArtworkPalette paletteOf(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ArtworkPalette::extract(data, 64).value_or(ArtworkPalette{});
}

// Writes the fixture track at 83.9, stamped at fixtures::writtenAt. With artwork the cover file is
// stored first, then the snapshot names it and carries the palette of fixtures::cover(96). Without
// artwork both fields stay empty.
void writeTrack(const AppGroupFixture &group, PlayerAvailability availability, bool playing, bool artwork,
    std::optional<QString> commandError = std::nullopt)
{
    if (artwork)
        group.putArtwork("cover.jpg");
    group.write(fixtures::snapshot(availability, fixtures::track(), playing, 83.9, fixtures::writtenAt,
        artwork ? std::optional<QString>("cover.jpg") : std::nullopt,
        artwork ? std::optional(paletteOf(fixtures::cover(96))) : std::nullopt, commandError));
}

// Builds count shortcuts that cycle through six kind and glyph looks, so any count above six
// repeats them. The first six get fixed titles, one of them long enough to wrap. Later ones are
// named "Mix n", with n counted from 1: index 6 becomes "Mix 7" with the first playlist look. Ids
// run from 1 to count.
QList<MusicShortcut> mixedShortcuts(int count)
{
    using K = SpotifyLink::Kind;
    const std::pair<K, std::optional<SkillGlyph>> looks[]
        = {{K::playlist, std::nullopt}, {K::album, std::nullopt}, {K::track, SkillGlyph::heart},
            {K::artist, std::nullopt}, {K::playlist, SkillGlyph::flame}, {K::album, SkillGlyph::moon}};
    const QString titles[] = {QStringLiteral("Morning Focus"), QStringLiteral("Blue Hours"),
        QStringLiteral("A title far too long to fit on the two lines a tile has"),
        QStringLiteral("Lumen Drift"), QStringLiteral("Run Club"), QStringLiteral("Late Night Jazz")};
    QList<MusicShortcut> list;
    for (int i = 0; i < count; ++i) {
        const auto &[kind, glyph] = looks[i % 6];
        list.append(
            fixtures::shortcut(i + 1, kind, glyph, i < 6 ? titles[i] : QStringLiteral("Mix %1").arg(i + 1)));
    }
    return list;
}

// Built once as a function-local static. The entries are: ready while playing and paused, without
// artwork, an unavailable player, a failed command, blank metadata, an episode, missing
// capabilities, ready with no track, and the not-running and needs-permission states without a
// track.
const std::vector<Scenario> &nowPlayingScenarios()
{
    using A = PlayerAvailability;
    static const std::vector<Scenario> scenarios{
        {"playing", [](const auto &g) { writeTrack(g, A::ready, true, true); }},
        {"paused", [](const auto &g) { writeTrack(g, A::ready, false, true); }},
        {"noArtwork", [](const auto &g) { writeTrack(g, A::ready, true, false); }},
        {"unavailable", [](const auto &g) { writeTrack(g, A::unavailable, false, true); }},
        {"commandError", [](const auto &g) { writeTrack(g, A::ready, false, true, QString("failed")); }},
        {"emptyMetadata",
            [](const auto &g) {
                // Empty title, artist and album, zero duration and zero position: the views must
                // draw with no text to show.
                g.write(fixtures::snapshot(
                    A::ready, Track(fixtures::trackId, "", "", "", 0, std::nullopt, std::nullopt), true, 0));
            }},
        {"episode",
            [](const auto &g) {
                // An episode id with no artist, its show in the album field and a duration of
                // 1534.
                g.write(fixtures::snapshot(A::ready,
                    Track("spotify:episode:512ojhOuo1ktJprKbVcKyQ", "The Making of Holocene", "",
                        "Song Exploder", 1534, std::nullopt, std::nullopt),
                    true, 83.9));
            }},
        {"limited",
            [](const auto &g) {
                // An otherwise playing snapshot with the previous and pause capabilities turned
                // off, so the controls are drawn with those two missing.
                PlaybackSnapshot s = fixtures::snapshot(A::ready, fixtures::track(), true);
                s.capabilities.canGoPrevious = false;
                s.capabilities.canPause = false;
                g.write(s);
            }},
        {"readyNoTrack",
            [](const auto &g) { g.write(fixtures::snapshot(A::ready, std::nullopt, false, 0)); }},
        {"promptOpen",
            [](const auto &g) { g.write(fixtures::snapshot(A::notRunning, std::nullopt, false)); }},
        {"promptConnect",
            [](const auto &g) { g.write(fixtures::snapshot(A::needsPermission, std::nullopt, false)); }},
    };
    return scenarios;
}

// "empty" writes nothing, so the group holds no shortcut list at all. Twelve is more than the six
// looks, so the looks repeat, and titles after the sixth follow the "Mix n" pattern.
const std::vector<Scenario> &shortcutsScenarios()
{
    static const std::vector<Scenario> scenarios{
        {"empty", [](const auto &) {}},
        {"five", [](const auto &g) { g.write(mixedShortcuts(5)); }},
        {"twelve", [](const auto &g) { g.write(mixedShortcuts(12)); }},
    };
    return scenarios;
}

constexpr WidgetRenderingMode modes[]
    = {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented, WidgetRenderingMode::vibrant};

// Every warning a view logs while it is drawn: the views must draw without any.
QStringList *viewWarnings = nullptr;

// Records only warning-or-worse messages whose text contains a qrc:/ URL, and only while a test
// has set viewWarnings. The previous handler is not called, so every message is dropped during the
// test, whether or not it is recorded.
void keepViewWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (viewWarnings && type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("qrc:/")))
        viewWarnings->append(message);
}

class WidgetRenderTest : public ::testing::Test {
protected:
    // Registers the widget QML modules on this test's engine before any render. It then points the
    // global viewWarnings at this instance's list and installs the handler, keeping the old one to
    // restore.
    WidgetRenderTest()
    {
        WidgetRenderer::registerModules(engine);
        viewWarnings = &warnings;
        previousHandler = qInstallMessageHandler(keepViewWarnings);
    }
    // Restores the old handler first, so no later message reaches the list. Then, if anything was
    // collected, it fails the test with every warning joined line by line.
    ~WidgetRenderTest() override
    {
        qInstallMessageHandler(previousHandler);
        viewWarnings = nullptr;
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }

    QStringList warnings;
    QtMessageHandler previousHandler = nullptr;

    // Draws the state in both skins, the given families and every mode.
    void drawAll(const WidgetConfiguration &configuration, const Scenario &scenario,
        const QList<WidgetFamily> &families)
    {
        // When the variable is unset or empty, no file is written and only the checks run.
        const QString out = qEnvironmentVariable("ORVEL_WIDGET_RENDER_DIR");
        QList<QList<QImage>> sheet;
        // One sheet row per mode. Within a row the pictures go skin by skin, and within a skin
        // family by family, so two skins and two families make four columns.
        for (const WidgetRenderingMode mode : modes) {
            QList<QImage> row;
            for (const Skin skin : {Skin::classico, Skin::rivista}) {
                // A fresh group and clock for each skin. The skin written after the scenario is
                // then the only skin the entry sees, and no file is left over from the previous
                // skin.
                AppGroupFixture group;
                ScopedWallClock clock(shownAt);
                scenario.write(group);
                group.write(skin);
                // Read once per skin and reused for each family, because the files do not change
                // between families.
                const WidgetEntry entry = configuration.snapshot();
                for (const WidgetFamily family : families) {
                    // Joins kind, skin, scenario, family and mode with dots. The result names the
                    // saved file and labels any failure.
                    const QString name = QStringLiteral("%1.%2.%3.%4.%5")
                                             .arg(configuration.kind, toRawValue(skin), scenario.name,
                                                 toRawValue(family), toRawValue(mode));
                    QString error;
                    const QImage picture
                        = WidgetRenderer::render(engine, configuration, entry, {family, mode, false}, &error);
                    // A wrong size fails here, and the renderer's error text is printed after the
                    // name.
                    EXPECT_EQ(picture.size(), WidgetMetrics::size(family))
                        << name.toStdString() << error.toStdString();
                    EXPECT_FALSE(isBlank(picture)) << name.toStdString();
                    if (!out.isEmpty())
                        picture.save(out + u'/' + name + QStringLiteral(".png"));
                    row.append(picture);
                }
            }
            sheet.append(row);
        }
        if (!out.isEmpty())
            saveSheet(sheet, out + QStringLiteral("/sheet.%1.%2.png").arg(configuration.kind, scenario.name));
    }

    // Converts to ARGB32 and compares every pixel with the centre pixel, stopping at the first
    // that differs. A picture of one flat colour, fully transparent included, therefore counts as
    // blank. So does a null picture, because its loops never run.
    static bool isBlank(const QImage &image)
    {
        const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            for (int x = 0; x < rgb.width(); ++x) {
                if (rgb.pixel(x, y) != rgb.pixel(rgb.width() / 2, rgb.height() / 2))
                    return false;
            }
        }
        return true;
    }

    // Lays the pictures on a grid with a 12-pixel gap around and between them; rows must not be
    // empty. The width comes from the first row alone, which holds because every row has the same
    // skins and families in the same order. Each row is as tall as its tallest picture. Two
    // 170-wide pictures give a width of 12+170+12+170+12 = 376.
    static void saveSheet(const QList<QList<QImage>> &rows, const QString &path)
    {
        const int gap = 12;
        int width = gap;
        for (const QImage &image : rows.first())
            width += image.width() + gap;
        const auto rowHeight = [](const QList<QImage> &row) {
            int tallest = 0;
            for (const QImage &image : row)
                tallest = std::max(tallest, image.height());
            return tallest;
        };
        int height = gap;
        for (const auto &row : rows)
            height += rowHeight(row) + gap;
        QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
        // A light desktop, so both the widgets' edges and their clear parts show.
        sheet.fill(QColor(150, 160, 170));
        QPainter painter(&sheet);
        int y = gap;
        for (const auto &row : rows) {
            int x = gap;
            for (const QImage &image : row) {
                painter.drawImage(x, y, image);
                x += image.width() + gap;
            }
            y += rowHeight(row) + gap;
        }
        // The painter is ended before saving, so the image holds every drawn picture.
        painter.end();
        sheet.save(path);
    }

    // One engine per test, shared by every render in it.
    QQmlEngine engine;
};
} // namespace

TEST_F(WidgetRenderTest, NowPlayingDrawsEveryState)
{
    const WidgetConfiguration configuration = NowPlayingWidget().body();
    for (const Scenario &scenario : nowPlayingScenarios())
        drawAll(configuration, scenario, {WidgetFamily::systemSmall, WidgetFamily::systemMedium});
}

TEST_F(WidgetRenderTest, YourShortcutsDrawsEveryState)
{
    const WidgetConfiguration configuration = ShortcutsWidget().body();
    for (const Scenario &scenario : shortcutsScenarios())
        drawAll(configuration, scenario, {WidgetFamily::systemMedium, WidgetFamily::systemLarge});
}

// The rounded cut must happen exactly once. Outside the fully covered part of the outline, each
// pixel's alpha must equal the mode's ground alpha times the outline's coverage, within 4. On a
// ground of 1, a half-covered pixel (128) must be near 128, while cutting twice would give about
// 64 and fail.
TEST_F(WidgetRenderTest, APictureIsCutToTheRoundedOutlineOnce)
{
    struct Row {
        WidgetConfiguration configuration;
        WidgetFamily family;
        WidgetRenderingMode mode;
        // The alpha of what fills the widget in that mode.
        double ground;
    };
    const Row rows[] = {
        {NowPlayingWidget().body(), WidgetFamily::systemSmall, WidgetRenderingMode::fullColor, 1},
        {NowPlayingWidget().body(), WidgetFamily::systemMedium, WidgetRenderingMode::accented, 1},
        {ShortcutsWidget().body(), WidgetFamily::systemLarge, WidgetRenderingMode::fullColor, 1},
        {ShortcutsWidget().body(), WidgetFamily::systemMedium, WidgetRenderingMode::vibrant, 0.45},
    };
    for (const Row &row : rows) {
        const std::string name = (toRawValue(row.family) + u' ' + toRawValue(row.mode)).toStdString();
        // Drawn from the configuration's placeholder entry, so no files are needed.
        const QImage picture = WidgetRenderer::render(
            engine, row.configuration, row.configuration.placeholder(), {row.family, row.mode, false});
        ASSERT_FALSE(picture.isNull()) << name;
        // How much of each pixel the outline covers, drawn with soft edges.
        QImage coverage(picture.size(), QImage::Format_ARGB32_Premultiplied);
        coverage.fill(Qt::transparent);
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        // Filled in opaque black, so the alpha of each coverage pixel is exactly how much of that
        // pixel the outline covers.
        painter.fillPath(WidgetMetrics::outline(QSizeF(picture.size())), Qt::black);
        painter.end();
        // Every pixel the outline does not wholly cover lies in a corner, away from the content.
        int soft = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int covered = qAlpha(coverage.pixel(x, y));
                if (covered == 255)
                    continue;
                // Counts the partly covered pixels. Pixels with no coverage still go through the
                // check and must be fully transparent, because ground times 0 is 0.
                soft += covered > 0;
                ASSERT_NEAR(qAlpha(picture.pixel(x, y)), row.ground * covered, 4)
                    << name << " " << x << "," << y;
            }
        }
        // Requires more than forty partly covered pixels, so the loop really compared soft corner
        // pixels and did not pass with nothing to check.
        EXPECT_GT(soft, 4 * 10) << name;
    }
}

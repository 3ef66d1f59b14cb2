/*
 * Tests the widget host's placement list: saving placed widgets to a per-user JSON file, reading
 * them back, skipping elements it cannot parse on read yet writing them back on save, and setting
 * aside or refusing files it cannot use. The tests that touch files first build a TemporaryHome,
 * so standardPath resolves inside a scratch config folder. The geometry helpers (nextPosition,
 * freePosition, aside, clamped, shown, dragged) are driven by table rows, and each row's label is
 * streamed into its failure message. The last tests cover the login autostart entry that follows
 * the list, and the lock that guards the file.
 */
#include "QtPrinters.h"
#include "WidgetFixtures.h"
#include "WidgetPlacements.h"

#include "PrivateFiles.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// small has an empty screen name, so nextPosition with "" counts it as on that screen. large
// belongs to HDMI-1 only, as the two nextPosition results below show.
const WidgetPlacement small{"OrvelNowPlaying", WidgetFamily::systemSmall, "", {24, 24}};
const WidgetPlacement large{"OrvelShortcuts", WidgetFamily::systemLarge, "HDMI-1", {600, 40}};
} // namespace

TEST(WidgetPlacementsTest, TheListSurvivesTheFileAndSkipsWhatItCannotRead)
{
    // The TemporaryHome must exist before standardPath is called, since the path is built under
    // its config home, as the next check shows.
    TemporaryHome home;
    const QString path = WidgetPlacementFile::standardPath();
    EXPECT_EQ(path, home.configHome() + "/com.velbrandtoro.Orvel/widgets.json");
    // A file that does not exist yet reads as an empty list, not as an error.
    EXPECT_TRUE(WidgetPlacementFile::read(path).placements.isEmpty());

    WidgetPlacementFile::save(path, {small, large});
    EXPECT_EQ(WidgetPlacementFile::read(path).placements, (QList{small, large}));
    // save leaves the file open to its owner only.
    EXPECT_TRUE(isUserOnly(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The elements are an unknown family, one with no kind, one whose x is a string, and one valid
    // element. Only the last survives, and it equals small, so an absent screen reads as an empty
    // name.
    file.write(R"({"widgets":[{"kind":"OrvelShortcuts","family":"systemHuge","x":1,"y":2},
        {"family":"systemSmall","x":1,"y":2}, {"kind":"OrvelNowPlaying","family":"systemSmall","x":"1","y":2},
        {"kind":"OrvelNowPlaying","family":"systemSmall","x":24,"y":24}]})");
    file.close();
    EXPECT_EQ(WidgetPlacementFile::read(path).placements, QList{small});
}

TEST(WidgetPlacementsTest, ANewWidgetGoesUnderTheLowestOnItsScreen)
{
    // With nothing placed, the first slot is 24,24, the margin these tests use throughout.
    EXPECT_EQ(WidgetPlacementFile::nextPosition({}, ""), QPoint(24, 24));
    // Under the small one: 24 + 170 + 16.
    EXPECT_EQ(WidgetPlacementFile::nextPosition({small, large}, ""), QPoint(24, 210));
    // On HDMI-1 only large counts: 40 + 382 (its height) + 16 gap = 438.
    EXPECT_EQ(WidgetPlacementFile::nextPosition({small, large}, "HDMI-1"), QPoint(24, 40 + 382 + 16));
    // With the screen known, the first free place from the top-left: the
    // large one at 600,40 leaves the top of the first column free.
    EXPECT_EQ(WidgetPlacementFile::nextPosition(
                  {small, large}, "HDMI-1", WidgetFamily::systemMedium, QRect(0, 0, 1920, 1080)),
        QPoint(24, 24));
}

TEST(WidgetPlacementsTest, WidgetsAddedWithoutAPlaceAllLieWhollyOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    QList<WidgetPlacement> placed;
    // Each medium added takes the slot nextPosition gives for the list so far. Every new frame
    // must lie inside the screen and cross no earlier one.
    for (int i = 0; i < 10; ++i) {
        const QPoint at = WidgetPlacementFile::nextPosition(placed, "", WidgetFamily::systemMedium, screen);
        const QRect frame(at, WidgetMetrics::size(WidgetFamily::systemMedium));
        EXPECT_TRUE(screen.contains(frame)) << i;
        for (const WidgetPlacement &other : placed)
            EXPECT_FALSE(frame.intersects(QRect(other.position, WidgetMetrics::size(other.family)))) << i;
        placed.append({"OrvelNowPlaying", WidgetFamily::systemMedium, "", at});
    }
    // Five to a column of 1080 pixels, the second column beside the first.
    EXPECT_EQ(placed[4].position, QPoint(24, 24 + 4 * (170 + 16)));
    // The sixth would end at 24 + 5 * 186 + 170 = 1124, past 1080, so it opens a second column at
    // 24 + 364 + 16 = 404.
    EXPECT_EQ(placed[5].position, QPoint(24 + 364 + 16, 24));

    // After a large one the column holds fewer; nothing reaches below the screen.
    QList<WidgetPlacement> mixed{{"OrvelShortcuts", WidgetFamily::systemLarge, "", {24, 24}}};
    // The large one fills 24 to 406 of the first column, which leaves room under it for only three
    // mediums (422, 608, 794, ending at 964). Only containment is checked here, not the exact
    // places.
    for (int i = 0; i < 6; ++i) {
        const QPoint at = WidgetPlacementFile::nextPosition(mixed, "", WidgetFamily::systemMedium, screen);
        EXPECT_TRUE(screen.contains(QRect(at, QSize(364, 170)))) << i;
        mixed.append({"OrvelNowPlaying", WidgetFamily::systemMedium, "", at});
    }
}

TEST(WidgetPlacementsTest, APlaceOffTheScreenIsMovedOntoIt)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize medium(364, 170);
    // clamped pulls a frame back until its far edges meet the screen's: 1920 - 364 = 1556 and 1080
    // - 170 = 910.
    EXPECT_EQ(WidgetPlacementFile::clamped({1800, 1000}, medium, screen), QPoint(1920 - 364, 1080 - 170));
    EXPECT_EQ(WidgetPlacementFile::clamped({-50, -7}, medium, screen), QPoint(0, 0));
    EXPECT_EQ(WidgetPlacementFile::clamped({100, 200}, medium, screen), QPoint(100, 200));
    // Larger than the screen: the top-left corner stays on it.
    EXPECT_EQ(WidgetPlacementFile::clamped({90, 90}, QSize(364, 382), QRect(0, 0, 300, 300)), QPoint(0, 0));
}

TEST(WidgetPlacementsTest, AWidgetIsShownOnItsOwnScreenWhereverThatLiesOrWaitsWhollyOnThePrimaryOne)
{
    // left is the primary screen (third field true). right leaves the flag out and, going by the
    // rows below, counts as not primary.
    const WidgetScreen left{"DP-1", {0, 0, 1920, 1080}, true};
    const WidgetScreen right{"HDMI-1", {1920, 0, 1920, 1080}};
    // Positions are kept relative to the corner of the widget's screen: onRight at 100,500 on a
    // screen at 1920,0 is shown at 2020,500. medium names no screen, so it is shown on the primary
    // one.
    const WidgetPlacement medium{"OrvelNowPlaying", WidgetFamily::systemMedium, "", {1480, 40}};
    const WidgetPlacement onRight{"OrvelNowPlaying", WidgetFamily::systemMedium, "HDMI-1", {100, 500}};
    // Worked rows: on a 400x300 primary screen, onRight is clamped to 400 - 364 = 36 and 300 - 170
    // = 130. With no primary screen it falls to the first one listed, at 500 + 100 and 600 - 170.
    // A dock leaving x from -1770 pulls -1920 + 100 = -1820 in to -1770.
    const struct {
        const char *row;
        WidgetPlacement placement;
        QList<WidgetScreen> screens;
        qsizetype screen;
        QPoint at;
    } rows[] = {
        {"at its place", medium, {left, right}, 0, {1480, 40}},
        {"named for its screen", onRight, {left, right}, 1, {2020, 500}},
        {"its screen listed first", onRight, {right, left}, 0, {2020, 500}},
        {"the screens swapped", onRight,
            {{"DP-1", {1920, 0, 1920, 1080}, true}, {"HDMI-1", {0, 0, 1920, 1080}}}, 1, {100, 500}},
        {"the primary one moved up and left", medium, {{"DP-1", {-1920, -300, 1920, 1080}, true}, right}, 0,
            {-440, -260}},
        // 1280 - 364: just far enough; the height still leaves it where it was.
        {"the primary one shrunk", medium, {{"DP-1", {0, 0, 1280, 720}, true}, right}, 0, {916, 40}},
        {"its screen missing", onRight, {left}, 0, {100, 500}},
        {"its screen missing, the primary one small", onRight, {{"DP-1", {0, 0, 400, 300}, true}}, 0,
            {36, 130}},
        {"no screen the primary one", onRight, {{"DP-2", {500, 0, 800, 600}}}, 0, {500 + 100, 600 - 170}},
        // Taller than the screen: its top-left corner stays on it.
        {"larger than its screen", {"OrvelShortcuts", WidgetFamily::systemLarge, "", {50, 50}},
            {{"DP-1", {0, 0, 800, 300}, true}}, 0, {50, 0}},
        // Out from under the desktop's panels: the work area the window manager reports.
        {"under a top panel", {"OrvelNowPlaying", WidgetFamily::systemMedium, "", {400, 0}},
            {{"DP-1", {0, 0, 1920, 1080}, true, {0, 32, 1920, 1048}}}, 0, {400, 32}},
        {"over a bottom panel of its screen", onRight,
            {left, {"HDMI-1", {1920, 0, 1920, 1080}, false, {1920, 0, 1920, 600}}}, 1, {2020, 600 - 170}},
        {"beside a left dock of the screen it waits on", onRight,
            {{"DP-1", {-1920, 0, 1920, 1080}, true, {-1770, 0, 1770, 1080}}}, 0, {-1770, 500}},
        // A work area off the screen (a window manager's stale one) leaves the whole screen.
        {"a work area off its screen", medium, {{"DP-1", {0, 0, 1920, 1080}, true, {4000, 0, 100, 100}}}, 0,
            {1480, 40}},
    };
    // The structured binding unpacks each row of the unnamed struct in declaration order.
    for (const auto &[row, placement, screens, screen, at] : rows) {
        const auto shown = WidgetPlacementFile::shown(placement, screens);
        ASSERT_TRUE(shown) << row;
        EXPECT_EQ(shown->screen, screen) << row;
        EXPECT_EQ(shown->frame, QRect(at, WidgetMetrics::size(placement.family))) << row;
    }
    // With no screens at all there is nowhere to show the widget, so shown returns an empty
    // optional.
    EXPECT_FALSE(WidgetPlacementFile::shown(medium, {}));
}

TEST(WidgetPlacementsTest, ADraggedWidgetLiesOnTheScreenUnderItsMiddleAtThatScreensScale)
{
    // Qt's points: each screen keeps its corner in pixels and shrinks by its scale.
    const WidgetScreen twoXLeft{"DUMMY1", {0, 0, 960, 540}, false, {}, 2};
    // The same two DUMMY names swap sides and scales between the two pairs, so each row's screen
    // list decides which layout is in play.
    const WidgetScreen oneXRight{"DUMMY0", {1920, 0, 1920, 1080}, true, {}, 1};
    const WidgetScreen oneXLeft{"DUMMY0", {0, 0, 1920, 1080}, true, {}, 1};
    const WidgetScreen twoXRight{"DUMMY1", {1920, 0, 960, 540}, false, {}, 2};
    // Dragged rows use the small size, 170 points each way (half of it, 85, appears in one
    // expected value).
    const QSize small = WidgetMetrics::size(WidgetFamily::systemSmall);
    const struct {
        const char *row;
        QList<WidgetScreen> screens;
        QPointF pointer, grip;
        qsizetype screen;
        QPoint at;
    } rows[] = {
        {"within the 1x one", {twoXLeft, oneXRight}, {2500, 400}, {50, 50}, 1, {530, 350}},
        {"within the 2x one", {twoXLeft, oneXRight}, {300, 200}, {50, 50}, 0, {250, 150}},
        // At 2x its middle would lie on the 1x one: it stays at 1x, over the edge, held at its grip.
        {"over the edge, its middle still on the 1x one", {twoXLeft, oneXRight}, {950, 200}, {50, 50}, 1,
            {-70, 350}},
        // At 2x its middle lies on the 1x one, at 1x on the 2x one: its middle is kept on the pointer's.
        {"over the edge where neither scale agrees", {twoXLeft, oneXRight}, {900, 200}, {10, 10}, 0,
            {959 - 85, 190}},
        {"onto the 2x one on the right", {oneXLeft, twoXRight}, {2000, 100}, {50, 50}, 1, {30, 50}},
        {"back onto the 1x one on the left", {oneXLeft, twoXRight}, {1700, 100}, {50, 50}, 0, {1650, 50}},
        {"over the edge, its middle already on the 2x one", {oneXLeft, twoXRight}, {1910, 100}, {50, 50}, 1,
            {-55, 0}},
    };
    // dragged takes the pointer and the grip, which is the pointer's offset inside the widget. It
    // gives the chosen screen's index and a position relative to that screen's corner, in that
    // screen's points.
    for (const auto &[row, screens, pointer, grip, screen, at] : rows) {
        const auto dragged = WidgetPlacementFile::dragged(pointer, grip, small, screens);
        ASSERT_TRUE(dragged) << row;
        EXPECT_EQ(dragged->screen, screen) << row;
        // Third row traced: the pointer at 950,200 on the 2x screen is pixel 1900,400. Held 50,50
        // from its corner at 1x, the corner is 1850,350, which is -70,350 from the 1x screen's
        // corner at 1920. Its middle at 1935 lies on that screen.
        EXPECT_EQ(dragged->position, at) << row;
        // Its middle in the screen's own pixels lies on that screen, as the window system counts it.
        const WidgetScreen &on = screens[dragged->screen];
        // The frame is rebuilt in device pixels: the screen's corner plus the offset times the
        // scale, and the size times the scale.
        const QRect pixels(on.geometry.topLeft() + dragged->position * on.scale, small * on.scale);
        EXPECT_TRUE(QRect(on.geometry.topLeft(), on.geometry.size() * on.scale).contains(pixels.center()))
            << row;
    }
    // Between the two in points, where no pixel lies.
    EXPECT_FALSE(WidgetPlacementFile::dragged({1500, 10}, {50, 50}, small, {twoXLeft, oneXRight}));
}

// Added from the gallery: the first free place outside its frame, or, where
// there is none, the gallery moves beside the widget to the side with more room.
TEST(WidgetPlacementsTest, AWidgetAddedBesideAWindowLandsOutsideItsFrameOrTheWindowMakesRoom)
{
    // Below a 32-point top panel, the gallery where GNOME opens it.
    const QRect area(0, 32, 1920, 1048);
    // The gallery window's frame is a region the new widget must avoid.
    const QRect gallery(0, 32, 792, 803);
    const QSize medium(364, 170);
    const struct {
        const char *row;
        QList<WidgetPlacement> placed;
        WidgetFamily family;
        std::optional<QPoint> at;
    } rows[] = {
        // 32 + 803 + 16: under it in the first column.
        {"room under it", {}, WidgetFamily::systemMedium, QPoint(24, 851)},
        // Too tall for that: beside it, 792 + 16.
        {"room beside it", {}, WidgetFamily::systemLarge, QPoint(808, 56)},
        {"beside it, under a widget there", {{"OrvelShortcuts", WidgetFamily::systemLarge, "", {808, 56}}},
            WidgetFamily::systemLarge, QPoint(808, 56 + 382 + 16)},
    };
    // freePosition skips the listed frames. A medium fits under the gallery at 32 + 803 + 16 =
    // 851. A large would end at 851 + 382 = 1233, past the area, so it goes beside the gallery at
    // 808, at the area's top plus the 24 margin (56).
    for (const auto &[row, placed, family, at] : rows)
        EXPECT_EQ(WidgetPlacementFile::freePosition(placed, "", family, area, {gallery}), at) << row;
    // When the frame to avoid covers the whole work area, nothing fits and the result is nullopt.
    EXPECT_EQ(
        WidgetPlacementFile::freePosition({}, "", WidgetFamily::systemMedium, area, {area}), std::nullopt);

    const struct {
        const char *row;
        QRect widget;
        QRect area;
        QPoint at;
    } asides[] = {
        {"right of a widget at the left", {QPoint(24, 56), medium}, area, {24 + 364 + 16, 32}},
        {"left of a widget at the right", {QPoint(1500, 56), medium}, area, {1500 - 16 - 792, 32}},
        // As far as it goes on a screen smaller than itself.
        {"on a small screen", {QPoint(24, 24), medium}, QRect(0, 0, 800, 600), {800 - 792, 0}},
    };
    // aside puts the 792-wide gallery at the area's top, 16 from the widget, on the side with more
    // room: 24 + 364 + 16 = 404 to the right, or 1500 - 16 - 792 = 692 to the left. On an 800-wide
    // area it goes no further right than 800 - 792 = 8.
    for (const auto &[row, widget, on, at] : asides)
        EXPECT_EQ(WidgetPlacementFile::aside(gallery, widget, on), at) << row;
}

TEST(WidgetPlacementsTest, AFileThatCannotBeReadIsSetAsideBeforeANewOneIsWritten)
{
    TemporaryHome home;
    const QString path = WidgetPlacementFile::standardPath();
    // The unreadable file is expected to be moved to this name beside the list.
    const QString aside = path + ".unreadable";
    for (const QByteArray &unreadable :
        {QByteArray("{\"widgets\": [ oops"), QByteArray(R"({"version": 2, "widgets": []})")}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Removing the old copy first makes each pass check a fresh set-aside file.
        QFile::remove(aside);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(unreadable);
        file.close();

        // Saving over an unreadable file is what sets it aside; the new list then takes its place.
        WidgetPlacementFile::save(path, {small});
        EXPECT_EQ(readFile(aside), unreadable);
        EXPECT_EQ(WidgetPlacementFile::read(path).placements, QList{small});
        // Reported once: the file read now is the new one.
        EXPECT_EQ(readFile(aside), unreadable);
    }
}

TEST(WidgetPlacementsTest, AnElementOfAnUnknownFamilyIsKeptInTheFile)
{
    TemporaryHome home;
    const QString path = WidgetPlacementFile::standardPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"widgets":[{"kind":"OrvelShortcuts","family":"systemExtraLarge","x":1,"y":2},
        {"kind":"OrvelLyrics","family":"systemSmall","x":24,"y":24}]})");
    file.close();
    // The unknown family is skipped, but an unfamiliar kind with a known family still loads.
    const QList<WidgetPlacement> loaded = WidgetPlacementFile::read(path).placements;
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].kind, "OrvelLyrics");

    WidgetPlacementFile::save(path, loaded + QList{large});
    EXPECT_EQ(WidgetPlacementFile::read(path).placements, (QList{loaded[0], large}));
    // skipped holds the raw JSON of the skipped elements, and save writes them back with the new
    // list.
    const QJsonArray kept = WidgetPlacementFile::read(path).skipped;
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].toObject().value("family").toString(), "systemExtraLarge");
    // A skipped element does not make the file unreadable, so nothing is set aside.
    EXPECT_FALSE(QFileInfo::exists(path + ".unreadable"));

    // The unknown one stays where it stood, and a widget nobody moved is
    // written as it was, odd values and all; only the moved one changes.
    const QByteArray moved = R"({"family":"systemSmall","kind":"OrvelNowPlaying","x":1,"y":2})";
    const QByteArray unknown = R"({"family":"systemHuge","kind":"OrvelShortcuts","x":1,"y":2})";
    const QByteArray odd
        = R"({"family":"systemSmall","kind":"OrvelLyrics","screen":7,"x":600.7,"y":5000000})";
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"widgets\":[" + moved + "," + unknown + "," + odd + "]}");
    file.close();
    // The unknown family drops out of placements. The odd element (numeric screen, fractional x,
    // huge y) still reads, so this leaves two.
    QList<WidgetPlacement> placements = WidgetPlacementFile::read(path).placements;
    ASSERT_EQ(placements.size(), 2);
    // Only the first placement changes; the odd one goes back to save just as it was read.
    placements[0].position = {30, 40};
    WidgetPlacementFile::save(path, placements);
    QByteArrayList written;
    for (const QJsonValue &element :
        QJsonDocument::fromJson(readFile(path)).object().value("widgets").toArray())
        written.append(QJsonDocument(element.toObject()).toJson(QJsonDocument::Compact));
    // QJsonObject keeps its keys sorted, so compact output can be compared byte for byte. The
    // moved element gains "screen":"", while the untouched ones come back unchanged.
    EXPECT_EQ(written,
        (QByteArrayList{
            R"({"family":"systemSmall","kind":"OrvelNowPlaying","screen":"","x":30,"y":40})", unknown, odd}));
}

TEST(WidgetPlacementsTest, TheHostStartsAtLoginOnlyWhileWidgetsArePlaced)
{
    TemporaryHome home;
    const QString entry = WidgetHostAutostart::standardPath();
    EXPECT_EQ(entry, home.configHome() + "/autostart/com.velbrandtoro.Orvel.WidgetHost.desktop");
    // With a widget placed, follow writes a desktop entry whose Exec quotes the given program
    // path.
    WidgetHostAutostart::follow({small}, "/opt/orvel/bin/orvel-widget-host");
    const QByteArray text = readFile(entry);
    EXPECT_TRUE(text.contains("Name=Orvel widgets\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Exec=\"/opt/orvel/bin/orvel-widget-host\"\n")) << text.toStdString();
    // An empty list removes the entry, so the host no longer starts at login.
    WidgetHostAutostart::follow({}, "/opt/orvel/bin/orvel-widget-host");
    EXPECT_FALSE(QFileInfo::exists(entry));
}

namespace {
// Creates the parent folders, then truncates and writes. A failed open is silent, so callers see
// the result only through a later read.
void put(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}
} // namespace

TEST(WidgetPlacementsTest, OnlyAWholeVersionThisOrvelKnowsIsRead)
{
    TemporaryHome home;
    const QString path = WidgetPlacementFile::standardPath();
    const QByteArray widgets
        = R"("widgets":[{"kind":"OrvelNowPlaying","family":"systemSmall","x":24,"y":24}])";
    // QMap orders its keys as bytes, which fixes the order the loop runs in. 1e10 is a whole
    // number but too new, and its message prints it in full.
    const QMap<QByteArray, QString> unreadable{
        {R"("99")", R"(its version "99" is not a whole number)"},
        {"1.5", "its version 1.5 is not a whole number"},
        {"null", "its version null is not a whole number"},
        {"1e10", "it was written by a newer Orvel (version 10000000000)"},
        {"99", "it was written by a newer Orvel (version 99)"},
        {"0", "its version 0 is none Orvel writes"},
    };
    for (auto version = unreadable.begin(); version != unreadable.end(); ++version) {
        put(path, "{\"version\":" + version.key() + "," + widgets + "}");
        const WidgetList list = WidgetPlacementFile::read(path);
        EXPECT_EQ(list.status, KeptRead::Status::notUnderstood) << version.key().toStdString();
        EXPECT_EQ(list.problem, version.value());
        EXPECT_TRUE(list.placements.isEmpty());
    }
    for (const QByteArray &readable :
        {"{\"version\":1," + widgets + "}", "{\"version\":1.0," + widgets + "}", "{" + widgets + "}"}) {
        put(path, readable);
        EXPECT_EQ(WidgetPlacementFile::read(path).status, KeptRead::Status::read) << readable.toStdString();
        EXPECT_EQ(WidgetPlacementFile::read(path).placements, QList{small});
    }
}

TEST(WidgetPlacementsTest, ADeviceAPipeOrAHugeFileInTheListsPlaceIsRefusedAtOnce)
{
    TemporaryHome home;
    const QString path = WidgetPlacementFile::standardPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Endless zeros, and a pipe nobody writes to, neither hang nor fill the reader.
    ASSERT_TRUE(QFile::link("/dev/zero", path));
    QElapsedTimer timer;
    timer.start();
    const WidgetList zeros = WidgetPlacementFile::read(path);
    QFile::remove(path);
    // Opening a FIFO for reading with no writer blocks, so read must see that the path is not a
    // regular file before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const WidgetList pipe = WidgetPlacementFile::read(path);
    // Both refusals together must come back within a second.
    EXPECT_LT(timer.elapsed(), 1000);
    for (const WidgetList &list : {zeros, pipe}) {
        EXPECT_EQ(list.status, KeptRead::Status::notRegular);
        EXPECT_EQ(list.problem, "it is not a regular file");
    }

    QFile::remove(path);
    // The padding plus the 14 bytes of brackets and key puts the file just past keptFileLimit.
    put(path, "{\"widgets\":[" + QByteArray(PrivateFiles::keptFileLimit, ' ') + "]}");
    const WidgetList huge = WidgetPlacementFile::read(path);
    EXPECT_EQ(huge.status, KeptRead::Status::tooLarge);
    EXPECT_EQ(huge.problem, QString("it is larger than %1 bytes").arg(PrivateFiles::keptFileLimit));
}

TEST(WidgetPlacementsTest, TheLockOfAProcessThatDiedIsTakenOver)
{
    TemporaryHome home;
    const QString path = WidgetPlacementFile::standardPath();
    QProcess gone;
    // A shell that exits at once gives the pid of a process known to be gone.
    gone.start("sh", {"-c", "exit 0"});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // The lock file holds a pid, a program name and a host name, one per line, naming this host so
    // that only the dead pid makes it stale.
    put(WidgetListLock::lockPath(path),
        QString("%1\nsh\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8());
    QElapsedTimer timer;
    timer.start();
    {
        const WidgetListLock lock(path);
        // Taking the lock within a second shows that the stale lock is taken over, not waited on.
        EXPECT_LT(timer.elapsed(), 1000);
        WidgetPlacementFile::save(path, {small});
    }
    // Leaving the scope drops the lock, and dropping it removes its file.
    EXPECT_FALSE(QFileInfo::exists(WidgetListLock::lockPath(path)));
    EXPECT_EQ(WidgetPlacementFile::read(path).placements, QList{small});
}

TEST(WidgetPlacementsTest, AFolderThatCannotBeMadeIsNamedOnceInTheError)
{
    TemporaryHome home;
    // A plain file stands where the list needs a folder.
    put(home.path("file"), "not a folder");
    // A 300-character name is longer than the usual 255-byte limit for a name, so mkdir fails with
    // ENAMETOOLONG.
    const QString tooLong = home.path(QString(300, 'x'));
    for (const auto &[list, said] : QList<std::pair<QString, QString>>{
             {home.path("file/sub/widgets.json"), home.path("file") + " exists and is not a directory"},
             {tooLong + "/widgets.json",
                 "could not create the directory " + tooLong + ": File name too long"}}) {
        try {
            // Taking the lock creates the list's folder and throws FileError when it cannot.
            const WidgetListLock lock(list);
            ADD_FAILURE() << "locked " << list.toStdString();
        } catch (const FileError &error) {
            // Said after the list's name, and alone, it names the folder once.
            EXPECT_EQ(error.description, said);
            // what() carries the same text as description, as UTF-8.
            EXPECT_EQ(QString::fromUtf8(error.what()), said);
        }
    }
}

/*
 * Builds live widget views with WidgetRenderer::create inside a QQuickWindow of the family's size
 * and checks their item trees. The checks cover mark colours, tile layout, which state items show,
 * the badge cross-fade, markup titles and accessible names. Each test writes files into its
 * AppGroupFixture under a clock fixed at fixtures::writtenAt, then calls show. show replaces the
 * earlier container and window, so each call in a test looks at a fresh view. Items are found by
 * object name, property values and visibility through itemsUnder.
 */
#include "AccessibleTree.h"
#include "ItemTree.h"
#include "NowPlayingWidget.h"
#include "QtPrinters.h"
#include "ShortcutsWidget.h"
#include "SkinPalette.h"
#include "WidgetFixtures.h"
#include "WidgetRenderer.h"
#include "fixtures/MarkupTitle.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <gtest/gtest.h>

// The views as the host shows them, checked by their items.

namespace {
class WidgetViewTest : public ::testing::Test {
protected:
    // The modules are registered before any create call on this engine.
    WidgetViewTest() { WidgetRenderer::registerModules(engine); }

    // The view of the entry the files give, laid out in a window of its family's size.
    WidgetContainer *show(const WidgetConfiguration &configuration, WidgetContainer::Environment environment)
    {
        QString error;
        container = WidgetRenderer::create(
            engine, configuration, configuration.snapshot(), environment, nullptr, nullptr, &error);
        EXPECT_TRUE(container) << error.toStdString();
        window = std::make_unique<QQuickWindow>();
        window->resize(WidgetMetrics::size(environment.family));
        container->setParentItem(window->contentItem());
        window->grabWindow();
        return container.get();
    }

    QList<QQuickItem *> items(const std::function<bool(QQuickItem *)> &matches) const
    {
        return itemsUnder(container.get(), matches);
    }
    // Only visible items match, so a hidden item with the name counts as absent.
    QList<QQuickItem *> named(const QString &name) const
    {
        return items([&](QQuickItem *item) { return item->objectName() == name && item->isVisible(); });
    }
    // The mark is told apart from larger drawings of the same glyph by a size below 20. When none
    // is found the result is an invalid QColor, which equals no palette colour.
    QColor markColor() const
    {
        const auto marks = items([](QQuickItem *item) {
            return item->property("glyph") == "mark" && item->property("size").toDouble() < 20;
        });
        return marks.isEmpty() ? QColor() : marks.first()->property("color").value<QColor>();
    }

    AppGroupFixture group;
    ScopedWallClock clock{fixtures::writtenAt};
    QQmlEngine engine;
    std::unique_ptr<WidgetContainer> container;
    std::unique_ptr<QQuickWindow> window;
};

using Mode = WidgetRenderingMode;
using Family = WidgetFamily;
} // namespace

TEST_F(WidgetViewTest, TheShortcutsMarkKeepsTheDefaultPaletteWhateverTheSkin)
{
    group.write(Skin::rivista);
    show(ShortcutsWidget().body(), {Family::systemMedium, Mode::fullColor, false});
    EXPECT_EQ(markColor(), SkinPalette(Skin::classico, Aura::brand()).accentColor());
    // The two skins' accents must differ, or the check above would pass whatever palette the mark
    // took.
    EXPECT_NE(markColor(), SkinPalette(Skin::rivista, Aura::brand()).accentColor());
}

TEST_F(WidgetViewTest, TheNowPlayingMarkTakesTheEntrysPaletteInFullColourAndTheTintWhenAccented)
{
    group.write(Skin::rivista);
    group.write(fixtures::playing());
    show(NowPlayingWidget().body(), {Family::systemSmall, Mode::fullColor, false});
    EXPECT_EQ(markColor(), SkinPalette(Skin::rivista, Aura::brand()).accentColor());
    show(NowPlayingWidget().body(), {Family::systemSmall, Mode::accented, false});
    // Accented and vibrant modes give up the skin palette for fixed WidgetMetrics colours.
    EXPECT_EQ(markColor(), WidgetMetrics::accentTint());
    show(NowPlayingWidget().body(), {Family::systemSmall, Mode::vibrant, false});
    EXPECT_EQ(markColor(), WidgetMetrics::secondary());
}

TEST_F(WidgetViewTest, FiveShortcutsFillThreeRowsWhenLargeAndTwoWhenMedium)
{
    group.write(fixtures::shortcuts(5));
    // Counts the distinct scene y positions of the visible tiles, one per row.
    const auto rows = [this] {
        QSet<qreal> tops;
        for (QQuickItem *tile : named("tile"))
            tops.insert(tile->mapToScene({}).y());
        return tops.size();
    };
    show(ShortcutsWidget().body(), {Family::systemLarge, Mode::fullColor, false});
    EXPECT_EQ(named("tile").size(), 5);
    EXPECT_EQ(rows(), 3);
    show(ShortcutsWidget().body(), {Family::systemMedium, Mode::fullColor, false});
    // Medium shows only four of the five tiles, in two rows of 34-high tiles.
    EXPECT_EQ(named("tile").size(), 4);
    EXPECT_EQ(rows(), 2);
    for (QQuickItem *tile : named("tile"))
        EXPECT_EQ(tile->height(), 34);
}

TEST_F(WidgetViewTest, ThePictureOfTheEmptyStateOnlyInFullColour)
{
    show(ShortcutsWidget().body(), {Family::systemMedium, Mode::fullColor, false});
    EXPECT_EQ(named("emptyImage").size(), 1);
    show(ShortcutsWidget().body(), {Family::systemMedium, Mode::accented, false});
    EXPECT_TRUE(named("emptyImage").isEmpty());
    // In accented mode the picture goes, but the empty-state item still shows.
    EXPECT_EQ(named("emptyState").size(), 1);
}

TEST_F(WidgetViewTest, AnUnreachableSpotifyShowsTheSymbolInsteadOfTheBadge)
{
    group.write(fixtures::snapshot(PlayerAvailability::unavailable, fixtures::track(), false));
    show(NowPlayingWidget().body(), {Family::systemMedium, Mode::fullColor, false});
    EXPECT_EQ(named("unavailable").size(), 1);
    EXPECT_TRUE(named("badge").isEmpty());
    EXPECT_TRUE(named("commandError").isEmpty());
    ASSERT_EQ(named("progress").size(), 1);
    // The stored position stands still.
    const auto times
        = items([](QQuickItem *item) { return item->isVisible() && item->property("text") == "1:23"; });
    // Exactly one visible item reads 1:23, which is 83 seconds written as minutes and seconds.
    EXPECT_EQ(times.size(), 1);
}

TEST_F(WidgetViewTest, ANewTrackCrossFadesTheBadgeUnlessMotionIsReduced)
{
    group.write(fixtures::playing(10));
    // Counts the badge's direct children, visible or not. A cross-fade keeps the outgoing and the
    // incoming drawing side by side.
    const auto drawings = [this] {
        return items([](QQuickItem *item) {
            return item->parentItem() && item->parentItem()->objectName() == "badge";
        }).size();
    };
    for (const bool reduceMotion : {false, true}) {
        show(NowPlayingWidget().body(), {Family::systemSmall, Mode::fullColor, reduceMotion});
        EXPECT_EQ(drawings(), 1);
        group.write(fixtures::playing(11));
        // Pushes the new entry into the existing container rather than building a new view.
        WidgetRenderer::update(*container, NowPlayingWidget().body().snapshot());
        // Runs pending deferred deletions, so a drawing removed with deleteLater is really gone
        // before the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The old drawing fades out beside the new one, or is gone at once.
        EXPECT_EQ(drawings(), reduceMotion ? 1 : 2) << reduceMotion;
    }
}

// The same markup text goes into the track's title, artist and album and into a shortcut title.
// Each family must show it as plain text and settle without fetching anything. The stored files
// must stay byte for byte as written, and the stored shortcut title must be unchanged.
TEST_F(WidgetViewTest, TitlesFullOfMarkupAreDrawnAsTypedAndFetchNothing)
{
    MarkupTitle markup;
    Track track = fixtures::track();
    track.title = track.artist = track.album = markup.text;
    group.write(fixtures::snapshot(PlayerAvailability::ready, track, true));
    group.write(
        QList<MusicShortcut>{fixtures::shortcut(1, SpotifyLink::Kind::playlist, std::nullopt, markup.text)});
    // Every stored file, kept so the end of the test can show that drawing wrote nothing back.
    const QMap<QString, QByteArray> stored = group.contents();

    const auto check = [&](const WidgetConfiguration &configuration, Family family) {
        show(configuration, {family, Mode::fullColor, false});
        const QList<QQuickItem *> found = markup.showing(container.get());
        EXPECT_TRUE(MarkupTitle::allPlain(found));
        EXPECT_TRUE(markup.settle(engine));
        // Returns how many of the found items are visible, so each family must show the text at
        // least once.
        return std::count_if(found.begin(), found.end(), [](QQuickItem *item) { return item->isVisible(); });
    };
    for (const Family family : {Family::systemSmall, Family::systemMedium, Family::systemLarge}) {
        SCOPED_TRACE(toRawValue(family).toStdString());
        EXPECT_GE(check(NowPlayingWidget().body(), family), 1);
        // The shortcuts widget is not shown in the small family.
        if (family != Family::systemSmall) {
            EXPECT_GE(check(ShortcutsWidget().body(), family), 1);
        }
    }
    EXPECT_EQ(markup.fetches(), 0);
    EXPECT_EQ(group.contents(), stored);
    const QList<MusicShortcut> shortcuts = group.store().loadShortcuts();
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts.first().title, markup.text);
}

// A reader hears the track and its artist, and where the logo leads, in both families.
TEST_F(WidgetViewTest, NowPlayingNamesTheTrackItsArtistAndTheSpotifyLink)
{
    group.write(fixtures::playing());
    for (const Family family : {Family::systemSmall, Family::systemMedium}) {
        SCOPED_TRACE(toRawValue(family).toStdString());
        show(NowPlayingWidget().body(), {family, Mode::fullColor, false});
        // Only accessible nodes on visible items count. Each name must occur exactly once, so a
        // title read twice fails.
        const auto heard = AccessibleTree::onVisibleItems(AccessibleTree::all(window.get()));
        const QStringList names = AccessibleTree::names(heard);
        EXPECT_EQ(names.count("Midnight Arcade"), 1) << names.join(", ").toStdString();
        EXPECT_EQ(names.count("Lumen Drift"), 1) << names.join(", ").toStdString();
        QAccessibleInterface *link = AccessibleTree::named(heard, "Open in Spotify");
        ASSERT_TRUE(link) << names.join(", ").toStdString();
        EXPECT_EQ(link->role(), QAccessible::Link);
    }
}

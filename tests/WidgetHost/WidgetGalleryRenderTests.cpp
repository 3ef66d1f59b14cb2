#include "ItemTree.h"
#include "ManualScheduler.h"
#include "SkinPalette.h"
#include "WidgetFixtures.h"
#include "WidgetGallery.h"
#include "WidgetHost.h"
#include "WidgetHostCommand.h"

#include <QPainter>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

// The gallery in its states: before the app has written anything (every
// preview is its widget's placeholder) and with the app's files, in each skin,
// also with the keyboard on a preview. With
// ORVEL_WIDGET_RENDER_DIR set, the pictures are written there to be looked at.

namespace {
QQuickItem *visibleNamed(QQuickItem *root, const QString &name)
{
    return itemsUnder(root, [&name](QQuickItem *item) {
        return item->objectName() == name && item->isVisible();
    }).value(0);
}

// The gallery's picture and each preview's place in it.
struct Drawn {
    QImage picture;
    QList<QRect> previews;
};

// With `tabs`, the keyboard has moved that far into the gallery first.
Drawn drawGallery(const char *state, int tabs = 0)
{
    ManualScheduler clock;
    WidgetBundle *bundle = WidgetPluginLoader::load({ORVEL_WIDGETS_PLUGIN});
    EXPECT_TRUE(bundle);
    WidgetHost host(bundle->body(), {clock, QDBusConnection(QString()), {}, false, {}});
    WidgetGallery &gallery = host.gallery();
    gallery.show();
    if (tabs > 0) {
        gallery.window()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(gallery.window()));
    }
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(gallery.window(), Qt::Key_Tab);
    Drawn drawn{gallery.window()->grabWindow(), {}};
    for (QQuickItem *cell : itemsUnder(
             gallery.window()->contentItem(), [](QQuickItem *item) { return item->objectName() == "cell"; }))
        drawn.previews << cell->mapRectToScene(cell->boundingRect()).toAlignedRect();
    // The Now playing preview shows the prompt only while there is nothing to show.
    QQuickItem *prompt = visibleNamed(gallery.preview(1), "promptMessage");
    EXPECT_EQ(prompt != nullptr, QByteArray(state) == "placeholder") << state;
    const QString out = qEnvironmentVariable("ORVEL_WIDGET_RENDER_DIR");
    if (!out.isEmpty())
        drawn.picture.save(out + QStringLiteral("/WidgetGallery.%1.png").arg(state));
    return drawn;
}

// The picture with those places blotted out, to compare what lies around them.
QImage around(QImage picture, const QList<QRect> &places)
{
    QPainter painter(&picture);
    for (const QRect &place : places)
        painter.fillRect(place, Qt::magenta);
    return picture;
}

// Every preview drawn otherwise, the gallery's own texts and ground as they were.
void expectOnlyThePreviewsChanged(const Drawn &before, const Drawn &after)
{
    ASSERT_EQ(after.previews, before.previews);
    EXPECT_EQ(around(after.picture, after.previews), around(before.picture, before.previews));
    for (const QRect &place : after.previews)
        EXPECT_NE(after.picture.copy(place), before.picture.copy(place)) << place.x() << "," << place.y();
}

// The keyboard's ring on the second preview alone, 2 wide around its edges, in the skin's accent.
void expectTheRingOnTheSecondPreview(const Drawn &plain, const Drawn &focused, Skin skin)
{
    const QRect tile = focused.previews[1], ring = tile.adjusted(-3, -3, 3, 3);
    EXPECT_EQ(around(focused.picture, {ring}), around(plain.picture, {ring}));
    for (const QPoint edge :
        {QPoint(tile.left() - 2, tile.center().y()), QPoint(tile.right() + 2, tile.center().y()),
            QPoint(tile.center().x(), tile.top() - 2), QPoint(tile.center().x(), tile.bottom() + 2)})
        EXPECT_EQ(
            focused.picture.pixelColor(edge).name(), SkinPalette(skin, Aura::brand()).accentColor().name())
            << edge.x() << "," << edge.y();
}
} // namespace

TEST(WidgetGalleryRender, TheGalleryDrawsThePlaceholdersAndThenTheAppsFiles)
{
    AppGroupFixture group;
    ScopedWallClock wall{fixtures::writtenAt};
    const Drawn empty = drawGallery("placeholder");
    ASSERT_EQ(empty.previews.size(), 4);

    group.write(fixtures::playing());
    group.write(fixtures::shortcuts(8));
    group.putArtwork("cover.jpg");
    const Drawn written = drawGallery("data");
    expectOnlyThePreviewsChanged(empty, written);

    // The previews in the other skin, the gallery's own texts as they were.
    group.write(Skin::rivista);
    const Drawn rivista = drawGallery("data.rivista");
    expectOnlyThePreviewsChanged(written, rivista);
    // The keyboard's ring on the second preview, in each skin.
    expectTheRingOnTheSecondPreview(rivista, drawGallery("data.rivista.focused", 2), Skin::rivista);
    group.write(Skin::classico);
    expectTheRingOnTheSecondPreview(written, drawGallery("data.focused", 2), Skin::classico);
}

#include "QtPrinters.h"
#include "SkinPalette.h"
#include "WidgetGallery.h"
#include "WidgetHostCommand.h"
#include "WidgetHostSurroundings.h"
#include "WindowWalk.h"

#include <QKeyEvent>
#include <QQuickView>
#include <gtest/gtest.h>

// The gallery by keyboard and as a screen reader hears it.

namespace {
// Laid out: Now playing small and medium in a row, Your shortcuts medium and large below.
const QStringList tiles{
    "Now playing, Small", "Now playing, Medium", "Your shortcuts, Medium", "Your shortcuts, Large"};

class WidgetGalleryKeys : public ::testing::Test, protected WidgetHostSurroundings {
protected:
    void SetUp() override
    {
        group.write(fixtures::playing());
        group.write(fixtures::shortcuts(5));
        group.write(Skin::rivista);
        ASSERT_TRUE(host = hostOfThePlugin());
        host->gallery().show();
        keepTheKeys();
        // Short enough that the last preview starts below the view.
        window()->resize(window()->width(), 420);
        window()->grabWindow();
    }
    QQuickView *window() const { return host->gallery().window(); }
    // Offscreen, a widget shown takes the keys, where a desktop's would not
    // (it accepts no focus): the gallery gets them back.
    void keepTheKeys() const
    {
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    std::unique_ptr<WidgetHost> host;
};
} // namespace

// The arrows move to neighbours, scrolled to and ringed in the skin the
// previews show, as built and reloaded; a held Return adds one.
TEST_F(WidgetGalleryKeys, TheArrowsMoveBetweenPreviewsRingedInTheirSkinAndAHeldReturnAddsOne)
{
    // Down gives the first the keys; Left there and Down in the last row stay;
    // Up goes to the nearest across; Right runs through all and stays at the last.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Left, 0}, {Qt::Key_Down, 2},
        {Qt::Key_Down, 2}, {Qt::Key_Up, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3},
        {Qt::Key_Right, 3}, {Qt::Key_Up, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3}};
    for (size_t at = 0; at < std::size(steps); ++at) {
        QTest::keyClick(window(), steps[at].first);
        EXPECT_EQ(window()->activeFocusItem()->property("name"), tiles[steps[at].second]) << "key " << at;
        WindowWalk::checkFocused(window(), "key " + std::to_string(at));
    }
    // How far from the skin's accent the ring is drawn, 3 outside the widget's edge.
    const auto offRing = [&](Skin skin) {
        QQuickItem *tile = window()->activeFocusItem();
        const QColor drawn
            = window()->grabWindow().pixelColor(tile->mapToScene(QPointF(-2, tile->height() / 2)).toPoint());
        const QColor accent = SkinPalette(skin, Aura::brand()).accent.toQColor();
        return qAbs(drawn.red() - accent.red()) + qAbs(drawn.green() - accent.green())
            + qAbs(drawn.blue() - accent.blue());
    };
    EXPECT_LT(offRing(Skin::rivista), 6);
    group.write(Skin::classico);
    host->reloadTimelines(QString());
    EXPECT_LT(offRing(Skin::classico), 6);
    for (const bool repeated : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeated);
        QCoreApplication::sendEvent(window(), &press);
        keepTheKeys();
    }
    ASSERT_EQ(host->placed().size(), 1u);
    EXPECT_EQ(host->placed()[0]->placement().family, WidgetFamily::systemLarge);
}

// One button a preview, named for the widget and size, its live controls
// unheard; a reader's Press adds it while the gallery shows, and only then.
TEST_F(WidgetGalleryKeys, AReaderHearsEachPreviewAsOneButtonThatAddsItWhileShown)
{
    QList<QAccessibleInterface *> previews = AccessibleTree::shown(window());
    previews.removeIf([](QAccessibleInterface *node) { return node->role() != QAccessible::Button; });
    ASSERT_EQ(AccessibleTree::names(previews), tiles);
    for (QAccessibleInterface *preview : previews)
        EXPECT_EQ(preview->childCount(), 0);
    previews[0]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    window()->hide();
    previews[3]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(host->placed().size(), 1u);
    EXPECT_EQ(host->placed()[0]->placement().family, WidgetFamily::systemSmall);
}

// The round every window gets: each preview reached, ringed and pressed by
// each key and by a reader, every text the gallery shows heard.
TEST_F(WidgetGalleryKeys, TheWindowWalkPressesEachPreviewAndHearsEveryText)
{
    const auto isTile = [](QQuickItem *item) { return item && item->objectName() == QLatin1String("cell"); };
    WindowWalk::walk(
        [&] {
            // Afresh each time, with the keyboard at its start; a press only
            // counts here (adding is checked above), so no widget takes the keys.
            window()->hide();
            host->gallery().show();
            QObject::disconnect(window()->rootObject(), SIGNAL(chosen(int)), &host->gallery(), nullptr);
            keepTheKeys();
            return WindowWalk::Scene{window(), nullptr};
        },
        {.pressable = isTile, .pressedSignal = "pressed()"}, "gallery");
    EXPECT_TRUE(host->placed().empty());
}

#include "AccessibleTree.h"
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
class WidgetGalleryKeys : public ::testing::Test, protected WidgetHostSurroundings {
protected:
    void SetUp() override
    {
        group.write(fixtures::playing());
        group.write(fixtures::shortcuts(5));
        host = hostOfThePlugin();
        ASSERT_TRUE(host);
        host->gallery().show();
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        // Short enough that the last preview starts below the view.
        window()->resize(window()->width(), 420);
        window()->grabWindow();
    }
    QQuickView *window() const { return host->gallery().window(); }
    // Offscreen, a widget shown takes the keys, where a desktop's would not
    // (it accepts no focus): the gallery gets them back.
    void keepTheKeys() const
    {
        if (!window()->isActive()) {
            window()->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        }
    }
    QList<std::pair<QString, WidgetFamily>> added() const
    {
        QList<std::pair<QString, WidgetFamily>> found;
        for (const auto &placed : host->placed())
            found.append({placed->placement().kind, placed->placement().family});
        return found;
    }
    // The gallery's item for the focused tile, or -1.
    int focusedIndex() const
    {
        QQuickItem *focused = window()->activeFocusItem();
        if (!focused || focused->objectName() != QLatin1String("cell"))
            return -1;
        for (int i = 0; i < int(host->gallery().items().size()); ++i)
            if (focused && focused->isAncestorOf(host->gallery().preview(i)))
                return i;
        return -1;
    }
    std::pair<QString, WidgetFamily> item(int index) const
    {
        const WidgetGallery::Item &item = host->gallery().items()[size_t(index)];
        return {item.configuration->kind, item.family};
    }

    std::unique_ptr<WidgetHost> host;
};
} // namespace

TEST_F(WidgetGalleryKeys, TheArrowsMoveBetweenNeighboursAndTheKeysOfAClickAddTheFocusedOne)
{
    // Laid out: Now playing small and medium in a row, Shortcuts medium and large below.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focused; // after the key
        int added; // the item added, or -1
    };
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 0, -1}, // the first, before any has the keys
        {Qt::Key_Right, Qt::NoModifier, 1, -1},
        {Qt::Key_Right, Qt::NoModifier, 2, -1},
        {Qt::Key_Left, Qt::NoModifier, 1, -1},
        {Qt::Key_Down, Qt::NoModifier, 2, -1}, // the nearest below
        {Qt::Key_Down, Qt::NoModifier, 2, -1}, // nothing below: it stays
        {Qt::Key_Return, Qt::NoModifier, 2, 2},
        {Qt::Key_Up, Qt::NoModifier, 0, -1},
        {Qt::Key_Space, Qt::NoModifier, 0, 0},
        {Qt::Key_Left, Qt::NoModifier, 0, -1}, // the first: it stays
        {Qt::Key_Down, Qt::NoModifier, 2, -1},
        {Qt::Key_Right, Qt::NoModifier, 3, -1},
        {Qt::Key_Up, Qt::NoModifier, 1, -1}, // the nearest across
        {Qt::Key_Right, Qt::NoModifier, 2, -1},
        {Qt::Key_Right, Qt::NoModifier, 3, -1},
        {Qt::Key_Right, Qt::NoModifier, 3, -1}, // the last: it stays
        {Qt::Key_Enter, Qt::KeypadModifier, 3, 3},
    };
    QList<std::pair<QString, WidgetFamily>> expected;
    for (const Step &step : steps) {
        SCOPED_TRACE(QTest::toString(QKeySequence(step.key)));
        QTest::keyClick(window(), step.key, step.modifiers);
        keepTheKeys();
        EXPECT_EQ(focusedIndex(), step.focused);
        if (step.added >= 0)
            expected.append(item(step.added));
        EXPECT_EQ(added(), expected);
    }
    // Held down, Return adds one.
    for (const bool repeated : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeated);
        QCoreApplication::sendEvent(window(), &press);
        keepTheKeys();
    }
    EXPECT_EQ(added().size(), expected.size() + 1);
}

TEST_F(WidgetGalleryKeys, AReaderHearsEachPreviewAsOneButtonThatAddsIt)
{
    const QList<QAccessibleInterface *> heard = AccessibleTree::shown(window());
    const QStringList names = AccessibleTree::names(heard);
    for (const char *control : {"Pause", "Play", "Open in Spotify", "Next track", "Shortcut 1"})
        EXPECT_FALSE(names.contains(control)) << names.join(", ").toStdString();
    QList<QAccessibleInterface *> previews;
    for (QAccessibleInterface *node : heard)
        if (node->role() == QAccessible::Button)
            previews << node;
    ASSERT_EQ(AccessibleTree::names(previews),
        QStringList(
            {"Now playing, Small", "Now playing, Medium", "Your shortcuts, Medium", "Your shortcuts, Large"}))
        << names.join(", ").toStdString();
    for (QAccessibleInterface *preview : previews) {
        EXPECT_EQ(preview->childCount(), 0);
        EXPECT_TRUE(preview->state().focusable);
        EXPECT_EQ(preview->actionInterface()->actionNames(),
            QStringList{QAccessibleActionInterface::pressAction()});
    }
    previews[3]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(added(), QList({item(3)}));
    // Closed, the gallery adds nothing.
    window()->hide();
    previews[0]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(added(), QList({item(3)}));
}

// The round every window gets: each preview reached, ringed and pressed by
// each key and by a reader, every text the gallery shows heard.
TEST_F(WidgetGalleryKeys, TheWindowWalkPressesEachPreviewAndHearsEveryText)
{
    WindowWalk::Options options;
    options.pressable = [](QQuickItem *item) { return item && item->objectName() == QLatin1String("cell"); };
    options.pressedSignal = "pressed()";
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
        options, "gallery");
    EXPECT_TRUE(added().isEmpty());
}

// The ring takes the accent of the skin the previews are redrawn in.
TEST_F(WidgetGalleryKeys, TheRingFollowsTheSkinTheReloadedPreviewsShow)
{
    for (const Skin skin : {Skin::rivista, Skin::classico}) {
        group.write(skin);
        host->reloadTimelines(QString());
        EXPECT_EQ(window()->rootObject()->property("accent").value<QColor>(),
            SkinPalette(skin, Aura::brand()).accent.toQColor())
            << toRawValue(skin).toStdString();
    }
}

/*
 * Tests for the skill-bar settings page model, its slot editor model and the rendered page, all
 * over a live coordinator and the real preferences and dashboard state. The fixture saves three
 * shortcuts and connects both models to the same owners, so an editor write shows up in the page's
 * tiles and in the preferences. Checks go through tile maps, slot ids, shortcut glyphs and counted
 * change signals. Deferred work, such as opening a pending slot, runs only when the test drains
 * the fixture's manual clock. The page tests then load the real view and drive it by invoked
 * signals, real mouse clicks and Escape keys.
 */
#include "CoordinatorTestSupport.h"
#include "DashboardState.h"
#include "QmlHarness.h"
#include "SkillSettingsModel.h"
#include "SkillSlotEditorModel.h"
#include "Uuid.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

// The skill-bar page and its slot editor over the real owners.
namespace {
// Collects every item below root, depth first, each child followed by its own subtree; root itself
// is not included.
QList<QQuickItem *> descendants(QQuickItem *root)
{
    QList<QQuickItem *> result;
    for (QQuickItem *child : root->childItems())
        result << child << descendants(child);
    return result;
}

// Filters descendants by objectName, keeping tree order, so the index into the result matches the
// on-screen order of repeated items.
QList<QQuickItem *> allNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> result;
    for (QQuickItem *item : descendants(root))
        if (item->objectName() == name)
            result << item;
    return result;
}
} // namespace

class SkillSettings : public CoordinatorTest {
protected:
    // Saves three shortcuts in order, so id(0), id(1) and id(2) are the first, second and third;
    // each upsert passes nullopt as the id and so creates a new entry rather than editing one.
    // Both models share the coordinator and preferences, so an editor write is seen by the page.
    SkillSettings()
    {
        for (const auto &[title, link] : {std::pair{"Morning", "spotify:track:4uLU6hMCjMI75M1A2tKUQC"},
                 {"Evening", "spotify:album:1DFixLWuPkv3KT3TnV35m3"},
                 {"Night", "spotify:artist:0OdUWJ0sBjDrqHygGUXeCF"}})
            EXPECT_TRUE(coordinator->upsertShortcut(std::nullopt, title, link));
        page.setPlayer(coordinator.get());
        page.setPreferences(&preferences);
        page.setState(&state);
        editor.setPlayer(coordinator.get());
        editor.setPreferences(&preferences);
    }

    // Reads the current list on each call; after a removal the same index names a different
    // shortcut.
    QUuid id(int i) const { return coordinator->shortcuts().at(i).id; }
    QVariantMap tile(int i) const { return page.tiles().at(i).toMap(); }

    // Holds the scheduler installed on the fixture's clock while the models exist, so work they
    // defer waits for runUntilIdle.
    ScopedScheduler installed{clock};
    // Built with a null argument; the tests use it only as the place where a pending skill slot is
    // set and taken.
    DashboardState state{nullptr};
    SkillSettingsModel page;
    SkillSlotEditorModel editor;
};

// A slot's id that matches no saved shortcut reads as empty, just like a slot with no id.
TEST_F(SkillSettings, ADeletedShortcutsSlotReadsAsEmpty)
{
    SkillBar bar;
    bar.assign(id(0), 0);
    // A fresh random id that no saved shortcut has; index 2 is the third slot, so the empty
    // caption reads "Slot 3", numbered from one.
    bar.assign(QUuid::createUuid(), 2);
    preferences.setSkills(bar);

    EXPECT_EQ(tile(0)["caption"], "Morning");
    EXPECT_EQ(tile(0)["accessibleName"], "Skill slot 1, Morning");
    EXPECT_EQ(tile(2)["filled"], false);
    EXPECT_EQ(tile(2)["caption"], "Slot 3");
    EXPECT_EQ(tile(2)["accessibleName"], "Empty skill slot 3");

    // The editor reads the same stale slot as unfilled: a placeholder menu label and no glyph
    // choices.
    editor.setIndex(2);
    EXPECT_FALSE(editor.filled());
    EXPECT_EQ(editor.menuLabel(), "Choose a favorite");
    EXPECT_TRUE(editor.glyphs().isEmpty());
}

TEST_F(SkillSettings, TileLooksFollowTheSkin)
{
    // Both palettes use the same aura, so every difference between the two looks comes from the
    // skin.
    const SkinPalette classico(Skin::classico, Aura::brand());
    const SkinPalette rivista(Skin::rivista, Aura::brand());
    const auto filled = SkillSettingsModel::tileLook(classico, true);
    EXPECT_FALSE(filled.circle);
    EXPECT_EQ(filled.glyphColor, classico.accentColor());
    EXPECT_EQ(filled.fill, classico.fillColor());

    const auto full = SkillSettingsModel::tileLook(rivista, true);
    const auto empty = SkillSettingsModel::tileLook(rivista, false);
    EXPECT_TRUE(full.circle);
    EXPECT_EQ(full.glyphColor, rivista.textColor());
    EXPECT_FALSE(full.dashed);
    EXPECT_TRUE(empty.dashed);
    // The stroke alpha scales the skin's text alpha: 0.35 for a filled tile and 0.2 for an empty
    // one, checked to within 0.01.
    EXPECT_NEAR(full.stroke.alphaF(), rivista.textColor().alphaF() * 0.35, 0.01);
    EXPECT_NEAR(empty.stroke.alphaF(), rivista.textColor().alphaF() * 0.2, 0.01);
    EXPECT_EQ(empty.captionColor, rivista.mutedColor());
    EXPECT_FALSE(empty.mediumCaption);
}

TEST_F(SkillSettings, PlacementsAreOneWriteAndHiddenDimsTheSlots)
{
    // The slot row starts fully opaque; choosing "hidden" both writes the placement and dims the
    // row to 0.55.
    EXPECT_EQ(page.slotRowOpacity(), 1);
    page.choosePlacement("hidden");
    EXPECT_EQ(preferences.skillPlacement(), SkillPlacement::hidden);
    EXPECT_EQ(page.slotRowOpacity(), 0.55);
    const QVariantList cards = page.placements();
    // Four placement cards; the last is "Hidden", and only the chosen card is marked selected.
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(cards[3].toMap()["title"], "Hidden");
    EXPECT_TRUE(cards[3].toMap()["selected"].toBool());
    EXPECT_FALSE(cards[0].toMap()["selected"].toBool());
    EXPECT_EQ(cards[1].toMap()["title"], "Beside the header"); // no display has a notch
}

TEST_F(SkillSettings, APendingSlotIsTakenAtOnceAndOpenedATurnLater)
{
    // A slot requested before the page appears: appear() clears the request at once but opens
    // nothing until the clock runs.
    state.setSkillSlot(4);
    page.appear();
    EXPECT_EQ(state.skillSlot(), std::nullopt);
    EXPECT_EQ(page.openSlot(), std::nullopt);
    clock.runUntilIdle();
    EXPECT_EQ(page.openSlot(), 4);

    // While shown, a new request replaces the open slot.
    state.setSkillSlot(1);
    EXPECT_EQ(state.skillSlot(), std::nullopt);
    clock.runUntilIdle();
    EXPECT_EQ(page.openSlot(), 1);
}

TEST_F(SkillSettings, APageGoneBeforeItsTurnOpensNothing)
{
    // A separate model that is destroyed after taking the request but before the clock runs the
    // deferred open.
    auto gone = std::make_unique<SkillSettingsModel>();
    gone->setState(&state);
    state.setSkillSlot(3);
    gone->appear();
    EXPECT_EQ(state.skillSlot(), std::nullopt);
    gone.reset();
    // Draining the clock after the page is gone must put nothing back into the state.
    clock.runUntilIdle();
    EXPECT_EQ(state.skillSlot(), std::nullopt);
}

TEST_F(SkillSettings, ADismissalClosesOnlyItsOwnSlotAndNewFromALinkClosesFirst)
{
    // Opening 4 replaces 2; a late dismissal for slot 2 must not close slot 4.
    page.open(2);
    page.open(4);
    page.dismissed(2);
    EXPECT_EQ(page.openSlot(), 4);

    std::optional<int> openWhenAsked;
    int asked = -1;
    // Records the open slot from inside the handler, so the test shows the popover was already
    // closed when newShortcut fired.
    QObject::connect(&page, &SkillSettingsModel::newShortcut, [&](int slot) {
        asked = slot;
        openWhenAsked = page.openSlot();
    });
    page.startNewShortcut(4);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(openWhenAsked, std::nullopt);
}

TEST_F(SkillSettings, EditorActionsAreOneSkillBarWriteEach)
{
    // Starts with the first shortcut in the second slot (index 1); the spy is created after this
    // setup write, so it counts only the editor's writes.
    SkillBar bar;
    bar.assign(id(0), 1);
    preferences.setSkills(bar);
    QSignalSpy writes(&preferences, &Preferences::skillsChanged);

    // Assigning slot 2's shortcut to slot 5 moves it.
    editor.setIndex(4);
    // Assigning an id already in another slot moves it: the old slot empties in the same single
    // write.
    editor.assign(uuidString(id(0)));
    EXPECT_EQ(preferences.skills().slotIds()[1], std::nullopt);
    EXPECT_EQ(preferences.skills().slotIds()[4], id(0));

    // Index 4 to 5 with one write; index 5 is the last slot, which is why canMoveRight is false
    // there.
    editor.moveRight();
    EXPECT_EQ(preferences.skills().slotIds()[5], id(0));
    EXPECT_EQ(preferences.skills().slotIds()[4], std::nullopt);
    EXPECT_TRUE(editor.canMoveLeft());

    // Clearing keeps the shortcut saved.
    editor.setIndex(5);
    EXPECT_FALSE(editor.canMoveRight());
    editor.clear();
    EXPECT_FALSE(editor.filled());
    EXPECT_EQ(coordinator->shortcuts().size(), 3);
    // Three writes in total: assign, moveRight and clear; setIndex writes nothing.
    EXPECT_EQ(writes.size(), 3);

    editor.setIndex(0);
    // Index 0 is the first slot, so there is nothing to its left.
    EXPECT_FALSE(editor.canMoveLeft());
}

TEST_F(SkillSettings, TheSelectedIconIsStoredAsTheShortcutsOwn)
{
    SkillBar bar;
    // id(1) is the second saved shortcut, built from the "album" link.
    bar.assign(id(1), 0); // an album: disc is its standard glyph
    preferences.setSkills(bar);
    editor.setIndex(0);
    const QVariantList glyphs = editor.glyphs();
    // Sixteen glyph choices; with no glyph stored, the one at index 1, "disc", is marked selected
    // as the default.
    ASSERT_EQ(glyphs.size(), 16);
    EXPECT_EQ(glyphs[1].toMap()["glyph"], "disc");
    EXPECT_TRUE(glyphs[1].toMap()["selected"].toBool());
    EXPECT_EQ(coordinator->shortcuts().at(1).glyph, std::nullopt);

    // Choosing the glyph that is already shown still stores it explicitly, where before the field
    // was nullopt.
    editor.setIcon("disc");
    EXPECT_EQ(coordinator->shortcuts().at(1).glyph, SkillGlyph::disc);
    editor.setIcon("moon");
    EXPECT_EQ(coordinator->shortcuts().at(1).glyph, SkillGlyph::moon);
    // Changing the icon edits the shortcut only; the slot still holds the same id.
    EXPECT_EQ(preferences.skills().slotIds()[0], id(1));
}

TEST_F(SkillSettings, TheMenuListsTheShortcutsOrSaysThereAreNone)
{
    // One menu item per saved shortcut, in saved order, each enabled.
    const QVariantList items = editor.menuItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2].toMap()["title"], "Night");
    EXPECT_TRUE(items[2].toMap()["enabled"].toBool());

    // Always removes whichever shortcut is first now, so three passes empty the list.
    for (int i = 0; i < 3; ++i)
        coordinator->removeShortcut(uuidString(coordinator->shortcuts().at(0).id));
    const QVariantList none = editor.menuItems();
    // An empty list gives one disabled placeholder item instead of an empty menu.
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].toMap()["title"], "No shortcuts yet");
    EXPECT_FALSE(none[0].toMap()["enabled"].toBool());
}

// A shortcut's name broken over lines reads on one line in the slot's menu
// button and in the menu it opens.
TEST_F(SkillSettings, AShortcutsNameReadsOnOneLineInTheSlotsMenu)
{
    // Passing an existing id edits that shortcut in place, here giving it a two-line title.
    EXPECT_TRUE(
        coordinator->upsertShortcut(id(0), "Harbour\nLights", "spotify:track:4uLU6hMCjMI75M1A2tKUQC"));
    SkillBar bar;
    bar.assign(id(0), 0);
    preferences.setSkills(bar);
    editor.setIndex(0);
    EXPECT_EQ(editor.menuLabel(), "Harbour Lights");
    EXPECT_EQ(editor.menuItems().at(0).toMap()["title"].toString(), "Harbour Lights");
}

// The page itself, shown.
class SkillSettingsPage : public SkillSettings {
protected:
    // Registers the same objects the model tests use, so the QML view and the test see one shared
    // state.
    SkillSettingsPage()
    {
        harness.provide(*coordinator);
        harness.provide(preferences);
        harness.provide(state);
    }
    // The view is destroyed before the warnings are checked, so warnings raised while tearing it
    // down also fail the test.
    ~SkillSettingsPage() override
    {
        view.reset();
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join("\n").toStdString();
    }
    void show()
    {
        // Wraps the page in an item that appends every newShortcut slot to `asked` and exposes the
        // page as an alias so the test can reach its model.
        view = harness.view("import QtQuick\nimport Orvel\nItem { width: 700; height: 800\n"
                            "  property var asked: []\n  property alias page: page\n"
                            "  SkillSettingsView { id: page; width: 660; onNewShortcut: slot => asked = "
                            "asked.concat([slot]) } }",
            {}, QSize(700, 800));
        ASSERT_TRUE(view) << harness.errors().toStdString();
    }
    // Follows the root's `page` alias to the view and then its `model` property; the view must be
    // shown first.
    SkillSettingsModel *pageModel() const
    {
        return view->item()
            ->property("page")
            .value<QQuickItem *>()
            ->property("model")
            .value<SkillSettingsModel *>();
    }
    // Counts open slot popovers by their visible "editorTitle" item; requiring a window leaves out
    // titles not attached to a scene.
    QList<QQuickItem *> popovers() const
    {
        QList<QQuickItem *> shown;
        for (QQuickItem *item : descendants(view->window()->contentItem()))
            if (item->objectName() == "editorTitle" && item->isVisible() && item->window())
                shown << item;
        return shown;
    }

    QmlHarness harness;
    std::unique_ptr<QmlHarness::View> view;
};

TEST_F(SkillSettingsPage, OpeningWritesNothingAndAPendingSlotOpensItsPopover)
{
    // The request is set before the view exists; the spy checks that loading and opening the page
    // write no preferences.
    state.setSkillSlot(4);
    QSignalSpy writes(&preferences, &Preferences::changed);
    show();
    EXPECT_EQ(state.skillSlot(), std::nullopt);
    EXPECT_TRUE(popovers().isEmpty());
    clock.runUntilIdle();
    const auto open = popovers();
    ASSERT_EQ(open.size(), 1);
    // Slot index 4 is titled with its one-based number, 5.
    EXPECT_EQ(open[0]->property("text"), "Skill slot 5");
    EXPECT_EQ(writes.size(), 0);
    // The page draws six slot tiles.
    EXPECT_EQ(allNamed(view->item(), "slotTile").size(), 6);
}

TEST_F(SkillSettingsPage, NewFromALinkClosesThePopoverAndHandsTheSlotOver)
{
    show();
    auto *model = pageModel();
    ASSERT_TRUE(model);
    model->open(2);
    QQuickItem *link = nullptr;
    for (QQuickItem *item : descendants(view->window()->contentItem()))
        if (item->objectName() == "newFromLink" && item->isVisible())
            link = item;
    ASSERT_TRUE(link);
    // Emits the link's clicked signal directly, without a pointer event.
    QMetaObject::invokeMethod(link, "clicked");
    EXPECT_EQ(model->openSlot(), std::nullopt);
    // The QML side received exactly one request, for slot 2, and the popover had already closed.
    EXPECT_EQ(view->item()->property("asked").toList(), QVariantList{2});
}

TEST_F(SkillSettingsPage, ChoosingFromTheMenuKeepsThePopoverAndAnotherTileReplacesIt)
{
    show();
    auto *model = pageModel();
    ASSERT_TRUE(model);
    const auto tiles = allNamed(view->item(), "slotTile");
    ASSERT_EQ(tiles.size(), 6);
    // QPointers become null if a tile is destroyed, so the later check can tell "same items" apart
    // from "rebuilt items that look alike".
    const QList<QPointer<QQuickItem>> kept(tiles.cbegin(), tiles.cend());
    // Sends a real left click at the item's centre, mapped into scene coordinates, so hit testing
    // and popup handling run.
    const auto click = [&](QQuickItem *item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre.toPoint());
    };
    click(tiles[1]);
    EXPECT_EQ(model->openSlot(), 1);

    QQuickItem *menuButton = nullptr;
    for (QQuickItem *item : descendants(view->window()->contentItem()))
        if (item->objectName() == "shortcutMenu" && item->isVisible())
            menuButton = item;
    ASSERT_TRUE(menuButton);
    click(menuButton);
    QQuickItem *evening = nullptr;
    for (QQuickItem *item : descendants(view->window()->contentItem()))
        if (item->property("text").toString() == "Evening" && item->inherits("QQuickMenuItem")
            && item->isVisible())
            evening = item;
    ASSERT_TRUE(evening);
    click(evening);
    // Picking from the menu writes slot index 1 while the same popover stays open.
    EXPECT_EQ(preferences.skills().slotIds()[1], id(1));
    EXPECT_EQ(model->openSlot(), 1);
    EXPECT_EQ(popovers().size(), 1);

    // The tiles are the same items after the change.
    ASSERT_TRUE(std::none_of(kept.cbegin(), kept.cend(), [](const auto &tile) { return tile.isNull(); }));
    EXPECT_EQ(allNamed(view->item(), "slotTile"), tiles);
    // A click on another tile replaces the popover instead of adding a second one.
    click(tiles[3]);
    EXPECT_EQ(model->openSlot(), 3);
    const auto open = popovers();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->property("text"), "Skill slot 4");
}

TEST_F(SkillSettingsPage, EscapeClosesTheOpenMenuFirstThenThePopover)
{
    // One case per row: whether the shortcut menu is opened first, how many Escapes are pressed,
    // and whether the popover should still be open.
    struct Row {
        bool menu; // the shortcut menu opened in the popover
        int escapes;
        bool popoverStays;
    };
    for (const Row row : {Row{false, 1, false}, Row{true, 1, true}, Row{true, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "menu " << row.menu << ", escapes " << row.escapes);
        // Each row loads a new view; assigning it destroys the view from the previous row.
        show();
        auto *model = pageModel();
        ASSERT_TRUE(model);
        // Key events reach the popups only once the window is active.
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        model->open(2);
        // Counts visible items of a given type whose opacity is above zero.
        const auto shown = [&](const char *type) {
            const auto all = descendants(view->window()->contentItem());
            return std::count_if(all.cbegin(), all.cend(), [&](QQuickItem *item) {
                return item->inherits(type) && item->isVisible() && item->opacity() > 0;
            });
        };
        if (row.menu) {
            const auto buttons = allNamed(view->window()->contentItem(), "shortcutMenu");
            ASSERT_EQ(buttons.size(), 1);
            QMetaObject::invokeMethod(buttons[0], "clicked");
            // The open menu lists all three saved shortcuts.
            ASSERT_EQ(shown("QQuickMenuItem"), 3);
        }
        for (int i = 0; i < row.escapes; ++i)
            QTest::keyClick(view->window(), Qt::Key_Escape);
        // The first Escape always closes the menu; the popover closes only on an Escape with no
        // menu open.
        EXPECT_EQ(shown("QQuickMenuItem"), 0);
        EXPECT_EQ(model->openSlot().has_value(), row.popoverStays);
        EXPECT_EQ(popovers().size(), row.popoverStays ? 1 : 0);
    }
}

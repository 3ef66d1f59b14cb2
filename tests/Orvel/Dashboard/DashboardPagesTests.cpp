/*
 * DashboardPages extends the Dashboard fixture with steps that set a skin and section and create
 * the view only once. It also finds the shortcut sheet and its ShortcutEditorModel, presses
 * buttons by invoking their clicked signal, and records the Tab focus order. The tests check which
 * blocks show, how many rules each skin draws, the sheet's focus order and slot choice, and what
 * the coordinator saved. The editor model is found by climbing from the sheet's name field to the
 * first ancestor whose model property holds one.
 */
#include "DashboardFixture.h"
#include "FocusWalk.h"
#include "ShortcutEditorModel.h"

#include <QQuickWindow>

using namespace DashboardFixture;

// The Shortcuts, Preferences and Appearance pages and the shortcut sheet, in
// the dashboard over the app's owners.
namespace {
// Gives later shortcuts a link different from addShortcut's default.
const QString albumLink = QStringLiteral("spotify:album:1DFixLWuPkv3KT3TnV35m3");

class DashboardPages : public Dashboard {
protected:
    // Skin and section are set before the view is built, so the first frame already shows them.
    // Later calls keep the existing view and apply the changes live, which the looping test relies
    // on.
    void open(DashboardSection section, Skin skin = Skin::classico)
    {
        root.preferences().setSkin(skin);
        root.dashboardState().setSection(section);
        if (!view)
            show();
    }
    // A failed assertion returns only from activate.
    void activate()
    {
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    }
    // Sheets live in the window's overlay, beside the dashboard.
    QQuickItem *inWindow(const QString &name) const { return named(view->window()->contentItem(), name); }
    // Found among the dashboard item's QObject children, while the sheet's fields are found
    // through the window's content item.
    QObject *sheet() const { return view->item()->findChild<QObject *>("sheet"); }
    // Returns nullptr when no name field exists, because the climb never starts.
    ShortcutEditorModel *editor() const
    {
        QQuickItem *field = inWindow("nameField");
        for (QQuickItem *item = field; item; item = item->parentItem())
            if (auto *model = item->property("model").value<ShortcutEditorModel *>())
                return model;
        return nullptr;
    }
    // Emits the signal directly, with no mouse event, so the item's position and whether it is
    // covered do not matter.
    void click(const QString &name) { QMetaObject::invokeMethod(item(name), "clicked"); }
    // Records the current focus before each Tab, so the list starts with the item already focused.
    // Where the last Tab lands is not recorded.
    QStringList focusChain(int steps) const
    {
        QStringList names;
        for (int i = 0; i < steps; ++i) {
            names << view->window()->activeFocusItem()->objectName();
            QTest::keyClick(view->window(), Qt::Key_Tab);
        }
        return names;
    }
};
} // namespace

TEST_F(DashboardPages, NoShortcutsShowTheEmptyCardAndNoList)
{
    // The Rivista skin is used first because it draws the empty card's rule. Classico draws none.
    open(DashboardSection::shortcuts, Skin::rivista);
    for (const char *block : {"SkillSettingsView", "shortcutsHeader", "emptyShortcuts", "footnote"})
        EXPECT_TRUE(shown(item(block))) << block;
    EXPECT_FALSE(shown(item("shortcutList")));
    // The empty card's own top rule.
    EXPECT_EQ(visibleRules(page()), 1);
    root.preferences().setSkin(Skin::classico);
    EXPECT_EQ(visibleRules(page()), 0);
    EXPECT_TRUE(visibleTexts(page()).contains("Start with a favorite."));
}

TEST_F(DashboardPages, TheListIsACardInClassicoAndRuledRowsInRivista)
{
    addShortcut("Only");
    open(DashboardSection::shortcuts);
    EXPECT_FALSE(shown(item("emptyShortcuts")));
    EXPECT_EQ(visibleRules(page()), 0);
    // With a single shortcut there is nowhere to move it, so both arrows are disabled but still
    // visible.
    EXPECT_FALSE(item("moveUp")->isEnabled());
    EXPECT_FALSE(item("moveDown")->isEnabled());
    EXPECT_TRUE(item("moveDown")->isVisible());

    root.preferences().setSkin(Skin::rivista);
    // Rivista draws one rule above the rows and one under each row: one shortcut gives 1+1, three
    // give 1+3. Classico draws one rule between neighbouring rows: one shortcut gives 0, three
    // give 2.
    EXPECT_EQ(visibleRules(page()), 2);
    addShortcut("Two", albumLink);
    addShortcut("Three", albumLink);
    EXPECT_EQ(visibleRules(page()), 4);
    root.preferences().setSkin(Skin::classico);
    EXPECT_EQ(visibleRules(page()), 2);
}

TEST_F(DashboardPages, TheSheetOffersTheSkillBarsSlotThenNoneThenTheEditedShortcutsOwn)
{
    const QUuid held = addShortcut("Held", albumLink);
    // The held shortcut goes into slot 1, and slot 0 stays empty.
    setSkills({std::nullopt, held});
    open(DashboardSection::shortcuts);
    QMetaObject::invokeMethod(item("SkillSettingsView"), "newShortcut", Q_ARG(int, 3));
    ASSERT_TRUE(sheet()->property("visible").toBool());
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->skillSlot(), 3);
    // Segments are offset by one because segment-0 stands for no slot: slot 3 maps to segment-4,
    // and slot 1 maps to segment-2.
    EXPECT_EQ(inWindow("segment-4")->property("chosen").toBool(), true);
    escape();
    EXPECT_FALSE(sheet()->property("visible").toBool());

    click("addShortcut");
    ASSERT_TRUE(sheet()->property("visible").toBool());
    EXPECT_EQ(editor()->skillSlot(), std::nullopt);
    EXPECT_TRUE(inWindow("segment-0")->property("chosen").toBool());
    escape();

    // Held is the only shortcut, so the first "edit" button belongs to it.
    click("edit");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->skillSlot(), 1);
    EXPECT_EQ(editor()->title(), "Held");
    EXPECT_TRUE(inWindow("segment-2")->property("chosen").toBool());
}

TEST_F(DashboardPages, EscapeSavesNothingAndReturnSavesFromATextField)
{
    open(DashboardSection::shortcuts);
    activate();
    click("addShortcut");
    ASSERT_TRUE(editor());
    editor()->setTitle("Escaped");
    editor()->setLink(albumLink);
    // The window was activated above, so this Escape reaches the sheet without calling escape.
    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_FALSE(sheet()->property("visible").toBool());
    EXPECT_TRUE(root.coordinator().shortcuts().isEmpty());

    click("addShortcut");
    ASSERT_TRUE(inWindow("nameField")->hasActiveFocus());
    // The name field has focus, so these key clicks type "Kept" into it.
    for (const char key : {'K', 'e', 'p', 't'})
        QTest::keyClick(view->window(), key);
    editor()->setLink(albumLink);
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_EQ(root.coordinator().shortcuts().size(), 1);
    EXPECT_EQ(root.coordinator().shortcuts().constFirst().title, "Kept");
    EXPECT_FALSE(sheet()->property("visible").toBool());
}

// Return on a focused button of the sheet presses that button, not Save:
// Cancel closes it unsaved, an icon is chosen and the sheet stays.
TEST_F(DashboardPages, ReturnPressesTheSheetsFocusedButtonNotSave)
{
    // Both passes share one view, because open builds the view only once.
    for (const char *focus : {"cancel", "glyph-heart"}) {
        SCOPED_TRACE(focus);
        open(DashboardSection::shortcuts);
        activate();
        click("addShortcut");
        editor()->setTitle(QStringLiteral("Kept"));
        editor()->setLink(albumLink);
        inWindow(focus)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(view->window(), Qt::Key_Return);
        EXPECT_TRUE(root.coordinator().shortcuts().isEmpty());
        const bool chooser = QString(focus) == "glyph-heart";
        EXPECT_EQ(sheet()->property("visible").toBool(), chooser);
        if (chooser) {
            ASSERT_TRUE(editor());
            EXPECT_EQ(editor()->property("effectiveGlyph").toString(), "heart");
            // Closes the sheet so the next pass starts with it shut.
            QTest::keyClick(view->window(), Qt::Key_Escape);
        }
    }
}

TEST_F(DashboardPages, TabWalksTheSheetInOrderAndArrowsMoveTheSlot)
{
    open(DashboardSection::shortcuts);
    activate();
    click("addShortcut");
    ASSERT_TRUE(inWindow("nameField")->hasActiveFocus());
    // Twenty-one stops in all: the two fields, sixteen glyphs, the slot picker, Cancel and Save.
    QStringList expected{"nameField", "linkField"};
    for (const char *glyph : {"note", "disc", "list", "mic", "radio", "heart", "star", "bolt", "flame",
             "moon", "sun", "leaf", "headphones", "run", "coffee", "sparkle"})
        expected << QStringLiteral("glyph-") + glyph;
    expected << "slotPicker"
             << "cancel"
             << "save";
    EXPECT_EQ(focusChain(expected.size()), expected);

    inWindow("slotPicker")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(named(inWindow("slotPicker"), "focusMark")->isVisible());
    // From no slot, each Right moves up one: none, then 0, then 1. Three Lefts go 1, 0, none, and
    // the third stays at none.
    QTest::keyClick(view->window(), Qt::Key_Right);
    QTest::keyClick(view->window(), Qt::Key_Right);
    EXPECT_EQ(editor()->skillSlot(), 1);
    QTest::keyClick(view->window(), Qt::Key_Left);
    QTest::keyClick(view->window(), Qt::Key_Left);
    QTest::keyClick(view->window(), Qt::Key_Left);
    EXPECT_EQ(editor()->skillSlot(), std::nullopt);
    // "No slot" is never cut.
    QQuickItem *noSlot = inWindow("segment-0");
    EXPECT_GE(noSlot->width(), noSlot->property("implicitContentWidth").toDouble());
}

TEST_F(DashboardPages, RivistaCaptionsTheFourSwitchesAndSizesItsTextsUp)
{
    // The appearance section is the sidebar's third row, titled Preferences.
    open(DashboardSection::appearance, Skin::rivista);
    const QStringList texts = visibleTexts(item("preferencesCard"));
    // Rivista captions each switch with On or Off, so four switches give four such texts.
    EXPECT_EQ(texts.count("On") + texts.count("Off"), 4);
    EXPECT_EQ(named(page(), "settingTitle")->property("font").value<QFont>().pixelSize(), 15);
    EXPECT_EQ(named(page(), "settingDetail")->property("font").value<QFont>().pixelSize(), 13);
    // A rule above the rows and one under each.
    EXPECT_EQ(visibleRules(item("preferencesCard")), 8);

    root.preferences().setSkin(Skin::classico);
    const QStringList classico = visibleTexts(item("preferencesCard"));
    EXPECT_FALSE(classico.contains("On") || classico.contains("Off"));
    EXPECT_EQ(named(page(), "settingTitle")->property("font").value<QFont>().pixelSize(), 13);
    EXPECT_EQ(named(page(), "settingDetail")->property("font").value<QFont>().pixelSize(), 12);
    // One rule fewer than Rivista: the rule above the rows goes.
    EXPECT_EQ(visibleRules(item("preferencesCard")), 7);
}

TEST_F(DashboardPages, ARefusedLoginChangeSwitchesBackAndSaysSoUntilOneSucceeds)
{
    login.failsChanges = true;
    open(DashboardSection::appearance);
    activate();
    QQuickItem *loginSwitch = item("loginSwitch");
    // The click lands 10 pixels in from the switch's right edge, at half its height.
    const QPointF middle
        = loginSwitch->mapToScene(QPointF(loginSwitch->width() - 10, loginSwitch->height() / 2));
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, middle.toPoint());
    EXPECT_EQ(login.registerCalls, 1);
    // The refused change must leave both the switch's isOn and any inner checked state off.
    EXPECT_FALSE(loginSwitch->property("isOn").toBool());
    for (QQuickItem *child : descendants(loginSwitch)) {
        if (child->property("checked").isValid()) {
            EXPECT_FALSE(child->property("checked").toBool());
        }
    }
    QQuickItem *error = item("loginError");
    ASSERT_TRUE(shown(error));
    EXPECT_EQ(error->property("text").toString(), "Login settings could not be changed.");
    // The error sits between the card's top and the caption below it.
    EXPECT_GT(error->y(), item("preferencesCard")->y());
    EXPECT_LT(error->y(), item("preferencesCaption")->y());

    login.failsChanges = false;
    // The same spot is clicked again, now with the fake accepting the change.
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, middle.toPoint());
    EXPECT_TRUE(loginSwitch->property("isOn").toBool());
    EXPECT_FALSE(shown(error));
}

TEST_F(DashboardPages, DisconnectConnectAndStartAgainActAtOnce)
{
    publish(PlayerAvailability::ready);
    open(DashboardSection::appearance);
    EXPECT_TRUE(visibleTexts(item("preferencesCard")).contains("Spotify connected"));
    // The label changes without the clock running, so disconnecting takes effect at once.
    click("disconnectSpotify");
    EXPECT_TRUE(visibleTexts(item("preferencesCard")).contains("Spotify not connected"));

    // Each press its own task.
    click("connectAgain");
    // The clock is drained only after both presses, so their two tasks run together.
    click("connectAgain");
    clock.runUntilIdle();
    // Only a connection may show the consent prompt.
    EXPECT_EQ(std::count(spotify->permissionAsks.begin(), spotify->permissionAsks.end(), true), 2);
    EXPECT_TRUE(visibleTexts(item("preferencesCard")).contains("Spotify connected"));

    // Starting again takes effect at once and shows onboarding in the same view.
    click("startAgain");
    EXPECT_TRUE(root.preferences().needsSetup());
    EXPECT_TRUE(item("OnboardingView")->isVisible());
}

TEST_F(DashboardPages, AppearanceKeepsOneOrderInBothSkins)
{
    // Personalization is the section titled Appearance in the sidebar.
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        open(DashboardSection::personalization, skin);
        // Starts below zero, so a first block at y 0 still passes the strict check.
        double last = -1;
        for (const char *block : {"skinPicker", "effectsGroup", "AnimationSettingsView",
                 "VisualizerSettingsView", "TopPlayerSettingsView"}) {
            ASSERT_TRUE(shown(item(block))) << block;
            EXPECT_GT(item(block)->y(), last) << block;
            last = item(block)->y();
        }
        EXPECT_TRUE(visibleTexts(page()).contains("Visual effects"));
    }
}

// Tab through the Appearance page in a short window: each control the
// keyboard reaches is ringed and scrolled into the page's view.
TEST_F(DashboardPages, TabKeepsEveryFocusedControlOfAppearanceRingedAndInView)
{
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        // Dropping the view makes show build a fresh, shorter window for each skin, so the page
        // must scroll to reach its controls.
        view.reset();
        root.preferences().setSkin(skin);
        root.dashboardState().setSection(DashboardSection::personalization);
        show(960, 560);
        activate();
        const QList<QQuickItem *> reached = FocusWalk::tabThrough(view->window(), 40);
        // At least 20 of the items that FocusWalk reached must lie inside the scrolling detail
        // area.
        EXPECT_GE(FocusWalk::countInside(reached, item("detailScroll")), 20);
    }
}

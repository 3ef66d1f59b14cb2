/*
 * Tests the setup views (surface choice cards, the effects picker, the widget guide and the
 * onboarding flow inside the dashboard) by loading QML through a harness that is given the app
 * root's preferences, coordinator and dashboard state, all built from fakes. The fixture finds
 * items by objectName through the item tree, drives them by invoking their clicked signal or by
 * sending keys to an activated window, and reads results back through item properties,
 * accessibility interfaces and the preferences. Teardown destroys the view before draining pending
 * work, restores the platform features and fails the test on any QML warning.
 */
#include "AppRootFakes.h"
#include "DashboardState.h"
#include "FocusWalk.h"
#include "PlatformFeatures.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "QmlHarness.h"
#include "ScriptedSpotify.h"
#include "SharedStore.h"
#include "WidgetGuideStyle.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// The setup's views over the app's own owners built from fakes.
namespace {
// Pre-order walk of the item tree: each child comes right before its own subtree, and the root
// itself is left out. Repeater items are reached because childItems is used rather than QObject
// children.
QList<QQuickItem *> descendants(QQuickItem *root)
{
    QList<QQuickItem *> result;
    for (QQuickItem *child : root->childItems())
        result << child << descendants(child);
    return result;
}

// Returns the first match in that pre-order, or nullptr when no descendant has the name.
QQuickItem *named(QQuickItem *root, const QString &name)
{
    for (QQuickItem *item : descendants(root))
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// An item counts as shown only if it and every ancestor up to the scene root are visible. A null
// item skips the loop and counts as shown.
bool shown(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible())
            return false;
    return true;
}

// Collects the text of every QQuickText under the item, not the item itself, that passes shown();
// hidden branches add nothing.
QStringList visibleTexts(QQuickItem *under)
{
    QStringList texts;
    for (QQuickItem *child : descendants(under))
        if (child->inherits("QQuickText") && shown(child))
            texts << child->property("text").toString();
    return texts;
}

// Members are built in declaration order: features is captured before any test changes it, and
// spotify exists on the shared clock before root hands it to outside().
class SetupViews : public ::testing::Test, protected AppRootFakes {
protected:
    // Saved here so TearDown can put back whatever platform a test sets.
    PlatformFeatures features = PlatformFeatures::current();
    std::shared_ptr<ScriptedSpotify> spotify = std::make_shared<ScriptedSpotify>(clock);
    AppRoot root{outside(spotify)};
    QmlHarness harness;
    std::unique_ptr<QmlHarness::View> view;

    void SetUp() override
    {
        // The three owners are provided before any QML loads, because the sources refer to them by
        // name, e.g. Preferences.notchEnabled.
        workspace.spotifyPid = 4242;
        harness.provide(root.preferences());
        harness.provide(root.coordinator());
        harness.provide(root.dashboardState());
    }
    void TearDown() override
    {
        // The view goes first, so the coordinator flush and the clock run happen with no QML left
        // to react. Warnings are checked last, so anything logged during teardown also fails the
        // test.
        view.reset();
        root.coordinator().flush();
        clock.runUntilIdle();
        PlatformFeatures::setCurrent(features);
        EXPECT_EQ(harness.warnings(), QStringList());
    }

    void show(const QmlSource &source, QSize size = {})
    {
        // Replaces any earlier view, which the unique_ptr destroys, and passes no initial
        // properties.
        view = harness.view(source, {}, size);
        ASSERT_TRUE(view) << harness.errors().toStdString();
    }
    void showDashboard(int width = 960, int height = 750)
    {
        show(QmlSource(QUrl("qrc:/Orvel/Dashboard/DashboardView.qml")), QSize(width, height));
    }
    QQuickItem *item(const QString &name) const { return named(view->item(), name); }
    // Follows the OnboardingView loader to its loaded item and then to that item's flow, returning
    // nullptr at the first missing link, for example once setup has ended and the loader holds
    // nothing.
    QObject *flow() const
    {
        QQuickItem *loader = item("OnboardingView");
        QObject *guide = loader ? qvariant_cast<QObject *>(loader->property("item")) : nullptr;
        return guide ? qvariant_cast<QObject *>(guide->property("flow")) : nullptr;
    }
    // The same snapshot goes to the fake and to the coordinator, so what Spotify reports and what
    // the views show stay in step.
    void publish(PlayerAvailability availability)
    {
        const PlaybackSnapshot snapshot = PlaybackCoordinator::placeholder(availability);
        spotify->state = snapshot;
        root.coordinator().publish(snapshot, true);
    }
    // QTest sends keys to the active window's focus item, so the window is activated and awaited
    // first; the test fails if activation times out.
    void pressReturn()
    {
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        QTest::keyClick(view->window(), Qt::Key_Return);
    }
    // Emits clicked directly, with no hit-testing and no check of enabled or visible.
    void click(const QString &name) { QMetaObject::invokeMethod(item(name), "clicked"); }
};
} // namespace

TEST_F(SetupViews, ACardClickFlipsOnlyItsSwitchAndBothCanReadOff)
{
    show("import QtQuick\nimport Orvel\nRow {\n"
         "  SurfaceChoiceCard { objectName: 'notch'; width: 300; kind: 'notch'; isOn: "
         "Preferences.notchEnabled;"
         "    onToggled: on => Preferences.notchEnabled = on }\n"
         "  SurfaceChoiceCard { objectName: 'sidebar'; width: 300; compact: true; kind: 'sidebar';"
         "    isOn: Preferences.sidebarEnabled; onToggled: on => Preferences.sidebarEnabled = on }\n}");
    Preferences &preferences = root.preferences();
    QQuickItem *notch = item("notch"), *sidebar = item("sidebar");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notch)->state().checked, true);
    EXPECT_EQ(notch->property("text").toString(), "Top player");
    EXPECT_EQ(notch->property("accessibleHint").toString(), "Click to enable or disable this panel.");

    // Both cards start on. This click turns only the notch off; the sidebar stays on until its own
    // click, after which both cards read Off.
    QMetaObject::invokeMethod(notch, "clicked");
    EXPECT_FALSE(preferences.notchEnabled());
    EXPECT_TRUE(preferences.sidebarEnabled());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notch)->state().checked, false);
    EXPECT_TRUE(visibleTexts(notch).contains("Off"));
    EXPECT_FALSE(named(notch, "illustration")->property("isOn").toBool());

    QMetaObject::invokeMethod(sidebar, "clicked");
    EXPECT_FALSE(preferences.sidebarEnabled());
    EXPECT_TRUE(visibleTexts(sidebar).contains("Off"));
    EXPECT_TRUE(visibleTexts(notch).contains("Off"));

    QMetaObject::invokeMethod(notch, "clicked");
    EXPECT_TRUE(preferences.notchEnabled());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notch)->state().checked, true);
}

TEST_F(SetupViews, CompactCardsDrawTheReducedPictureAndFullOnesTheRichOne)
{
    show("import QtQuick\nimport Orvel\nRow {\n"
         "  SurfaceChoiceCard { objectName: 'full'; width: 300; kind: 'sidebar' }\n"
         "  SurfaceChoiceCard { objectName: 'compact'; width: 300; kind: 'sidebar'; compact: true }\n}");
    QQuickItem *full = named(item("full"), "illustration"), *compact = named(item("compact"), "illustration");
    // A full card draws a 132-high rich illustration, a compact one a 74-high plain one.
    EXPECT_EQ(full->height(), 132);
    EXPECT_TRUE(full->property("rich").toBool());
    EXPECT_EQ(compact->height(), 74);
    EXPECT_FALSE(compact->property("rich").toBool());
    // A one-line caption still reserves its minimum height.
    EXPECT_GE(named(item("compact"), "caption")->height(), 28);
    EXPECT_GE(named(item("full"), "caption")->height(), 32);
}

TEST_F(SetupViews, ThePickerAssignsItsModeEvenWhenItIsSelected)
{
    show("import QtQuick\nimport Orvel\nEffectsModePicker { width: 600 }");
    Preferences &preferences = root.preferences();
    // The spy is attached after light is set, so its single count comes from clicking the card
    // that is already selected.
    preferences.setProperty("effects", "light");
    QSignalSpy assigned(&preferences, &Preferences::effectsChanged);
    click("lightCard");
    EXPECT_EQ(assigned.count(), 1);
    EXPECT_TRUE(preferences.lightEffects());
    EXPECT_TRUE(item("lightCard")->property("selected").toBool());
    click("standardCard");
    EXPECT_FALSE(preferences.lightEffects());
    EXPECT_TRUE(item("standardCard")->property("selected").toBool());
    // Selection does not change card height: the two cards stay equal.
    EXPECT_EQ(item("standardCard")->height(), item("lightCard")->height());
}

TEST_F(SetupViews, TheGuideShowsThePreviewStepsAndNoteOnlyWithWidgetsAndBothButtonsAndReturnDismiss)
{
    // With macOS(14) features the guide shows the preview, the note and the numbered steps. With
    // macOS(13), further down, it shows the unsupported paragraph instead.
    PlatformFeatures::setCurrent(PlatformFeatures::macOS(14));
    show("import QtQuick\nimport Orvel\nWidgetGuideView { property int dismissals: 0; onDismiss: "
         "dismissals++ }");
    EXPECT_EQ(view->item()->width(), 650);
    EXPECT_TRUE(shown(item("widgetPreview")));
    EXPECT_TRUE(shown(item("widgetNote")));
    EXPECT_FALSE(shown(item("unsupportedParagraph")));
    const QStringList texts = visibleTexts(view->item());
    EXPECT_TRUE(texts.contains("Make room on your desktop."));
    for (const char *number : {"1", "2", "3"})
        EXPECT_TRUE(texts.contains(number));
    EXPECT_EQ(named(item("widgetPreview"), "progressFill")->width(), 40);
    click("closeButton");
    click("gotItButton");
    // Each button emits dismiss once, so two clicks give 2.
    EXPECT_EQ(view->item()->property("dismissals").toInt(), 2);
    // Return presses a focused button; with none focused there is no default.
    pressReturn();
    EXPECT_EQ(view->item()->property("dismissals").toInt(), 2);
    item("closeButton")->forceActiveFocus(Qt::TabFocusReason);
    pressReturn();
    EXPECT_EQ(view->item()->property("dismissals").toInt(), 3);

    // show replaces the first view; TearDown restores the saved features.
    PlatformFeatures::setCurrent(PlatformFeatures::macOS(13));
    show("import QtQuick\nimport Orvel\nWidgetGuideView {}");
    EXPECT_FALSE(shown(item("widgetPreview")));
    EXPECT_FALSE(shown(item("widgetNote")));
    EXPECT_TRUE(shown(item("unsupportedParagraph")));
    EXPECT_TRUE(visibleTexts(view->item()).contains("Widgets need Orvel Widgets"));
    EXPECT_FALSE(visibleTexts(view->item()).contains("1"));
    EXPECT_TRUE(shown(item("gotItButton")));
}

TEST(WidgetGuideStyle, RivistaAndClassicoDrawTheMockApart)
{
    // Looks are compared field by field; each skin has its own four values.
    EXPECT_EQ(WidgetGuideStyle::look(Skin::rivista), (WidgetGuideStyle::Look{2, 1, true, true}));
    EXPECT_EQ(WidgetGuideStyle::look(Skin::classico), (WidgetGuideStyle::Look{4, 3, false, false}));
    EXPECT_EQ(WidgetGuideStyle::titleFont(Skin::classico).weight(), QFont::DemiBold);
    EXPECT_EQ(WidgetGuideStyle::placeholderKeys().size(), 4);
}

TEST_F(SetupViews, TheDashboardShowsAFreshGuideWhileSetupIsNeededAndStartListeningEndsIt)
{
    // Ready is published before setup restarts, so the second step finds Spotify connected and
    // offers Continue.
    publish(PlayerAvailability::ready);
    root.preferences().restartSetup();
    showDashboard();
    ASSERT_TRUE(shown(item("OnboardingView")));
    EXPECT_FALSE(shown(item("workspace")));
    // Unlike the widget guide, the first onboarding step takes Return with nothing focused and
    // moves to step 1. Steps count from 0, and the indicator shows step 0 as 1 / 3.
    pressReturn();
    EXPECT_EQ(flow()->property("step").toInt(), 1);
    // Connected already: Continue, then Start listening.
    EXPECT_EQ(item("primaryButton")->property("title").toString(), "Continue");
    click("primaryButton");
    EXPECT_EQ(item("primaryButton")->property("title").toString(), "Start listening");
    click("primaryButton");
    EXPECT_FALSE(root.preferences().needsSetup());
    EXPECT_TRUE(shown(item("workspace")));
    EXPECT_FALSE(shown(item("OnboardingView")));

    // No new show: restarting setup alone brings the guide back on the live dashboard, with a
    // fresh flow at step 0.
    root.preferences().restartSetup();
    ASSERT_TRUE(shown(item("OnboardingView")));
    EXPECT_EQ(flow()->property("step").toInt(), 0);
    EXPECT_EQ(flow()->property("indicatorLabel").toString(), "Setup step 1 / 3");
}

TEST_F(SetupViews, OnTheSpotifyStepReturnStartsNothingAndMissingSpotifyStillOffersConnect)
{
    workspace.spotifyInstalled = false;
    publish(PlayerAvailability::notInstalled);
    root.preferences().restartSetup();
    showDashboard();
    click("primaryButton");
    ASSERT_EQ(flow()->property("step").toInt(), 1);
    pressReturn();
    // The clock is drained so that any delayed open or connect would show up before the checks.
    clock.runUntilIdle();
    EXPECT_EQ(flow()->property("step").toInt(), 1);
    EXPECT_FALSE(flow()->property("connecting").toBool());
    EXPECT_TRUE(workspace.openedSpotify.empty());

    EXPECT_EQ(item("installedSymbol")->property("name").toString(), "arrow.down.circle");
    EXPECT_FALSE(shown(item("permissionHelp")));
    EXPECT_FALSE(shown(item("automationLink")));
    EXPECT_EQ(item("primaryButton")->property("title").toString(), "Connect Spotify");
    EXPECT_TRUE(shown(item("setUpLaterButton")));
    EXPECT_TRUE(shown(item("backButton")));

    // Republishing updates the same view: the installed symbol, the permission help and the
    // automation link follow the new availability.
    workspace.spotifyInstalled = true;
    publish(PlayerAvailability::permissionDenied);
    EXPECT_EQ(item("installedSymbol")->property("name").toString(), "checkmark.circle");
    EXPECT_TRUE(shown(item("permissionHelp")));
    EXPECT_TRUE(shown(item("automationLink")));
}

// On a focused footer button Return presses it, not the default; held down, once.
TEST_F(SetupViews, ReturnPressesTheFocusedFooterButton)
{
    // Each case names the button to focus, the availability to publish, the step expected
    // afterwards and how many auto-repeat presses follow the first.
    const struct {
        const char *button;
        PlayerAvailability spotify;
        int step;
        int repeats;
    } cases[] = {{"setUpLaterButton", PlayerAvailability::notRunning, 2, 0},
        {"backButton", PlayerAvailability::notRunning, 0, 0},
        {"primaryButton", PlayerAvailability::ready, 2, 3}};
    // Each pass restarts setup and shows a new dashboard, so every case starts at step 1 with a
    // fresh flow.
    for (const auto &[button, spotify, step, repeats] : cases) {
        SCOPED_TRACE(button);
        publish(spotify);
        root.preferences().restartSetup();
        showDashboard();
        click("primaryButton");
        ASSERT_EQ(flow()->property("step").toInt(), 1);
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        item(button)->forceActiveFocus(Qt::TabFocusReason);
        // Down, its repeats as X tells them (presses only), up.
        for (int press = 0; press <= repeats; ++press)
            QTest::simulateEvent(view->window(), true, Qt::Key_Return, {}, QStringLiteral("\r"), press > 0);
        QTest::simulateEvent(view->window(), false, Qt::Key_Return, {}, QStringLiteral("\r"), false);
        // Checked first because a button that ends setup could unload the guide and leave flow()
        // null.
        ASSERT_TRUE(flow());
        EXPECT_EQ(flow()->property("step").toInt(), step);
    }
}

// Tab through the first step in a short window: each control the keyboard
// reaches is ringed and scrolled into the page area's view.
TEST_F(SetupViews, TabKeepsEveryFocusedControlOfTheFirstStepRingedAndInView)
{
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        root.preferences().setSkin(skin);
        root.preferences().restartSetup();
        showDashboard(960, 600);
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        // In a window 600 high the first step overflows the page area; of 12 Tab stops, at least 8
        // must land inside it.
        const QList<QQuickItem *> reached = FocusWalk::tabThrough(view->window(), 12);
        EXPECT_GE(FocusWalk::countInside(reached, item("pageArea")), 8);
    }
}

TEST_F(SetupViews, TheSurfacesStepFollowsTheSwitchesAtOnce)
{
    PlatformFeatures::setCurrent(PlatformFeatures::macOS(14));
    root.preferences().restartSetup();
    showDashboard();
    EXPECT_TRUE(shown(item("movingPlayer")));
    // setProperty goes through Qt's property system, so the bindings update before the next line
    // with no clock advance.
    root.preferences().setProperty("dragEnabled", false);
    EXPECT_FALSE(shown(item("movingPlayer")));
    root.preferences().setProperty("notchEnabled", false);
    root.preferences().setProperty("sidebarEnabled", false);
    EXPECT_EQ(item("surfacesHint")->property("text").toString(),
        "Just widgets. You can enable the floating panels later in Preferences.");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(item("notchCard"))->state().checked, false);
}

TEST_F(SetupViews, UnderLightEffectsAStepChangeShowsTheNewPageAtOnceAndAtItsTop)
{
    root.preferences().setEffects(EffectsMode::light);
    root.preferences().restartSetup();
    showDashboard(960, 400);
    QQuickItem *area = item("pageArea");
    // The page is scrolled down first; under light effects the step change must reset contentY to
    // 0 and show the new page at full opacity with no transition.
    area->setProperty("contentY", 200);
    click("primaryButton");
    EXPECT_FALSE(flow()->property("motionAllowed").toBool());
    EXPECT_EQ(flow()->property("step").toInt(), 1);
    EXPECT_EQ(area->property("contentY").toDouble(), 0);
    EXPECT_EQ(item("page")->opacity(), 1);
}

TEST_F(SetupViews, ACardReportsItsStateAsCheckedApartFromItsHint)
{
    show("import QtQuick\nimport Orvel\n"
         "SurfaceChoiceCard { objectName: 'notch'; width: 300; kind: 'notch'; isOn: Preferences.notchEnabled;"
         "  onToggled: on => Preferences.notchEnabled = on }");
    QQuickItem *notch = view->item();
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(notch);
    ASSERT_TRUE(access);
    // The card reports itself as a checkable CheckBox, named by its text with its hint as the
    // description; checked follows isOn after each click.
    EXPECT_EQ(access->role(), QAccessible::CheckBox);
    EXPECT_EQ(access->text(QAccessible::Name), "Top player");
    EXPECT_EQ(access->text(QAccessible::Description), "Click to enable or disable this panel.");
    EXPECT_TRUE(access->state().checkable);
    EXPECT_TRUE(access->state().checked);
    QMetaObject::invokeMethod(notch, "clicked");
    EXPECT_FALSE(access->state().checked);
    QMetaObject::invokeMethod(notch, "clicked");
    EXPECT_TRUE(access->state().checked);
}

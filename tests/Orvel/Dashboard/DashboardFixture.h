/*
 * Builds a complete dashboard over fakes for Google Test and lets tests query its QML item tree.
 * DashboardWorld owns the fakes, a manual scheduler and an AppRoot wired to them. It hands the
 * root's preferences, coordinator, dashboard state and displays to the QML harness, and creates
 * the view only when show is called. The free helpers walk the item tree by object name, by
 * type-name prefix and by visibility up the parent chain. Dashboard adds setup completion, a
 * teardown that checks for QML warnings, and page-level queries such as visible texts, section
 * rules and sidebar rows.
 */
#pragma once

#include "AppRoot.h"
#include "DashboardState.h"
#include "Defaults.h"
#include "DisplayCatalog.h"
#include "FakeLoginItem.h"
#include "FakeWorkspace.h"
#include "ManualScheduler.h"
#include "PlatformFeatures.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "QmlHarness.h"
#include "RecordingAnnouncer.h"
#include "RecordingWidgetCenter.h"
#include "ScriptedSpotify.h"
#include "SharedStore.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

// The dashboard's content over the app's own owners built from fakes.
namespace DashboardFixture {
// Recursive pre-order walk: each child comes right before its own subtree, so a root with children
// A (holding A1) and B gives A, A1, B. The root itself is never in the list.
inline QList<QQuickItem *> descendants(QQuickItem *root)
{
    QList<QQuickItem *> result;
    for (QQuickItem *child : root->childItems())
        result << child << descendants(child);
    return result;
}

// Matches keep the pre-order of descendants, so they come in tree order.
inline QList<QQuickItem *> allNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> result;
    for (QQuickItem *item : descendants(root))
        if (item->objectName() == name)
            result << item;
    return result;
}

// The first match in pre-order wins, so an item earlier in the tree hides a later one of the same
// name. Returns nullptr when nothing matches.
inline QQuickItem *named(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> found = allNamed(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

// True only when the item and every ancestor are visible, because an item can report itself
// visible under a hidden parent. The loop does not run for a null item, so null counts as shown.
inline bool shown(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible())
            return false;
    return true;
}

// Compares only the start of the class name, since instances of QML components report the type
// name followed by a generated suffix. Any class whose name begins with the same text also
// matches.
inline bool isType(QQuickItem *item, const char *type)
{
    return QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type));
}

// The dashboard over an app of its own, built from fakes, its owners given to
// QML; one world a test, or a fresh one each time a walk shows the dashboard.
struct DashboardWorld {
    // Members are built in declaration order, so home and clock exist before defaults, spotify and
    // root use them.
    TemporaryHome home;
    ManualScheduler clock;
    Defaults defaults{home.path("config/defaults.json")};
    RecordingWidgetCenter widgets;
    FakeWorkspace workspace;
    FakeLoginItem login;
    RecordingAnnouncer announcer;
    // Held by the test and passed to AppRoot, so tests can set its state and read its recorded
    // commands and permission asks.
    std::shared_ptr<ScriptedSpotify> spotify = std::make_shared<ScriptedSpotify>(clock);
    // The store factory is a lambda, so it reads the group and support paths from home whenever
    // AppRoot calls it, after any change a test made there.
    AppRoot root{AppRoot::Outside{clock, defaults, widgets, workspace, login, announcer, spotify,
        [this] { return SharedStore(home.path("group"), home.path("support")); }, [] { return false; },
        nullptr, false, [] {}}};
    QmlHarness harness;
    // Empty until show is called. Tests call show again only while it is empty.
    std::unique_ptr<QmlHarness::View> view;

    DashboardWorld()
    {
        workspace.spotifyPid = 4242;
        // The owners are provided before any view exists, so the QML built by show can see them.
        harness.provide(root.preferences());
        harness.provide(root.coordinator());
        harness.provide(root.dashboardState());
        harness.provide(root.displays());
    }
    ~DashboardWorld() { close(); }
    // Runs twice in each Dashboard test, from TearDown and from the destructor. The view is
    // dropped first, so QML stops using the owners before the coordinator flushes and the pending
    // scheduled tasks are drained.
    void close()
    {
        view.reset();
        root.coordinator().flush();
        clock.runUntilIdle();
    }

    // A failed ASSERT_TRUE returns only from show, not from the test. Its message carries the
    // harness's QML errors.
    void show(int width = 960, int height = 750)
    {
        view = harness.view(
            QmlSource(QUrl("qrc:/Orvel/Dashboard/DashboardView.qml")), {}, QSize(width, height));
        ASSERT_TRUE(view) << harness.errors().toStdString();
    }
    // Starts from the coordinator's placeholder for the given availability. Only ready replaces it
    // with a full snapshot holding a fixed track and the given shuffle flag and capabilities. The
    // same snapshot goes to the fake player and to the coordinator.
    void publish(PlayerAvailability availability, bool shuffle = true,
        PlaybackCapabilities capabilities = {true, false, false})
    {
        PlaybackSnapshot snapshot = PlaybackCoordinator::placeholder(availability);
        if (availability == PlayerAvailability::ready)
            snapshot = PlaybackSnapshot(PlayerAvailability::ready,
                Track("spotify:track:1", "Holocene", "Bon Iver", "Bon Iver", 337, std::nullopt, std::nullopt),
                true, 64, 60, shuffle, false, capabilities, Date::now(), std::nullopt, std::nullopt,
                std::nullopt);
        spotify->state = snapshot;
        root.coordinator().publish(snapshot, true);
    }
    // A saved shortcut's id.
    QUuid addShortcut(
        const QString &title, const QString &link = QStringLiteral("spotify:track:4uLU6hMCjMI75M1A2tKUQC"))
    {
        // A null id asks for a new shortcut. The id returned is that of the last shortcut in the
        // list.
        EXPECT_TRUE(root.coordinator().upsertShortcut(std::nullopt, title, link));
        return root.coordinator().shortcuts().constLast().id;
    }
};

// Inherits the world as a protected base, so tests reach the fakes, the clock and root directly.
class Dashboard : public ::testing::Test, protected DashboardWorld {
protected:
    // Saved when the fixture is built, so TearDown can restore the features after a test that
    // changed them.
    PlatformFeatures features = PlatformFeatures::current();

    // Marks setup complete, so tests see the workspace rather than onboarding unless they restart
    // setup.
    void SetUp() override { root.preferences().completeSetup(); }
    void TearDown() override
    {
        // Closing before the check means warnings raised while the view is torn down also fail the
        // test.
        close();
        PlatformFeatures::setCurrent(features);
        EXPECT_EQ(harness.warnings(), QStringList());
    }

    void escape()
    {
        // Key events go only to an active window, so the window is activated before Escape is
        // sent.
        view->window()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view->window()));
        QTest::keyClick(view->window(), Qt::Key_Escape);
    }
    // Each id in its slot, the others empty.
    void setSkills(const QList<std::optional<QUuid>> &ids) { root.preferences().setSkills(SkillBar(ids)); }
    // A file where the group's folder should be: every later write there fails.
    void breakTheStore()
    {
        QDir(home.path("group")).removeRecursively();
        QFile blocker(home.path("group"));
        // The blocker closes when it goes out of scope and leaves an empty file in place of the
        // folder.
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QQuickItem *item(const QString &name) const { return named(view->item(), name); }
    QQuickItem *page() const { return item("page"); }
    // Collects texts in tree order. inherits also matches types derived from the QML Text item.
    // Only items shown up their whole parent chain are counted.
    QStringList visibleTexts(QQuickItem *under) const
    {
        QStringList texts;
        for (QQuickItem *child : descendants(under))
            if (child->inherits("QQuickText") && shown(child))
                texts << child->property("text").toString();
        return texts;
    }
    // The page's own rules, not those inside the settings views it embeds.
    int visibleRules(QQuickItem *under) const
    {
        // The walk stops at under, so a SettingsView at or above under does not exclude anything.
        // Only views nested inside the page do.
        const auto embedded = [under](QQuickItem *item) {
            for (QQuickItem *parent = item->parentItem(); parent && parent != under;
                 parent = parent->parentItem())
                if (QString::fromLatin1(parent->metaObject()->className())
                        .contains(QLatin1String("SettingsView")))
                    return true;
            return false;
        };
        int count = 0;
        for (QQuickItem *child : descendants(under))
            if (isType(child, "SectionRule") && shown(child) && !embedded(child))
                ++count;
        return count;
    }
    // Counts every SectionRow in tree order, shown or not.
    QList<QQuickItem *> rows() const
    {
        QList<QQuickItem *> result;
        for (QQuickItem *child : descendants(view->item()))
            if (isType(child, "SectionRow"))
                result << child;
        return result;
    }
};
} // namespace DashboardFixture

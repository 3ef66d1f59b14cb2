#include "AccessibleTree.h"
#include "AutomationConsentDialog.h"
#include "ContextMenuModel.h"
#include "CoordinatorTestSupport.h"
#include "DashboardState.h"
#include "HeaderDragView.h"
#include "HelpTip.h"
#include "MarqueeTrackTitle.h"
#include "PanelModel.h"
#include "QmlHarness.h"
#include "ShownText.h"
#include "SkinEnvironment.h"
#include "WindowWalk.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <cmath>

// The surface over a real panel model, coordinator and preferences: what
// shows in which state, the header's actions and the announcement's timing.
namespace {

ScreenGeometry notched()
{
    return ScreenGeometry(Rect(0, 0, 1512, 982), Rect(0, 0, 1512, 950), 200, 32, 656);
}

// No notch: the folded player is the pill with the scrolling title.
ScreenGeometry plain()
{
    return ScreenGeometry(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1050), 0, 0);
}

class Surface : public CoordinatorTest {
protected:
    Surface()
    {
        harness.provide(*coordinator);
        harness.provide(preferences);
        harness.provide(dashboard);
    }
    ~Surface() override { view.reset(); }

    PanelModel &make(SurfaceKind kind = SurfaceKind::notch, const ScreenGeometry &geometry = notched())
    {
        model = std::make_unique<PanelModel>(kind, geometry, clock);
        return *model;
    }
    QQuickItem *show(QSize size = {620, 222})
    {
        view = harness.view(
            "import Orvel\nSurfaceView {}", {{"model", QVariant::fromValue(model.get())}}, size);
        EXPECT_TRUE(view) << harness.errors().toStdString();
        clock.runUntilIdle();
        return view ? view->item() : nullptr;
    }
    // Every item of that name under the root, through the item tree (a
    // Repeater's items are not the QObject children of anything).
    static QList<QQuickItem *> all(QQuickItem *root, const char *name)
    {
        QList<QQuickItem *> result;
        for (QQuickItem *child : root->childItems()) {
            if (child->objectName() == QLatin1String(name))
                result << child;
            result << all(child, name);
        }
        return result;
    }
    // The shown one, else any.
    QQuickItem *find(const char *name) const
    {
        const QList<QQuickItem *> found = all(view->item(), name);
        for (QQuickItem *item : found)
            if (item->isVisible())
                return item;
        return found.isEmpty() ? nullptr : found.first();
    }
    bool shown(const char *name) const
    {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }
    // The labels of the shown buttons, in the item tree's order.
    static QStringList labels(QQuickItem *root)
    {
        QStringList result;
        for (QQuickItem *child : root->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickAbstractButton") && child->property("label").isValid())
                result << child->property("label").toString();
            result << labels(child);
        }
        return result;
    }
    void publish(const PlaybackSnapshot &snapshot)
    {
        spotify->state = snapshot;
        coordinator->publish(snapshot, false);
    }

    ScopedScheduler installed{clock};
    DashboardState dashboard{nullptr};
    QmlHarness harness;
    std::unique_ptr<PanelModel> model;
    std::unique_ptr<QmlHarness::View> view;
};

} // namespace

TEST_F(Surface, TheHeaderIsOneAccessibleButtonWithNamedMoves)
{
    PanelModel &panel = make();
    QList<Point> nudges;
    panel.onNudge = [&](double dx, double dy) {
        nudges << Point{dx, dy};
        return true;
    };
    int resets = 0;
    panel.onResetPosition = [&] { ++resets; };
    ASSERT_TRUE(show({304, 32}));

    QAccessibleInterface *header = QAccessible::queryAccessibleInterface(find("header"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->role(), QAccessible::Button);
    EXPECT_EQ(header->text(QAccessible::Name), "Open player");
    EXPECT_EQ(header->text(QAccessible::Value), "Waiting for Spotify.");
    EXPECT_EQ(header->childCount(), 0);
    QAccessibleActionInterface *actions = header->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(),
        (QStringList{QAccessibleActionInterface::pressAction(), "Return to top", "Move left", "Move right",
            "Move up", "Move down"}));

    actions->doAction("Move left");
    actions->doAction("Move up");
    actions->doAction("Return to top");
    EXPECT_EQ(nudges, (QList<Point>{{-20, 0}, {0, 20}}));
    EXPECT_EQ(resets, 1);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(panel.isExpanded());
    // Open, a Press has nothing to do: the header offers none and is named for what it is.
    EXPECT_EQ(header->text(QAccessible::Name), "Top player");
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // Without dragging the moves do nothing and the help only names the action.
    const QPointer<HelpTip> tip = find("header")->findChild<HelpTip *>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "Drag to move. Double-click to return to the top.");
    preferences.setDragEnabled(false);
    actions->doAction("Move right");
    EXPECT_EQ(nudges.size(), 2);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "Open player");

    publish(playing("a"));
    EXPECT_EQ(header->text(QAccessible::Value), "Title a");
}

// Every surface tells a reader what plays: the folded header in the string
// AT-SPI reads (its description), the open players and sidebars by the texts
// they show; all follow the next track.
TEST_F(Surface, EverySurfaceTellsTheReaderWhatIsPlaying)
{
    publish(playing("a"));
    make();
    ASSERT_TRUE(show({304, 32}));
    QAccessibleInterface *header = QAccessible::queryAccessibleInterface(find("header"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(QAccessible::Description), "Title a");
    publish(playing("b"));
    EXPECT_EQ(header->text(QAccessible::Description), "Title b");

    for (const SurfaceKind kind : {SurfaceKind::notch, SurfaceKind::sidebar}) {
        for (const Skin skin : {Skin::classico, Skin::rivista}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(toRawValue(kind), toRawValue(skin)).toStdString());
            preferences.setSkin(skin);
            publish(playing("a"));
            make(kind).open();
            ASSERT_TRUE(show(kind == SurfaceKind::sidebar ? QSize(344, 728) : QSize(620, 222)));
            QStringList heard = AccessibleTree::names(AccessibleTree::shown(view->window()));
            EXPECT_TRUE(heard.contains("Title a")) << heard.join(", ").toStdString();
            EXPECT_TRUE(heard.contains("Artist")) << heard.join(", ").toStdString();
            publish(playing("b"));
            heard = AccessibleTree::names(AccessibleTree::shown(view->window()));
            EXPECT_TRUE(heard.contains("Title b")) << heard.join(", ").toStdString();
            EXPECT_FALSE(heard.contains("Title a"));
        }
    }
}

// A reader's Press on each control of the open panels does what its click
// does; on a control Spotify cannot follow, nothing.
TEST_F(Surface, AReadersPressOnEachPanelControlDoesWhatItsClickDoes)
{
    ASSERT_TRUE(
        coordinator->upsertShortcut(std::nullopt, "Blue Album", "spotify:album:1DFixLWuPkv3KT3TnV35m3"));
    SkillBar bar;
    bar.assign(coordinator->shortcuts().at(0).id, 0);
    preferences.setSkills(bar);
    QList<DashboardSection> asked;
    QObject::connect(&dashboard, &DashboardState::openRequested,
        [&](DashboardSection section, std::optional<int>) { asked << section; });
    const auto sends = [this](PlaybackCommand::Kind kind) {
        return [this, kind](PanelModel &) {
            return std::any_of(spotify->commands.cbegin(), spotify->commands.cend(),
                [kind](const PlaybackCommand &command) { return command.kind() == kind; });
        };
    };
    struct Case {
        SurfaceKind kind;
        const char *control;
        std::function<bool(PanelModel &)> done;
    } const cases[] = {
        {SurfaceKind::notch, "Pause", sends(PlaybackCommand::Kind::pause)},
        {SurfaceKind::notch, "Next track", sends(PlaybackCommand::Kind::next)},
        {SurfaceKind::notch, "Previous track", sends(PlaybackCommand::Kind::previous)},
        {SurfaceKind::notch, "Shuffle", sends(PlaybackCommand::Kind::shuffle)},
        {SurfaceKind::notch, "Play Blue Album", sends(PlaybackCommand::Kind::playLink)},
        {SurfaceKind::notch, "Keep open", [](PanelModel &panel) { return panel.pinned(); }},
        {SurfaceKind::notch, "Settings",
            [&](PanelModel &) { return asked == QList<DashboardSection>{DashboardSection::appearance}; }},
        {SurfaceKind::sidebar, "Close sidebar", [](PanelModel &panel) { return !panel.isExpanded(); }},
        {SurfaceKind::sidebar, "Next track", sends(PlaybackCommand::Kind::next)},
        {SurfaceKind::sidebar, "Blue Album", sends(PlaybackCommand::Kind::playLink)},
    };
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        preferences.setSkin(skin);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2: %3")
                             .arg(toRawValue(c.kind), toRawValue(skin), c.control)
                             .toStdString());
            publish(playing("a"));
            spotify->commands.clear();
            asked.clear();
            PanelModel &panel = make(c.kind);
            panel.applySkills(SkillPlacement::row);
            panel.open();
            ASSERT_TRUE(show(c.kind == SurfaceKind::sidebar ? QSize(344, 728) : QSize(620, 270)));
            const auto heard = AccessibleTree::shown(view->window());
            QAccessibleInterface *control = AccessibleTree::named(heard, c.control);
            ASSERT_TRUE(control && control->actionInterface())
                << AccessibleTree::names(heard).join(", ").toStdString();
            EXPECT_FALSE(c.done(panel));
            control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            clock.advance(1);
            EXPECT_TRUE(c.done(panel));
            clock.advance(10); // a cast's cooldown and confirmation are over
        }
    }

    PlaybackSnapshot limited = playing("a");
    limited.capabilities.canGoNext = false;
    publish(limited);
    spotify->commands.clear();
    make().open();
    ASSERT_TRUE(show({620, 222}));
    QAccessibleInterface *next = AccessibleTree::named(AccessibleTree::shown(view->window()), "Next track");
    ASSERT_TRUE(next);
    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    clock.advance(1);
    EXPECT_TRUE(spotify->commands.isEmpty());
}

// One rule for every kind of control: a reader's Press acts as its click only
// where a click could land, not on a dimmed control, a hidden one, one inside
// a hidden or dimmed item, or one in a window out of sight (a panel switched
// off is kept in a window that is not mapped); the hidden ones are not heard.
TEST_F(Surface, AReadersPressActsOnlyOnAControlThatCouldBeClicked)
{
    // A control of the kit in a counting item, as the skin draws it; a control of a panel's.
    const auto counted = [this](const char *qml, const char *name, const char *skin) {
        return [=, this]() -> QQuickItem * {
            view = harness.view(QStringLiteral("import QtQuick\nimport Orvel\nItem { id: root; width: 100; "
                                               "height: 100; property int acted: 0\n    %1\n}")
                                    .arg(QLatin1String(qml))
                                    .toUtf8());
            if (!view)
                return nullptr;
            Skinned::of(view->item())->setSkin(skin);
            return find(name);
        };
    };
    const auto onPanel = [this](SurfaceKind kind, QSize size, const char *name, bool open = false) {
        return [=, this] {
            if (make(kind); open)
                model->open();
            return show(size) ? find(name) : nullptr;
        };
    };
    const char *button
        = "Item { width: 20; height: 20\n"
          "KitButton { objectName: 'button'; width: 20; height: 20; onClicked: root.acted++ } }";
    const char *toggle = "SkinToggle { onToggled: root.acted++ }";
    const auto clicks = [this] { return view->item()->property("acted").toInt() > 0; };
    const auto opened = [this] { return model && model->isExpanded(); };
    const auto sent = [this] { return !spotify->commands.isEmpty(); };
    struct Kind {
        const char *name;
        std::function<QQuickItem *()> show;
        std::function<bool()> acted;
    } const kinds[] = {
        {"button", counted(button, "button", "classico"), clicks},
        {"switch", counted(toggle, "switch", "classico"), clicks},
        {"drawn switch", counted(toggle, "switch", "rivista"), clicks},
        {"sidebar tab", onPanel(SurfaceKind::sidebar, {20, 92}, "sidebarTab"), opened},
        {"header", onPanel(SurfaceKind::notch, {304, 32}, "header"), opened},
        {"pause", onPanel(SurfaceKind::notch, {620, 222}, "playPause", true), sent},
    };
    struct State {
        const char *name;
        std::function<void(QQuickItem *)> make;
        bool acts;
        bool heard;
    } const states[] = {
        {"shown and enabled", [](QQuickItem *) {}, true, true},
        {"dimmed", [](QQuickItem *c) { c->setEnabled(false); }, false, true},
        {"hidden", [](QQuickItem *c) { c->setVisible(false); }, false, false},
        {"inside a hidden item", [](QQuickItem *c) { c->parentItem()->setVisible(false); }, false, false},
        {"inside a dimmed item", [](QQuickItem *c) { c->parentItem()->setEnabled(false); }, false, true},
        {"in a window out of sight", [](QQuickItem *c) { c->window()->hide(); }, false, false},
    };
    publish(playing("a"));
    for (const Kind &kind : kinds) {
        for (const State &state : states) {
            SCOPED_TRACE(std::string(kind.name) + ", " + state.name);
            view.reset();
            model.reset();
            spotify->commands.clear();
            QQuickItem *control = kind.show();
            ASSERT_TRUE(control) << harness.errors().toStdString();
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_TRUE(accessible && accessible->actionInterface());
            state.make(control);
            EXPECT_EQ(accessible->state().invisible, !state.heard);
            EXPECT_TRUE(view->window()->isVisible() || AccessibleTree::shown(view->window()).isEmpty());
            // Pressing may unload the control: nothing is touched after it.
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            clock.advance(1);
            EXPECT_EQ(kind.acted(), state.acts);
        }
    }
}

TEST_F(Surface, ReturnToTopIsDisabledAtHome)
{
    PanelModel &panel = make();
    ASSERT_TRUE(show({304, 32}));
    auto *menu = find("header")->property("menu").value<ContextMenuModel *>();
    ASSERT_TRUE(menu);
    const auto item = [&](int i) { return menu->items().at(i).toMap(); };
    EXPECT_EQ(item(0).value("text"), "Return to top");
    EXPECT_FALSE(item(0).value("enabled").toBool());
    EXPECT_EQ(item(1).value("text"), "Customize visualizer and player");

    int resets = 0;
    panel.onResetPosition = [&] { ++resets; };
    panel.setPosition(PlayerPosition(0.3, 0.2));
    EXPECT_TRUE(item(0).value("enabled").toBool());
    menu->trigger(0);
    EXPECT_EQ(resets, 1);
}

TEST_F(Surface, CustomizeAsksTheDashboardStateForTheAppearancePage)
{
    make();
    ASSERT_TRUE(show({304, 32}));
    auto *menu = find("header")->property("menu").value<ContextMenuModel *>();
    ASSERT_TRUE(menu);
    QList<DashboardSection> asked;
    QObject::connect(&dashboard, &DashboardState::openRequested,
        [&](DashboardSection section, std::optional<int>) { asked << section; });
    menu->trigger(1);
    EXPECT_EQ(asked, QList<DashboardSection>{DashboardSection::personalization});
    EXPECT_EQ(dashboard.section(), DashboardSection::overview); // the delegate's to change
}

TEST_F(Surface, ANewTrackIsAnnouncedForItsReadingTime)
{
    PanelModel &panel = make();
    ASSERT_TRUE(show({304, 66}));
    EXPECT_FALSE(panel.announcing()); // no track, nothing to announce

    publish(playing("a"));
    EXPECT_TRUE(panel.announcing());
    EXPECT_TRUE(shown("banner"));
    EXPECT_FALSE(panel.showsAnnouncement());
    clock.advance(0.04);
    EXPECT_TRUE(panel.showsAnnouncement());
    clock.advance(4 - 0.001); // a short title: the shortest time
    EXPECT_TRUE(panel.showsAnnouncement());
    clock.advance(0.001);
    EXPECT_FALSE(panel.showsAnnouncement());
    EXPECT_TRUE(panel.announcing());
    clock.advance(0.35);
    EXPECT_FALSE(panel.announcing());
    EXPECT_FALSE(shown("banner"));

    // Losing the track announces nothing; the next one is announced, until the player opens.
    publish(PlaybackCoordinator::placeholder(PlayerAvailability::noTrack));
    EXPECT_FALSE(panel.announcing());
    publish(playing("b"));
    EXPECT_TRUE(panel.announcing());
    panel.open();
    EXPECT_FALSE(panel.announcing());
    EXPECT_FALSE(shown("banner"));
    publish(playing("c"));
    EXPECT_FALSE(panel.announcing());
}

TEST_F(Surface, NoBannerAwayFromTheNotch)
{
    PanelModel &panel = make();
    panel.setPosition(PlayerPosition(0.5, 0.3));
    ASSERT_TRUE(show({284, 38}));
    publish(playing("a"));
    EXPECT_FALSE(panel.announcing());
    EXPECT_FALSE(shown("banner"));
    EXPECT_EQ(find("header")->width(), 284);
    EXPECT_EQ(find("header")->height(), 38);
}

TEST_F(Surface, WithoutATrackTheBodyShowsTheNoticeAndTwoKeys)
{
    publish(PlaybackCoordinator::placeholder(PlayerAvailability::noTrack));
    PanelModel &panel = make();
    panel.open();
    ASSERT_TRUE(show());
    QQuickItem *row = find("availabilityRow");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isVisible());
    EXPECT_TRUE(shown("rowMark"));
    EXPECT_TRUE(shown("message"));
    EXPECT_EQ(labels(row), (QStringList{"Keep open", "Settings"}));
    EXPECT_FALSE(find("title")); // not the skin's player
    EXPECT_EQ(find("header")->width(), 304);

    // Keep open is selected exactly while pinned, and pinning keeps the body.
    const QPointer<QQuickItem> keepOpen = find("keepOpen");
    ASSERT_TRUE(keepOpen);
    EXPECT_FALSE(keepOpen->property("selected").toBool());
    panel.togglePin();
    ASSERT_TRUE(keepOpen);
    EXPECT_TRUE(keepOpen->property("selected").toBool());
}

TEST_F(Surface, TheSkinsPlayerWhenReadyWithTheSkillRowOnlyForItsPlacement)
{
    publish(playing("a"));
    PanelModel &panel = make();
    panel.applySkills(SkillPlacement::peek);
    panel.open();
    ASSERT_TRUE(show({620, 270}));
    QQuickItem *title = find("title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text"), "Title a");
    EXPECT_FALSE(shown("skillRow"));
    EXPECT_FALSE(shown("peekRow")); // never while expanded

    panel.applySkills(SkillPlacement::row);
    EXPECT_TRUE(shown("skillRow"));
    EXPECT_FALSE(shown("leadingWing"));
    panel.dismiss();
    EXPECT_FALSE(shown("skillRow"));
}

// Spotify playing a track it has not described yet, an episode, and a client
// that declares what it cannot do: every player and sidebar shows what is
// known, invents nothing and offers only what Spotify can follow.
TEST_F(Surface, EachPlayerShowsWhatSpotifySaysAndOffersWhatItCanDo)
{
    const auto with = [](const char *title, const char *artist, const char *album,
                          const std::function<void(PlaybackSnapshot &)> &change = {}) {
        PlaybackSnapshot snapshot = playing("a");
        snapshot.track->title = title;
        snapshot.track->artist = artist;
        snapshot.track->album = album;
        if (change)
            change(snapshot);
        return snapshot;
    };
    struct Case {
        const char *what;
        PlaybackSnapshot snapshot;
        QString byline, album;
        QStringList enabled, disabled;
    } const cases[] = {
        {"nothing known yet", with("", "", "", [](PlaybackSnapshot &s) { s.track->duration = 0; }), "", "",
            {"previous", "playPause", "next"}, {"scrubber"}},
        {"an episode", with("Episode 12", "", "The Show"), "The Show", "", {"playPause", "scrubber"}, {}},
        {"a client that can do little",
            with("Song", "Artist", "Album",
                [](PlaybackSnapshot &s) {
                    s.capabilities = PlaybackCapabilities{false, false, false, true, false, false, false};
                }),
            "Artist", "Album", {}, {"previous", "playPause", "next", "shuffle", "repeat", "scrubber"}},
    };
    for (const SurfaceKind kind : {SurfaceKind::notch, SurfaceKind::sidebar}) {
        PanelModel &panel = make(kind);
        panel.open();
        for (const Skin skin : {Skin::classico, Skin::rivista}) {
            preferences.setSkin(skin);
            ASSERT_TRUE(show(kind == SurfaceKind::sidebar ? QSize(344, 728) : QSize(620, 222)));
            for (const Case &c : cases) {
                SCOPED_TRACE(QStringLiteral("%1 %2: %3")
                                 .arg(toRawValue(kind), toRawValue(skin), c.what)
                                 .toStdString());
                publish(c.snapshot);
                EXPECT_FALSE(shown("message")); // no availability notice
                ASSERT_TRUE(shown("title"));
                EXPECT_EQ(find("title")->property("text").toString(), c.snapshot.track->title);
                EXPECT_EQ(find("artist")->property("text").toString(), c.byline);
                EXPECT_EQ(find("album")->property("text").toString(), c.album);
                for (const QString &name : c.enabled)
                    EXPECT_TRUE(find(qPrintable(name))->isEnabled()) << name.toStdString();
                for (const QString &name : c.disabled)
                    EXPECT_FALSE(find(qPrintable(name))->isEnabled()) << name.toStdString();
            }
        }
    }
    // The folded header says the title Spotify gave, empty or not, never that it waits.
    publish(with("", "", "Album"));
    make(SurfaceKind::notch);
    ASSERT_TRUE(show({304, 32}));
    QAccessibleInterface *header = QAccessible::queryAccessibleInterface(find("header"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(QAccessible::Value), "");
}

// A title and an artist broken over lines read on one line in the open player.
TEST_F(Surface, TheOpenPlayerDrawsALineBreakAsASpace)
{
    const auto drawn = [&](const QString &title, const QString &artist) {
        PlaybackSnapshot snapshot = playing("a", false);
        snapshot.track->title = title;
        snapshot.track->artist = artist;
        publish(snapshot);
        clock.advance(1);
        return view->grab();
    };
    make().open();
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        preferences.setSkin(skin);
        ASSERT_TRUE(show({620, 222}));
        const QImage spaced = drawn("Harbour Lights", "Mara Lindqvist");
        EXPECT_EQ(drawn("Harbour\nLights", "Mara\nLindqvist"), spaced);
        EXPECT_EQ(drawn("Harbour\r\nLights", "Mara" + QString(QChar(0x2028)) + "Lindqvist"), spaced);
    }
}

// A title of 100,000 characters: no text of a panel, folded or open, lays out
// more of it than a line shows, so the panel opens at a short title's pace.
TEST_F(Surface, NoTextOfAPanelHoldsMoreOfALongTitleThanALineShows)
{
    const QString words = QStringLiteral("Harbour Lights ").repeated(7'000).left(100'000);
    PlaybackSnapshot snapshot = playing("a");
    snapshot.track->title = snapshot.track->artist = snapshot.track->album = words;
    publish(snapshot);
    const std::function<int(QQuickItem *)> longest = [&](QQuickItem *item) {
        int most = 0;
        for (const char *name : {"text", "displayTitle"})
            most = std::max<int>(most, item->property(name).toString().size());
        for (QQuickItem *child : item->childItems())
            most = std::max(most, longest(child));
        return most;
    };
    for (const SurfaceKind kind : {SurfaceKind::notch, SurfaceKind::sidebar}) {
        const QSize size = kind == SurfaceKind::sidebar ? QSize(344, 728) : QSize(620, 222);
        for (const Skin skin : {Skin::classico, Skin::rivista}) {
            SCOPED_TRACE(toRawValue(kind).toStdString() + " " + toRawValue(skin).toStdString());
            preferences.setSkin(skin);
            PanelModel &panel = make(kind, plain());
            ASSERT_TRUE(show(size));
            EXPECT_LE(longest(view->item()), ShownText::lineCharacters);
            panel.open();
            ASSERT_TRUE(show(size));
            ASSERT_TRUE(shown("title"));
            EXPECT_LE(longest(view->item()), ShownText::lineCharacters);
        }
    }
}

TEST_F(Surface, ThePeekStripSpansTheHeaderSoThePointerBesideTheKeysIsOverThem)
{
    PanelModel &panel = make();
    panel.applySkills(SkillPlacement::peek);
    panel.hover(true);
    ASSERT_TRUE(panel.peeking());
    ASSERT_TRUE(show({304, 70}));
    QQuickItem *keys = find("peekRow");
    ASSERT_TRUE(keys && keys->isVisible());
    QQuickItem *strip = keys->parentItem();
    QQuickItem *header = find("header");
    EXPECT_EQ(strip->width(), header->width());
    // Under the header's left end, beside the keys.
    const QPointF beside(header->mapToScene(QPointF(3, 0)).x(), strip->mapToScene(QPointF(0, 19)).y());
    QTest::mouseMove(view->window(), beside.toPoint());
    EXPECT_TRUE(panel.overSkills());
    QTest::mouseMove(view->window(), header->mapToScene(QPointF(3, header->height() / 2)).toPoint());
    EXPECT_FALSE(panel.overSkills());
}

TEST_F(Surface, TheHeaderHandleOpensOnAClickAndReturnsHomeOnADoubleClick)
{
    PanelModel &panel = make();
    int resets = 0;
    panel.onResetPosition = [&] { ++resets; };
    ASSERT_TRUE(show({304, 32}));
    const QPointer<QQuickItem> handle = find("dragHandle");
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->cursor().shape(), Qt::OpenHandCursor);
    const QPoint centre = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(panel.isExpanded());
    QTest::mouseDClick(view->window(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(resets, 1);

    preferences.setDragEnabled(false);
    ASSERT_TRUE(handle); // the header stays through opening and the switch
    EXPECT_EQ(handle->cursor().shape(), Qt::PointingHandCursor);
}

// The header's help leaves with a drag and comes back only after the pointer
// rests again, paused mid-drag or released.
TEST_F(Surface, TheHeadersHelpHidesWhileADragMovesThePlayer)
{
    make();
    HelpTip::setDisplay({[](const QPoint &, const QString &, const SkinPalette &) {}, [] {}});
    const std::shared_ptr<void> restore(nullptr, [](void *) { HelpTip::setDisplay({}); });
    ASSERT_TRUE(show({304, 32}));
    const QPointer<QQuickItem> handle = find("dragHandle");
    const QPointer<HelpTip> tip = find("header")->findChild<HelpTip *>();
    ASSERT_TRUE(handle && tip);
    const QPoint centre = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();

    enum Act { hover, press, drag, release, wait };
    struct Step {
        Act act;
        int dx;
        double then; // seconds of rest after the act
        bool shown;
    };
    const double rest = HeaderDragView::restDelay + HelpTip::delay;
    const QList<Step> steps{{hover, 0, HelpTip::delay + 0.01, true}, {press, 0, 0, true}, {drag, 4, 0, false},
        {drag, 8, 0.05, false}, {drag, 12, 0.05, false}, {drag, 14, rest - 0.01, false},
        {wait, 0, 0.02, true}, {drag, 18, 0, false}, {release, 18, rest - 0.01, false},
        {wait, 0, 0.02, true}};
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        SCOPED_TRACE(i);
        const QPoint at = centre + QPoint(step.dx, 0);
        if (step.act == press)
            QTest::mousePress(view->window(), Qt::LeftButton, {}, at);
        else if (step.act == release)
            QTest::mouseRelease(view->window(), Qt::LeftButton, {}, at);
        else if (step.act != wait)
            QTest::mouseMove(view->window(), at);
        clock.advance(step.then);
        EXPECT_EQ(tip->shown(), step.shown);
    }
}

TEST_F(Surface, EscapeDismisses)
{
    PanelModel &panel = make();
    panel.togglePin();
    ASSERT_TRUE(show());
    view->window()->requestActivate();
    view->item()->forceActiveFocus();
    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_FALSE(panel.isExpanded());
    EXPECT_FALSE(panel.pinned());
}

TEST_F(Surface, TheFoldedSidebarIsATabThatOpens)
{
    PanelModel &panel = make(SurfaceKind::sidebar);
    ASSERT_TRUE(show({20, 92}));
    EXPECT_FALSE(shown("topPlayer"));
    // The tab's loader unloads it once the sidebar opens: held weakly.
    const QPointer<QQuickItem> tab = find("sidebarTab");
    ASSERT_TRUE(tab && tab->isVisible());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(tab);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Open music sidebar");
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, QPoint(10, 46));
    EXPECT_TRUE(panel.isExpanded());
    EXPECT_TRUE(shown("sidebar"));
    EXPECT_TRUE(!tab || !tab->isVisible()); // gone or hidden
    EXPECT_FALSE(shown("sidebarTab"));
}

TEST_F(Surface, OpenedForTheKeyboardTheHeaderHasItAndSaysSoAndTheFoldedTabOpensOnReturnOrSpace)
{
    PanelModel &panel = make();
    ASSERT_TRUE(show());
    view->window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    QAccessibleInterface *header = QAccessible::queryAccessibleInterface(find("header"));
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->state().focused);
    panel.openByKeyboard();
    EXPECT_TRUE(find("dragHandle")->hasActiveFocus());
    EXPECT_TRUE(header->state().focused);
    // The keys go elsewhere in the panel.
    view->item()->forceActiveFocus();
    ASSERT_FALSE(find("dragHandle")->hasActiveFocus());
    EXPECT_FALSE(header->state().focused);

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        PanelModel &sidebar = make(SurfaceKind::sidebar);
        ASSERT_TRUE(show({20, 92}));
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        ASSERT_TRUE(find("sidebarTab")->hasActiveFocus());
        QTest::keyClick(view->window(), key);
        EXPECT_TRUE(sidebar.isExpanded());
        EXPECT_TRUE(sidebar.heldByKeyboard());
    }
}

// Tab down a long shortcut list: the sidebar scrolls each focused row into
// its view, in both skins.
TEST_F(Surface, TheSidebarKeepsTheFocusedShortcutInViewAndTheKeyboardWhenItsRowGoes)
{
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(coordinator->upsertShortcut(
            std::nullopt, QStringLiteral("Album %1").arg(i), "spotify:album:1DFixLWuPkv3KT3TnV35m3"));
    publish(playing("a"));
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        preferences.setSkin(skin);
        make(SurfaceKind::sidebar).open();
        ASSERT_TRUE(show({344, 728}));
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        QQuickItem *scroll = find("scroll");
        ASSERT_TRUE(scroll);
        const QRectF viewport = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
        const QList<QQuickItem *> rows = all(scroll, "shortcutRow");
        ASSERT_EQ(rows.size(), 12);
        for (QQuickItem *row : {rows.last(), rows.first()}) {
            row->forceActiveFocus(Qt::TabFocusReason);
            ASSERT_TRUE(row->hasActiveFocus());
            EXPECT_TRUE(viewport.contains(row->mapRectToScene(row->boundingRect())))
                << row->property("text").toString().toStdString();
        }
        // Its row removed (from its menu), the keyboard stays on a control, ringed.
        coordinator->removeShortcut(coordinator->shortcuts().at(0).id);
        clock.runUntilIdle();
        QCoreApplication::processEvents();
        QQuickItem *focused = view->window()->activeFocusItem();
        ASSERT_TRUE(focused && focused->objectName() == "shortcutRow") << WindowWalk::describe(focused);
        EXPECT_TRUE(focused->property("visualFocus").toBool());
        ASSERT_TRUE(
            coordinator->upsertShortcut(std::nullopt, "Album 0", "spotify:album:1DFixLWuPkv3KT3TnV35m3"));
    }
}

// Each open panel walked by keyboard and by a screen reader, in both skins,
// playing, after a failed command, without shortcuts, without Spotify and
// before it is connected (its availability row puts Orvel's question): the Tab round closes and Shift+Tab
// goes it backwards, every control it reaches shows its whole ring, Return,
// keypad Enter, Space and a reader's Press each act as its click, and every
// control and text is heard.
TEST_F(Surface, EachOpenPanelIsWalkedByKeyboardAndReader)
{
    // Folding hands the keyboard back to the window that had it, as the panel's window does.
    QWindow elsewhere;
    elsewhere.resize(10, 10);
    elsewhere.show();
    struct State {
        const char *name;
        // Spotify followed the last command: else it left an error.
        bool followed;
        bool shortcut;
        bool running;
        bool asks = false;
    } const states[] = {
        {"playing", true, true, true},
        {"after a failed command", false, true, true},
        {"without shortcuts", true, false, true},
        {"without Spotify", true, true, false},
        {"asking to connect", true, true, true, true},
    };
    // The open panel in that state, holding the keyboard.
    const auto scene = [&](const State &state, SurfaceKind kind) {
        clock.advance(10); // a cast's cooldown is over
        if (!state.shortcut && !coordinator->shortcuts().isEmpty())
            coordinator->removeShortcut(coordinator->shortcuts().at(0).id);
        if (state.shortcut && coordinator->shortcuts().isEmpty()) {
            // On a skill key; its title does not name its kind.
            coordinator->upsertShortcut(std::nullopt, "Holocene", "spotify:album:1DFixLWuPkv3KT3TnV35m3");
            SkillBar bar;
            bar.assign(coordinator->shortcuts().at(0).id, 0);
            preferences.setSkills(bar);
        }
        publish(playing("a", state.followed));
        run(coordinator->perform(PlaybackCommand::play()));
        publish(
            state.running ? playing("a") : PlaybackCoordinator::placeholder(PlayerAvailability::notRunning));
        spotify->permissionStatus = state.asks ? PlaybackCoordinator::consentRequiredStatus : 0;
        if (state.asks)
            coordinator->publish(
                PlaybackCoordinator::placeholder(PlayerAvailability::needsPermission), false);
        spotify->question = [this] {
            auto surroundings = std::make_shared<ConsentSurroundings>();
            surroundings->owner = [this] { return view->window(); };
            return automationConsentDialog(surroundings)(QStringLiteral("com.spotify.client"));
        };
        PanelModel &panel = make(kind);
        panel.applySkills(SkillPlacement::row);
        panel.onChange = [&] {
            if (model && !model->isExpanded())
                elsewhere.requestActivate();
        };
        panel.open();
        if (!show(kind == SurfaceKind::sidebar ? QSize(344, 728) : QSize(620, 270)))
            return WindowWalk::Scene{nullptr, nullptr};
        view->window()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view->window()));
        return WindowWalk::Scene{view->window(), nullptr};
    };
    for (const State &state : states) {
        for (const SurfaceKind kind : {SurfaceKind::notch, SurfaceKind::sidebar}) {
            for (const Skin skin : {Skin::classico, Skin::rivista}) {
                preferences.setSkin(skin);
                WindowWalk::Options options;
                if (state.asks)
                    options.asks = WindowWalk::labelled({"Connect Spotify"});
                options.settle = [&] { clock.runUntilIdle(); };
                WindowWalk::walk([&] { return scene(state, kind); }, options,
                    QStringLiteral("%1 %2 %3")
                        .arg(toRawValue(kind), toRawValue(skin), state.name)
                        .toStdString());
            }
        }
    }
}

TEST_F(Surface, ASidebarThatCannotPlayKeepsNoticeErrorListAndFooter)
{
    publish(PlaybackCoordinator::placeholder(PlayerAvailability::notRunning));
    PanelModel &panel = make(SurfaceKind::sidebar);
    panel.open();
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        preferences.setSkin(skin);
        ASSERT_TRUE(show({344, 728}));
        QQuickItem *sidebar = find("sidebar");
        ASSERT_TRUE(sidebar && sidebar->isVisible());
        EXPECT_EQ(labels(sidebar).mid(0, 4),
            (QStringList{"Settings", "Keep open", "Close sidebar", "Add shortcut"}));
        EXPECT_FALSE(shown("cover"));
        EXPECT_FALSE(shown("title"));
        EXPECT_TRUE(shown("message"));
        EXPECT_TRUE(shown("emptyShortcuts"));
        EXPECT_TRUE(shown("footer"));
        EXPECT_FALSE(shown("errorLine"));
    }
    // A failure's message, as many lines as it needs.
    workspace.openSucceeds = false;
    run(coordinator->openSpotifyAsync(false));
    EXPECT_TRUE(shown("errorLine"));
    EXPECT_EQ(find("errorLine")->property("text"), "Spotify could not be opened.");
    EXPECT_EQ(find("errorLine")->property("maximumLineCount"), 2147483647);
}

TEST_F(Surface, AFoldedPlayerHoldsNoBodyUntilItOpensAndNoneOnceFolded)
{
    publish(playing("a"));
    PanelModel &panel = make();
    panel.applySkills(SkillPlacement::row);
    ASSERT_TRUE(show());
    for (const char *part : {"body", "title", "skillRow", "sidebar", "sidebarTab", "peekRow", "leadingWing"})
        EXPECT_TRUE(all(view->item(), part).isEmpty()) << part;

    panel.open();
    EXPECT_EQ(all(view->item(), "body").size(), 1);
    EXPECT_EQ(all(view->item(), "title").size(), 1);
    EXPECT_EQ(all(view->item(), "skillRow").size(), 1);

    // Without the spring the body goes at once, and its content with it.
    preferences.setEffects(EffectsMode::light);
    panel.dismiss();
    EXPECT_TRUE(all(view->item(), "body").isEmpty());
    EXPECT_TRUE(all(view->item(), "title").isEmpty());
}

TEST_F(Surface, ALeavingBodyStaysAgainstTheHeaderAboveAsBelow)
{
    publish(playing("a"));
    for (const bool upward : {true, false}) {
        view.reset();
        PanelModel &panel = make();
        panel.setPosition(PlayerPosition(0.5, upward ? 0.8 : 0.3));
        ASSERT_EQ(panel.opensUpward(), upward);
        panel.open();
        ASSERT_TRUE(show({284, 260}));
        QQuickItem *header = find("header");
        ASSERT_TRUE(header);

        // The spring has just started: the body is still whole, on its way out.
        panel.dismiss();
        view->grab(); // lays the stack out again
        QQuickItem *body = find("body");
        ASSERT_TRUE(body && body->isVisible()) << upward;
        const QRectF place = body->mapRectToItem(header, QRectF(0, 0, body->width(), body->height()));
        if (upward)
            EXPECT_NEAR(place.bottom(), 0, 0.5);
        else
            EXPECT_NEAR(place.top(), header->height(), 0.5);
    }
}

// Settings flipped back and forth under every surface, in both skins, log no
// warning: the visualizer hides and shows every playing indicator.
TEST_F(Surface, FlippingSettingsLogsNoWarningInEitherSkin)
{
    publish(playing("a"));
    const std::pair<const char *, std::function<void(bool)>> flips[] = {
        {"visualizer", [&](bool on) { preferences.setVisualizerField("enabled", on); }},
        {"effects",
            [&](bool on) { preferences.setEffects(on ? EffectsMode::standard : EffectsMode::light); }},
        {"translucency", [&](bool on) { preferences.setCompactTranslucency(on); }},
        {"dragging", [&](bool on) { preferences.setDragEnabled(on); }},
        {"idle opacity", [&](bool on) { preferences.setIdleOpacity(on ? 0.8 : 0.15); }},
        {"skills",
            [&](bool on) { preferences.setSkillPlacement(on ? SkillPlacement::row : SkillPlacement::peek); }},
    };
    struct Case {
        const char *what;
        SurfaceKind kind;
        bool open;
        QSize size;
    } const cases[] = {
        {"folded pill", SurfaceKind::notch, false, {284, 38}},
        {"open player", SurfaceKind::notch, true, {620, 222}},
        {"sidebar", SurfaceKind::sidebar, true, {344, 728}},
    };
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        preferences.setSkin(skin);
        for (const Case &c : cases) {
            view.reset();
            PanelModel &panel = make(c.kind, plain());
            if (c.open)
                panel.open();
            ASSERT_TRUE(show(c.size));
            for (const auto &[setting, flip] : flips) {
                SCOPED_TRACE(
                    QStringLiteral("%1: %2, %3").arg(toRawValue(skin), c.what, setting).toStdString());
                harness.clearWarnings();
                for (const bool on : {false, true, false, true}) {
                    flip(on);
                    view->grab();
                }
                EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join("\n").toStdString();
            }
        }
    }
}

namespace {
// The pill's title line as drawn, from `margin` pixels above its top to as
// far below its bottom.
QImage titleRegion(QmlHarness::View &view, QQuickItem *title, int margin = 0)
{
    const QRectF line = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
    const QImage shot = view.grab();
    const qreal ratio = qreal(shot.width()) / view.window()->width(); // grabs may not say their ratio
    const QRect pixels = line.toAlignedRect().adjusted(0, -margin, 0, margin);
    return shot.copy(QRectF(pixels.topLeft() * ratio, pixels.size() * ratio).toAlignedRect());
}
} // namespace

// A right-to-left title too wide for the folded pill rests on its beginning
// at the right edge: titles that begin alike rest alike, titles that only end
// alike do not.
TEST_F(Surface, ARightToLeftTitleRestsOnItsBeginning)
{
    const QString first = QString::fromUtf8("אחת שתיים שלוש ארבע חמש שש שבע שמונה");
    const QString last = QString::fromUtf8("שלוש ארבע חמש שש שבע שמונה תשע עשר");
    const QString titles[] = {first + QString::fromUtf8(" תשע עשר"),
        first + QString::fromUtf8(" מאה אלף רבבה"), QString::fromUtf8("כתום ירוק כחול סגול ") + last};
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        preferences.setSkin(skin);
        view.reset();
        make(SurfaceKind::notch, plain());
        ASSERT_TRUE(show({284, 38}));
        QList<QImage> rests;
        int n = 0;
        for (const QString &title : titles) {
            PlaybackSnapshot snapshot = playing(QString::number(++n));
            snapshot.track->title = title;
            publish(snapshot);
            clock.advance(1); // the new title is in, its pause not over
            QQuickItem *strip = find("stripTitle");
            ASSERT_TRUE(strip);
            ASSERT_TRUE(strip->property("overflowing").toBool());
            rests << titleRegion(*view, strip);
        }
        EXPECT_EQ(rests.at(0), rests.at(1)); // the same first words
        EXPECT_NE(rests.at(0), rests.at(2)); // the same last words
    }
}

// Tibetan stacks reach well below the line; the folded pill draws them whole.
TEST_F(Surface, StackedGlyphsAreWholeInTheFoldedPill)
{
    const QString stacks = QString::fromUtf8("བསྒྲུབས་ ཀྵྨྱྭ");
    const QFont font = MarqueeTrackTitle::font(FontWeight::medium);
    // How far the stacks' ink reaches below the baseline, drawn on their own.
    QImage alone(400, 120, QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    QPainter painter(&alone);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(10, 60), stacks);
    painter.end();
    int depth = -1;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qAlpha(alone.pixel(x, y)))
                depth = y - 60;
    const QFontMetricsF metrics(font);
    const double baseline = (MarqueeTrackTitle::lineHeight - metrics.height()) / 2 + metrics.ascent();
    ASSERT_GT(baseline + depth, MarqueeTrackTitle::lineHeight) << "no Tibetan font reaching below the line";

    make(SurfaceKind::notch, plain());
    ASSERT_TRUE(show({284, 38}));
    const auto shown = [&](const char *id, const QString &title) {
        PlaybackSnapshot snapshot = playing(id, false);
        snapshot.track->title = title;
        publish(snapshot);
        clock.advance(1);
        return titleRegion(*view, find("stripTitle"), 10);
    };
    const QImage blank = shown("a", "");
    const QImage drawn = shown("b", stacks);
    const double top = find("stripTitle")->mapToScene(QPointF(0, 0)).y();
    int lowest = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != blank.pixel(x, y))
                lowest = y;
    // The row of the ink's lowest edge, counted from the region's top; the
    // line itself ends above it.
    const int expected = int(std::floor(top + baseline + depth)) - (int(std::floor(top)) - 10);
    ASSERT_GE(expected, 10 + MarqueeTrackTitle::lineHeight);
    EXPECT_GE(lowest, expected);
}
// The folded pill's title lands on whole device pixels at its own size, so at
// a fractional scale (a ctest runs this at 1.5) it is as sharp as its picture,
// also after a parent moved it by a fraction of a pixel.
TEST_F(Surface, TheTitleIsDrawnPixelForPixelAtAnyScale)
{
    make(SurfaceKind::notch, plain());
    ASSERT_TRUE(show({284, 38}));
    const auto grab = [&] {
        QImage shot = view->grab().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(1);
        return shot;
    };
    struct Row {
        const char *title;
        double moved;
    };
    int n = 0;
    for (const Row row : {Row{"Holocene", 0}, Row{"བསྒྲུབས་ ཀྵྨྱྭ", 0},
             Row{"אחת שתיים שלוש ארבע חמש שש שבע שמונה תשע עשר", 0}, Row{"Holocene", 1.0 / 3}}) {
        SCOPED_TRACE(row.title);
        PlaybackSnapshot snapshot = playing(QByteArray::number(++n).constData(), false);
        snapshot.track->title = QString::fromUtf8(row.title);
        publish(snapshot);
        clock.advance(1);
        auto *title = static_cast<MarqueeTrackTitle *>(find("stripTitle"));
        grab();
        view->item()->setX(row.moved);
        const QImage shot = grab();
        // The same pill without the title's ink.
        const QColor colour = title->color();
        title->setColor(Qt::transparent);
        const QImage blank = grab();
        title->setColor(colour);
        view->item()->setX(0);

        double top = 0;
        QImage picture = title->render(&top).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(1);
        const qreal ratio = qreal(shot.width()) / view->window()->width();
        QPointF at = title->mapToScene(QPointF(0, top)) * ratio + QPointF(row.moved * ratio, 0);
        at = QPointF(std::round(at.x()), std::round(at.y()));
        // The picture laid pixel for pixel over the same pill without it.
        QImage expected = blank;
        QPainter painter(&expected);
        double opacity = 1;
        for (QQuickItem *item = title; item; item = item->parentItem())
            opacity *= item->opacity();
        painter.setOpacity(opacity);
        painter.drawImage(at, picture);
        painter.end();
        int apart = 0;
        const QRect area = QRect(at.toPoint(), picture.size()).adjusted(-2, -2, 2, 2);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb a = shot.pixel(x, y), b = expected.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8
                    || std::abs(qBlue(a) - qBlue(b)) > 8)
                    ++apart;
            }
        EXPECT_EQ(apart, 0) << "at a ratio of " << ratio;
    }
}

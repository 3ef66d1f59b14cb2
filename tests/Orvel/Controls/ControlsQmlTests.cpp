/*
 * Tests drive the QML transport row, the function button and the progress scrubber over a
 * coordinator whose scripted Spotify records each command it receives, and also check the style
 * helpers those views read. The fixture hands its coordinator to a QmlHarness, loads a QML snippet
 * into a view, then clicks or presses keys at points mapped into the window's scene. Each snapshot
 * is written to Spotify's state and published to the coordinator, so the views and the next poll
 * agree. Commands and confirmations come out on the installed test clock, which is why tests
 * advance it before reading sent().
 */
#include "CoordinatorTestSupport.h"
#include "FunctionButtonStyle.h"
#include "ProgressControlModel.h"
#include "QmlHarness.h"
#include "SystemSymbol.h"
#include "TransportStyle.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// The control views over the app's coordinator: clicks, keys and the slider
// accessibility sees.
namespace {
// Two palettes of the same aura that differ only by skin, so the play button's background and the
// dot rule can be told apart per skin.
const SkinPalette classico(Skin::classico, Aura::brand());
const SkinPalette rivista(Skin::rivista, Aura::brand());

class ControlsQml : public CoordinatorTest {
protected:
    // Loaded views bind to this fixture's coordinator, and a seek makes Spotify report the new
    // position, so a scrub is confirmed by the following snapshot rather than left pending.
    ControlsQml()
    {
        harness.provide(*coordinator);
        spotify->onCommand = [](const PlaybackCommand &command, PlaybackSnapshot &state) {
            if (const auto *seek = std::get_if<PlaybackCommand::Seek>(&command.value))
                state.position = seek->seconds;
        };
    }
    // Resetting in the destructor body runs before any member or base is torn down, so the QML
    // items never outlive the harness or the coordinator they refer to.
    ~ControlsQml() override { view.reset(); }

    // Setting Spotify's state as well as publishing keeps later polls from undoing what the views
    // were just shown.
    void show(const PlaybackSnapshot &snapshot)
    {
        spotify->state = snapshot;
        coordinator->publish(snapshot, true);
    }
    // Returns the root item, or null with the harness's QML errors reported as a failure; callers
    // assert on it before going on.
    QQuickItem *load(const QByteArray &qml)
    {
        view = harness.view(qml);
        EXPECT_TRUE(view) << harness.errors().toStdString();
        return view ? view->item() : nullptr;
    }
    // Looks up by objectName below the root item, so it needs a view already loaded.
    QQuickItem *find(const char *name) const { return view->item()->findChild<QQuickItem *>(name); }
    // Clicks the item's centre mapped into scene coordinates, so the press lands where the item is
    // laid out; a 54 wide play button is hit at 27, 27.
    void click(QQuickItem *item)
    {
        QTest::mouseClick(view->window(), Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Reduces the recorded commands to their kinds in send order, so a whole sequence can be
    // compared at once.
    QList<PlaybackCommand::Kind> sent() const
    {
        QList<PlaybackCommand::Kind> kinds;
        for (const PlaybackCommand &command : spotify->commands)
            kinds << command.kind();
        return kinds;
    }

    // Keeps the test clock installed for the fixture's life, so clock.advance drives the views'
    // delayed sends, polls and ticks.
    ScopedScheduler installed{clock};
    QmlHarness harness;
    std::unique_ptr<QmlHarness::View> view;
};
} // namespace

TEST_F(ControlsQml, TransportButtonsWaitForAReadyPlayerAndSendOneCommandEach)
{
    show(PlaybackCoordinator::placeholder(PlayerAvailability::notRunning));
    QQuickItem *row = load("import Orvel\nTransportControls {}");
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isEnabled());
    click(find("next"));
    click(find("playPause"));
    // Lets any pending send go out before checking that none was made.
    clock.advance(1);
    EXPECT_TRUE(spotify->commands.isEmpty());

    show(playing("a", false));
    EXPECT_TRUE(find("playPause")->isEnabled());
    click(find("next"));
    // Advancing between clicks lets each command go out on its own, so the list shows one entry
    // per click.
    clock.advance(1);
    click(find("previous"));
    clock.advance(1);
    EXPECT_EQ(
        sent(), (QList<PlaybackCommand::Kind>{PlaybackCommand::Kind::next, PlaybackCommand::Kind::previous}));
    // Any QML warning fails the test even when the behaviour is right.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(ControlsQml, AButtonSpotifyCannotFollowIsDisabledAndSendsNothing)
{
    PlaybackSnapshot limited = playing("a", true);
    limited.capabilities.canGoNext = false;
    limited.capabilities.canPause = false;
    show(limited);
    ASSERT_TRUE(load("import Orvel\nTransportControls {}"));
    EXPECT_FALSE(find("next")->isEnabled());
    EXPECT_FALSE(find("playPause")->isEnabled());
    click(find("next"));
    click(find("playPause"));
    clock.advance(1);
    EXPECT_TRUE(spotify->commands.isEmpty());

    // Paused, the button plays, which Spotify can.
    limited.isPlaying = false;
    show(limited);
    EXPECT_TRUE(find("playPause")->isEnabled());
    click(find("playPause"));
    clock.advance(1);
    EXPECT_EQ(sent(), QList<PlaybackCommand::Kind>{PlaybackCommand::Kind::play});
}

// The toggle asks for canPause while playing and canPlay while paused, so "paused, no pause" still
// offers all three; Offer holds previous, toggle and next in that order.
TEST(TransportStyle, EachButtonWaitsForAReadyPlayerThatCanDoWhatItAsks)
{
    using Offer = TransportLayout::Offer;
    // Builds a snapshot from an availability and a play state, then lets the given lambda clear
    // capabilities; the "ready" row shows the defaults allow every button.
    const auto with = [](PlayerAvailability availability, bool playing,
                          const std::function<void(PlaybackCapabilities &)> &change) {
        PlaybackSnapshot snapshot;
        snapshot.availability = availability;
        snapshot.isPlaying = playing;
        change(snapshot.capabilities);
        return snapshot;
    };
    const auto none = [](PlaybackCapabilities &) {};
    struct Case {
        const char *what;
        PlaybackSnapshot snapshot;
        Offer offer;
    } const cases[] = {
        {"ready", with(PlayerAvailability::ready, true, none), {true, true, true}},
        {"not running", with(PlayerAvailability::notRunning, false, none), {}},
        {"no track", with(PlayerAvailability::noTrack, false, none), {}},
        {"no next", with(PlayerAvailability::ready, true, [](auto &c) { c.canGoNext = false; }),
            {true, true, false}},
        {"no previous", with(PlayerAvailability::ready, true, [](auto &c) { c.canGoPrevious = false; }),
            {false, true, true}},
        {"playing, no pause", with(PlayerAvailability::ready, true, [](auto &c) { c.canPause = false; }),
            {true, false, true}},
        {"paused, no play", with(PlayerAvailability::ready, false, [](auto &c) { c.canPlay = false; }),
            {true, false, true}},
        {"paused, no pause", with(PlayerAvailability::ready, false, [](auto &c) { c.canPause = false; }),
            {true, true, true}},
    };
    for (const Case &c : cases) {
        const Offer offer = TransportLayout::offers(c.snapshot);
        EXPECT_EQ(offer.previous, c.offer.previous) << c.what;
        EXPECT_EQ(offer.toggle, c.offer.toggle) << c.what;
        EXPECT_EQ(offer.next, c.offer.next) << c.what;
    }
}

TEST_F(ControlsQml, PlayWhilePausedSendsPlayAndTheGlyphWaitsForTheSnapshot)
{
    show(playing("a", false));
    // Half a second of latency keeps Spotify's reply pending, so the glyph can be checked before
    // the state changes.
    spotify->latency = 0.5;
    load("import Orvel\nTransportControls { compact: true }");
    QQuickItem *button = find("playPause");
    ASSERT_TRUE(button);
    // Compact mode gives the play button a width of 42.
    EXPECT_EQ(button->width(), 42);
    click(button);
    clock.runUntilIdle();
    EXPECT_EQ(sent(), QList<PlaybackCommand::Kind>{PlaybackCommand::Kind::play});
    EXPECT_FALSE(button->property("playing").toBool()); // nothing changes locally
    EXPECT_EQ(button->property("text").toString(), "Play");
    // Only Spotify's reported state flips the button; the coordinator's next poll within the two
    // seconds brings the change.
    spotify->state.isPlaying = true;
    clock.advance(2);
    EXPECT_TRUE(button->property("playing").toBool());
    EXPECT_EQ(button->property("text").toString(), "Pause");
}

TEST_F(ControlsQml, OnlyThePlayPauseCircleTakesThePointer)
{
    show(playing("a", false));
    load("import Orvel\nTransportControls {}");
    QQuickItem *button = find("playPause");
    ASSERT_TRUE(button);
    // In a 54 wide button, 27, 27 is the centre; 2, 2 lies inside the bounding square but farther
    // than 27 from the centre.
    EXPECT_TRUE(button->contains(QPointF(27, 27)));
    EXPECT_FALSE(button->contains(QPointF(2, 2))); // the square's corner, outside the circle
}

TEST(TransportStyle, SizesAndThePlayGlyphsPlace)
{
    TransportLayout layout;
    EXPECT_EQ(layout.spacing(), 24);
    EXPECT_EQ(layout.playSize(), 54);
    EXPECT_EQ(layout.glyphSize(), 24);
    layout.setCompact(true);
    EXPECT_EQ(layout.spacing(), 14);
    EXPECT_EQ(layout.glyphSize(), 21);
    EXPECT_FALSE(TransportLayout::enabled(PlayerAvailability::noTrack));

    PlayPauseStyle style;
    style.setSize(50);
    // A size of 50 gives a glyph of 23, and only the paused triangle is shifted off centre.
    EXPECT_DOUBLE_EQ(style.glyphSize(), 23);
    EXPECT_DOUBLE_EQ(style.offset(), 1.5); // the play triangle sits right of centre
    style.setPlaying(true);
    EXPECT_EQ(style.offset(), 0);
    EXPECT_EQ(PlayPauseStyle::background(classico), classico.accent);
    EXPECT_EQ(PlayPauseStyle::background(rivista), rivista.text);
}

TEST(FunctionButtonStyle, SystemSymbolsForShuffleAndLoopAndRivistasDot)
{
    // Unknown glyph names map to an empty symbol, as "pin" shows.
    EXPECT_EQ(FunctionButtonStyle::symbol("shuffle"), "shuffle");
    EXPECT_EQ(FunctionButtonStyle::symbol("loop"), "repeat");
    EXPECT_EQ(FunctionButtonStyle::symbol("pin"), "");
    // Includes the two speaker symbols the volume model hands out.
    for (const char *name : {"shuffle", "repeat", "speaker.slash.fill", "speaker.wave.2.fill"})
        EXPECT_TRUE(SystemSymbol::exists(name)) << name;
    // Rivista shows its dot only while the button is on; classico never does.
    EXPECT_TRUE(FunctionButtonStyle::showsDot(rivista, true));
    EXPECT_FALSE(FunctionButtonStyle::showsDot(rivista, false));
    EXPECT_FALSE(FunctionButtonStyle::showsDot(classico, true));
}

TEST_F(ControlsQml, FunctionButtonShowsTheSymbolAndSaysWhetherItIsOn)
{
    QQuickItem *button = load("import Orvel\nFunctionButton { glyph: 'loop'; label: 'Repeat'; isOn: true }");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->width(), 25);
    EXPECT_EQ(button->property("symbol").toString(), "repeat");
    EXPECT_TRUE(button->property("selected").toBool());
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(access);
    EXPECT_EQ(access->role(), QAccessible::CheckBox);
    // The checked state follows isOn, and the label becomes the accessible name.
    EXPECT_TRUE(access->state().checked);
    EXPECT_EQ(access->text(QAccessible::Description), "");
    EXPECT_EQ(access->text(QAccessible::Name), "Repeat");
}

TEST_F(ControlsQml, TheScrubberIsASliderToAccessibilityAndTakesArrowKeys)
{
    // Position 60 of a 200 second track, which is why the description reads "1:00 of 3:20" and the
    // maximum is 200.
    show(playing("a", false, 60));
    QQuickItem *bar = load("import Orvel\nProgressControl { width: 300 }");
    ASSERT_TRUE(bar);
    auto *model = bar->property("model").value<ProgressControlModel *>();
    ASSERT_TRUE(model);
    QQuickItem *slider = bar->findChild<QQuickItem *>("scrubber");
    ASSERT_TRUE(slider);

    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(slider);
    ASSERT_TRUE(access);
    EXPECT_EQ(access->role(), QAccessible::Slider);
    EXPECT_EQ(access->text(QAccessible::Name), "Playback position");
    EXPECT_EQ(access->text(QAccessible::Description), "1:00 of 3:20");
    // The readouts are not read out: the slider's value speaks for them.
    for (const char *readout : {"elapsed", "remaining"}) {
        QQuickItem *text = find(readout);
        ASSERT_TRUE(text) << readout;
        EXPECT_TRUE(QQmlProperty(text, "Accessible.ignored", qmlContext(text)).read().toBool()) << readout;
    }
    QAccessibleValueInterface *value = access->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->maximumValue().toDouble(), 200);
    EXPECT_EQ(value->minimumStepSize().toDouble(), 5);

    // The draft and readout change at once, but the seek waits 0.35 seconds and then goes out as a
    // single Seek of 40.
    value->setCurrentValue(40);
    EXPECT_EQ(model->scrubber()->draft(), 40);
    EXPECT_EQ(model->elapsedText(), "0:40");
    EXPECT_TRUE(spotify->commands.isEmpty());
    clock.advance(0.35);
    ASSERT_EQ(spotify->commands.size(), 1);
    EXPECT_EQ(std::get<PlaybackCommand::Seek>(spotify->commands[0].value).seconds, 40);
    // Gives Spotify time to confirm, so the next step starts from a settled position of 40.
    clock.advance(2);

    QAccessibleActionInterface *actions = access->actionInterface();
    ASSERT_TRUE(actions);
    // One decrease step of 5 takes 40 down to 35.
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(model->scrubber()->draft(), 35);
    clock.advance(2);

    slider->forceActiveFocus();
    EXPECT_TRUE(model->scrubber()->focused());
    // The right arrow adds one step of 5, from 35 back to 40.
    QTest::keyClick(view->window(), Qt::Key_Right);
    EXPECT_EQ(model->scrubber()->draft(), 40);
    QTest::keyClick(view->window(), Qt::Key_Up); // nothing else is handled
    EXPECT_EQ(model->scrubber()->draft(), 40);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(ControlsQml, ADisabledScrubberTakesNoFocusAndIgnoresKeys)
{
    // canSeek false disables the scrubber, removes it from tab focus, and a forced focus plus a
    // key leave no draft.
    PlaybackSnapshot advert = playing("a", false, 10);
    advert.capabilities.canSeek = false;
    show(advert);
    QQuickItem *bar = load("import Orvel\nProgressControl { width: 300 }");
    ASSERT_TRUE(bar);
    QQuickItem *slider = bar->findChild<QQuickItem *>("scrubber");
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(slider->activeFocusOnTab());
    slider->forceActiveFocus();
    QTest::keyClick(view->window(), Qt::Key_Right);
    auto *model = bar->property("model").value<ProgressControlModel *>();
    EXPECT_FALSE(model->scrubber()->draft().has_value());
}

TEST_F(ControlsQml, ADragHoldsThePanelUntilTheSeekIsConfirmed)
{
    show(playing("a", false, 0));
    spotify->latency = 0.5;
    // The onHold handler records each hold signal in order, so the test can read the whole
    // sequence.
    QQuickItem *bar = load(R"(
        import Orvel
        ProgressControl {
            property var holds: []
            onHold: editing => holds = holds.concat([editing])
        })");
    ASSERT_TRUE(bar);
    QQuickItem *slider = bar->findChild<QQuickItem *>("scrubber");
    // Pressing at a quarter of the width and releasing at the middle of a 200 second track at
    // position 0 gives a seek to 100.
    const double middle = slider->width() / 2;
    QTest::mousePress(view->window(), Qt::LeftButton, {}, slider->mapToScene({middle / 2, 7}).toPoint());
    QTest::mouseMove(view->window(), slider->mapToScene({middle, 7}).toPoint());
    QTest::mouseRelease(view->window(), Qt::LeftButton, {}, slider->mapToScene({middle, 7}).toPoint());
    clock.runUntilIdle();
    EXPECT_EQ(bar->property("holds").toList(), QVariantList{true});
    ASSERT_EQ(spotify->commands.size(), 1);
    EXPECT_EQ(std::get<PlaybackCommand::Seek>(spotify->commands[0].value).seconds, 100);
    clock.advance(2);
    // hold(false) comes only after Spotify confirms, past the half second latency.
    EXPECT_EQ(bar->property("holds").toList(), (QVariantList{true, false}));

    // Going away in the middle of an edit lets go of the panel, quietly.
    QTest::mousePress(view->window(), Qt::LeftButton, {}, slider->mapToScene({middle, 7}).toPoint());
    EXPECT_EQ(bar->property("holds").toList(), (QVariantList{true, false, true}));
    QSignalSpy holds(bar, SIGNAL(hold(bool)));
    // Destroying the view mid-edit emits exactly one hold(false).
    view.reset();
    ASSERT_EQ(holds.count(), 1);
    EXPECT_FALSE(holds[0][0].toBool());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A switch sits in an item of its own, as every kit switch does: a reader walks up from it as from a plain
// button beside it, and a dimmed one takes no Toggle or Press.
TEST_F(ControlsQml, AStatefulButtonHasTheParentAPlainOneHasAndADimmedOneTakesNoAction)
{
    // The disabled FunctionButton and the KitButton each sit in their own Item inside a Row, and
    // every click on the switch would count on root.
    QQuickItem *root
        = load("import QtQuick\nimport Orvel\nItem { id: root; width: 200; height: 60\n"
               "property int clicks: 0\nRow { Item { width: 90; height: 30\n"
               "FunctionButton { objectName: 'f'; glyph: 'loop'; label: 'Repeat'; enabled: false\n"
               "onClicked: root.clicks++ } }\n"
               "Item { width: 90; height: 30; KitButton { objectName: 'k'; text: 'Plain' } } } }");
    ASSERT_TRUE(root);
    QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(find("f"));
    QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(find("k"));
    ASSERT_TRUE(toggle && plain && plain->parent());
    EXPECT_EQ(toggle->parent(), plain->parent());
    EXPECT_TRUE(toggle->state().disabled);
    // Runs every action the disabled switch offers; none may reach onClicked.
    for (const QString &action : toggle->actionInterface()->actionNames())
        toggle->actionInterface()->doAction(action);
    EXPECT_EQ(root->property("clicks").toInt(), 0);
}

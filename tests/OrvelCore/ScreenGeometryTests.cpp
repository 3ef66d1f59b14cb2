/*
 * Checks how ScreenGeometry sizes and places the notch panel, the sidebar and the player, how
 * PanelInteraction decides whether the panel stays expanded, and how PlatformFeatures gates
 * desktop widgets. The geometry tables build displays with the two helpers below and compare each
 * result against an expected size or rect, using rectNear for fractional coordinates. Later
 * geometry tests sweep many displays, positions and chrome settings and check only invariants:
 * folded frames lie inside open ones, and frames stay sound on broken input. The interaction tests
 * replay call sequences and read back the expanded, pinned, hovered, interaction-count and
 * keyboard-hold state.
 */
#include "GeometryTesting.h"
#include "PlatformFeatures.h"
#include "ScreenGeometry.h"

#include <limits>

namespace {
using P = SkillPlacement;
// NaN and infinity feed the degenerate-display test, which still expects sound frames when fields
// are non-finite.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Housing 200 wide beside a 32-point menu bar; span 304.
ScreenGeometry notched(double visibleWidth = 1512, double notch = 200, double inset = 32)
{
    // The full frame is 982 high and the visible frame 950, so the 32-point strip above the
    // visible area is where the pill hangs; arguments let a case drop the notch or the inset.
    return {Rect(0, 0, 1512, 982), Rect(0, 0, visibleWidth, 950), notch, inset};
}

// No notch and no inset, so panels are centred on the full frame and placed relative to the
// visible frame's top.
ScreenGeometry plain(double visibleWidth = 1440)
{
    return {Rect(0, 0, 1440, 900), Rect(0, 0, visibleWidth, 875), 0, 0};
}

// A peek placement with its flag false sizes like none when collapsed (304×32 in the table below).
const SkillChrome none = SkillChrome::none;
const SkillChrome row{P::row, false};
const SkillChrome wings{P::wings, false};
const SkillChrome peeking{P::peek, true};
} // namespace

TEST(ScreenGeometry, PanelSizes)
{
    struct Case {
        ScreenGeometry geometry;
        bool expanded;
        SkillChrome skills;
        bool announcement;
        Size size;
    };
    // Collapsed notched panels are 304 wide and 32 tall, +34 for an announcement (66) or +38 when
    // peeking (70); without a notch they are 284 wide. Expanded panels are 620 wide, 266 with a
    // row and 222 otherwise. On narrow displays the width follows the visible width minus 24 (300
    // → 276, 500 → 476), and wings take the taller 266 at 500 but keep 222 at 548.
    const std::vector<Case> cases = {
        {notched(), false, none, false, {304, 32}},
        {notched(), false, none, true, {304, 66}},
        {notched(), true, row, true, {620, 266}},
        {notched(), true, wings, false, {620, 222}},
        {notched(), false, peeking, true, {304, 70}},
        {notched(), false, {P::peek, false}, false, {304, 32}},
        // A housing without an inset, or the reverse, is no notch.
        {notched(1512, 0, 32), false, none, true, {284, 38}},
        {notched(1512, 200, 0), true, none, false, {620, 222}},
        // Narrower than the housing: no widening.
        {notched(300), true, row, false, {276, 266}},
        // Widening to whole points on both sides may pass the usable width by one.
        {notched(635), true, row, false, {612, 266}},
        {plain(500), true, wings, false, {476, 266}},
        {plain(548), true, wings, false, {524, 222}},
        {plain(), false, peeking, false, {284, 76}},
        {plain(200), false, peeking, false, {176, 76}},
    };
    // The index is streamed so a failure names its case.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto &c = cases[i];
        EXPECT_EQ(c.geometry.panelSize(c.expanded, c.skills, c.announcement), c.size) << "case " << i;
    }
    // With wings the expanded header is 544, narrower than the 620 panel.
    EXPECT_EQ(notched().headerWidth(true, wings), 544);
}

TEST(ScreenGeometry, HomeAndSidebarFrames)
{
    // The default notch sits at 656 (centred in 1512), giving floor(656 − 52) = 604; moving it to
    // 700.5 gives floor(648.5) = 648 in the fourth case.
    ScreenGeometry offCentre = notched();
    offCentre.notchMinX = 700.5;
    // Y grows upward: a 32-tall pill at y 950 reaches the display top at 982, and the 266-tall
    // expanded panel starts at 716.
    const std::vector<std::pair<Rect, Rect>> cases = {
        // Pill from floor(656 − 52) = 604, hanging from the top of the display.
        {notched().notchFrame(false, none, false), Rect(604, 950, 304, 32)},
        {notched().notchFrame(false, none, true), Rect(604, 916, 304, 66)},
        {notched().notchFrame(true, row, false), Rect(446, 716, 620, 266)},
        {offCentre.notchFrame(false, none, false), Rect(648, 950, 304, 32)},
        // Without a notch: centred on the full frame, 6 below the visible top.
        {plain().notchFrame(false, none, true), Rect(578, 831, 284, 38)},
        {plain().notchFrame(true, row, false), Rect(410, 603, 620, 266)},
        {plain().sidebarFrame(true), Rect(1084, 73.5, 344, 728)},
        {plain().sidebarFrame(false), Rect(1418, 391.5, 20, 92)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(rectNear(cases[i].first, cases[i].second)) << "case " << i;
}

TEST(ScreenGeometry, OnlyTheSidebarsTabReachesPastItsOpenFrame)
{
    // 1920 wide: the tab spans x 1898–1918, the open sidebar 1564–1908.
    const ScreenGeometry wide{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1055), 0, 0};
    // The tab place is a 12-wide strip at the display's right edge sharing the tab's height and y.
    const Rect open = wide.sidebarFrame(true);
    const Rect tab = wide.sidebarFrame(false);
    const Rect place = wide.sidebarTabPlace();
    EXPECT_TRUE(rectNear(place, Rect(1908, 481.5, 12, 92)));
    // X 1912 lies in the tab (1898–1918) and in the place (1908–1920) but past the open frame's
    // right edge at 1908, so only the place covers it.
    const Point outerHalf{1912, tab.midY()};
    EXPECT_TRUE(tab.contains(outerHalf) && !open.contains(outerHalf) && place.contains(outerHalf));
    // contains treats the max edge as outside: the place ends at the tab's maxY, so a point on it
    // is excluded.
    EXPECT_FALSE(place.contains(Point{1912, tab.maxY()}));
    // Both tab corners, the far one pulled in half a point, must fall in the open frame or the
    // place, so no edge of the tab is left uncovered.
    for (const Point corner : {Point{tab.minX(), tab.minY()}, Point{tab.maxX() - 0.5, tab.maxY() - 0.5}})
        EXPECT_TRUE(open.contains(corner) || place.contains(corner));
    EXPECT_TRUE(rectNear(plain().sidebarTabPlace(), Rect(1428, 391.5, 12, 92)));

    // The top player folds into its open frame: at home, left anywhere, opening down or up.
    const std::vector<std::optional<PlayerPosition>> positions
        = {std::nullopt, PlayerPosition(0.5, 0.2), PlayerPosition(0, 0), PlayerPosition(1, 1),
            PlayerPosition(0.02, 0.7), PlayerPosition(0.98, 0.45), PlayerPosition(0.5, 0.51)};
    // For every display, chrome, position and announcement, the collapsed player frame must fit
    // inside the expanded one.
    for (const auto &g : {notched(), notched(300), plain(), plain(500)}) {
        for (const auto &skills : {none, row, wings, peeking}) {
            for (std::size_t p = 0; p < positions.size(); ++p) {
                for (bool announcement : {false, true}) {
                    const Rect folded = g.playerFrame(false, positions[p], skills, announcement);
                    EXPECT_TRUE(g.playerFrame(true, positions[p], skills, announcement).contains(folded))
                        << "position " << p;
                }
            }
        }
    }
}

TEST(ScreenGeometry, DegenerateDisplaysStillGiveUsableFrames)
{
    // A default geometry, a display smaller than its notch, NaN and infinite fields, a negative
    // notch, and negative sizes; two entries also set a fifth field.
    const std::vector<ScreenGeometry> displays = {{}, {Rect(0, 0, 8, 8), Rect(0, 0, 5, 3), 200, 32},
        {Rect(notANumber, 0, infinity, notANumber), Rect(0, notANumber, notANumber, 875), notANumber, 32},
        {Rect(0, 0, 1512, 982), Rect(0, 0, 1512, 950), infinity, infinity, notANumber},
        {Rect(0, 0, 1512, 982), Rect(0, 0, 1512, 950), -200, 32, infinity},
        {Rect(100, 100, -1440, -900), Rect(100, 100, -1440, -875), 200, 32}};
    const std::vector<std::optional<PlayerPosition>> positions = {
        std::nullopt, PlayerPosition(0.5, 0.2), PlayerPosition(0, 1), PlayerPosition(notANumber, infinity)};
    for (std::size_t d = 0; d < displays.size(); ++d) {
        const auto &g = displays[d];
        // Exact values on these displays are not pinned down; isSound is the only requirement.
        EXPECT_TRUE(isSound(g.sidebarFrame(true)) && isSound(g.sidebarFrame(false))) << "display " << d;
        for (const auto &skills : {none, row, wings, peeking}) {
            for (bool expanded : {false, true}) {
                for (const auto &position : positions)
                    EXPECT_TRUE(isSound(g.playerFrame(expanded, position, skills, true))) << "display " << d;
            }
        }
    }
}

TEST(PanelInteraction, PinsHoverAndInteractionsHoldThePanelOpen)
{
    PanelInteraction panel;
    // Pinning expands the panel; unpinning leaves it expanded rather than closing it.
    panel.togglePin();
    EXPECT_TRUE(panel.pinned() && panel.expanded());
    panel.togglePin();
    EXPECT_TRUE(!panel.pinned() && panel.expanded());
    // Ending an interaction when none is running keeps the count at 0 instead of going negative.
    panel.endInteraction();
    EXPECT_EQ(panel.interactionCount(), 0);
    // A running interaction blocks collapseIfAllowed; once it ends the same call collapses.
    panel.beginInteraction();
    panel.collapseIfAllowed();
    EXPECT_TRUE(panel.expanded());
    panel.endInteraction();
    panel.collapseIfAllowed();
    EXPECT_FALSE(panel.expanded());
    panel.togglePin();
    panel.beginInteraction();
    // dismiss clears the pin and running interactions as well, returning the whole state to the
    // default.
    panel.dismiss();
    EXPECT_EQ(panel, PanelInteraction());
}

TEST(PanelInteraction, HoverKeepsThePanelOpenButFoldAlwaysCloses)
{
    PanelInteraction panel;
    panel.open();
    // Hover alone blocks collapseIfAllowed.
    panel.pointer(true);
    panel.collapseIfAllowed();
    EXPECT_TRUE(panel.expanded() && panel.hovered());
    panel.pointer(false);
    panel.collapseIfAllowed();
    EXPECT_FALSE(panel.expanded());

    // Folding ignores the pointer, the pin and running interactions, and keeps them.
    panel.pointer(true);
    panel.togglePin();
    panel.beginInteraction();
    // Unlike dismiss, fold closes without resetting pin, hover or the interaction count.
    panel.fold();
    EXPECT_FALSE(panel.expanded());
    EXPECT_TRUE(panel.pinned() && panel.hovered());
    EXPECT_EQ(panel.interactionCount(), 1);
}

// The keyboard's hold: taken by a key's opening, away while the keyboard is
// elsewhere and taken again when it comes back, ended by the pointer or a fold.
TEST(PanelInteraction, TheKeyboardHoldsWhatItOpenedUntilThePointerOrAFoldEndsIt)
{
    using Hold = PanelInteraction::KeyboardHold;
    struct Case {
        const char *name;
        std::vector<void (PanelInteraction::*)()> steps;
        bool expanded;
        Hold hold;
    };
    using P = PanelInteraction;
    // A pointer opening never takes the hold; a collapse while the hold is away closes the panel
    // and drops the hold to none, so a later return does not reopen; releaseKeyboard ends the hold
    // but keeps the panel open.
    const std::vector<Case> cases{
        {"opened by a key", {&P::openByKeyboard, &P::collapseIfAllowed}, true, Hold::held},
        {"opened by the pointer", {&P::open, &P::keyboardLeft, &P::keyboardReturned}, true, Hold::none},
        {"the keyboard left", {&P::openByKeyboard, &P::keyboardLeft}, true, Hold::away},
        {"and came back", {&P::openByKeyboard, &P::keyboardLeft, &P::keyboardReturned}, true, Hold::held},
        {"folded while away", {&P::openByKeyboard, &P::keyboardLeft, &P::collapseIfAllowed}, false,
            Hold::none},
        {"coming back after the fold",
            {&P::openByKeyboard, &P::keyboardLeft, &P::collapseIfAllowed, &P::keyboardReturned}, false,
            Hold::none},
        {"the pointer came over it", {&P::openByKeyboard, &P::keyboardLeft, &P::releaseKeyboard}, true,
            Hold::none},
        {"folded", {&P::openByKeyboard, &P::fold, &P::keyboardReturned}, false, Hold::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PanelInteraction panel;
        // Each step is a member-function pointer applied in order to a fresh panel.
        for (const auto step : c.steps)
            (panel.*step)();
        EXPECT_EQ(panel.expanded(), c.expanded);
        EXPECT_EQ(int(panel.keyboard()), int(c.hold));
    }
}

TEST(PlatformFeatures, WidgetsFromVersionFourteenAndAnInjectableCurrent)
{
    // Desktop widgets start at major version 14.
    EXPECT_FALSE(PlatformFeatures::macOS(13).desktopWidgets);
    EXPECT_TRUE(PlatformFeatures::macOS(14).desktopWidgets);
    const PlatformFeatures before = PlatformFeatures::current();
    // setCurrent replaces the value current() returns for everything after it, so the original is
    // put back before the test ends.
    PlatformFeatures::setCurrent(PlatformFeatures{!before.desktopWidgets});
    EXPECT_NE(PlatformFeatures::current(), before);
    PlatformFeatures::setCurrent(before);
}

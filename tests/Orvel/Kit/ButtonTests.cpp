/*
 * Tests the kit's buttons and drawing pieces in two ways. Pure style functions are checked against
 * the classico and rivista palettes. QML components are loaded through QmlHarness and probed by
 * grabbing frames and by sending mouse, key and accessibility actions. HelpTip's resting delay is
 * stepped with a ManualScheduler installed for one test, with its display hook replaced and then
 * restored. Most QML tests also require the harness to report no warnings.
 */
#include "GlyphButtonStyle.h"
#include "HelpTip.h"
#include "KitShape.h"
#include "ManualScheduler.h"
#include "PressFeedback.h"
#include "PrimaryButtonStyle.h"
#include "QmlHarness.h"
#include "QtPrinters.h"
#include "SelectionDotStyle.h"
#include "SkinEnvironment.h"
#include "SystemSymbol.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// The two skins share one brand aura, so style differences come from the skin alone.
const SkinPalette classico(Skin::classico, Aura::brand());
const SkinPalette rivista(Skin::rivista, Aura::brand());
} // namespace

TEST(GlyphButtonStyle, DefaultSquareGlyphAndSymbolSizes)
{
    // A default glyph button is 30 square with an 18 icon; symbol mode shrinks the icon to 13.2.
    GlyphButtonStyle style;
    EXPECT_EQ(style.size(), 30);
    EXPECT_DOUBLE_EQ(style.iconSize(), 18);
    style.setSymbol(true);
    EXPECT_DOUBLE_EQ(style.iconSize(), 13.2);
}

TEST(GlyphButtonStyle, OnlyClassicoFillsAndSelectionTintsIt)
{
    // Only classico fills: its background is the palette fill, or 10% accent when selected.
    // Rivista's is fully transparent either way.
    EXPECT_EQ(GlyphButtonStyle::background(classico, false), classico.fill);
    EXPECT_EQ(GlyphButtonStyle::background(classico, true), classico.accent.withOpacity(0.1));
    EXPECT_EQ(GlyphButtonStyle::background(rivista, true).opacity, 0);
    EXPECT_EQ(GlyphButtonStyle::background(rivista, false).opacity, 0);
    EXPECT_EQ(GlyphButtonStyle::foreground(rivista, true), rivista.accent);
    EXPECT_EQ(GlyphButtonStyle::foreground(classico, false), classico.text.withOpacity(0.72));
}

TEST(GlyphButton, SymbolsAreSemiboldInRivistaAndMediumInClassico)
{
    // The total alpha over a 24 px render measures how much ink a weight lays down; each step from
    // 400 to 500 to 600 must add more than 5%.
    const auto ink = [](int weight) {
        const QImage image = SymbolView::render("trash", 24, Qt::white, weight);
        double total = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                total += image.pixelColor(x, y).alphaF();
        return total;
    };
    EXPECT_GT(ink(500), ink(400) * 1.05);
    EXPECT_GT(ink(600), ink(500) * 1.05);
    // A translucent colour stays as translucent: the grown copies do not add up.
    const QImage faint = SymbolView::render("trash", 24, QColor::fromRgbF(1, 1, 1, 0.5), 600);
    int maximum = 0;
    for (int y = 0; y < faint.height(); ++y)
        for (int x = 0; x < faint.width(); ++x)
            maximum = std::max(maximum, faint.pixelColor(x, y).alpha());
    // Half-alpha white must peak near 128 (0.5 x 255 is 127.5, within 2), so heavier weights do
    // not stack overlapping translucent copies.
    EXPECT_NEAR(maximum, 128, 2);

    QmlHarness harness;
    // The same QML button must pick weight 600 under rivista and 500 under classico.
    for (const auto &[skin, weight] : {std::pair{"rivista", 600}, std::pair{"classico", 500}}) {
        const auto view = harness.view(QByteArray("import QtQuick\nimport Orvel\nimport Orvel.Shared\n"
                                                  "GlyphButton { symbol: 'trash'; label: 'Remove'; size: 24;"
                                                  " Skinned.skin: '")
            + skin + "' }");
        ASSERT_TRUE(view) << harness.errors().toStdString();
        SymbolView *symbol = view->item()->findChild<SymbolView *>();
        ASSERT_TRUE(symbol) << skin;
        EXPECT_EQ(symbol->weight(), weight) << skin;
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(PrimaryButtonStyle, ClassicoGradientRivistaPlainCapsule)
{
    // Classico runs a diagonal gradient from the accent to a fixed light green; rivista is one
    // solid fill in the text colour.
    const KitGradient classicoFill = PrimaryButtonStyle::fill(classico);
    EXPECT_EQ(classicoFill.from, classico.accent.toQColor());
    EXPECT_EQ(classicoFill.to, (SRGBColor{0.67, 0.86, 0.45, 1}).toQColor());
    EXPECT_EQ(classicoFill.direction, KitGradient::Direction::diagonal);
    EXPECT_EQ(PrimaryButtonStyle::fill(rivista), KitGradient::solid(rivista.text.toQColor()));
}

TEST(PrimaryButton, HoldsItsTitleThenTheGlyphAndGrowsWithTheTitle)
{
    QmlHarness harness;
    const auto view = harness.view(R"(
        import QtQuick
        import Orvel
        Column {
            PrimaryButton { objectName: "plain"; title: "Open" }
            PrimaryButton { objectName: "longer"; title: "Open Spotify now" }
            PrimaryButton { objectName: "glyph"; title: "Open"; glyph: "external" }
        })");
    ASSERT_TRUE(view) << harness.errors().toStdString();
    auto *plain = view->item()->findChild<QQuickItem *>("plain");
    auto *longer = view->item()->findChild<QQuickItem *>("longer");
    auto *glyph = view->item()->findChild<QQuickItem *>("glyph");
    auto *title = plain->property("contentItem").value<QQuickItem *>()->childItems().at(0);
    // The button is its title plus 36 across and plus 22 down.
    EXPECT_DOUBLE_EQ(plain->implicitWidth(), title->implicitWidth() + 36);
    EXPECT_DOUBLE_EQ(plain->implicitHeight(), title->implicitHeight() + 22);
    EXPECT_GT(longer->implicitWidth(), plain->implicitWidth());
    // The glyph sits after the title: 8 apart, 14 wide.
    EXPECT_DOUBLE_EQ(glyph->implicitWidth(), plain->implicitWidth() + 8 + 14);
    // Grabbing the frame forces layout, so the glyph's x position is valid when read below.
    view->grab(); // lays the row out
    auto *glyphView = glyph->property("contentItem").value<QQuickItem *>()->childItems().at(1);
    EXPECT_GT(glyphView->x(), title->implicitWidth());

    QSignalSpy clicked(plain, SIGNAL(clicked()));
    // The click lands at (10, 10) inside the plain button, which must emit clicked exactly once.
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, plain->mapToScene({10, 10}).toPoint());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(SelectionDotStyle, ClassicoSymbolsAtSizePlusNineRivistaDots)
{
    using Look = SelectionDotStyle::Look;
    // Classico draws a symbol 9 larger than the dot size (6 gives 15); rivista draws no symbol, at
    // the dot size, with 30% text colour when off.
    EXPECT_EQ(
        SelectionDotStyle::look(classico, true, 6), (Look{"checkmark.circle.fill", 15, classico.accent}));
    EXPECT_EQ(
        SelectionDotStyle::look(classico, false, 6), (Look{"circle", 15, classico.muted.withOpacity(0.31)}));
    EXPECT_EQ(SelectionDotStyle::look(rivista, true, 6), (Look{"", 6, rivista.text}));
    // Off is still visible.
    EXPECT_EQ(SelectionDotStyle::look(rivista, false, 6), (Look{"", 6, rivista.text.withOpacity(0.3)}));
}

TEST(KitShape, BrightnessLiftsThePictureAsItLiftsTheColours)
{
    KitShape::Style style;
    style.image = "PreviewArtwork";
    const QImage plain = KitShape::render({40, 40}, style);
    // 0.06 brightness lifts each channel by about 15 (0.06 x 255 is 15.3), capped at 255.
    style.brightness = 0.06;
    const QImage lit = KitShape::render({40, 40}, style);
    const QColor before = plain.pixelColor(20, 20), after = lit.pixelColor(20, 20);
    ASSERT_EQ(before.alpha(), 255);
    EXPECT_NEAR(after.red() - before.red(), std::min(15, 255 - before.red()), 1);
    EXPECT_NEAR(after.blue() - before.blue(), std::min(15, 255 - before.blue()), 1);
    // Coverage stays: a half-covered pixel is lifted by half as much.
    QImage half(1, 1, QImage::Format_ARGB32_Premultiplied);
    half.setPixel(0, 0, qRgba(10, 10, 10, 128));
    // The pixel is premultiplied: half brightness times alpha 128 adds 64, so 10 becomes 74, and
    // alpha stays 128.
    EXPECT_EQ(qRed(PressFeedback::brightened(half, 0.5).pixel(0, 0)), 74);
    EXPECT_EQ(qAlpha(PressFeedback::brightened(half, 0.5).pixel(0, 0)), 128);
}

TEST(KitShape, DiagonalFillAndBorderInsideTheEdge)
{
    KitShape::Style style;
    style.fill = {Qt::red, Qt::blue, KitGradient::Direction::diagonal};
    style.stroke = KitGradient::solid(Qt::white);
    style.strokeWidth = 1;
    // The image is 60 by 20 with a one-pixel white stroke on its edge pixels and a red-to-blue
    // diagonal fill inside.
    const QImage image = KitShape::render({60, 20}, style);
    // The border is one pixel inside the edge all round.
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(30, 19), QColor(Qt::white));
    EXPECT_GT(image.pixelColor(1, 1).red(), 230); // red at the top-leading corner
    EXPECT_GT(image.pixelColor(58, 18).blue(), 230);
    // Bands run parallel to the other diagonal: these two lie on the middle band.
    const QColor a = image.pixelColor(7, 17), b = image.pixelColor(52, 2);
    EXPECT_NEAR(a.red(), 128, 3);
    EXPECT_NEAR(b.red(), 128, 3);

    style.capsule = true;
    const QImage capsule = KitShape::render({60, 20}, style);
    // In capsule form the rounded corner is empty, while the middle of the left edge is still the
    // white stroke, hence green above 200.
    EXPECT_EQ(capsule.pixelColor(0, 0).alpha(), 0);
    EXPECT_GT(capsule.pixelColor(0, 10).green(), 200);
}

TEST(HelpTip, ShowsAfterTheRestingDelayAndHidesOnLeave)
{
    ManualScheduler scheduler;
    ScopedScheduler installed(scheduler);
    QStringList shown;
    int hidden = 0;
    HelpTip::setDisplay({[&](const QPoint &, const QString &text, const SkinPalette &) { shown << text; },
        [&] { ++hidden; }});
    // The shared_ptr's deleter runs when the test leaves scope, even after a failed assertion, and
    // puts back the default display.
    const std::shared_ptr<void> restore(nullptr, [](void *) { HelpTip::setDisplay({}); });

    QmlHarness harness;
    const auto view = harness.view(R"(
        import QtQuick
        import Orvel
        GlyphButton { glyph: "pin"; label: "Pin the player" })");
    ASSERT_TRUE(view) << harness.errors().toStdString();
    auto *tip = view->item()->findChild<HelpTip *>();
    ASSERT_TRUE(tip);

    tip->setActive(true);
    // Leaving after 0.5 s cancels the tip, and one more second shows nothing.
    scheduler.advance(0.5);
    tip->setActive(false); // left before the delay: nothing shows
    scheduler.advance(1);
    EXPECT_TRUE(shown.isEmpty());

    tip->setActive(true);
    // The delay falls between 0.69 and 0.71 s: nothing shows at 0.69, and the label shows once
    // 0.02 more passes.
    scheduler.advance(0.69);
    EXPECT_TRUE(shown.isEmpty());
    scheduler.advance(0.02);
    EXPECT_EQ(shown, QStringList{"Pin the player"});
    EXPECT_TRUE(tip->shown());
    // Going inactive while shown calls the hide hook exactly once.
    tip->setActive(false);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(tip->shown());
}

TEST(HelpTip, TheSystemTipDrawsMarkupAsTyped)
{
    // QToolTip takes anything that looks like markup as rich text.
    const QString typed = R"(<img src="http://127.0.0.1:1/t.png"><b>Bold</b> & more)";
    QTextDocument drawn;
    // systemText must escape the typed text, so it reads back unchanged and no image element is
    // created.
    drawn.setHtml(HelpTip::systemText(typed));
    EXPECT_EQ(drawn.toPlainText(), typed);
    EXPECT_EQ(drawn.toHtml().count("<img"), 0);
}

// The shape's one picture is made again whenever its size or look changes,
// and an empty shape draws nothing.
TEST(KitShape, ItsPictureFollowsItsSizeAndLook)
{
    QmlHarness harness;
    auto view = harness.view(
        QmlSource("import QtQuick\nimport Orvel\n"
                  "Rectangle { width: 60; height: 30; color: 'black'\n"
                  "    KitShape { objectName: 'shape'; width: 20.4; height: 30; fill: 'red' }\n"
                  "}"));
    ASSERT_TRUE(view);
    auto *shape = view->item()->findChild<QQuickItem *>(QStringLiteral("shape"));
    ASSERT_TRUE(shape);
    // The shape is 20.4 wide on a black 60 by 30 parent; column 40 lies outside it.
    QImage frame = view->grab();
    EXPECT_EQ(frame.pixelColor(10, 15), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(19, 15), QColor(Qt::red)); // whole points, as painted items draw
    EXPECT_EQ(frame.pixelColor(40, 15), QColor(Qt::black));

    // Widening to 50 and changing the fill must each redraw the picture.
    shape->setWidth(50);
    frame = view->grab();
    EXPECT_EQ(frame.pixelColor(40, 15), QColor(Qt::red));
    shape->setProperty("fill", QColor(Qt::blue));
    frame = view->grab();
    EXPECT_EQ(frame.pixelColor(10, 15), QColor(Qt::blue));
    EXPECT_EQ(frame.pixelColor(40, 15), QColor(Qt::blue));
    // At zero width the shape draws nothing, and the black parent shows through.
    shape->setWidth(0);
    frame = view->grab();
    EXPECT_EQ(frame.pixelColor(10, 15), QColor(Qt::black));
}

// A reader's Press clicks a kit button as Space does: once, and not when the
// button is dimmed, inside a dimmed item or hidden.
TEST(KitButton, AReadersPressClicksOnlyAButtonThatCouldBeClicked)
{
    QmlHarness harness;
    const auto view = harness.view(R"(
        import QtQuick
        import Orvel
        Column {
            component Counted: KitButton { property int clicks: 0; width: 20; height: 20; onClicked: clicks++ }
            Counted { objectName: "shown" }
            Counted { objectName: "dimmed"; enabled: false }
            Item { enabled: false; width: 20; height: 20; Counted { objectName: "insideDimmed" } }
            Counted { objectName: "hidden"; visible: false }
        })");
    ASSERT_TRUE(view) << harness.errors().toStdString();
    // Only the visible, enabled button whose ancestors are enabled counts a click from the
    // accessibility press action.
    for (const auto &[name, clicks] :
        {std::pair{"shown", 1}, {"dimmed", 0}, {"insideDimmed", 0}, {"hidden", 0}}) {
        auto *button = view->item()->findChild<QQuickItem *>(name);
        ASSERT_TRUE(button) << name;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(accessible && accessible->actionInterface()) << name;
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(button->property("clicks").toInt(), clicks) << name;
    }
}

// A Return held down on a button that opens a sheet presses it once, and its
// repeats do not reach the sheet's default either. (That every button of every
// window presses once held down, the window walks check.)
TEST(KitButton, AReturnHeldDownOnAnOpenerLeavesTheSheetAlone)
{
    QmlHarness harness;
    const auto view = harness.view(R"(
        import QtQuick
        import Orvel
        Column {
            property int saves: 0
            KitButton { objectName: "opener"; property int clicks: 0; width: 20; height: 20
                        onClicked: { clicks++; field.forceActiveFocus() } }
            FocusScope {
                id: sheet
                width: 20; height: 20
                Keys.onReturnPressed: event => { if (!FocusedButton.press(sheet, event)) saves++; }
                TextInput { id: field; width: 20; height: 20 }
            }
        })");
    ASSERT_TRUE(view) << harness.errors().toStdString();
    QWindow *window = view->window();
    // The window must be active for the simulated keys to reach the focused item.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto *opener = view->item()->findChild<QQuickItem *>("opener");
    ASSERT_TRUE(opener);
    opener->forceActiveFocus(Qt::TabFocusReason);
    // Down, three repeats as X tells them (presses only), up.
    for (int press = 0; press < 4; ++press)
        QTest::simulateEvent(window, true, Qt::Key_Return, {}, QStringLiteral("\r"), press > 0);
    QTest::simulateEvent(window, false, Qt::Key_Return, {}, QStringLiteral("\r"), false);
    EXPECT_EQ(opener->property("clicks").toInt(), 1);
    EXPECT_EQ(view->item()->property("saves").toInt(), 0);
}

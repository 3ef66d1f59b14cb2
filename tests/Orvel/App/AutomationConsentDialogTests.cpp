/*
 * Tests the question that asks whether an app may be automated. AutomationConsentBox is tested
 * directly, through AutomationPermission with an AutomationConsentRecord file, and through the
 * ConsentPrompt that automationConsentDialog returns. askAgain and the prompt return only once the
 * modal box closes, so the tests queue a zero-delay QTimer callback that finds the box as the
 * active modal widget and answers it. The checks cover which inputs answer, keyboard and
 * accessibility paths, skin colours, fonts, text contrast and the icon. One test also reads X
 * properties under openbox to see whether the box is made the dashboard's dialog.
 */
#include "AccessibleTree.h"
#include "Assets.h"
#include "AutomationConsentDialog.h"
#include "PopupStyle.h"
#include "TemporaryHome.h"
#include "X11Server.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QQuickWindow>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

// Only the two buttons answer the consent question; a dismissed question is
// asked again next time.
TEST(AutomationConsentBox, OnlyTheButtonsAnswerEscapeAndClosingLeaveItOpen)
{
    // Each case pairs a way to end the box with the answer it should leave. nullopt means
    // unanswered, so Escape and close hide the box without an answer, while each button gives true
    // or false.
    const std::pair<std::function<void(AutomationConsentBox &)>, std::optional<bool>> cases[]
        = {{[](AutomationConsentBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }, std::nullopt},
            {[](AutomationConsentBox &box) { box.close(); }, std::nullopt},
            {[](AutomationConsentBox &box) { box.allowButton()->click(); }, true},
            {[](AutomationConsentBox &box) { box.denyButton()->click(); }, false}};
    // A new box per case, so no earlier answer carries over.
    for (const auto &[act, answer] : cases) {
        AutomationConsentBox box(QStringLiteral("com.spotify.client"));
        box.show();
        act(box);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.answer(), answer);
    }
}

TEST(AutomationConsentBox, ADismissedPromptRecordsNothingAndAsksAgainNextTime)
{
    TemporaryHome home;
    const AutomationConsentRecord record(home.path("automation.json"));
    // The permission asks through the dialog prompt and stores answers in the record file, which
    // does not exist yet in the fresh home.
    const AutomationPermission permission(record, automationConsentDialog());
    int shown = 0;
    // Dismiss each question the moment it is on screen.
    const auto dismissNext = [&] {
        // The zero-delay shot runs only once askAgain's modal loop spins, when the box is the
        // active modal widget. If none is, shown stays put and the count check below fails.
        QTimer::singleShot(0, qApp, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                ++shown;
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
    };
    dismissNext();
    // Escape gives no answer, and the record keeps none for the app.
    EXPECT_EQ(permission.askAgain(QStringLiteral("com.spotify.client")), std::nullopt);
    EXPECT_EQ(record.answer(QStringLiteral("com.spotify.client")), std::nullopt);
    dismissNext();
    EXPECT_EQ(permission.askAgain(QStringLiteral("com.spotify.client")), std::nullopt);
    // Two shows prove the dismissed question was asked again rather than remembered.
    EXPECT_EQ(shown, 2);
    // With nothing ever stored, the record file was never written.
    EXPECT_FALSE(QFile::exists(home.path("automation.json")));
}

// Enter presses the button the keyboard is on, as on the desktop, and the
// answer is stored; with neither button focused it goes to the default.
TEST(AutomationConsentBox, EnterPressesTheFocusedButtonAndOtherwiseTheDefault)
{
    enum class Focus { allow, deny, none };
    // Focus on allow gives true with either Return or keypad Enter, focus on deny gives false, and
    // with no focus Enter goes to the default, which these cases expect to be deny.
    const std::tuple<Focus, Qt::Key, bool> cases[] = {{Focus::allow, Qt::Key_Return, true},
        {Focus::allow, Qt::Key_Enter, true}, {Focus::deny, Qt::Key_Return, false},
        {Focus::none, Qt::Key_Return, false}, {Focus::none, Qt::Key_Enter, false}};
    for (const auto &[focus, key, allowed] : cases) {
        // Failures are tagged with the Focus value as an integer: 0 allow, 1 deny, 2 none.
        SCOPED_TRACE(int(focus));
        // A fresh home per case, so each case starts with an empty record.
        TemporaryHome home;
        const AutomationConsentRecord record(home.path("automation.json"));
        const AutomationPermission permission(record, automationConsentDialog());
        // Init-captures copy focus and key into the queued lambda, which runs inside askAgain's
        // modal loop.
        QTimer::singleShot(0, qApp, [&, focus = focus, key = key] {
            auto *box = qobject_cast<AutomationConsentBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            box->activateWindow();
            // The box must be the active window before Tab can move keyboard focus between its
            // buttons.
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            // For Focus::none the deny button is still the one tabbed to, and its focus is then
            // cleared.
            QPushButton *wanted = focus == Focus::allow ? box->allowButton() : box->denyButton();
            const auto type = [box](Qt::Key typed) {
                // Keys go to the focused child, or to the box itself when nothing has focus, which
                // is how the none cases reach the default button.
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, typed);
            };
            // Tab to the button, as a keyboard user does.
            for (int i = 0; i < 3 && box->focusWidget() != wanted; ++i)
                type(Qt::Key_Tab);
            // Up to three Tabs should land on either button; if they do not, this check fails but
            // the key is still typed.
            EXPECT_EQ(box->focusWidget(), wanted);
            if (focus == Focus::none)
                wanted->clearFocus();
            type(key);
        });
        // askAgain returns after the queued key press closes the box, and the record must then
        // hold the same answer.
        EXPECT_EQ(permission.askAgain(QStringLiteral("com.spotify.client")), allowed);
        EXPECT_EQ(record.answer(QStringLiteral("com.spotify.client")), allowed);
    }
}

// Asked over the window the user acted in, in each skin: Tab and Shift+Tab
// go round both buttons, each drawn otherwise with the keyboard on it; Space,
// Return and a reader's Press answer as a click does; every line is heard;
// once answered, the keyboard is back on that window.
TEST(AutomationConsentBox, TheQuestionIsWalkedByKeyboardAndReader)
{
    const AccessibleTree::Reading reading;
    enum class Press { space, enter, reader };
    // Two skins, two answers and three ways to press make 12 cases, each with its own owner window
    // and box.
    for (const Skin skin : {Skin::classico, Skin::rivista})
        for (const bool allow : {true, false})
            for (const Press press : {Press::space, Press::enter, Press::reader}) {
                SCOPED_TRACE(toRawValue(skin).toStdString() + (allow ? " allow " : " deny ")
                    + std::to_string(int(press)));
                QWidget owner;
                owner.resize(600, 400);
                owner.show();
                owner.activateWindow();
                // The owner is active before the box opens, so the last check can see activation
                // return to it.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
                AutomationConsentBox box(QStringLiteral("com.spotify.client"), SkinPalette(skin, Aura()));
                // placeOver takes the owner's QWindow, which exists only once the owner is shown.
                box.placeOver(*owner.windowHandle());
                box.setModal(true);
                box.show();
                // As a window manager gives a dialog the keyboard; offscreen, nothing does.
                box.windowHandle()->requestActivate();
                // Keys typed before the box's window holds focus could land on the owner.
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box.windowHandle(); }));
                const auto type = [&box](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                    QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key, modifiers);
                };
                QStringList heard;
                QList<QAccessibleInterface *> nodes;
                // Names and descriptions from the whole accessible tree under the box are
                // gathered, and each non-empty label text must appear somewhere in their joined
                // text.
                AccessibleTree::collect(QAccessible::queryAccessibleInterface(&box), nodes);
                for (QAccessibleInterface *node : nodes)
                    heard << node->text(QAccessible::Name) << node->text(QAccessible::Description);
                for (QLabel *label : box.findChildren<QLabel *>()) {
                    const QString words = label->text().trimmed();
                    EXPECT_TRUE(words.isEmpty() || heard.join('\n').contains(words)) << words.toStdString();
                }
                QSet<QWidget *> reached;
                // Two Tabs then two Shift+Tabs. The set of widgets reached must be exactly the two
                // buttons, so no label or other widget takes focus.
                for (int step = 0; step < 4; ++step) {
                    type(step < 2 ? Qt::Key_Tab : Qt::Key_Backtab,
                        step < 2 ? Qt::NoModifier : Qt::ShiftModifier);
                    QWidget *focused = box.focusWidget();
                    ASSERT_TRUE(focused && focused->isVisible());
                    reached << focused;
                    // The focused button is grabbed with focus and again without it, and identical
                    // images fail. Focus is then restored so the next step starts from the same
                    // button.
                    const QImage ringed = focused->grab().toImage();
                    focused->clearFocus();
                    EXPECT_NE(ringed, focused->grab().toImage()) << "the keyboard's button is not drawn so";
                    focused->setFocus(Qt::TabFocusReason);
                }
                EXPECT_EQ(reached, (QSet<QWidget *>{box.allowButton(), box.denyButton()}));
                QPushButton *const wanted = allow ? box.allowButton() : box.denyButton();
                wanted->setFocus(Qt::TabFocusReason);
                if (press == Press::reader) {
                    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(wanted);
                    ASSERT_TRUE(node && node->actionInterface());
                    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                } else {
                    type(press == Press::space ? Qt::Key_Space : Qt::Key_Return);
                }
                // Qt clicks a button a reader pressed once it has shown it down.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 2000));
                EXPECT_EQ(box.answer(), allow);
                // Once the box is closed, the owner window must be active again.
                EXPECT_TRUE(QTest::qWaitForWindowActive(&owner)) << "the keyboard is not back on the window";
            }
}

// The question stands on the app's popup panel in each skin, its words and
// buttons readable there, not in the desktop's own style.
TEST(AutomationConsentBox, TheQuestionIsDrawnInTheSkinWithReadableText)
{
    // Relative luminance in sRGB. Each 0–255 channel is linearised, divided by 12.92 up to 0.03928
    // and raised by the 2.4 curve above it, then weighted 0.2126, 0.7152 and 0.0722. A channel of
    // 255 gives 1.0, so white scores 1 and black 0.
    const auto luminance = [](QRgb rgb) {
        const auto channel = [](int v) {
            const double c = v / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        const SkinPalette palette(skin, Aura());
        AutomationConsentBox box(QStringLiteral("com.spotify.client"), palette);
        box.show();
        const QImage picture = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb ground = PopupStyle::look(palette).ground.toQColor().rgb();
        // The pixel 2 px in from the left edge at mid height must be exactly the popup ground,
        // showing the box is painted in the skin.
        EXPECT_EQ(picture.pixel(2, picture.height() / 2), ground);
        for (QWidget *part : box.findChildren<QWidget *>()) {
            if (!qobject_cast<QLabel *>(part) && !qobject_cast<QPushButton *>(part))
                continue;
            // Only text labels and buttons are judged; a label holding a pixmap is the icon.
            if (qobject_cast<QLabel *>(part) && !qobject_cast<QLabel *>(part)->pixmap().isNull())
                continue;
            const QRect area(part->mapTo(&box, QPoint()), part->size());
            // A button is judged against its own face, sampled 3 px inside its left edge at mid
            // height, and a label against the popup ground.
            const QRgb under = qobject_cast<QPushButton *>(part)
                ? picture.pixel(area.left() + 3, area.center().y())
                : ground;
            // Starts at 1, a colour's ratio with itself, and keeps the highest ratio of any pixel
            // against the background. White on black gives (1+0.05)/(0+0.05) = 21.
            double best = 1;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const double a = luminance(picture.pixel(x, y)), b = luminance(under);
                    best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
                }
            // At least one pixel must reach 4.5:1 against its background.
            EXPECT_GE(best, 4.5) << part->metaObject()->className();
        }
    }
}

// Every line, the question, its detail and both buttons, is in the popups'
// type, beside Orvel's own icon rather than the style's question balloon.
TEST(AutomationConsentBox, EveryLineIsInThePopupsTypeBesideOrvelsOwnIcon)
{
    // The popup menu font, compared by family and pixel size.
    const QFont type = PopupStyle::menuFont().toQFont();
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        SCOPED_TRACE(toRawValue(skin).toStdString());
        AutomationConsentBox box(QStringLiteral("com.spotify.client"), SkinPalette(skin, Aura()));
        box.show();
        QLabel *icon = nullptr;
        int lines = 0;
        for (QWidget *part : box.findChildren<QWidget *>()) {
            auto *label = qobject_cast<QLabel *>(part);
            // A label with a pixmap is the icon; if there are several, the last one found is kept.
            if (label && !label->pixmap().isNull()) {
                icon = label;
                continue;
            }
            if (!label && !qobject_cast<QPushButton *>(part))
                continue;
            ++lines;
            const QString text = label ? label->text() : qobject_cast<QPushButton *>(part)->text();
            EXPECT_EQ(part->font().family(), type.family()) << text.toStdString();
            EXPECT_EQ(part->font().pixelSize(), type.pixelSize()) << text.toStdString();
            // fontInfo reports the font actually resolved, so this fails when the family is set
            // but not available.
            EXPECT_EQ(part->fontInfo().family(), type.family()) << "drawn in " << text.toStdString();
        }
        // The question, its detail and the two buttons make four text parts.
        EXPECT_EQ(lines, 4);
        ASSERT_TRUE(icon);
        const QPixmap shown = icon->pixmap();
        const QImage picture = shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The style's question icon is rendered at the shown icon's size and pixel ratio, so both
        // comparisons are pixel for pixel.
        const QImage balloon = box.style()
                                   ->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &box)
                                   .pixmap(shown.deviceIndependentSize().toSize(), shown.devicePixelRatio())
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_NE(picture, balloon);
        EXPECT_EQ(picture, Assets::image(QStringLiteral("AppIcon"), picture.size()));
    }
}

// On openbox: asked while the dashboard is open, the question is the
// dashboard's dialog, centred on it, without a maximise button and with a
// title bar as dark as its skin; with the
// dashboard closed, minimised or on another workspace it stands on its own,
// where the user is.
TEST(ConsentQuestionOnOpenbox, AskedOverTheOpenDashboardItIsItsDialog)
{
    if (!X11Server::underWindowManager())
        GTEST_SKIP() << "needs an X server with a window manager (tests/support/run-with-openbox)";
    QQuickWindow dashboard;
    dashboard.setGeometry(300, 120, 800, 600);
    // The owner callback returns the dashboard each time the prompt asks. The test expects the box
    // to be transient for it only while the dashboard is open.
    auto surroundings = std::make_shared<ConsentSurroundings>();
    surroundings->owner = [&]() -> QWindow * { return &dashboard; };
    const ConsentPrompt ask = automationConsentDialog(surroundings);
    enum class Dashboard { open, closed, minimised, elsewhere };
    // An open state follows closed and minimised and comes before elsewhere, checking the box is
    // the dashboard's dialog again once it is shown normally.
    for (const Dashboard state : {Dashboard::open, Dashboard::closed, Dashboard::open, Dashboard::minimised,
             Dashboard::open, Dashboard::elsewhere}) {
        SCOPED_TRACE(int(state));
        const bool open = state == Dashboard::open;
        // The window id as a decimal string for wmctrl's -i option.
        const QString dashboardId = QString::number(dashboard.winId());
        if (state == Dashboard::closed) {
            dashboard.hide();
        } else {
            dashboard.showNormal();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dashboard));
        }
        if (state == Dashboard::minimised)
            dashboard.showMinimized();
        if (state == Dashboard::elsewhere) {
            // Moves the dashboard to workspace 1; it is moved back to 0 after the question is
            // answered.
            ASSERT_EQ(X11Server::run("wmctrl", {"-i", "-r", dashboardId, "-t", "1"}), 0);
        }
        if (!open && state != Dashboard::closed) {
            // Waits until the dashboard is no longer exposed, so it is hidden when the question is
            // asked.
            ASSERT_TRUE(X11Server::within2s([&] { return !dashboard.isExposed(); }));
        }
        QTimer::singleShot(0, qApp, [&] {
            auto *box = qobject_cast<AutomationConsentBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            const QString id = QString::number(box->winId());
            const auto property = [&](const char *name) {
                return X11Server::output("xprop", {"-id", id, name});
            };
            // Judged once openbox manages it and has said what it allows.
            EXPECT_TRUE(
                X11Server::within2s([&] { return property("_NET_WM_ALLOWED_ACTIONS").contains("CLOSE"); }));
            const bool transient
                = property("WM_TRANSIENT_FOR").contains(QStringLiteral("0x%1").arg(dashboard.winId(), 0, 16));
            EXPECT_EQ(transient, open);
            // Its title bar as dark as its skin.
            EXPECT_EQ(property("_GTK_THEME_VARIANT"), "_GTK_THEME_VARIANT(UTF8_STRING) = \"dark\"\n");
            if (open) {
                EXPECT_FALSE(property("_NET_WM_ALLOWED_ACTIONS").contains("MAXIMIZE"));
                // Centres may differ by at most 4 px summed across x and y, allowing for rounding
                // by the window manager.
                EXPECT_TRUE(X11Server::within2s([&] {
                    return (box->geometry().center() - dashboard.geometry().center()).manhattanLength() <= 4;
                })) << box->geometry().center().x()
                    << "," << box->geometry().center().y();
            }
            // Clicking allow ends the modal loop so that ask returns true.
            box->allowButton()->click();
        });
        // ask blocks until the queued lambda has checked the box and clicked allow.
        EXPECT_EQ(ask(QStringLiteral("com.spotify.client")), true);
        if (state == Dashboard::elsewhere) {
            ASSERT_EQ(X11Server::run("wmctrl", {"-i", "-r", dashboardId, "-t", "0"}), 0);
        }
    }
}

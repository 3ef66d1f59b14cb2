/*
 * Builds the gallery scenes that show popups: the skill slot editor's menu, context menus, help
 * tips, the automation consent dialog, a desktop widget's menu and the tray menu. Most scenes are
 * written once and doubled by bothSkins, which names each copy and wraps its setup so the skin is
 * set first. onGround wraps an inline view in a ground-coloured rectangle. Each scene's act runs
 * once the view is shown and opens its popup through openContextMenu, restPointerOn or a QMenu
 * made on the spot, while named finds the item to act on. The consent scenes use the widget hook
 * instead of QML and are named by hand.
 */
#include "AutomationConsentDialog.h"
#include "DashboardState.h"
#include "HelpTip.h"
#include "Preferences.h"
#include "Scene.h"
#include "StatusItem.h"
#include "WidgetMenu.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QQuickItem>
#include <tuple>

// The popups open: the slot editor's menu, context menus and help tips; the
// consent question, a dialog on the popups' panel.
namespace {
// The first shortcut and the inline SkillSlotView below share this id, so the slot's shortcut
// matches a stored one.
const QString morning = QStringLiteral("6A1B7C3E-0D5F-4E2A-9B8C-1F2E3D4C5B6A");

// Three shortcuts, the second without a glyph argument. Each link is dereferenced straight from
// SpotifyLink::parse, so every literal must parse.
QList<MusicShortcut> shortcuts()
{
    return {MusicShortcut(QUuid(morning), QStringLiteral("Morning Run"),
                *SpotifyLink::parse("spotify:playlist:37i9dQZF1DX76Wlfdnj7AP"), SkillGlyph::run),
        MusicShortcut(QUuid(QStringLiteral("7B2C8D4F-1E6A-4F3B-8C9D-2A3B4C5D6E7F")),
            QStringLiteral("For Emma, Forever Ago"),
            *SpotifyLink::parse("spotify:album:4pox3k0BqNSIr2T3fYUE2e")),
        MusicShortcut(QUuid(QStringLiteral("8C3D9E5A-2F7B-4A4C-9D0E-3B4C5D6E7F80")),
            QStringLiteral("Holocene"), *SpotifyLink::parse("spotify:track:4fbvXwMTXPWaFyaMWUm9CR"),
            SkillGlyph::heart)};
}

// Lists the shortcuts and puts the first into slot 0 of the skill bar. The harness is unused; the
// parameter is there so the function fits a Scene's setup. The bar takes its id from
// state.shortcuts, so the list must be filled first.
void withShortcuts(ScriptedState &state, QmlHarness &)
{
    state.shortcuts = shortcuts();
    SkillBar bar;
    bar.assign(state.shortcuts.at(0).id, 0);
    state.root().preferences().setSkills(bar);
}

// Makes two copies of scene, one per skin, named "<view>.<skin's raw value>.<stateName>". The
// scene's own setup is copied out and captured by value, because scene may be a temporary. The
// wrapper sets the skin before running that setup, so the setup sees the skin; an empty setup only
// sets the skin.
QList<Scene> bothSkins(const QString &view, const QString &stateName, const Scene &scene)
{
    QList<Scene> result;
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        Scene copy = scene;
        copy.name = QStringList{view, toRawValue(skin), stateName}.join(QLatin1Char('.'));
        const auto setup = scene.setup;
        copy.setup = [skin, setup](ScriptedState &state, QmlHarness &harness) {
            state.root().preferences().setSkin(skin);
            if (setup)
                setup(state, harness);
        };
        result << copy;
    }
    return result;
}

// Wraps view in a Rectangle of the skin's ground colour with size as its implicit size. Scenes
// here leave Scene::size empty, so the picture takes that implicit size. view is pasted in as QML
// text and must be a complete object declaration.
QmlSource onGround(const QByteArray &view, QSize size)
{
    return QmlSource(
        "import QtQuick\nimport Orvel\nimport Orvel.Shared\nRectangle { color: Skinned.palette.ground\n"
        "  implicitWidth: "
        + QByteArray::number(size.width()) + "; implicitHeight: " + QByteArray::number(size.height()) + "\n  "
        + view + " }");
}

// A shown item of the window by name, also in the overlay where popups lie.
QQuickItem *named(QQuickItem *root, const char *name)
{
    // Walks breadth-first from the window's content item rather than from root, so items outside
    // the view's own tree are found too. The first visible match in that order wins; nullptr comes
    // back when nothing matches.
    QList<QQuickItem *> pending{root->window()->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == QLatin1String(name) && item->isVisible())
            return item;
        pending << item->childItems();
    }
    return nullptr;
}
} // namespace

void openContextMenu(QQuickItem *item)
{
    // A failed named lookup arrives here as null and leaves the scene without a menu.
    if (!item)
        return;
    // The cursor goes to the item's centre in global coordinates before popup is invoked, so the
    // menu opens under the pointer.
    QCursor::setPos(item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    // An item without a menu property yields a null QObject, and no popup is invoked.
    if (auto *model = item->property("menu").value<QObject *>())
        QMetaObject::invokeMethod(model, "popup");
    // The pointer moves onto the first entry.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        menu->setActiveAction(menu->actions().value(0));
}

void restPointerOn(ScriptedState &state, QQuickItem *item)
{
    // Only a HelpTip that is a direct child of the item counts. A null item or a missing tip does
    // nothing.
    auto *tip = item ? item->findChild<HelpTip *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!tip)
        return;
    tip->setActive(true);
    // Advancing the manual clock 0.1 past HelpTip::delay shows the tip as if the pointer had
    // rested, without waiting in real time.
    state.scheduler.advance(HelpTip::delay + 0.1);
}

void focusByKeyboard(QQuickItem *root, const QString &name, int index)
{
    QList<QQuickItem *> pending{root};
    while (root && !pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        // The && stops before index-- unless the item is visible and has the name, so only matches
        // count down. For example, index 2 focuses the third such item in breadth-first order. A
        // null root or no match leaves focus unchanged.
        if (item->objectName() == name && item->isVisible() && index-- == 0) {
            item->forceActiveFocus(Qt::TabFocusReason);
            return;
        }
        pending << item->childItems();
    }
}

QList<Scene> popupScenes()
{
    QList<Scene> scenes;
    // The editor's menu, opened from its button.
    const auto openMenu = [](ScriptedState &state, QQuickItem *root) {
        // Pending work from setup settles before the button named shortcutMenu is clicked. If no
        // such button is shown, no menu opens.
        state.scheduler.runUntilIdle();
        if (QQuickItem *button = named(root, "shortcutMenu"))
            QMetaObject::invokeMethod(button, "clicked");
    };
    // The name is left empty for bothSkins to fill. Slot 0 is selected on the dashboard, and
    // withShortcuts has filled it, so the editor works on a filled slot.
    Scene page{{}, onGround("SkillSettingsView { x: 20; y: 20; width: 660 }", {700, 760}), {}, {},
        [](ScriptedState &state, QmlHarness &harness) {
            withShortcuts(state, harness);
            state.root().dashboardState().setSkillSlot(0);
        },
        openMenu};
    scenes << bothSkins("SkillSettingsView", "menuOpen", page);
    // This editor scene runs no setup, so no shortcuts exist and the menu shows its empty case.
    // PopupGround takes the editor's size.
    const QByteArray editor = "PopupGround { x: 20; y: 20; width: editor.width; height: editor.height\n"
                              "    SkillSlotEditor { id: editor; index: 3 } }";
    scenes << bothSkins(
        "SkillSlotEditor", "menuNoShortcuts", {{}, onGround(editor, {380, 260}), {}, {}, {}, openMenu});

    // Context menus: a filled skill slot's, a shortcut row's.
    scenes << bothSkins("SkillSlotView", "contextMenu",
        {{},
            onGround("SkillSlotView { objectName: 'slot'; x: 20; y: 20; size: 40; index: 0\n"
                     "    shortcut: ({shortcutID: '"
                    + morning.toLatin1() + "', title: 'Morning Run', kind: 'playlist', glyph: 'run'}) }",
                {260, 200}),
            {}, {}, withShortcuts,
            [](ScriptedState &, QQuickItem *root) { openContextMenu(named(root, "slot")); }});
    scenes << bothSkins("ShortcutListView", "contextMenu",
        {{}, onGround("ShortcutListView { x: 20; y: 20; width: 260 }", {300, 240}), {}, {}, withShortcuts,
            [](ScriptedState &, QQuickItem *root) { openContextMenu(named(root, "shortcutRow")); }});

    // Help tips, once the pointer has rested.
    scenes << bothSkins("GlyphButton", "helpTip",
        {{},
            onGround(
                "GlyphButton { objectName: 'button'; x: 85; y: 20; glyph: 'pin'; label: 'Pin the player' }",
                {200, 90}),
            {}, {}, {},
            [](ScriptedState &state, QQuickItem *root) { restPointerOn(state, named(root, "button")); }});
    scenes << bothSkins("ShortcutListView", "helpTip",
        {{}, onGround("ShortcutListView { x: 20; y: 20; width: 260 }", {300, 160}), {}, {}, withShortcuts,
            [](ScriptedState &state, QQuickItem *root) {
                restPointerOn(state, named(root, "shortcutRow"));
            }});

    // The consent question for Spotify, and for an application it has no name for.
    for (const auto &[stateName, application] :
        {std::pair{"spotify", "com.spotify.client"}, std::pair{"otherApplication", "org.example.Player"}}) {
        // The skins are looped by hand because a widget scene is built directly, with its name
        // written here.
        for (const Skin skin : {Skin::classico, Skin::rivista}) {
            const QString id = QString::fromLatin1(application);
            // The qml is an empty QUrl; the widget factory makes the consent box in the palette it
            // is given. id is captured by value because the factory runs after the loop ends.
            scenes << Scene{
                QStringList{QStringLiteral("ConsentQuestion"), toRawValue(skin), stateName}.join('.'), QUrl(),
                {}, {}, {}, {},
                [id](ScriptedState &, const SkinPalette &palette) -> std::unique_ptr<QWidget> {
                    return std::make_unique<AutomationConsentBox>(id, palette);
                }};
        }
    }

    // A desktop widget's menu, as the widget host opens it: in the skin the
    // app wrote for the widgets, the pointer on its first entry.
    scenes << bothSkins("WidgetMenu", "open",
        {{},
            QmlSource(
                "import QtQuick\nRectangle { color: '#2e3440'; implicitWidth: 240; implicitHeight: 120 }"),
            {}, {}, {}, [](ScriptedState &state, QQuickItem *root) {
                const auto nothing = [] {};
                // The menu is released from its unique_ptr and deletes itself on close through
                // WA_DeleteOnClose. Both callbacks are no-ops, so choosing an entry does nothing.
                QMenu *menu
                    = WidgetMenu::make(WidgetMenu::palette(state.store()), nothing, nothing).release();
                menu->setAttribute(Qt::WA_DeleteOnClose);
                // Pops up 24 points in from the window's top-left corner, mapped to global
                // coordinates.
                menu->popup(root->window()->mapToGlobal(QPoint(24, 24)));
                menu->setActiveAction(menu->actions().value(0));
            }});

    // The tray menu a plain click opens, with nothing playing, with a track
    // and with a title of 100 kB and many lines, in the current skin, the
    // pointer on its first live entry.
    QString longTitle;
    // Each appended line is 57 characters including its CRLF. The loop therefore stops after 1755
    // lines at 100,035 characters, the first length past 100,000.
    while (longTitle.size() < 100'000)
        longTitle += QStringLiteral("Concerto for the Longest Night in Twelve Parts & a Coda\r\n");
    // Each tuple gives the state name, the track title (none when idle) and the backdrop width;
    // the long title gets 520 instead of 300.
    for (const auto &[stateName, track, width] : {std::tuple{"idle", std::optional<QString>(), 300},
             std::tuple{"playing", std::optional<QString>("Holocene"), 300},
             std::tuple{"longTitle", std::optional<QString>(longTitle), 520}}) {
        scenes << bothSkins("StatusMenu", stateName,
            {{},
                QmlSource("import QtQuick\nRectangle { color: '#2e3440'; implicitWidth: "
                    + QByteArray::number(width) + "; implicitHeight: 380 }"),
                {}, {}, {}, [track](ScriptedState &state, QQuickItem *root) {
                    // The menu has no parent and deletes itself on close. It is filled with a
                    // no-op action handler, then styled with the skin bothSkins set and the
                    // state's aura.
                    auto *menu = new QMenu;
                    menu->setAttribute(Qt::WA_DeleteOnClose);
                    StatusItem::fill(*menu, AppDelegate::statusMenuItems(track, true, false),
                        [](AppDelegate::MenuAction) {});
                    StatusItem::style(*menu, SkinPalette(state.root().preferences().skin(), state.aura()));
                    menu->popup(root->window()->mapToGlobal(QPoint(24, 24)));
                    // The first enabled action that is not a separator becomes active. If none
                    // qualifies, no action is active.
                    for (QAction *action : menu->actions()) {
                        if (action->isEnabled() && !action->isSeparator()) {
                            menu->setActiveAction(action);
                            break;
                        }
                    }
                }});
    }
    return scenes;
}

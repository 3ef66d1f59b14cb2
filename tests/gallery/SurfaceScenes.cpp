/*
 * Builds the player surface scenes, each a real PanelModel driven into its state before the
 * SurfaceSheet view loads. A Panel value describes one picture: its kind, display, position, skill
 * placement, pointer and playback. windowSize derives the picture size from the same geometry the
 * panels use. surface turns one Panel into a scene per skin whose setup scripts playback, runs the
 * Panel's extra step, builds the model and publishes it as panelModel. script maps a Playback case
 * onto the state's snapshot, cover and palette. surfaceScenes builds its variants by changing a
 * default Panel, then adds the panel keys and the skin views alone through skinView.
 */
#include "Assets.h"
#include "PanelModel.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "Scene.h"
#include "SpotifyLink.h"
#include "SystemAppearance.h"

#include <QQmlContext>
#include <QQuickItem>
#include <stdexcept>
#include <tuple>

// The player surfaces over a real panel model: the top player folded,
// hovered, peeking, announcing and expanded (down and up) in every
// availability, beside a notch declared by the test hook or on a display
// without one; the sidebar folded and expanded; the panel keys and the
// skins' players and sidebars alone.
namespace {

// A 200-point notch beside a 32-point menu bar: Linux has none, the pictures declare one.
ScreenGeometry notchDisplay()
{
    return ScreenGeometry(Rect(0, 0, 1512, 982), Rect(0, 0, 1512, 950), 200, 32, 656);
}

ScreenGeometry plainDisplay()
{
    return ScreenGeometry(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1050), 0, 0);
}

// The playback situations script can set up, one case each.
enum class Playback {
    cover,
    noCover,
    noTrack,
    notRunning,
    permissionDenied,
    emptyMetadata,
    episode,
    limited,
    rightToLeft
};

PlaybackSnapshot holocene()
{
    // A ready snapshot of one track with a web link, stamped with the current time. Most scenario
    // cases start from it and change single fields.
    return PlaybackSnapshot(PlayerAvailability::ready,
        Track("spotify:track:4fbvXwMTXPWaFyaMWUm9CR", "Holocene", "Bon Iver", "Bon Iver, Bon Iver", 337,
            std::nullopt, QUrl("https://open.spotify.com/track/4fbvXwMTXPWaFyaMWUm9CR")),
        true, 64, 60, true, false, PlaybackCapabilities{true, true, true}, Date::now(), std::nullopt,
        std::nullopt, std::nullopt);
}

void script(ScriptedState &state, Playback playback)
{
    switch (playback) {
    case Playback::cover:
        // Only the cover case adds artwork and its palette; it then falls through, so it shares
        // the noCover track.
        state.cover = Assets::image(QStringLiteral("PreviewArtwork"), QSize(300, 300));
        state.palette = ArtworkPalette{{0.93, 0.33, 0.55}, {0.98, 0.66, 0.25}, {0.16, 0.06, 0.14}};
        [[fallthrough]];
    case Playback::noCover:
        state.playback = holocene();
        state.playback->updatedAt = Date::now();
        break;
    case Playback::noTrack:
        state.playback = PlaybackCoordinator::placeholder(PlayerAvailability::noTrack);
        break;
    // Spotify playing a track it has not described yet, from a client without
    // shuffle and repeat.
    case Playback::emptyMetadata:
        // Keeps the track's uri and link but empties its text and sets its length to 0. The
        // position goes to 0, shuffle goes off, and shuffle and repeat are no longer offered.
        state.playback = holocene();
        state.playback->track = Track("spotify:track:4fbvXwMTXPWaFyaMWUm9CR", "", "", "", 0, std::nullopt,
            QUrl("https://open.spotify.com/track/4fbvXwMTXPWaFyaMWUm9CR"));
        state.playback->position = 0;
        state.playback->shuffle = false;
        state.playback->capabilities.canShuffle = false;
        state.playback->capabilities.canRepeat = false;
        break;
    // An episode: no artist, its show as the album.
    case Playback::episode:
        state.playback = holocene();
        // An episode uri with no web link.
        state.playback->track = Track("spotify:episode:512ojhOuo1ktJprKbVcKyQ", "The Making of Holocene", "",
            "Song Exploder", 1534, std::nullopt, std::nullopt);
        break;
    // A client that can neither seek, skip back nor pause.
    case Playback::limited:
        state.playback = holocene();
        state.playback->capabilities = PlaybackCapabilities{false, false, true, true, false, true, false};
        break;
    // A Hebrew title too long for the folded player: it rests on its first words, at the right.
    case Playback::rightToLeft:
        state.playback = holocene();
        state.playback->track->title = QString::fromUtf8("אחת שתיים שלוש ארבע חמש שש שבע שמונה תשע עשר");
        break;
    case Playback::notRunning:
        state.playback = PlaybackCoordinator::placeholder(PlayerAvailability::notRunning);
        break;
    case Playback::permissionDenied:
        state.playback = PlaybackCoordinator::placeholder(PlayerAvailability::permissionDenied);
        break;
    }
}

// Three shortcuts in slots 0, 1 and 4 of the skill bar.
void withSkills(ScriptedState &state)
{
    // Each link is dereferenced straight from SpotifyLink::parse, so it must parse.
    const auto shortcut = [](const char *id, const char *title, const char *link, SkillGlyph glyph) {
        return MusicShortcut(QUuid(QString::fromLatin1(id)), title, *SpotifyLink::parse(link), glyph);
    };
    state.shortcuts = {shortcut("6A1B7C3E-0D5F-4E2A-9B8C-1F2E3D4C5B6A", "Morning Run",
                           "spotify:playlist:37i9dQZF1DX76Wlfdnj7AP", SkillGlyph::run),
        shortcut("7B2C8D4F-1E6A-4F3B-8C9D-2A3B4C5D6E7F", "For Emma, Forever Ago",
            "spotify:album:4pox3k0BqNSIr2T3fYUE2e", SkillGlyph::disc),
        shortcut("8C3D9E5A-2F7B-4A4C-9D0E-3B4C5D6E7F80", "Holocene", "spotify:track:4fbvXwMTXPWaFyaMWUm9CR",
            SkillGlyph::heart)};
    // The bar takes its ids from state.shortcuts, so the list must be filled first; reordering it
    // moves the slots' shortcuts.
    SkillBar bar;
    bar.assign(state.shortcuts.at(0).id, 0);
    bar.assign(state.shortcuts.at(1).id, 1);
    bar.assign(state.shortcuts.at(2).id, 4);
    state.root().preferences().setSkills(bar);
}

// What one picture's panel is: its kind and display, where it was left,
// its skill placement and what the pointer did.
struct Panel {
    // The defaults give a folded notch player with cover playback and hidden skills, over the
    // desktop. more runs in setup after script, so it can change the playback or add shortcuts.
    SurfaceKind kind = SurfaceKind::notch;
    ScreenGeometry geometry = notchDisplay();
    std::optional<PlayerPosition> position;
    SkillPlacement skills = SkillPlacement::hidden;
    bool hovered = false;
    bool expanded = false;
    bool announcing = false;
    Playback playback = Playback::cover;
    bool desktop = true; // the busy desktop behind, so glass shows
    std::function<void(ScriptedState &)> more = {};
};

// The panel's window size in that state, as the panels lay it out.
QSize windowSize(const Panel &panel)
{
    if (panel.kind == SurfaceKind::sidebar) {
        // A sidebar's size comes only from its frame, open or folded; position, skills, hover and
        // announcing are ignored.
        const Size size = panel.geometry.sidebarFrame(panel.expanded).size;
        return QSize(qRound(size.width), qRound(size.height));
    }
    // Any stored position detaches the player from the notch geometry.
    const ScreenGeometry effective = panel.position ? panel.geometry.detached() : panel.geometry;
    // Peeking needs the peek placement, a hovered pointer and a folded player. peekingNotch
    // counts; the same panel expanded would not.
    const bool peeking = panel.skills == SkillPlacement::peek && panel.hovered && !panel.expanded;
    const Size size
        = effective.panelSize(panel.expanded, SkillChrome{panel.skills, peeking}, panel.announcing);
    return QSize(qRound(size.width), qRound(size.height));
}

QList<Scene> surface(const QString &state, const Panel &panel)
{
    QList<Scene> result;
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        // Named "SurfaceView.<skin's raw value>.<state>", sized from windowSize.
        Scene scene{
            QStringList{QStringLiteral("SurfaceView"), toRawValue(skin), state}.join(QLatin1Char('.')),
            sceneFile(QStringLiteral("SurfaceSheet")), windowSize(panel)};
        // desktop tells the sheet whether to draw the busy desktop behind the player.
        scene.properties = {{"desktop", panel.desktop}};
        scene.setup = [skin, panel](ScriptedState &state, QmlHarness &harness) {
            state.root().preferences().setSkin(skin);
            script(state, panel.playback);
            if (panel.more)
                panel.more(state);
            // The model is parented to the engine and lives as long as it. It is driven in order:
            // position, skills, open, hover, then announce.
            auto *model = new PanelModel(panel.kind, panel.geometry, state.scheduler, &harness.engine());
            model->setPosition(panel.position);
            model->applySkills(panel.skills);
            if (panel.expanded)
                model->open();
            // The state is reached before the view loads: QML's animations run on
            // real time and the picture would catch them midway.
            if (panel.hovered)
                model->hover(true);
            if (panel.announcing) {
                // Half a second of virtual time passes after the announcement starts.
                model->announce(4);
                state.scheduler.advance(0.5);
            }
            // Published under the name panelModel before the view loads, so the view sees the
            // finished state.
            harness.engine().rootContext()->setContextProperty(QStringLiteral("panelModel"), model);
        };
        // The bars have grown in; a hovered player would open after its delay.
        if (!panel.hovered)
            scene.act = [](ScriptedState &state, QQuickItem *) { state.scheduler.advance(1); };
        result << scene;
    }
    return result;
}

// The four skin views alone, in their skin, on their ground.
Scene skinView(
    const QString &view, Skin skin, const QString &state, QSize size, Playback playback, bool failed = false)
{
    Scene scene{QStringList{view, toRawValue(skin), state}.join(QLatin1Char('.')),
        sceneFile(QStringLiteral("SkinViewSheet")), size};
    // view names which skin view the sheet shows.
    scene.properties = {{"view", view}};
    scene.setup = [skin, playback](ScriptedState &state, QmlHarness &harness) {
        state.root().preferences().setSkin(skin);
        script(state, playback);
        // Always a default notch model on the notch display; these scenes change no panel state.
        auto *model = new PanelModel(SurfaceKind::notch, notchDisplay(), state.scheduler, &harness.engine());
        harness.engine().rootContext()->setContextProperty(QStringLiteral("panelModel"), model);
    };
    // The bars have grown in; a command that Spotify did not apply shows its message.
    scene.act = [failed](ScriptedState &state, QQuickItem *) {
        state.scheduler.advance(1);
        if (failed)
            state.root().coordinator().handle(std::make_exception_ptr(std::runtime_error("refused")), true);
    };
    return scene;
}

} // namespace

QList<Scene> surfaceScenes()
{
    // lower is used for the "Up" scenes and upper for the detached one.
    const std::optional<PlayerPosition> upper = PlayerPosition(0.5, 0.2);
    const std::optional<PlayerPosition> lower = PlayerPosition(0.5, 0.8);
    QList<Scene> scenes;
    // Starts from a default Panel and runs change at once. Lambdas that capture by reference are
    // therefore read only during this call.
    const auto with = [](const std::function<void(Panel &)> &change) {
        Panel panel;
        change(panel);
        return panel;
    };
    const auto plain = [](Panel &p) { p.geometry = plainDisplay(); };
    const auto open = [](Panel &p) { p.expanded = true; };
    const auto sidebar = [](Panel &p) {
        p.kind = SurfaceKind::sidebar;
        p.geometry = plainDisplay();
    };

    scenes << surface("foldedNotch", Panel());
    scenes << surface("foldedIdle", with(plain));
    // The idle opacity's range over the busy desktop: the glass lets it show whole.
    for (const double opacity : {0.15, 0.8}) {
        // Gives foldedIdle15 and foldedIdle80. opacity is captured by value because more runs
        // later, in the scene's setup, after the loop has ended.
        scenes << surface(QStringLiteral("foldedIdle%1").arg(qRound(opacity * 100)), with([&](Panel &p) {
            plain(p);
            p.more = [opacity](ScriptedState &state) { state.root().preferences().setIdleOpacity(opacity); };
        }));
    }
    scenes << surface("foldedIdleLight", with([&](Panel &p) {
        plain(p);
        p.more = [](ScriptedState &state) { state.root().preferences().setEffects(EffectsMode::light); };
    }));
    scenes << surface("foldedOpaque", with([&](Panel &p) {
        plain(p);
        p.more = [](ScriptedState &state) { state.root().preferences().setCompactTranslucency(false); };
    }));
    scenes << surface("foldedReduceTransparency", with([&](Panel &p) {
        plain(p);
        p.more = [](ScriptedState &) { SystemAppearance::shared()->setOverrides({false, true, false}); };
    }));
    scenes << surface("hovered", with([&](Panel &p) {
        plain(p);
        p.hovered = true;
    }));
    // No display change, so this peek is beside the notch.
    scenes << surface("peekingNotch", with([](Panel &p) {
        p.more = withSkills;
        p.skills = SkillPlacement::peek;
        p.hovered = true;
    }));
    scenes << surface("peeking", with([&](Panel &p) {
        p.more = withSkills;
        plain(p);
        p.skills = SkillPlacement::peek;
        p.hovered = true;
    }));
    scenes << surface("announcing", with([](Panel &p) { p.announcing = true; }));
    scenes << surface("foldedRightToLeft", with([&](Panel &p) {
        plain(p);
        p.playback = Playback::rightToLeft;
    }));
    scenes << surface("expandedNotch", with(open));
    scenes << surface("expandedNoCover", with([&](Panel &p) {
        plain(p);
        open(p);
        p.playback = Playback::noCover;
    }));
    scenes << surface("expandedDetached", with([&](Panel &p) {
        open(p);
        p.position = upper;
    }));
    scenes << surface("expandedUp", with([&](Panel &p) {
        open(p);
        p.position = lower;
    }));
    scenes << surface("expandedRow", with([&](Panel &p) {
        p.more = withSkills;
        open(p);
        p.skills = SkillPlacement::row;
    }));
    scenes << surface("expandedWings", with([&](Panel &p) {
        p.more = withSkills;
        open(p);
        p.skills = SkillPlacement::wings;
    }));
    scenes << surface("noTrackNotch", with([&](Panel &p) {
        open(p);
        p.playback = Playback::noTrack;
    }));
    scenes << surface("notRunning", with([&](Panel &p) {
        plain(p);
        open(p);
        p.playback = Playback::notRunning;
    }));
    scenes << surface("permissionDeniedNotch", with([&](Panel &p) {
        open(p);
        p.playback = Playback::permissionDenied;
    }));
    scenes << surface("permissionDeniedUp", with([&](Panel &p) {
        open(p);
        p.position = lower;
        p.playback = Playback::permissionDenied;
    }));
    for (const auto &[name, playback] : {std::pair{"EmptyMetadata", Playback::emptyMetadata},
             {"Episode", Playback::episode}, {"Limited", Playback::limited}}) {
        // Each playback gives an expanded and a sidebar scene, for example expandedEpisode and
        // sidebarEpisode; playback is read only inside with.
        scenes << surface(QStringLiteral("expanded") + name, with([&](Panel &p) {
            plain(p);
            open(p);
            p.playback = playback;
        }));
        scenes << surface(QStringLiteral("sidebar") + name, with([&](Panel &p) {
            sidebar(p);
            open(p);
            p.playback = playback;
        }));
    }
    scenes << surface("hoveredEmptyMetadata", with([&](Panel &p) {
        plain(p);
        p.hovered = true;
        p.playback = Playback::emptyMetadata;
    }));
    scenes << surface("sidebarFolded", with(sidebar));
    scenes << surface("sidebarExpanded", with([&](Panel &p) {
        sidebar(p);
        open(p);
    }));
    // The keyboard on the folded header, the open player's play button and
    // the sidebar's first shortcut.
    for (const auto &[stateName, name, change] :
        std::initializer_list<std::tuple<const char *, const char *, std::function<void(Panel &)>>>{
            {"foldedFocusedHeader", "dragHandle", [](Panel &) {}}, {"expandedFocusedPlay", "playPause", open},
            {"sidebarFocusedShortcut", "shortcutRow", [&](Panel &p) {
                 sidebar(p);
                 open(p);
                 // The appended shortcut gives the sidebar a shortcut row to focus.
                 p.more = [](ScriptedState &state) {
                     state.shortcuts << MusicShortcut(
                         QUuid(QStringLiteral("{00000000-0000-4000-8000-000000000001}")),
                         QStringLiteral("Morning Coffee"),
                         *SpotifyLink::parse(QStringLiteral("spotify:playlist:37i9dQZF1DX6ziVCJnEm59")),
                         SkillGlyph::coffee);
                 };
             }}}) {
        // Replaces surface's act with one that still advances one virtual second, then focuses the
        // first shown item with that name.
        for (Scene scene : surface(stateName, with(change))) {
            scene.act = [name = QString(name)](ScriptedState &state, QQuickItem *root) {
                state.scheduler.advance(1);
                focusByKeyboard(root, name);
            };
            scenes << scene;
        }
    }
    scenes << surface("sidebarNotRunning", with([&](Panel &p) {
        sidebar(p);
        open(p);
        p.playback = Playback::notRunning;
    }));

    // The header's context menu and its help tip, over the folded player.
    for (const auto &[name, open] :
        std::initializer_list<std::pair<const char *, std::function<void(ScriptedState &, QQuickItem *)>>>{
            {"headerMenu", [](ScriptedState &, QQuickItem *header) { openContextMenu(header); }},
            {"headerTip", restPointerOn}}) {
        // Inside this loop, open is the popup opener bound by the loop, not the helper that
        // expands a panel.
        for (Scene scene : surface(name, with(plain))) {
            // Keeps surface's own act, the one-second advance, and runs it first so the bars have
            // settled before the popup opens.
            const auto act = scene.act;
            scene.act = [act, open](ScriptedState &state, QQuickItem *root) {
                if (act)
                    act(state, root);
                // The header is looked up under root by object name. Both openers return without
                // acting when it is null.
                open(state, root->findChild<QQuickItem *>(QStringLiteral("header")));
            };
            scenes << scene;
        }
    }

    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        Scene keys{
            QStringList{QStringLiteral("PanelKeys"), toRawValue(skin), QStringLiteral("keys")}.join('.'),
            sceneFile(QStringLiteral("PanelKeysSheet")), {}};
        // A sidebar model on the plain display with its pin toggled once. The scene's size is
        // empty, so the picture takes the sheet's implicit size.
        keys.setup = [skin](ScriptedState &state, QmlHarness &harness) {
            state.root().preferences().setSkin(skin);
            auto *model
                = new PanelModel(SurfaceKind::sidebar, plainDisplay(), state.scheduler, &harness.engine());
            model->togglePin();
            harness.engine().rootContext()->setContextProperty(QStringLiteral("panelModel"), model);
        };
        scenes << keys;
    }
    // Each skin's views at fixed sizes; the error variants pass failed so a refused command shows
    // its message.
    scenes << skinView("ClassicoExpandedPlayer", Skin::classico, "ready", {620, 184}, Playback::cover);
    scenes << skinView("ClassicoExpandedPlayer", Skin::classico, "error", {620, 184}, Playback::cover, true);
    scenes << skinView("RivistaExpandedPlayer", Skin::rivista, "ready", {620, 184}, Playback::cover);
    scenes << skinView("RivistaExpandedPlayer", Skin::rivista, "error", {620, 184}, Playback::cover, true);
    scenes << skinView("ClassicoSidebar", Skin::classico, "ready", {344, 728}, Playback::cover);
    scenes << skinView("ClassicoSidebar", Skin::classico, "noTrack", {344, 728}, Playback::noTrack);
    scenes << skinView("RivistaSidebar", Skin::rivista, "ready", {344, 728}, Playback::cover);
    scenes << skinView("RivistaSidebar", Skin::rivista, "notRunning", {344, 728}, Playback::notRunning);
    return scenes;
}

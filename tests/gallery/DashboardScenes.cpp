/*
 * Builds the gallery scenes of the dashboard window, the shortcut editor and the now-playing card,
 * each once per skin. bothSkins and editor turn a state name, QML source, size and setup function
 * into Scene values. Each scene's setup first completes setup and sets the skin, plus the section
 * for dashboard scenes, on ScriptedState, then runs the scene's own setup. Some scenes also carry
 * an act that runs on the loaded root item. dashboardScenes returns them in a fixed order.
 */
#include "Assets.h"
#include "DashboardState.h"
#include "PlatformFeatures.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "Scene.h"
#include "ShortcutEditorModel.h"

#include <QDir>
#include <QFile>
#include <tuple>

// The dashboard window's content in each section and state, and the
// now-playing card alone.
namespace {
// Default size of a dashboard scene; taller states pass their own.
const QSize window(960, 750);

// Fills the state with a playing track that has every capability on and is stamped with
// Date::now(). It adds a bundled cover scaled to 300×300 and a fixed three-colour palette, so the
// scenes do not depend on artwork analysis.
void playing(ScriptedState &state)
{
    state.playback = PlaybackSnapshot(PlayerAvailability::ready,
        Track("spotify:track:4fbvXwMTXPWaFyaMWUm9CR", "Holocene", "Bon Iver", "Bon Iver, Bon Iver", 337,
            std::nullopt, QUrl("https://open.spotify.com/track/4fbvXwMTXPWaFyaMWUm9CR")),
        true, 64, 60, true, false, PlaybackCapabilities{true, true, true}, Date::now(), std::nullopt,
        std::nullopt, std::nullopt);
    state.cover = Assets::image(QStringLiteral("PreviewArtwork"), QSize(300, 300));
    state.palette = ArtworkPalette{{0.93, 0.33, 0.55}, {0.98, 0.66, 0.25}, {0.16, 0.06, 0.14}};
}

// Saved shortcuts of every kind, with stable ids so a scene can name one.
MusicShortcut favorite(int n)
{
    struct Entry {
        const char *title;
        const char *link;
        std::optional<SkillGlyph> glyph;
    };
    static const Entry entries[] = {
        {"Night Drive", "https://open.spotify.com/playlist/37i9dQZF1DXcBWIGoYBM5M", SkillGlyph::moon},
        {"Holocene", "spotify:track:4fbvXwMTXPWaFyaMWUm9CR", std::nullopt},
        {"For Emma, Forever Ago", "spotify:album:1DFixLWuPkv3KT3TnV35m3", std::nullopt},
        {"Bon Iver", "spotify:artist:4LEiUm1SRbFMgfqnQTwUbQ", std::nullopt},
        {"Morning Coffee", "https://open.spotify.com/playlist/37i9dQZF1DX6ziVCJnEm59", SkillGlyph::coffee},
        {"Running Mix", "spotify:playlist:37i9dQZF1DWUVpAXiEPK8P", SkillGlyph::run},
        {"Deep Focus", "spotify:playlist:37i9dQZF1DWZeKCadgRdKQ", std::nullopt},
    };
    // n wraps over the seven entries: favorite(7) looks like favorite(0) but keeps its own id.
    const Entry &entry = entries[n % std::size(entries)];
    // The id ends in n+1 padded to twelve decimal digits, so n = 0 gives
    // {00000000-0000-4000-8000-000000000001}. The parsed link is dereferenced, so every entry's
    // link must parse.
    return MusicShortcut(
        QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n + 1, 12, 10, QLatin1Char('0'))),
        QString::fromUtf8(entry.title), *SpotifyLink::parse(QString::fromLatin1(entry.link)), entry.glyph);
}

// Appends count shortcuts and puts the first slotted of their ids into the skill bar, in order.
// favorite returns the same id each time, so the bar refers to the shortcuts just stored. A
// slotted value at or above count slots them all.
void favorites(ScriptedState &state, int count, int slotted)
{
    QList<std::optional<QUuid>> ids;
    for (int n = 0; n < count; ++n) {
        state.shortcuts << favorite(n);
        if (n < slotted)
            ids << favorite(n).id;
    }
    state.root().preferences().setSkills(SkillBar(ids));
}

using Setup = std::function<void(ScriptedState &)>;

// Makes one scene per skin, named view.skin.state. The lambda captures skin, section and setup by
// value, so it stays valid after this call returns. The scene's own setup runs last and can
// override the defaults, as the setup scene does by restarting setup.
QList<Scene> bothSkins(const QString &view, const QString &stateName, const QmlSource &qml, QSize size,
    DashboardSection section, const Setup &setup)
{
    QList<Scene> result;
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        const QString name = QStringList{view, toRawValue(skin), stateName}.join(QLatin1Char('.'));
        result << Scene{name, qml, size, {}, [skin, section, setup](ScriptedState &state, QmlHarness &) {
                            state.root().preferences().completeSetup();
                            state.root().preferences().setSkin(skin);
                            state.root().dashboardState().setSection(section);
                            if (setup)
                                setup(state);
                        }};
    }
    return result;
}

QList<Scene> dashboard(
    const QString &stateName, DashboardSection section, const Setup &setup = {}, QSize size = window)
{
    return bothSkins(QStringLiteral("DashboardView"), stateName,
        QmlSource(QUrl(QStringLiteral("qrc:/Orvel/Dashboard/DashboardView.qml"))), size, section, setup);
}
// The shortcut sheet alone, on its own ground.
QList<Scene> editor(const QString &stateName, QSize size, const QVariantMap &properties, const Setup &setup,
    std::function<void(ScriptedState &, QQuickItem *)> act = {})
{
    QList<Scene> result;
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        const QString name
            = QStringList{QStringLiteral("ShortcutEditor"), toRawValue(skin), stateName}.join('.');
        // No section is set, because the editor is loaded on its own. The given properties go to
        // the scene, and act, when given, runs on the loaded editor.
        result << Scene{name, QmlSource("import QtQuick\nimport Orvel\nShortcutEditor {}"), size, properties,
            [skin, setup](ScriptedState &state, QmlHarness &) {
                state.root().preferences().completeSetup();
                state.root().preferences().setSkin(skin);
                if (setup)
                    setup(state);
            },
            act};
    }
    return result;
}
} // namespace

QList<Scene> dashboardScenes()
{
    QList<Scene> scenes;
    scenes << dashboard("overview-playing", DashboardSection::overview, playing);
    scenes << dashboard("overview-not-connected", DashboardSection::overview, [](ScriptedState &state) {
        state.playback = PlaybackCoordinator::placeholder(PlayerAvailability::notRunning);
    });
    scenes << dashboard("overview-no-track", DashboardSection::overview, [](ScriptedState &state) {
        state.playback = PlaybackCoordinator::placeholder(PlayerAvailability::ready);
    });
    scenes << dashboard(
        "overview-storage-warning", DashboardSection::overview,
        [](ScriptedState &state) {
            playing(state);
            // A file where the group's folder should be: the snapshot cannot be shared.
            QDir(state.home.path("group")).removeRecursively();
            // Opening for writing creates an empty file at the group's path.
            QFile blocker(state.home.path("group"));
            blocker.open(QIODevice::WriteOnly);
        },
        QSize(960, 960));
    scenes << dashboard("shortcuts-empty", DashboardSection::shortcuts);
    scenes << dashboard(
        "shortcuts-three", DashboardSection::shortcuts, [](ScriptedState &state) { favorites(state, 3, 1); });
    // Seven shortcuts with six of them slotted, in a taller window.
    scenes << dashboard(
        "shortcuts-full", DashboardSection::shortcuts, [](ScriptedState &state) { favorites(state, 7, 6); },
        QSize(960, 1000));
    // A root that calls screen.newShortcut(3) once it has loaded, so the scene opens in the middle
    // of adding a shortcut.
    scenes << bothSkins(QStringLiteral("DashboardView"), QStringLiteral("shortcuts-adding"),
        QmlSource(
            "import QtQuick\nimport Orvel\nDashboardView { Component.onCompleted: screen.newShortcut(3) }"),
        window, DashboardSection::shortcuts, [](ScriptedState &state) { favorites(state, 3, 1); });
    // Tall enough for the error line and the caption under the card.
    scenes << dashboard("preferences", DashboardSection::appearance, playing, QSize(960, 1000));
    scenes << dashboard(
        "preferences-login-error", DashboardSection::appearance,
        [](ScriptedState &state) {
            // Login changes are set to fail before login is turned on, so the scene shows that
            // change failing.
            state.login().failsChanges = true;
            state.root().preferences().setLoginEnabled(true);
        },
        QSize(960, 1000));
    scenes << dashboard("appearance", DashboardSection::personalization, {}, QSize(960, 1100));
    // The keyboard on controls below the fold: the page scrolls to them.
    for (const auto &[state, name, index] : {std::tuple{"appearance-focused-colour", "paletteChip", 3},
             std::tuple{"appearance-focused-switch", "switch", 2}}) {
        // Each scene is a copy, so setting its act leaves the scenes dashboard returned untouched.
        // The captures copy name and index, so the lambda outlives the loop.
        for (Scene scene : dashboard(state, DashboardSection::personalization)) {
            scene.act = [name = QString(name), index = index](
                            ScriptedState &, QQuickItem *root) { focusByKeyboard(root, name, index); };
            scenes << scene;
        }
    }
    scenes << dashboard("about", DashboardSection::about, playing);
    scenes << dashboard("setup", DashboardSection::overview,
        [](ScriptedState &state) { state.root().preferences().restartSetup(); });
    scenes << bothSkins(QStringLiteral("DashboardView"), QStringLiteral("widget-guide"),
        QmlSource("import QtQuick\nimport Orvel\nDashboardView { Component.onCompleted: screen.widgetGuide = "
                  "true }"),
        window, DashboardSection::overview, {});
    // The card alone on the skin's ground.
    const QmlSource card(
        "import QtQuick\nimport Orvel\nimport Orvel.Shared\nRectangle { Skinned.skin: Preferences.skin; "
        "color: Skinned.palette.ground; "
        "implicitWidth: 760; implicitHeight: card.height + 48; NowPlayingCard { id: card; x: 24; y: 24; "
        "width: 712 } }");
    scenes << bothSkins(QStringLiteral("NowPlayingCard"), QStringLiteral("playing"), card, {},
        DashboardSection::overview, playing);
    scenes << bothSkins(QStringLiteral("NowPlayingCard"), QStringLiteral("paused"), card, {},
        DashboardSection::overview, [](ScriptedState &state) {
            playing(state);
            // playing has already set the snapshot, so it can be changed in place.
            state.playback->isPlaying = false;
        });
    // Spotify playing a track it has not described yet, without shuffle and repeat.
    scenes << bothSkins(QStringLiteral("NowPlayingCard"), QStringLiteral("empty-metadata"), card, {},
        DashboardSection::overview, [](ScriptedState &state) {
            playing(state);
            // A reference, so the clears below change the snapshot's own track.
            Track &track = *state.playback->track;
            track.title.clear();
            track.artist.clear();
            track.album.clear();
            track.duration = 0;
            state.cover = QImage();
            state.palette.reset();
            state.playback->shuffle = false;
            state.playback->capabilities.canShuffle = false;
            state.playback->capabilities.canRepeat = false;
        });
    // An episode: no artist, its show as the album.
    scenes << bothSkins(QStringLiteral("NowPlayingCard"), QStringLiteral("episode"), card, {},
        DashboardSection::overview, [](ScriptedState &state) {
            playing(state);
            state.playback->track->title = QStringLiteral("The Making of Holocene");
            state.playback->track->artist.clear();
            state.playback->track->album = QStringLiteral("Song Exploder");
        });
    scenes << bothSkins(QStringLiteral("NowPlayingCard"), QStringLiteral("not-connected"), card, {},
        DashboardSection::overview, [](ScriptedState &state) {
            state.playback = PlaybackCoordinator::placeholder(PlayerAvailability::notRunning);
        });
    // The message appears after loading: room for it from the start.
    scenes << editor(QStringLiteral("adding"), QSize(460, 500), {{QStringLiteral("slot"), 2}}, {},
        [](ScriptedState &, QQuickItem *root) {
            // The model comes from the editor's model property. Setting a link and saving it
            // happens only after loading.
            auto *model = root->property("model").value<ShortcutEditorModel *>();
            model->setLink(QStringLiteral("https://open.spotify.com/album/1DFixLWuPkv3KT3TnV35m3"));
            model->save();
        });
    // The editor gets the description of favorite(0), which is also stored, since favorites adds
    // it first.
    scenes << editor(QStringLiteral("editing"), QSize(460, 472),
        {{QStringLiteral("shortcut"), ShortcutEditorModel::describe(favorite(0))}},
        [](ScriptedState &state) { favorites(state, 3, 2); });
    // Last: the features stay switched for the rest of the run.
    scenes << dashboard("overview-no-widgets", DashboardSection::overview, [](ScriptedState &state) {
        playing(state);
        PlatformFeatures::setCurrent(PlatformFeatures::macOS(13));
    });
    return scenes;
}

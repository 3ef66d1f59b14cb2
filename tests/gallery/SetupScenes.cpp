/*
 * Builds the gallery scenes for the guided setup and the views beside it: the onboarding guide at
 * each step and player situation, the widget guide, the surface choice cards, the effects picker
 * and the move-player illustration. This bothSkins takes the QML and size directly. After setting
 * the skin, it restarts the setup so every guide begins from its start. guide disables panel
 * animations, and its act is usually built by steps, which presses the guide's flow forward.
 * onGround and cards build inline views whose picture size is fixed in advance from the given
 * width and height.
 */
#include "PlatformFeatures.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "Scene.h"

#include <QQuickItem>

// The guided setup at each step and in each situation, the widget guide, the
// surface cards, the effects picker and the moving player.
namespace {
// The default picture size for guide scenes.
const QSize window(960, 750);

using Setup = std::function<void(ScriptedState &)>;
using Act = std::function<void(ScriptedState &, QQuickItem *)>;

// The caller's setup runs after the skin is set and the setup restarted, so its changes come last.
QList<Scene> bothSkins(const QString &view, const QString &stateName, const QmlSource &qml, QSize size,
    const Setup &setup = {}, const Act &act = {})
{
    QList<Scene> result;
    for (const Skin skin : {Skin::classico, Skin::rivista}) {
        const QString name = QStringList{view, toRawValue(skin), stateName}.join(QLatin1Char('.'));
        result << Scene{name, qml, size, {},
            [skin, setup](ScriptedState &state, QmlHarness &) {
                state.root().preferences().setSkin(skin);
                state.root().preferences().restartSetup();
                if (setup)
                    setup(state);
            },
            act};
    }
    return result;
}

void availability(ScriptedState &state, PlayerAvailability value)
{
    // The coordinator's placeholder snapshot for that availability becomes the scripted playback.
    state.playback = PlaybackCoordinator::placeholder(value);
}

void widgets(bool supported)
{
    // Supported maps to macOS 14, unsupported to 13. The change is process-wide; ScriptedState
    // restores the features it found at construction, so the next scene does not inherit it.
    PlatformFeatures::setCurrent(PlatformFeatures::macOS(supported ? 14 : 13));
}

// Presses the guide's footer buttons through its flow.
Act steps(int count, bool connect = false)
{
    // Invokes advance count times, then connect when asked. The flow is read from the root's flow
    // property, so the root must be the view that exposes it; steps(2), for example, moves two
    // pages on.
    return [count, connect](ScriptedState &, QQuickItem *root) {
        QObject *flow = qvariant_cast<QObject *>(root->property("flow"));
        for (int i = 0; i < count; ++i)
            QMetaObject::invokeMethod(flow, "advance");
        if (connect)
            QMetaObject::invokeMethod(flow, "connect");
    };
}

QList<Scene> guide(const QString &stateName, const Setup &setup, const Act &act = {}, QSize size = window)
{
    // The picture is taken at once: a step change must not fade the page in.
    const Setup still = [setup](ScriptedState &state) {
        state.animations.setEnabled(AnimationFeature::panels, false);
        setup(state);
    };
    // Every guide loads OnboardingView from its resource file, at the default window size unless
    // the caller gives another.
    return bothSkins(QStringLiteral("OnboardingView"), stateName,
        QmlSource(QUrl(QStringLiteral("qrc:/Orvel/Setup/OnboardingView.qml"))), size, still, act);
}

// A view on the skin's ground, inset 24; `height` is the view's, as the
// picture's size is fixed before the view has laid itself out.
struct OnGround {
    QmlSource qml;
    QSize size;
};
OnGround onGround(const QString &content, int width, int height)
{
    // The width fills %1 and content fills %2. For example, width 600 and height 70 give a 648 by
    // 118 picture.
    return {QmlSource(QStringLiteral("import QtQuick\nimport Orvel\nimport Orvel.Shared\n"
                                     "Rectangle { color: Skinned.palette.ground;\n"
                                     "Item { x: 24; y: 24; width: %1;\n%2 } }")
                          .arg(width)
                          .arg(content)
                          .toUtf8()),
        QSize(width + 48, height + 48)};
}

QList<Scene> groundScenes(
    const QString &view, const QString &stateName, const OnGround &ground, const Setup &setup = {})
{
    // Passes the ground's QML and size to bothSkins without an act.
    return bothSkins(view, stateName, ground.qml, ground.size, setup);
}

// The sidebar's card hovered when `hovered`: its picture lights up with the rest.
QList<Scene> cards(const QString &stateName, bool compact, bool on, bool hovered = false)
{
    const QString card = QStringLiteral("SurfaceChoiceCard { width: %1; compact: %2; kind: '%3'; isOn: %4 }");
    // Drops the template's closing brace and appends shownHovered. Only the second card, the
    // sidebar one, uses this form, so only it shows hover.
    const QString hoveredCard
        = hovered ? card.left(card.size() - 1) + QStringLiteral("; shownHovered: true }") : card;
    const int width = compact ? 260 : 320;
    const QString flag = compact ? QStringLiteral("true") : QStringLiteral("false");
    const QString state = on ? QStringLiteral("true") : QStringLiteral("false");
    // Each card's first arg fills %1 with the width; the second fills %2 to %4 with the compact
    // flag, the kind and the on state.
    const QString row = QStringLiteral("Row { spacing: 16; %1\n%2 }")
                            .arg(card.arg(width).arg(flag, QStringLiteral("notch"), state),
                                hoveredCard.arg(width).arg(flag, QStringLiteral("sidebar"), state));
    // Two cards and 16 points of spacing: compact gives 2 × 260 + 16 = 536, so the picture is 584
    // wide.
    return groundScenes(
        QStringLiteral("SurfaceChoiceCard"), stateName, onGround(row, 2 * width + 16, compact ? 172 : 246));
}
} // namespace

QList<Scene> setupScenes()
{
    QList<Scene> scenes;
    // The surfaces step gets a taller picture than the default window.
    const QSize tall(960, 1320);
    scenes << guide(
        "surfaces", [](ScriptedState &) { widgets(true); }, {}, tall);
    scenes << guide(
        "surfaces-no-panels",
        [](ScriptedState &state) {
            widgets(false);
            state.root().preferences().setNotchEnabled(false);
            state.root().preferences().setSidebarEnabled(false);
        },
        {}, tall);
    scenes << guide(
        "spotify-not-installed",
        [](ScriptedState &state) {
            // Spotify is missing from the workspace and from the scripted playback alike.
            state.workspace().spotifyInstalled = false;
            availability(state, PlayerAvailability::notInstalled);
        },
        steps(1));
    scenes << guide(
        "spotify-refused",
        [](ScriptedState &state) { availability(state, PlayerAvailability::permissionDenied); }, steps(1));
    // "Connect Spotify" after a refusal puts the question again; this user allows it.
    scenes << guide(
        "spotify-refused-allowed-again",
        [](ScriptedState &state) {
            availability(state, PlayerAvailability::permissionDenied);
            state.spotify().permissionStatus = PlaybackCoordinator::notPermittedStatus;
            state.spotify().reconsidered = true;
        },
        [](ScriptedState &state, QQuickItem *root) {
            // The state is set before connect is pressed, so the repeated question finds a Spotify
            // with no track once it is allowed.
            state.spotify().state = PlaybackCoordinator::placeholder(PlayerAvailability::noTrack);
            steps(1, true)(state, root);
        });
    scenes << guide(
        "spotify-connecting",
        [](ScriptedState &state) {
            // Spotify launches and is still settling when the picture is taken.
            state.workspace().spotifyPid.reset();
            // No Spotify process is running, and launching one yields process id 4242, so
            // connecting finds Spotify still starting.
            state.workspace().launchPid = 4242;
            availability(state, PlayerAvailability::notRunning);
        },
        steps(1, true));
    scenes << guide(
        "spotify-connected", [](ScriptedState &state) { availability(state, PlayerAvailability::noTrack); },
        steps(1));
    scenes << guide(
        "widgets",
        [](ScriptedState &state) {
            widgets(true);
            availability(state, PlayerAvailability::noTrack);
        },
        steps(2), QSize(960, 900));
    scenes << guide(
        "widgets-unsupported",
        [](ScriptedState &state) {
            widgets(false);
            availability(state, PlayerAvailability::noTrack);
        },
        steps(2));

    // The keyboard on a card, on an animation card below the fold (scrolled
    // to), and on the footer's buttons.
    const auto focusing = [](const QString &name, int index = 0, int step = 0) -> Act {
        // Moves step pages forward, then gives keyboard focus to the index-th shown item with that
        // name.
        return [name, index, step](ScriptedState &state, QQuickItem *root) {
            steps(step)(state, root);
            focusByKeyboard(root, name, index);
        };
    };
    scenes << guide(
        "focused-card", [](ScriptedState &) { widgets(true); }, focusing("notchCard"));
    scenes << guide(
        "focused-animation-card", [](ScriptedState &) { widgets(true); }, focusing("presetCard", 2));
    scenes << guide(
        "focused-continue", [](ScriptedState &) { widgets(true); }, focusing("primaryButton"));
    scenes << guide(
        "focused-back", [](ScriptedState &state) { availability(state, PlayerAvailability::notRunning); },
        focusing("backButton", 0, 1));
    scenes << guide(
        "focused-set-up-later",
        [](ScriptedState &state) { availability(state, PlayerAvailability::notRunning); },
        focusing("setUpLaterButton", 0, 1));

    // No size is given, so these sheets take the root's implicit size.
    const QmlSource guideSheet("import QtQuick\nimport Orvel\nWidgetGuideView {}");
    scenes << bothSkins(
        "WidgetGuideView", "supported", guideSheet, {}, [](ScriptedState &) { widgets(true); });
    scenes << bothSkins(
        "WidgetGuideView", "unsupported", guideSheet, {}, [](ScriptedState &) { widgets(false); });

    // The remaining arguments are compact, on and, where given, a hovered sidebar card.
    scenes << cards("full-on", false, true);
    scenes << cards("full-off", false, false);
    scenes << cards("full-on-sidebar-hovered", false, true, true);
    scenes << cards("compact-on", true, true);
    scenes << cards("compact-off", true, false);

    scenes << groundScenes(
        "EffectsModePicker", "standard", onGround("EffectsModePicker { width: 600 }", 600, 70));
    scenes << groundScenes("EffectsModePicker", "light-compact",
        onGround("EffectsModePicker { width: 480; compact: true }", 480, 62),
        [](ScriptedState &state) { state.root().preferences().setEffects(EffectsMode::light); });

    scenes << groundScenes("MovePlayerIllustration", "moving",
        onGround("MovePlayerIllustration { width: 220; height: 136 }", 220, 136));
    return scenes;
}

#pragma once

#include "Geometry.h"
#include "PanelCrossing.h"
#include "PanelModel.h"
#include "PanelWindow.h"
#include "Scheduler.h"
#include "ScreenGeometry.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>

class Desktop;
class MenuTracker;
class ShellCover;
class QQmlEngine;
class Preferences;
class Screens;

// One floating surface on one display: binds a PanelModel to its window,
// turns the model's state into the window's level and frame whenever the
// model asks, turns header drags, nudges and resets into stored player
// positions, holds the panel open while a menu of the app is tracking, and
// tells the player whether the panel is open. Main thread only.
class SurfaceWindow : public QObject {
    Q_OBJECT
public:
    // Above the top bar, for the player at home under a notch.
    static constexpr int notchLevel = 27;
    // Joins every space, stationary, out of the window cycle, and either
    // beside full-screen windows or away from them.
    static constexpr std::uint64_t fullScreenAuxiliaryBehavior = 337;
    static constexpr std::uint64_t fullScreenNoneBehavior = 593;
    static constexpr double expansionSeconds = 0.22;
    static constexpr double shrinkDelay = 0.3;
    static constexpr double headerHeight = 38;
    // Half the compact player: how far from its centre a grab is kept.
    static constexpr double maximumGrabOffset = 142;
    // How often a pointer no window reports is looked at: resting beside an open
    // panel, where it unfolded from, or over a panel something covers.
    static constexpr double restingPointerInterval = 0.1;
    // A pointer not seen to move over a panel for this long rests there: a hand taking it off moves it over
    // the panel first, and a leave told without that is the compositor's.
    static constexpr double restingAfter = 0.25;

    struct Services {
        Preferences *preferences = nullptr;
        Scheduler *scheduler = nullptr;
        Screens *screens = nullptr;
        // The app's menus; none counts when absent.
        MenuTracker *menus = nullptr;
        // Whether the shell covers the screen; none counts when absent.
        ShellCover *cover = nullptr;
        // Tells the player whether a panel is open (it polls faster then).
        std::function<void(const QUuid &, bool)> reportPanel;
        // The skill bar's room for the top player, with the model's peeking flag.
        std::function<SkillChrome(bool peeking)> chrome;
        // The window that shows the model's surface.
        std::function<std::unique_ptr<PanelWindow>(PanelModel &)> makeWindow;
    };

    // Builds the model and its window, off screen.
    SurfaceWindow(SurfaceKind kind, const ScreenGeometry &geometry, const QString &displayID,
        Services services, QObject *parent = nullptr);
    ~SurfaceWindow() override;

    static QString title(SurfaceKind kind);
    // The place the user left the player on that display, if any.
    static std::optional<PlayerPosition> storedPosition(
        const Preferences &preferences, const QString &displayID);
    // The QML type that shows a panel's surface, given the panel's model as `model`.
    static constexpr const char *surfaceViewType = "SurfaceView";
    // Floating panels showing the surface view of a model.
    static std::function<std::unique_ptr<PanelWindow>(PanelModel &)> floatingPanels(
        Screens &screens, Desktop &desktop, Scheduler &scheduler, QQmlEngine &engine);

    PanelModel &model() const { return *m_model; }
    PanelWindow &panel() const { return *m_panel; }
    const QString &displayID() const { return m_displayID; }
    int menuTrackingDepth() const { return m_menuTrackingDepth; }
    Point dragOffset() const { return m_dragOffset; }
    bool shrinkPending() const { return m_shrinkTask.isValid(); }

    // Re-lays the window from the model: behaviour, level, skill chrome, frame; reports the panel.
    void update(bool animated);
    void show();
    void hide();
    void close();
    // Opens the panel for the keyboard and gives its window the keyboard ("Show player").
    void takeKeyboard();
    // Stores where the player is now for this display; a place near home sends it home.
    void storePosition();
    void reprobePointer();

    // The pointer over the panel now (its shape, where the window is cut to
    // it), or over the place an open panel unfolded from where the pointer is
    // seen off windows. Where it is seen only over windows, never while it is off this one.
    bool pointerInside() const;
    // The place the panel unfolds from: the sidebar's tab, out to the display's
    // edge; the top player's folded frame.
    Rect unfoldedFrom() const;
    // Looking at a pointer no window reports: resting where the open panel unfolded from, or on a panel
    // dismissed under it that another window covers.
    bool watchingPointer() const { return m_pointerWatch.isValid() && !m_pointerWatch.isFinished(); }

    // Where the pointer stands with the panel, as its crossings and moves tell it (PanelCrossing).
    using Crossing = PanelCrossing::State;
    Crossing crossing() const { return m_crossing; }

private:
    // The shell began or stopped covering the screen (an overview, a lock screen).
    void shellCovered(bool covers);
    Preferences &preferences() const { return *m_services.preferences; }
    // Where the header's top edge is: the bottom 38 points of a player that opens upward.
    double headerTop(const Rect &frame) const;
    // The position of a player frame, measured at its header.
    PlayerPosition positionOf(const Rect &frame) const;
    void dragStarted(Point point);
    void dragMoved(Point point);
    // Moves the player by the step and stores its place; false when it did not move.
    bool nudge(double dx, double dy);
    void resetPosition();
    void menuBegan();
    void menuEnded();
    void startShrink();
    void report();
    // What the window knows for the crossing rule now.
    PanelCrossing::Known known() const;
    // Every sign of the pointer goes through the crossing rule here (crossings, moves, looks, drags, the
    // drop, probes, the shell's cover, the display taken), and so does the dismissal hold: the window
    // carries out its step, and the hover log names each change of state.
    PanelCrossing::Step feed(PanelCrossing::Event event, const PanelCrossing::Known &known);
    void pointerCrossed(bool inside);
    // The leave stands: the panel hovers no more.
    void leave();
    // The drag ended: whether the panel hovers, as the step takes the drop.
    bool dropped();
    bool pointerOnPanel(Point pointer) const;
    void checkLeave();
    // No move over the panel for a while: a pointer leaving it would have moved over it first.
    bool pointerResting() const;
    // Under XWayland: the frame is moving, or moved too lately for its crossings to have come.
    bool frameJustMoved() const;
    // Where the pointer is can be told: everywhere, or by this window's crossings.
    bool seesPointer() const;
    bool countsUnfoldedFrom() const;
    void pointerMoved();
    void onScreenChanged();
    void dismissing();
    // The panel came under the pointer without the pointer moving since it folded.
    bool restsWhereFolded(Point pointer) const;
    void watchPointer();
    void stopWatchingPointer();

    Services m_services;
    std::unique_ptr<PanelModel> m_model;
    std::unique_ptr<PanelWindow> m_panel;
    int m_menuTrackingDepth = 0;
    bool m_lastExpanded = false;
    const QString m_displayID;
    Point m_dragOffset;
    TaskHandle m_shrinkTask;
    QList<QMetaObject::Connection> m_menuObservers;
    // Where the pointer was at the last frame change of a panel folded since it was open.
    std::optional<Point> m_pointerAtFold;
    Crossing m_crossing = Crossing::unseen;
    // The dismissal hold, as the crossing rule's last step left it.
    bool m_heldByDismissal = false;
    bool m_shellCovers = false;
    TaskHandle m_pointerWatch;
    // The window's frame changes as of the pointer's last move or crossing.
    std::uint64_t m_framesAtPointer = 0;
    // When, on the scheduler, the pointer last moved over the window.
    double m_movedAt = -1e9;
    TaskHandle m_leaveCheck;
};

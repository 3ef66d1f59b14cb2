/*
 * Keeps weak pointers to a panel model, a playback coordinator, preferences, a skin environment
 * and dashboard links, and turns their change signals into one `changed` signal that every QML
 * property notifies on. Each property getter builds a fresh SurfaceLayout through layout() from
 * whatever inputs are set, so nothing derived is cached. A new track id starts an announcement
 * whose length depends on the title's measured width.
 */
#include "SurfaceViewModel.h"

#include "Localization.h"
#include "MarqueeTrackTitle.h"
#include "PanelModel.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "SkinEnvironment.h"

SurfaceViewModel::SurfaceViewModel(QObject *parent)
    : QObject(parent)
{
    // A replaced input must also refresh every derived property, not only the input property
    // itself.
    connect(this, &SurfaceViewModel::inputsChanged, this, &SurfaceViewModel::changed);
}

// Does nothing for the same owner. Otherwise it cuts every connection from the old owner to this
// object before following the new one, and emits inputsChanged even when the new owner is null.
template<class Owner>
void SurfaceViewModel::watch(QPointer<Owner> &field, Owner *owner)
{
    if (field == owner)
        return;
    if (field)
        disconnect(field, nullptr, this, nullptr);
    field = owner;
    if (field)
        connect(field, &Owner::changed, this, &SurfaceViewModel::changed);
    emit inputsChanged();
}

void SurfaceViewModel::setModel(PanelModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        // Only these seven signals refresh the derived properties. A PanelModel change announced
        // by any other signal goes unnoticed until one of these fires.
        for (const auto signal : {&PanelModel::interactionChanged, &PanelModel::isDraggingChanged,
                 &PanelModel::skillsChanged, &PanelModel::peekingChanged, &PanelModel::announcingChanged,
                 &PanelModel::positionChanged, &PanelModel::geometryChanged})
            connect(m_model, signal, this, &SurfaceViewModel::changed);
    }
    emit inputsChanged();
}

void SurfaceViewModel::setPlayer(PlaybackCoordinator *player)
{
    if (player == m_player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player) {
        connect(m_player, &PlaybackCoordinator::snapshotChanged, this, &SurfaceViewModel::changed);
        // Track changes go to the announcement, not to `changed`; the title properties still
        // refresh through snapshotChanged, because title() reads the snapshot.
        connect(m_player, &PlaybackCoordinator::trackIDChanged, this, &SurfaceViewModel::trackChanged);
    }
    emit inputsChanged();
}

void SurfaceViewModel::setLinks(DashboardLinks *links)
{
    if (links == m_links)
        return;
    // The links feed no layout rule and none of their signals are followed; only perform reads
    // them.
    m_links = links;
    emit inputsChanged();
}

void SurfaceViewModel::setPreferences(Preferences *preferences)
{
    watch(m_preferences, preferences);
}

void SurfaceViewModel::setEnvironment(SkinEnvironment *environment)
{
    watch(m_environment, environment);
}

SurfaceLayout SurfaceViewModel::layout() const
{
    // Starts from SurfaceLayout's defaults and fills in only the groups whose source is set. With
    // no preferences, for example, idleOpacity stays 0.3 and the visualizer counts as enabled.
    SurfaceLayout result;
    if (m_model) {
        result.kind = m_model->kind();
        result.geometry = m_model->effectiveGeometry();
        result.interaction = m_model->interaction();
        result.dragging = m_model->isDragging();
        result.opensUpward = m_model->opensUpward();
        result.skills = m_model->skills();
        result.peeking = m_model->peeking();
        result.announcing = m_model->announcing();
    }
    if (m_player)
        result.availability = m_player->snapshot().availability;
    if (m_preferences) {
        result.compactTranslucency = m_preferences->compactTranslucency();
        result.idleOpacity = m_preferences->idleOpacity();
        result.visualizerEnabled = m_preferences->visualizer().enabled;
    }
    if (m_environment) {
        result.skin = m_environment->skin();
        result.motion = m_environment->motion();
        result.reducedTransparency = m_environment->reduceTransparency();
    }
    return result;
}

qreal SurfaceViewModel::notchWidth() const
{
    return m_model ? m_model->effectiveGeometry().notchWidth : 0;
}

QString SurfaceViewModel::title() const
{
    if (m_player && m_player->snapshot().track)
        return TrackCredits::of(m_player->snapshot().track).title;
    return localized(QStringLiteral("Waiting for Spotify."));
}

QVariant SurfaceViewModel::titleIdentity() const
{
    // The id tells apart two tracks with the same title; without a track the waiting text itself
    // serves as the identity.
    if (m_player && m_player->snapshot().track)
        return m_player->snapshot().track->id;
    return title();
}

QString SurfaceViewModel::titleWeight() const
{
    return layout().titleWeight() == FontWeight::semibold ? QStringLiteral("semibold")
                                                          : QStringLiteral("medium");
}

QString SurfaceViewModel::helpText() const
{
    return localized(SurfaceLayout::helpText(m_preferences && m_preferences->dragEnabled()));
}

QString SurfaceViewModel::headerName() const
{
    return localized(SurfaceLayout::headerName(expanded()));
}

QVariantList SurfaceViewModel::menuItems() const
{
    // With no model, or with a position that converts to false, the panel counts as at home, so
    // "Return to top" is disabled.
    const bool atHome = !m_model || !m_model->position();
    const auto item = [](const QString &key, bool enabled) {
        return QVariantMap{
            {"text", localized(key)}, {"action", key}, {"enabled", enabled}, {"destructive", false}};
    };
    return {item(SurfaceLayout::returnToTop, !atHome), item(SurfaceLayout::customize, true)};
}

double SurfaceViewModel::announcementDuration() const
{
    const SurfaceLayout current = layout();
    // The title is measured in the skin's weight (semibold under rivista), since wider text takes
    // longer to scroll through; the layout then clamps the result.
    return current.announcementDuration(MarqueeTrackTitle::textWidth(title(), current.titleWeight()));
}

void SurfaceViewModel::announceCurrentTrack()
{
    // Without a model, a player and a current track, nothing is announced.
    if (m_model && m_player && m_player->snapshot().track)
        m_model->announce(announcementDuration());
}

void SurfaceViewModel::trackChanged()
{
    // Losing the track announces nothing; the next track is announced.
    announceCurrentTrack();
}

void SurfaceViewModel::perform(const QString &action)
{
    // With no model every action is ignored, including Customize.
    if (!m_model)
        return;
    if (action == SurfaceLayout::returnToTop) {
        m_model->resetPosition();
    } else if (action == SurfaceLayout::customize) {
        if (m_links)
            m_links->open(DashboardSection::personalization);
    } else if (const auto offset = SurfaceLayout::nudgeOffset(action)) {
        if (m_preferences && m_preferences->dragEnabled())
            m_model->nudge(offset->x, offset->y);
    }
}

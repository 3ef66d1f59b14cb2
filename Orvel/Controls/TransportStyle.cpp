/*
 * Implements the transport row's layout object and the play/pause button's style object, both read
 * from QML through properties that share one changed signal. TransportLayout follows a
 * PlaybackCoordinator's snapshotChanged, caches the availability and the offered buttons, and
 * emits changed only when either differs. PlayPauseStyle only stores its inputs; each setter emits
 * when its value moved, and colours, label and sizes are derived on read.
 */
#include "TransportStyle.h"

#include "Localization.h"
#include "PlaybackCoordinator.h"

TransportLayout::TransportLayout(QObject *parent)
    : QObject(parent)
{
}

void TransportLayout::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit changed();
}

TransportLayout::Offer TransportLayout::offers(const PlaybackSnapshot &snapshot)
{
    // A player that is not ready offers no button, whatever its capabilities declare.
    if (!enabled(snapshot.availability))
        return {};
    const PlaybackCapabilities &can = snapshot.capabilities;
    return {can.canGoPrevious, can.allowsToggle(snapshot.isPlaying), can.canGoNext};
}

void TransportLayout::setCoordinator(PlaybackCoordinator *coordinator)
{
    if (coordinator == m_coordinator)
        return;
    // Only the connection this object made is dropped; other connections to the old coordinator
    // stay.
    disconnect(m_published);
    m_coordinator = coordinator;
    if (coordinator)
        m_published
            = connect(coordinator, &PlaybackCoordinator::snapshotChanged, this, [this] { refresh(); });
    emit coordinatorChanged();
    // Runs even when the coordinator became null, so the buttons fall back to the default
    // snapshot.
    refresh();
}

void TransportLayout::refresh()
{
    // Used when there is no coordinator, so the cached availability returns to the snapshot's
    // default.
    static const PlaybackSnapshot none;
    const PlaybackSnapshot &snapshot = m_coordinator ? m_coordinator->snapshot() : none;
    const Offer offer = offers(snapshot);
    if (snapshot.availability == m_availability && offer == m_offer)
        return;
    m_availability = snapshot.availability;
    m_offer = offer;
    emit changed();
}

PlayPauseStyle::PlayPauseStyle(QObject *parent)
    : QObject(parent)
{
}

SRGBColor PlayPauseStyle::background(const SkinPalette &palette)
{
    // The classico skin puts the accent colour behind the glyph; every other skin uses the text
    // colour.
    return palette.skin == Skin::classico ? palette.accent : palette.text;
}

QString PlayPauseStyle::label(bool playing)
{
    return localized(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void PlayPauseStyle::setPalette(const SkinPalette &palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit changed();
}

void PlayPauseStyle::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit changed();
}

void PlayPauseStyle::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit changed();
}

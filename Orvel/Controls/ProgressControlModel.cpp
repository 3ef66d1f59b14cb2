/*
 * Drives the playback-position bar from the latest snapshot: refresh reads duration, estimated
 * position, seekability and playing state, pushes them into the scrubber and emits changed. While
 * shown, a coroutine spawned on the current Scheduler calls refresh once per tick. Hiding or
 * destruction cancels it, and the QPointer ends the loop if the model goes first. Skin and readout
 * size emit layoutChanged instead, so changing them does not re-read the snapshot.
 */
#include "ProgressControlModel.h"

#include "Localization.h"

#include <cmath>

QCoro::Task<void> progressTicks(Scheduler &scheduler, QPointer<ProgressControlModel> model, TaskHandle self)
{
    for (;;) {
        const bool slept = co_await scheduler.sleep(ProgressControlModel::tick, self);
        if (!slept || !model)
            co_return;
        model->refresh();
    }
}

ProgressControlModel::ProgressControlModel(QObject *parent)
    : PlaybackScrubberModel(parent)
{
    m_scrubber.setStyle(ScrubberStyle::progress);
    m_scrubber.setStep(keyStep);
    m_scrubber.setLabel(localized(QStringLiteral("Playback position")));
    m_scrubber.setValueTextFormat([this](double value) {
        return localized(QStringLiteral("%@ of %@"),
            {PlaybackSnapshot::displayTime(value), PlaybackSnapshot::displayTime(m_duration)});
    });
    refresh();
}

ProgressControlModel::~ProgressControlModel()
{
    m_ticks.cancel();
}

double ProgressControlModel::duration(const PlaybackSnapshot &snapshot)
{
    const double seconds = snapshot.track ? snapshot.track->duration : 0;
    // A 0.4 s track gives 1, a 200 s track 200; a negative, NaN or infinite duration gives 1, so
    // the scrubber's range never collapses to zero.
    return std::isfinite(seconds) ? std::max(seconds, 1.0) : 1;
}

QString ProgressControlModel::remainingText(double duration, double shown)
{
    const double left = duration - shown;
    // A NaN difference reads as nothing left.
    return QStringLiteral("\u2212") + PlaybackSnapshot::displayTime(left >= 0 ? left : 0);
}

QString ProgressControlModel::elapsedText() const
{
    if (m_lengthUnknown)
        return {};
    return PlaybackSnapshot::displayTime(shownPosition());
}

void ProgressControlModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // The old task is cancelled and its handle cleared before any new spawn, so at most one tick
    // loop runs, and hiding leaves none.
    m_ticks.cancel();
    m_ticks = {};
    if (shown) {
        // Anchored here: the readouts move a second after being shown, and every second on.
        refresh();
        Scheduler &scheduler = Scheduler::current();
        m_ticks = scheduler.spawn([&scheduler, model = QPointer<ProgressControlModel>(this)](
                                      TaskHandle self) { return progressTicks(scheduler, model, self); });
    }
    emit shownChanged();
}

void ProgressControlModel::setSkinName(const QString &name)
{
    // An unknown skin name falls back to classico; if that is already the skin, nothing is
    // emitted.
    const Skin skin = fromRawValue<Skin>(name).value_or(Skin::classico);
    if (skin == m_skin)
        return;
    m_skin = skin;
    emit layoutChanged();
}

void ProgressControlModel::setReadoutSize(double size)
{
    if (size == m_readoutSize)
        return;
    m_readoutSize = size;
    emit layoutChanged();
}

void ProgressControlModel::refresh()
{
    const PlaybackSnapshot &now = snapshot();
    m_duration = duration(now);
    m_estimated = now.estimatedPosition(Date::now());
    m_lengthUnknown = lengthUnknown(now);
    // Seeking needs the player's capability, a ready player and a known length; an unknown length
    // also blanks both readouts.
    m_seekable
        = now.capabilities.canSeek && now.availability == PlayerAvailability::ready && !m_lengthUnknown;
    m_playing = now.isPlaying;
    m_scrubber.setRange(0, m_duration);
    m_scrubber.setValue(m_estimated);
    m_scrubber.setEnabled(m_seekable);
    // The track the bar first shows is where the pulse starts, not a change.
    if (coordinator())
        m_scrubber.setPulse(now.track ? QVariant(now.track->id) : QVariant());
    emit changed();
}

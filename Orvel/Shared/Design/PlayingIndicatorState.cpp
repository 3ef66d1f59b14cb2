/*
 * Holds the playing indicator's inputs and drives its redraw clock. Every setter goes through
 * assign, which emits changed and calls update only when a value really changes. update keeps at
 * most one clock task running, at the interval of the current form, and none when ticking() is
 * false. The clock coroutine repeatedly calls tick, which stamps the current time and emits
 * timeChanged, and then sleeps one interval. System appearance changes are handled like a setter,
 * because they feed still().
 */
#include "PlayingIndicatorState.h"

#include "Date.h"
#include "Localization.h"
#include "SystemAppearance.h"
#include "VisualizerDrawing.h"

#include <QJsonValue>

QCoro::Task<void> runIndicatorClock(
    Scheduler &scheduler, QPointer<PlayingIndicatorState> state, TaskHandle self)
{
    // The QPointer is checked on each pass, so the loop ends once the state object has been
    // destroyed.
    while (state && !self.isCancelled()) {
        state->tick();
        const bool slept = co_await scheduler.sleep(state->interval(), self);
        // A failed sleep ends the clock; cancellation is noticed at the next loop check.
        if (!slept)
            break;
    }
}

PlayingIndicatorState::PlayingIndicatorState(QObject *parent)
    : QObject(parent)
    , m_time(Date::now().secondsSinceReferenceDate)
{
    connect(SystemAppearance::shared(), &SystemAppearance::changed, this, [this] {
        emit changed();
        update();
    });
}

PlayingIndicatorState::~PlayingIndicatorState()
{
    // Cancelling ends the coroutine, so it cannot tick a destroyed object.
    m_clock.cancel();
}

template<class T>
void PlayingIndicatorState::assign(T &field, const T &value)
{
    // Equal values return early, so they emit nothing and leave the clock as it is.
    if (field == value)
        return;
    field = value;
    emit changed();
    update();
}

void PlayingIndicatorState::setPlaying(bool playing)
{
    assign(m_playing, playing);
}

void PlayingIndicatorState::setCompact(bool compact)
{
    assign(m_compact, compact);
}

void PlayingIndicatorState::setRegularHeight(qreal height)
{
    assign(m_regularHeight, height);
}

void PlayingIndicatorState::setCompactWidth(qreal width)
{
    assign(m_compactWidth, width);
}

void PlayingIndicatorState::setSettings(const VisualizerSettings &settings)
{
    // shown() is read before and after, so shownChanged fires only when the enabled flag flips,
    // and only after changed has been emitted.
    const bool wasShown = shown();
    assign(m_settings, settings);
    if (shown() != wasShown)
        emit shownChanged();
}

QVariant PlayingIndicatorState::settingsJson() const
{
    return m_settings.toJson().toVariant();
}

void PlayingIndicatorState::setSettingsJson(const QVariant &json)
{
    setSettings(visualizerSettingsFromVariant(json));
}

void PlayingIndicatorState::setLightEffects(bool light)
{
    assign(m_lightEffects, light);
}

void PlayingIndicatorState::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen)
        return;
    // Back on screen the drawing shows the present moment at once, not the last one seen.
    if (onScreen)
        tick();
    // tick runs before assign, so the time is already current when changed fires and update starts
    // the new clock.
    assign(m_onScreen, onScreen);
}

bool PlayingIndicatorState::still() const
{
    const SystemAppearance *system = SystemAppearance::shared();
    return system->reduceMotion() || system->reducedLuminance() || m_lightEffects;
}

QString PlayingIndicatorState::accessibleLabel() const
{
    return localized(m_playing ? QStringLiteral("Playing") : QStringLiteral("Paused"));
}

void PlayingIndicatorState::tick()
{
    const double now = Date::now().secondsSinceReferenceDate;
    // Two ticks that read the same clock value emit nothing.
    if (now == m_time)
        return;
    m_time = now;
    emit timeChanged();
}

void PlayingIndicatorState::update()
{
    // One clock at a time, at the current form's rate; none while there is nothing to move.
    if (ticking() && m_clock.isValid() && !m_clock.isCancelled() && !m_clock.isFinished()
        && m_clockInterval == interval())
        return;
    // Reached when the running clock is unusable or runs at the wrong rate. For example, switching
    // to compact changes the interval from 1/30 s to 1/15 s, which fails the keep test, so the
    // clock restarts at 15 frames a second.
    m_clock.cancel();
    m_clock = {};
    if (!ticking())
        return;
    m_clockInterval = interval();
    Scheduler &scheduler = Scheduler::current();
    // The task holds only a QPointer to this object, so a task that outlives it finds the pointer
    // null and stops.
    m_clock = scheduler.spawn([&scheduler, state = QPointer<PlayingIndicatorState>(this)](
                                  TaskHandle self) { return runIndicatorClock(scheduler, state, self); });
}

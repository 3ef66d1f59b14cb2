/*
 * Counts a track's position forward between reads on a monotonic clock, adding a gap only while
 * playing, in sight and within the longest allowed gap.
 */
#include "CountedPosition.h"

#include <cmath>

CountedPosition::CountedPosition(double position, double now, bool playing)
    : m_position(position)
    , m_at(now)
    , m_playing(playing)
{
}

double CountedPosition::read(double now, bool playing, double duration, double longestGap)
{
    const double elapsed = now - m_at;
    // A zero, negative or overlong gap adds nothing, and the count resumes from where it stood.
    const double counted = m_playing && m_inSight && elapsed > 0 && elapsed <= longestGap ? elapsed : 0.0;
    m_position += counted;
    if (duration > 0 && m_position >= duration)
        m_position = playing ? std::fmod(m_position, duration) : duration;
    m_at = now;
    m_playing = playing;
    m_inSight = true;
    return counted;
}

void CountedPosition::loseSight(double now, double longestGap)
{
    const double elapsed = now - m_at;
    if (m_playing && m_inSight && elapsed > 0 && elapsed <= longestGap) {
        m_position += elapsed;
        m_at = now;
    }
    m_inSight = false;
}

void CountedPosition::moveTo(double position, double now)
{
    m_position = position;
    m_at = now;
}

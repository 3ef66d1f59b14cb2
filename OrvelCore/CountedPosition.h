#pragma once

// The position of a track whose player never moves the one it reports, counted
// by the reader itself from the time it saw the player playing.
//
// Time between two reads counts only when the earlier read saw it playing, the
// player stayed in sight in between (not gone, the session not asleep) and the
// reads lie no further apart than the reader's longest pause between them (or
// up to the moment it went out of sight, likewise); any other time is not
// counted, and the count goes on from where it stood. A
// count that reaches the track's end while the track plays on has started it
// again; a paused one stands at the end.
class CountedPosition {
public:
    // First seen at `now` (seconds on a monotonic clock).
    CountedPosition(double position, double now, bool playing);

    // A read at `now`; duration 0 when the track's length is not known.
    // Returns the time it counted.
    double read(double now, bool playing, double duration, double longestGap);
    // Moved by a command (a seek, a restart) at `now`.
    void moveTo(double position, double now);
    // Nothing from here to the next read counts.
    void loseSight() { m_inSight = false; }
    // Out of sight from `now` on: the time since the last read counts up to
    // then, as a read then would have counted it, and nothing after.
    void loseSight(double now, double longestGap);

    double position() const { return m_position; }

private:
    double m_position;
    double m_at;
    bool m_playing;
    bool m_inSight = true;
};

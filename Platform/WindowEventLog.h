#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QRect>

class QWindow;

// The hover log, as Platform writes to it: the same category as the panels'
// crossings ("com.velbrandtoro.Orvel.hover"), so both read as one timeline.
Q_DECLARE_LOGGING_CATEGORY(lcWindowEvents)

// Writes to the hover log what the X server tells of the program's own
// windows: each mapping and unmapping, a change of stacking, the pointer's
// crossings and the keyboard focus as X reports them (with their mode and
// detail), and a frame the server configured that is none of the frames the
// program asked for of late. Only while that log is on; off X11 nothing.
namespace WindowEventLog {
// Follows the windows from now on, once per process; nothing while the log is off.
void start();
// A frame the program asked for the window, in Qt's global coordinates.
void asked(const QWindow &window, const QRect &frame);
// The window as the log names it: its title, or its class name, with its X id.
QByteArray name(const QWindow &window);
// A rectangle as the log writes it: {{x, y}, {width, height}}.
QByteArray text(const QRect &rect);
} // namespace WindowEventLog

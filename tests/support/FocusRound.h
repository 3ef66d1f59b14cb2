#pragma once

#include <QList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// The keyboard's round of a window, whatever the window is made of: `step`
// presses Tab (or Shift+Tab, `backwards`) once, checks what it reached and
// returns the control that has the keyboard, or null.
namespace FocusRound {

template<class Control>
using Step = std::function<Control *(bool backwards, const std::string &what)>;

// Presses until the keyboard comes back round to where it started; the
// controls reached in order, the first of them last. Empty, with a failure,
// when the keyboard lands on nothing or never comes round.
template<class Control>
QList<Control *> round(const Step<Control> &step, bool backwards, int most)
{
    QList<Control *> reached;
    Control *start = nullptr;
    for (int i = 0; i < most; ++i) {
        Control *focused = step(backwards, (backwards ? "Shift+Tab " : "Tab ") + std::to_string(i + 1));
        if (!focused)
            return {};
        if (!start)
            start = focused;
        else if (focused == start)
            return reached;
        reached << focused;
    }
    ADD_FAILURE() << "the keyboard never came round in " << most << " presses";
    return {};
}

// Tab round the window, then Shift+Tab round it, the second the first
// backwards (both start one past where the keyboard was: compared as rings).
// The Tab round, in order.
template<class Control>
QList<Control *> both(const Step<Control> &step, int most)
{
    const QList<Control *> forth = round(step, false, most);
    QList<Control *> back = round(step, true, most);
    std::reverse(back.begin(), back.end());
    if (!forth.isEmpty()) {
        const qsizetype at = back.indexOf(forth.first());
        if (at > 0)
            back = back.mid(at) + back.mid(0, at);
        EXPECT_EQ(back, forth) << "Shift+Tab does not go Tab's round backwards";
    }
    return forth;
}

} // namespace FocusRound

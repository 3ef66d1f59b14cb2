#include "KeyboardFocus.h"

#include <gtest/gtest.h>

// The least scroll that shows a focused item in a 300-high view over content
// scrollable from 0 to 500.
TEST(ScrollsToFocus, ScrollsTheLeastThatShowsTheItemOrItsStart)
{
    struct Case {
        const char *what;
        double offset, start, end, wanted;
    };
    const Case cases[] = {
        {"inside stays", 100, 20, 80, 100},
        {"below scrolls its end to the bottom", 100, 320, 360, 160},
        {"above scrolls its start to the top", 200, -50, -10, 150},
        {"taller than the view shows its start", 0, 250, 700, 250},
        {"not past the content's end", 400, 280, 400, 500},
        {"not before its start", 40, -90, -60, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScrollsToFocus::offsetShowing(c.offset, 300, c.start, c.end, 0, 500), c.wanted) << c.what;
    // Content shorter than the view never scrolls.
    EXPECT_EQ(ScrollsToFocus::offsetShowing(0, 300, 320, 360, 0, -100), 0);
}

// Where the text window's client area and scroll bars put the view of the buffer.
#include <gtest/gtest.h>
#include <windows.h>

#include "console/win32/view_geometry.hpp"

namespace {

using console::win32::origin_after_scroll;
using console::win32::ScrollAxis;

TEST(Win32ViewGeometry, OnlyWholeCellsCountAndTheViewNeverExceedsTheBuffer) {
    const struct {
        int pixels;
        int expected;
    } cases[] = {
        {800, 80},                   // exactly the buffer
        {809, 80},                   // a part of a cell more
        {2000, 80},                  // larger than the buffer
        {799, 79},                   // the last cell cut
        {10, 1},    {9, 1}, {0, 1},  // never less than one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(console::win32::whole_cells(c.pixels, 10, 80), c.expected);
    }
}

TEST(Win32ViewGeometry, ScrollRequestsMoveTheViewWithinTheBuffer) {
    // 25 rows, 10 in view: the view can start on rows 0 to 15.
    const ScrollAxis middle = {25, 10, 5};
    const ScrollAxis top = {25, 10, 0};
    const ScrollAxis bottom = {25, 10, 15};
    const ScrollAxis all_in_view = {25, 25, 0};
    const struct {
        const char* label;
        ScrollAxis axis;
        int request;
        int thumb;
        int origin;
    } cases[] = {
        {"arrow back", middle, SB_LINEUP, 0, 4},
        {"arrow on", middle, SB_LINEDOWN, 0, 6},
        {"track before the thumb", middle, SB_PAGEUP, 0, 0},
        {"track after the thumb", middle, SB_PAGEDOWN, 0, 15},
        {"a page back from the bottom", bottom, SB_PAGEUP, 0, 5},
        {"thumb dragged", middle, SB_THUMBTRACK, 12, 12},
        {"thumb let go", middle, SB_THUMBPOSITION, 3, 3},
        {"thumb dragged past the end", middle, SB_THUMBTRACK, 40, 15},
        {"to the top", middle, SB_TOP, 0, 0},
        {"to the bottom", middle, SB_BOTTOM, 0, 15},
        {"end of a scroll", middle, SB_ENDSCROLL, 9, 5},
        {"arrow back at the top", top, SB_LINEUP, 0, 0},
        {"arrow on at the bottom", bottom, SB_LINEDOWN, 0, 15},
        {"nothing to scroll", all_in_view, SB_LINEDOWN, 0, 0},
        {"nothing to scroll, to the bottom", all_in_view, SB_BOTTOM, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(origin_after_scroll(c.axis, c.request, c.thumb), c.origin);
    }
}

TEST(Win32ViewGeometry, TheWheelTurnedAwayShowsWhatIsAbove) {
    EXPECT_EQ(console::win32::rows_for_wheel(WHEEL_DELTA), -3);
    EXPECT_EQ(console::win32::rows_for_wheel(-WHEEL_DELTA), 3);
    EXPECT_EQ(console::win32::rows_for_wheel(2 * WHEEL_DELTA), -6);
}

}  // namespace

// The geometry of the desktop window's own scroll bars: where the thumb stands and how long it
// is, which part a pixel belongs to, and which view a click or a drag asks for.
#include <gtest/gtest.h>

#include "console/desktop/scroll_bar.hpp"

namespace {

using console::desktop::ScrollBar;
using console::desktop::ScrollBarPart;

// A vertical bar of a window that shows 10 of the buffer's 25 rows: 16-pixel arrows and a
// 200-pixel track between them.
ScrollBar rows_bar(int origin) {
    // The two arrows take 2 * 16 of the 232 pixels, which leaves the 200-pixel track. The highest
    // origin is 25 - 10 = 15, a limit the tests below rely on.
    return {.length = 232, .thickness = 16, .cells = 25, .visible = 10, .origin = origin};
}

// With 10 of 25 cells visible the thumb covers 200 * 10 / 25 = 80 pixels. It starts at 16 for
// origin 0 and ends at 216 for origin 15, so its start travels 120 pixels, from 16 to 136, over
// the 15 possible steps.
TEST(DesktopScrollBar, ThumbShowsTheShareAndPlaceOfTheView) {
    EXPECT_EQ(rows_bar(0).thumb_length(), 200 * 10 / 25);
    EXPECT_EQ(rows_bar(0).thumb_start(), 16) << "at the top, against the up arrow";
    EXPECT_EQ(rows_bar(15).thumb_start() + rows_bar(15).thumb_length(), 216)
        << "at the bottom, against the down arrow";
    EXPECT_LT(rows_bar(7).thumb_start(), rows_bar(8).thumb_start()) << "it moves with the view";
}

// Both cases must give no thumb, for different reasons. In the first, visible equals cells, so
// there is nowhere to scroll. In the second the arrows leave a track of 40 - 32 = 8 pixels; one
// cell is still hidden, but the proportional length, 8 * 24 / 25 = 7, is too small to be shown.
TEST(DesktopScrollBar, NoThumbWhenNothingToScrollOrNoRoom) {
    const struct {
        const char* label;
        ScrollBar bar;
    } cases[] = {
        {"all rows in view", {.length = 232, .thickness = 16, .cells = 25, .visible = 25}},
        {"a track too short", {.length = 40, .thickness = 16, .cells = 25, .visible = 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.bar.thumb_length(), 0);
        // The middle pixel lies inside the track in both cases (116 and 20). Without a thumb it
        // must not count as a paging area either.
        EXPECT_EQ(c.bar.part_at(c.bar.length / 2), ScrollBarPart::none);
    }
}

// Each part owns its first pixel and stops just before the next part's first pixel. The cases
// therefore come in pairs around an edge, such as 15 and 216 for the arrows, and the thumb's edges
// are computed from the bar instead of being written as numbers.
TEST(DesktopScrollBar, PartsUnderThePointer) {
    const ScrollBar bar = rows_bar(5);
    const int thumb = bar.thumb_start();
    const struct {
        const char* label;
        int position;
        ScrollBarPart part;
    } cases[] = {
        {"before the bar", -1, ScrollBarPart::none},
        {"up arrow", 0, ScrollBarPart::back_arrow},
        {"up arrow's last pixel", 15, ScrollBarPart::back_arrow},
        {"track above the thumb", thumb - 1, ScrollBarPart::page_back},
        {"thumb", thumb, ScrollBarPart::thumb},
        {"thumb's last pixel", thumb + bar.thumb_length() - 1, ScrollBarPart::thumb},
        {"track below the thumb", thumb + bar.thumb_length(), ScrollBarPart::page_forward},
        {"down arrow", 216, ScrollBarPart::forward_arrow},
        {"past the bar", 232, ScrollBarPart::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(bar.part_at(c.position), c.part);
    }
}

// An arrow moves the origin by 1 and a page by the 10 visible cells, then the result is held
// within 0 to 15. From 3 a page down gives 13; from 8 it would give 18 and stops at 15; from 4 a
// page up would give -6 and stops at 0.
TEST(DesktopScrollBar, ClicksMoveByACellOrAViewAndStopAtTheEnds) {
    const struct {
        const char* label;
        int origin;
        ScrollBarPart part;
        int after;
    } cases[] = {
        {"down arrow", 3, ScrollBarPart::forward_arrow, 4},
        {"up arrow", 3, ScrollBarPart::back_arrow, 2},
        {"up arrow at the top", 0, ScrollBarPart::back_arrow, 0},
        {"down arrow at the bottom", 15, ScrollBarPart::forward_arrow, 15},
        {"page down", 3, ScrollBarPart::page_forward, 13},
        {"page down near the bottom", 8, ScrollBarPart::page_forward, 15},
        {"page up near the top", 4, ScrollBarPart::page_back, 0},
        {"the thumb itself", 6, ScrollBarPart::thumb, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(rows_bar(c.origin).origin_after_click(c.part), c.after);
    }
}

// Turning an origin into a thumb position and back must return the same origin for all 16 views,
// so the rounding of the two conversions has to agree. Otherwise grabbing the thumb without moving
// it could shift the view.
TEST(DesktopScrollBar, DraggingTheThumbPlacesTheView) {
    for (int origin = 0; origin <= 15; ++origin) {
        SCOPED_TRACE(origin);
        const ScrollBar bar = rows_bar(origin);
        // The position is converted by a bar standing at origin 0, so the answer must depend on
        // the requested thumb position and not on the bar's current view.
        EXPECT_EQ(rows_bar(0).origin_for_thumb_at(bar.thumb_start()), origin)
            << "the thumb where this view puts it";
    }
    EXPECT_EQ(rows_bar(5).origin_for_thumb_at(-100), 0) << "dragged above the bar";
    EXPECT_EQ(rows_bar(5).origin_for_thumb_at(1000), 15) << "dragged below the bar";
}

}  // namespace

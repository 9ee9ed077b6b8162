// How the window's client area maps onto the text window's cells, and where its scroll bars
// put the view. The cells start at the client area's top left; cells that do not fit whole are
// cut at its edge, and the view counts only whole ones.
#pragma once

namespace console::win32 {

struct CellSize {
    int width = 0;
    int height = 0;
};

// Whole cells along an edge this many pixels long: at least one, at most the buffer's.
int whole_cells(int pixels, int cell_pixels, int buffer_cells);

// The view along one scroll bar's axis.
struct ScrollAxis {
    int cells = 0;    // the buffer's cells along the axis
    int visible = 0;  // of them in view
    int origin = 0;   // the first cell in view
};

// The first cell in view after a scroll bar message's request (SB_LINEUP to SB_ENDSCROLL):
// one cell for the arrows, one view for the track, the thumb's cell while it is dragged, the
// ends of the buffer for SB_TOP and SB_BOTTOM. Never before the buffer's start or so far on
// that the view would leave it.
int origin_after_scroll(const ScrollAxis& axis, int request, int thumb_position);

// The rows the view moves for a turn of the mouse wheel (WM_MOUSEWHEEL's delta, 120 a notch,
// positive away from the user, which shows what is above).
int rows_for_wheel(int delta);

}  // namespace console::win32

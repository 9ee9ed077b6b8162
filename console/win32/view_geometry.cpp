/*
 * Works out how many cells a window shows and where scroll bar and wheel input move the view, in
 * plain integers with no window needed.
 */
#include "console/win32/view_geometry.hpp"

#include <windows.h>

#include <algorithm>

namespace console::win32 {

namespace {

constexpr int rows_per_notch = 3;

}  // namespace

int whole_cells(int pixels, int cell_pixels, int buffer_cells) {
    // Division drops a cut cell: 100 pixels at 16 a cell give 6, and 10 pixels are raised to 1.
    // cell_pixels must not be 0.
    return std::clamp(pixels / cell_pixels, 1, buffer_cells);
}

int origin_after_scroll(const ScrollAxis& axis, int request, int thumb_position) {
    // With 25 cells and 10 in view the last origin is 15; when everything fits it is 0.
    const int last = std::max(0, axis.cells - axis.visible);
    int wanted = axis.origin;
    switch (request) {
        case SB_LINEUP:
            wanted = axis.origin - 1;
            break;
        case SB_LINEDOWN:
            wanted = axis.origin + 1;
            break;
        case SB_PAGEUP:
            wanted = axis.origin - axis.visible;
            break;
        case SB_PAGEDOWN:
            wanted = axis.origin + axis.visible;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            wanted = thumb_position;
            break;
        case SB_TOP:
            wanted = 0;
            break;
        case SB_BOTTOM:
            wanted = last;
            break;
        default:
            break;
    }
    return std::clamp(wanted, 0, last);
}

int rows_for_wheel(int delta) {
    // One notch away from the user is 120: -120 * 3 / 120 moves the view by -3 rows, upwards.
    return -delta * rows_per_notch / WHEEL_DELTA;
}

}  // namespace console::win32

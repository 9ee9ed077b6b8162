/*
 * Splits the client area into a cell area, two scroll bars and a corner, all fixed at
 * construction, so a resized window needs a new layout. Whole-cell counts come from those
 * rectangles, while the bars' positions come from the model's view.
 */
#include "console/desktop/window_layout.hpp"

#include <algorithm>

namespace console::desktop {

WindowLayout::WindowLayout(int width, int height, int cell_width, int cell_height)
    : cell_width_(cell_width), cell_height_(cell_height) {
    // Clamped so that a client area narrower than a bar gives an empty cell area, not a negative
    // one; a width of 656 leaves 640.
    const int cells_width = std::max(0, width - bar_thickness);
    const int cells_height = std::max(0, height - bar_thickness);
    cells_ = {0, 0, cells_width, cells_height};
    vertical_bar_ = {cells_width, 0, bar_thickness, cells_height};
    horizontal_bar_ = {0, cells_height, cells_width, bar_thickness};
    corner_ = {cells_width, cells_height, bar_thickness, bar_thickness};
}

SDL_Point WindowLayout::full_size(int cell_width, int cell_height) {
    return {model::TextWindow::width * cell_width + bar_thickness,
            model::TextWindow::height * cell_height + bar_thickness};
}

SDL_Point WindowLayout::smallest_size(int cell_width, int cell_height) {
    // Cells of 8 by 16 give max(8, 32) + 16 = 48 pixels across.
    return {std::max(cell_width, 2 * bar_thickness) + bar_thickness,
            std::max(cell_height, 2 * bar_thickness) + bar_thickness};
}

int WindowLayout::whole_columns() const {
    // Division drops a cut column: 100 pixels at 8 each count as 12.
    return std::clamp(cells_.w / cell_width_, 1, model::TextWindow::width);
}

int WindowLayout::whole_rows() const {
    return std::clamp(cells_.h / cell_height_, 1, model::TextWindow::height);
}

ScrollBar WindowLayout::vertical(const model::TextWindow& window) const {
    // Length and thickness are pixels; the other fields count rows.
    return {.length = vertical_bar_.h,
            .thickness = bar_thickness,
            .cells = model::TextWindow::height,
            .visible = window.visible_rows(),
            .origin = window.view_origin().row};
}

ScrollBar WindowLayout::horizontal(const model::TextWindow& window) const {
    return {.length = horizontal_bar_.w,
            .thickness = bar_thickness,
            .cells = model::TextWindow::width,
            .visible = window.visible_columns(),
            .origin = window.view_origin().column};
}

}  // namespace console::desktop

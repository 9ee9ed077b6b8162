// Where things lie in the desktop window's client area: the cells from the top left, the
// vertical scroll bar along the right edge, the horizontal one along the bottom edge, and the
// corner square between the two. Cells that do not fit whole are cut at the edge of the cell
// area; the view counts only whole ones.
#pragma once

#include <SDL2/SDL_rect.h>

#include "console/desktop/scroll_bar.hpp"
#include "console/model/text_window.hpp"

namespace console::desktop {

class WindowLayout {
public:
    static constexpr int bar_thickness = 16;

    WindowLayout(int width, int height, int cell_width, int cell_height);

    // The client size that shows the whole buffer and both scroll bars.
    static SDL_Point full_size(int cell_width, int cell_height);
    // The smallest client size that still has room for a cell and the bars' arrows.
    static SDL_Point smallest_size(int cell_width, int cell_height);

    const SDL_Rect& cells() const { return cells_; }
    const SDL_Rect& vertical_bar() const { return vertical_bar_; }
    const SDL_Rect& horizontal_bar() const { return horizontal_bar_; }
    const SDL_Rect& corner() const { return corner_; }

    // Whole cells in the cell area, at least one each way and at most the buffer's.
    int whole_columns() const;
    int whole_rows() const;

    // The bars as they stand for the window's view.
    ScrollBar vertical(const model::TextWindow& window) const;
    ScrollBar horizontal(const model::TextWindow& window) const;

private:
    int cell_width_;
    int cell_height_;
    SDL_Rect cells_;
    SDL_Rect vertical_bar_;
    SDL_Rect horizontal_bar_;
    SDL_Rect corner_;
};

}  // namespace console::desktop

#include "console/desktop/cell_painter.hpp"

#include <algorithm>
#include <cstddef>

namespace console::desktop {

namespace {

constexpr SDL_Color black = {0, 0, 0, 255};
constexpr SDL_Color white = {255, 255, 255, 255};

Uint32 mapped(const SDL_Surface& surface, SDL_Color colour) {
    return SDL_MapRGB(surface.format, colour.r, colour.g, colour.b);
}

// Places in the area, counting the cells cut at its edge.
int places(int pixels, int cell) {
    // Rounds up: 100 pixels of 8-pixel cells give (100 + 7) / 8 = 13 places, the last one cut. The
    // cell size must be above zero.
    return (pixels + cell - 1) / cell;
}

}  // namespace

Palette palette_for(model::WindowKind) {
    return {.text = black, .background = white};
}

CellPainter::CellPainter(const DesktopFont& font, Palette palette)
    : font_(font), palette_(palette) {}

void CellPainter::paint(SDL_Surface& surface, const WindowLayout& layout,
                        const model::TextWindow& window, bool caret,
                        std::vector<SDL_Rect>& painted) {
    prepare_glyphs(surface.format->format);
    const int columns = places(layout.cells().w, font_.cell_width());
    const int rows = places(layout.cells().h, font_.cell_height());
    if (columns != shown_columns_ || rows != shown_rows_) forget();
    // Cells cut at the edge of the area must not reach into the scroll bars.
    SDL_SetClipRect(&surface, &layout.cells());
    // Painting everything starts from an area of blanks, painted at once.
    if (shown_.empty()) {
        shown_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), Look{});
        shown_columns_ = columns;
        shown_rows_ = rows;
        SDL_FillRect(&surface, &layout.cells(), mapped(surface, palette_.background));
        painted.push_back(layout.cells());
    }
    for (int row = 0; row < rows; ++row) {
        int first = columns;
        int last = -1;
        for (int column = 0; column < columns; ++column) {
            const Look look = look_at(window, column, row, caret);
            Look& shown = shown_[static_cast<std::size_t>(row * columns + column)];
            if (look == shown) continue;
            paint_place(surface, column, row, look, shown == Look{});
            shown = look;
            first = std::min(first, column);
            last = column;
        }
        if (last < 0) continue;
        const SDL_Rect span = {first * font_.cell_width(), row * font_.cell_height(),
                               (last - first + 1) * font_.cell_width(), font_.cell_height()};
        SDL_Rect visible_span;
        if (SDL_IntersectRect(&span, &layout.cells(), &visible_span))
            painted.push_back(visible_span);
    }
    SDL_SetClipRect(&surface, nullptr);
}

// The glyphs are made in the surface's own pixel format, so that painting a cell is a copy.
void CellPainter::prepare_glyphs(Uint32 pixel_format) {
    if (pixel_format == glyph_format_) return;
    for (SurfaceHandle& glyph : glyphs_) glyph.reset();
    // Without this, glyph() would take the emptied entries for bytes that have no glyph and show
    // them as blanks.
    made_.reset();
    glyph_format_ = pixel_format;
    forget();
}

const SDL_Surface* CellPainter::glyph(unsigned char byte) {
    if (!made_[byte]) {
        glyphs_[byte] = font_.render(byte, palette_.text, palette_.background, glyph_format_);
        made_[byte] = true;
    }
    return glyphs_[byte].get();
}

CellPainter::Look CellPainter::look_at(const model::TextWindow& window, int column, int row,
                                       bool caret) {
    const model::Position origin = window.view_origin();
    const model::Position cell = {origin.column + column, origin.row + row};
    Look look;
    if (cell.column < model::TextWindow::width && cell.row < model::TextWindow::height) {
        const unsigned char byte = window.byte_at(cell.column, cell.row);
        if (glyph(byte) != nullptr) look.glyph = byte;
    }
    look.caret = caret && cell == window.cursor();
    return look;
}

// A place that shows a blank has nothing to clear before a glyph goes on it.
void CellPainter::paint_place(SDL_Surface& surface, int column, int row, Look look,
                              bool blank_before) const {
    const int width = font_.cell_width();
    const int height = font_.cell_height();
    SDL_Rect place = {column * width, row * height, width, height};
    if (!blank_before || look.glyph == blank) {
        SDL_FillRect(&surface, &place, mapped(surface, palette_.background));
    }
    if (look.glyph != blank) {
        SDL_Surface& glyph = *glyphs_[static_cast<std::size_t>(look.glyph)];
        SDL_Rect part = {0, 0, std::min(glyph.w, width), std::min(glyph.h, height)};
        SDL_BlitSurface(&glyph, &part, &surface, &place);
    }
    if (look.caret) {
        // A bar across the foot of the cell, one cell wide, as the text cursor of a console.
        const int thickness = std::max(2, height / 7);
        SDL_Rect bar = {column * width, (row + 1) * height - thickness, width, thickness};
        SDL_FillRect(&surface, &bar, mapped(surface, palette_.text));
    }
}

}  // namespace console::desktop

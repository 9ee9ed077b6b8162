// Paints the text window's cells onto the desktop window's surface. It remembers what every
// place in the cell area shows, so that it paints only what changed and says where, for the
// window to put just those rectangles on the screen.
#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "console/desktop/font.hpp"
#include "console/desktop/sdl.hpp"
#include "console/desktop/window_layout.hpp"
#include "console/model/text_window.hpp"

namespace console::desktop {

struct Palette {
    SDL_Color text;
    SDL_Color background;
};

// mirtcwin's window is black on white. winmirt's window has the desktop's window colours,
// which SDL cannot ask the desktop for; it takes the usual ones, black text on a white window.
Palette palette_for(model::WindowKind kind);

class CellPainter {
public:
    CellPainter(const DesktopFont& font, Palette palette);

    // Paints the places of the cell area that look different from what they show and adds one
    // rectangle per painted row to `painted`; after forget(), the whole area, blank first, and
    // its rectangle. The caret is drawn at the cursor when `caret` is set.
    void paint(SDL_Surface& surface, const WindowLayout& layout, const model::TextWindow& window,
               bool caret, std::vector<SDL_Rect>& painted);
    // The surface no longer shows what was painted on it.
    void forget() { shown_.clear(); }

private:
    // What one place of the cell area shows: a byte's glyph or a blank, and the caret or not.
    struct Look {
        int glyph = blank;
        bool caret = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    static constexpr int blank = -1;

    void prepare_glyphs(Uint32 pixel_format);
    const SDL_Surface* glyph(unsigned char byte);
    Look look_at(const model::TextWindow& window, int column, int row, bool caret);
    void paint_place(SDL_Surface& surface, int column, int row, Look look, bool blank_before) const;

    const DesktopFont& font_;
    Palette palette_;
    Uint32 glyph_format_ = SDL_PIXELFORMAT_UNKNOWN;
    // Each byte's glyph in that format, made the first time a cell shows the byte: a first
    // frame needs a few dozen of the 256, and making them all would hold it up. A byte that is
    // made and has no glyph shows as a blank.
    std::array<SurfaceHandle, 256> glyphs_;
    std::bitset<256> made_;
    // What each place shows, row by row; empty when nothing is known.
    std::vector<Look> shown_;
    int shown_columns_ = 0;
    int shown_rows_ = 0;
};

}  // namespace console::desktop

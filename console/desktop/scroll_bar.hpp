// One of the window's scroll bars, measured along its own axis in pixels: an arrow button at
// each end, the track between them, and in the track the thumb, as long as the view's share of
// the buffer and placed where the view stands. SDL draws no scroll bars, so the window has its
// own; this is their geometry, what a click on them asks for and how they are painted.
#pragma once

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_surface.h>

#include <cstdint>

namespace console::desktop {

enum class ScrollBarPart : std::uint8_t {
    none,
    back_arrow,     // up or left: one cell back
    page_back,      // the track before the thumb: one view back
    thumb,          // dragged to place the view
    page_forward,   // the track after the thumb: one view on
    forward_arrow,  // down or right: one cell on
};

struct ScrollBar {
    int length = 0;     // pixels along the bar, arrows included
    int thickness = 0;  // pixels across; the arrow buttons are square
    int cells = 0;      // the buffer's cells along the axis
    int visible = 0;    // of them in view
    int origin = 0;     // the first cell in view

    // Some of the buffer is out of view; otherwise the bar has no thumb and clicks do nothing.
    bool scrollable() const { return visible < cells; }
    int arrow_length() const;
    int track_length() const { return length - 2 * arrow_length(); }
    // No thumb (length 0) when all is in view or the track is too short to hold one.
    int thumb_length() const;
    int thumb_start() const;

    ScrollBarPart part_at(int position) const;
    // The first cell a click on a part puts in view.
    int origin_after_click(ScrollBarPart part) const;
    // The first cell in view when the thumb is dragged to start at this pixel.
    int origin_for_thumb_at(int position) const;

    friend bool operator==(const ScrollBar&, const ScrollBar&) = default;

private:
    int last_origin() const { return cells - visible; }
    int thumb_travel() const { return track_length() - thumb_length(); }
};

enum class BarAxis : bool { horizontal, vertical };

// Grey arrow buttons, a lighter track and a thumb that is a button of its own. A bar with
// nothing to scroll shows greyed arrows and no thumb.
void paint_scroll_bar(SDL_Surface& surface, const SDL_Rect& area, BarAxis axis,
                      const ScrollBar& bar);

// The square where the two bars meet.
void paint_bar_corner(SDL_Surface& surface, const SDL_Rect& area);

}  // namespace console::desktop

/*
 * Turns a bar's length, thickness and cell counts into pixel positions, and pixel positions back
 * into the first cell in view. The arrow length fixes the track and the track bounds the thumb;
 * hit testing, dragging and painting all start from these same lengths, so a click meets what was
 * drawn. The geometry only returns a wanted origin and stores nothing, so the caller has to apply
 * it. Painting fills an SDL surface and leaves showing it to the caller.
 */
#include "console/desktop/scroll_bar.hpp"

#include <algorithm>

namespace console::desktop {

// ---- Geometry and clicks -----------------------------------------------------------------

int ScrollBar::arrow_length() const {
    // On a bar shorter than two full buttons the arrows share what there is: length 20 with
    // thickness 16 gives two of 10 and no track.
    return std::max(0, std::min(thickness, length / 2));
}

int ScrollBar::thumb_length() const {
    if (!scrollable() || cells <= 0) return 0;
    // Short enough to stay a handle a mouse can catch.
    const int shortest = std::max(1, thickness / 2);
    // Multiplying before dividing keeps the fraction: a track of 168 with 25 of 100 cells in view
    // gives 42.
    const int share = std::max(shortest, track_length() * visible / cells);
    // A thumb that filled the track could not move, so it is dropped; a nonzero length therefore
    // also means there is travel.
    return share < track_length() ? share : 0;
}

int ScrollBar::thumb_start() const {
    const int travel = thumb_travel();
    const int range = last_origin();
    // Adding half the range rounds to the nearest pixel: travel 126, range 75 and origin 30 give
    // (3780 + 37) / 75 = 50.
    const int along = range > 0 ? (travel * std::clamp(origin, 0, range) + range / 2) / range : 0;
    return arrow_length() + along;
}

ScrollBarPart ScrollBar::part_at(int position) const {
    if (position < 0 || position >= length) return ScrollBarPart::none;
    if (position < arrow_length()) return ScrollBarPart::back_arrow;
    if (position >= length - arrow_length()) return ScrollBarPart::forward_arrow;
    if (thumb_length() == 0) return ScrollBarPart::none;
    if (position < thumb_start()) return ScrollBarPart::page_back;
    if (position < thumb_start() + thumb_length()) return ScrollBarPart::thumb;
    return ScrollBarPart::page_forward;
}

int ScrollBar::origin_after_click(ScrollBarPart part) const {
    int wanted = origin;
    switch (part) {
        case ScrollBarPart::back_arrow:
            wanted = origin - 1;
            break;
        case ScrollBarPart::forward_arrow:
            wanted = origin + 1;
            break;
        case ScrollBarPart::page_back:
            wanted = origin - visible;
            break;
        case ScrollBarPart::page_forward:
            wanted = origin + visible;
            break;
        case ScrollBarPart::none:
        case ScrollBarPart::thumb:
            break;
    }
    // The inner max keeps the upper bound from falling below 0 when the view exceeds the buffer,
    // which std::clamp does not allow.
    return std::clamp(wanted, 0, std::max(0, last_origin()));
}

int ScrollBar::origin_for_thumb_at(int position) const {
    const int travel = thumb_travel();
    if (thumb_length() == 0 || travel <= 0) return origin;
    const int along = std::clamp(position - arrow_length(), 0, travel);
    // Reverses thumb_start: 50 pixels along a travel of 126 with 75 as last origin gives (3750 +
    // 63) / 126 = 30.
    return (along * last_origin() + travel / 2) / travel;
}

// ---- Painting ----------------------------------------------------------------------------

namespace {

constexpr SDL_Color track = {224, 224, 224, 255};
constexpr SDL_Color button_face = {192, 192, 192, 255};
constexpr SDL_Color button_edge = {128, 128, 128, 255};
constexpr SDL_Color arrow = {32, 32, 32, 255};
constexpr SDL_Color greyed_arrow = {150, 150, 150, 255};

enum class Pointing { back, forward };

void fill(SDL_Surface& surface, const SDL_Rect& rect, SDL_Color colour) {
    SDL_FillRect(&surface, &rect, SDL_MapRGB(surface.format, colour.r, colour.g, colour.b));
}

// The part of the bar's area from `start` for `length` pixels along its axis.
SDL_Rect along(const SDL_Rect& area, BarAxis axis, int start, int length) {
    if (axis == BarAxis::vertical) return {area.x, area.y + start, area.w, length};
    return {area.x + start, area.y, length, area.h};
}

void paint_button(SDL_Surface& surface, const SDL_Rect& rect) {
    fill(surface, rect, button_edge);
    // The edge colour already covers the whole button, so this inset leaves it as a one-pixel
    // border.
    const SDL_Rect face = {rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2};
    if (face.w > 0 && face.h > 0) fill(surface, face, button_face);
}

// A small triangle in the middle of the button, its tip toward where the button scrolls.
void paint_arrow(SDL_Surface& surface, const SDL_Rect& button, BarAxis axis, Pointing pointing,
                 SDL_Color colour) {
    const int height = std::min(button.w, button.h) / 4;
    const int centre_x = button.x + button.w / 2;
    const int centre_y = button.y + button.h / 2;
    for (int step = 0; step < height; ++step) {
        // Rows of the triangle, from its tip: each is two pixels longer than the one before.
        const int from_tip = pointing == Pointing::back ? step : height - 1 - step;
        // A 16-pixel button gives height 4 and offsets -2 to 1; pointing back, the lines are 1, 3,
        // 5 and 7 pixels long.
        const int offset = step - height / 2;
        if (axis == BarAxis::vertical) {
            fill(surface, {centre_x - from_tip, centre_y + offset, 2 * from_tip + 1, 1}, colour);
        } else {
            fill(surface, {centre_x + offset, centre_y - from_tip, 1, 2 * from_tip + 1}, colour);
        }
    }
}

}  // namespace

void paint_scroll_bar(SDL_Surface& surface, const SDL_Rect& area, BarAxis axis,
                      const ScrollBar& bar) {
    if (area.w <= 0 || area.h <= 0) return;
    const int arrow_length = bar.arrow_length();
    const SDL_Color arrow_colour = bar.scrollable() ? arrow : greyed_arrow;
    fill(surface, area, track);
    const SDL_Rect back = along(area, axis, 0, arrow_length);
    // Placed by bar.length, so the area must have that length along its axis for the button to end
    // at its edge.
    const SDL_Rect forward = along(area, axis, bar.length - arrow_length, arrow_length);
    paint_button(surface, back);
    paint_arrow(surface, back, axis, Pointing::back, arrow_colour);
    paint_button(surface, forward);
    paint_arrow(surface, forward, axis, Pointing::forward, arrow_colour);
    if (bar.thumb_length() > 0) {
        paint_button(surface, along(area, axis, bar.thumb_start(), bar.thumb_length()));
    }
}

void paint_bar_corner(SDL_Surface& surface, const SDL_Rect& area) {
    fill(surface, area, button_face);
}

}  // namespace console::desktop

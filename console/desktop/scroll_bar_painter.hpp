// Paints the window's own scroll bars: grey arrow buttons, a lighter track and a thumb that is
// a button of its own. A bar with nothing to scroll shows greyed arrows and no thumb.
#pragma once

#include "console/desktop/scroll_bar.hpp"
#include "console/desktop/sdl.hpp"

namespace console::desktop {

enum class BarAxis : bool { horizontal, vertical };

void paint_scroll_bar(SDL_Surface& surface, const SDL_Rect& area, BarAxis axis,
                      const ScrollBar& bar);

// The square where the two bars meet.
void paint_bar_corner(SDL_Surface& surface, const SDL_Rect& area);

}  // namespace console::desktop

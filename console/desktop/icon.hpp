// The project's icon on the desktop window, for its title bar and the task list.
#pragma once

#include <SDL2/SDL.h>

namespace console::desktop {

// Gives the window the icon: the raster of packaging/icons/mirt.svg that the build embeds.
// A window whose icon cannot be made keeps the window manager's own.
void set_window_icon(SDL_Window* window);

}  // namespace console::desktop

/*
 * Decodes the embedded BMP and sets it as the window's icon.
 */
#include "console/desktop/icon.hpp"

#include "console/desktop/icon_bmp.hpp"
#include "console/desktop/sdl.hpp"

namespace console::desktop {

void set_window_icon(SDL_Window* window) {
    SDL_RWops* bytes = SDL_RWFromConstMem(icon_bmp.data(), static_cast<int>(icon_bmp.size()));
    if (bytes == nullptr) return;
    // The 1 makes SDL close the stream, even when loading fails.
    const SurfaceHandle icon(SDL_LoadBMP_RW(bytes, 1));
    if (icon) SDL_SetWindowIcon(window, icon.get());
}

}  // namespace console::desktop

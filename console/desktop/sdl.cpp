#include "console/desktop/sdl.hpp"

#include "console/desktop/x11_errors.hpp"

namespace console::desktop {

bool start_sdl_video() {
    // A window surface in memory, copied to the window: the cheapest way to paint cells, and it
    // needs no graphics driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Signals keep their usual meaning for the process instead of becoming quit events that
    // only a waiting program would see.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A text window is an ordinary window: it neither holds off the screen saver nor asks the
    // compositor to step aside as a game would.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    ignore_wakeups_to_closed_windows();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::unique_ptr<SdlSession> SdlSession::start() {
    if (!start_sdl_video()) return nullptr;
    return std::unique_ptr<SdlSession>(new SdlSession);
}

SdlSession::~SdlSession() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace console::desktop

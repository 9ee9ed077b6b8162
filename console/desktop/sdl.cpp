#include "console/desktop/sdl.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "console/desktop/x11_errors.hpp"

namespace console::desktop {

namespace {

bool is_desktop_driver(std::string_view name) {
    return name == "x11" || name == "wayland";
}

// SDL and the display libraries it tries say on standard error why a display did not answer
// ("XDG_RUNTIME_DIR is invalid", "cannot open display"). Without a display that error output is
// the terminal the window is about to appear in, and not finding a desktop is no error: the
// terminal serves as the window. So they say it to nothing while video starts.
bool init_video_quietly() {
    const int error_output = ::dup(STDERR_FILENO);
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (error_output >= 0 && nothing >= 0) ::dup2(nothing, STDERR_FILENO);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (error_output >= 0 && nothing >= 0) ::dup2(error_output, STDERR_FILENO);
    if (nothing >= 0) ::close(nothing);
    if (error_output >= 0) ::close(error_output);
    return started;
}

}  // namespace

bool start_sdl_video(VideoDrivers drivers) {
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
    if (!init_video_quietly()) return false;
    if (drivers == VideoDrivers::desktop && !is_desktop_driver(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

std::unique_ptr<SdlSession> SdlSession::start(VideoDrivers drivers) {
    if (!start_sdl_video(drivers)) return nullptr;
    return std::unique_ptr<SdlSession>(new SdlSession);
}

SdlSession::~SdlSession() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace console::desktop

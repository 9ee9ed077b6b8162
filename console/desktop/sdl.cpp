#include "console/desktop/sdl.hpp"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "console/desktop/display_probe.hpp"
#include "console/desktop/loaded_library.hpp"

namespace console::desktop {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

ErrorHandler previous_handler = nullptr;
DisplayLost on_display_lost = nullptr;

int handle_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

int handle_io_error(Display*) {
    on_display_lost();
    return 0;
}

// Xlib is there already when SDL was built to draw through X11.
template <typename Function>
Function* xlib_function(const char* name) {
    return loaded_function<Function>("libX11.so.6", name);
}

// SDL's event wait on X11 is woken by an event that SDL sends to its window over a second
// connection to the X server. When the user closes the window during that wait, the window can
// be gone by the time the server takes that event from the other connection; the server then
// reports an error, and Xlib's default handler answers it, when SDL closes that connection at
// the end of the process, by printing it and ending the process with status 1 in place of the
// program's own. That one error is harmless and is ignored; every other one goes on to the
// handler that was there before. It is set before SDL's video starts: SDL keeps the handler it
// finds there for the errors it does not expect itself, and puts it back when its video ends,
// before it closes its connections.
void ignore_wakeups_to_closed_windows() {
    // Once per process, so that the handler never comes to stand before itself.
    static bool installed = false;
    if (installed) return;
    if (auto* set = xlib_function<ErrorHandler(ErrorHandler)>("XSetErrorHandler")) {
        previous_handler = set(&handle_error);
        installed = true;
    }
}

bool is_desktop_driver(std::string_view name) {
    return name == "x11" || name == "wayland";
}

// A display that does not answer is never tried; without one left there is no video.
bool init_video_on_answering_displays() {
    const std::string& drivers = drivers_that_answer();
    if (drivers.empty()) return false;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    close_answered_displays();
    return started;
}

// SDL and the display libraries it tries say on standard error why a display did not answer
// ("XDG_RUNTIME_DIR is invalid", "cannot open display"). Without a display that error output is
// the terminal the window is about to appear in, and not finding a desktop is no error: the
// terminal serves as the window. So they say it to nothing while video starts.
bool init_video_quietly() {
    const int error_output = ::dup(STDERR_FILENO);
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (error_output >= 0 && nothing >= 0) ::dup2(nothing, STDERR_FILENO);
    const bool started = init_video_on_answering_displays();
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

void end_process_when_display_is_lost(DisplayLost display_lost) {
    if (on_display_lost != nullptr) return;
    if (auto* set = xlib_function<IoErrorHandler(IoErrorHandler)>("XSetIOErrorHandler")) {
        on_display_lost = display_lost;
        set(&handle_io_error);
    }
}

}  // namespace console::desktop

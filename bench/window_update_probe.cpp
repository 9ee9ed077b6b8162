// Preloaded into a desktop program, or into its peer, by the benchmark: every hand-over of a
// frame to the window system, every wait for an event and every key press taken are reported on
// the descriptor named by WINDOW_REPORT_FD (see window_reports.hpp); the calls themselves go on
// unchanged. The program opens its desktop module, and with it SDL, with dlopen and keeps them
// to themselves, so SDL is looked up where the program loaded it, not after the probe.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/window_reports.hpp"

namespace {

using bench::WindowEvent;
using bench::WindowReport;

std::int64_t now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

void report(WindowEvent event, std::int32_t detail, std::int64_t value) {
    static const int fd = [] {
        const char* named = std::getenv("WINDOW_REPORT_FD");
        return named != nullptr ? std::atoi(named) : -1;
    }();
    if (fd < 0) return;
    const WindowReport record{event, detail, value};
    [[maybe_unused]] const ssize_t written = write(fd, &record, sizeof record);
}

// SDL's own definition of a function, in the copy of SDL the process has loaded.
template <typename Function>
Function* sdl(const char* name) {
    void* const library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) std::abort();
    auto* const function = reinterpret_cast<Function*>(dlsym(library, name));
    dlclose(library);
    if (function == nullptr) std::abort();
    return function;
}

void report_window(SDL_Window* window) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    static auto* const get_info = sdl<SDL_bool(SDL_Window*, SDL_SysWMinfo*)>("SDL_GetWindowWMInfo");
    if (get_info(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        report(WindowEvent::window_id, 0, static_cast<std::int64_t>(info.info.x11.window));
    }
    static auto* const get_size = sdl<void(SDL_Window*, int*, int*)>("SDL_GetWindowSize");
    int width = 0;
    int height = 0;
    get_size(window, &width, &height);
    report(WindowEvent::window_size, width, height);
}

void frame_handed_over(SDL_Window* window) {
    report(WindowEvent::frame, 0, now());
    if (window != nullptr) report_window(window);
}

// A key press as SDL hands it over, or the X event it makes one of: a program that asks for
// the window system's own events gets that first.
bool is_key_press(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) return true;
    return event.type == SDL_SYSWMEVENT && event.syswm.msg != nullptr &&
           event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
           event.syswm.msg->msg.x11.event.type == KeyPress;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto* const update = sdl<int(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = update(window);
    frame_handed_over(window);
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto* const update =
        sdl<int(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = update(window, rects, count);
    frame_handed_over(window);
    return result;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto* const present = sdl<void(SDL_Renderer*)>("SDL_RenderPresent");
    static auto* const window_of = sdl<SDL_Window*(SDL_Renderer*)>("SDL_RenderGetWindow");
    present(renderer);
    frame_handed_over(window_of(renderer));
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
    static auto* const wait = sdl<int(SDL_Event*)>("SDL_WaitEvent");
    report(WindowEvent::wait, 0, now());
    const int result = wait(event);
    const bool key_pressed = result == 1 && event != nullptr && is_key_press(*event);
    report(WindowEvent::woke, key_pressed ? 1 : 0, now());
    return result;
}

// A program drains what else is queued after a wait, and a key can be among it: with the window
// system's own events asked for, the wait often returns the focus that the key press follows.
extern "C" int SDL_PollEvent(SDL_Event* event) {
    static auto* const poll = sdl<int(SDL_Event*)>("SDL_PollEvent");
    const int result = poll(event);
    if (result == 1 && event != nullptr && is_key_press(*event)) {
        report(WindowEvent::woke, 1, now());
    }
    return result;
}

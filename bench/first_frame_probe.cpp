// Preloaded into a desktop program by the benchmark: the first time the program hands a frame
// of its window to the window system, the moment (CLOCK_MONOTONIC, nanoseconds, 8 bytes) is
// written to the descriptor named by FIRST_FRAME_FD. The calls themselves go on unchanged.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

std::atomic<bool> reported{false};

void report_first_frame() {
    if (reported.exchange(true)) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t nanoseconds = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
    const char* fd = std::getenv("FIRST_FRAME_FD");
    if (fd == nullptr) return;
    const ssize_t written = write(std::atoi(fd), &nanoseconds, sizeof nanoseconds);
    static_cast<void>(written);
}

template <typename Function>
Function next_definition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The window system's own declarations are not needed: the probe only passes the arguments on.
extern "C" int SDL_UpdateWindowSurface(void* window) {
    using Update = int (*)(void*);
    static const Update update = next_definition<Update>("SDL_UpdateWindowSurface");
    report_first_frame();
    return update(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    using Update = int (*)(void*, const void*, int);
    static const Update update = next_definition<Update>("SDL_UpdateWindowSurfaceRects");
    report_first_frame();
    return update(window, rects, count);
}

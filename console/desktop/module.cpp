// The entry points of the desktop module: the desktop device and the error box, on SDL.
#include "console/desktop/module.hpp"

#include "console/desktop/sdl.hpp"
#include "console/desktop/window_device.hpp"

using console::desktop::interface_stamp;
using console::desktop::VideoDrivers;

// Takes no stamp itself, so the loader can call it before it knows whether both sides agree.
std::uint64_t mirt_desktop_interface() noexcept {
    return interface_stamp;
}

console::WindowDevice* mirt_desktop_open_device(std::uint64_t program_interface,
                                                void (*display_lost)()) noexcept {
    // Tested before the callback is registered, so a mismatched call changes nothing.
    if (program_interface != interface_stamp) return nullptr;
    console::desktop::end_process_when_display_is_lost(display_lost);
    // Ownership leaves as a raw pointer, null if opening failed, and the loader wraps it in a
    // unique_ptr again.
    return console::desktop::DesktopWindowDevice::open(VideoDrivers::desktop).release();
}

bool mirt_desktop_show_error_box(std::uint64_t program_interface, const char* title,
                                 const char* message) noexcept {
    if (program_interface != interface_stamp) return false;
    if (!console::desktop::start_sdl_video(VideoDrivers::desktop)) return false;
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, nullptr) == 0;
    // Runs whether or not the box was shown, so a failed box does not leave video started.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

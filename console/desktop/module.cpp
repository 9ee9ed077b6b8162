// The entry points of the desktop module: the desktop device and the error box, on SDL.
#include "console/desktop/module.hpp"

#include "console/desktop/sdl.hpp"
#include "console/desktop/window_device.hpp"

using console::desktop::interface_stamp;

std::uint64_t mirt_desktop_interface() noexcept {
    return interface_stamp;
}

console::WindowDevice* mirt_desktop_open_device(std::uint64_t program_interface) noexcept {
    if (program_interface != interface_stamp) return nullptr;
    return console::desktop::DesktopWindowDevice::open().release();
}

bool mirt_desktop_show_error_box(std::uint64_t program_interface, const char* title,
                                 const char* message) noexcept {
    if (program_interface != interface_stamp) return false;
    if (!console::desktop::start_sdl_video()) return false;
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, nullptr) == 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

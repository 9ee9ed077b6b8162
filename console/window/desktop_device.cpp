/*
 * Opens the desktop window or an error box only when the environment names a display; null or
 * false tells the caller that nothing was shown.
 */
#include "console/window/desktop_device.hpp"

#include <cstdlib>
#include <string>

#include "console/window/desktop_sdl.hpp"
#include "console/window/desktop_window_device.hpp"

namespace console::window {

namespace {

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A desktop session names its display; without one the window belongs in the terminal.
bool display_available() {
    return is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
}

}  // namespace

std::unique_ptr<WindowDevice> open_desktop_device() {
    if (!display_available()) return nullptr;
    return DesktopWindowDevice::open();
}

bool show_error_box(std::string_view title, std::string_view message) {
    if (!display_available() || !start_sdl_video()) return false;
    // A string_view need not end in a null character, which SDL's C strings require, hence the
    // copies.
    const std::string caption(title);
    const std::string text(message);
    const bool shown =
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
    // Reached whether or not the box appeared, so a failed box also gives up the video subsystem.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace console::window

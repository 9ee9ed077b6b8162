#include "console/desktop/held_keys.hpp"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <array>
#include <cstddef>

#include "console/desktop/loaded_library.hpp"

namespace console::desktop {

namespace {

// The X display the window is on; null elsewhere.
Display* x_display_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

}  // namespace

HeldKeys::HeldKeys(SDL_Window* window) : window_(window), on_x11_(x_display_of(window) != nullptr) {
    if (on_x11_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void HeldKeys::focus_gained() {
    held_.reset();
    passing_over_ = false;
    Display* const display = x_display_of(window_);
    auto* query = loaded_function<decltype(XQueryKeymap)>("libX11.so.6", "XQueryKeymap");
    if (display == nullptr || query == nullptr) return;
    // One bit a key code, eight to a byte.
    std::array<char, 32> keys{};
    query(display, keys.data());
    for (std::size_t code = 0; code < held_.size(); ++code) {
        held_[code] = (static_cast<unsigned char>(keys[code / 8]) >> (code % 8) & 1U) != 0;
    }
}

void HeldKeys::saw(const SDL_SysWMmsg& message) {
    passing_over_ = false;
    if (message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message.msg.x11.event;
    if (event.type != KeyPress && event.type != KeyRelease) return;
    const auto code = static_cast<std::size_t>(event.xkey.keycode);
    if (code >= held_.size() || !held_[code]) return;
    if (event.type == KeyRelease) {
        held_[code] = false;
    } else {
        passing_over_ = true;
    }
}

}  // namespace console::desktop

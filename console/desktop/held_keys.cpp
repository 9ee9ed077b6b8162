#include "console/desktop/held_keys.hpp"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstddef>

namespace console::desktop {

namespace {

bool on_x11(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

HeldKeys::HeldKeys(SDL_Window* window) {
    if (on_x11(window)) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// The server follows every FocusIn with the keys down at that moment (KeymapNotify), in the
// order of the events: a key pressed once the window has the focus comes after it as a press of
// its own, so only the keys this window never saw go down count as held.
void HeldKeys::saw(const SDL_SysWMmsg& message) {
    passing_over_ = false;
    if (message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message.msg.x11.event;
    switch (event.type) {
        case KeymapNotify:
            for (std::size_t code = 0; code < held_.size(); ++code) {
                const auto byte = static_cast<unsigned char>(event.xkeymap.key_vector[code / 8]);
                held_[code] = (byte >> (code % 8) & 1U) != 0 && !pressed_here_[code];
            }
            break;
        case FocusOut:
            pressed_here_.reset();
            break;
        case KeyPress:
        case KeyRelease: {
            const auto code = static_cast<std::size_t>(event.xkey.keycode);
            if (code >= held_.size()) break;
            if (event.type == KeyRelease) {
                held_[code] = false;
                pressed_here_[code] = false;
            } else if (held_[code]) {
                passing_over_ = true;
            } else {
                pressed_here_[code] = true;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace console::desktop

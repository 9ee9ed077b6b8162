// The keys that were already held down when the window took the focus. On X11 the server
// repeats a held key to whichever window has the focus, and SDL, which never saw it go down,
// takes the first repeat for a press: a key held while the window appears (Escape, Alt+F4) would
// act on a window the user never pressed it in. Such a key's events are passed over until it is
// let go; from then on it counts again. Elsewhere (Wayland) a key pressed before the focus
// brings no events, and nothing is passed over.
#pragma once

#include <SDL2/SDL.h>

#include <bitset>

namespace console::desktop {

class HeldKeys {
public:
    // Watches the window's X events, when it is on X11.
    explicit HeldKeys(SDL_Window* window);

    // An event of the window's display, as SDL hands it on before the key and text events it
    // makes of it.
    void saw(const SDL_SysWMmsg& message);
    // Whether the key and text events that follow come from a key held since before the focus.
    bool passing_over() const { return passing_over_; }

private:
    // By X key code.
    std::bitset<256> held_;
    // Keys that went down while the window had the focus, and are down still.
    std::bitset<256> pressed_here_;
    bool passing_over_ = false;
};

}  // namespace console::desktop

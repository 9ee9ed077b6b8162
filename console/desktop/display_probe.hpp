// Which of SDL's video drivers may be tried without waiting for ever. A display server that
// accepts a connection and then says nothing (a hung X server, a stale socket that some process
// still listens on) holds XOpenDisplay, or the first round trip to a Wayland compositor, for
// ever. So each desktop display is asked first, in a thread of its own, and one that has not
// answered within a bound is left to its thread and never tried: the window then appears on
// another display, or in the terminal.
#pragma once

#include <chrono>
#include <string>

namespace console::desktop {

// How long a display may take to answer a new connection.
inline constexpr std::chrono::milliseconds display_answer_bound{2000};

// The drivers for SDL_VIDEODRIVER, in the order SDL tries them: those the user named there, else
// x11 then wayland; a desktop driver whose display did not answer is left out, and empty when
// none is left. The list is read down only as far as needed: once a display has taken the
// connection SDL goes no further, so the displays after it are not waited for. A display that
// refuses at once (none named, no server) answers too: SDL finds that out as fast. The displays
// are asked again only when the variables that name them change.
const std::string& drivers_that_answer();

// Closes what asking the displays left open, once SDL has made its own connection.
void close_answered_displays();

}  // namespace console::desktop

#include "console/terminal/profile.hpp"

#include "console/terminal/capabilities.hpp"
#include "console/terminal/frame_writer.hpp"

namespace console::terminal {

TerminalProfile TerminalProfile::from_environment() {
    return TerminalProfile{colour_mode_from_environment(),
                           terminal_capabilities().background_colour_erase,
                           GlyphEncoder::from_locale()};
}

// Every terminal erases to its default background; only one with background-colour erase
// erases to another.
bool TerminalProfile::erases_in(int background) const {
    return background == Pen::terminal_colour || background_colour_erase;
}

}  // namespace console::terminal

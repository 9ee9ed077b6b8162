// What the terminal can do, from its description in the terminfo database.
#pragma once

namespace console::terminal {

struct TerminalCapabilities {
    // An erase fills with the current background colour ("bce"). Without it an erase leaves the
    // terminal's default background, so blanks of any other colour are written as spaces.
    bool background_colour_erase = false;
};

// The description of the terminal TERM names. A terminal without one (TERM unset or unknown) is
// taken to have none of the capabilities: the output then works on any terminal.
TerminalCapabilities terminal_capabilities();

}  // namespace console::terminal

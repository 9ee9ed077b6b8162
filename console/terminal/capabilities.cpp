// The terminfo read has a file of its own: term.h defines macros named like everyday words
// (columns, lines, carriage_return) that would rewrite any header included after it.
#include <curses.h>
#include <term.h>

#include "console/terminal/profile.hpp"

namespace console::terminal {

TerminalCapabilities terminal_capabilities() {
    TerminalCapabilities capabilities;
    int error = 0;
    // The description is only read: no descriptor is needed, and nothing is sent.
    if (::setupterm(nullptr, -1, &error) != OK) return capabilities;
    // The capability by its place in the description, as term.h names it: asking for it by
    // its name would first build the library's table of every capability name.
    capabilities.background_colour_erase = back_color_erase;
    ::del_curterm(cur_term);
    return capabilities;
}

}  // namespace console::terminal

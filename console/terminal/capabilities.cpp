// The terminfo read has a file of its own: term.h defines macros named like everyday words
// (columns, lines, carriage_return) that would rewrite any header included after it.
#include <curses.h>
#include <term.h>

#include <array>

#include "console/terminal/profile.hpp"

namespace console::terminal {

TerminalCapabilities terminal_capabilities() {
    TerminalCapabilities capabilities;
    int error = 0;
    // The description is only read: no descriptor is needed, and nothing is sent.
    if (::setupterm(nullptr, -1, &error) != OK) return capabilities;
    std::array<char, 4> bce_name = {'b', 'c', 'e', '\0'};
    capabilities.background_colour_erase = ::tigetflag(bce_name.data()) > 0;
    ::del_curterm(cur_term);
    return capabilities;
}

}  // namespace console::terminal

/*
 * Chooses the colour mode by an exact, case-sensitive match, so "TrueColor" gives sixteen.
 */
#include "console/terminal/colour_mode.hpp"

#include <cstdlib>
#include <string_view>

namespace console::terminal {

ColourMode colour_mode_from_environment() {
    const char* value = std::getenv("COLORTERM");
    // Tested first, since a string_view must not be built from a null pointer.
    if (value == nullptr) return ColourMode::sixteen;
    const std::string_view colour_term = value;
    return colour_term == "truecolor" || colour_term == "24bit" ? ColourMode::true_colour
                                                                : ColourMode::sixteen;
}

}  // namespace console::terminal

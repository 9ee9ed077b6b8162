#include "console/terminal/profile.hpp"

#include <cstdlib>
#include <string_view>

#include "console/terminal/frame_writer.hpp"

namespace console::terminal {

ColourMode colour_mode_from_environment() {
    const char* value = std::getenv("COLORTERM");
    // An unset variable has to be caught here, since a string_view cannot be built from a null
    // pointer.
    if (value == nullptr) return ColourMode::sixteen;
    const std::string_view colour_term = value;
    // The match is exact and case-sensitive: "TrueColor" gives sixteen.
    return colour_term == "truecolor" || colour_term == "24bit" ? ColourMode::true_colour
                                                                : ColourMode::sixteen;
}

namespace {

bool erases_in_background_colour() {
    return terminal_capabilities().background_colour_erase;
}

}  // namespace

TerminalProfile TerminalProfile::from_environment() {
    return TerminalProfile{colour_mode_from_environment(),
                           OnFirstUse<bool>(&erases_in_background_colour),
                           GlyphEncoder::from_locale()};
}

// Every terminal erases to its default background; only one with background-colour erase
// erases to another, and only then is the description asked.
bool TerminalProfile::erases_in(int background) const {
    return background == Pen::terminal_colour || background_colour_erase_.get();
}

}  // namespace console::terminal

// What the renderers need to know of the terminal they draw on: how it takes colours, whether
// an erase fills with the current background, and which character set it reads.
#pragma once

#include <utility>

#include "console/terminal/colour_mode.hpp"
#include "console/terminal/glyph_encoder.hpp"

namespace console::terminal {

struct TerminalProfile {
    // A UTF-8 terminal with background-colour erase, as most are, in these colours.
    TerminalProfile(ColourMode colours_taken = ColourMode::sixteen, bool erases_in_background = true,
                    GlyphEncoder character_set = GlyphEncoder("UTF-8"))
        : colours(colours_taken),
          background_colour_erase(erases_in_background),
          encoder(std::move(character_set)) {}

    ColourMode colours;
    bool background_colour_erase;
    GlyphEncoder encoder;

    // From COLORTERM, the terminfo description TERM names, and the locale.
    static TerminalProfile from_environment();

    // Whether an erase shows blanks of this background (a PC colour, or Pen::terminal_colour).
    bool erases_in(int background) const;
};

}  // namespace console::terminal

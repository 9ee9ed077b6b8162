// What the renderers need to know of the terminal they draw on: how it takes colours, whether
// an erase fills with the current background, and which character set it reads. Each comes from
// the environment: COLORTERM, the terminfo description TERM names, and the locale. The last two
// are read only when a frame first needs them: a program that draws in the terminal's own
// colours never reads the description, and one that sends only ASCII never loads the locale.
#pragma once

#include <utility>

#include "console/terminal/glyph_encoder.hpp"
#include "console/terminal/on_first_use.hpp"

namespace console::terminal {

// How colours are sent to the terminal: the 16 ANSI colours, or the exact VGA palette where the
// terminal says it shows 24-bit colour.
enum class ColourMode { sixteen, true_colour };

// true_colour when COLORTERM is "truecolor" or "24bit".
ColourMode colour_mode_from_environment();

struct TerminalCapabilities {
    // An erase fills with the current background colour ("bce"). Without it an erase leaves the
    // terminal's default background, so blanks of any other colour are written as spaces.
    bool background_colour_erase = false;
};

// The description of the terminal TERM names, read now. A terminal without one (TERM unset or
// unknown) is taken to have none of the capabilities: the output then works on any terminal.
// (In capabilities.cpp, with the terminfo headers.)
TerminalCapabilities terminal_capabilities();

class TerminalProfile {
public:
    // A UTF-8 terminal with background-colour erase, as most are, in these colours.
    TerminalProfile(ColourMode colours_taken = ColourMode::sixteen,
                    bool erases_in_background = true,
                    GlyphEncoder character_set = GlyphEncoder("UTF-8"))
        : TerminalProfile(colours_taken, OnFirstUse<bool>(erases_in_background),
                          std::move(character_set)) {}
    // Background-colour erase told by the function the first time it matters.
    TerminalProfile(ColourMode colours_taken, OnFirstUse<bool> erases_in_background,
                    GlyphEncoder character_set)
        : colours(colours_taken),
          encoder(std::move(character_set)),
          background_colour_erase_(std::move(erases_in_background)) {}

    ColourMode colours;
    GlyphEncoder encoder;

    // From COLORTERM, the terminfo description TERM names, and the locale.
    static TerminalProfile from_environment();

    // Whether an erase shows blanks of this background (a PC colour, or Pen::terminal_colour).
    bool erases_in(int background) const;

private:
    OnFirstUse<bool> background_colour_erase_;
};

}  // namespace console::terminal

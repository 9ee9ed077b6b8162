// How colours are sent to the terminal: the 16 ANSI colours, or the exact VGA palette where the
// terminal says it shows 24-bit colour.
#pragma once

namespace console::terminal {

enum class ColourMode { sixteen, true_colour };

// true_colour when COLORTERM is "truecolor" or "24bit".
ColourMode colour_mode_from_environment();

}  // namespace console::terminal

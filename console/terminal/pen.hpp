// The colours and blink new text takes on the terminal, and the SGR codes that set them. The
// PC's normal screen, attribute 7 (light grey on black), is the terminal's own default
// foreground and background, so a program that sets no colours shows the user's own, light
// theme or dark. Every other attribute keeps its PC colours.
#pragma once

#include <optional>
#include <string>

#include "console/pc/attribute.hpp"
#include "console/terminal/colour_mode.hpp"

namespace console::terminal {

// A colour as the terminal is told it: one of the PC's 16, or the terminal's default.
inline constexpr int default_colour = -1;

struct TerminalPen {
    int foreground = default_colour;
    int background = default_colour;
    bool blink = false;
    friend constexpr bool operator==(const TerminalPen&, const TerminalPen&) = default;
};

// How the terminal shows a PC attribute.
constexpr TerminalPen terminal_pen(Attribute attribute) {
    if (attribute == light_grey_on_black) return TerminalPen{};
    return TerminalPen{attribute.foreground(), attribute.background(), attribute.blink()};
}

// Appends the SGR sequence that turns pen `from` into `to`, with only the parts that change;
// an unknown `from` is reset first. Nothing when the two are the same.
void append_pen_change(std::string& bytes, const std::optional<TerminalPen>& from,
                       const TerminalPen& to, ColourMode mode);

}  // namespace console::terminal

#include "console/terminal/pen.hpp"

#include <array>
#include <cstddef>

namespace console::terminal {

namespace {

struct Rgb {
    int red, green, blue;
};

// The VGA palette in PC colour order.
constexpr std::array<Rgb, 16> vga_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// ANSI numbers count red as 1 and blue as 4, the PC the other way round: bits 0 and 2 swap.
int ansi_colour(int pc_colour) {
    return (pc_colour & 0b1010) | ((pc_colour & 1) << 2) | ((pc_colour >> 2) & 1);
}

void append_colour(std::string& bytes, int colour, bool background, ColourMode mode) {
    if (colour == default_colour) {
        bytes += background ? "49" : "39";
        return;
    }
    if (mode == ColourMode::true_colour) {
        const Rgb rgb = vga_palette[static_cast<std::size_t>(colour)];
        bytes += background ? "48;2;" : "38;2;";
        bytes += std::to_string(rgb.red) + ';' + std::to_string(rgb.green) + ';' +
                 std::to_string(rgb.blue);
        return;
    }
    const int ansi = ansi_colour(colour);
    const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    bytes += std::to_string(base + (ansi & 7));
}

}  // namespace

void append_pen_change(std::string& bytes, const std::optional<TerminalPen>& from,
                       const TerminalPen& to, ColourMode mode) {
    if (from == to) return;
    // After a reset the terminal's pen is the default one, which needs no more codes.
    const TerminalPen before = from.value_or(TerminalPen{});
    bytes += "\x1b[";
    if (!from) bytes += "0;";
    if (before.foreground != to.foreground) {
        append_colour(bytes, to.foreground, false, mode);
        bytes += ';';
    }
    if (before.background != to.background) {
        append_colour(bytes, to.background, true, mode);
        bytes += ';';
    }
    if (to.blink != before.blink) bytes += to.blink ? "5;" : "25;";
    bytes.back() = 'm';
}

}  // namespace console::terminal

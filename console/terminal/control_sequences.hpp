// The control sequences the terminal device sends, spelled in one place: ECMA-48's, and the
// private modes of xterm that the terminals in use share. The frame writer builds its pens
// (Select Graphic Rendition) from csi and its own parameters; everything else that writes to a
// terminal takes its sequences from here.
#pragma once

#include <string>
#include <string_view>

namespace console::terminal {

// Control Sequence Introducer.
inline constexpr std::string_view csi = "\x1b[";

// The terminal's own colours, without blink.
inline constexpr std::string_view default_pen = "\x1b[0m";
// Blanks the cursor's row from the cursor to the terminal's edge.
inline constexpr std::string_view erase_to_line_end = "\x1b[K";
// Blanks the whole terminal; the cursor stays.
inline constexpr std::string_view erase_whole_display = "\x1b[2J";

inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view show_cursor = "\x1b[?25h";
// Without auto-wrap a character in the last column leaves the cursor there.
inline constexpr std::string_view auto_wrap_off = "\x1b[?7l";
inline constexpr std::string_view auto_wrap_on = "\x1b[?7h";
// The alternate screen, with the cursor saved on the way in and restored on the way out.
inline constexpr std::string_view enter_alternate_screen = "\x1b[?1049h";
inline constexpr std::string_view leave_alternate_screen = "\x1b[?1049l";
// The terminal's stack of window titles.
inline constexpr std::string_view push_title = "\x1b[22;2t";
inline constexpr std::string_view pop_title = "\x1b[23;2t";
// The window title is the text between these two.
inline constexpr std::string_view title_start = "\x1b]2;";
inline constexpr char title_end = '\a';

inline constexpr char bell = '\a';

// The cursor to a row and a column, counted from 1.
inline void append_cursor_position(std::string& bytes, int row, int column) {
    bytes += csi;
    bytes += std::to_string(row);
    bytes += ';';
    bytes += std::to_string(column);
    bytes += 'H';
}

// The cursor this many columns to the right, not past the terminal's edge.
inline void append_cursor_forward(std::string& bytes, int columns) {
    bytes += csi;
    bytes += std::to_string(columns);
    bytes += 'C';
}

}  // namespace console::terminal

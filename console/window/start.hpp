// Start-up of a program whose screen is a text window: the window model titled with the
// program's path, the device that shows it, the standard streams bound to it, and its
// inactive phase at the end of the process. Each platform implements it with its own devices:
// console/desktop/window_start.cpp on a POSIX system, console/win32/window_start.cpp on Windows.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/model/window_byte_rules.hpp"
#include "console/text_stream_buf.hpp"
#include "console/window/console.hpp"

namespace console::window {

// Call once, first thing in main. The window appears on the desktop when there is one, else in
// the terminal; with neither the program says so on standard error and ends with status 1.
// Standard output hands its bytes to the window whenever output_capacity bytes are waiting (0:
// at once) and at every flush, with its line ends as output_line_ends says; standard error is a
// text stream that hands its bytes on at once; console::clrscr() and console::getch()
// act on the window. Nothing is shown before the window's first use. When the process ends,
// however it ends, the window turns inactive and stays until the user closes it; the process
// then ends with the status it already had, and the terminal is as it was before.
WindowConsole& start_text_window(model::WindowKind kind, std::size_t output_capacity,
                                 LineEnds output_line_ends);

// Shows a report while no text window exists, without making one appear: a modal message box
// with a stop icon on the desktop, else one line (CR LF) on standard error.
void report_without_window(std::string_view title, std::string_view text);

}  // namespace console::window

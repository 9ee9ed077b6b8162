// The start-ups of the two kinds of console, which each platform implements with its own devices
// in its own folder, the build choosing the platform: console/terminal/ (the PC console) and
// console/desktop/ (the text window) on a POSIX system, console/win32/ on Windows. A program's
// entry calls one of them once, first thing after reading its command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/model/window_byte_rules.hpp"
#include "console/text_stream_buf.hpp"

namespace console {

// ---- The PC console --------------------------------------------------------------------------

// How a PC program writes its pages: through scrn, or through standard output.
enum class PcOutput : std::uint8_t { scrn, standard_output };

// Keys come from standard input: the device's key events when it is the device, one byte a key
// otherwise. The screen model takes the device's size and is shown on standard output when that
// is the device, else on the process's own terminal or console, else nowhere; nothing is drawn
// until the program first writes. Standard error reaches the screen through the console device
// when it leads there, else its file as written. With PcOutput::standard_output, standard output
// goes through the console device onto the screen, unbuffered, when it is the device; otherwise
// to its file or pipe unchanged but for CR LF line ends, buffered and flushed at every flush and
// at exit, and a reader that stops reading is a failed write, not the end of the process. The
// device is put back as it was on every way out of the process.
void start_pc_console(PcOutput pages);

// Flushes standard output and gives the error number (errno) of the first write to its file or
// pipe that failed; 0 when none did, or when standard output is the screen.
int standard_output_error();

// ---- The text window -------------------------------------------------------------------------

// The window appears on the desktop when there is one, else in the terminal; with neither the
// program says so on standard error and ends with status 1. Standard output hands its bytes to
// the window whenever output_capacity bytes are waiting (0: at once) and at every flush, with its
// line ends as output_line_ends says; standard error is a text stream that hands its bytes on at
// once; console::clrscr() and console::getch() act on the window. Nothing is shown before the
// window's first use. When the process ends, however it ends, the window turns inactive and stays
// until the user closes it; the process then ends with the status it already had, and the
// terminal is as it was before.
void start_text_window(model::WindowKind kind, std::size_t output_capacity,
                       LineEnds output_line_ends);

// Shows a report while no text window exists, without making one appear: a modal message box
// with a stop icon on the desktop, else one line (CR LF) on standard error.
void report_without_window(std::string_view title, std::string_view text);

}  // namespace console

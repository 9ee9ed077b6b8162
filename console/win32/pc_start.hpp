// Start-up of the PC text console on the Windows console: the keyboard, the screen model sized
// to the console's window, the display, and the console's input mode put back at exit.
#pragma once

namespace console::win32 {

// Keys come from standard input: the console's key events when it is the console, one byte a
// key otherwise. The screen is shown on standard output when that is the console, else on the
// process's console (CONOUT$), else nowhere. Nothing is drawn until the program first writes.
void start_pc_console();

// Binds standard output: when it is the console its bytes go through the console device onto
// the screen model, unbuffered; otherwise they go to the file or pipe unchanged but for CR LF
// line ends, buffered and flushed at every flush of the stream and at exit.
void bind_standard_output();

// Flushes standard output and gives the error number (errno) of the first write to its file
// or pipe that failed; 0 when none did, or when standard output is the console.
int standard_output_error();

}  // namespace console::win32

// Start-up of the PC text console on a terminal: the keyboard, the screen model sized to the
// terminal, the display, and a terminal put back as it was on every way out of the process.
#pragma once

namespace console::terminal {

// Keys come from standard input: decoded key sequences when it is a terminal, one byte a key
// otherwise. The screen is shown on standard output when that is a terminal, else on the
// controlling terminal, else nowhere. Nothing is drawn until the program first writes.
void start_pc_terminal();

// Binds standard output: when it is a terminal its bytes go through the console device onto
// the screen model, unbuffered; otherwise they go to the file or pipe unchanged but for CR LF
// line ends, buffered and flushed at every flush of the stream and at exit. A failed write
// there loses its bytes and the program goes on.
void bind_standard_output();

// Flushes standard output and gives the error number of the first write to its file or pipe
// that failed; 0 when none did, or when standard output is the screen.
int standard_output_error();

}  // namespace console::terminal

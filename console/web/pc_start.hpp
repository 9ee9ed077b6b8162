// Start-up of the PC text console in a page: the screen model of 80 by 25 cells shown as the
// page's grid, the keys typed on the page, and the standard streams on the screen.
#pragma once

namespace console::web {

// Standard error goes through the console device onto the screen, as on a PC; nothing is drawn
// until the program first writes. At the end of the run the last frame is shown.
void start_pc_console();

// Standard output through the console device onto the screen, unbuffered: a page has no file
// or pipe to redirect it to.
void bind_standard_output();

// Writes onto the screen never fail: always 0.
int standard_output_error();

}  // namespace console::web

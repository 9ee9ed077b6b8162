// Start-up of the PC text console on the platform's own device: the terminal on a POSIX
// system, the Windows console on Windows, the page's grid in a browser.
#pragma once

#if defined(_WIN32)
#include "console/win32/pc_start.hpp"
#elif defined(__EMSCRIPTEN__)
#include "console/web/pc_start.hpp"
#else
#include "console/terminal/pc_start.hpp"
#endif

namespace console {

// Keys, the screen model sized to the device, the display, and the device put back at exit.
inline void start_pc_console() {
#if defined(_WIN32)
    win32::start_pc_console();
#elif defined(__EMSCRIPTEN__)
    web::start_pc_console();
#else
    terminal::start_pc_terminal();
#endif
}

// Standard output through the console device onto the screen when it is the device itself,
// else to its file or pipe unchanged but for CR LF line ends.
inline void bind_standard_output() {
#if defined(_WIN32)
    win32::bind_standard_output();
#elif defined(__EMSCRIPTEN__)
    web::bind_standard_output();
#else
    terminal::bind_standard_output();
#endif
}

// Flushes standard output and gives the error number (errno) of the first write to its file
// or pipe that failed; 0 when none did, or when standard output is the screen.
inline int standard_output_error() {
#if defined(_WIN32)
    return win32::standard_output_error();
#elif defined(__EMSCRIPTEN__)
    return web::standard_output_error();
#else
    return terminal::standard_output_error();
#endif
}

}  // namespace console

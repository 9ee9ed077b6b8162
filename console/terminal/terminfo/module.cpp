// The terminal's description, read through the system's terminfo library, as a module of its
// own: a program opens it (and with it the library) only when a frame first asks what the
// terminal can do, so a program that never asks maps neither. term.h defines macros named like
// everyday words (columns, lines, carriage_return), so nothing else is included after it.
#include "console/terminal/terminfo/module.hpp"

#include <curses.h>
#include <stdlib.h>
#include <term.h>

extern "C" int mirt_terminfo_background_colour_erase() {
    // Without a name there is no description to look for in the library's folders.
    const char* const name = ::getenv("TERM");
    if (name == nullptr || *name == '\0') return 0;
    int error = 0;
    // The description is only read: no descriptor is needed, and nothing is sent.
    if (::setupterm(nullptr, -1, &error) != OK) return 0;
    // The capability by its place in the description, as term.h names it: asking for it by
    // its name would first build the library's table of every capability name.
    const int erases = back_color_erase ? 1 : 0;
    ::del_curterm(cur_term);
    return erases;
}

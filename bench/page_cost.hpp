// The least a terminal must be sent to show a page drawn from nothing: the yardstick for the
// bytes a program sends per page. It knows nothing of how the programs draw.
#pragma once

#include <cstddef>
#include <vector>

#include "tests/support/terminal_screen.hpp"

namespace bench {

// What the terminal shows at one moment, row by row.
struct ScreenSnapshot {
    int columns = 0;
    int rows = 0;
    std::vector<testing_support::TerminalCell> cells;
};

ScreenSnapshot snapshot(const testing_support::TerminalScreen& screen);

// The bytes of the plain way to draw the page: the cursor home and the screen cleared ("CSI H",
// "CSI 2 J") in the colours most of its blanks have, then, row by row, each row's cells from
// the first to the last that the clear did not already show, reached with line feeds and a
// column move ("CSI n G", or a carriage return to the first column; "CSI row ; column H" where
// that is shorter), each character in UTF-8 and a colour code wherever a cell needs colours the
// previous one did not have (only the parts that change, counted as the 16-colour codes; a
// blank needs only its background).
std::size_t least_bytes(const ScreenSnapshot& page);

}  // namespace bench

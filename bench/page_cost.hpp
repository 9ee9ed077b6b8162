// The least a terminal must be sent to change what it shows: the yardstick for the bytes a
// program sends per page.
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

// The bytes that turn a terminal showing `before` into one showing `after`: one cursor move for
// each run of changed cells in a row (or the few unchanged cells between two runs drawn again,
// where that is shorter), each changed cell's character in UTF-8, and a colour code
// wherever a cell needs colours the previous one drawn did not have (only the parts that
// change; a blank needs only its background). Where it is shorter, a row's blank end is erased
// instead ("CSI K"), and the whole screen is erased first ("CSI 2J") and then drawn. Both
// snapshots have one size.
std::size_t minimum_bytes(const ScreenSnapshot& before, const ScreenSnapshot& after);

}  // namespace bench

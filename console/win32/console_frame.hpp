// The PC screen model as the Windows console's cells: each byte as its code page 437 character
// and each attribute as the console's own, whose colour bits are the PC's. It remembers what it
// last handed out, so only the rectangle around the changed cells goes to the console.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "console/model/screen.hpp"

namespace console::win32 {

// A cell as the console shows it. Blink has no console counterpart and is dropped.
CHAR_INFO console_cell(const model::Cell& cell);

class ConsoleFrame {
public:
    // Brings the frame up to the screen and returns the smallest rectangle, in the screen's own
    // columns and rows, that holds every cell that changed; nothing when none did. The first
    // update, and one after the screen changed its size, covers the whole screen.
    std::optional<SMALL_RECT> update(const model::Screen& screen);

    // Every cell, row after row, as the last update left them.
    const std::vector<CHAR_INFO>& cells() const { return cells_; }
    COORD size() const { return size_; }

private:
    std::vector<CHAR_INFO> cells_;
    COORD size_{0, 0};
};

}  // namespace console::win32

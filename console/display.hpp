// What shows a screen model to the user: a terminal, or nothing at all.
#pragma once

#include <optional>
#include <utility>

#include "console/pc/screen.hpp"

namespace console {

class Display {
public:
    virtual ~Display() = default;
    // Brings what the user sees up to date with the model.
    virtual void show(const Screen& screen) = 0;
    // The columns and rows the display has now, which the next clear takes on, as a PC's mode
    // set does; nothing where it cannot tell, and the screen keeps its size.
    virtual std::optional<std::pair<int, int>> size() const { return std::nullopt; }
};

}  // namespace console

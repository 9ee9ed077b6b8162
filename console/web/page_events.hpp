// What the page reports to the program: key presses typed anywhere on it and, for a text
// window, its close button, its size and its scroll bars. The page keeps them in order until
// the program takes them; the program takes them only inside its output and key reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/web/dom_keys.hpp"

namespace console::web {

struct PageEvent {
    enum class Kind : std::uint8_t { key = 1, close = 2, resize = 3, scroll = 4 };
    Kind kind = Kind::key;
    std::string key;  // a keydown's key name
    DomModifiers modifiers;
    // A resize's whole cells in view (columns, rows), a scroll's cell at the top left.
    int column = 0;
    int row = 0;
};

// The oldest event not yet taken.
std::optional<PageEvent> take_page_event();

// Returns once the page holds an event. The program's stack waits while the page goes on, so
// the browser paints what the program showed and delivers the user's keys meanwhile.
void wait_for_page_event();

}  // namespace console::web

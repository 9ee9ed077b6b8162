// The terminal as the display of a text window: the window's view as looks (the Windows-1252
// glyph of a byte, the window's colours) for the frame writer's shadow grid, which sends only
// what differs, then the caret at the cursor while a key is awaited, hidden otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/model/text_window.hpp"
#include "console/terminal/frame_writer.hpp"

namespace console::terminal {

// What a window cell shows for its byte: the Windows-1252 character; a blank for byte 0 and a
// box for the other control bytes and the unassigned ones, which have no character to show.
char32_t window_glyph(unsigned char byte);

class WindowRenderer {
public:
    explicit WindowRenderer(TerminalProfile profile) : grid_(std::move(profile)) {}

    // The bytes that bring the terminal to the window, then ring the bells; empty when nothing
    // changed and no bell rings. The view stands at the terminal's top-left corner, cut at its
    // edges; the rest of a larger terminal is blank in its own colours, but for a line below an
    // inactive window that says how to close it.
    std::string frame(const model::TextWindow& window, int terminal_columns, int terminal_rows,
                      std::uint64_t bells = 0);

    // What the terminal shows is unknown now: the next frame repaints it all.
    void invalidate() { grid_.invalidate(); }

private:
    ShadowGrid grid_;
    std::vector<Look> looks_;
};

}  // namespace console::terminal

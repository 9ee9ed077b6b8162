// The terminal as the display of a PC screen model: the model's cells as looks (the code page
// 437 glyph of a byte, the attribute's colours) for the frame writer's shadow grid, which sends
// only what differs. The model is shown from the terminal's top-left corner and cut at its
// edges; the terminal never wraps or scrolls for us, with auto-wrap off.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/model/screen.hpp"
#include "console/terminal/frame_writer.hpp"

namespace console::terminal {

// What a PC cell looks like on the terminal. A blank shows nothing but its background, so every
// blank of one background looks the same. The PC's normal screen, attribute 7 (light grey on
// black), is the terminal's own colours, so a program that sets no colours shows the user's,
// light theme or dark; every other attribute keeps its PC colours.
Look appearance(const model::Cell& cell);

class PcRenderer {
public:
    explicit PcRenderer(TerminalProfile profile) : grid_(std::move(profile)) {}

    // The bytes that bring the terminal to the model, the bells rung since and the cursor;
    // empty when nothing changed.
    std::string frame(const model::Screen& model, int terminal_columns, int terminal_rows);

    // What the terminal shows is unknown now: the next frame repaints it all.
    void invalidate() { grid_.invalidate(); }

    // Whether the last frame left the terminal showing nothing but blanks in its own colours,
    // as a clear in them leaves it.
    bool showed_only_terminal_blanks() const { return only_terminal_blanks_; }

private:
    ShadowGrid grid_;
    std::vector<Look> looks_;
    std::uint64_t bells_rung_ = 0;
    bool only_terminal_blanks_ = false;
};

}  // namespace console::terminal

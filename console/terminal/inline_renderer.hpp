// The terminal as the display of a PC screen model before the model's first clear. Then the
// terminal shows the shell's text, which the program never saw, and the model holds only what
// was written since the start (the message of a verse file that cannot be opened), from its
// top-left corner. That text goes out where the shell left the cursor, row after row as the
// model wrapped it, and nothing else on the terminal is erased or placed by position.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "console/model/screen.hpp"
#include "console/terminal/glyph_encoder.hpp"

namespace console::terminal {

class InlineRenderer {
public:
    explicit InlineRenderer(GlyphEncoder encoder) : encoder_(std::move(encoder)) {}

    // The bytes that bring the terminal's rows from the cursor's row on to the model; empty
    // when nothing changed. The terminal's cursor is taken to stand where the last frame left
    // it, at first in the first column of the shell's row.
    std::string frame(const model::Screen& model, int terminal_columns);

private:
    GlyphEncoder encoder_;
    bool drawn_ = false;
    std::uint64_t version_ = 0;
    int row_ = 0;  // the model's row the terminal's cursor stands on
};

}  // namespace console::terminal

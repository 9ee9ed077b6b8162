#include "console/terminal/inline_renderer.hpp"

#include <algorithm>

#include "console/terminal/control_sequences.hpp"
#include "console/terminal/pc_renderer.hpp"

namespace console::terminal {

namespace {

// The row's text up to its last character, cut at the terminal's edge, and erased behind it.
// A row that reaches the edge needs no erase, and must not have one: with auto-wrap off the
// cursor stays on the last character. The text stands in the terminal's own colours: until the
// first clear every cell has the screen's normal attribute, which the terminal draws in its
// own colours.
void append_row(std::string& bytes, const GlyphEncoder& encoder, const model::Screen& model,
                int row, int columns) {
    int end = columns;
    while (end > 0 && appearance(model.at(end - 1, row)).is_blank()) --end;
    for (int column = 0; column < end; ++column) {
        encoder.append(bytes, appearance(model.at(column, row)).glyph);
    }
    if (end < columns) bytes += erase_to_line_end;
}

}  // namespace

// The rows from the cursor's last row on go out again whole, each erased behind its text, so a row
// that grows since the last frame shows whole; a line end at the terminal's bottom scrolls it
// as the model scrolled.
std::string InlineRenderer::frame(const model::Screen& model, int terminal_columns) {
    if (drawn_ && model.version() == version_) return {};
    drawn_ = true;
    version_ = model.version();
    const int columns = std::clamp(terminal_columns, 1, model.width());
    const model::Position cursor = model.cursor();
    std::string bytes = "\r";
    bytes += default_pen;
    for (int row = row_; row <= cursor.row; ++row) {
        if (row > row_) bytes += "\r\n";
        append_row(bytes, encoder_, model, row, columns);
    }
    row_ = std::max(row_, cursor.row);
    bytes += '\r';
    if (const int column = std::min(cursor.column, columns - 1); column > 0) {
        append_cursor_forward(bytes, column);
    }
    return bytes;
}

}  // namespace console::terminal

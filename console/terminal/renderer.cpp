#include "console/terminal/renderer.hpp"

#include <algorithm>
#include <array>

namespace console::terminal {

namespace {

// Sending a few unchanged cells again costs less than a cursor move over them.
constexpr int short_gap = 4;

struct BlankCount {
    int background = black;
    int cells = 0;
};

// The background most blanks of the visible model have: the one to erase the screen with.
BlankCount most_common_blank(const Screen& model, int columns, int rows) {
    std::array<int, 8> cells{};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Cell look = appearance(model.at(column, row));
            if (is_blank(look)) ++cells[static_cast<std::size_t>(look.attribute.background())];
        }
    }
    const auto most = std::max_element(cells.begin(), cells.end());
    return {static_cast<int>(most - cells.begin()), *most};
}

Cell blank(int background) {
    return Cell{' ', Attribute(black, background)};
}

}  // namespace

int Renderer::Geometry::visible_columns() const {
    return std::min(terminal_columns, model_columns);
}

int Renderer::Geometry::visible_rows() const {
    return std::min(terminal_rows, model_rows);
}

std::string Renderer::frame(const Screen& model, int terminal_columns, int terminal_rows) {
    const Geometry geometry{std::max(terminal_columns, 1), std::max(terminal_rows, 1),
                            model.width(), model.height()};
    const int columns = geometry.visible_columns();
    const int rows = geometry.visible_rows();
    writer_.begin(geometry.terminal_columns);

    // A terminal of unknown content starts from an erase; so does a screen of nothing but
    // blanks of one colour, as after a clear.
    const BlankCount blanks = most_common_blank(model, columns, rows);
    if (geometry_ != geometry) {
        geometry_ = geometry;
        writer_.forget();
        shown_.resize(static_cast<std::size_t>(columns * rows));
        erase_display(blanks.background);
    } else if (blanks.cells == columns * rows &&
               !std::all_of(shown_.begin(), shown_.end(),
                            [&](const Cell& cell) { return cell == blank(blanks.background); })) {
        erase_display(blanks.background);
    }
    for (int row = 0; row < rows; ++row) draw_row(model, row);

    const Position cursor{std::min(model.cursor().column, geometry.terminal_columns - 1),
                          std::min(model.cursor().row, geometry.terminal_rows - 1)};
    const std::uint64_t new_bells = model.bells() > bells_ ? model.bells() - bells_ : 0;
    bells_ = model.bells();
    return writer_.finish(cursor, new_bells);
}

void Renderer::invalidate() {
    geometry_.reset();
}

void Renderer::erase_display(int background) {
    writer_.erase_display(background);
    std::fill(shown_.begin(), shown_.end(), blank(background));
}

// Draws the cells of a row that differ from what the terminal shows. Where the row ends in
// blanks of one colour, one erase to the end of the line shows them.
void Renderer::draw_row(const Screen& model, int row) {
    const int columns = geometry_->visible_columns();
    const auto wanted = [&](int column) { return appearance(model.at(column, row)); };
    const Cell last = wanted(columns - 1);
    int tail = columns;
    if (is_blank(last)) {
        tail = columns - 1;
        while (tail > 0 && wanted(tail - 1) == last) --tail;
    }

    int next_column = -1;  // where the cursor stands after the cells drawn so far in this row
    for (int column = 0; column < tail; ++column) {
        const Cell look = wanted(column);
        if (shown(column, row) == look) continue;
        if (next_column >= 0 && column - next_column <= short_gap) {
            for (int unchanged = next_column; unchanged < column; ++unchanged) {
                writer_.put(wanted(unchanged));
            }
        } else {
            writer_.move_to({column, row});
        }
        writer_.put(look);
        shown(column, row) = look;
        next_column = column + 1;
    }

    for (int column = tail; column < columns; ++column) {
        if (shown(column, row) == last) continue;
        writer_.move_to({column, row});
        writer_.erase_line(last.attribute.background());
        for (; column < columns; ++column) shown(column, row) = last;
    }
}

Cell& Renderer::shown(int column, int row) {
    return shown_[static_cast<std::size_t>(row * geometry_->visible_columns() + column)];
}

}  // namespace console::terminal

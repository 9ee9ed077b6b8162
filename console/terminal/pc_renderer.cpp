#include "console/terminal/pc_renderer.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace console::terminal {

namespace {

// Sending a few unchanged cells again costs less than a cursor move over them.
constexpr int short_gap = 4;

// The background most blanks of the visible model have that the terminal can erase in: the
// one to erase the screen with. Counted per terminal background, the default one in the last
// place.
int most_common_blank(const Screen& model, int columns, int rows, const TerminalProfile& profile) {
    std::array<int, 9> cells{};
    const auto slot = [](int background) {
        return static_cast<std::size_t>(background == default_colour ? 8 : background);
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Cell look = appearance(model.at(column, row));
            const int background = terminal_pen(look.attribute).background;
            if (is_blank(look) && profile.erases_in(background)) ++cells[slot(background)];
        }
    }
    const auto most = static_cast<int>(std::max_element(cells.begin(), cells.end()) - cells.begin());
    return most == 8 || cells[static_cast<std::size_t>(most)] == 0 ? default_colour : most;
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

    const int background = most_common_blank(model, columns, rows, writer_.profile());
    // A terminal of unknown content starts from an erase.
    if (geometry_ != geometry) {
        geometry_ = geometry;
        writer_.forget();
        shown_.resize(static_cast<std::size_t>(columns * rows));
        erase_display(background);
        draw_rows(model);
    } else {
        draw_shorter(model, background);
    }

    const Position cursor{std::min(model.cursor().column, geometry.terminal_columns - 1),
                          std::min(model.cursor().row, geometry.terminal_rows - 1)};
    const std::uint64_t new_bells = model.bells() > bells_ ? model.bells() - bells_ : 0;
    bells_ = model.bells();
    return writer_.finish(cursor, new_bells);
}

void Renderer::invalidate() {
    geometry_.reset();
}

// A frame can change only the cells that differ, or erase the screen to the most common blank
// and draw every other cell. Erasing wins after a clear, and when a new page comes in new colours
// (every cell differs then, and the erase leaves the page's blanks already drawn); the shorter
// of the two frames goes out.
void Renderer::draw_shorter(const Screen& model, int background) {
    const FrameWriter writer_before = writer_;
    const std::vector<Cell> shown_before = shown_;
    erase_display(background);
    draw_rows(model);
    FrameWriter erased_writer = std::exchange(writer_, writer_before);
    std::vector<Cell> erased_shown = std::exchange(shown_, shown_before);
    draw_rows(model);
    if (erased_writer.size() < writer_.size()) {
        writer_ = std::move(erased_writer);
        shown_ = std::move(erased_shown);
    }
}

void Renderer::draw_rows(const Screen& model) {
    for (int row = 0; row < geometry_->visible_rows(); ++row) draw_row(model, row);
}

void Renderer::erase_display(int background) {
    writer_.erase_display(background);
    std::fill(shown_.begin(), shown_.end(), blank_in(background));
}

// Draws the cells of a row that differ from what the terminal shows. Where the row ends in
// blanks of one colour that the terminal can erase in, one erase to the end of the line shows
// them.
void Renderer::draw_row(const Screen& model, int row) {
    const int columns = geometry_->visible_columns();
    const auto wanted = [&](int column) { return appearance(model.at(column, row)); };
    const Cell last = wanted(columns - 1);
    int tail = columns;
    const int last_background = terminal_pen(last.attribute).background;
    if (is_blank(last) && writer_.profile().erases_in(last_background)) {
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
        writer_.erase_line(last_background);
        for (; column < columns; ++column) shown(column, row) = last;
    }
}

Cell& Renderer::shown(int column, int row) {
    return shown_[static_cast<std::size_t>(row * geometry_->visible_columns() + column)];
}

}  // namespace console::terminal

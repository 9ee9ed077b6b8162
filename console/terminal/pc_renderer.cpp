#include "console/terminal/pc_renderer.hpp"

#include <algorithm>
#include <span>

#include "console/charset/cp437.hpp"

namespace console::terminal {

Look appearance(const model::Cell& cell) {
    const char32_t glyph = charset::cp437_glyph(cell.byte);
    const model::Attribute attribute = cell.attribute;
    if (attribute == model::light_grey_on_black) return Look{glyph, Pen{}};
    if (glyph == U' ')
        return Look{U' ',
                    Pen{model::number(model::Colour::light_grey), attribute.background(), false}};
    return Look{glyph, Pen{attribute.foreground(), attribute.background(), attribute.blink()}};
}

std::string PcRenderer::frame(const model::Screen& model, int terminal_columns, int terminal_rows) {
    terminal_columns = std::max(terminal_columns, 1);
    terminal_rows = std::max(terminal_rows, 1);
    const int columns = std::min(terminal_columns, model.width());
    const int rows = std::min(terminal_rows, model.height());
    // A terminal made larger than the model shows blanks in the current attribute beyond it,
    // as the next clear will fill its new size, so the whole terminal is in the page's colours.
    std::optional<Pen> outside;
    if (columns < terminal_columns || rows < terminal_rows) {
        outside = appearance(model::Cell{' ', model.attribute()}).pen;
    }
    if (!grid_.holds(terminal_columns, terminal_rows, columns, rows, outside)) {
        grid_.start_over(terminal_columns, terminal_rows, columns, rows, outside);
    }
    looks_.resize(static_cast<std::size_t>(columns * rows));
    const std::span<const model::Cell> cells = model.cells();
    auto look = looks_.begin();
    for (int row = 0; row < rows; ++row) {
        const auto row_cells = cells.subspan(static_cast<std::size_t>(row * model.width()),
                                             static_cast<std::size_t>(columns));
        look = std::transform(row_cells.begin(), row_cells.end(), look, appearance);
    }
    grid_.draw(looks_);
    const model::Position cursor{std::min(model.cursor().column, terminal_columns - 1),
                                 std::min(model.cursor().row, terminal_rows - 1)};
    const std::uint64_t new_bells = model.bells() > bells_rung_ ? model.bells() - bells_rung_ : 0;
    bells_rung_ = model.bells();
    return grid_.finish(cursor, new_bells);
}

}  // namespace console::terminal

#include "console/terminal/pc_renderer.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "console/charset/cp437.hpp"

namespace console::terminal {

namespace {

// The glyph of every byte, looked up for every cell of every frame.
const std::array<char32_t, 256>& glyphs() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> each{};
        for (std::size_t byte = 0; byte < each.size(); ++byte) {
            each[byte] = charset::cp437_glyph(static_cast<unsigned char>(byte));
        }
        return each;
    }();
    return table;
}

// Sets the look's parts one by one where it stands: a look built whole and copied in goes
// through memory in pieces of other sizes, which costs a frame more than the rest of its work.
void set_look(Look& look, const model::Cell& cell, char32_t glyph) {
    const model::Attribute attribute = cell.attribute;
    look.glyph = glyph;
    if (attribute == model::light_grey_on_black) {
        look.pen.foreground = look.pen.background = Pen::terminal_colour;
        look.pen.blink = false;
        return;
    }
    look.pen.background = static_cast<std::int8_t>(attribute.background());
    if (glyph == U' ') {
        look.pen.foreground = static_cast<std::int8_t>(model::number(model::Colour::light_grey));
        look.pen.blink = false;
        return;
    }
    look.pen.foreground = static_cast<std::int8_t>(attribute.foreground());
    look.pen.blink = attribute.blink();
}

}  // namespace

Look appearance(const model::Cell& cell) {
    Look look;
    set_look(look, cell, glyphs()[cell.byte]);
    return look;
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
    const std::array<char32_t, 256>& glyph = glyphs();
    auto look = looks_.begin();
    for (int row = 0; row < rows; ++row) {
        for (const model::Cell& cell : cells.subspan(static_cast<std::size_t>(row * model.width()),
                                                     static_cast<std::size_t>(columns))) {
            set_look(*look++, cell, glyph[cell.byte]);
        }
    }
    only_terminal_blanks_ = outside.value_or(Pen{}) == Pen{} &&
                            std::all_of(looks_.begin(), looks_.end(),
                                        [](const Look& shown) { return shown == Look{}; });
    grid_.draw(looks_);
    const model::Position cursor{std::min(model.cursor().column, terminal_columns - 1),
                                 std::min(model.cursor().row, terminal_rows - 1)};
    const std::uint64_t new_bells = model.bells() > bells_rung_ ? model.bells() - bells_rung_ : 0;
    bells_rung_ = model.bells();
    return grid_.finish(cursor, new_bells);
}

}  // namespace console::terminal

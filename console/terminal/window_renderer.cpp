#include "console/terminal/window_renderer.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/charset/windows_1252.hpp"

namespace console::terminal {

namespace {

// Shown on the row below an inactive window, where the terminal has one: the window manager of
// a desktop may take Alt+F4 for itself.
constexpr std::u32string_view close_hint = U"Escape, Enter or q closes this window.";

// A box, as a font draws a character it has no glyph for.
constexpr char32_t no_glyph = U'\u25AF';

// mirtcwin's window is black on white; winmirt's has the terminal's own colours.
Pen window_pen(model::WindowKind kind) {
    return kind == model::WindowKind::mirtcwin ? Pen{model::number(model::Colour::black),
                                                     model::number(model::Colour::white), false}
                                               : Pen{};
}

}  // namespace

char32_t window_glyph(unsigned char byte) {
    if (byte == 0) return U' ';
    return charset::windows_1252_character(byte).value_or(no_glyph);
}

// The window is never larger than its buffer, so the cells of a larger terminal beyond it keep
// the terminal's own colours; a terminal of any size costs no more than the window's cells.
std::string WindowRenderer::frame(const model::TextWindow& window, int terminal_columns,
                                  int terminal_rows, std::uint64_t bells) {
    terminal_columns = std::max(terminal_columns, 1);
    terminal_rows = std::max(terminal_rows, 1);
    const int columns = std::min(terminal_columns, model::TextWindow::width);
    const bool hint_row = terminal_rows > model::TextWindow::height;
    const int rows = hint_row ? model::TextWindow::height + 1 : terminal_rows;
    if (!grid_.holds(terminal_columns, terminal_rows, columns, rows, Pen{})) {
        grid_.start_over(terminal_columns, terminal_rows, columns, rows, Pen{});
    }

    const int view_columns = std::min(columns, window.visible_columns());
    const int view_rows = std::min(rows, window.visible_rows());
    const model::Position origin = window.view_origin();
    const Pen pen = window_pen(window.kind());
    looks_.assign(static_cast<std::size_t>(columns * rows), Look{});
    for (int row = 0; row < view_rows; ++row) {
        for (int column = 0; column < view_columns; ++column) {
            looks_[static_cast<std::size_t>(row * columns + column)] = {
                window_glyph(window.byte_at(origin.column + column, origin.row + row)), pen};
        }
    }
    if (hint_row && window.state() == model::WindowState::inactive) {
        const auto length = std::min(close_hint.size(), static_cast<std::size_t>(columns));
        for (std::size_t column = 0; column < length; ++column) {
            looks_[static_cast<std::size_t>(model::TextWindow::height * columns) + column] = {
                close_hint[column], Pen{}};
        }
    }
    grid_.draw(looks_);

    const model::Position cursor = window.cursor();
    const model::Position caret{cursor.column - origin.column, cursor.row - origin.row};
    const bool caret_in_view =
        caret.column >= 0 && caret.column < view_columns && caret.row >= 0 && caret.row < view_rows;
    return grid_.finish(window.reading_key() && caret_in_view ? std::optional(caret) : std::nullopt,
                        bells);
}

}  // namespace console::terminal

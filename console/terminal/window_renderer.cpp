#include "console/terminal/window_renderer.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "console/terminal/pen.hpp"
#include "console/windows_1252.hpp"

namespace console::terminal {

namespace {

constexpr std::string_view csi = "\x1b[";
constexpr std::string_view erase_display = "\x1b[2J";
constexpr std::string_view erase_line = "\x1b[K";
// Re-sending up to this many unchanged cells is shorter than a cursor move over them.
constexpr int longest_resent_gap = 4;
// Fewer changed blanks than this are cheaper to write than to erase.
constexpr int shortest_erased_run = 4;
constexpr std::string_view hide_cursor = "\x1b[?25l";
constexpr std::string_view show_cursor = "\x1b[?25h";

// A box, as a font draws a character it has no glyph for.
constexpr char32_t no_glyph = U'\u25AF';

constexpr TerminalPen pen_colours(WindowRenderer::Pen pen) {
    return pen == WindowRenderer::Pen::black_on_white ? TerminalPen{black, white, false}
                                                       : TerminalPen{};
}

}  // namespace

char32_t window_glyph(unsigned char byte) {
    if (byte == 0) return U' ';
    return windows_1252_character(byte).value_or(no_glyph);
}

std::string WindowRenderer::frame(const TextWindow& window, int terminal_columns,
                                  int terminal_rows) {
    terminal_columns = std::max(terminal_columns, 1);
    terminal_rows = std::max(terminal_rows, 1);
    if (terminal_columns != columns_ || terminal_rows != rows_) {
        start_over(terminal_columns, terminal_rows);
    }

    const int view_columns = std::min(columns_, window.visible_columns());
    const int view_rows = std::min(rows_, window.visible_rows());
    const Position origin = window.view_origin();
    const Pen window_pen =
        window.kind() == WindowKind::console_stream ? Pen::black_on_white : Pen::terminal_default;
    std::vector<Look> looks(static_cast<std::size_t>(drawn_columns()));
    for (int row = 0; row < drawn_rows(); ++row) {
        for (int column = 0; column < drawn_columns(); ++column) {
            Look look;
            if (column < view_columns && row < view_rows) {
                look = {window_glyph(window.byte_at(origin.column + column, origin.row + row)),
                        window_pen};
            }
            looks[static_cast<std::size_t>(column)] = look;
        }
        draw_row(row, looks);
    }

    const Position cursor = window.cursor();
    const Position caret{cursor.column - origin.column, cursor.row - origin.row};
    const bool caret_in_view =
        caret.column >= 0 && caret.column < view_columns && caret.row >= 0 && caret.row < view_rows;
    if (window.reading_key() && caret_in_view) {
        move_to(caret);
        set_caret_visible(true);
    } else {
        set_caret_visible(false);
    }
    return std::exchange(bytes_, {});
}

// Of a terminal of a new size, or of unknown content, nothing is known: it is erased and every
// window cell drawn again.
void WindowRenderer::start_over(int terminal_columns, int terminal_rows) {
    columns_ = terminal_columns;
    rows_ = terminal_rows;
    shown_.assign(static_cast<std::size_t>(drawn_columns() * drawn_rows()), Look{});
    caret_visible_.reset();
    set_caret_visible(false);
    pen_.reset();
    set_pen(Pen::terminal_default);
    bytes_ += erase_display;
    cursor_.reset();
}

// Only the changed cells are sent. A short run of unchanged cells between two changes is sent
// again, as it costs less than moving the cursor over it.
void WindowRenderer::draw_row(int row, const std::vector<Look>& looks) {
    const auto look_at = [&](int column) { return looks[static_cast<std::size_t>(column)]; };
    int blank_tail = drawn_columns();
    while (blank_tail > 0 && look_at(blank_tail - 1) == look_at(drawn_columns() - 1) &&
           look_at(blank_tail - 1).glyph == U' ') {
        --blank_tail;
    }
    const int end = erase_tail(row, blank_tail, looks) ? blank_tail : drawn_columns();
    for (int column = 0; column < end; ++column) {
        if (shown({column, row}) == look_at(column)) continue;
        if (cursor_ && cursor_->row == row && cursor_->column < column &&
            column - cursor_->column <= longest_resent_gap) {
            for (int between = cursor_->column; between < column; ++between) {
                draw({between, row}, look_at(between));
            }
        }
        draw({column, row}, look_at(column));
    }
}

// The terminal erases to the end of its line, so a tail of blanks is erased only when the
// blanks are in the terminal's own colours, as the cells beyond the window are, or when the
// window reaches the terminal's right edge and the terminal erases in the current background.
bool WindowRenderer::erase_tail(int row, int from, const std::vector<Look>& looks) {
    if (from >= drawn_columns()) return false;
    const Look blank = looks[static_cast<std::size_t>(from)];
    if (blank.pen != Pen::terminal_default &&
        (drawn_columns() != columns_ || !profile_.background_colour_erase)) {
        return false;
    }
    int changed = 0;
    for (int column = from; column < drawn_columns(); ++column) {
        if (shown({column, row}) != blank) ++changed;
    }
    if (changed < shortest_erased_run) return false;
    set_caret_visible(false);
    move_to({from, row});
    set_pen(blank.pen);
    bytes_ += erase_line;
    for (int column = from; column < drawn_columns(); ++column) shown({column, row}) = blank;
    return true;
}

// The caret is hidden while cells are drawn, so it does not flicker across the terminal.
void WindowRenderer::draw(Position at, const Look& look) {
    set_caret_visible(false);
    move_to(at);
    set_pen(look.pen);
    profile_.encoder.append(bytes_, look.glyph);
    shown(at) = look;
    // Auto-wrap is off, so the last column keeps the cursor. Some terminals draw characters
    // beyond ASCII two columns wide; the next cell is then reached by a move of its own.
    if (at.column + 1 < columns_ && (look.glyph < 0x80 || !profile_.encoder.is_utf8())) {
        cursor_ = Position{at.column + 1, at.row};
    } else {
        cursor_.reset();
    }
}

void WindowRenderer::move_to(Position at) {
    if (cursor_ == at) return;
    bytes_ += csi;
    bytes_ += std::to_string(at.row + 1);
    bytes_ += ';';
    bytes_ += std::to_string(at.column + 1);
    bytes_ += 'H';
    cursor_ = at;
}

void WindowRenderer::set_pen(Pen pen) {
    if (pen_ == pen) return;
    append_pen_change(bytes_, pen_ ? std::optional(pen_colours(*pen_)) : std::nullopt,
                      pen_colours(pen), profile_.colours);
    pen_ = pen;
}

void WindowRenderer::set_caret_visible(bool visible) {
    if (caret_visible_ == visible) return;
    bytes_ += visible ? show_cursor : hide_cursor;
    caret_visible_ = visible;
}

// The window is never larger than its buffer, so the cells of a larger terminal beyond it stay
// as the erase left them; a terminal of any size costs no more than the window's cells.
int WindowRenderer::drawn_columns() const {
    return std::min(columns_, TextWindow::width);
}

int WindowRenderer::drawn_rows() const {
    return std::min(rows_, TextWindow::height);
}

WindowRenderer::Look& WindowRenderer::shown(Position at) {
    return shown_[static_cast<std::size_t>(at.row * drawn_columns() + at.column)];
}

}  // namespace console::terminal

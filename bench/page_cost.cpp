#include "bench/page_cost.hpp"

#include <algorithm>
#include <cassert>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>

namespace bench {

namespace {

using testing_support::Rgb;
using testing_support::TerminalCell;
using Row = std::span<const TerminalCell>;

constexpr std::size_t erase_line_length = 3;     // CSI K
constexpr std::size_t erase_display_length = 4;  // CSI 2 J

bool is_blank(const TerminalCell& cell) {
    return cell.character == U' ' && !cell.reverse;
}

// Two cells look alike when a viewer cannot tell them apart: a blank shows only its background.
bool looks_alike(const TerminalCell& a, const TerminalCell& b) {
    if (is_blank(a) && is_blank(b)) return a.background == b.background;
    return a.character == b.character && a.foreground == b.foreground &&
           a.background == b.background && a.blink == b.blink && a.reverse == b.reverse;
}

std::size_t utf8_length(char32_t character) {
    const auto code = static_cast<std::uint32_t>(character);
    if (code < 0x80) return 1;
    if (code < 0x800) return 2;
    if (code < 0x10000) return 3;
    return 4;
}

// CSI row ; column H
std::size_t cursor_move_length(int column, int row) {
    return 2 + std::to_string(row + 1).size() + 1 + std::to_string(column + 1).size() + 1;
}

struct Pen {
    Rgb foreground;
    Rgb background;
    bool blink = false;
    bool reverse = false;
};

// The colour code that makes the pen draw a cell, counted as the 16-colour codes a PC colour
// takes ("3x" or "9x", "4x"), with only the parts that change; nothing when the pen already
// draws it. The pen is unknown at first, so the first code is sent whole.
class PenCost {
public:
    std::size_t set_for(const TerminalCell& cell) {
        const bool known = pen_.has_value();
        Pen next = pen_.value_or(Pen{});
        std::size_t parameters = 0;  // the parameter bytes, each one followed by ';' or 'm'
        const auto add = [&](bool changes, std::size_t length) {
            if (changes) parameters += length + 1;
        };
        add(!known || next.background != cell.background, 2);
        next.background = cell.background;
        if (!is_blank(cell)) {
            add(!known || next.foreground != cell.foreground, 2);
            add(!known || next.blink != cell.blink, cell.blink ? 1 : 2);
            add(!known || next.reverse != cell.reverse, cell.reverse ? 1 : 2);
            next.foreground = cell.foreground;
            next.blink = cell.blink;
            next.reverse = cell.reverse;
        }
        pen_ = next;
        return parameters == 0 ? 0 : 2 + parameters;
    }

private:
    std::optional<Pen> pen_;
};

// Draws the changed cells of columns [from, to) cell by cell. Between two changed cells the
// cursor moves, or the unchanged cells between them are drawn again where that is shorter.
std::size_t cells_cost(Row before, Row after, int row, int from, int to, PenCost& pen) {
    std::size_t bytes = 0;
    std::optional<int> drawn_to;  // the column after the last cell drawn
    for (int column = from; column < to; ++column) {
        const TerminalCell& wanted = after[static_cast<std::size_t>(column)];
        if (looks_alike(before[static_cast<std::size_t>(column)], wanted)) continue;
        if (!drawn_to) {
            bytes += cursor_move_length(column, row);
        } else if (*drawn_to < column) {
            PenCost redrawn_pen = pen;
            std::size_t redrawn = 0;
            for (int unchanged = *drawn_to; unchanged < column; ++unchanged) {
                const TerminalCell& cell = after[static_cast<std::size_t>(unchanged)];
                redrawn += redrawn_pen.set_for(cell) + utf8_length(cell.character);
            }
            const std::size_t moved = cursor_move_length(column, row);
            if (redrawn < moved) pen = redrawn_pen;
            bytes += std::min(redrawn, moved);
        }
        bytes += pen.set_for(wanted) + utf8_length(wanted.character);
        drawn_to = column + 1;
    }
    return bytes;
}

bool any_change(Row before, Row after, int from, int to) {
    for (int column = from; column < to; ++column) {
        const auto index = static_cast<std::size_t>(column);
        if (!looks_alike(before[index], after[index])) return true;
    }
    return false;
}

// Where the row's end of blanks of one background begins; the row's width when it ends in text.
int blank_end(Row after) {
    int start = static_cast<int>(after.size());
    while (start > 0 && is_blank(after[static_cast<std::size_t>(start - 1)]) &&
           looks_alike(after[static_cast<std::size_t>(start - 1)], after.back())) {
        --start;
    }
    return start;
}

// The cheaper of drawing the row cell by cell and drawing it up to its blank end, then erasing.
std::size_t row_cost(Row before, Row after, int row, PenCost& pen) {
    const int columns = static_cast<int>(after.size());
    PenCost drawn_pen = pen;
    const std::size_t drawn = cells_cost(before, after, row, 0, columns, drawn_pen);
    const int tail = blank_end(after);
    if (tail == columns || !any_change(before, after, tail, columns)) {
        pen = drawn_pen;
        return drawn;
    }
    PenCost erased_pen = pen;
    const std::size_t erased = cells_cost(before, after, row, 0, tail, erased_pen) +
                               cursor_move_length(tail, row) + erased_pen.set_for(after.back()) +
                               erase_line_length;
    pen = erased < drawn ? erased_pen : drawn_pen;
    return std::min(erased, drawn);
}

std::size_t screen_cost(const ScreenSnapshot& before, const ScreenSnapshot& after, PenCost& pen) {
    const auto columns = static_cast<std::size_t>(after.columns);
    std::size_t bytes = 0;
    for (int row = 0; row < after.rows; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * columns;
        bytes += row_cost(Row(before.cells).subspan(start, columns),
                          Row(after.cells).subspan(start, columns), row, pen);
    }
    return bytes;
}

// The blank that most cells of the screen are: the one to erase the screen with.
TerminalCell most_common_blank(const ScreenSnapshot& after) {
    std::map<std::tuple<int, int, int>, std::size_t> counts;
    TerminalCell most;
    std::size_t most_count = 0;
    for (const TerminalCell& cell : after.cells) {
        if (!is_blank(cell)) continue;
        const std::size_t count =
            ++counts[{cell.background.red, cell.background.green, cell.background.blue}];
        if (count > most_count) {
            most_count = count;
            most = cell;
        }
    }
    return most;
}

}  // namespace

ScreenSnapshot snapshot(const testing_support::TerminalScreen& screen) {
    ScreenSnapshot taken{screen.columns(), screen.rows(), {}};
    taken.cells.reserve(static_cast<std::size_t>(taken.columns * taken.rows));
    for (int row = 0; row < taken.rows; ++row) {
        for (int column = 0; column < taken.columns; ++column) {
            taken.cells.push_back(screen.cell(column, row));
        }
    }
    return taken;
}

std::size_t minimum_bytes(const ScreenSnapshot& before, const ScreenSnapshot& after) {
    assert(before.columns == after.columns && before.rows == after.rows);
    PenCost kept_pen;
    const std::size_t kept = screen_cost(before, after, kept_pen);

    const TerminalCell blank = most_common_blank(after);
    ScreenSnapshot erased_screen = after;
    std::fill(erased_screen.cells.begin(), erased_screen.cells.end(), blank);
    PenCost erased_pen;
    const std::size_t erased = erased_pen.set_for(blank) + erase_display_length +
                               screen_cost(erased_screen, after, erased_pen);
    return std::min(kept, erased);
}

}  // namespace bench

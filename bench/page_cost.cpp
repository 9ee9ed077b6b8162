/*
 * Prices a page by walking its cells in the order they would be drawn and adding up lengths; no
 * escape code is ever built. A snapshot goes in row by row, the blank to clear to is chosen from
 * it, and each row is then charged for a cursor move, colour changes and characters. The cursor
 * position and the pen carry over from row to row, so the sum holds only when cells are priced
 * once each, in drawing order.
 */
#include "bench/page_cost.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace bench {

namespace {

using testing_support::Rgb;
using testing_support::TerminalCell;

constexpr std::size_t home_and_clear_length = 7;  // CSI H, CSI 2 J
constexpr std::size_t line_feed_length = 1;
constexpr std::size_t carriage_return_length = 1;

// A reversed space shows its foreground colour, so it is priced like a letter.
bool is_blank(const TerminalCell& cell) {
    return cell.character == U' ' && !cell.reverse;
}

std::size_t utf8_length(char32_t character) {
    const auto code = static_cast<std::uint32_t>(character);
    if (code < 0x80) return 1;
    if (code < 0x800) return 2;
    if (code < 0x10000) return 3;
    return 4;
}

std::size_t digits(int number) {
    return std::to_string(number).size();
}

struct Pen {
    Rgb foreground;
    Rgb background;
    bool default_foreground = true;
    bool default_background = true;
    bool blink = false;
    bool reverse = false;
};

// The colour codes that make the pen draw a cell, with only the parts that change ("3x" or
// "9x", "4x", "5", "7", or "39" and "49" for the terminal's own colours); nothing when the pen
// draws it already.
class PenCost {
public:
    // Returns the price and moves the pen to the cell. From a default pen to a letter with both
    // colours set, "3x" and "4x" add 3 each, and 2 more make 8, as in ESC [31;44m.
    std::size_t set_for(const TerminalCell& cell) {
        std::size_t parameters = 0;  // the parameter bytes, each one followed by ';' or 'm'
        const auto add = [&](bool changes, std::size_t length) {
            if (changes) parameters += length + 1;
        };
        add(pen_.default_background != cell.default_background ||
                (!cell.default_background && !(pen_.background == cell.background)),
            2);
        pen_.background = cell.background;
        pen_.default_background = cell.default_background;
        // A blank leaves the pen's foreground alone, so a red letter, a blank and another red
        // letter pay for red once.
        if (!is_blank(cell)) {
            add(pen_.default_foreground != cell.default_foreground ||
                    (!cell.default_foreground && !(pen_.foreground == cell.foreground)),
                2);
            // Switching on takes one digit ("5", "7"), switching off two ("25", "27").
            add(pen_.blink != cell.blink, cell.blink ? 1 : 2);
            add(pen_.reverse != cell.reverse, cell.reverse ? 1 : 2);
            pen_.foreground = cell.foreground;
            pen_.default_foreground = cell.default_foreground;
            pen_.blink = cell.blink;
            pen_.reverse = cell.reverse;
        }
        // The 2 is for ESC and "["; the closing "m" is already counted as the last parameter's
        // separator.
        return parameters == 0 ? 0 : 2 + parameters;
    }

private:
    Pen pen_;
};

// Two default backgrounds match whatever colour values they carry.
bool same_background(const TerminalCell& a, const TerminalCell& b) {
    return a.default_background == b.default_background &&
           (a.default_background || a.background == b.background);
}

// The blank most cells of the page are: the one the screen is cleared to.
TerminalCell most_common_blank(const ScreenSnapshot& page) {
    std::map<std::tuple<bool, int, int, int>, std::size_t> counts;
    TerminalCell most;
    // Stands when the page has no blank at all: the clear then uses the terminal's own background.
    most.default_foreground = most.default_background = true;
    std::size_t most_count = 0;
    for (const TerminalCell& cell : page.cells) {
        if (!is_blank(cell)) continue;
        const std::size_t count = ++counts[{cell.default_background, cell.background.red,
                                            cell.background.green, cell.background.blue}];
        // On a tie the blank that reached the count first stays.
        if (count > most_count) {
            most_count = count;
            most = cell;
        }
    }
    return most;
}

// From the cursor to a row below it (or the same row) and a column: line feeds and a column
// move, or one cursor position where that is shorter.
std::size_t move_length(int from_column, int from_row, int column, int row) {
    // The row must not lie above from_row, or the unsigned feed count would wrap. From column 10,
    // row 3 to column 4, row 13, ten feeds and "CSI 5 G" take 14 bytes, "CSI 14;5 H" only 7.
    std::size_t column_move = 0;
    if (column != from_column) {
        column_move = column == 0 ? carriage_return_length : 2 + digits(column + 1) + 1;
    }
    const std::size_t feeds = static_cast<std::size_t>(row - from_row) * line_feed_length;
    const std::size_t position = 2 + digits(row + 1) + 1 + digits(column + 1) + 1;
    if (row == from_row && column == from_column) return 0;
    return std::min(feeds + column_move, position);
}

}  // namespace

ScreenSnapshot snapshot(const testing_support::TerminalScreen& screen) {
    ScreenSnapshot taken{screen.columns(), screen.rows(), {}};
    // Row-major order: least_bytes finds a row at row * columns.
    taken.cells.reserve(static_cast<std::size_t>(taken.columns * taken.rows));
    for (int row = 0; row < taken.rows; ++row) {
        for (int column = 0; column < taken.columns; ++column) {
            taken.cells.push_back(screen.cell(column, row));
        }
    }
    return taken;
}

std::size_t least_bytes(const ScreenSnapshot& page) {
    const TerminalCell cleared = most_common_blank(page);
    PenCost pen;
    // The background is set before the clear, which fills the screen with it.
    std::size_t bytes = pen.set_for(cleared) + home_and_clear_length;
    const auto cleared_already = [&](const TerminalCell& cell) {
        return is_blank(cell) && same_background(cell, cleared);
    };
    int cursor_column = 0;
    int cursor_row = 0;
    for (int row = 0; row < page.rows; ++row) {
        const auto start = page.cells.begin() + static_cast<std::ptrdiff_t>(row * page.columns);
        const auto end = start + page.columns;
        const auto first = std::find_if_not(start, end, cleared_already);
        // The cursor stays where it was, so the next drawn row pays for the skipped ones in its
        // move.
        if (first == end) continue;
        const auto last = std::find_if_not(std::make_reverse_iterator(end),
                                           std::make_reverse_iterator(first), cleared_already)
                              .base();
        const int column = static_cast<int>(first - start);
        bytes += move_length(cursor_column, cursor_row, column, row);
        // Blanks between first and last are written as spaces, even where the clear already shows
        // them.
        for (auto cell = first; cell != last; ++cell) {
            bytes += pen.set_for(*cell) + utf8_length(cell->character);
        }
        cursor_row = row;
        // After a full row the cursor rests on the last column: with 80 columns, 79 rather than
        // 80.
        cursor_column = std::min(static_cast<int>(last - start), page.columns - 1);
    }
    return bytes;
}

}  // namespace bench

// The PC screen model of any size driven by arbitrary writes through both of its writers, clears
// and attribute changes: the cursor never leaves the screen, every byte does what its rule says,
// and the console state it reports stays in its byte fields.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/model/attribute.hpp"
#include "console/model/pc_byte_rules.hpp"
#include "console/model/screen.hpp"
#include "console/pc/text_info.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using console::model::Attribute;
using console::model::Cell;
using console::model::Position;
using console::model::Screen;

constexpr unsigned char bell = 7;
constexpr unsigned char back_space = 8;
constexpr unsigned char tab = 9;
constexpr unsigned char line_feed = 10;
constexpr unsigned char carriage_return = 13;

// The two writers differ in two rules checked below: a tab byte is a cell of its own for the
// library but blanks for the device, and a placed cell takes its attribute from a different place.
enum class Writer { library, device };

void check_cursor(const Screen& screen) {
    const Position cursor = screen.cursor();
    FUZZ_CHECK(cursor.column >= 0 && cursor.column < screen.width());
    FUZZ_CHECK(cursor.row >= 0 && cursor.row < screen.height());
}

// Whole cells are compared, so a space in any other attribute does not count as blank.
bool row_is_blank(const Screen& screen, int row, Attribute attribute) {
    for (int column = 0; column < screen.width(); ++column) {
        if (screen.at(column, row) != Cell{' ', attribute}) return false;
    }
    return true;
}

// Where the cursor goes after a cell is placed at `from`, and whether the screen scrolled.
struct Step {
    Position to;
    // True only for a cell placed in the bottom right corner; `to` is then the position after the
    // scroll, on the same row as before.
    bool scrolled;
};

// Takes only the size from the screen, so it can be asked after the write. On 80 by 25, {10, 3}
// gives {11, 3}, {79, 3} gives {0, 4}, and {79, 24} gives {0, 24} with a scroll.
Step step_after_placing(const Screen& screen, Position from) {
    if (from.column + 1 < screen.width()) return {{from.column + 1, from.row}, false};
    if (from.row + 1 < screen.height()) return {{0, from.row + 1}, false};
    return {{0, from.row}, true};
}

// A byte the writer places as a cell: it lands at the cursor (one row up if the screen scrolled
// under it), in the current attribute for the library and in the cell's own for the device.
void check_placed(const Screen& screen, Writer writer, unsigned char byte, Position from,
                  Attribute cell_attribute) {
    const Step step = step_after_placing(screen, from);
    FUZZ_CHECK(screen.cursor() == step.to);
    const Attribute attribute = writer == Writer::library ? screen.attribute() : cell_attribute;
    if (step.scrolled) {
        // The row scrolled in is blank in the current attribute, even when the device placed its
        // cell in another one.
        FUZZ_CHECK(row_is_blank(screen, screen.height() - 1, screen.attribute()));
        // On a screen one row high the placed cell has scrolled away and `from.row - 1` would be
        // -1, so only the blank row can be checked.
        if (screen.height() > 1) {
            FUZZ_CHECK(screen.at(from.column, from.row - 1) == (Cell{byte, attribute}));
        }
    } else {
        FUZZ_CHECK(screen.at(from.column, from.row) == (Cell{byte, attribute}));
    }
}

void write_checked(Screen& screen, Writer writer, unsigned char byte) {
    // All three values must be taken before the write, which moves the cursor and may overwrite or
    // scroll the very cell whose attribute the device keeps.
    const Position from = screen.cursor();
    const Attribute cell_attribute = screen.at(from.column, from.row).attribute;
    const std::uint64_t bells = screen.bells();
    if (writer == Writer::library) {
        console::model::write_library(screen, byte);
    } else {
        console::model::write_device(screen, byte);
    }
    check_cursor(screen);
    // Holds for both writers: byte 7 adds exactly one bell, any other byte none.
    FUZZ_CHECK(screen.bells() == bells + (byte == bell ? 1 : 0));
    switch (byte) {
        case bell:
            FUZZ_CHECK(screen.cursor() == from);
            return;
        case back_space:
            // At column 0 the cursor stays put; it does not go back to the row above.
            FUZZ_CHECK(screen.cursor() ==
                       (Position{from.column > 0 ? from.column - 1 : 0, from.row}));
            return;
        case carriage_return:
            FUZZ_CHECK(screen.cursor() == (Position{0, from.row}));
            return;
        case line_feed:
            FUZZ_CHECK(screen.cursor().column == from.column);
            // On the last row the cursor keeps its row: with 25 rows, row 24 gives min(25, 24) =
            // 24.
            FUZZ_CHECK(screen.cursor().row == std::min(from.row + 1, screen.height() - 1));
            return;
        case tab:
            if (writer == Writer::device) {
                // Blanks up to the next multiple of 8, or to the end of the row.
                const Position to = screen.cursor();
                FUZZ_CHECK(to.column % 8 == 0);
                // Column 0 means the blanks ran to the end of the row and wrapped. On 20 columns a
                // tab at column 5 stops at 8, while one at 17 would need column 24 and ends at 0.
                FUZZ_CHECK(to.column == 0 || to.column > from.column);
                return;
            }
            break;
        default:
            break;
    }
    // Reached by every byte without a rule of its own above, so other control bytes such as 0 or
    // 27, and the library's tab, must land as cells.
    check_placed(screen, writer, byte, from, cell_attribute);
}

void check_text_info(const Screen& screen) {
    const console::pc::text_info info =
        console::pc::describe(screen, console::model::light_grey_on_black);
    FUZZ_CHECK(info.window_left == 1 && info.window_top == 1);
    // Window coordinates count from 1. The upper bound is the reported window, not the screen's
    // width, which can be 300 here and would not fit a byte.
    FUZZ_CHECK(info.cursor_column >= 1 && info.cursor_column <= info.window_right);
    FUZZ_CHECK(info.cursor_row >= 1 && info.cursor_row <= info.window_bottom);
    FUZZ_CHECK(info.attribute == screen.attribute().value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int width = provider.ConsumeIntegralInRange(1, 300);
    const int height = provider.ConsumeIntegralInRange(1, 100);
    Screen screen(width, height, Attribute(provider.ConsumeIntegral<std::uint8_t>()));
    FUZZ_CHECK(screen.width() == width && screen.height() == height);
    // The first write reads the cell under the cursor, so a new screen must already have it
    // inside.
    check_cursor(screen);

    // Each pass uses up at least the byte that picks the operation, so the loop ends.
    while (provider.remaining_bytes() > 0) {
        switch (provider.ConsumeIntegralInRange(0, 5)) {
            case 0:
                for (const char byte : provider.ConsumeRandomLengthString(200)) {
                    write_checked(screen, Writer::library, static_cast<unsigned char>(byte));
                }
                break;
            case 1:
                for (const char byte : provider.ConsumeRandomLengthString(200)) {
                    write_checked(screen, Writer::device, static_cast<unsigned char>(byte));
                }
                break;
            case 2:
                screen.carriage_return();
                screen.line_feed();
                // Only the column is fixed here; the row depends on whether the cursor was already
                // on the last one.
                FUZZ_CHECK(screen.cursor().column == 0);
                break;
            case 3:
                screen.clear();
                FUZZ_CHECK(screen.cursor() == Position{});
                FUZZ_CHECK(row_is_blank(screen, 0, screen.attribute()));
                FUZZ_CHECK(row_is_blank(screen, screen.height() - 1, screen.attribute()));
                break;
            case 4:
                screen.set_attribute(Attribute(provider.ConsumeIntegral<std::uint8_t>()));
                break;
            case 5:
                screen.set_attribute(
                    screen.attribute()
                        .with_foreground(provider.ConsumeIntegral<std::uint8_t>())
                        .with_background(provider.ConsumeIntegral<std::uint8_t>()));
                break;
        }
        check_cursor(screen);
        check_text_info(screen);
    }
    return 0;
}
